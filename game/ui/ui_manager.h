#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"
#include "game/competitions/tourney_records.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/ui/effects/currency_icon.h"
#include "game/ui/generic_popup.h"
#include "game/ui/tooltip_widget.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"

class CurrenciesHud;
class FloatingObjectsEffect;
class MembershipCardButton;

struct UIScreenData {
    GlobalEnums::UIScreenId id = GlobalEnums::UIScreenId::None;
    engine::ObjectTemplate screenTemplate;
};
struct UIPopupData {
    GlobalEnums::UIPopupId id = GlobalEnums::UIPopupId::None;
    engine::ObjectTemplate popupTemplate;
};
struct TooltipData {
    GlobalEnums::TooltipId id = GlobalEnums::TooltipId::None;
    engine::ObjectTemplate tooltipTemplate;
};

// A component a scene may carry to name the canvas the UI manager uses there.
class UIManagerCanvasRefHolder : public engine::Component {
public:
    engine::Ref<engine::GameObject> canvasReference;
};

// Owner of every screen, popup and tooltip, by id, across scene loads. Views are made on first show
// from the configured templates and then only hidden and shown until the next scene load. It also
// runs the session-start popup sequence, the tournament reward flows and the purchase outcomes.
class UIManager : public Singleton<UIManager> {
public:
    using UIScreenId = GlobalEnums::UIScreenId;
    using UIPopupId = GlobalEnums::UIPopupId;
    using TooltipId = GlobalEnums::TooltipId;

    enum class SessionStartStage {
        Start = 0,
        TourneyRefund = 1,
        TournamentResetUIFlow = 2,
        StarterPackIAP = 3,
        FDR = 4,
        ATMAlerts = 5,
        OfferWall = 6,
        Finish = 7,
        Done = 8,
    };
    static const char* StageName(SessionStartStage stage);

    // ------------------------------------------------------------------ configuration
    engine::ObjectTemplate canvasTemplate;
    std::vector<UIScreenData> screensData;
    std::vector<UIPopupData> popupsData;
    engine::ObjectTemplate connectingSpinnerTemplate;
    std::vector<TooltipData> tooltipData;

    // ------------------------------------------------------------------ views by id
    // The canvas of the current scene; other parts parent overlays and effects to it.
    engine::GameObject* uiCanvas() const { return uiCanvas_.Get(); }
    void SetUiCanvas(engine::GameObject* canvas) { uiCanvas_ = canvas; }
    UIScreenId CurrentScreenId() const { return currentScreenId; }
    UIPopupId CurrentPopupId() const { return currentPopupId; }
    UIPopupId PreviousPopupId() const { return previousPopupId; }

    // Shown after the next scene load, in order, then emptied.
    std::vector<UIScreenId> nextScreenIds;
    std::vector<UIPopupId> nextPopupIds;

    bool doRevealMembershipCardRevealedPopup = false;
    bool doRevealMembershipCardCompletePopup = false;

    engine::Event<UIScreenId> OnCloseScreen;
    // A visible popup was hidden: forced when the manager made room for another popup.
    engine::Event<UIPopupId, bool> OnClosePopup;

    void ShowScreen(UIScreenId screenId, bool keepPrevious, bool keepPreviousVisible);
    void HideScreen(UIScreenId screenId);
    // None when nothing was shown: the id is None or already current, or it has no template.
    UIPopup* ShowPopup(UIPopupId popupId, bool hideCurrent, bool hideAll = false);
    void HidePopup(UIPopupId popupId, bool forced);
    void ShowGenericPopup(UIPopupId popupId, std::shared_ptr<const GenericPopupProperties> properties,
                          bool hideCurrent, bool hideAll);
    // Shows the popup after delay seconds of game time.
    void ShowPopupWithDelay(float delay, UIPopupId popupId, bool hideCurrent);
    UIScreen* GetScreen(UIScreenId screenId) const;
    UIPopup* GetPopup(UIPopupId popupId) const;
    UIScreen* GetCurrentScreen() const { return GetScreen(currentScreenId); }
    std::vector<UIScreen*> GetActiveScreens() const;
    void ShowConnectingWidget();
    void HideConnectingWidget();
    bool IsConnectingWidgetShown() const;
    void ShowTooltip(TooltipId tooltipId, bool hideOthers);
    void HideAllToolips();
    TooltipWidget* GetTooltip(TooltipId tooltipId) const;
    // The device's back button: the popup on top closes as its own close does (a generic popup
    // only through its close button, when it shows one); with no popup up, the current screen goes
    // back to the one it replaced. Screens laid over a visible one end by their own flow.
    void OnBackButton();

