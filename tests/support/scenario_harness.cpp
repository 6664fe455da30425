/*
 * Plays game sessions against a scripted in-memory server, with stepped frames and a device clock
 * the test controls. SetUp fixes time and random seed, routes requests to ScriptedServer::Answer,
 * fills the player record and fetches the layouts. EnterWorld must follow: it copies the server's
 * figures into the player and loads the scene. The run methods step frames and scan for popups
 * after each one, while Trace reads the states back from the log. The server's fields are the
 * shared state: tests set them, Answer changes them and replies carry them to the client.
 */
#include "tests/support/scenario_harness.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_registry.h"
#include "engine/core/device_clock.h"
#include "engine/core/local_calendar.h"
#include "engine/core/random.h"
#include "engine/data/enum_names.h"
#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/scenes/board_templates.h"
#include "game/services/braze_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_popup.h"
#include "game/worlds/worlds_manager.h"

namespace testsupport {

using nlohmann::json;
using PopupId = GlobalEnums::UIPopupId;

namespace {

// Has to match the logged text letter for letter, unbalanced bracket included, or Trace finds
// nothing.
constexpr const char* kStateLine = "GameplayManager.SetState): newState = ";

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The HTTP status is 200 whatever the body's own "code" says; balance answers carry 12000 there.
engine::HttpResponse Ok(const json& body) {
    return engine::FakeHttpTransport::Reply(200, body.dump());
}

bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// A popup that only shows and hides, as the session's own popups do until their views exist.
engine::ObjectTemplate PlainPopup(const std::string& name) {
    return {name, [](engine::GameObject& root) {
                root.AddComponent<UIPopup>();
                root.SetActive(false);
            }};
}

// A generic popup with a close button that runs the shown properties' close callback.
engine::ObjectTemplate GenericPopupWithClose(const std::string& name) {
    return {name, [](engine::GameObject& root) {
                auto* popup = root.AddComponent<GenericPopup>();
                auto* close = engine::GameObject::Create("Close", &root);
                // ClosePopup presses this button when a generic popup has one.
                popup->closeButton = close->AddComponent<engine::Button>();
                root.SetActive(false);
            }};
}

}  // namespace

// ------------------------------------------------------------------ the scripted server

json ScriptedServer::BalanceJson() const {
    // Built from the fields at the moment of the call, so an answer must change them before it
    // asks for this.
    return {{"uid", kPlayerId},          {"tokens", tokens},       {"rolls", rolls},
            {"refillTime", refillTime},  {"atmCash", atmCash},     {"atmAlarm", 0},
            {"atmEnergy", atmEnergy},    {"atmEnergyMax", atmEnergyMax}};
}

json ScriptedServer::JackpotJson() const {
    return {{"uid", kPlayerId},        {"worldId", worldId},   {"startTime", jackpotStartTime},
            {"endTime", jackpotEndTime}, {"values", jackpotValues}, {"status", jackpotStatus}};
}

json ScriptedServer::WorldJson() const {
    return {{"worldId", worldId}, {"collectedTokens", collectedTokens}, {"breakablesCount", breakablesCount}};
}

// Takes the next scripted dice, or 3 and 4 once the queue is empty; as those are no double, an
// unscripted throw never adds to the jackpot. The dice are kept under the game's id, "game-1" for
// the first, so that the end request can be scored later. Prefetched games count as started too.
json ScriptedServer::NextGame() {
    std::pair<int32_t, int32_t> next{3, 4};
    if (!dice.empty()) {
        next = dice.front();
        dice.pop_front();
    }
    ++gamesStarted;
    const std::string gameId = "game-" + std::to_string(gamesStarted);
    gameDice[gameId] = next;
    return {{"uid", kPlayerId},
            {"gameId", gameId},
            {"worldId", worldId},
            {"diceRoll", {next.first, next.second}},
            {"breakableRewards", breakableRewards},
            {"unBreakableRewards", unBreakableRewards},
            {"code", 200}};
}

// Looks for parts of the URL from top to bottom and the first hit answers, so narrow paths must
// stay above wide ones: watchAdRolls above the plain balance path, unclaimed above the other
// tournament path. An unknown URL gets a bare code 200.
std::optional<engine::HttpResponse> ScriptedServer::Answer(const engine::HttpRequest& request) {
    const std::string& url = request.url;
    // A malformed body doesn't throw; it becomes a value that is no object, and the defaults below
    // apply.
    const json body = json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
    // Server time in seconds, which differs from the device's when its clock runs ahead: device
    // 1000 and deviceClockAhead 60 give 940.
    const int64_t now = engine::DeviceClock::NowUnixMilliseconds() / 1000 - deviceClockAhead;

    if (Has(url, "/worlds/")) {
        // Every world gets the world_0 template, pasted into the answer as raw text.
        const std::string layout = ReadFile(std::string(VARNELS_SOURCE_DIR) + "/data/worlds/world_0/world_template.json");
        return engine::FakeHttpTransport::Reply(200, R"({"code":200,"layoutInfo":)" + layout + "}");
    }
    if (Has(url, "/dicegame/start")) return Ok(NextGame());
    if (Has(url, "/dicegame/end")) {
        // Without a usable body the game counts as one roll at multiplier 1 with nothing broken
        // and a next game wanted.
        const int32_t multiplier = body.is_object() ? body.value("rollMultiplier", 1) : 1;
        const int32_t broken = body.is_object() ? body.value("breakablesCount", 0) : 0;
        const bool wantsNext = body.is_object() && body.value("nextDiceGame", true);
        ++gamesEnded;
        // The ended game's dice are the ones the client threw: the start answer named them.
        const std::string gameId = body.is_object() ? body.value("gameId", "") : "";
        const auto thrown = gameDice.count(gameId) ? gameDice.at(gameId) : std::pair<int32_t, int32_t>{3, 4};
        // With dice 5 and 2 at multiplier 3, rolls drop by 3 and both token counts rise by 21. All
        // of this happens before the reply is built, so the reply shows the new figures.
        rolls -= multiplier;
        const int32_t pips = (thrown.first + thrown.second) * multiplier;
        tokens += pips;
        collectedTokens += pips;
        breakablesCount = std::max(0, breakablesCount - broken);
        // Only a double before the jackpot's end adds a value, and just one: 4 and 4 add a single
        // 4. The sixth value completes the jackpot, after which further doubles add nothing.
        if (thrown.first == thrown.second && jackpotStatus == "IN_PROGRESS" && now < jackpotEndTime) {
            jackpotValues.push_back(thrown.first);
            if (jackpotValues.size() >= 6) jackpotStatus = "COMPLETED";
        }
        json awarded = json::array();
        // Awards the rewards from the front, as many as were broken but no more than are listed:
        // three broken with two listed awards both.
        for (size_t k = 0; k < breakableRewards.size() && static_cast<int32_t>(k) < broken; ++k)
            awarded.push_back(breakableRewards[k]);
        json reply = {{"code", 200},
                      {"uid", kPlayerId},
                      {"gameId", gameId},
                      {"worldId", worldId},
                      {"cost", {{"currencyCode", "ROLLS"}, {"amount", multiplier}}},
                      {"reward", {{"reason", "DICE"}, {"currencyCode", "TOKENS"}, {"amount", pips}}},
                      {"balance", BalanceJson()},
                      {"awardedBoardReward", {{"breakableRewards", awarded}, {"unBreakableRewards", json::array()}}},
                      {"jackpot", JackpotJson()},
                      {"userProgress", WorldJson()},
                      {"addPromptUserCounter", addPromptUserCounter},
                      {"breakablesResetTime", 0},
                      {"remainingRollsToUnlockTourney", 0}};
        // Tests the rolls left after the cost. When none are left, no game is started and the
        // scripted dice stay in the queue.
        if (prefetch && wantsNext && rolls >= 1) reply["nextDiceGame"] = NextGame();
        // One queued change is used up per end reply, oldest first. It comes last so that it can
        // also alter the prefetched game.
        if (!endExtras.empty()) {
            auto change = std::move(endExtras.front());
            endExtras.pop_front();
            change(reply);
        }
        return Ok(reply);
    }
    if (Has(url, "/balance/public/watchAdRolls")) {
        rolls += 10;
        return Ok({{"code", 12000},
                   {"balance", BalanceJson()},
                   {"reward", {{"reason", "AD"}, {"currencyCode", "ROLLS"}, {"amount", 10}}}});
    }
    if (Has(url, "/balance/public/")) {
        // The refill is paid by the first balance request at or after refillTime in server time.
        // Setting the time to zero makes it happen once, and zero also means that none is due.
        if (refillTime > 0 && now >= refillTime) {
            rolls += refillRolls;
            refillTime = 0;
        }
        return Ok({{"code", 12000}, {"uid", kPlayerId}, {"balance", BalanceJson()}});
    }
    if (Has(url, "/jackpot/") && Has(url, "/claim")) {
        // Pays only from COMPLETED, so a repeated claim leaves the balance as it is.
        if (jackpotStatus == "COMPLETED") {
            tokens += jackpotBonusToken;
            collectedTokens += jackpotBonusToken;
            jackpotStatus = "CLAIMED";
        }
        return Ok({{"code", 200},
                   {"jackpot", JackpotJson()},
                   {"balance", BalanceJson()},
                   {"reward", {{"reason", "JACKPOT"}, {"currencyCode", "TOKENS"}, {"amount", jackpotBonusToken}}},
                   {"userProgress", WorldJson()}});
    }
    if (Has(url, "/jackpot/") && Has(url, "/reset")) {
        // The new jackpot runs for one day of server time, starting empty.
        jackpotStartTime = now;
        jackpotEndTime = now + 86'400;
        jackpotValues.clear();
        jackpotStatus = "IN_PROGRESS";
        return Ok({{"code", 200}, {"jackpot", JackpotJson()}});
    }
    if (Has(url, "/puzzle/"))
        return Ok({{"code", 200},
                   {"dto",
                    {{"expirationDate", now + 3600},
                     {"cardHolderStatus", cardHolderStatus},
                     {"collectedPiecesSet", collectedPiecesSet}}}});
    if (Has(url, "/tournament/common/unclaimed/")) {
        // Asking for unclaimed rewards also clears the reset flag and starts a new week, so the
        // next status request reports a running tournament.
        tournamentReset = false;
        tournamentEndTime = now + 7 * 86'400;
        return Ok({{"code", 200}, {"basicRewards", json::array()}, {"royaleRewards", json::array()}});
    }
    if (Has(url, "/tournament/common/")) {
        // Both tournaments report this one status and the same end time.
        const json status = {{"enrolled", false}, {"crownsTotal", 0}, {"userLeaderboardRank", 0}, {"reset", tournamentReset}};
        return Ok({{"code", 200},
                   {"tournamentData",
                    {{"basicTournamentStatus", status},
                     {"royaleTournamentStatus", status},
                     {"tournamentSettings", {{"basicEndTime", tournamentEndTime}, {"royalEndTime", tournamentEndTime}}}}}});
    }
    if (Has(url, "/iap/products")) return Ok({{"code", 200}, {"iapProducts", iapProducts}});
    return Ok({{"code", 200}});
}

// ------------------------------------------------------------------ the harness

void ScenarioHarness::SetUp() {
    // Zone and clock come before the fixture's own SetUp, so what it builds already sees the fixed
    // time.
    engine::LocalCalendar::SetTimeZone("UTC");
    engine::DeviceClock::Set(kStartMs);
    GameFixture::SetUp();
    // The fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(7);
    engine::Preferences::DeleteAll();
    app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
    BoardTemplates::RegisterAll(app);  // again, now that the catalogue's pictures can be read
    LocalDataManager::Instance()->LoadAssets();
    StaticDataManager::Instance()->GetWorldsCatalogApi();

    const int64_t now = Now();
    server.jackpotStartTime = now;
    server.jackpotEndTime = now + 86'400;
    server.tournamentEndTime = now + 7 * 86'400;
    // The handler works on the live server member, so a test can change its fields between
    // requests.
    fake->SetHandler([this](const engine::HttpRequest& request) { return server.Answer(request); });

    player->playerCredentials.playerId = ScriptedServer::kPlayerId;
    player->playerCredentials.jwtToken = "token-1";
    UserAppStatus status;
    status.onBoardingStep = "NORMAL_FLOW";
    status.multiplierUnlocked = true;
    player->userAppStatus = status;
    player->rollMultipliers = std::vector<RollMultiplierData>{{1, 1, "#FFFFFF", "#FFFFFF"}, {3, 30, "#FF0000", "#FFAAAA"}};
    // The daily rolls were taken today: the session-start sequence has nothing to offer.
    FreeDailyRollsData daily;
    daily.nextAvailable = now + 86'400;
    player->freeDailyRolls = daily;
    player->playerData.worldDefinitionDTOs.clear();
    for (const char* id : {"world_0", "world_1", "world_2"}) {
        PlayerWorldProgressData world;
        world.worldId = id;
        // Chains world_0 to world_1 to world_2; the last has no next world, and only the first is
        // unlocked.
        world.nextWorldId = std::string(id) == "world_0" ? "world_1" : std::string(id) == "world_1" ? "world_2" : "";
        world.worldStatus = std::string(id) == "world_0" ? GlobalEnums::WorldStatus::Unlocked
                                                         : GlobalEnums::WorldStatus::Locked;
        world.tokensToUnlockNext = 5000;
        // The layouts activate as many breakable places as the server counts.
        world.breakablesCount = kStartBreakables;
        world.breakablesCountMax = kStartBreakables;
        player->playerData.worldDefinitionDTOs.push_back(world);
    }

    // The layouts, generated from the server's templates.
    auto* worlds = WorldsManager::Instance();
    bool fetched = false;
    // The callback writes to a local variable, so the subscription is removed after the wait.
    auto token = worlds->OnGetWorldsCatalogTemplateApiComplete.Add([&fetched] { fetched = true; });
    worlds->GetWorldsCatalogTemplateApi();
    ASSERT_TRUE(app.RunUntil([&] { return fetched; }, 10, kFrame));
    worlds->OnGetWorldsCatalogTemplateApiComplete.Remove(token);
    // The server takes its count from the layout actually built, so both sides start from the same
    // number. EnterWorld later copies it to the player.
    server.breakablesCount = worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE");
    server.breakablesCountMax = server.breakablesCount;
    EXPECT_GT(server.breakablesCount, 0) << "the layout has breakables";
    RegisterStandInPopups();
}

void ScenarioHarness::TearDown() {
    // The fixture is taken down while the fixed clock and zone still hold; they are reset
    // afterwards so that they don't reach the next test.
    GameFixture::TearDown();
    engine::DeviceClock::UseSystemClock();
    engine::LocalCalendar::SetTimeZone("");
    engine::Preferences::DeleteAll();
}

void ScenarioHarness::RegisterStandInPopups() {
    // The session's popups whose own views come with their subsystems; a popup the UI manager
    // already has a view for keeps it.
    const std::vector<std::pair<PopupId, engine::ObjectTemplate>> standIns = {
        {PopupId::JackpotTimeUpPopup, GenericPopupWithClose("JackpotTimeUpPopup")},
        {PopupId::RateUsPopup, GenericPopupWithClose("RateUsPopup")},
        {PopupId::JackpotCollectPopup, PlainPopup("JackpotCollectPopup")},
        {PopupId::MembershipCardRevealedPopup, PlainPopup("MembershipCardRevealedPopup")},
        {PopupId::MembershipCardCompleteRevealPopup, PlainPopup("MembershipCardCompleteRevealPopup")},
        {PopupId::KeepPlayingIapPopup, PlainPopup("KeepPlayingIapPopup")},
        {PopupId::OutOfRollsIapPopup, PlainPopup("OutOfRollsIapPopup")},
        {PopupId::GetMoreRollsPopup, PlainPopup("GetMoreRollsPopup")},
        {PopupId::BreakablesResetPopup, PlainPopup("BreakablesResetPopup")},
    };
    for (const auto& [id, view] : standIns) {
        auto& data = ui->popupsData;
        // Entries with this id go first, so a repeated call still leaves one per popup. The lambda
        // makes its own copy of id because capturing a structured binding directly is not allowed
        // before C++20.
        data.erase(std::remove_if(data.begin(), data.end(), [id = id](const UIPopupData& d) { return d.id == id; }),
                   data.end());
        data.push_back({id, view});
    }
}

// Server fields the client should start with have to be set before this call; later changes reach
// it through replies.
void ScenarioHarness::EnterWorld(const std::string& worldId) {
    PlayerWorldProgressData* world = nullptr;
    for (auto& w : player->playerData.worldDefinitionDTOs)
        if (w.worldId == worldId) world = &w;
    server.worldId = worldId;
    // For an id not in the player's list the world's own figures are skipped, while balance, card
    // and scene load go ahead.
    if (world) {
        Jackpot jackpot;
        jackpot.startTime = server.jackpotStartTime;
        jackpot.endTime = server.jackpotEndTime;
        jackpot.values = server.jackpotValues;
        jackpot.status = server.jackpotStatus;
        world->jackpot = jackpot;
        world->breakablesCount = server.breakablesCount;
        world->breakablesCountMax = server.breakablesCountMax;
        world->collectedTokens = server.collectedTokens;
        world->jackpotBonusToken = server.jackpotBonusToken;
    }
    Balance balance;
    balance.uid = ScriptedServer::kPlayerId;
    balance.rolls = server.rolls;
    balance.tokens = server.tokens;
    balance.atmCash = server.atmCash;
    balance.atmEnergy = server.atmEnergy;
    balance.atmEnergyMax = server.atmEnergyMax;
    balance.refillTime = server.refillTime;
    player->playerData.balance = balance;
    CardFromServer();
    // Taken before the player enters and the scene loads, so that Trace and LogHas cover what
    // those two log but nothing older.
    logStart_ = logLines.size();
    player->EnterWorld(worldId);
    app.LoadScene(worldId);
    app.RunFrame(kFrame);
    ScanPopups();
}

void ScenarioHarness::CardFromServer() {
    MembershipCardData card;
    // The number is cast without a range check, so a script must use a value the enum has.
    card.cardHolderStatus = static_cast<GlobalEnums::MembershipCardHolderStatus>(server.cardHolderStatus);
    card.collectedPiecesSet = server.collectedPiecesSet;
    player->membershipCardData = card;
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last. Time is counted in frames, not by the wall clock.
bool ScenarioHarness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t <= maxSeconds; t += kFrame) {
        if (done()) return true;
        app.RunFrame(kFrame);
        ScanPopups();
    }
    return done();
}

