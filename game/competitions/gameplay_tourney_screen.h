#pragma once
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/effects/crown_floating_objects_effect.h"
#include "game/ui/ui_screen.h"

class BoardObject;
class Dice;
class TourneyMinigameManager;
class TourneyRollButton;

// The screen over the cash-tourney board: the countdown, the score, the roll button and the exit
// with its confirmation. After each throw it flies the crowns of a counted super-crown hit, of the
// crown's destruction and of a double to the score, counts the score up and tells the session the
// collect is over.
class GameplayTourneyScreen : public UIScreen {
public:
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::RectTransform> scoreTransform;
    engine::Ref<TourneyRollButton> rollButton;
    engine::Ref<engine::GameObject> exitButton;
    bool showWidgets = false;
    bool enableWidgets = false;
    engine::ObjectTemplate crownFloatingObjectsEffectTemplate;
    engine::Ref<CrownFloatingObjectsEffect> crownFloatingObjectsEffect;
    engine::Ref<CrownFloatingObjectsEffect> doublesFloatingObjectsEffect;
    bool didSuperCrownHit = false;
    int currentScore = 0;
    bool shouldDoFloatingObjectEffect = false;
    bool shouldDoDoublesFloatingObjectEffect = false;
    bool collectAnimEnded = false;
    engine::Vector2 scoreTransformSize;
    float doublesAnimationScale = 1.0f;
    float crownFloatingObjectsSpawnScale = 1.0f;
    engine::Vector3 boardCenter;

    static constexpr float kDoublesCollectDelay = 2.16f;
    static constexpr float kCollectDelay = 0.1f;
    static constexpr float kScoreCountSeconds = 0.25f;

    void HideInteractiveUI();
    void ShowInteractiveDisabledUI();
    void ShowInteractiveEnabledUI();
    void ShowWidgets();
    void EnableWidgets();
    void OnSetWorldData();
    void OnExitButton();
    void OnExitConfirmed();
    void OnExitCancelled();

    void OnSuperCrownHit(BoardObject* crown);
    void OnSuperCrownDestroyed(BoardObject* crown);
    void OnRollCollectAnimStart();
    void CheckDoubles(const std::vector<engine::Ref<Dice>>& dice);
    void StartCollect();
    void OnCollectAnimEnd();
    void UpdateScoreText(float duration);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    CrownFloatingObjectsEffect* MakeEffect(engine::Ref<CrownFloatingObjectsEffect>& effect);
    void InitFlight(CrownFloatingObjectsEffect& effect, engine::Vector3 worldPosition, float targetScale, int amount,
                    bool endsCollect);
    engine::Coroutine CollectAfter(float seconds);
    engine::Coroutine CountScore(float duration);

    engine::Ref<TourneyMinigameManager> subscribedSession_;
    bool shownOnce_ = false;
    // The collect of the current throw has started; a crown destroyed from here until the next
    // press flies on its own.
    bool collectStarted_ = false;
};
