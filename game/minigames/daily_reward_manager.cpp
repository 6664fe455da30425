/*
 * Runs the daily-reward dice scene as a state machine in which SetState() does a state's entry
 * work and often enters the next state itself. Setup runs straight through to the first reveal;
 * after that, progress depends on dice hits, ads, popups and player events. Breaking a box leads
 * to the reward request, and the end of the collect animation leads to the check for another
 * reveal. When none is left, a timer sends the dismissal or leaves the scene. Dice load
 * asynchronously and are shared by all throws, so they are parked again between rolls.
 */
#include "game/minigames/daily_reward_manager.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/board/model_loader.h"
#include "game/core/debug_logs.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/services/haptic_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/ui_manager.h"

using State = DailyRewardManager::DailyRewardState;

namespace {

// Each axis is drawn separately, so the result can lie anywhere in the box between min and max,
// not just on the line joining them.
engine::Vector3 RandomBetween(engine::Vector3 min, engine::Vector3 max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

}  // namespace

std::string DailyRewardManager::GetFreeDailyRollSource(const std::string& name) {
    if (name == "WATCH_FIRST_ADD") return "First FBR";
    if (name == "WATCH_SECOND_ADD") return "Second FBR";
    if (name == "WATCH_THIRD_ADD") return "Third FBR";
    return "";
}

std::string DailyRewardManager::CurrentStateSource() const {
    auto* player = PlayerManager::Instance();
    if (!player || !player->freeDailyRolls || !player->freeDailyRolls->freeDailyRollsState) return "";
    return GetFreeDailyRollSource(*player->freeDailyRolls->freeDailyRollsState);
}

// ---------------------------------------------------------------- lifecycle

void DailyRewardManager::Awake() {
    Singleton::Awake();
    // Only the singleton instance listens for stop effects; a duplicate would handle the same stop
    // a second time.
    if (IsInstance()) DiceStopEffectListener::Register(this);
}

void DailyRewardManager::OnEnable() {
    if (!IsInstance()) return;
    if (auto* player = PlayerManager::Instance()) {
        player->OnCollectDailyRewardComplete.Add(this, &DailyRewardManager::OnCollectDailyRewardComplete);
        player->OnDismissFreeDailyRollsComplete.Add(this, &DailyRewardManager::OnDismissFreeDailyRollsComplete);
        // Keeping the subscribed object lets OnDisable() unsubscribe from that very player, even
        // if Instance() returns another one or null by then.
        subscribedPlayer_ = player;
    }
    if (auto* ui = UIManager::Instance()) {
        ui->OnClosePopup.Add(this, &DailyRewardManager::OnClosePopup);
        subscribedUi_ = ui;
    }
}

void DailyRewardManager::OnDisable() {
    if (auto* player = subscribedPlayer_.Get()) {
        player->OnCollectDailyRewardComplete.Remove(this, &DailyRewardManager::OnCollectDailyRewardComplete);
        player->OnDismissFreeDailyRollsComplete.Remove(this, &DailyRewardManager::OnDismissFreeDailyRollsComplete);
    }
    if (auto* ui = subscribedUi_.Get()) ui->OnClosePopup.Remove(this, &DailyRewardManager::OnClosePopup);
    subscribedPlayer_.Reset();
    subscribedUi_.Reset();
}

void DailyRewardManager::OnDestroy() {
    // The stop handler is bound to this manager, so dice that are still alive must drop it before
    // the manager goes away.
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->onDiceStopped.Remove(this, &DailyRewardManager::OnDiceStopped);
    DiceStopEffectListener::Unregister(this);
}

void DailyRewardManager::Start() {
    didDismiss = false;
    SetState(State::Init);
}

void DailyRewardManager::OnClosePopup(GlobalEnums::UIPopupId popupId, bool) {
    if (popupId != GlobalEnums::UIPopupId::ErrorPopup) return;
    // One end per visit: a failing dismissal is not sent again, and an exit under way stays the one.
    if (dismissalSent_) {
        ExitGameplay();
        return;
    }
    // Entering RevealsDone again would restart the exit timer and delay the exit, so the state is
    // left alone if it is already set.
    if (state_ != State::RevealsDone) SetState(State::RevealsDone);
}

// ---------------------------------------------------------------- states

void DailyRewardManager::SetState(State newState) {
    // Cases below call SetState() recursively, so state_ may already hold a later state when an
    // outer call returns. Code placed after a nested call must not assume that newState is still
    // current.
    state_ = newState;
    DebugLogs::Log("[daily] SetState() state = " + std::to_string(static_cast<int>(newState)));
    auto* player = PlayerManager::Instance();
    switch (newState) {
        case State::None:
            break;
        case State::Init: {
            currentBoxObject.Reset();
            // CheckRevealsAvailable increments before it uses the index, so -1 makes the first
            // reveal box 0.
            currentBoxIndex = -1;
            auto* statics = StaticDataManager::Instance();
            // Without static data the machine stays in Init, since there is no world to build.
            if (!statics) break;
            SetData(statics->dailyRewardWorldData);
            SetState(State::CreateWorld);
            break;
        }
        case State::CreateWorld:
            CreateWorld();
            SetState(State::CheckRevealsAvailable);
            break;
        case State::CheckRevealsAvailable: {
            // Listeners run before the index moves on, so during this event it still belongs to
            // the previous reveal.
            OnCheckRevealsAvailable.Raise();
            ++currentBoxIndex;
            if (!player || !player->freeDailyRolls) break;
            // The first reveal goes straight to rolling. From index 1 on, the player's rolls state
            // decides: the two unavailable states end the visit, while others lead to the offer of
            // an ad.
            if (currentBoxIndex == 0) {
                SetState(State::Rolling);
                break;
            }
            const std::string rollsState = player->freeDailyRolls->freeDailyRollsState.value_or("");
            SetState(rollsState != "NOT_AVAILABLE" && rollsState != "ON_COOLDOWN" ? State::AskForAdReveal
                                                                                   : State::RevealsDone);
            break;
        }
        case State::Rolling:
            // The dice are parked and the box is requested before OnRollReady, so listeners that
            // enable input find the board prepared.
            ResetDices();
            CreateBoxObject(currentBoxIndex);
            OnRollReady.Raise();
            break;
        case State::CollectRewardApi:
            if (player) player->UpdateFreeDailyRolls();
            break;
        case State::CollectRewards:
            if (player && player->freeDailyRollsRewardData)
                player->TrackEvent("Received Bonus Rolls",
                                   PropertyTable{{"Type", std::string("Free Bonus Rolls")},
                                                 {"Source", GetFreeDailyRollSource(
                                                                player->freeDailyRollsRewardData->reason.value_or(""))}});
            OnCollectRewards.Raise();
            if (auto* haptics = HapticManager::Instance())
                haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
            break;
        case State::AskForAdReveal:
            if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::DailyRewardWatchAnotherAdPopup, true);
            break;
        case State::WatchAd:
            if (auto* ads = AdsManager::Instance()) {
                engine::Ref<DailyRewardManager> self = this;
                auto next = [self] {
                    if (auto* manager = self.Get()) manager->GoToNextStep();
                };
                // The same continuation is passed for both callbacks, so the flow moves on through
                // GoToNextStep() whichever of them is called.
                ads->ShowRewardedVideo(CurrentStateSource(), next, next, true);
            }
            break;
        case State::RevealsDone: {
            OnRevealsDone.Raise();
            // This state can be entered while an earlier exit timer is still running; killing that
            // one leaves a single exit pending.
            exitTimer_.Kill();
            engine::Ref<DailyRewardManager> self = this;
            exitTimer_ = engine::Tweens::DelayedCall(kExitSeconds, [self] {
                             auto* manager = self.Get();
                             if (!manager) return;
                             auto* player = PlayerManager::Instance();
                             // Checked when the timer fires, not when it starts. A declined ad
                             // sends the dismissal request and keeps the scene loaded for now;
                             // without a dismissal, without a player, or with the request already
                             // sent, the scene is left directly.
                             if (manager->didDismiss && player && !manager->dismissalSent_) {
                                 // Set before the request, so that an error popup closed
                                 // afterwards leads OnClosePopup() to the exit and not to a second
                                 // dismissal.
                                 manager->dismissalSent_ = true;
                                 player->DismissFreeDailyRolls();
                             } else {
                                 manager->ExitGameplay();
                             }
                         }).SetLink(engine::Ref<engine::Object>(gameObject()));
            break;
        }
    }
}

