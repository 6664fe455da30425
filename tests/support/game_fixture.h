#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/fake_http_transport.h"
#include "engine/net/reachability.h"
#include "game/core/load_save_manager.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"

namespace testsupport {

// The app-lifetime managers over a scripted server: a fake transport, a settable reachability
// checker, a private data directory and every log line captured.
class GameFixture : public ::testing::Test {
protected:
    static constexpr const char* kServer = "https://api.example.test";
    static constexpr const char* kPassPhrase = "TESTPASSPHRASE01";

    void SetUp() override {
        // Parameterised test names hold "/", which would nest the directory and leave it behind.
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(testName.begin(), testName.end(), '/', '_');
        dataDir = std::filesystem::temp_directory_path() /
                  ("varnels-test-" + std::to_string(::getpid()) + "-" + testName);
        std::filesystem::remove_all(dataDir);
        engine::Settings::Reset({{"serverAddress", kServer}, {"passPhrase", kPassPhrase}, {"dataDir", dataDir.string()}});
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        fake = std::make_shared<engine::FakeHttpTransport>();
        engine::HttpTransport::SetCurrent(fake);
        reach = std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified);
        engine::ReachabilityChecker::SetCurrent(reach);
        GameScenes::RegisterAll(app);
        app.RegisterScene("test", [] {});
        for (auto& t : GameScenes::ManagerTemplates()) engine::Instantiate(t);
        app.LoadSceneNow("test");
        app.RunFrame(0.016);  // the managers start
        player = PlayerManager::Instance();
        network = GameNetworkManager::Instance();
        ui = UIManager::Instance();
    }

    // A plain screen for an id whose own view is not built yet, so that showing it changes screens.
    void AddBareScreen(GlobalEnums::UIScreenId id) {
        ui->screensData.push_back({id, {"BareScreen", [](engine::GameObject& root) { root.AddComponent<UIScreen>(); }}});
    }

    void TearDown() override {
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        std::filesystem::remove_all(dataDir);
    }

    // A few frames: enough for answers sent in reply to answers to arrive too.
    void Settle(int frames = 10) { app.RunFrames(frames); }
    ErrorPopup* ShownErrorPopup() const {
        auto* popup = dynamic_cast<ErrorPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::ErrorPopup));
        return popup && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    std::vector<std::string> UrlsSent() const {
        std::vector<std::string> urls;
        for (auto& r : fake->Requests()) urls.push_back(r.url);
        return urls;
    }

    engine::App app;
    std::filesystem::path dataDir;
    std::shared_ptr<engine::FakeHttpTransport> fake;
    std::shared_ptr<engine::SettableReachability> reach;
    std::vector<std::string> logLines;
    PlayerManager* player = nullptr;
    GameNetworkManager* network = nullptr;
    UIManager* ui = nullptr;
};

}  // namespace testsupport
