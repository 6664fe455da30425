#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/minigame_hooks.h"
#include "game/board/object_pool.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/gameplay/dice.h"
#include "game/minigames/daily_reward_box_object.h"
#include "game/minigames/daily_reward_records.h"

class PlayerManager;
class UIManager;
struct ModelInstantiateResult;

// The daily-reward box game: one die thrown at a box; each broken box claims one grant of free
// rolls, and while the server allows, the next box is offered for another video. The first box of a
// visit is free (the video that led here was already shown). The visit always ends in the main menu.
// Its die handling is its own: no rotation at the start, no trails, no events from a reset, a tap
// throws at random and a swipe steers the horizontal plane.
class DailyRewardManager : public Singleton<DailyRewardManager>, public DiceStopEffectListener {
public:
    enum class DailyRewardState {
        None = 0,
        Init = 1,
        CreateWorld = 2,
        CheckRevealsAvailable = 3,
        Rolling = 4,
        CollectRewardApi = 5,
        CollectRewards = 6,
        AskForAdReveal = 7,
        WatchAd = 8,
        RevealsDone = 9,
    };

    static constexpr float kMaxAngularVelocity = 50.0f;
    static constexpr float kDiceStep = 5.0f;
    static constexpr float kResetAfterHitSeconds = 0.5f;
    static constexpr float kExitSeconds = 1.0f;

    std::shared_ptr<const DailyRewardWorldData> worldData;
    engine::Ref<engine::SpriteRenderer> backgroundRenderer;
    engine::Ref<engine::GameObject> boardCollidersHolder;
    engine::Ref<engine::GameObject> boxObjectHolder;
    engine::Ref<engine::GameObject> dicesHolder;
    engine::ObjectTemplate boxObjectTemplate;
    engine::Ref<engine::GameObject> boxObjectPosition;
    engine::ObjectTemplate diceCollisionEffectTemplate;
    engine::Ref<engine::GameObject> boardEffectsHolder;
    engine::Vector3 throwForce;
    engine::Vector3 throwTorque;
    int dicesCount = 1;
    std::vector<engine::Ref<Dice>> dicesList;
    std::vector<engine::Ref<engine::Collider>> terrainColliderList;
    engine::Event<> OnCheckRevealsAvailable;
    engine::Event<> OnRollReady;
    engine::Event<> OnRollDone;
    engine::Event<> OnCollectRewards;
    engine::Event<> OnRevealsDone;
    int currentBoxIndex = -1;
    engine::Ref<DailyRewardBoxObject> currentBoxObject;
    bool didDismiss = false;

    DailyRewardState state() const { return state_; }
    bool diceRollStarted() const { return diceRollStarted_; }
    bool diceRollResetting() const { return diceRollResetting_; }

    void SetState(DailyRewardState newState);
    void DoDiceRollTap();
    void DoDiceRollJoystick(float x, float y);
    void AcceptAd() { SetState(DailyRewardState::WatchAd); }
    void DenyAd();
    void GoToNextStep() { SetState(DailyRewardState::Rolling); }
    // The screen's collect animation ended.
    void OnCollectAnimEnd();
    // To the main menu, once.
    void ExitGameplay();

    void PlayDiceCollisionEffect(engine::Vector3 point);
    void OnObjectCollision();
    void OnObjectDestroyed();
    void OnDiceStopped(Dice* dice);
    void OnDiceStopEffect() override;
    void OnClosePopup(GlobalEnums::UIPopupId popupId, bool forced);

    // The ad and analytics source of a free-daily-rolls state or a grant's reason.
    static std::string GetFreeDailyRollSource(const std::string& name);

    void SetData(std::shared_ptr<const DailyRewardWorldData> data) { worldData = std::move(data); }
    void SetThrowForce(engine::Vector3 force) { throwForce = force; }
    void SetThrowTorque(engine::Vector3 torque) { throwTorque = torque; }

    virtual void CreateWorld();
    virtual void CreateBoxObject(int revealIndex);
    virtual void CreateBoxObject(std::shared_ptr<const DailyRewardBoxObjectData> data);
    virtual void ResetDicesPosition();
    void ResetDices();
    void DoDiceRoll();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnDiceInstantiated(const ModelInstantiateResult& result, uint64_t generation);
    void OnCollectDailyRewardComplete() { SetState(DailyRewardState::CollectRewards); }
    void OnDismissFreeDailyRollsComplete() { ExitGameplay(); }
    std::string CurrentStateSource() const;
    const WorldPhysicsSettingsData* Physics() const {
        return worldData && worldData->worldPhysicsSettings ? &*worldData->worldPhysicsSettings : nullptr;
    }

    DailyRewardState state_ = DailyRewardState::None;
    bool diceRollStarted_ = false;
    bool diceRollResetting_ = false;
    bool leaving_ = false;
    bool dismissalSent_ = false;
    engine::Tween exitTimer_;
    uint64_t spawnGeneration_ = 0;
    ObjectPool effectsPool_;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<UIManager> subscribedUi_;
};
