/*
 * Drives one cash-out visit as a state machine: Start enters Init, which runs through CreateWorld
 * to OnboardingBeforeRolling, and Rolling follows at once or when the tutorial step is done. A
 * swipe throws the dice; the ATM's colliders answer with a target hit, which leads to
 * CollectRewardApi, or a miss, which enters Rolling again. The player manager's completion event
 * moves on to CollectRewards, whose reveal chains carousel, multiplier and win screen through
 * their finish events. The prize is read from the player's cashoutRewardData at each step, and
 * diceRollStarted_ marks the span in which a contact can end a throw.
 */
#include "game/minigames/atm_minigame_manger.h"

#include "engine/core/transform.h"
#include "engine/data/enum_names.h"
#include "game/core/money_text.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_screen.h"
#include "game/minigames/cashout_animations.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/error_popup.h"

using State = ATMMinigameManger::ATMState;
using RewardType = GlobalEnums::CashoutRewardType;
using EventType = GlobalEnums::OnboardingEventType;

const char* ATMStateName(State state) {
    switch (state) {
        case State::None:
            return "None";
        case State::Init:
            return "Init";
        case State::CreateWorld:
            return "CreateWorld";
        case State::OnboardingBeforeRolling:
            return "OnboardingBeforeRolling";
        case State::Rolling:
            return "Rolling";
        case State::CollectRewardApi:
            return "CollectRewardApi";
        case State::CollectRewards:
            return "CollectRewards";
    }
    return "?";
}

void ATMCashoutObject::OnCollisionTarget() {
    if (auto* manager = ATMMinigameManger::Instance()) manager->OnATMTargetHit();
}

void ATMCashoutObject::OnCollisionBounds() {
    if (auto* manager = ATMMinigameManger::Instance()) manager->OnATMMiss();
}

// ---------------------------------------------------------------- the prize

std::optional<RewardType> ATMMinigameManger::GetRewardType() {
    auto* player = PlayerManager::Instance();
    // An empty result means there is no prize to reveal; OnCollectCashoutMinigameRewardComplete
    // then shows the server error instead of starting the reveal.
    if (!player || !player->cashoutRewardData) return std::nullopt;
    return player->cashoutRewardData->GetRewardType();
}

int ATMMinigameManger::GetRewardAmount() {
    auto* player = PlayerManager::Instance();
    return player && player->cashoutRewardData ? player->cashoutRewardData->amount : 0;
}

std::optional<std::string> ATMMinigameManger::GetRewardExtraInfo() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->cashoutRewardData) return std::nullopt;
    return player->cashoutRewardData->extraInfo;
}

std::string ATMMinigameManger::RewardLabel(std::optional<RewardType> type, const std::optional<std::string>& extraInfo) {
    switch (type.value_or(RewardType::None)) {
        case RewardType::TOKENS:
            return "Tokens";
        case RewardType::ROLLS:
            return "Rolls";
        case RewardType::GIFT_CARD:
            return "Gift Card";
        case RewardType::ATM_CASH_PCT:
            return "ATM Cash Percentage";
        case RewardType::ATM_JACKPOT:
            // Extra info "1" marks the plain jackpot; other values, and missing extra info, count
            // as a multiplier. OnShowRewardATMAnimEnd makes the same test to choose the multiplier
            // step, so the two must change together.
            return extraInfo == "1" ? "ATM Cash JAckpot" : "ATM Cash Multiplier";
        case RewardType::None:
            break;
    }
    return "";
}

// ---------------------------------------------------------------- lifecycle

void ATMMinigameManger::OnEnable() {
    // A manager that is not the current instance subscribes to nothing, and its OnDisable then
    // finds empty refs and has nothing to remove.
    if (!IsInstance()) return;
    if (auto* player = PlayerManager::Instance()) {
        player->OnCollectCashoutMinigameRewardComplete.Add(this, &ATMMinigameManger::OnCollectCashoutMinigameRewardComplete);
        // The object subscribed to is remembered, so OnDisable removes the listener from that one
        // even if Instance() answers differently by then.
        subscribedPlayer_ = player;
        if (auto* header = headerText.Get())
            header->SetText(MoneyFormat::CentsAsDollars(player->playerData.balance.atmCash));
    }
    if (auto* onboarding = OnboardingManager::Instance()) {
        onboarding->OnOnboardingStepDone.Add(this, &ATMMinigameManger::OnOnboardingStepDone);
        subscribedOnboarding_ = onboarding;
    }
    if (auto* ui = UIManager::Instance()) {
        ui->OnClosePopup.Add(this, &ATMMinigameManger::OnClosePopup);
        subscribedUi_ = ui;
    }
    // Counting from 1 makes the first throw report itself as attempt 1.
    attemptCount = 1;
}