void DailyRewardManager::OnCollectAnimEnd() {
    // The state check drops a repeated animation end, or one that arrives after an error has moved
    // on to RevealsDone. Either would otherwise advance the box index again.
    if (state_ == State::CollectRewards) SetState(State::CheckRevealsAvailable);
}

void DailyRewardManager::DenyAd() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Opted out", PropertyTable{{"Source", CurrentStateSource()}});
    // This flag turns the end of the exit timer from a plain exit into a dismissal request.
    didDismiss = true;
    SetState(State::RevealsDone);
}

void DailyRewardManager::ExitGameplay() {
    // The exit can be reached from the timer and from a closed error popup. Only the first call
    // counts; another would queue the main menu and load the scene again.
    if (leaving_) return;
    leaving_ = true;
    exitTimer_.Kill();
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::MainMenu);
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
}

// ---------------------------------------------------------------- the world and the die

void DailyRewardManager::CreateWorld() {
    if (!worldData) return;
    if (worldData->worldAssets)
        if (auto* background = backgroundRenderer.Get())
            StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(background, worldData->worldAssets->backgroundAssetAddress));
    // The list is rebuilt from the holder's direct children, so a repeated CreateWorld() does not
    // collect the same colliders twice.
    terrainColliderList.clear();
    if (auto* holder = boardCollidersHolder.Get())
        for (const auto& child : holder->children())
            if (auto* collider = child->GetComponent<engine::Collider>()) terrainColliderList.emplace_back(collider);
    if (const auto* s = Physics())
        for (auto& ref : terrainColliderList) {
            engine::Collider* collider = ref.Get();
            if (!collider || !collider->sharedMaterial()) continue;
            engine::PhysicMaterial* material = collider->material();
            material->dynamicFriction = s->surfaceDynamicFriction;
            material->staticFriction = s->surfaceStaticFriction;
            material->bounciness = s->surfaceBounciness;
        }
    engine::GameObject* holder = dicesHolder.Get();
    if (!worldData->worldAssets || !holder) return;
    for (const auto& child : holder->children()) engine::Destroy(child.get());
    dicesList.clear();
    ModelLoader* loader = ModelLoader::Current();
    if (!loader) return;
    // Loads may finish after a later CreateWorld() has cleared the dice. Each callback carries the
    // generation it was started with: if the counter has gone from 1 to 2, a die arriving with 1
    // is recognised as left over.
    const uint64_t generation = ++spawnGeneration_;
    engine::Ref<DailyRewardManager> self = this;
    for (int i = 0; i < dicesCount; ++i)
        loader->InstantiateAsync(worldData->worldAssets->diceAssetAddress, holder,
                                 [self, generation](const ModelInstantiateResult& result) {
                                     if (auto* manager = self.Get()) manager->OnDiceInstantiated(result, generation);
                                 });
}

