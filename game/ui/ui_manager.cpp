/*
 * Keeps the views of the loaded scene in lists of id and view, and shows or hides them by
 * switching their objects on and off. A scene load rebuilds this state: the canvas is found or
 * made first, the lists are emptied, then queued screens and popups are shown on it. Show calls
 * look an id up, build the view from its template when it is absent, and record screens and popups
 * as current. Hide calls update that record before they raise the close event, so listeners, this
 * class among them, can show the next view from inside it.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/data/enum_names.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/error_popup.h"

namespace {

// The search stops at the first entry with the id. Null means either no entry or a reference that
// holds nothing, so callers test only the pointer.
template <class Id, class View>
View* Find(const std::vector<std::pair<Id, engine::Ref<View>>>& registry, Id id) {
    for (auto& [key, view] : registry)
        if (key == id) return view.Get();
    return nullptr;
}

// An entry whose template is empty counts as missing, which lets ShowPopup refuse the id before it
// has hidden anything.
bool HasTemplate(const std::vector<UIPopupData>& data, GlobalEnums::UIPopupId popupId) {
    return std::any_of(data.begin(), data.end(),
                       [popupId](const UIPopupData& d) { return d.id == popupId && d.popupTemplate; });
}

// Only an error popup whose specific properties name a connection or server error qualifies.
// Missing properties, or specifics of another type, give false, as the cast then yields null.
bool IsNetworkError(GlobalEnums::UIPopupId popupId, const GenericPopupProperties* properties) {
    if (popupId != GlobalEnums::UIPopupId::ErrorPopup || !properties) return false;
    auto* specific = dynamic_cast<const ErrorPopupSpecificProperties*>(properties->specificProperties.get());
    return specific && (specific->activeType == ErrorType::InternetConnection ||
                        specific->activeType == ErrorType::ServerError);
}

}  // namespace

// The names are string literals, so the pointer stays valid for the whole run. A value outside the
// enum falls through to the empty string.
const char* UIManager::StageName(SessionStartStage stage) {
    switch (stage) {
        case SessionStartStage::Start:
            return "Start";
        case SessionStartStage::TourneyRefund:
            return "TourneyRefund";
        case SessionStartStage::TournamentResetUIFlow:
            return "TournamentResetUIFlow";
        case SessionStartStage::StarterPackIAP:
            return "StarterPackIAP";
        case SessionStartStage::FDR:
            return "FDR";
        case SessionStartStage::ATMAlerts:
            return "ATMAlerts";
        case SessionStartStage::OfferWall:
            return "OfferWall";
        case SessionStartStage::Finish:
            return "Finish";
        case SessionStartStage::Done:
            return "Done";
    }
    return "";
}

// ------------------------------------------------------------------ subscriptions

void UIManager::OnEnable() {
    // An object that is not the singleton's instance leaves here, so one event is not handled by
    // two managers.
    if (!IsInstance()) return;
    if (auto* app = engine::App::Current())
        sceneLoadedToken_ = app->sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); });
    // What was queued for a scene that cannot be loaded would show after some later load instead.
    if (auto* app = engine::App::Current())
        sceneLoadFailedToken_ = app->sceneLoadFailed.Add([this](const std::string& name) {
            DebugLogs::LogWarning("UIManager: scene " + name + " not loaded; the views queued for it are dropped");
            nextScreenIds.clear();
            nextPopupIds.clear();
        });
    // Only managers that exist now are subscribed to: the start-up order creates them first.
    if (auto* player = PlayerManager::Instance()) {
        player->OnClaimCrownTournamentPrizeComplete.Add(this,
                                                        &UIManager::OnClaimCrownTournamentPrizeComplete);
        player->OnClaimCrownRoyalePrizeComplete.Add(this, &UIManager::OnClaimCrownRoyalePrizeComplete);
        player->OnClaimTourneyPrizeComplete.Add(this, &UIManager::OnClaimTourneyRewardComplete);
        player->OnRefundPlayerTourneyEntryFeeComplete.Add(this,
                                                          &UIManager::OnRefundPlayerTourneyEntryFeeComplete);
        subscribedPlayer_ = player;
    }
    if (auto* network = GameNetworkManager::Instance()) {
        network->OnConnectionStart.Add(this, &UIManager::OnConnectionStart);
        network->OnConnectionEnd.Add(this, &UIManager::OnConnectionEnd);
        subscribedNetwork_ = network;
    }
    if (auto* store = IAPManager::Instance()) {
        store->OnIapBuyStart.Add(this, &UIManager::OnIapBuyStart);
        store->OnIapValidatePurchaseSuccess.Add(this, &UIManager::OnIapValidatePurchaseSuccess);
        store->OnIapValidatePurchaseFailed.Add(this, &UIManager::OnIapValidatePurchaseFailed);
        store->OnIapBuyError.Add(this, &UIManager::OnIapBuyError);
        store->OnIapBuyErrorNotInitialized.Add(this, &UIManager::OnIapBuyErrorNotInitialized);
        store->OnIapBuyCanceled.Add(this, &UIManager::OnIapBuyCanceled);
        subscribedStore_ = store;
    }
    // Its own close handler is the first subscriber: the flows it runs may show the next popup
    // before anyone else hears of the close.
    OnClosePopup.Add(this, &UIManager::OnClosePopupCheck);
    // The manager listens to the ends of its own reward flows: this is how a session start that
    // paused for one of them goes on.
    OnTournamentResetUIFlowComplete.Add(this, &UIManager::ContinueSessionStartAfterTournamentReset);
    OnTourneyClaimRewardUIFlowComplete.Add(this, &UIManager::ContinueSessionStart);
}

// There is no instance check here: a copy that skipped OnEnable has zero tokens and empty
// references, which pass over the blocks for the app and the other managers.
void UIManager::OnDisable() {
    if (auto* app = engine::App::Current(); app && sceneLoadedToken_)
        app->sceneLoaded.Remove(sceneLoadedToken_);
    if (auto* app = engine::App::Current(); app && sceneLoadFailedToken_)
        app->sceneLoadFailed.Remove(sceneLoadFailedToken_);
    // Zero marks "not subscribed", so a second disable does not remove the same token again.
    sceneLoadedToken_ = 0;
    sceneLoadFailedToken_ = 0;
    // The reference is held as a plain component, so the cast restores the type whose events are
    // left. It gives null when nothing was subscribed to, and the block is skipped.
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get())) {
        player->OnClaimCrownTournamentPrizeComplete.Remove(this,
                                                           &UIManager::OnClaimCrownTournamentPrizeComplete);
        player->OnClaimCrownRoyalePrizeComplete.Remove(this, &UIManager::OnClaimCrownRoyalePrizeComplete);
        player->OnClaimTourneyPrizeComplete.Remove(this, &UIManager::OnClaimTourneyRewardComplete);
        player->OnRefundPlayerTourneyEntryFeeComplete.Remove(
            this, &UIManager::OnRefundPlayerTourneyEntryFeeComplete);
    }
    if (auto* network = dynamic_cast<GameNetworkManager*>(subscribedNetwork_.Get())) {
        network->OnConnectionStart.Remove(this, &UIManager::OnConnectionStart);
        network->OnConnectionEnd.Remove(this, &UIManager::OnConnectionEnd);
    }
    if (auto* store = dynamic_cast<IAPManager*>(subscribedStore_.Get())) {
        store->OnIapBuyStart.Remove(this, &UIManager::OnIapBuyStart);
        store->OnIapValidatePurchaseSuccess.Remove(this, &UIManager::OnIapValidatePurchaseSuccess);
        store->OnIapValidatePurchaseFailed.Remove(this, &UIManager::OnIapValidatePurchaseFailed);
        store->OnIapBuyError.Remove(this, &UIManager::OnIapBuyError);
        store->OnIapBuyErrorNotInitialized.Remove(this, &UIManager::OnIapBuyErrorNotInitialized);
        store->OnIapBuyCanceled.Remove(this, &UIManager::OnIapBuyCanceled);
    }
    subscribedPlayer_.Reset();
    subscribedNetwork_.Reset();
    subscribedStore_.Reset();
    OnClosePopup.Remove(this, &UIManager::OnClosePopupCheck);
    OnTournamentResetUIFlowComplete.Remove(this, &UIManager::ContinueSessionStartAfterTournamentReset);
    OnTourneyClaimRewardUIFlowComplete.Remove(this, &UIManager::ContinueSessionStart);
}

// ------------------------------------------------------------------ scene loads

void UIManager::OnSceneLoaded(const std::string& sceneName) {
    DebugLogs::Log("OnSceneLoaded() scene = " + sceneName);
    // Must come before the queues are shown: it sets the canvas that new views are made under, and
    // it would wipe any view registered earlier.
    Init();
    InitTooltips();
    InitCollectAnims();
    // The queue is emptied before its ids are shown. An id queued by a view while it wakes thus
    // waits for the next load and does not disturb this loop.
    auto screens = std::exchange(nextScreenIds, {});
    // Queued screens stack up: for A then B, showing A keeps None and showing B keeps A, so
    // closing B leads back to A and closing A to no screen.
    for (auto id : screens) ShowScreen(id, true, true);
    auto popups = std::exchange(nextPopupIds, {});
    // Queued popups do not hide each other; the last one shown becomes the current one.
    for (auto id : popups) ShowPopup(id, false, false);
    // Comes last because it acts only when no popup is current, so a queued popup takes precedence
    // over the remembered error.
    RestoreNetworkErrorIfNeeded();
}

// Resets the manager for a new scene. A canvas named by the scene wins over one built from the
// template; with neither, the canvas stays null and no new view can be made.
void UIManager::Init() {
    engine::GameObject* canvas = nullptr;
    auto* app = engine::App::Current();
    if (auto* holder = app ? app->FindObjectOfType<UIManagerCanvasRefHolder>(true) : nullptr)
        canvas = holder->canvasReference.Get();
    if (!canvas && canvasTemplate) canvas = engine::Instantiate(canvasTemplate);
    uiCanvas_ = canvas;
    // Only the references are dropped here; the view objects are not destroyed by this method.
    // From now on each id is built again on its first show.
    screenObjs_.clear();
    popupObjs_.clear();
    previousScreenIds_.clear();
    currentScreenId = UIScreenId::None;
    currentPopupId = UIPopupId::None;
    previousPopupId = UIPopupId::None;
    currentPopup_.Reset();
    connectingWidget_.Reset();
    if (connectingSpinnerTemplate && canvas) {
        // The spinner is made ahead of need and kept hidden, so showing it is only a switch.
        // Without a canvas or template the reference stays empty and the spinner calls do nothing.
        auto* spinner = engine::Instantiate(connectingSpinnerTemplate, canvas);
        spinner->SetActive(false);
        connectingWidget_ = spinner;
    }
}

// Nothing is built in advance: ShowTooltip makes a tooltip when its id is first asked for.
void UIManager::InitTooltips() {
    tooltipObjs_.clear();
}

// ------------------------------------------------------------------ screens

void UIManager::ShowScreen(UIScreenId screenId, bool keepPrevious, bool keepPreviousVisible) {
    if (screenId == UIScreenId::None || screenId == currentScreenId) return;
    // The view is looked up again after the attempt to build it, so one check covers a missing
    // template and a template without a UIScreen.
    if (!GetScreen(screenId) && uiCanvas_) {
        auto data = std::find_if(screensData.begin(), screensData.end(),
                                 [screenId](const UIScreenData& d) { return d.id == screenId; });
        if (data != screensData.end() && data->screenTemplate) {
            // The template is deactivated before it is copied, so the copy is made inactive and
            // wakes only when it is shown, with its id set.
            engine::ObjectTemplate inactive{data->screenTemplate.name,
                                            [build = data->screenTemplate.build](engine::GameObject& root) {
                                                build(root);
                                                root.SetActive(false);
                                            }};
            auto* object = engine::Instantiate(inactive, uiCanvas_.Get());
            if (auto* screen = object->GetComponent<UIScreen>()) {
                screen->screenId = screenId;
                screenObjs_.emplace_back(screenId, screen);
            }
        }
        // A screen this build has no view for: leaving the current one would strand the player on
        // an empty canvas with no way back.
        if (!GetScreen(screenId)) {
            DebugLogs::LogWarning("UIManager.ShowScreen(): no screen for id " +
                                  std::string(engine::EnumToName(screenId)));
            return;
        }
    }
    // The history works as a stack. Going from A to B with keepPrevious pushes A, and
    // HideScreen(B) pops it again; going without it drops the whole history, so there is no way
    // back past B.
    if (keepPrevious)
        previousScreenIds_.push_back(currentScreenId);
    else
        previousScreenIds_.clear();
    ChangeScreen(screenId, currentScreenId, keepPreviousVisible);
}

// Either id may be None or have no view, and that half of the change is then skipped. The current
// id is written last, so code that runs as the new screen is activated still reads the old one.
void UIManager::ChangeScreen(UIScreenId screenId, UIScreenId previous, bool keepPreviousVisible) {
    if (!keepPreviousVisible)
        if (auto* old = GetScreen(previous)) old->gameObject()->SetActive(false);
    if (auto* screen = GetScreen(screenId)) screen->gameObject()->SetActive(true);
    currentScreenId = screenId;
}

void UIManager::HideScreen(UIScreenId screenId) {
    if (screenId != currentScreenId) {
        // A screen left visible under the current one closes alone; the way back stays as it is.
        if (auto* screen = GetScreen(screenId)) screen->gameObject()->SetActive(false);
        OnCloseScreen.Raise(screenId);
        return;
    }
    // With an empty history the way back is None: the screen is hidden and nothing takes its
    // place.
    UIScreenId back = UIScreenId::None;
    if (!previousScreenIds_.empty()) {
        back = previousScreenIds_.back();
        previousScreenIds_.pop_back();
    }
    ChangeScreen(back, screenId, false);
    // Raised after the change, so a listener that asks for the current screen gets the one
    // returned to.
    OnCloseScreen.Raise(screenId);
}

UIScreen* UIManager::GetScreen(UIScreenId screenId) const {
    return Find(screenObjs_, screenId);
}

UIPopup* UIManager::GetPopup(UIPopupId popupId) const {
    return Find(popupObjs_, popupId);
}

// Several screens can be active at once, because a screen may be shown with the previous one left
// visible. They come in the order they were created, which need not be the order they were shown.
std::vector<UIScreen*> UIManager::GetActiveScreens() const {
    std::vector<UIScreen*> active;
    for (auto& [id, ref] : screenObjs_)
        if (auto* screen = ref.Get(); screen && screen->gameObject()->activeSelf()) active.push_back(screen);
    return active;
}

// ------------------------------------------------------------------ popups

UIPopup* UIManager::GetOrCreatePopup(UIPopupId popupId) {
    // A popup made earlier is reused with whatever state it was left in; ShowGenericPopup
    // therefore clears it before filling it.
    if (auto* popup = GetPopup(popupId)) return popup;
    if (!uiCanvas_) return nullptr;
    auto data = std::find_if(popupsData.begin(), popupsData.end(),
                             [popupId](const UIPopupData& d) { return d.id == popupId; });
    if (data == popupsData.end() || !data->popupTemplate) return nullptr;
    // The copy keeps the template's active state: an active one has woken before its id is set.
    auto* object = engine::Instantiate(data->popupTemplate, uiCanvas_.Get());
    auto* popup = object->GetComponent<UIPopup>();
    if (!popup) return nullptr;
    popup->popupId = popupId;
    popupObjs_.emplace_back(popupId, popup);
    return popup;
}

UIPopup* UIManager::ShowPopup(UIPopupId popupId, bool hideCurrent, bool) {
    if (popupId == UIPopupId::None || popupId == currentPopupId) return nullptr;
    // Checked before the current popup is hidden: a popup with no view leaves the current one up.
    if (!GetPopup(popupId) && !(uiCanvas_ && HasTemplate(popupsData, popupId))) {
        DebugLogs::LogWarning("UIManager.ShowPopup(): no popup for id " +
                              std::string(engine::EnumToName(popupId)));
        return nullptr;
    }
    // Taken before the hide below, since HidePopup sets the current id to None. With A up and B
    // asked for, this keeps A as the previous popup.
    previousPopupId = currentPopupId;
    // The forced flag tells listeners that the popup made room for another, and it keeps HidePopup
    // from bringing back a network error in between.
    if (hideCurrent)
        if (auto* current = currentPopup_.Get()) HidePopup(current->popupId, true);
    auto* popup = GetOrCreatePopup(popupId);
    if (!popup) return nullptr;
    popup->gameObject()->SetActive(true);
    // The last sibling is drawn on top, so a reused popup has to be moved above views created
    // after it.
    popup->gameObject()->SetAsLastSibling();
    currentPopupId = popupId;
    currentPopup_ = popup;
    return popup;
}

void UIManager::HidePopup(UIPopupId popupId, bool forced) {
    bool wasActive = false;
    // Closed by the player, a network error is being answered: its action sends what it held.
    bool answersNetworkError = false;
    if (auto* popup = GetPopup(popupId)) {
        if (auto* generic = dynamic_cast<GenericPopup*>(popup))
            answersNetworkError = IsNetworkError(popupId, generic->popupProperties.get());
        popup->DisableHighlights();
        // The state is read before the switch: hiding a popup that is already hidden raises no
        // close event, so repeated calls do not run the close flows twice.
        wasActive = popup->gameObject()->activeSelf();
        if (wasActive) popup->gameObject()->SetActive(false);
    }
    // Hiding another popup leaves the current one current, and the next hide-current still finds it.
    if (popupId == currentPopupId) {
        // Cleared before the event is raised. Otherwise a listener that shows the same popup again
        // would be turned away by ShowPopup as already current.
        currentPopupId = UIPopupId::None;
        currentPopup_.Reset();
    }
    // Listeners run before the restore below. If one of them shows the next popup, that popup is
    // current and the restore leaves it alone.
    if (wasActive) OnClosePopup.Raise(popupId, forced);
    if (wasActive && !forced && !answersNetworkError) RestoreNetworkErrorIfNeeded();
}

// Unlike ShowPopup, this accepts the id that is already current, so an open popup can be filled
// with new properties. When both flags are set, hideAll takes the place of hideCurrent.
void UIManager::ShowGenericPopup(UIPopupId popupId, std::shared_ptr<const GenericPopupProperties> properties,
                                 bool hideCurrent, bool hideAll) {
    previousPopupId = currentPopupId;
    if (hideAll && !popupObjs_.empty()) {
        // The ids are copied first because each hide may raise a close event, and a listener that
        // creates a popup would grow the list while it is being walked.
        std::vector<UIPopupId> ids;
        for (auto& [id, ref] : popupObjs_) ids.push_back(id);
        for (auto id : ids) HidePopup(id, true);
    } else if (hideCurrent) {
        if (auto* current = currentPopup_.Get()) HidePopup(current->popupId, true);
    }
    // The cast of a null pointer is null too, so the check below covers both a popup that could
    // not be made and one that is not generic.
    auto* generic = dynamic_cast<GenericPopup*>(GetOrCreatePopup(popupId));
    if (!generic) return;
    generic->Clear();
    // Shown before it is filled: a popup that reacts to being shown sees no properties yet.
    generic->gameObject()->SetActive(true);
    generic->gameObject()->SetAsLastSibling();
    // Must stand before SetProperties: the move there leaves this pointer empty, and there would
    // be no error to remember.
    RememberNetworkError(popupId, properties);
    generic->SetProperties(std::move(properties));
    currentPopupId = popupId;
    currentPopup_ = generic;
    // Called once the error popup is recorded as current, so the flows it may end see it in place.
    if (popupId == UIPopupId::ErrorPopup) OnErrorPopupShownDuringFlows();
}

void UIManager::ShowPopupWithDelay(float delay, UIPopupId popupId, bool hideCurrent) {
    StartCoroutine(ShowPopupAfter(delay, popupId, hideCurrent));
}

// The checks of ShowPopup run when the delay is over, not at the request. If the popup is already
// current by then, or has no template, nothing is shown.
engine::Coroutine UIManager::ShowPopupAfter(float delay, UIPopupId popupId, bool hideCurrent) {
    co_await engine::WaitForSeconds(delay);
    ShowPopup(popupId, hideCurrent, false);
}

void UIManager::RememberNetworkError(UIPopupId popupId,
                                     const std::shared_ptr<const GenericPopupProperties>& properties) {
    // A newer network error replaces the remembered one; other popups leave it untouched.
    if (IsNetworkError(popupId, properties.get())) lastNetworkError_ = properties;
}

// Brings the remembered error back only when no popup is current and the recovery still awaits the
// player. An error that has been dealt with thus stays away although it is still stored.
void UIManager::RestoreNetworkErrorIfNeeded() {
    if (!lastNetworkError_ || currentPopupId != UIPopupId::None) return;
    auto* recovery = RecoveryPrompts::Current();
    if (!recovery || !recovery->AwaitsPlayer()) return;
    // Passes a copy of the shared pointer, so the error stays remembered and can return more than
    // once.
    ShowGenericPopup(UIPopupId::ErrorPopup, lastNetworkError_, false, false);
}

// ------------------------------------------------------------------ spinner and tooltips

void UIManager::ShowConnectingWidget() {
    if (auto* spinner = connectingWidget_.Get()) {
        spinner->SetActive(true);
        // Moved to the end so that the spinner covers popups shown since it was made.
        spinner->SetAsLastSibling();
    }
}

void UIManager::HideConnectingWidget() {
    if (auto* spinner = connectingWidget_.Get()) spinner->SetActive(false);
}

bool UIManager::IsConnectingWidgetShown() const {
    auto* spinner = connectingWidget_.Get();
    // Reads the spinner's own switch, not whether the canvas above it is active.
    return spinner && spinner->activeSelf();
}

void UIManager::ShowTooltip(TooltipId tooltipId, bool hideOthers) {
    // This hides the requested tooltip as well, which stops its pending hide timers. An autohide
    // tooltip of 3 seconds, shown at 0 and again at 2, then closes at 5; without hideOthers the
    // first timer still closes it at 3.
    if (hideOthers) HideAllToolips();
    auto* tooltip = GetTooltip(tooltipId);
    if (!tooltip && uiCanvas_) {
        auto data = std::find_if(tooltipData.begin(), tooltipData.end(),
                                 [tooltipId](const TooltipData& d) { return d.id == tooltipId; });
        if (data != tooltipData.end() && data->tooltipTemplate) {
            auto* object = engine::Instantiate(data->tooltipTemplate, uiCanvas_.Get());
            // Registered only when the copy carries a TooltipWidget; later calls find it by id and
            // build nothing.
            if ((tooltip = object->GetComponent<TooltipWidget>())) {
                tooltip->tooltipId = tooltipId;
                tooltipObjs_.emplace_back(tooltipId, tooltip);
            }
        }
    }
    if (tooltip) tooltip->Show(true);
}

// Reaches the tooltips built since the last scene load, through their own Show, so that their
// timers are stopped along with the view.
void UIManager::HideAllToolips() {
    for (auto& [id, ref] : tooltipObjs_)
        if (auto* tooltip = ref.Get()) tooltip->Show(false);
}

// Does not build the tooltip: null also means that it has not been shown in this scene yet.
TooltipWidget* UIManager::GetTooltip(TooltipId tooltipId) const {
    return Find(tooltipObjs_, tooltipId);
}