// Rounds up to whole frames: if kFrame were 0.1, 0.25 seconds would run three.
void ScenarioHarness::RunSeconds(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        app.RunFrame(kFrame);
        ScanPopups();
    }
}

// Each step gets the full maxSeconds for itself. A step that never comes ends this method only, so
// the remaining steps don't run but the calling test goes on unless it checks for the failure.
void ScenarioHarness::RunInput(const std::vector<InputStep>& steps, double maxSeconds) {
    for (const auto& step : steps) {
        ASSERT_TRUE(RunUntil(step.when, maxSeconds))
            << "step \"" << step.name << "\" never came; state " << GameplayStateName(State()) << ", trace "
            << Describe(Trace());
        step.act();
        // Catches a popup the action opened before another frame can change it.
        ScanPopups();
    }
}

GameplayState ScenarioHarness::State() const {
    auto* session = Session();
    // Without a session the state reads as None, so waiting for another state simply goes on.
    return session ? session->state() : GameplayState::None;
}

// Read from the log and not sampled per frame, so states that pass within a single frame are
// included. Names the enum doesn't know are left out.
std::vector<GameplayState> ScenarioHarness::Trace() const {
    std::vector<GameplayState> trace;
    const std::string marker = kStateLine;
    for (size_t i = logStart_; i < logLines.size(); ++i) {
        const auto at = logLines[i].find(marker);
        if (at == std::string::npos) continue;
        if (auto state = engine::EnumFromName<GameplayState>(logLines[i].substr(at + marker.size())))
            trace.push_back(*state);
    }
    return trace;
}

