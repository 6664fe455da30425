/*
 * Provides a ready player state and a world session that only records throws, so that roll
 * controls can be tested without a visit being played. A test adjusts the player's step,
 * multipliers or canvas through the helpers, acts on a widget, and then reads the recorded taps
 * and joystick inputs or the log. Time moves only when a test runs frames, at 60 frames per
 * second.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "tests/game/player/economy_fixture.h"

namespace rollui_test {

// A world session that leaves its state machine alone and records the throws it is asked for.
class PassiveSession : public GameplayManager {
public:
    int taps = 0;
    std::vector<engine::Vector2> joysticks;

    // The base is not called, so no throw starts and the counts show just what a control asked
    // for.
    void DoDiceRollTap() override { ++taps; }
    void DoDiceRollJoystick(engine::Vector2 joystickInput) override { joysticks.push_back(joystickInput); }

protected:
    // Left empty on purpose: the base's start must not run, or the visit would begin.
    void Start() override {}
};

// The managers with a signed-in player past the tutorial, a roll balance and a passive session.
class RollUiFixture : public testsupport::EconomyFixture {
protected:
    using CurrencyType = GlobalEnums::CurrencyType;
    using UIScreenId = GlobalEnums::UIScreenId;
    using UIPopupId = GlobalEnums::UIPopupId;

    void SetUp() override {
        // Must come first, as the lines after it write to the player.
        EconomyFixture::SetUp();
        player->playerData.balance.rolls = 30;
        player->playerData.balance.tokens = 100;
        SetTutorialStep("NORMAL_FLOW");
        session = engine::GameObject::Create("Session")->AddComponent<PassiveSession>();
        // Takes the new session through its first frame before a test uses it.
        app.RunFrame(1.0 / 60);
    }
    // Replaces the whole status, so fields not set here go back to their defaults.
    void SetTutorialStep(const std::string& step, bool multiplierUnlocked = true) {
        UserAppStatus status;
        status.onBoardingStep = step;
        status.multiplierUnlocked = multiplierUnlocked;
        player->userAppStatus = status;
    }
    // Each pair is a multiplier's value and the roll balance it requires. The index is stored as
    // given, so it should point into the list.
    void SetMultipliers(std::vector<std::pair<int, int>> valueAndRequirement, int index = 0) {
        std::vector<RollMultiplierData> list;
        const char* colours[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00"};
        for (size_t i = 0; i < valueAndRequirement.size(); ++i) {
            RollMultiplierData m;
            m.multiplierValue = valueAndRequirement[i].first;
            m.rollBalanceRequirement = valueAndRequirement[i].second;
            // The four colours repeat: a fifth multiplier would be red like the first.
            m.color = colours[i % 4];
            m.colorLight = "#FFFFFF";
            list.push_back(m);
        }
        player->rollMultipliers = list;
        player->currentRollMultiplierIndex = index;
    }
    // A root canvas whose units are scale pixels each.
    engine::GameObject* MakeCanvas(float scale) {
        auto* go = engine::GameObject::Create("Canvas");
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->scaleFactorWithoutScaler = scale;
        // Applies the scale at once, so a test can measure positions without running a frame.
        engine::Canvas::ForceUpdateCanvases();
        return go;
    }
    // Runs frames for that many seconds of game time.
    void Wait(double seconds) { app.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    bool Logged(const std::string& part) const {
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    PassiveSession* session = nullptr;
};

}  // namespace rollui_test