void DailyRewardManager::OnDiceInstantiated(const ModelInstantiateResult& result, uint64_t generation) {
    engine::GameObject* copy = result.Succeeded() ? result.result.Get() : nullptr;
    Dice* dice = copy ? copy->GetComponent<Dice>() : nullptr;
    if (!dice) return;
    // This copy belongs to an earlier batch. Destroying it before it is listed or subscribed keeps
    // the current set at dicesCount dice at most.
    if (generation != spawnGeneration_) {
        engine::Destroy(copy);
        return;
    }
    dicesList.emplace_back(dice);
    // Without physics settings the die keeps the mass, drag, friction and scale of its own asset.
    if (const auto* s = Physics()) {
        if (engine::Rigidbody* body = dice->diceBody()) {
            body->SetMass(s->diceMass);
            body->SetDrag(s->diceDrag);
            body->SetAngularDrag(s->diceAngularDrag);
        }
        if (engine::MeshCollider* collider = dice->diceMeshCollider(); collider && collider->sharedMaterial()) {
            engine::PhysicMaterial* material = collider->material();
            material->dynamicFriction = s->diceDynamicFriction;
            material->staticFriction = s->diceStaticFriction;
            material->bounciness = s->diceBounciness;
        }
        dice->transform()->SetLocalScale(s->startScale);
    }
    dice->onDiceStopped.Add(this, &DailyRewardManager::OnDiceStopped);
    // Dice arrive one by one, so the whole row is parked again each time and the newcomer takes
    // the place given by its list index.
    ResetDices();
}

