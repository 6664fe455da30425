/*
 * Runs an attack session as a state machine. Init and CreateWorld pass straight on to RollReady,
 * joystick input then starts Rolling, and the first deciding contact, a die at rest or the
 * time-out leads to UpdateMinigameDataApi. That state hands the hit flag to the player manager,
 * whose completion event leads back to RollReady or on to MinigameEnd. Phase, status, alarm and
 * rewards are read from the player manager's record at each query; what is kept here is the last
 * hit flag and the phase from before the report, which the ATM needs to show the answer.
 */
#include "game/minigames/atm_attack_minigame_manager.h"

#include "engine/anim/tweens.h"
#include "engine/data/enum_names.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_attack_object.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/onboarding/onboarding_manager.h"

using State = ATMAttackMinigameManager::ATMAttackState;
using EventType = GlobalEnums::OnboardingEventType;

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added state. The "?" covers a value outside the enum.
const char* ATMAttackStateName(State state) {
    switch (state) {
        case State::None:
            return "None";
        case State::Init:
            return "Init";
        case State::CreateWorld:
            return "CreateWorld";
        case State::UpdateMinigameDataApi:
            return "UpdateMinigameDataApi";
        case State::RollReady:
            return "RollReady";
        case State::Rolling:
            return "Rolling";
        case State::MinigameEnd:
            return "MinigameEnd";
    }
    return "?";
}

namespace {

// The pointer leads into the player manager's own record, so use it at once and don't hold it
// across a call that may replace the session.
const ATMAttackMinigameStateData* SessionState() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData) return nullptr;
    const auto& state = player->atmAttackMinigameSessionUpdateData->state;
    return state ? &*state : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- queries

ATMAttackObject* ATMAttackMinigameManager::atmAttackObject() const {
    // Null when there is no ATM or it is of another class; callers check for that.
    return dynamic_cast<ATMAttackObject*>(atmObject.Get());
}

// A missing phase compares unequal to the text, so this and IsPhase2() can both be false: neither
// is the negation of the other.
bool ATMAttackMinigameManager::IsPhase1() {
    const auto* state = SessionState();
    return state && state->phase == "PHASE_1";
}

bool ATMAttackMinigameManager::IsPhase2() {
    const auto* state = SessionState();
    return state && state->phase == "PHASE_2";
}

bool ATMAttackMinigameManager::IsMinigameEnd() {
    const auto* state = SessionState();
    return state && state->status == "ENDED";
}

bool ATMAttackMinigameManager::IsAlarmTriggered() {
    const auto* state = SessionState();
    return state && state->alarmTriggered;
}

std::optional<RewardResultData> ATMAttackMinigameManager::GetRewardData(GlobalEnums::CurrencyType currencyType) {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData || !player->atmAttackMinigameSessionUpdateData->state)
        return std::nullopt;
    // Rewards carry their currency as text, so the enum value is turned into its name once and
    // compared with each code; a reward without a code never matches.
    const std::string name(engine::EnumToName(currencyType));
    for (const auto& reward : player->atmAttackMinigameSessionUpdateData->rewardList)
        if (reward.currencyCode && !reward.currencyCode->empty() && *reward.currencyCode == name) return reward;
    return std::nullopt;
}

// ---------------------------------------------------------------- lifecycle

void ATMAttackMinigameManager::OnEnable() {
    // A component for which IsInstance() is false subscribes to nothing, and its OnDisable() then
    // finds both refs empty.
    if (!IsInstance()) return;
    if (auto* player = PlayerManager::Instance()) {
        player->OnUpdateATMAttackMinigameComplete.Add(this, &ATMAttackMinigameManager::OnUpdateATMAttackMinigameComplete);
        subscribedPlayer_ = player;
    }
    if (auto* onboarding = OnboardingManager::Instance()) {
        onboarding->OnOnboardingStepDone.Add(this, &ATMAttackMinigameManager::OnOnboardingStepDone);
        subscribedOnboarding_ = onboarding;
    }
}

void ATMAttackMinigameManager::OnDisable() {
    // Unsubscribes from the objects OnEnable() used and doesn't ask Instance() again, which might
    // give another object or none by now.
    if (auto* player = subscribedPlayer_.Get())
        player->OnUpdateATMAttackMinigameComplete.Remove(this,
                                                         &ATMAttackMinigameManager::OnUpdateATMAttackMinigameComplete);
    if (auto* onboarding = dynamic_cast<OnboardingManager*>(subscribedOnboarding_.Get()))
        onboarding->OnOnboardingStepDone.Remove(this, &ATMAttackMinigameManager::OnOnboardingStepDone);
    subscribedPlayer_.Reset();
    subscribedOnboarding_.Reset();
}

