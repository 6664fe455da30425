#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/competitions/crown_tournament_button.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/core/global_enums.h"
#include "game/gameplay/gameplay_hud.h"
#include "game/gameplay/roll_button.h"
#include "game/jackpot/jackpot_widget.h"
#include "game/services/firebase_remote_config_records.h"
#include "game/store/ad_view_button.h"
#include "game/store/membership_card_button.h"
#include "game/ui/effects/crown_floating_objects_effect.h"
#include "game/ui/hud/currency_widget.h"
#include "game/ui/ui_screen.h"

class AdsManager;
class BoardObject;
class GameplayManager;
class IronSourcePlugin;
class PlayerManager;
class UIManager;

// The screen over the board while the player plays a world. It follows the world session: shows,
// hides, enables and disables its widgets in the session's three interactive modes (filtered by
// the tutorial step), presents each finished roll (alone or through the roll-win screen, with the
// post-roll ad offers) and hands control back, flies a cash-out reward and super-crown crowns to
// the bar, and offers a rewarded ad to players low on rolls.
class GameplayScreen : public UIScreen {
public:
    using CurrencyType = GlobalEnums::CurrencyType;
    using Rewards = std::map<CurrencyType, int>;
    enum class AdOpportunityState { EarlyAdOpportunity = 0, LateAdOpportunity = 1 };
    // What the low-on-rolls button says.
    enum class LowOnRollsMessage { None = 0, MoreRolls = 1, LowOnRolls = 2 };
    static constexpr const char* kLowOnRollsPlacement = "Gameplay: Low on Rolls";

    engine::Ref<RollButton> rollButton;
    engine::Ref<CurrencyWidget> atmEnergyWidget;
    engine::Ref<MembershipCardButton> membershipCardButton;
    engine::Ref<AdViewButton> mrZindleButton;
    LowOnRollsMessage mrZindleMessage = LowOnRollsMessage::None;
    engine::Ref<JackpotWidget> jackpotButton;
    engine::Ref<engine::GameObject> OutOfRollsFloatingButtonHolder;
    engine::Ref<engine::GameObject> iapStoreButtonHolder;
    engine::Ref<engine::Button> starterPackFloatingButton;
    int cashoutRewardCollectAnimMaxCount = 20;
    engine::Ref<engine::GameObject> attackItemHolder;
    // A second way out of the world laid over the screen (the world widgets' Home): shown, hidden,
    // enabled and disabled as the HUD's exit, so it cannot leave while a throw is under way.
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Canvas> attackItemCanvasOverrideSorting;
    engine::Ref<CrownTournamentButton> crownTournamentButton;
    engine::ObjectTemplate crownFloatingObjectsEffectTemplate;
    engine::Ref<CrownFloatingObjectsEffect> crownFloatingObjectsEffect;
    engine::Ref<VarnelsCashButton> tourneyButton;
    float collectDuration = 0.5f;
    // Told while the roll-win screen presents the roll.
    engine::Event<const Rewards&> OnPostRollAdOpportunityAcceptedAndCompletedAction;
    engine::Event<> OnAdOpportunityDoneAction;
    engine::Event<> OnLateAdOpportunityDoneAction;
    bool didShowRollWinScreen = false;
    AdOpportunityState adOpportunityState = AdOpportunityState::EarlyAdOpportunity;
    bool didSuperCrownHit = false;
    bool showWidgets = false;
    bool enableWidgets = false;
    std::string RV_low_on_rolls;
    std::optional<FirebaseRemoteConfigJSon> remoteConfigPromptUserLowOnRolls;
    bool calledClaimAdWatchRolls = false;

    GameplayHud* gameplayHud() const;

    // --- interactive modes
    void ShowInteractiveEnabledUI();
    void ShowInteractiveDisabledUI();
    void HideInteractiveUI();
    void ShowWidgets();
    void EnableWidgets();

    // --- the roll's presentation
    void OnSetWorldData();
    void OnDiceRollEndComplete();
    bool CanShowRollWinScreen() const;
    void DoAdOpportunity();
    void DoLateAdOpportunity();
    engine::Coroutine DoLateAdOpportunityAfter(float delay);
    void OnAdOpportunityDone();
    void OnLateAdOpportunityDone();
    void OnPostRollAdOpportunityAcceptedAndCompleted(const Rewards& rewards);
    void OnPostRollAdOpportunityRejectedOrFailed();
    void OnRollCollectAnimComplete();
    void OnRollCollectAnimCompleteUI();
    engine::Coroutine ShowCrownsCollectAnimCO(float delay);
    engine::Coroutine ShowRollWinScreen(float delay);

    // --- flights
    void ShowCashoutCollectAnims();
    void OnSuperCrownHit(BoardObject* obj);
    void OnSuperCrownDestroyed(BoardObject* obj);

    // --- low on rolls
    void SetupMrZindle();
    void OnMrZindleLowOnRollsTap();
    void OnAdPlacementShown();
    void OnClaimAdWatchRollsComplete();

    // --- small reactions
    void CheckShowOutOfRollsFloatingButton();
    void OnShowOutOfRollsFloatingButton() { CheckShowOutOfRollsFloatingButton(); }
    void OnClosePopup(GlobalEnums::UIPopupId popupId, bool forced);
    void OnStartAttackTransition();
    void ActivateAttackItemCanvasOverrideSorting(bool activate, int sortOrder);
    void OnDiceRollStartComplete() { didSuperCrownHit = false; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool FeatureButtonsOpen() const;
    // The ad-mediation wrapper, looked up afresh (its manager owns it).
    static IronSourcePlugin* AdPlugin();
    // Prepares the crown's flight from obj to the crowns counter.
    void PrepareCrownFlight(BoardObject* obj, int amount, int spawnIndex);
    void ContinueAfterOffer();

    engine::Ref<GameplayManager> subscribedSession_;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<UIManager> subscribedUI_;
    engine::Ref<AdsManager> subscribedAds_;
};