void DailyRewardManager::ResetDicesPosition() {
    const auto* s = Physics();
    if (!s) return;
    // The row grows along x by kDiceStep per entry; a start of 1 and a step of 2 would give 1, 3
    // and 5. The step is also added for an empty reference, so a lost die leaves a gap and the
    // others keep their places.
    float x = s->startPosition.x;
    for (auto& ref : dicesList) {
        if (Dice* dice = ref.Get())
            dice->transform()->SetPositionAndRotation({x, s->startPosition.y, s->startPosition.z},
                                                      engine::Quaternion::Identity());
        x += kDiceStep;
    }
}

void DailyRewardManager::ResetDices() {
    ResetDicesPosition();
    for (auto& ref : dicesList) {
        engine::Rigidbody* body = ref.Get() ? ref.Get()->diceBody() : nullptr;
        if (!body) continue;
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
        // With gravity off and both velocities at zero, the dice hang at the start position until
        // DoDiceRoll() turns gravity on again.
        body->SetUseGravity(false);
        body->AddForce(engine::Vector3::Zero(), engine::ForceMode::Force);
        body->AddTorque(engine::Vector3::Zero(), engine::ForceMode::Force);
    }
}

void DailyRewardManager::DoDiceRollTap() {
    const auto* s = Physics();
    // The settings supply the random ranges, so without them a tap throws nothing.
    if (!s) return;
    SetThrowForce(RandomBetween(s->minRandomForceValue, s->maxRandomForceValue));
    SetThrowTorque(RandomBetween(s->minRandomTorqueValue, s->maxRandomTorqueValue));
    DoDiceRoll();
}

void DailyRewardManager::DoDiceRollJoystick(float x, float y) {
    const auto* s = Physics();
    if (!s) return;
    const float up = engine::Random::Range(s->minRandomForceValue.y, s->maxRandomForceValue.y);
    // Both stick axes scale the same limit, the maximum z force, and the stick's y drives world z.
    // With a limit of 10, a stick at (0.5, 1) gives 5 sideways and 10 forward; only the upward
    // part is random.
    SetThrowForce({x * s->maxRandomForceValue.z, up, y * s->maxRandomForceValue.z});
    SetThrowTorque(RandomBetween(s->minRandomTorqueValue, s->maxRandomTorqueValue));
    DoDiceRoll();
}

void DailyRewardManager::DoDiceRoll() {
    // A throw starts from the parked position and from rest; otherwise the impulses would add to
    // whatever motion the last roll left.
    ResetDices();
    for (auto& ref : dicesList) {
        engine::Rigidbody* body = ref.Get() ? ref.Get()->diceBody() : nullptr;
        if (!body) continue;
        body->SetUseGravity(true);
        // The spin limit is in place before the torque impulse that it has to bound.
        body->SetMaxAngularVelocity(kMaxAngularVelocity);
        body->AddTorque(throwTorque, engine::ForceMode::Impulse);
        body->AddForce(throwForce, engine::ForceMode::Impulse);
    }
    // Marks a throw in progress. The first stop or the first box hit clears it, which is how one
    // throw ends exactly once.
    diceRollStarted_ = true;
}