void ATMMinigameManger::OnDisable() {
    if (auto* player = subscribedPlayer_.Get())
        player->OnCollectCashoutMinigameRewardComplete.Remove(this,
                                                              &ATMMinigameManger::OnCollectCashoutMinigameRewardComplete);
    if (auto* onboarding = dynamic_cast<OnboardingManager*>(subscribedOnboarding_.Get()))
        onboarding->OnOnboardingStepDone.Remove(this, &ATMMinigameManger::OnOnboardingStepDone);
    if (auto* ui = subscribedUi_.Get()) ui->OnClosePopup.Remove(this, &ATMMinigameManger::OnClosePopup);
    subscribedPlayer_.Reset();
    subscribedOnboarding_.Reset();
    subscribedUi_.Reset();
}

void ATMMinigameManger::Start() {
    BaseATMMinigameManager::Start();
    // Init and CreateWorld call SetState again from inside, so when this returns CreateWorld has
    // run and the machine is at OnboardingBeforeRolling or beyond.
    SetState(State::Init);
    // The header's animator stays off until OnShowRewardATMAnimEnd switches it on for the
    // multiplier step.
    if (auto* header = atmHeader.Get()) header->SetEnabled(false);
}

// A missing onboarding manager counts as a finished tutorial. A true answer therefore also means
// that Instance() is not null, and the callers use it without a check of their own.
bool ATMMinigameManger::TutorialRunning() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

// ---------------------------------------------------------------- states

void ATMMinigameManger::SetState(State newState) {
    // Stored before the switch because the branches can enter SetState again, and handlers called
    // from within them, such as OnOnboardingStepDone, test state_.
    state_ = newState;
    DebugLogs::Log(std::string("[cash] SetState() state = ") + ATMStateName(newState));
    switch (newState) {
        case State::None:
            break;
        case State::Init: {
            auto* statics = StaticDataManager::Instance();
            auto* player = PlayerManager::Instance();
            // The debug world is used only when one of the two managers is missing, not when the
            // lookup finds no world for the id.
            if (statics && player)
                SetData(statics->GetWorldData(player->enteredWorldId));
            else if (debugWorldData)
                SetData(debugWorldData);
            SetState(State::CreateWorld);
            break;
        }
        case State::CreateWorld:
            CreateWorld();
            SetState(State::OnboardingBeforeRolling);
            break;
        case State::OnboardingBeforeRolling:
            // A step that does not take the event raises its done signal inside the call, which
            // leads on to Rolling.
            if (TutorialRunning())
                OnboardingManager::Instance()->CheckUpdateStep(EventType::CashoutManagerSetState);
            else
                SetState(State::Rolling);
            break;
        case State::Rolling:
            // Rolling is entered for the first throw and again after a miss, so this reset is what
            // lines the dice up for the next try.
            ResetDices();
            OnRollReady.Raise();
            if (TutorialRunning()) OnboardingManager::Instance()->CheckUpdateStep(EventType::CashoutManagerSetState);
            break;
        case State::CollectRewardApi:
            // The machine waits in this state until the completion event arrives;
            // OnCollectCashoutMinigameRewardComplete accepts the answer only while the state is
            // unchanged.
            if (auto* player = PlayerManager::Instance()) player->CollectCashoutMinigameReward();
            break;
        case State::CollectRewards: {
            // With no carousel and no multiplier step this call runs right through to the win
            // screen, before the event below is sent.
            ShowRewardATMAnim();
            const auto type = GetRewardType();
            if (auto* player = PlayerManager::Instance())
                player->TrackEvent("Cashout Throw",
                                   PropertyTable{{"Reward", RewardLabel(type, GetRewardExtraInfo())},
                                                 {"Throw", std::to_string(GetRewardAmount())}});
            break;
        }
    }
}

