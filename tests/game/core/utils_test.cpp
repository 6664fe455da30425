/*
 * Tests the insertion-ordered property table, the merging of two such tables, the lookup of
 * country names by code, and the helpers that relate world positions and UI elements to the
 * screen. The country tests feed a JSON list in as a localization term and read names back through
 * a cache that Utils keeps between calls, so their fixture clears both around each test. The
 * screen tests build a canvas and a camera on a screen of fixed size, run one frame, and compare
 * the results with literal pixel positions and visibility flags.
 */
#include "game/core/utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/screen.h"
#include "engine/core/log.h"

namespace {
// Collects the keys in iteration order, so comparing the result with a literal list checks the
// order as well as the membership.
std::vector<std::string> Keys(const PropertyTable& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
}

TEST(PropertyTable, KeepsInsertionOrderAndRefusesDuplicateAdds) {
    PropertyTable table;
    EXPECT_TRUE(table.Add("Source", "homepage"));  // a text literal stays text, not bool
    EXPECT_TRUE(table.Add("Amount", int64_t{5}));
    EXPECT_TRUE(table.Add("Ready", true));
    EXPECT_FALSE(table.Add("Source", "other"));
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"Source", "Amount", "Ready"}));
    // Fatal on purpose: the next line dereferences the pointer that Find returns, which is null
    // for an unknown key.
    ASSERT_NE(table.Find("Source"), nullptr);
    EXPECT_EQ(*table.Find("Source"), PropertyValue(std::string("homepage")));
    EXPECT_EQ(table.Find("Missing"), nullptr);
    // Set on an existing key replaces the value in place; Source stays first instead of moving
    // behind Ready.
    table.Set("Source", "gameplay");
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"Source", "Amount", "Ready"}));
    EXPECT_EQ(*table.Find("Source"), PropertyValue(std::string("gameplay")));
}

TEST(Utils, CombineDicionariesKeepsEachTablesOrder) {
    PropertyTable a{{"Status", "Successful"}, {"Type", "Rewarded Video"}};
    PropertyTable b{{"Source", "homepage"}, {"Amount", int64_t{2}}, {"Ready", false}};
    PropertyTable combined = Utils::CombineDicionaries(a, b);
    EXPECT_EQ(Keys(combined), (std::vector<std::string>{"Status", "Type", "Source", "Amount", "Ready"}));
    EXPECT_EQ(*combined.Find("Amount"), PropertyValue(int64_t{2}));
    EXPECT_EQ(*combined.Find("Ready"), PropertyValue(false));
}

TEST(Utils, CombineDicionariesWithAbsentTables) {
    PropertyTable b{{"Source", "homepage"}, {"Amount", int64_t{2}}};
    // An absent table counts as an empty one on either side, and two absent ones still give a
    // table, just an empty one.
    EXPECT_EQ(Utils::CombineDicionaries(std::nullopt, b), b);
    EXPECT_EQ(Utils::CombineDicionaries(b, std::nullopt), b);
    EXPECT_TRUE(Utils::CombineDicionaries(std::nullopt, std::nullopt).Empty());
    EXPECT_EQ(Utils::CombineDicionaries(PropertyTable{}, b), b);
}

TEST(Utils, CombineDicionariesDuplicateKeyKeepsTheFirstAndWarns) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
    });
    engine::Log::SetEnabled(true);
    PropertyTable combined = Utils::CombineDicionaries(
        PropertyTable{{"Source", "first"}}, PropertyTable{{"Source", "second"}, {"Type", "Interstitial"}});
    engine::Log::SetEnabled(false);
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    engine::Log::SetSink({});
    EXPECT_EQ(Keys(combined), (std::vector<std::string>{"Source", "Type"}));
    EXPECT_EQ(*combined.Find("Source"), PropertyValue(std::string("first")));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Source"), std::string::npos);
}

class CountryNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both have to go: names cached by an earlier test would answer without the new term being
        // read.
        engine::Localization::Clear();
        Utils::ClearCountryNames();
    }
    void TearDown() override {
        engine::Localization::Clear();
        Utils::ClearCountryNames();
    }
    static constexpr const char* kList = R"([{"name":"United States","alpha2":"US","countryCode":"1"},)"
                                         R"({"name":"France","alpha2":"FR","countryCode":"33"}])";
};

TEST_F(CountryNamesTest, ExactCaseSensitiveCodes) {
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", kList);
    EXPECT_EQ(Utils::GetCountryName("US"), "United States");
    EXPECT_EQ(Utils::GetCountryName("FR"), "France");
    // An unknown code gives an empty string, and a code in the wrong case is an unknown one.
    EXPECT_EQ(Utils::GetCountryName("us"), "");
    EXPECT_EQ(Utils::GetCountryName("DE"), "");
    EXPECT_EQ(Utils::GetCountryName(""), "");
}

