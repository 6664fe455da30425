#include "app/client.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "app/headless_player.h"
#include "app/terminal_mode.h"
#include "game/scenes/game_scenes.h"

namespace client {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Varnels: the dice game client"};
    cli.add_option("--settings", o.settingsFile, "Settings file laid over the built-in defaults");
    cli.add_option("--data-dir", o.dataDir, "Private data directory (default under $XDG_DATA_HOME)");
    cli.add_option("--server", o.server, "Server address, overriding the settings");
    cli.add_flag("--log", o.log, "Write diagnostic log lines to standard error");
    cli.add_flag("--headless", o.headless, "Run without a window; a scripted player takes the guest sign-in");
    cli.add_option("--run-seconds", o.runSeconds, "Run this many seconds of game time, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--terminal", o.terminal,
                 "Show the screens as text in the terminal and take commands (tap, type, ...)");
    cli.add_option("--script", o.scriptFile,
                   "Run terminal commands from a file, printing each screen, then quit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

nlohmann::json DefaultSettings() {
    return {
        {"serverAddress", "http://127.0.0.1:8080"},
        // Shared with the server that verifies client tokens; overridden by a settings file.
        {"passPhrase", "VARNELSLOCAL2026"},
        {"versionCode", "1"},
        {"dataRoot", std::string(VARNELS_SOURCE_DIR) + "/data"},
        {"termsOfServiceUrl", "http://127.0.0.1:8080/legal/terms"},
        {"privacyPolicyUrl", "http://127.0.0.1:8080/legal/privacy"},
        {"helpCentreUrl", "http://127.0.0.1:8080/help"},
    };
}

namespace {
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varnels";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varnels";
    return ".varnels";
}
}  // namespace

int Run(const Options& options) {
    engine::Log::SetEnabled(options.log);
    engine::Settings::Reset(DefaultSettings());
    if (!options.settingsFile.empty() && !engine::Settings::LoadFile(options.settingsFile)) return 2;
    if (!options.server.empty()) engine::Settings::Set("serverAddress", options.server);
    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (!engine::EnsureDirectory(dataDir, 0700)) {
        std::cerr << "Cannot use the data directory " << dataDir << "\n";
        return 2;
    }
    engine::Settings::Set("dataDir", dataDir);

    engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
    engine::ReachabilityChecker::SetCurrent(std::make_shared<engine::ServerReachability>());

    engine::App app;
    auto& assets = app.Extension<engine::AssetRegistry>();
    assets.SetDataRoot(engine::Settings::GetString("dataRoot"));
    if (auto table = assets.GetData("localization/en.json")) engine::Localization::LoadJson(table->text);

    GameScenes::RegisterAll(app);
    app.LoadSceneNow(GameScenes::kStartScene);
    if (options.headless) {
        auto* stand = engine::GameObject::Create("HeadlessPlayer");
        stand->AddComponent<HeadlessPlayer>();
        engine::DontDestroyOnLoad(stand);
    }
    int code = 0;
    if (UsesTerminalFrontend(options))
        code = RunTerminalFrontend(app, options);
    else
        // Frames are paced at 60 a second so that server answers arrive in the time the game runs.
        app.RunRealTime(options.runSeconds);
    engine::Log::Info("Client stopped");
    engine::ReachabilityChecker::SetCurrent(nullptr);
    engine::HttpTransport::SetCurrent(nullptr);
    return code;
}

}  // namespace client