// Addresses on the test server are cut to their path, such as "/dicegame/start"; others stay
// whole. Unlike Trace, the list is not cut at EnterWorld.
std::vector<std::string> ScenarioHarness::Requests() const {
    std::vector<std::string> paths;
    const std::string server = kServer;
    for (const auto& r : fake->Requests())
        paths.push_back(r.url.rfind(server, 0) == 0 ? r.url.substr(server.size()) : r.url);
    return paths;
}

std::vector<std::string> ScenarioHarness::AnalyticsEvents() const {
    std::vector<std::string> names;
    auto* braze = PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze);
    // Without the plugin the list is empty, just as when nothing was tracked.
    if (!braze) return names;
    for (const auto& event : braze->Kit().Events()) names.push_back(event.name);
    return names;
}

std::vector<PropertyTable> ScenarioHarness::Tracked(const std::string& name) const {
    std::vector<PropertyTable> found;
    auto* braze = PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze);
    if (!braze) return found;
    // An event without properties adds an empty table, so the size of the result is the number of
    // events with that name.
    for (const auto& event : braze->Kit().Events())
        if (event.name == name) found.push_back(event.properties.value_or(PropertyTable{}));
    return found;
}

bool ScenarioHarness::PopupShown(PopupId popupId) const {
    auto* popup = ui->GetPopup(popupId);
    return popup && popup->gameObject()->activeInHierarchy();
}