    // ------------------------------------------------------------------ session start
    SessionStartStage SessionStartState() const { return sessionStartState; }
    engine::Event<> OnShowOutOfRollsFloatingButtonAction;
    std::function<void()> OnStartSessionDoneCallback;
    bool showOutOfRollsFloatingButton = false;
    bool showGetRollsFloatingButton = false;
    bool showOutOfRollsIapPopupFromSequence = false;

    // Runs the stages with the continuation of the caller, which runs once when they are over.
    void BeginSessionStartSequence(std::function<void()> callback);
    // Advances through the stages until one shows a popup (true) or the sequence is over.
    bool CheckSessionStartPopups();
    void EndSessionStartSequence(bool ignoreCallback);
    // The homepage's own popups; true when one was shown.
    bool CheckMainMenuPopups();
    void ShowTourneyRefundPopup(const TourneyHistoryData& tourneyHistoryData);
    void OnTourneyRefundConfirmed();

    // ------------------------------------------------------------------ tournament reward flows
    engine::Event<> OnTournamentResetUIFlowComplete;
    bool tournamentResetUIFlowStarted() const { return tournamentResetUIFlowStarted_; }
    // Set before a flow shows the PayPal order popup, so that it shows the prize of the flow.
    bool orderDetailPaypalFromCollectFlow = false;
    const std::string& tourneyClaimRewardSource() const { return tourneyClaimRewardSource_; }
    engine::Event<> OnTourneyClaimRewardUIFlowComplete;
    bool tourneyClaimRewardUIFlowStarted() const { return tourneyClaimRewardUIFlowStarted_; }

    // True when an ended period has rewards and a leaderboard to show.
    bool CheckStartTournamentResetUIFlow() const;
    void StartTournamentResetUIFlow();
    void EndTournamentResetUIFlow();
    void OnClaimTourneyRewardButton(const std::optional<TourneyHistoryData>& data, const std::string& source);
    void EndTourneyClaimRewardUIFlow();

    // ------------------------------------------------------------------ purchases
    bool iapPurchaseStarted() const { return iapPurchaseStarted_; }

protected:
    void Awake() override { AwakePersistent(); }
    void OnEnable() override;
    void OnDisable() override;
    // The back key.
    void Update() override;

private:
    template <class Id, class View>
    using Registry = std::vector<std::pair<Id, engine::Ref<View>>>;

    void OnSceneLoaded(const std::string& sceneName);
    void Init();
    void InitTooltips();
    void ChangeScreen(UIScreenId screenId, UIScreenId previous, bool keepPreviousVisible);
    UIPopup* GetOrCreatePopup(UIPopupId popupId);
    // The shown popup drawn last, or none.
    UIPopup* TopPopup() const;
    void OnConnectionStart() { ShowConnectingWidget(); }
    void OnConnectionEnd() { HideConnectingWidget(); }
    engine::Coroutine ShowPopupAfter(float delay, UIPopupId popupId, bool hideCurrent);
    // Requests held for the player need a popup to answer: when the connection or server error
    // that asked for them went away under another popup or a scene load, it comes back.
    void RememberNetworkError(UIPopupId popupId,
                              const std::shared_ptr<const GenericPopupProperties>& properties);
    void RestoreNetworkErrorIfNeeded();

