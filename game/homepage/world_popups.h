#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "game/ui/ui_popup.h"

class GameplayManager;

// Actions bound on a popup's template (its animations' triggers and the like).
using TemplateActions = std::vector<std::function<void()>>;

// Presents the world after the one being played and can take the player there.
class WorldUnlockedPopup : public UIPopup {
public:
    engine::Ref<engine::Animator> boardUnlockedAnimator;
    engine::Ref<engine::Image> worldUnlockedImage;
    // Their translations carry "{TK}".
    std::vector<engine::Ref<engine::Localize>> jackpotValueTexts;
    int32_t jackpotValue = 0;

    void OnUpdateJackpotValueText(std::string& translation);
    // Enters the next world when it is in the catalogue and reachable; otherwise nothing happens.
    void OnPlayNextWorldButton();

protected:
    void OnEnable() override;

private:
    std::string NextWorldId() const;
    bool hooked_ = false;
};

// Shown when the last world is completed; a tap anywhere leaves the world.
class LastWorldCompletedPopup : public UIPopup {
public:
    TemplateActions OnEnableEvent;

    void OnTap();
    // Leaves the world for the game menu, which opens on the homepage: through the world session
    // when there is one.
    static void LeaveWorld();

protected:
    void OnEnable() override;
};

// Covers the rebuilding of a board whose breakables were all cleared: intro, rebuild, outro. The
// outro starts when the breakables batch is reported, or after rebuildTimeout seconds so that a
// lost report cannot hold the player behind the popup.
class BreakablesResetPopup : public UIPopup {
public:
    TemplateActions OnIntroAnimStart;
    TemplateActions OnOutroAnimStart;
    float rebuildTimeout = 10;

    void OnIntroAnimDone();
    void OnOutroAnimDone();
    void OnCreatedBoardObjects(const std::string& objectsType);
    void OnBoardResetComplete();

    // Between the intro's end and the outro's start.
    bool rebuilding() const { return rebuildWait_ != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartOutro();
    engine::Coroutine OutroAfterTimeout(float seconds);
    uint64_t rebuildWait_ = 0;
    engine::Ref<GameplayManager> subscribedSession_;
};