void ATMAttackMinigameManager::Start() {
    BaseATMMinigameManager::Start();
    // This one call runs through Init and CreateWorld to RollReady, since those states set their
    // successor themselves.
    SetState(State::Init);
}

// ---------------------------------------------------------------- states

bool ATMAttackMinigameManager::TutorialRunning() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

void ATMAttackMinigameManager::OfferStateToTutorial() {
    // TutorialRunning() is true only with an onboarding manager, so the instance needs no second
    // check. The result is ignored here, unlike in StartEndSequence(), where it decides who shows
    // the win screen.
    if (TutorialRunning()) OnboardingManager::Instance()->CheckUpdateStep(EventType::AttackManagerSetState);
}

void ATMAttackMinigameManager::SetState(State newState) {
    // The state changes before its work is done, so whatever that work calls, a nested SetState()
    // included, sees the new value. The change is unconditional; callers such as OnTargetHit()
    // check the current state first.
    state_ = newState;
    DebugLogs::Log(std::string("[attk] SetState() state = ") + ATMAttackStateName(newState));
    // A throw's time-out belongs to that throw.
    rollingTimeout_.Kill();
    switch (newState) {
        case State::None:
            break;
        case State::Init: {
            auto* statics = StaticDataManager::Instance();
            auto* player = PlayerManager::Instance();
            if (statics && player) {
                const std::string worldId = player->enteredWorldId.empty() ? player->firstWorldId : player->enteredWorldId;
                SetData(statics->GetWorldData(worldId));
            }
            SetState(State::CreateWorld);
            break;
        }
        case State::CreateWorld:
            CreateWorld();
            // True marks the first showing: there is no throw to account for yet, so the ATM skips
            // the cash update and the miss.
            UpdateAtmObject(true);
            SetState(State::RollReady);
            break;
        case State::UpdateMinigameDataApi: {
            auto* player = PlayerManager::Instance();
            if (!player) break;
            // Kept before the request because the answer overwrites the record. "PHASE_1" here and
            // "PHASE_2" in the answer tell the ATM that this throw broke the shield.
            if (const auto* state = SessionState(); state && state->phase) prevPhase_ = *state->phase;
            player->UpdateATMAttackMinigame(targetHit_);
            break;
        }
        case State::RollReady:
            OnRollReady.Raise();
            ShowDices(true);
            OfferStateToTutorial();
            break;
        case State::Rolling: {
            DoDiceRoll();
            // The callback holds a Ref and not the raw pointer, so it can find out that the
            // manager is gone.
            engine::Ref<ATMAttackMinigameManager> self = this;
            rollingTimeout_ = engine::Tweens::DelayedCall(rollingTimeoutSeconds, [self] {
                                  auto* manager = self.Get();
                                  if (!manager || manager->state_ != State::Rolling) return;
                                  DebugLogs::LogWarning("[attk] the die decided nothing in time: a miss");
                                  manager->OnTargetHit(false);
                              }).SetLink(engine::Ref<engine::Object>(gameObject()));
            OfferStateToTutorial();
            break;
        }
        case State::MinigameEnd:
            StartEndSequence();
            break;
    }
}

void ATMAttackMinigameManager::StartEndSequence() {
    // Two ways lead to the win screen. If the tutorial takes this state, no timer starts and
    // OnOnboardingStepDone() shows the screen; otherwise the delay does.
    if (auto* onboarding = OnboardingManager::Instance();
        onboarding && onboarding->CheckUpdateStep(EventType::AttackManagerSetState))
        return;
    engine::Ref<ATMAttackMinigameManager> self = this;
    endSequence_ = engine::Tweens::DelayedCall(kEndSequenceSeconds, [self] {
                       if (auto* manager = self.Get()) manager->ShowWinScreen();
                   }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void ATMAttackMinigameManager::OnOnboardingStepDone(EventType eventType) {
    // The tutorial is offered the same event in RollReady and Rolling too, so the state check
    // keeps those steps from opening the win screen early.
    if (eventType == EventType::AttackManagerSetState && state_ == State::MinigameEnd) ShowWinScreen();
}

// ---------------------------------------------------------------- throws

void ATMAttackMinigameManager::OnDiceRollJoystick(engine::Vector2 joystickInput) {
    // The base gets the input in every state, but a throw starts only from RollReady, so input
    // during a throw or while an answer is awaited can't start a second one.
    BaseATMMinigameManager::OnDiceRollJoystick(joystickInput);
    if (state_ == State::RollReady) SetState(State::Rolling);
}

// True only while the tutorial runs and the attack screen's dice controller restricts the
// direction. Any missing link in that chain gives false, hence an ordinary throw.
bool ATMAttackMinigameManager::IsAimedThrow() const {
    if (!TutorialRunning()) return false;
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<ATMAttackScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATMAttackMinigame)) : nullptr;
    auto* widget = screen ? screen->diceController.Get() : nullptr;
    return widget && widget->restrictInputDirection;
}