// Adds to the history each popup that is visible now but wasn't at the last scan: after {3},
// finding {3, 5} adds 5. One that stays open counts once, one seen closed and then open again
// counts twice, and one that opens and closes between two scans is not noticed.
void ScenarioHarness::ScanPopups() {
    std::vector<PopupId> now;
    // TourneyPrizePoolPopup has to stay the highest id, since popups beyond it would not be
    // scanned.
    for (int id = 1; id <= static_cast<int>(PopupId::TourneyPrizePoolPopup); ++id)
        if (PopupShown(static_cast<PopupId>(id))) now.push_back(static_cast<PopupId>(id));
    for (auto id : now)
        if (std::find(visible_.begin(), visible_.end(), id) == visible_.end()) popupsShown_.push_back(id);
    visible_ = now;
}

// Closes the popup the way a player would, so its close callback runs; it must be visible, or the
// test fails.
void ScenarioHarness::ClosePopup(PopupId popupId) {
    auto* popup = ui->GetPopup(popupId);
    ASSERT_TRUE(popup && popup->gameObject()->activeInHierarchy()) << "popup " << static_cast<int>(popupId);
    if (auto* generic = dynamic_cast<GenericPopup*>(popup); generic && generic->closeButton) {
        generic->closeButton->onClick.Invoke();
    } else {
        popup->OnCloseButton();
    }
    ScanPopups();
}