void ATMMinigameManger::OnOnboardingStepDone(EventType eventType) {
    // Rolling sends the onboarding the same event type, so the state check keeps that step's done
    // signal from entering Rolling a second time and resetting the dice under the player.
    if (eventType == EventType::CashoutManagerSetState && state_ == State::OnboardingBeforeRolling)
        SetState(State::Rolling);
}

void ATMMinigameManger::OnCollectCashoutMinigameRewardComplete() {
    // One answer per cash-out: a repeated one finds the reveal under way.
    if (state_ != State::CollectRewardApi) return;
    if (!GetRewardType()) {
        // Nothing this client can reveal: the player hears of it and goes back.
        auto* player = PlayerManager::Instance();
        // The conditional yields a temporary optional, a copy of the record or an empty one, and
        // the const reference keeps it alive to the end of the block.
        const auto& reward = player ? player->cashoutRewardData : std::nullopt;
        DebugLogs::LogWarning(std::string("[cash] the cash-out answer has no prize to show: ") +
                              (reward && reward->type ? "an unknown kind \"" + *reward->type + "\"" : "none"));
        // Raised before the popup is shown, so that its close is recognised however soon it comes.
        // The state stays at CollectRewardApi meanwhile.
        leaveOnErrorClose_ = true;
        ErrorPopup::ShowError(ErrorType::ServerError);
        return;
    }
    SetState(State::CollectRewards);
}

void ATMMinigameManger::OnClosePopup(GlobalEnums::UIPopupId popupId, bool) {
    // Closing another popup, or an error popup that was not raised for a missing prize, does not
    // leave the scene.
    if (popupId != GlobalEnums::UIPopupId::ErrorPopup || !leaveOnErrorClose_) return;
    leaveOnErrorClose_ = false;
    GoBackToWorldScene();
}

// ---------------------------------------------------------------- the die

void ATMMinigameManger::CreateWorld() {
    // Without world data no dice are created here, yet the state machine still moves on.
    if (!worldData_) return;
    SetWorldAssets();
    GetColliders();
    SetPhysicsSettings();
    CreateDices(worldData_->worldAssetsATM.cashoutDiceAssetAddress);
}

void ATMMinigameManger::ResetDicesPosition() {
    const WorldPhysicsSettingsData& s = worldPhysicsSettingsData;
    // Dice stand in a row along x, kDiceStep apart: with a start x of 2, three dice stand at 2, 7
    // and 12. The step is taken for an empty ref too, so a missing die leaves a gap and the others
    // keep their places.
    float x = s.startPosition.x;
    for (auto& ref : dicesList) {
        if (Dice* dice = ref.Get()) {
            engine::Transform* t = dice->transform();
            t->SetPositionAndRotation({x, s.startPosition.y, s.startPosition.z}, engine::Quaternion::Euler(s.startRotation));
            t->SetLocalScale(s.startScale);
        }
        x += kDiceStep;
    }
}

void ATMMinigameManger::ResetDices() {
    // Trails go off before the dice are moved, so the jump back to the start is not drawn as part
    // of a throw.
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->ShowDiceTrail(false);
    OnRollReady.Raise();
    // The framework's reset itself: placing, stilling and the trails, without its ready signal.
    BaseDiceMinigameManager::ResetDices();
    for (auto& ref : dicesList)
        if (engine::Rigidbody* body = ref.Get() ? ref.Get()->diceBody() : nullptr) {
            body->AddForce(engine::Vector3::Zero(), engine::ForceMode::Force);
            body->AddTorque(engine::Vector3::Zero(), engine::ForceMode::Force);
        }
    // While the flag is down, a bounds contact or a stopping die changes nothing. DoDiceRoll
    // raises it again only after its own reset.
    diceRollStarted_ = false;
}

// A missing manager, screen or widget answers false at its step, and the throw then follows the
// swipe as usual.
bool ATMMinigameManger::IsAimedThrow() const {
    if (!TutorialRunning()) return false;
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<ATMScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATM)) : nullptr;
    auto* widget = screen ? screen->diceController.Get() : nullptr;
    return widget && widget->restrictInputDirection;
}

