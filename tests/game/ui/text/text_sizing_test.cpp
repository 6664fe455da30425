/*
 * Runs the text components on real labels in an engine app and checks what they leave behind: the
 * quads of a shadow mesh, the font sizes of labels and the string a number turns into. The shadow
 * tests read the meshes directly, without running a frame. The tests of matching and copying fill
 * in the component's fields first and then run a frame, since that work happens at start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/text/font_auto_size_matcher.h"
#include "game/ui/text/text_shadow.h"
#include "game/ui/text/text_sync.h"
#include "game/ui/text/text_value_change.h"
#include "tests/engine/ui/ui_test_support.h"

using ui_test::ExpectNear;

namespace {

class TextSizingTest : public ::testing::Test {
protected:
    engine::Text* Label(const std::string& text, float fontSize = 18, engine::Vector2 size = {400, 80}) {
        auto* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        auto* label = go->AddComponent<engine::Text>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        // Builds the glyph mesh at once, so a test can read the label's vertices without running a
        // frame.
        label->ForceMeshUpdate();
        return label;
    }
    // The label may be null; the shadow's own 200 by 50 rectangle then gives the mesh its extent.
    TextShadow* Shadow(engine::Text* label, engine::Color color) {
        auto* go = engine::GameObject::Create("Shadow");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 50});
        auto* shadow = go->AddComponent<TextShadow>();
        shadow->SetColor(color);
        shadow->SetText(label);
        return shadow;
    }
    // A new app for each test, constructed before the test body creates its objects.
    engine::App app;
};

TEST_F(TextSizingTest, AShadowDrawsFadeStepsGrowingLayersPerGlyphInAShareOfItsColour) {
    auto* label = Label("A B", 18);  // two visible glyphs
    auto* shadow = Shadow(label, {0.9f, 0.6f, 0.3f, 0.9f});
    shadow->fadeSteps = 3;
    shadow->softness = 1;
    const engine::Mesh& mesh = shadow->mesh();
    // Two glyphs with three layers each make six quads: 24 vertices and 36 triangle indices. The
    // space adds none.
    ASSERT_EQ(mesh.vertexCount(), 6 * 4);
    ASSERT_EQ(mesh.triangles.size(), 6u * 6u);
    const auto& glyph = label->mesh();
    for (int g = 0; g < 2; ++g) {
        engine::Vector3 a = glyph.vertices[static_cast<size_t>(4 * g)],
                        c = glyph.vertices[static_cast<size_t>(4 * g + 2)];
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the glyph's centre.
        engine::Vector3 centre = (a + c) * 0.5f;
        for (int j = 1; j <= 3; ++j) {
            SCOPED_TRACE("glyph " + std::to_string(g) + " layer " + std::to_string(j));
            // Layers are stored glyph by glyph, smallest first: layer 2 of the second glyph starts
            // at vertex 4 * (3 + 1) = 16 and reaches 2/3 of the way from the centre to the glyph's
            // corners.
            size_t n = static_cast<size_t>(4 * (3 * g + j - 1));
            float share = static_cast<float>(j) / 3;
            ExpectNear(mesh.vertices[n], centre + (a - centre) * share);
            ExpectNear(mesh.vertices[n + 2], centre + (c - centre) * share);
            // The colour is divided by the three steps, alpha included: 0.9, 0.6, 0.3, 0.9 becomes
            // 0.3, 0.2, 0.1, 0.3. It is the same for each layer; only the size grows.
            EXPECT_EQ(mesh.colors32[n], engine::Color32(engine::Color{0.3f, 0.2f, 0.1f, 0.3f}));
            // Each layer is drawn with the glyph's picture.
            ExpectNear(mesh.uv[n], glyph.uv[static_cast<size_t>(4 * g)]);
            ExpectNear(mesh.uv[n + 2], glyph.uv[static_cast<size_t>(4 * g + 2)]);
        }
    }
    EXPECT_EQ(shadow->mainTexture(), label->fontSharedMaterial()->mainTexture);
    // The quad's triangles and its outward normals.
    EXPECT_EQ((std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6)),
              (std::vector<int>{0, 2, 1, 3, 2, 0}));
    EXPECT_LT(mesh.normals[0].x, 0);
    EXPECT_LT(mesh.normals[0].y, 0);
}

TEST_F(TextSizingTest, AShadowWithoutALabelCoversItsRectangleInItsColour) {
    auto* shadow = Shadow(nullptr, {1, 0, 0, 1});
    // With the pivot in the lower left corner the rectangle runs from (0, 0) to (200, 50) in local
    // space.
    shadow->rectTransform()->SetPivot({0, 0});
    const engine::Mesh& mesh = shadow->mesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    ExpectNear(mesh.vertices[0], {0, 0, 0});
    ExpectNear(mesh.vertices[2], {200, 50, 0});
    EXPECT_EQ(mesh.colors32[1], engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(shadow->mainTexture(), nullptr);
}

TEST_F(TextSizingTest, AShadowWithoutSoftnessOrWithGlyphsWithoutAreaDrawsNothing) {
    auto* label = Label("AB", 18);
    auto* shadow = Shadow(label, engine::Color::White());
    shadow->softness = 0;
    shadow->SetVerticesDirty();
    EXPECT_EQ(shadow->mesh().vertexCount(), 0);
    auto* flat = Shadow(Label("AB", 0), engine::Color::White());
    EXPECT_EQ(flat->mesh().vertexCount(), 0);
    for (const auto& n : flat->mesh().normals) EXPECT_TRUE(std::isfinite(n.x));
}

TEST_F(TextSizingTest, TheMatcherGivesEveryLabelTheSmallestFittedSize) {
    struct Case {
        std::vector<float> fitted;  // each label's largest size (its short text fits at it)
        float expected;
    };
    // In the first group 36 is the smallest maximum. In the second the smallest is 420, yet 300 is
    // expected, so the matched size has a ceiling.
    const Case cases[] = {{{42, 36, 40}, 36}, {{420, 500}, 300}};
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("Group");
        auto* matcher = go->AddComponent<FontAutoSizeMatcher>();
        for (float size : c.fitted) {
            // The box is roomy enough for the short text to reach its maximum, and the starting
            // size of 10 differs from both expected results.
            auto* label = Label("Go", 10, {900, 900});
            label->SetFontSizeMax(size);
            matcher->texts.push_back(label);
        }
        app.RunFrame(0.016);  // it matches when it starts
        for (auto& label : matcher->texts) {
            EXPECT_EQ(label->fontSize(), c.expected);
            // Auto sizing has to be off afterwards, or a label with a maximum of 42 could grow
            // away from the shared 36.
            EXPECT_FALSE(label->enableAutoSizing());
        }
    }
}

TEST_F(TextSizingTest, TheMatcherTakesTheCandidatesSizeAndLeavesAnEmptyGroupAlone) {
    auto* candidate = Label("Go", 10, {900, 900});
    candidate->SetFontSizeMax(28);
    // Starts at 50, so 28 can only come from the candidate, which is not in the list itself.
    auto* other = Label("Go", 50, {900, 900});
    auto* go = engine::GameObject::Create("Group");
    auto* matcher = go->AddComponent<FontAutoSizeMatcher>();
    matcher->lowestFontCandidate = candidate;
    matcher->texts.push_back(other);
    // Has neither labels nor a candidate; getting through the frame below is all that is asked of
    // it.
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<FontAutoSizeMatcher>();
    (void)empty;
    app.RunFrame(0.016);
    EXPECT_EQ(other->fontSize(), 28);
}

TEST_F(TextSizingTest, TextSyncCopiesTheBaseSizeOnceWhenItStarts) {
    auto* base = Label("Base", 40);
    auto* copy = Label("Copy", 18);
    auto* sync = engine::GameObject::Create("Sync")->AddComponent<TextSync>();
    sync->baseText = base;
    sync->copyText = {copy};
    app.RunFrame(0.016);
    EXPECT_EQ(copy->fontSize(), 40);
    // Changing the base after the start must not reach the copy, which stays at 40 even after
    // three more frames.
    base->SetFontSize(60);
    app.RunFrames(3);
    EXPECT_EQ(copy->fontSize(), 40);
}

TEST_F(TextSizingTest, AValueChangeWritesTheValueInItsShortestForm) {
    auto* label = Label("");
    // The component is given no label; it writes to the one on its own object.
    auto* change = label->gameObject()->AddComponent<TextValueChange>();
    app.RunFrame(0.016);
    // Whole numbers get no decimal point, and 0.1f reads "0.1" although the stored float is not
    // exactly a tenth.
    for (auto [value, text] : std::vector<std::pair<float, std::string>>{
             {3.5f, "3.5"}, {2, "2"}, {0.1f, "0.1"}, {-7.25f, "-7.25"}}) {
        change->TextUpdate(value);
        EXPECT_EQ(label->text(), text);
    }
}

}  // namespace