// Goes straight to the UI manager without pressing a button, and doesn't demand that the popup be
// visible.
void ScenarioHarness::ClosePopupNow(PopupId popupId) {
    ui->HidePopup(popupId, false);
    ScanPopups();
}

bool ScenarioHarness::LogHas(const std::string& text) const {
    for (size_t i = logStart_; i < logLines.size(); ++i)
        if (logLines[i].find(text) != std::string::npos) return true;
    return false;
}

// Both the HTTP status and the code in the body say 500.
void ScenarioHarness::FailNext(const std::string& urlPart, int times) {
    fake->Enqueue(engine::FakeHttpTransport::Answer(engine::FakeHttpTransport::Reply(500, R"({"code":500})"))
                      .For(urlPart)
                      .Times(times));
}

// Applies once, with the given status in the HTTP answer as well as in its body.
void ScenarioHarness::RefuseNext(const std::string& urlPart, int status, const std::string& message) {
    const json body = {{"code", status}, {"message", message}};
    fake->Enqueue(
        engine::FakeHttpTransport::Answer(engine::FakeHttpTransport::Reply(status, body.dump())).For(urlPart).Times(1));
}

// This is device time: the server's own time is behind it by deviceClockAhead.
int64_t ScenarioHarness::Now() const {
    return engine::DeviceClock::NowUnixMilliseconds() / 1000;
}