void DailyRewardManager::OnDiceStopped(Dice*) {
    // The first die to stop parks all of them, and later stops of the same throw find the flag
    // cleared. After a box hit the flag is already false, so a stop cannot cut short the delay
    // started in OnObjectCollision().
    if (diceRollStarted_) ResetDices();
    diceRollStarted_ = false;
}

void DailyRewardManager::OnDiceStopEffect() { OnDiceStopped(nullptr); }

// ---------------------------------------------------------------- the box

void DailyRewardManager::CreateBoxObject(int revealIndex) {
    auto* statics = StaticDataManager::Instance();
    if (revealIndex < 0 || !statics || !statics->dailyRewardObjectsConfigData) return;
    const auto& ids = statics->dailyRewardObjectsConfigData->boxObjectIds;
    if (ids.empty()) return;
    // Later reveals than configured boxes reuse the last one.
    const auto& id = ids[std::min(static_cast<size_t>(revealIndex), ids.size() - 1)];
    // If no data exists for the id, no new box is made and the current one stays.
    if (auto data = statics->GetDailyRewardBoxObjectData(id)) CreateBoxObject(std::move(data));
}

void DailyRewardManager::CreateBoxObject(std::shared_ptr<const DailyRewardBoxObjectData> data) {
    engine::GameObject* copy = engine::Instantiate(boxObjectTemplate, boxObjectHolder.Get());
    auto* box = copy ? copy->GetComponent<DailyRewardBoxObject>() : nullptr;
    // A failed copy returns before the old box is touched, so currentBoxObject keeps pointing at a
    // live box.
    if (!box) return;
    // Data comes first, because CreateObject() returns without showing anything when it has none.
    box->SetData(std::move(data));
    box->CreateObject();
    if (auto* position = boxObjectPosition.Get()) copy->transform()->SetPosition(position->transform()->position());
    if (auto* previous = currentBoxObject.Get()) engine::Destroy(previous->gameObject());
    currentBoxObject = box;
}

void DailyRewardManager::PlayDiceCollisionEffect(engine::Vector3 point) {
    engine::GameObject* holder = boardEffectsHolder.Get();
    if (!holder || !diceCollisionEffectTemplate.build) return;
    engine::GameObject* effect = effectsPool_.Spawn(diceCollisionEffectTemplate, point, engine::Quaternion::Identity(), holder);
    auto* particles = effect ? effect->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (!particles) return;
    particles->Play();
    engine::Ref<engine::GameObject> spawned = effect;
    engine::Ref<DailyRewardManager> self = this;
    // The effect goes back to the pool after one particle duration. The manager or the effect may
    // be gone by then, so both references are checked first.
    engine::Tweens::DelayedCall(particles->main.duration, [self, spawned] {
        if (auto* manager = self.Get(); manager && spawned) manager->effectsPool_.Despawn(spawned.Get());
    }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void DailyRewardManager::OnObjectCollision() {
    // Only the first hit of a throw schedules a reset, since the flag is cleared below; with three
    // dice hitting in turn, the second and third schedule nothing. The delay lets the dice bounce
    // off the box before they are parked.
    if (diceRollStarted_) {
        diceRollResetting_ = true;
        engine::Ref<DailyRewardManager> self = this;
        engine::Tweens::DelayedCall(kResetAfterHitSeconds, [self] {
            auto* manager = self.Get();
            if (!manager) return;
            manager->ResetDices();
            manager->diceRollResetting_ = false;
        }).SetLink(engine::Ref<engine::Object>(gameObject()));
    }
    diceRollStarted_ = false;
}

void DailyRewardManager::OnObjectDestroyed() {
    // Listeners hear the end of the roll before the reward request starts, while state_ has not
    // yet changed to CollectRewardApi.
    OnRollDone.Raise();
    SetState(State::CollectRewardApi);
}