    // Session start and the popups that chain on closes.
    void OnClosePopupCheck(UIPopupId popupId, bool forced);
    void RouteClosedPopup(UIPopupId popupId, bool forced);
    // Moves the sequence on, once the roll loop has begun it.
    void ContinueSessionStart();
    // After the period's popups of a world's session start: the world offers their end to the
    // hints, and the sequence goes on once no hint holds it (the Royale's opens the entry popup).
    void ContinueSessionStartAfterTournamentReset();
    bool RunSessionStartStage();
    void OnRefundPlayerTourneyEntryFeeComplete();
    // Every active screen's currency bar counts up to the balance within maxDuration seconds.
    void UpdateActiveCurrencyBars(float maxDuration);

    // Reward flows.
    void ShowTournamentPopup(UIPopupId popupId, GlobalEnums::TournamentType page);
    void ShowCrownResultsStep();
    void OnClosePopupTournamentResetUIFlowCheck(UIPopupId popupId, bool forced);
    void OnClosePopupTourneyClaimRewardUIFlowCheck(UIPopupId popupId, bool forced);
    void OnClaimCrownTournamentPrizeComplete();
    void OnClaimCrownRoyalePrizeComplete();
    void OnClaimTourneyRewardComplete();
    // A flow that waits on nothing any more (its popup went under another, its claim failed) ends.
    void WatchFlows();
    engine::Coroutine EndStalledFlows();
    void OnErrorPopupShownDuringFlows();
    // Ends the flows whose claim failed; true when one ended.
    bool EndFlowsWithFailedClaims();
    bool AnyFlowPopupShown(bool claimFlow) const;
    void TrackTourneyPrizeCollected();

    // Purchases.
    void OnIapBuyStart();
    void OnIapValidatePurchaseSuccess(int rolls);
    void OnIapBuyError(const std::string& productId);
    void OnIapValidatePurchaseFailed();
    void OnIapBuyErrorNotInitialized();
    void OnIapBuyCanceled();
    engine::Coroutine CheckInternet(std::function<void()> callback);

    engine::Ref<engine::GameObject> uiCanvas_;
    Registry<UIScreenId, UIScreen> screenObjs_;
    UIScreenId currentScreenId = UIScreenId::None;
    std::vector<UIScreenId> previousScreenIds_;
    Registry<UIPopupId, UIPopup> popupObjs_;
    UIPopupId currentPopupId = UIPopupId::None;
    UIPopupId previousPopupId = UIPopupId::None;
    engine::Ref<UIPopup> currentPopup_;
    SessionStartStage sessionStartState = SessionStartStage::Start;
    bool sessionStartBegun_ = false;
    engine::Ref<engine::GameObject> connectingWidget_;
    bool tournamentResetUIFlowStarted_ = false;
    // The homepage asks again as the check shows it; the inner ask must not run the chain twice.
    bool checkingMainMenuPopups_ = false;
    std::string tourneyClaimRewardSource_;
    bool tourneyClaimRewardUIFlowStarted_ = false;
    bool iapPurchaseStarted_ = false;
    Registry<TooltipId, TooltipWidget> tooltipObjs_;

    // What the flows wait for besides their popups: a claim sent and not yet answered.
    bool resultsFlowAwaitsClaim_ = false;
    bool claimFlowAwaitsClaim_ = false;
    bool resultsFlowClaimFailed_ = false;
    bool claimFlowClaimFailed_ = false;
    uint64_t flowWatch_ = 0;

    engine::Event<const std::string&>::Token sceneLoadedToken_ = 0;
    engine::Event<const std::string&>::Token sceneLoadFailedToken_ = 0;
    std::shared_ptr<const GenericPopupProperties> lastNetworkError_;
    // ================================================================ collect animations
    // Icons that fly to the current screen's currency bar, or to the membership card, when a reward
    // arrives (ui_manager_collect.cpp). Every call ends in onEffectDone: when the icons have
    // landed, or at once when nothing flies.
public:
    engine::ObjectTemplate collectRollsTemplate;
    engine::ObjectTemplate collectTokensTemplate;
    engine::ObjectTemplate collectTokensSimpleTemplate;
    engine::ObjectTemplate endGamePuzzlePieceTemplate;  // a centre-first effect
    engine::ObjectTemplate collectGenericTemplate;
    std::vector<CurrencyIcon> currencyIcons;
    engine::Event<> OnCollectDiceRollTokensAnimEndedAction;

