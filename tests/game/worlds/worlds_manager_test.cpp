/*
 * Drives the worlds manager through fetching templates, dealing layouts and breakable states from
 * them, saving, relaunching and moving the super crown. Templates land in
 * worldsCatalogTemplateFull; a reset deals worldsCatalogTemplateCurrent and worldsSaveData from
 * them, using the breakable counts in the player's data. Three files carry this across launches:
 * wctcsd2.dat for layouts, wsd.dat for object states and wscsd.dat for crown counters. Tests
 * either let the fake transport answer and call Settle, or hand answers straight to the manager's
 * callbacks to control their order. Results depend on the random seed, so tests that compare deals
 * set it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_registry.h"
#include "engine/core/random.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/net/requests/roll_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/landing_screen.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using ObjectSaveState = WorldBoardObjectSaveData::ObjectSaveState;

namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string, not an
// error, so a test that needs the file to exist has to check that separately.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The worlds manager among the app-lifetime managers, with the shipped catalogues and a server
// that holds every template request until the test answers it.
class WorldsManagerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        statics = StaticDataManager::Instance();
        statics->GetWorldsCatalogApi();
        worlds = WorldsManager::Instance();
        ASSERT_NE(worlds, nullptr);
        // Subscribed before any fetch, so the counter can tell a completion that never came from
        // one that came twice.
        worlds->OnGetWorldsCatalogTemplateApiComplete.Add([this] { ++completions; });
        SignedIn({{"world_0", 9}, {"world_1", 4}, {"world_2", 0}});
        // Seeded last, so whatever is drawn during the setup above does not shift the deals of the
        // test itself.
        engine::Random::InitState(3);
    }

    // Game data as the player manager keeps it: per world the breakables left (the maximum is
    // the template's), the tutorial done.
    void SignedIn(const std::vector<std::pair<std::string, int32_t>>& left) {
        player->playerCredentials.playerId = "p-7";
        player->playerCredentials.jwtToken = "jwt-7";
        // The old worlds are cleared first because a test may sign in again to restore the
        // starting counts.
        player->playerData.worldDefinitionDTOs.clear();
        for (auto& [id, count] : left) {
            PlayerWorldProgressData world;
            world.worldId = id;
            world.breakablesCount = count;
            // Twelve matches the breakables that the shipped templates generate per world, so a
            // count of 9 means three of them are dealt as destroyed.
            world.breakablesCountMax = 12;
            player->playerData.worldDefinitionDTOs.push_back(world);
        }
        UserAppStatus status;
        // The status is rebuilt on each call as well. Any tutorial step, or no status at all,
        // makes the next fetch deal anew, so tests of saved layouts depend on this step being the
        // normal one.
        status.onBoardingStep = "NORMAL_FLOW";
        player->userAppStatus = status;
    }

    // Only the first worlds of the shipped catalogue.
    void CatalogueOf(size_t count) { statics->worldsCatalogData.worldsCatalog.resize(count); }

    static std::string TemplateText(const std::string& worldId) {
        return ReadFile(std::string(VARNELS_SOURCE_DIR) + "/data/worlds/" + worldId + "/world_template.json");
    }
    // Wraps the shipped template as the server does: the template is an object under layoutInfo,
    // next to the code.
    static std::string Reply(const std::string& worldId) {
        return R"({"code":200,"layoutInfo":)" + TemplateText(worldId) + "}";
    }
    // Builds a finished request without going through the transport. The HTTP status is 200
    // whatever the body, so it is the callback the test passes it to that decides whether it
    // counts as a success or an error.
    static std::shared_ptr<NetworkRequest> Answer(const std::string& body) {
        auto request = NetworkRequest::Create<WorldMapRequest>();
        request->ReceiveResponse(FakeHttpTransport::Reply(200, body));
        return request;
    }
    // Answers every template request from the shipped files.
    void ServeTemplates() {
        fake->SetHandler([](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
            // The searched path is 11 characters long, so the text from at + 11 is the world id: a
            // URL ending in /v2/worlds/world_1 yields world_1. Other URLs return nullopt, which
            // leaves them unanswered by this handler.
            auto at = r.url.find("/v2/worlds/");
            if (at == std::string::npos) return std::nullopt;
            return FakeHttpTransport::Reply(200, Reply(r.url.substr(at + 11)));
        });
    }

    // The result of the manager's PathOf is dereferenced unchecked, so this is only for names that
    // it can resolve.
    std::string PathOf(const std::string& name) const { return LoadSaveManager::Instance()->PathOf(name)->string(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
    bool ExistsWithPrefix(const std::string& prefix) const {
        // Looks in the folder that holds wsd.dat, where the save files lie side by side. rfind
        // with position 0 matches only at the start of the name, which makes it a prefix test.
        for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PathOf("wsd.dat")).parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The content of the one set-aside copy of that file, which is removed; "" when there is none.
    std::string SetAsideCopy(const std::string& name) const {
        std::string content;
        for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PathOf(name)).parent_path()))
            if (entry.path().filename().string().rfind(name + ".unreadable", 0) == 0) {
                EXPECT_TRUE(content.empty()) << "one copy";
                content = ReadFile(entry.path().string());
                // Taking the copy away means the next call reports only a copy made since, which
                // lets a loop over several cases check each one separately.
                std::filesystem::remove(entry.path());
            }
        return content;
    }

    // A fresh manager, as after a relaunch: it reads the three files when it starts.
    void Relaunch() {
        engine::DestroyImmediate(worlds->gameObject());
        for (auto& t : GameScenes::ManagerTemplates())
            if (t.name == "WorldsManager") engine::Instantiate(t);
        app.RunFrame(0.016);
        worlds = WorldsManager::Instance();
        ASSERT_NE(worlds, nullptr);
        completions = 0;
        worlds->OnGetWorldsCatalogTemplateApiComplete.Add([this] { ++completions; });
    }

    // One full round: the handler is installed first, the requests go out, and Settle lets the
    // answers arrive. When it returns, a reset that was due has been dealt and saved.
    void FetchAll() {
        ServeTemplates();
        worlds->GetWorldsCatalogTemplateApi();
        Settle();
    }

    // Points into the manager's own vector, so the pointer is good only until that vector changes.
    // It is null for a world with no states, which differs from a world whose objects are all
    // destroyed.
    WorldSaveData* States(const std::string& worldId) {
        for (auto& w : worlds->worldsSaveData.worldsSaveData)
            if (w.worldId == worldId) return &w;
        return nullptr;
    }

    StaticDataManager* statics = nullptr;
    WorldsManager* worlds = nullptr;
    int completions = 0;
};

TEST_F(WorldsManagerTest, FirstRunFetchesEveryWorldThenGeneratesAndSavesTheLayouts) {
    FetchAll();
    std::vector<std::string> urls = UrlsSent();
    // Four requests although the player has only three worlds: templates are fetched for the whole
    // catalogue, while states are dealt only for the player's worlds.
    ASSERT_EQ(urls.size(), 4u);
    const char* ids[] = {"world_0", "world_1", "world_2", "world_tourney"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(urls[i], std::string(kServer) + "/v2/worlds/" + ids[i]) << "catalogue order";
    bool bearer = false;
    // The token is the one SignedIn stored, sent in the standard bearer form. The flag is gathered
    // over all headers because their order does not matter.
    for (auto& [k, v] : fake->Requests()[0].headers) bearer = bearer || (k == "Authorization" && v == "Bearer jwt-7");
    EXPECT_TRUE(bearer);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(worlds->worldsCatalogTemplateFull.catalog.size(), 4u);
    EXPECT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), 4u);
    EXPECT_TRUE(Exists("wctcsd2.dat"));
    EXPECT_TRUE(Exists("wsd.dat"));
    // Dealt to the server's counts: the tourney board is not among the player's worlds.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 9);
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_1", "BREAKABLE"), 4);
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_2", "BREAKABLE"), 0);
    ASSERT_NE(States("world_2"), nullptr);
    // A count of 0 still leaves twelve records, each marked destroyed. Without the records the
    // world would look as if it had never been dealt, and the next fetch would reset it.
    EXPECT_EQ(States("world_2")->objectsSaveData.size(), 12u) << "all twelve generated, all destroyed";
    EXPECT_EQ(States("world_tourney"), nullptr);
    auto current = worlds->GetWorldTemplateCurrent("world_0");
    ASSERT_TRUE(current);
    // The pointers are equal, not just the contents: a generated layout shares its metadata with
    // the full template, so a change made through one shows in the other.
    EXPECT_EQ(current->metadata, worlds->GetWorldTemplateFull("world_0")->metadata);
}

TEST_F(WorldsManagerTest, ASecondLaunchReusesTheSavedLayoutsAndStates) {
    FetchAll();
    // Asking for the crown record creates and saves it. Without this call there would be no third
    // file to read back after the relaunch.
    worlds->GetWorldSuperCrownObjectSaveData("world_2");
    const std::string layouts = ReadFile(PathOf("wctcsd2.dat"));
    const std::string states = ReadFile(PathOf("wsd.dat"));
    const std::string crowns = ReadFile(PathOf("wscsd.dat"));
    Relaunch();
    // This has to come after the relaunch, since the files are read at start. An empty result
    // shows that none of the three was judged unreadable or damaged.
    for (const char* name : {"wctcsd2.dat", "wsd.dat", "wscsd.dat"})
        EXPECT_EQ(SetAsideCopy(name), "") << name << " is read as it is";
    EXPECT_EQ(engine::WriteFile(worlds->worldsCatalogTemplateCurrent), layouts) << "read back as written";
    EXPECT_EQ(engine::WriteFile(worlds->worldsSaveData), states);
    ASSERT_TRUE(worlds->worldsSuperCrownSaveData);
    EXPECT_EQ(engine::WriteFile(*worlds->worldsSuperCrownSaveData), crowns);
    fake->ClearRequests();
    worlds->GetWorldsCatalogTemplateApi();
    Settle();
    // Saved layouts do not spare the requests: all four templates are fetched again, and only the
    // dealing is skipped. The files must therefore match byte for byte afterwards.
    EXPECT_EQ(fake->CountRequests("/v2/worlds/"), 4u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ReadFile(PathOf("wctcsd2.dat")), layouts) << "no reset: the layouts stay";
    EXPECT_EQ(engine::WriteFile(worlds->worldsCatalogTemplateCurrent), layouts);
    EXPECT_EQ(ReadFile(PathOf("wsd.dat")), states);
}

TEST_F(WorldsManagerTest, TheFilesAreCompactJsonInDeclarationOrderWithNumericStates) {
    FetchAll();
    // The ordered variant of the parser is needed here, because the default one sorts keys and
    // would hide the order in which they were written.
    auto layouts = nlohmann::ordered_json::parse(ReadFile(PathOf("wctcsd2.dat")));
    ASSERT_TRUE(layouts.contains("catalog"));
    auto& first = layouts["catalog"][0];
    std::vector<std::string> keys;
    for (auto& [k, v] : first.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "metadata", "layout"}));
    // The dimensions follow the nesting order: 9 rows for the height, 6 columns for the width and
    // 2 levels for the depth.
    EXPECT_EQ(first["layout"].size(), 9u);
    EXPECT_EQ(first["layout"][0].size(), 6u);
    EXPECT_EQ(first["layout"][0][0].size(), 2u);
    const std::string states = ReadFile(PathOf("wsd.dat"));
    EXPECT_EQ(states.rfind(R"({"worldsSaveData":[{"worldId":"world_0","objectsSaveData":[{"objectType":"BREAKABLE","objectId":"BREAKABLE_)", 0), 0u)
        << states.substr(0, 120);
    EXPECT_EQ(states.find('\n'), std::string::npos);
    EXPECT_EQ(states.find("ANY"), std::string::npos) << "every subtype is resolved";
    auto parsed = nlohmann::json::parse(states);
    std::set<int> values;
    for (auto& world : parsed["worldsSaveData"])
        for (auto& record : world["objectsSaveData"]) values.insert(record["saveState"].get<int>());
    // Only two values appear because dealing turns each saved breakable into either active or
    // destroyed. A record left in the initial state would add a third value to the set.
    EXPECT_EQ(values, (std::set<int>{2, 3}));

    worlds->GetWorldSuperCrownObjectSaveData("world_1");
    auto crowns = nlohmann::ordered_json::parse(ReadFile(PathOf("wscsd.dat")));
    EXPECT_EQ(crowns.dump().rfind(R"({"worldsSaveData":[{"worldId":"world_1","superCrownSaveData":{"remainingRollsUntilChangeLocation":)", 0),
              0u);
}

TEST_F(WorldsManagerTest, EveryAnswerOrderCompletesOnceAndChecksTheReset) {
    // world_0 answers with a template, world_1 with an empty body, world_2 fails.
    CatalogueOf(3);
    // next_permutation visits every order only when it starts from the sorted one, so this list
    // must begin ascending. Three answers give six passes.
    std::vector<int> order = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        // Each pass has to look like a first run: saves deleted, full templates emptied and the
        // counter at zero. Otherwise a layout left by the previous pass could satisfy the checks
        // below.
        worlds->DeleteAllSaveData();
        worlds->worldsCatalogTemplateFull = {};
        completions = 0;
        worlds->GetWorldsCatalogTemplateApi();  // the requests wait: nothing answers them
        EXPECT_EQ(worlds->worldsCount, 3);
        for (int i : order) {
            // Checked before each answer, so completion may come only with the third. An empty
            // body and a failure count as answers too; if they did not, the manager would wait
            // forever for the missing ones.
            EXPECT_EQ(completions, 0);
            if (i == 0) worlds->OnGetWorldsCatalogTemplateApiSuccess(Answer(Reply("world_0")));
            if (i == 1) worlds->OnGetWorldsCatalogTemplateApiSuccess(Answer(""));
            if (i == 2) worlds->OnGetWorldsCatalogTemplateApiError(Answer("boom"));
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(worlds->worldsCatalogTemplateFull.catalog.size(), 1u);
        // A first run resets, whichever answer came last.
        EXPECT_TRUE(worlds->GetWorldTemplateCurrent("world_0"));
        EXPECT_TRUE(Exists("wctcsd2.dat"));
        EXPECT_TRUE(Exists("wsd.dat"));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WorldsManagerTest, OneSeedDealsTheSameLayoutsWhateverOrderTheAnswersComeIn) {
    CatalogueOf(3);
    const std::vector<std::string> ids = {"world_0", "world_1", "world_2"};
    std::string first;
    std::vector<int> order = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        worlds->DeleteAllSaveData();
        worlds->worldsCatalogTemplateFull = {};
        // The seed is set again in each pass, so arrival order is the only thing that differs. If
        // a world were dealt as soon as its answer came, the draws would fall to different worlds
        // and the texts would differ.
        engine::Random::InitState(11);
        worlds->GetWorldsCatalogTemplateApi();
        for (int i : order) worlds->OnGetWorldsCatalogTemplateApiSuccess(Answer(Reply(ids[static_cast<size_t>(i)])));
        ASSERT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), 3u);
        const std::string dealt = ReadFile(PathOf("wctcsd2.dat")) + ReadFile(PathOf("wsd.dat"));
        // The first pass, with answers in catalogue order, becomes the reference for the other
        // five. Layouts and states are joined so that a difference in either one fails.
        if (first.empty()) first = dealt;
        EXPECT_EQ(dealt, first);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WorldsManagerTest, AnswersWithoutAUsableTemplateAddNothing) {
    CatalogueOf(1);
    struct Case {
        const char* what;
        std::string body;
    };
    std::string wide = TemplateText("world_0");
    // The shipped files have a space after the colon, so the search text is 10 characters here and
    // 13 for the cell size below. If the shipped formatting changed, find would return npos and
    // replace would throw, so the case cannot quietly test an unchanged template.
    wide.replace(wide.find(R"("width": 6)"), 10, R"("width": 65)");
    std::string flat = TemplateText("world_0");
    flat.replace(flat.find(R"("cellSize": 1)"), 13, R"("cellSize": 0)");
    const Case cases[] = {
        {"empty", ""},
        {"not json", "{\"code\":200,"},
        {"no layoutInfo", R"({"code":200})"},
        {"null layoutInfo", R"({"code":200,"layoutInfo":null})"},
        {"no metadata", R"({"code":200,"layoutInfo":{"version":1,"layout":[]}})"},
        {"grid over 64", R"({"code":200,"layoutInfo":)" + wide + "}"},
        {"cell size 0", R"({"code":200,"layoutInfo":)" + flat + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        // Starts a new round so that one answer is outstanding, then supplies it by hand. The
        // round must still complete, or a single bad template would hold up everything that waits
        // for the event.
        worlds->GetWorldsCatalogTemplateApi();
        worlds->OnGetWorldsCatalogTemplateApiSuccess(Answer(c.body));
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(worlds->worldsCatalogTemplateFull.catalog.empty());
    }
}

TEST_F(WorldsManagerTest, NothingToFetchCompletesAtOnce) {
    CatalogueOf(0);
    worlds->GetWorldsCatalogTemplateApi();
    EXPECT_EQ(completions, 1);
    // The entries are default ones after the resize to 0, but all that matters is that the list is
    // not empty: the second completion then comes from the absent network manager and not from an
    // empty catalogue.
    CatalogueOf(3);
    engine::DestroyImmediate(network->gameObject());
    worlds->GetWorldsCatalogTemplateApi();
    EXPECT_EQ(completions, 2) << "no network manager";
    EXPECT_EQ(worlds->worldsCount, 0);
}

TEST_F(WorldsManagerTest, ASecondFetchReplacesTheTemplates) {
    FetchAll();
    auto first = worlds->GetWorldTemplateFull("world_1");
    worlds->GetWorldsCatalogTemplateApi();
    Settle();
    EXPECT_EQ(completions, 2);
    // Still 4 and not 8: an arriving template takes the place of the one with the same world id.
    EXPECT_EQ(worlds->worldsCatalogTemplateFull.catalog.size(), 4u);
    EXPECT_NE(worlds->GetWorldTemplateFull("world_1"), first) << "the newer answer is the one kept";
}

TEST_F(WorldsManagerTest, WhenTheBreakablesAreDealtAnew) {
    FetchAll();
    struct Case {
        const char* what;
        // Changes one condition on an otherwise complete state. The flag after it says whether the
        // following fetch must deal again.
        std::function<void()> arrange;
        bool reset;
    };
    const Case cases[] = {
        {"nothing changed (the tourney board has no states)", [] {}, false},
        {"server reset newer", [this] { worlds->breakablesExpired = true; }, true},
        {"no saved layouts", [this] { worlds->worldsCatalogTemplateCurrent = {}; }, true},
        {"tutorial running", [this] { player->userAppStatus->onBoardingStep = "ROLL_1_STEP"; }, true},
        {"no app status yet", [this] { player->userAppStatus.reset(); }, true},
        {"a world without states", [this] { worlds->worldsSaveData.worldsSaveData.pop_back(); }, true},
        {"no states at all", [this] { worlds->worldsSaveData = {}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Signing in again undoes a tutorial step or dropped status from the previous case, and
        // the reset after it restores layouts and states, so each case starts from a state in
        // which nothing is due.
        SignedIn({{"world_0", 9}, {"world_1", 4}, {"world_2", 0}});
        worlds->BreakablesResetCurrent();
        auto before = worlds->GetWorldTemplateCurrent("world_0");
        c.arrange();
        worlds->GetWorldsCatalogTemplateApi();
        Settle();
        // A reset puts a new object in the catalogue, so comparing pointers is enough. Holding the
        // old one in before keeps its memory in use, so a new template cannot land on the same
        // address and pass for the old one.
        EXPECT_EQ(worlds->GetWorldTemplateCurrent("world_0") != before, c.reset);
        // The flag must be down whichever way the case went; left up, it would cause another deal
        // at each later fetch.
        EXPECT_FALSE(worlds->breakablesExpired);
    }
}

TEST_F(WorldsManagerTest, ALostOrUnreadableStatesFileHealsAtTheNextStart) {
    FetchAll();
    std::filesystem::remove(PathOf("wsd.dat"));
    Relaunch();
    EXPECT_TRUE(worlds->worldsSaveData.worldsSaveData.empty());
    // A world without states counts as 0, the same number as one whose breakables are all gone. It
    // is the absent record, not the count, that makes the next fetch deal again.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 0);
    FetchAll();
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 9);
    {
        // The inner block closes the stream, so the cut-off text is on disk before the relaunch
        // reads it.
        std::ofstream broken(PathOf("wsd.dat"));
        broken << "{\"worldsSaveData\":[";
    }
    Relaunch();
    FetchAll();
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_1", "BREAKABLE"), 4);
    EXPECT_TRUE(ExistsWithPrefix("wsd.dat.unreadable")) << "the unreadable file is set aside";
}

TEST_F(WorldsManagerTest, ASavedLayoutWithAnImpossibleGridIsDropped) {
    FetchAll();
    std::string text = ReadFile(PathOf("wctcsd2.dat"));
    // Saved files are compact, so there is no space after the colon and the match is 9 characters
    // long. The first match belongs to world_0, which comes first in catalogue order.
    auto at = text.find(R"("width":6)");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, R"("width":100000)");
    {
        std::ofstream out(PathOf("wctcsd2.dat"));
        out << text;
    }
    Relaunch();
    EXPECT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), 3u);
    EXPECT_FALSE(worlds->GetWorldTemplateCurrent("world_0"));
}

// A layout file that is still JSON but no longer what was written: what a board cannot be built
// from is dropped, the file is set aside with its bytes and what was kept written in its place, and a
// world left without a layout is dealt anew when the templates arrive.
TEST_F(WorldsManagerTest, ADamagedLayoutFileIsSetAsideAndAWorldWithoutALayoutDealtAnew) {
    using Json = nlohmann::ordered_json;
    // Finds the first occupied cell list and returns its first entry, as a pointer into the
    // document so that the caller can alter it in place. Which cells are occupied depends on the
    // deal, so no position can be fixed in advance.
    auto firstEntry = [](Json& worldTemplate) -> Json* {
        for (auto& row : worldTemplate["layout"])
            for (auto& column : row)
                for (auto& entries : column)
                    if (!entries.empty()) return &entries[0];
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        size_t kept;
        bool dealtAnew;
    };
    // The number is how many of the four layouts survive. A wrong list loses all four and a broken
    // board only its own world, while a wrongly typed field loses no board. Levels run from 0 to
    // depth - 1, so an entry whose level equals the depth is just above the grid.
    const Case cases[] = {
        {"no catalogue list", [](Json& file) { file = Json::parse(R"({"catalog":5})"); }, 0, true},
        {"a layout that is no list", [](Json& file) { file["catalog"][0]["layout"] = "oops"; }, 3, true},
        {"a row missing", [](Json& file) { file["catalog"][0]["layout"].erase(0); }, 3, true},
        {"an entry above the grid",
         [&](Json& file) { (*firstEntry(file["catalog"][0]))["level"] = file["catalog"][0]["metadata"]["depth"]; }, 3,
         true},
        {"a field of the wrong type", [](Json& file) { file["catalog"][1]["version"] = "new"; }, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting first makes the fetch deal and write an intact file, so damage from the
        // previous case does not carry over.
        worlds->DeleteAllSaveData();
        FetchAll();
        Json file = Json::parse(ReadFile(PathOf("wctcsd2.dat")));
        c.damage(file);
        const std::string damaged = file.dump();
        {
            std::ofstream out(PathOf("wctcsd2.dat"));
            out << damaged;
        }
        Relaunch();
        EXPECT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), c.kept);
        EXPECT_EQ(SetAsideCopy("wctcsd2.dat"), damaged) << "the damaged bytes are kept aside";
        EXPECT_EQ(ReadFile(PathOf("wctcsd2.dat")), engine::WriteFile(worlds->worldsCatalogTemplateCurrent))
            << "what was kept is written in its place";
        // world_1 is never the world that loses its board alone, so it shows how far the reset
        // reaches: when only world_0 has no layout, world_1 is dealt again as well. In the first
        // case this pointer is null and any new layout differs from it.
        auto before = worlds->GetWorldTemplateCurrent("world_1");
        FetchAll();
        ASSERT_TRUE(worlds->GetWorldTemplateCurrent("world_0"));
        EXPECT_EQ(worlds->GetWorldTemplateCurrent("world_1") != before, c.dealtAnew) << "dealt anew or kept";
        EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 9);
        ASSERT_EQ(SetAsideCopy("wctcsd2.dat"), "") << "an intact file is read as it is";
    }
}

TEST_F(WorldsManagerTest, AResetKeepsTheLayoutOfAWorldWhoseTemplateDidNotArrive) {
    FetchAll();
    auto kept = worlds->GetWorldTemplateCurrent("world_1");
    auto regenerated = worlds->GetWorldTemplateCurrent("world_0");
    // The lambda reads metadata without a null check. That holds here because an answer without
    // metadata is never added to the full catalogue.
    std::erase_if(worlds->worldsCatalogTemplateFull.catalog,
                  [](const std::shared_ptr<WorldTemplate>& t) { return t->metadata->worldId == "world_1"; });
    worlds->BreakablesResetCurrent();
    EXPECT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), 4u);
    EXPECT_EQ(worlds->GetWorldTemplateCurrent("world_1"), kept);
    EXPECT_NE(worlds->GetWorldTemplateCurrent("world_0"), regenerated);
    // Layout and states are handled separately: the old board stays because there is no template
    // to generate from, but its breakables are still dealt to the server's count of 4.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_1", "BREAKABLE"), 4) << "its states are dealt again";
}

TEST_F(WorldsManagerTest, DealingMakesExactlyTheServerCountStand) {
    worlds->worldsSaveData = {};
    WorldSaveData world;
    world.worldId = "world_0";
    // Twelve breakables and one object of another type, all in the initial state, are set up by
    // hand so that the counts do not depend on a shipped template.
    for (int i = 0; i < 12; ++i) world.objectsSaveData.push_back({"BREAKABLE", "B" + std::to_string(i), ObjectSaveState::Init});
    world.objectsSaveData.push_back({"UNBREAKABLE", "U", ObjectSaveState::Init});
    worlds->worldsSaveData.worldsSaveData = {world};
    std::set<std::set<std::string>> dealt;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        // Called ten times on the same records, so from the second pass on it starts from an
        // earlier deal. The outcome must still be 5 active and 12 - 5 = 7 destroyed, which means
        // that destroyed objects can be made active again.
        worlds->SetRandomObjectsTypeActiveSave("world_0", "BREAKABLE", 5);
        EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 5);
        std::set<std::string> standing;
        int destroyed = 0;
        for (auto& r : worlds->worldsSaveData.worldsSaveData[0].objectsSaveData) {
            if (r.objectType != "BREAKABLE") continue;
            if (r.saveState == ObjectSaveState::Active) standing.insert(r.objectId);
            destroyed += r.saveState == ObjectSaveState::Destroyed;
        }
        EXPECT_EQ(destroyed, 7);
        dealt.insert(standing);
    }
    EXPECT_GT(dealt.size(), 1u) << "chosen at random";
    EXPECT_EQ(worlds->GetWorldBoardObjectSaveData("world_0", "U")->saveState, ObjectSaveState::Init)
        << "other types keep their states";
    // Asking for more than exist makes all twelve active and stops there.
    worlds->SetRandomObjectsTypeActiveSave("world_0", "BREAKABLE", 20);
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 12);
    // Both calls ask for 0. Had either one matched any breakables they would have been destroyed,
    // so the unchanged 12 shows that nothing was touched.
    worlds->SetRandomObjectsTypeActiveSave("world_0", "", 0);
    worlds->SetRandomObjectsTypeActiveSave("world_9", "BREAKABLE", 0);
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 12) << "an empty type or unknown world does nothing";
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", ""), 0);
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_9", "BREAKABLE"), 0);
    EXPECT_EQ(worlds->GetWorldBoardObjectSaveData("world_9", "U"), nullptr);
}

TEST_F(WorldsManagerTest, StatesAreMadeOnlyForSavedKindsInLayoutOrder) {
    FetchAll();
    auto current = worlds->GetWorldTemplateCurrent("world_0");
    std::vector<std::string> expected;
    // Builds the expected ids by walking rows, columns, levels and entries in the order the
    // manager must follow. The generated layout is used, not the full template, because the ids
    // contain the subtype that was drawn.
    for (size_t z = 0; z < current->layout.size(); ++z)
        for (size_t x = 0; x < current->layout[z].size(); ++x)
            for (auto& list : current->layout[z][x])
                for (auto& e : list)
                    if (e.itemType == "BREAKABLE")
                        expected.push_back(GridUtils::GetObjectId(e, static_cast<int32_t>(x), static_cast<int32_t>(z)));
    // The states from the fetch are cleared so that the call below has to create them. It leaves
    // them in the initial state; choosing which ones stand is a separate step.
    worlds->worldsSaveData = {};
    worlds->InitWorldBoardObjectsSave("world_0");
    ASSERT_EQ(worlds->worldsSaveData.worldsSaveData.size(), 1u);
    std::vector<std::string> ids;
    for (auto& r : worlds->worldsSaveData.worldsSaveData[0].objectsSaveData) {
        ids.push_back(r.objectId);
        EXPECT_EQ(r.saveState, ObjectSaveState::Init);
    }
    EXPECT_EQ(ids, expected) << "statics, unbreakables and crowns have no saved state";
    // An unknown world still gets a record, with no objects in it.
    worlds->InitWorldBoardObjectsSave("world_9");
    EXPECT_EQ(worlds->worldsSaveData.worldsSaveData.size(), 2u);
    EXPECT_TRUE(worlds->worldsSaveData.worldsSaveData[1].objectsSaveData.empty());
}

TEST_F(WorldsManagerTest, DeleteAllSaveDataForgetsEverythingButTheFullTemplates) {
    FetchAll();
    worlds->GetWorldSuperCrownObjectSaveData("world_0");
    ASSERT_TRUE(Exists("wscsd.dat"));
    worlds->DeleteAllSaveData();
    for (auto name : {"wctcsd2.dat", "wsd.dat", "wscsd.dat"}) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(worlds->worldsCatalogTemplateCurrent.catalog.empty());
    EXPECT_TRUE(worlds->worldsSaveData.worldsSaveData.empty());
    // The crown data stays allocated and merely becomes empty, so code that dereferences it needs
    // no null check after a delete.
    ASSERT_TRUE(worlds->worldsSuperCrownSaveData);
    EXPECT_TRUE(worlds->worldsSuperCrownSaveData->worldsSaveData.empty());
    EXPECT_EQ(worlds->worldsCatalogTemplateFull.catalog.size(), 4u);
    worlds->DeleteAllSaveData();  // nothing left to delete: no error
    // The full templates survived the delete, but it is the empty current catalogue that makes
    // this fetch deal again.
    FetchAll();
    EXPECT_EQ(worlds->worldsCatalogTemplateCurrent.catalog.size(), 4u) << "an empty catalogue means a reset";
}

TEST_F(WorldsManagerTest, LookupsTakeTheFirstMatchAndSkipTemplatesWithoutMetadata) {
    auto bare = std::make_shared<WorldTemplate>();
    auto a = std::make_shared<WorldTemplate>(), b = std::make_shared<WorldTemplate>();
    auto m = std::make_shared<Metadata>();
    m->worldId = "world_1";
    a->metadata = m;
    b->metadata = m;
    // The template without metadata stands first, so the lookup has to step over it to find
    // anything. The two after it share one id, and the earlier one wins.
    worlds->worldsCatalogTemplateCurrent.catalog = {bare, a, b};
    EXPECT_EQ(worlds->GetWorldTemplateCurrent("world_1"), a);
    // Ids are compared with case, and the full catalogue is searched separately from the current
    // one.
    EXPECT_FALSE(worlds->GetWorldTemplateCurrent("World_1"));
    EXPECT_FALSE(worlds->GetWorldTemplateFull("world_1"));
}

// ---- super crown

TEST_F(WorldsManagerTest, RelocationCountersAreMadeOnDemandAndStepAfterEachRoll) {
    ASSERT_TRUE(worlds->worldsSuperCrownSaveData) << "made empty when there is no file";
    std::set<int32_t> drawn;
    // The seeds are fixed, so the outcome is repeatable. Forty draws are enough to meet each of
    // the four values, and the exact comparison also rules out anything below 3 or above 6.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        worlds->ResetWorldSuperCrownChangeLocationSave("world_0");
        drawn.insert(worlds->GetWorldSuperCrownObjectSaveData("world_0")->remainingRollsUntilChangeLocation);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{3, 4, 5, 6}));
    EXPECT_TRUE(Exists("wscsd.dat")) << "a new record is saved at once";

    struct Case {
        int32_t before;
        bool destroyed;
        int32_t rollsUntilSpawn;
        // A range, because a new draw may give anything from 3 to 6. Equal bounds demand an exact
        // value.
        int32_t low, high;
    };
    const Case cases[] = {
        {1, false, 0, 0, 0},  // on the board: one roll fewer
        {0, false, 0, 0, 0},  // not below 0
        {2, false, 2, 2, 2},  // announced: unchanged
        {0, true, 0, 3, 6},   // destroyed: drawn anew
    };
    for (const auto& c : cases) {
        worlds->GetWorldSuperCrownObjectSaveData("world_0")->remainingRollsUntilChangeLocation = c.before;
        DiceGameEndData end;
        end.hasDestroyedSuperCrown = c.destroyed;
        SuperCrownData crown;
        crown.remainingRollsUntilSpawn = c.rollsUntilSpawn;
        player->diceGameEndData = end;
        player->superCrown = crown;
        // Removing the file first makes the later check prove that this very call saved. That
        // includes the case in which the counter stays at 2.
        std::filesystem::remove(PathOf("wscsd.dat"));
        worlds->OnDiceGameEndSuperCrownUpdate("world_0");
        int32_t after = worlds->GetWorldSuperCrownObjectSaveData("world_0")->remainingRollsUntilChangeLocation;
        EXPECT_GE(after, c.low);
        EXPECT_LE(after, c.high);
        EXPECT_TRUE(Exists("wscsd.dat"));
    }
    // The end data of the last case, with the crown destroyed, is not replaced here. With a crown
    // state present it would lead to a new draw of 3 to 6, so a counter still at 1 shows that the
    // absent state stops the update first.
    player->superCrown.reset();
    worlds->GetWorldSuperCrownObjectSaveData("world_0")->remainingRollsUntilChangeLocation = 1;
    worlds->OnDiceGameEndSuperCrownUpdate("world_0");
    EXPECT_EQ(worlds->GetWorldSuperCrownObjectSaveData("world_0")->remainingRollsUntilChangeLocation, 1)
        << "nothing without the crown's state";

    PlayerTourneySessionUpdateData session;
    SuperCrownData crown;
    session.superCrown = crown;
    player->playerTourneySessionData = session;
    worlds->OnUpdatePlayerTourneySessionSuperCrownUpdate("world_tourney");
    // The tourney world has no record yet, so this update creates one and then steps it in the
    // same call: a draw of 3 ends at 2, the lowest possible result.
    EXPECT_GE(worlds->GetWorldSuperCrownObjectSaveData("world_tourney")->remainingRollsUntilChangeLocation, 2)
        << "made with 3 to 6, then one roll on the board";
}

TEST_F(WorldsManagerTest, TheCrownMovesToAnotherFreeSpotOrBackToItsOwn) {
    FetchAll();
    auto full = worlds->GetWorldTemplateFull("world_0");
    auto current = worlds->GetWorldTemplateCurrent("world_0");
    // Expects exactly one crown on the board and returns its column and row. The pair of -1 stands
    // for none, so that a failed expectation does not go on to index an empty list.
    auto crownCell = [&] {
        auto crowns = WorldsManager::GetBoardObjectsDataForType(current.get(), "CROWN");
        EXPECT_EQ(crowns.size(), 1u);
        return crowns.empty() ? std::pair{-1, -1} : std::pair{crowns[0].x, crowns[0].z};
    };
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        auto before = crownCell();
        std::filesystem::remove(PathOf("wctcsd2.dat"));
        worlds->ChangeSuperCrownLocation("world_0");
        // With another spot free the crown must really move, and drawing its present cell again
        // would not count. The file was removed just before, so its presence below shows that the
        // move was saved.
        EXPECT_NE(crownCell(), before);
        EXPECT_TRUE(Exists("wctcsd2.dat"));
    }
    // Every other crown spot taken by an unbreakable: the crown goes back where it was.
    auto before = crownCell();
    // The full template lists every cell where a crown may stand, while the current layout has
    // just the one chosen. Blocking all the others at level 0 leaves the crown's own cell as the
    // only candidate.
    for (auto& c : WorldsManager::GetBoardObjectsDataForType(full.get(), "CROWN")) {
        if (std::pair{c.x, c.z} == before) continue;
        Layout block;
        block.itemType = "UNBREAKABLE";
        block.itemSubtype = "GROUP2";
        current->layout[static_cast<size_t>(c.z)][static_cast<size_t>(c.x)][0].push_back(block);
    }
    worlds->ChangeSuperCrownLocation(full.get(), current.get());
    EXPECT_EQ(crownCell(), before);
    // No crown: nothing moves and nothing is written.
    WorldsManager::RemoveObjectsTypeFromWorldLayout(current.get(), "CROWN", true, 0);
    std::filesystem::remove(PathOf("wctcsd2.dat"));
    worlds->ChangeSuperCrownLocation(full.get(), current.get());
    EXPECT_TRUE(WorldsManager::GetBoardObjectsDataForType(current.get(), "CROWN").empty());
    EXPECT_FALSE(Exists("wctcsd2.dat"));
    worlds->ChangeSuperCrownLocation("world_unknown");  // no templates: nothing
}

// ---- what the player manager asks of the world layer

TEST_F(WorldsManagerTest, AUserResetDeletesTheWorldSaves) {
    FetchAll();
    worlds->GetWorldSuperCrownObjectSaveData("world_0");
    // The world saves are not deleted by a direct call here: the player manager's reset has to
    // reach the worlds manager, on disk as well as in memory.
    player->ResetUser(false);
    for (auto name : {"wctcsd2.dat", "wsd.dat", "wscsd.dat"}) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(worlds->worldsCatalogTemplateCurrent.catalog.empty());
    EXPECT_TRUE(worlds->worldsSaveData.worldsSaveData.empty());
}

TEST_F(WorldsManagerTest, TheGameDataMarksANewerServerResetOnce) {
    auto gameData = [](int64_t resetTime) {
        return R"({"code":200,"breakablesResetTime":)" + std::to_string(resetTime) + "}";
    };
    fake->Enqueue(FakeHttpTransport::Reply(200, gameData(500)), "/gamedata/");
    player->GetGameData();
    Settle();
    EXPECT_TRUE(worlds->breakablesExpired);
    EXPECT_EQ(player->playerLocalData.breakablesResetTime, 500);
    // Lowered by hand, so only the second answer could raise it again. The stored time is already
    // 500 and the answer brings 500, so no newer reset is seen.
    worlds->breakablesExpired = false;
    fake->Enqueue(FakeHttpTransport::Reply(200, gameData(500)), "/gamedata/");
    player->GetGameData();
    Settle();
    EXPECT_FALSE(worlds->breakablesExpired) << "the same time again is no news";
}

TEST_F(WorldsManagerTest, AfterTheTutorialTheGameDataAdjustsTheStandingBreakables) {
    FetchAll();  // world_0 has 9 of 12 standing, world_1 4
    auto gameData = [](int32_t world0, int32_t world1, const char* step) {
        return std::string(R"({"code":200,"worldGameDataList":[{"worldId":"world_0","breakablesCount":)") +
               std::to_string(world0) + R"(},{"worldId":"world_1","breakablesCount":)" + std::to_string(world1) +
               R"(}],"userAppStatus":{"onBoardingStep":")" + step + R"("}})";
    };
    // Kept as text, so that the tutorial step can be shown to leave the file untouched and the
    // later answer to rewrite it.
    const std::string statesBefore = ReadFile(PathOf("wsd.dat"));
    // The server says 2 while 9 stand, a clear mismatch, and only the tutorial step in the same
    // answer keeps it from being acted on.
    fake->Enqueue(FakeHttpTransport::Reply(200, gameData(2, 4, "ROLL_2_STEP")), "/gamedata/");
    player->GetGameData();
    Settle();
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 9) << "during the tutorial nothing is adjusted";
    EXPECT_EQ(ReadFile(PathOf("wsd.dat")), statesBefore);

    fake->Enqueue(FakeHttpTransport::Reply(200, gameData(2, 4, "NORMAL_FLOW")), "/gamedata/");
    player->GetGameData();
    Settle();
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 2);
    // The server's count for world_1 equals what stands, so it comes through the same answer still
    // at 4.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_1", "BREAKABLE"), 4);
    EXPECT_NE(ReadFile(PathOf("wsd.dat")), statesBefore) << "saved";
    // Once standing and server counts agree there is nothing left to adjust. An empty world id is
    // answered with false as well.
    EXPECT_FALSE(player->CheckBreakablesAdjust("world_0"));
    EXPECT_FALSE(player->CheckBreakablesAdjust(""));
}

// The tutorial check reads the status the answer brings: on the first load of a run there is no
// status held before it.
TEST_F(WorldsManagerTest, TheFirstGameDataOfARunAdjustsTheStandingBreakables) {
    FetchAll();  // world_0 has 9 of 12 standing
    player->userAppStatus.reset();
    // The answer has to bring both the new count and the status, since the status held until now
    // was just dropped. One breakable of the nine standing is left.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"worldGameDataList":[{"worldId":"world_0",)"
                                                R"("breakablesCount":1}],"userAppStatus":{"onBoardingStep":"NORMAL_FLOW"}})"),
                  "/gamedata/");
    player->GetGameData();
    Settle();
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 1);
    EXPECT_FALSE(player->CheckBreakablesAdjust("world_0"));
}

// ---- the landing screen's chain

TEST_F(WorldsManagerTest, AfterTheGameDataTheLandingScreenFetchesEveryTemplate) {
    // Empties the catalogue that the fixture loaded, so the chain has to load it before it can
    // know which templates to request.
    statics->worldsCatalogData = {};
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"user":{"uid":"p-7","status":"ACTIVE"},"token":"jwt-8"})"),
                  "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"worldGameDataList":[{"worldId":"world_0","breakablesCount":3,"breakablesCountMax":5}]})"),
                  "/gamedata/");
    // The templates are served; the loads of the chain before them answer with success alone.
    fake->SetHandler([](const engine::HttpRequest& r) {
        auto at = r.url.find("/v2/worlds/");
        return FakeHttpTransport::Reply(200, at == std::string::npos ? R"({"code":200})" : Reply(r.url.substr(at + 11)));
    });
    ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    landing->GuestSignIn();
    Settle(60);
    EXPECT_EQ(fake->CountRequests("/v2/worlds/"), 4u) << "the world catalogue is loaded first, then every template";
    EXPECT_EQ(completions, 1);
    // The 3 comes from the queued game data and not from the 9 of the fixture, which shows that
    // the templates were dealt only after that answer had been taken in.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 3);

    // Hidden, it no longer follows the game data.
    ui->HideScreen(GlobalEnums::UIScreenId::Landing);
    fake->ClearRequests();
    // Raised by hand, without a request. A screen still subscribed would start fetching the four
    // templates again, so a count of 0 shows that hiding it ended the subscription.
    player->OnGetGameDataComplete.Raise();
    Settle();
    EXPECT_EQ(fake->CountRequests("/v2/worlds/"), 0u);
}

}  // namespace