void ATMMinigameManger::ActivateDiceGravity(Dice* dice, bool active) {
    // The base call comes first because it may switch gravity on; the line below then takes it
    // away again for an aimed throw.
    BaseATMMinigameManager::ActivateDiceGravity(dice, active);
    // The aimed tutorial throw flies straight until it first touches something.
    if (active && dice && dice->diceBody() && IsAimedThrow()) dice->diceBody()->SetUseGravity(false);
}

void ATMMinigameManger::DoDiceRollJoystick(float x, float y) {
    throwForce = GetJoystickThrowForce({x, y});
    const bool aimed = IsAimedThrow();
    Dice* die = dicesList.empty() ? nullptr : dicesList.front().Get();
    if (aimed && die && atmObjectTarget) {
        // The swipe is replaced by a push straight at the target, with a strength that does not
        // depend on how the player swiped. With the die at (0, 0, 0), the target at (0, 3, 4) and
        // a maximum z of 10, the direction is (0, 0.6, 0.8) and the force (0, 6, 8).
        const engine::Vector3 direction =
            (atmObjectTarget->transform()->position() - die->transform()->position()).Normalized();
        throwForce = direction * worldPhysicsSettingsData.maxRandomForceValue.z;
    }
    // An aimed die gets no spin. Force and torque reach the throw through these members, so both
    // are set before DoDiceRoll is called.
    throwTorque = aimed ? engine::Vector3::Zero() : GetRandomThrowTorque();
    DoDiceRoll();
}

void ATMMinigameManger::DoDiceRoll() {
    // The reset puts the dice at their start before they are pushed. It also lowers
    // diceRollStarted_ and raises OnRollReady, which shows the swipe area, so the flag and
    // OnRollStart, which hides that area again, have to follow it.
    ResetDices();
    for (auto& ref : dicesList) {
        Dice* dice = ref.Get();
        if (!dice) continue;
        ActivateDiceGravity(dice, true);
        AddTorque(dice);
        AddForce(dice);
    }
    diceRollStarted_ = true;
    OnRollStart.Raise();
    if (TutorialRunning()) OnboardingManager::Instance()->CheckUpdateStep(EventType::CashoutManagerOnRoll);
}

void ATMMinigameManger::OnDiceCollision(Dice* dice) {
    // The base version is named on purpose: the override would take gravity away again while the
    // throw still counts as aimed. This is where an aimed die starts to fall.
    if (state_ == State::Rolling && TutorialRunning()) BaseATMMinigameManager::ActivateDiceGravity(dice, true);
}

void ATMMinigameManger::OnDiceStopped(Dice*) {
    // The flag is still up when the throw ended with neither a target hit nor a miss. The dice go
    // back to the start for another swipe, the state stays as it is and the attempt count does not
    // rise.
    if (diceRollStarted_) ResetDices();
}

// Attempt is the number of the throw being reported: two misses and then a hit send Fail 1, Fail 2
// and Success 3.
void ATMMinigameManger::TrackCashoutThrow(const char* status) {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("ATM Cashout Throw",
                           PropertyTable{{"Attempt", static_cast<int64_t>(attemptCount)}, {"Status", std::string(status)}});
}

void ATMMinigameManger::OnATMTargetHit() {
    if (diceRollStarted_) {
        // Raised before the server is asked, so the screen has put the swipe area away by the time
        // the wait begins.
        OnRollDone.Raise();
        SetState(State::CollectRewardApi);
    }
    // CollectRewardApi does not reset the dice as Rolling does, so the flag is lowered here; a
    // second contact of the same throw then asks for no second cash-out.
    diceRollStarted_ = false;
    if (TutorialRunning()) TrackCashoutThrow("Success");
}

void ATMMinigameManger::OnATMMiss() {
    // Ignores a die that reaches the bounds after hitting the target, and repeated contacts after
    // a miss, because the reset in Rolling has lowered the flag.
    if (!diceRollStarted_) return;
    if (TutorialRunning()) {
        // Reported before the count goes up, so the event carries the number of the throw that
        // failed.
        TrackCashoutThrow("Fail");
        ++attemptCount;
    }
    SetState(State::Rolling);
}

// ---------------------------------------------------------------- the reveal

