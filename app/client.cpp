/*
 * Turns the command line into one run of the client and the way it ended into an exit code.
 * ParseOptions only reads arguments; Run does the work. Run layers the process-wide settings,
 * claims the data directory, installs the network objects, then builds the app and its first
 * scene, in that order, because later steps read what earlier ones set. Frames then run in the
 * terminal front end or in real time. At the end the quit event is raised and the headless outcome
 * read while the app still exists, and then the network objects are cleared.
 */
#include "app/client.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/client_settings.h"
#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "app/headless_player.h"
#include "app/terminal_mode.h"
#include "game/scenes/game_scenes.h"
#include "game/services/application_events.h"

namespace client {

namespace {

// Finite numbers from 0 up; "nan", "inf" and anything else are refused.
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test. It stops at
        // the first character it cannot use, so "5s" gives 5 with the end short of the text and is
        // refused.
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
            return "expects a number of seconds (0 or more), not \"" + text + "\"";
        return {};
    },
    "SECONDS");

// A whole number from 0 up that fits 64 bits, digits only.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        // Reading into an unsigned type refuses a minus sign by itself, and 18446744073709551616,
        // one past the largest value, comes back as a range error.
        uint64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return "expects a whole number (0 or more), not \"" + text + "\"";
        return {};
    },
    "SEED");

// Returns the code as a number, so a caller can report and leave in one statement.
int Fail(ExitCode code, const std::string& reason) {
    std::cerr << "varnels: " << reason << "\n";
    return static_cast<int>(code);
}

// A variable that is set but empty counts as unset. With only HOME=/home/me the result is
// /home/me/.local/share/varnels; with neither variable it is a directory relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varnels";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varnels";
    return ".varnels";
}

// Makes the data directory, checks that files can be made and removed in it and locks it for this
// process; the reason it cannot be used is told with or without --log. A second client on the same
// directory would break the first one's saves, so it stops here, before anything touches them.
std::optional<std::string> PrepareDataDir(const std::string& dataDir, bool log,
                                          std::optional<engine::DirectoryLock>& lock) {
    std::string reason;
    // Logging goes on even without --log, because the cause of a failed EnsureDirectory is picked
    // up from the log: the sink keeps the first error line and echoes lines only when asked.
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && reason.empty()) reason = line;
        if (log) std::cerr << line << "\n";
    });
    bool usable = engine::EnsureDirectory(dataDir, 0700);
    // The sink refers to locals of this function, so it has to go before the function returns.
    engine::Log::SetSink({});
    engine::Log::SetEnabled(log);
    const std::string refused = "cannot use the data directory " + dataDir;
    if (!usable) return refused + (reason.empty() ? "" : " (" + reason + ")");
    if (auto unwritable = engine::ProbeWritable(dataDir)) return refused + " (" + *unwritable + ")";
    std::string why;
    // The lock is handed to the caller's variable; held in a local, it would end with this
    // function.
    lock = engine::DirectoryLock::Acquire(dataDir, why);
    if (!lock) return refused + " (" + why + ")";
    return std::nullopt;
}

}  // namespace

// An empty result means the process should end now with exitCode: 0 after help, BadStart after a
// bad argument. Otherwise exitCode is 0 and the options are filled in.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Varnels: the dice game client"};
    cli.add_option("--settings", o.settingsFile, "Settings file (a JSON object) laid over the built-in defaults");
    // The last one given holds, so that a wrapper script's defaults can be overridden.
    cli.add_option("--data-dir", o.dataDir, "Private data directory (default under $XDG_DATA_HOME)")->take_last();
    cli.add_option("--server", o.server, "Server address, overriding the settings")->take_last();
    cli.add_flag("--log", o.log, "Write diagnostic log lines to standard error");
    cli.add_flag("--headless", o.headless,
                 "No front end: a scripted player signs in as a guest and answers error popups; the exit code "
                 "tells how the run ended");
    cli.add_option("--run-seconds", o.runSeconds, "Run this many seconds of game time, then quit")->check(kSeconds);
    cli.add_flag("--terminal", o.terminal,
                 "Show the screens as text in the terminal and take commands (tap, type, ...)");
    cli.add_option("--script", o.scriptFile,
                   "Run terminal commands from a file, printing each screen, then quit");
    cli.add_option("--scene", o.scene,
                   "Start in this scene (such as BoardTester) instead of signing in through the game menu");
    // The option stays empty unless given, so "--seed 0" is a real seed and differs from no seed.
    cli.add_option("--seed", o.seed,
                   "Seed the game's randomness (a whole number), so a throw comes out the same on the same build")
        ->check(kSeed);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error and returns the library's own number; any non-zero
        // one is folded into BadStart, so that it cannot be mistaken for another ExitCode.
        int code = cli.exit(e);
        exitCode = code == 0 ? 0 : static_cast<int>(ExitCode::BadStart);
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