void ATMAttackMinigameManager::SetThrowForce(engine::Vector3 force) {
    // Stored first, so that each early return below leaves the throw with the force it was given.
    throwForce = force;
    if (!IsAimedThrow()) return;
    ATMAttackObject* atm = atmAttackObject();
    ATMAttackScreenObject* screen = atm ? atm->screenObject.Get() : nullptr;
    Dice* die = dicesList.empty() ? nullptr : dicesList.front().Get();
    if (!screen || !die) return;
    // Straight at the ATM's screen.
    const engine::Vector3 direction = (screen->transform()->position() - die->transform()->position()).Normalized();
    // The positions give just the direction; the strength is the configured z value, whatever the
    // input was. With the die at (0,0,0), the screen at (0,3,4) and a z of 10, the direction is
    // (0,0.6,0.8) and the force (0,6,8).
    throwForce = direction * worldPhysicsSettingsData.maxRandomForceValue.z;
}

void ATMAttackMinigameManager::SetThrowTorque(engine::Vector3 torque) {
    throwTorque = IsAimedThrow() ? engine::Vector3::Zero() : torque;
}

void ATMAttackMinigameManager::ActivateDiceGravity(Dice* dice, bool active) {
    // The base must run first: called after the line below, it would switch gravity on again.
    BaseATMMinigameManager::ActivateDiceGravity(dice, active);
    // An aimed die flies straight until it first touches something.
    if (active && dice && dice->diceBody() && IsAimedThrow()) dice->diceBody()->SetUseGravity(false);
}

void ATMAttackMinigameManager::OnDiceCollision(Dice* dice) {
    // The framework's own switch: the aimed override would keep gravity off.
    if (state_ == State::Rolling && TutorialRunning()) BaseATMMinigameManager::ActivateDiceGravity(dice, true);
}

// A deciding contact would have ended Rolling already, so a die that comes to rest while it lasts
// has missed.
void ATMAttackMinigameManager::OnDiceStopped(Dice*) { OnTargetHit(false); }

void ATMAttackMinigameManager::OnTargetHit(bool hit) {
    // The first report of a throw wins. A die that touches the target and then the body reports
    // true, leaves Rolling, and the later false is dropped here.
    if (state_ != State::Rolling) return;
    DebugLogs::Log(std::string("[attk] OnTargetHit() hit = ") + (hit ? "True" : "False"));
    // Set before the state changes, because the new state sends this value at once.
    targetHit_ = hit;
    SetState(State::UpdateMinigameDataApi);
}

void ATMAttackMinigameManager::OnATMShieldHit() {
    // Outside the first phase a shield contact decides nothing, yet the reset below is still
    // scheduled.
    if (IsPhase1()) OnTargetHit(true);
    ResetDicesInTime(kShieldResetSeconds);
}

void ATMAttackMinigameManager::ResetDicesInTime(float seconds) {
    // A new request replaces the pending one: shield contacts at 0 and 1 seconds reset the dice at
    // 4 seconds, not at 3.
    diceResetTimer.Kill();
    engine::Ref<ATMAttackMinigameManager> self = this;
    diceResetTimer = engine::Tweens::DelayedCall(seconds, [self] {
                         if (auto* manager = self.Get()) manager->ResetDices();
                     }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void ATMAttackMinigameManager::ResetDices() {
    BaseATMMinigameManager::ResetDices();
    // Whoever asks for a reset, the pending one is dropped; left running, it could pull the die
    // out of the next throw.
    diceResetTimer.Kill();
}

// ---------------------------------------------------------------- answers

void ATMAttackMinigameManager::OnUpdateATMAttackMinigameComplete() {
    // One answer per report: a late or repeated one finds the game elsewhere.
    if (state_ != State::UpdateMinigameDataApi) return;
    // The order matters: the dice are put back and the ATM shows the answer while the hit flag and
    // previous phase still describe this throw; only then may the next state begin.
    ResetDices();
    UpdateAtmObject(false);
    SetState(IsMinigameEnd() ? State::MinigameEnd : State::RollReady);
}

void ATMAttackMinigameManager::UpdateAtmObject(bool init) {
    if (ATMAttackObject* atm = atmAttackObject()) atm->UpdateAtmObject(init);
}

void ATMAttackMinigameManager::ShowWinScreen() {
    ShowDices(false);
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::ATMAttackWin, true, true);
}

void ATMAttackMinigameManager::GoBackToWorldScene() {
    BaseATMMinigameManager::GoBackToWorldScene();
    if (auto* player = PlayerManager::Instance()) player->ExitATMAttackMinigame();
}