void ATMMinigameManger::ShowRewardATMAnim() {
    auto* carousel = carouselAnimation.Get();
    const auto type = GetRewardType().value_or(RewardType::None);
    if (carousel) {
        carousel->gameObject()->SetActive(true);
        // The listener is in place before Play, so an end reported from within that call is not
        // lost.
        carousel->OnAnimationFinished.Add(this, &ATMMinigameManger::OnShowRewardATMAnimEnd);
        carousel->Play(type, GetRewardAmount(), GetRewardExtraInfo().value_or(""));
    }
    // The side effects run beside the carousel, and the reveal does not wait for them.
    if (auto* side = sideEffectsAnimation.Get()) side->Play(type, GetRewardAmount(), GetRewardExtraInfo().value_or(""));
    // Without a carousel nothing would ever report its end.
    if (!carousel) OnShowRewardATMAnimEnd();
}

void ATMMinigameManger::OnShowRewardATMAnimEnd() {
    auto* carousel = carouselAnimation.Get();
    if (carousel) carousel->OnAnimationFinished.Remove(this, &ATMMinigameManger::OnShowRewardATMAnimEnd);
    const auto type = GetRewardType();
    // A percentage goes on to the multiplier step, and so does a jackpot unless its extra info is
    // "1". A jackpot with "3" plays the multiplier, while one with "1" or a prize of rolls goes
    // straight to the win screen.
    const bool multiplied = type == RewardType::ATM_CASH_PCT || (type == RewardType::ATM_JACKPOT && GetRewardExtraInfo() != "1");
    auto* multiplier = multiplierAnimation.Get();
    if (!multiplied || !multiplier) return ShowWinScreen();
    if (carousel) carousel->gameObject()->SetActive(false);
    if (auto* header = atmHeader.Get()) {
        header->SetEnabled(true);
        header->Play("ATMJackpotHeaderSwitchAnimation");
    }
    multiplier->OnAnimationFinished.Add(this, &ATMMinigameManger::OnMultiplierAnimationFinished);
    auto* player = PlayerManager::Instance();
    // The first figure is the ATM cash recorded before the cash-out and the second is the prize
    // amount, both given in cents and turned into decimal text.
    multiplier->Play(MoneyFormat::CentsDecimal(player ? player->atmCashBeforeCashOut : 0),
                     MoneyFormat::CentsDecimal(GetRewardAmount()), GetMultiplierSprite());
}

std::shared_ptr<engine::Sprite> ATMMinigameManger::GetMultiplierSprite() const {
    auto* carousel = carouselAnimation.Get();
    const auto type = GetRewardType();
    if (!carousel || (type != RewardType::ATM_JACKPOT && type != RewardType::ATM_CASH_PCT)) return nullptr;
    const auto& list = type == RewardType::ATM_JACKPOT ? carousel->atmCashMultiplier : carousel->atmCashPercent;
    const std::string extra = GetRewardExtraInfo().value_or("");
    // Entries are matched as text, so the extra info must read exactly as std::to_string writes
    // the amount. No match gives a null sprite.
    for (const auto& entry : list)
        if (std::to_string(entry.amount) == extra) return entry.image;
    return nullptr;
}

void ATMMinigameManger::OnMultiplierAnimationFinished() {
    if (auto* multiplier = multiplierAnimation.Get())
        multiplier->OnAnimationFinished.Remove(this, &ATMMinigameManger::OnMultiplierAnimationFinished);
    ShowWinScreen();
}

void ATMMinigameManger::ShowWinScreen() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::CashoutWin, true, true);
}

// ---------------------------------------------------------------- the way back

void ATMMinigameManger::GoBackToWorldScene() {
    // The scene changes at the end of the frame: a second tap before it must not leave twice.
    if (leaving_) return;
    // Nothing lowers this flag again, so one manager leaves the scene at most once in its
    // lifetime.
    leaving_ = true;
    auto* player = PlayerManager::Instance();
    // The return to the world is prepared before the base class starts the scene change, and is
    // skipped when no world was entered.
    if (player && !player->enteredWorldId.empty()) player->ReEnterWorldFromCashoutMinigame();
    BaseATMMinigameManager::GoBackToWorldScene();
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->ShowEnergyTip = true;
}
