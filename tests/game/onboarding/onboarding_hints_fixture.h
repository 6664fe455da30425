#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config_kit.h"
#include "game/ui/ui_manager.h"
#include "tests/game/gameplay/gameplay_screens_fixture.h"

namespace hints_test {

// The game's own hint list and overlays over the gameplay screen of the game's templates and a
// session whose states the test sets; the tutorial is done.
class HintsFixture : public rollui_test::GameplayScreensFixture {
protected:
    using Type = GlobalEnums::OnboardingEventType;

    void SetUp() override {
        GameplayScreensFixture::SetUp();
        onboarding = OnboardingManager::Instance();
        ASSERT_NE(onboarding, nullptr);
        onboarding->OnOnboardingHintDone.Add([this](Type type) { hintsDone.push_back(type); });
        player->rollsRemainingToUnlockTourney = 15;
        player->playerCredentials.createdAt = "";
    }

    // The configured hint of that class.
    template <class T>
    std::shared_ptr<T> Hint() const {
        for (const auto& hint : onboarding->hints)
            if (auto found = std::dynamic_pointer_cast<T>(hint)) return found;
        return nullptr;
    }
    std::string CurrentHintName() const {
        auto* hint = onboarding->currentHint();
        return hint ? hint->name : std::string("none");
    }
    // The roll loop enters the state, offering its hint event on the way.
    void Enter(GameplayState state) {
        session->SetState(state);
        app.RunFrame(1.0 / 60);
    }
    // The overlay's intro has ended: it takes taps.
    void AfterIntro() { Wait(0.5); }
    static bool Shown(const OnboardingScreen* screen) { return screen && screen->gameObject()->activeInHierarchy(); }
    // The local player file as the next app start reads it.
    PlayerLocalData ReadBackLocalData() {
        PlayerLocalData kept = player->playerLocalData;
        player->playerLocalData = PlayerLocalData{};
        player->LoadPlayerLocalData();
        PlayerLocalData read = player->playerLocalData;
        player->playerLocalData = kept;
        return read;
    }
    // A fresh fetch of this remote-configuration document.
    void Remote(const std::string& document) {
        std::filesystem::remove(dataDir / RemoteConfigKit::kStateFileName);
        auto path = dataDir / "remote_document.json";
        engine::Settings::Set("remoteConfig.document", path.string());
        std::ofstream(path) << document;
        auto& firebase = *PluginsManager::Instance()->firebasePluginInstance;
        firebase.Init();
        ASSERT_TRUE(firebase.Kit().WaitForDependencyCheck(std::chrono::seconds(10)));
        Settle(6);
    }

    // The "Source" of every event of that name tracked so far, oldest first.
    std::vector<std::string> Sources(const std::string& eventName) const {
        std::vector<std::string> sources;
        for (const auto& properties : Tracked(eventName)) {
            const auto* source = properties.Find("Source");
            sources.push_back(source && std::holds_alternative<std::string>(*source) ? std::get<std::string>(*source)
                                                                                      : std::string("?"));
        }
        return sources;
    }
    // The overlays of that class under the UI canvas.
    template <class T>
    size_t OverlaysOf() const {
        size_t count = 0;
        for (const auto& child : ui->uiCanvas()->children()) count += child->GetComponent<T>() != nullptr;
        return count;
    }

    OnboardingManager* onboarding = nullptr;
    std::vector<Type> hintsDone;
};

}  // namespace hints_test