// A build that fails is not cached. After no term, broken JSON and an object in place of a list,
// the good list is picked up without a call to ClearCountryNames().
TEST_F(CountryNamesTest, MissingOrUnreadableTermIsRetriedOnTheNextCall) {
    EXPECT_EQ(Utils::GetCountryName("US"), "");
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", "not json [");
    EXPECT_EQ(Utils::GetCountryName("US"), "");
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", R"({"alpha2":"US"})");  // not a list
    EXPECT_EQ(Utils::GetCountryName("US"), "");
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", kList);
    EXPECT_EQ(Utils::GetCountryName("US"), "United States");
}

TEST_F(CountryNamesTest, BuiltOnceThenKeptUntilCleared) {
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", kList);
    EXPECT_EQ(Utils::GetCountryName("FR"), "France");
    // Only the term changes here; the cached name keeps answering until ClearCountryNames() forces
    // a new build.
    engine::Localization::SetTerm("TXT_COUNTRIES_INFOS", R"([{"name":"Frankreich","alpha2":"FR"}])");
    EXPECT_EQ(Utils::GetCountryName("FR"), "France");
    Utils::ClearCountryNames();
    EXPECT_EQ(Utils::GetCountryName("FR"), "Frankreich");
}

TEST_F(CountryNamesTest, MalformedEntriesDoNotSpoilTheRest) {
    engine::Localization::SetTerm(
        "TXT_COUNTRIES_INFOS",
        R"([3, {"name":5,"alpha2":"US"}, {"name":"Spain","alpha2":"ES"}, {"name":"Espagne","alpha2":"ES"}, null])");
    // Of the two entries for ES the first wins. The number in place of a name costs only the US
    // entry, and the bare 3 and the null are passed over.
    EXPECT_EQ(Utils::GetCountryName("ES"), "Spain");
    EXPECT_EQ(Utils::GetCountryName("US"), "");
}
}  // namespace

namespace {

// A 1000 x 2000 screen, a root canvas at a scale of 2 and a main camera looking down +z.
class UtilsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1000, 2000);
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        // At a scale of 2 the 1000 x 2000 pixels are 500 x 1000 reference units, the units in
        // which the element cases are written.
        canvas->scaleFactorWithoutScaler = 2.0f;
        engine::Canvas::ForceUpdateCanvases();
        auto* cameraObject = engine::GameObject::Create("Camera");
        // WorldToUISpace is given no camera, so the tag is what marks this one as the main camera.
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10;  // 20 units of height over 2000 pixels
        app.RunFrame(1.0 / 60.0);
    }
    void TearDown() override { engine::Screen::SetResolution(1080, 1920); }
    // Updates the canvases right after placing the element, so its corners are current when the
    // caller tests them.
    engine::RectTransform* Element(engine::Vector2 size, engine::Vector2 position) {
        auto* rect = engine::GameObject::Create("Element", canvas->gameObject())->AddComponent<engine::RectTransform>();
        rect->SetPlacement({0, 0}, {0, 0}, size, position);
        engine::Canvas::ForceUpdateCanvases();
        return rect;
    }

    engine::App app;
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
};

// 20 units over 2000 pixels make 100 pixels per unit, and the world origin falls on the screen's
// centre (500, 1000). So (5, -10) lands at 500 + 500 = 1000 and 1000 - 1000 = 0. The camera is
// orthographic, so the depths 5 and 50 make no difference.
TEST_F(UtilsScreenTest, WorldToUISpaceLandsOverTheScenePosition) {
    struct Case {
        engine::Vector3 world;
        engine::Vector2 pixels;
    } cases[] = {{{0, 0, 5}, {500, 1000}}, {{5, -10, 5}, {1000, 0}}, {{-2.5f, 2.5f, 50}, {250, 1250}}};
    for (auto& c : cases) {
        engine::Vector3 ui = Utils::WorldToUISpace(canvas, c.world);
        // Screen-space canvases are laid out in pixels.
        EXPECT_NEAR(ui.x, c.pixels.x, 0.01f);
        EXPECT_NEAR(ui.y, c.pixels.y, 0.01f);
    }
    EXPECT_EQ(Utils::WorldToUISpace(nullptr, {1, 2, 3}), engine::Vector3::Zero());
}

// The position is the element's centre: a width of 100 at x = -49 spans -99 to 1 and still has
// corners on screen, while at -51 it ends at -1. At y = 1100 the lower edge is 1050, above the
// canvas's 1000.
TEST_F(UtilsScreenTest, AnElementIsVisibleWhenOneCornerIsOnScreen) {
    struct Case {
        engine::Vector2 size, position;  // reference units, from the canvas's bottom-left
        bool visible;
    } cases[] = {
        {{100, 100}, {250, 500}, true},    // wholly inside
        {{100, 100}, {-49, 500}, true},    // one column of corners on screen
        {{100, 100}, {-51, 500}, false},   // wholly off to the left
        {{100, 100}, {250, 1100}, false},  // above the top
        {{2000, 4000}, {250, 500}, false}, // covers the screen, no corner on it
    };
    for (auto& c : cases)
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(Element(c.size, c.position), camera), c.visible)
            << c.position.x << "," << c.position.y;
    EXPECT_FALSE(RendererExtensions::IsVisibleFrom(nullptr, camera));
}

}  // namespace