    // rewardAmount icons fly from startPos (in the canvas's space) after effectDelay seconds; the
    // started effect, or none. iconSprite is not used: each effect keeps its template's icon.
    FloatingObjectsEffect* ShowCollectAnim(GlobalEnums::CollectAnimRewardType rewardType, int rewardAmount,
                                           engine::Vector3 startPos, std::function<void()> onEffectDone,
                                           std::shared_ptr<engine::Sprite> iconSprite, float effectDelay);
    FloatingObjectsEffect* ShowCollectAnim_Rolls(int rewardAmount, engine::Vector3 startPos,
                                                 std::function<void()> onEffectDone,
                                                 std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                 float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_Tokens(int rewardAmount, engine::Vector3 startPos,
                                                  std::function<void()> onEffectDone,
                                                  std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                  float effectDelay = 0);
    // Several can fly at once.
    FloatingObjectsEffect* ShowCollectAnim_TokensSimple(int rewardAmount, engine::Vector3 startPos,
                                                        std::function<void()> onEffectDone,
                                                        std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                        float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_EndGamePuzzle(int rewardAmount, engine::Vector3 startPos,
                                                         std::function<void()> onEffectDone,
                                                         std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                         float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_GenericCurrency(GlobalEnums::CurrencyType currencyType,
                                                           int rewardAmount, engine::Vector3 startPos,
                                                           std::function<void()> onEffectDone,
                                                           float effectDelay = 0);
    std::shared_ptr<engine::Sprite> GetCurrencySprite(GlobalEnums::CurrencyType currencyType) const;
    // The current screen's currency bar, looked up afresh on every call.
    CurrenciesHud* GetCurrentCurrenciesHud();
    // The gameplay screen's membership card, kept until the next scene load.
    MembershipCardButton* GetMembershipCardButton();
    void OnCollectDiceRollTokensAnimEnded() { OnCollectDiceRollTokensAnimEndedAction.Raise(); }
    // Per scene: a fresh holder for the effects over the whole canvas, empty pools.
    void InitCollectAnims();
    engine::Transform* floatingObjectsHolder() const { return floatingObjectsHolder_.Get(); }

private:
    FloatingObjectsEffect* SingleEffect(engine::Ref<FloatingObjectsEffect>& slot,
                                        const engine::ObjectTemplate& t);
    FloatingObjectsEffect* PooledEffect(std::vector<engine::Ref<FloatingObjectsEffect>>& pool,
                                        const engine::ObjectTemplate& t);
    FloatingObjectsEffect* CopyEffect(const engine::ObjectTemplate& t);
    // Flies an effect to a counter of the current bar, wired to its start, pulse and end.
    FloatingObjectsEffect* FlyToCounter(FloatingObjectsEffect* effect, GlobalEnums::CurrencyType currency,
                                        int rewardAmount, engine::Vector3 startPos,
                                        std::function<void()> onEffectDone,
                                        std::shared_ptr<engine::Sprite> icon, float effectDelay);

    engine::Ref<engine::Transform> floatingObjectsHolder_;
    engine::Ref<FloatingObjectsEffect> collectRollsObject;
    engine::Ref<FloatingObjectsEffect> collectTokensObject;
    std::vector<engine::Ref<FloatingObjectsEffect>> collectTokensSimpleObjects;
    engine::Ref<FloatingObjectsEffect> endGamePuzzlePieceObject;
    std::vector<engine::Ref<FloatingObjectsEffect>> collectGenericObjects;
    engine::Ref<CurrenciesHud> currentCurrenciesHud_;
    engine::Ref<MembershipCardButton> membershipCardButton_;
    // The managers subscribed to when enabled, so that the same ones are left when disabled.
    engine::Ref<engine::Component> subscribedPlayer_, subscribedNetwork_, subscribedStore_;
};