int Run(const Options& options) {
    engine::Log::SetEnabled(options.log);
    // Later layers win: built-in defaults, then the settings file, then --server.
    engine::Settings::Reset(DefaultSettings());
    if (!options.settingsFile.empty())
        if (auto error = LoadSettingsFile(options.settingsFile)) return Fail(ExitCode::BadStart, *error);
    if (!options.server.empty()) engine::Settings::Set("serverAddress", options.server);
    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // Held until the client stops.
    std::optional<engine::DirectoryLock> dataDirLock;
    if (auto reason = PrepareDataDir(dataDir, options.log, dataDirLock))
        return Fail(ExitCode::DataDirUnusable, *reason);
    // Stores the directory actually locked, replacing a "dataDir" the settings file may have set.
    engine::Settings::Set("dataDir", dataDir);

    // Installed before the app exists, so that whatever the scenes create can find them. Every
    // return after this point clears both again.
    engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
    engine::ReachabilityChecker::SetCurrent(std::make_shared<engine::ServerReachability>());

    // Seeding comes before any scene loads, so random draws made while loading belong to the
    // seeded sequence too.
    if (options.seed) engine::Random::InitState(*options.seed);

    engine::App app;
    auto& assets = app.Extension<engine::AssetRegistry>();
    // The data root must be set before the first GetData. A missing text table does not stop the
    // start.
    assets.SetDataRoot(engine::Settings::GetString("dataRoot"));
    if (auto table = assets.GetData("localization/en.json")) engine::Localization::LoadJson(table->text);

    GameScenes::RegisterAll(app);
    if (options.scene.empty()) {
        app.LoadSceneNow(GameScenes::kStartScene);
    } else {
        // Scene names are known only after RegisterAll, so a wrong one is found this late and the
        // network objects have to be taken down here.
        if (!app.HasScene(options.scene)) {
            engine::ReachabilityChecker::SetCurrent(nullptr);
            engine::HttpTransport::SetCurrent(nullptr);
            return Fail(ExitCode::BadStart, "no scene named \"" + options.scene + "\"");
        }
        // The managers the start scene would make, then the scene itself: no sign-in, no game menu.
        for (auto& t : GameScenes::ManagerTemplates()) engine::Instantiate(t);
        app.LoadSceneNow(options.scene);
    }
    engine::Ref<HeadlessPlayer> headless;
    // A tool scene signs nobody in: there is no player to drive.
    if (options.headless && options.scene.empty()) {
        auto* stand = engine::GameObject::Create("HeadlessPlayer");
        auto* player = stand->AddComponent<HeadlessPlayer>();
        // The member's own value is the fallback, so the default is kept in the class alone.
        player->popupWaitSeconds = engine::Settings::GetFloat("headlessPopupWaitSeconds", player->popupWaitSeconds);
        // The setting is 64 bits wide and is capped before it is narrowed: 5000000000 becomes
        // 1000000 instead of overflowing an int.
        player->maxPopupPresses = int(std::min<int64_t>(
            engine::Settings::GetInt("headlessPopupPresses", player->maxPopupPresses), 1000000));
        player->signInWith = engine::Settings::GetString("headlessSignIn");
        player->linkWith = engine::Settings::GetString("headlessLink");
        player->accountFoundAnswer =
            engine::Settings::GetString("headlessAccountFound", player->accountFoundAnswer);
        // The player has to outlast the scene it was created in, since sign-in and play go on
        // across scene changes.
        engine::DontDestroyOnLoad(stand);
        headless = player;
    }
    int code = 0;
    if (UsesTerminalFrontend(options))
        code = RunTerminalFrontend(app, options);
    else
        // Frames are paced at 60 a second so that server answers arrive in the time the game runs.
        app.RunRealTime(options.runSeconds);
    // Raised while the app and the network objects are still in place, so listeners can use them.
    ApplicationEvents::OnApplicationQuit().Raise();
    HeadlessPlayer::Outcome outcome;
    // Without a headless player the default outcome, Ok, stands.
    if (auto* player = headless.Get()) outcome = player->RunOutcome();
    engine::Log::Info("Client stopped");
    engine::ReachabilityChecker::SetCurrent(nullptr);
    engine::HttpTransport::SetCurrent(nullptr);
    // The front end's code goes before the headless outcome: a failed script returns 1 even if an
    // error popup would have given 5. Other non-zero codes pass through without a further message.
    if (code == static_cast<int>(ExitCode::ScriptFailed))
        return Fail(ExitCode::ScriptFailed, "a command of the terminal script could not be carried out");
    if (code != 0) return code;
    if (outcome.code != ExitCode::Ok) return Fail(outcome.code, "the headless run " + outcome.reason);
    return 0;
}

}  // namespace client