// Moves the server's time as well, since Answer derives it from the same clock. With no offset and
// a refill due in 1800 s, advancing 3600 makes the next balance request pay it.
void ScenarioHarness::AdvanceClock(int64_t seconds) {
    engine::DeviceClock::Advance(seconds * 1000);
}

void ScenarioHarness::LoadInterstitial() {
    auto* ads = PluginsManager::Instance()->ironSourcePluginInstance.get();
    // The script is set before Init, ahead of any load that it starts.
    ads->Kit().script.loadSeconds = 0.5;
    ads->Kit().script.playSeconds = 2;
    ads->Init();
    ASSERT_TRUE(app.RunUntil([ads] { return ads->Kit().IsInterstitialReady(); }, 5, kFrame));
}

// The step keeps a pointer to this harness and must not outlive it. Left unnamed, it is called "in
// " plus the state's name, which RunInput prints if the state never comes.
InputStep ScenarioHarness::AtState(GameplayState state, std::function<void()> act, std::string name) {
    if (name.empty()) name = "in " + std::string(GameplayStateName(state));
    return {std::move(name), [this, state] { return State() == state; }, std::move(act)};
}

InputStep ScenarioHarness::Tap(std::string name) {
    // Being in RollReady implies that a session exists, so it is used without a null check.
    return AtState(GameplayState::RollReady, [this] { Session()->DoDiceRollTap(); }, std::move(name));
}

// No frame runs between the test and the action, so the popup is still visible when ClosePopup
// demands it.
InputStep ScenarioHarness::Close(PopupId popupId) {
    return {"close popup " + std::to_string(static_cast<int>(popupId)), [this, popupId] { return PopupShown(popupId); },
            [this, popupId] { ClosePopup(popupId); }};
}

// Writes states as their enum numbers with blanks between: values 3 and 5 give "3 5".
std::string ScenarioHarness::Describe(const std::vector<GameplayState>& states) {
    std::string text;
    for (auto s : states) {
        if (!text.empty()) text += " ";
        text += std::to_string(static_cast<int>(s));
    }
    return text;
}

}  // namespace testsupport
