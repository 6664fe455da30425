/*
 * Lists the tourneys open to join and carries a tap on Play through to the tourney's scene. Play
 * first checks the rolls, then may show an interstitial, then sends the join; the answer loads the
 * scene or marks the tourney inactive. A player short of rolls enters the out-of-rolls sequence
 * instead, a chain of popups where each close event decides the next step and
 * `outOfRollsFlowStarted` tells whether the chain is running. Listeners last as long as the tab is
 * enabled, except the one for a join already sent.
 */
#include "game/competitions/varnels_cash_tourneys_tab.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/ui/rect_transform.h"
#include "game/competitions/row_container.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/store/iap_manager.h"
#include "game/store/reward_order_records.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/ui_manager.h"

namespace {
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

// A term without a translation is shown as the term itself rather than as an empty text.
std::string Translation(const std::string& term) { return engine::Localization::GetTerm(term).value_or(term); }
}  // namespace

// Null when there is no plugins manager or no such plugin; callers then go on without ads.
IronSourcePlugin* VarnelsCashScreenTourneysTab::AdPlugin() {
    auto* plugins = PluginsManager::Instance();
    return plugins ? plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource) : nullptr;
}

// ------------------------------------------------------------------ shown and hidden

void VarnelsCashScreenTourneysTab::OnEnable() {
    // Listeners are in place before the list is requested, so its answer is heard.
    Subscribe(true);
    if (auto* player = PlayerManager::Instance()) player->GetAvailableTourneys();
    DestroyRows();
}

void VarnelsCashScreenTourneysTab::OnDisable() {
    // Has to run while `joinPending_` still holds its value, because that flag decides whether the
    // join answer's listener survives the hiding.
    Subscribe(false);
    // An interstitial that closes later, wherever it was shown, joins nothing.
    DropInterstitialListener();
    // The sequence's popups are no longer heard: it ends here rather than wake on a later close.
    if (outOfRollsFlowStarted) EndOutOfRollsSequence();
}

void VarnelsCashScreenTourneysTab::Subscribe(bool on) {
    // Repeated calls with the same value do nothing, so no listener is added twice.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (auto* player = PlayerManager::Instance()) {
        if (on) {
            player->OnGetAvailableTourneysComplete.Add(this, &VarnelsCashScreenTourneysTab::OnGetAvailableTourneysComplete);
            player->OnJoinTourneyNotActive.Add(this, &VarnelsCashScreenTourneysTab::OnJoinTourneyNotActive);
        } else {
            player->OnGetAvailableTourneysComplete.Remove(this, &VarnelsCashScreenTourneysTab::OnGetAvailableTourneysComplete);
            player->OnJoinTourneyNotActive.Remove(this, &VarnelsCashScreenTourneysTab::OnJoinTourneyNotActive);
        }
    }
    // A join already sent keeps its answer's listener: the rolls are paid and the session exists.
    SubscribeJoinAnswer(on || joinPending_);
    if (auto* store = IAPManager::Instance()) {
        if (on)
            store->OnIapGetProductsComplete.Add(this, &VarnelsCashScreenTourneysTab::OnIapGetProductsComplete);
        else
            store->OnIapGetProductsComplete.Remove(this, &VarnelsCashScreenTourneysTab::OnIapGetProductsComplete);
    }
    if (auto* ui = UIManager::Instance()) {
        if (on)
            ui->OnClosePopup.Add(this, &VarnelsCashScreenTourneysTab::OnClosePopup);
        else
            ui->OnClosePopup.Remove(this, &VarnelsCashScreenTourneysTab::OnClosePopup);
    }
}

void VarnelsCashScreenTourneysTab::SubscribeJoinAnswer(bool on) {
    if (on == joinAnswerSubscribed_) return;
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The flag changes only once a player manager was found, so it matches what is really
    // registered and a later call can try again.
    joinAnswerSubscribed_ = on;
    if (on)
        player->OnJoinTourneyComplete.Add(this, &VarnelsCashScreenTourneysTab::OnJoinTourneyComplete);
    else
        player->OnJoinTourneyComplete.Remove(this, &VarnelsCashScreenTourneysTab::OnJoinTourneyComplete);
}

// ------------------------------------------------------------------ the rows

void VarnelsCashScreenTourneysTab::OnGetAvailableTourneysComplete() {
    // A new list replaces what was learned from refused joins. The ids are cleared before
    // UpdateUI, or those tourneys would still be left out of the new rows.
    inactiveTourneyIds.clear();
    UpdateUI();
    auto* onboarding = OnboardingManager::Instance();
    // Checked after UpdateUI, so the rows already exist when the hint is considered.
    if (onboarding && onboarding->IsOnboardingDone())
        onboarding->CheckShowHint(GlobalEnums::OnboardingEventType::TourneyScreen);
}

void VarnelsCashScreenTourneysTab::UpdateUI() {
    DestroyRows();
    CreateRows();
}

void VarnelsCashScreenTourneysTab::DestroyRows() {
    RowContainer::Clear(availableTourneyItemsParent.Get(), {});
    // The pointer leads to one of the rows just cleared, so it must not outlive them.
    freeTourney = nullptr;
}

void VarnelsCashScreenTourneysTab::CreateRows() {
    auto* player = PlayerManager::Instance();
    auto* parent = availableTourneyItemsParent.Get();
    if (!player || !player->availableTourneys || !parent || !availableTourneyEntryTemplate) return;
    for (const auto& tourney : *player->availableTourneys) {
        const std::string id = tourney.templateId.value_or("");
        // Tourneys refused as not active are left out until the next list arrives.
        if (std::find(inactiveTourneyIds.begin(), inactiveTourneyIds.end(), id) != inactiveTourneyIds.end())
            continue;
        auto* go = engine::Instantiate(availableTourneyEntryTemplate, parent);
        auto* row = go ? go->GetComponent<TourneyAvailableEntry>() : nullptr;
        if (!row) continue;
        // When several tourneys are free, the last one in the list is kept.
        if (tourney.freeEntry) freeTourney = row;
        row->SetData(tourney, this);
    }
}

// ------------------------------------------------------------------ the prize table and Play

void VarnelsCashScreenTourneysTab::OnEntryTourneyButton(const std::optional<TourneyData>& data) {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!data || !ui || !player) return;
    player->selectedAvailableTourneyData = data;
    ui->ShowPopup(UIPopupId::TourneyPrizePoolPopup, true);
}

// A free entry costs nothing, so it needs no rolls.
bool VarnelsCashScreenTourneysTab::CheckPlayAllowed(const std::optional<TourneyData>& data) {
    if (!data) return false;
    if (data->freeEntry) return true;
    auto* player = PlayerManager::Instance();
    // The balance may equal the fee: with a fee of 50, 50 rolls are enough and 49 are not. Without
    // a player manager the answer is no.
    return player && player->playerData.balance.rolls >= data->entryFee;
}

void VarnelsCashScreenTourneysTab::OnPlayTourneyButton(const std::optional<TourneyData>& data,
                                                       const std::string& source) {
    // Kept because the flow may go on after this call returns: the out-of-rolls popups check
    // `lastSelectefTourneyData` when they close, and the ad's callbacks join with
    // `joinTourneyData` and its source.
    lastSelectefTourneyData = data;
    joinTourneyData = data;
    joinTourneySource = source;
    if (!data) return;
    // Checked before the ad, so a player who cannot pay the fee is not made to watch one first.
    if (!CheckPlayAllowed(data)) {
        StartOutOfRollsSequence();
        return;
    }
    if (data->interstitialRequired) {
        // Without the ad plugin the join goes ahead, as it does when no interstitial is ready.
        if (auto* plugin = AdPlugin()) {
            const PropertyTable extras{{"Tournament Name", data->name.value_or("")}};
            if (plugin->GetNextInterstitialAd(kInterstitialPlacement, extras)) {
                // Removing old listeners first keeps a repeated tap from registering twice. The
                // new ones and the pending flag are set before the ad is shown, so an answer that
                // comes at once is still taken.
                DropInterstitialListener();
                plugin->OnInterstitialVideoViewed.Add(this, &VarnelsCashScreenTourneysTab::OnViewedInterstitialAdPlacement);
                plugin->OnInterstitialVideoFailed.Add(this, &VarnelsCashScreenTourneysTab::OnInterstitialAdFailed);
                interstitialPending_ = true;
                plugin->ShowInterstitialAd(kInterstitialPlacement, extras);
                return;
            }
        }
    }
    // Reached when no interstitial is required or none could be shown; otherwise the ad's
    // callbacks make this call.
    JoinTourney(*data, source);
}

void VarnelsCashScreenTourneysTab::DropInterstitialListener() {
    // Cleared before the plugin is looked up, so the callbacks ignore an ad event even if the
    // listeners could not be removed.
    interstitialPending_ = false;
    if (auto* plugin = AdPlugin()) {
        plugin->OnInterstitialVideoViewed.Remove(this, &VarnelsCashScreenTourneysTab::OnViewedInterstitialAdPlacement);
        plugin->OnInterstitialVideoFailed.Remove(this, &VarnelsCashScreenTourneysTab::OnInterstitialAdFailed);
    }
}

void VarnelsCashScreenTourneysTab::OnViewedInterstitialAdPlacement() {
    if (!interstitialPending_) return;
    // Listening ends before the join, so a second event from the same ad cannot join again.
    DropInterstitialListener();
    if (joinTourneyData) JoinTourney(*joinTourneyData, joinTourneySource);
}

// The ad could not play: the player still gets the tourney they asked for.
void VarnelsCashScreenTourneysTab::OnInterstitialAdFailed() {
    if (!interstitialPending_) return;
    DropInterstitialListener();
    DebugLogs::Log("[tourney] the interstitial before the join failed to play; joining without it");
    if (joinTourneyData) JoinTourney(*joinTourneyData, joinTourneySource);
}

void VarnelsCashScreenTourneysTab::JoinTourney(const TourneyData& data, const std::string& source) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The selection, the pending flag and the listener are all set before the request goes out. An
    // answer finds them ready, and hiding the tab meanwhile does not drop the listener.
    player->selectedAvailableTourneyData = data;
    joinPending_ = true;
    SubscribeJoinAnswer(true);
    player->JoinTourney(data.templateId.value_or(""), data.freeEntry);

    PropertyTable properties{{"Source", source},
                             {"Entry Fee", int64_t{data.entryFee}},
                             {"Number of Players", int64_t{data.numberOfPlayers}},
                             {"Name of Tourney", data.name.value_or("")}};
    // Adds up only the prizes in the first prize's currency, since amounts in different currencies
    // cannot be summed. Prizes of 100 and 50 in that currency and 5 in another give 150. If the
    // first code is missing or unknown, the pool is reported as 0 and the type is left out.
    int64_t pool = 0;
    std::optional<std::string> prizeType;
    if (!data.prizePool.empty() && data.prizePool.front().currencyCode) {
        const std::string code = *data.prizePool.front().currencyCode;
        if (auto currency = engine::EnumFromName<GlobalEnums::CurrencyType>(code)) {
            for (const auto& prize : data.prizePool)
                if (prize.currencyCode == code) pool += prize.amount;
            prizeType = PlayerManager::GetCurrencyFriendlyName(*currency);
        }
    }
    properties.Add("Prize Pool", pool);
    if (prizeType) properties.Add("Prize Type", *prizeType);
    properties.Add("Date Entered", RewardOrders::DateText(ServerTime::Current()));
    player->TrackEvent("Entered Varnel\u2019s Cash Tournament", properties);
}

// ------------------------------------------------------------------ join answers

void VarnelsCashScreenTourneysTab::OnJoinTourneyComplete() {
    joinPending_ = false;
    // If the tab was hidden meanwhile, the listener was kept only for this answer and goes now. On
    // an enabled tab it stays for the next join.
    if (!subscribed_) SubscribeJoinAnswer(false);
    // The screen is queued before the scene load starts, so it is already waiting when the new
    // scene comes up.
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(UIScreenId::GameplayTourney);
    engine::SceneManager::LoadScene(PlayerManager::tourneyWorldId);
}

void VarnelsCashScreenTourneysTab::OnJoinTourneyNotActive(const std::string& templateId) {
    joinPending_ = false;
    if (auto* ui = UIManager::Instance()) {
        auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
        properties->title = Translation("TXT_ERROR");
        properties->message = Translation("TXT_TOURNEY_NOT_ACTIVE");
        properties->hasCloseButton = false;
        properties->button1Properties.text = Translation("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_CONTINUE");
        // Looks the UI manager up again when pressed and captures nothing, so the popup does not
        // depend on this tab still being there.
        properties->button1Properties.callback = [] {
            if (auto* u = UIManager::Instance()) u->HidePopup(UIPopupId::TourneyGenericPopup, false);
        };
        // The second button is given but disabled, which leaves the player a single choice.
        properties->button2Properties = GenericButtonProperties{};
        properties->button2Properties->enabled = false;
        ui->ShowGenericPopup(UIPopupId::TourneyGenericPopup, std::move(properties), true, false);
    }
    // The id is stored before the rebuild, which then skips that tourney's row.
    inactiveTourneyIds.push_back(templateId);
    UpdateUI();
}

// ------------------------------------------------------------------ out of rolls

void VarnelsCashScreenTourneysTab::StartOutOfRollsSequence() {
    DebugLogs::Log("[outOfRolls] StartOutOfRollsSequence()");
    // Set before the products are requested, because OnIapGetProductsComplete ignores answers
    // while the flag is off.
    outOfRollsFlowStarted = true;
    if (auto* store = IAPManager::Instance()) store->GetProductsAPI(std::nullopt);
}

void VarnelsCashScreenTourneysTab::EndOutOfRollsSequence() {
    DebugLogs::Log("[outOfRolls] EndOutOfRollsSequence()");
    outOfRollsFlowStarted = false;
}

void VarnelsCashScreenTourneysTab::OnIapGetProductsComplete() {
    // Product lists are also answered when this sequence did not ask for them; those must not open
    // the popup.
    if (!outOfRollsFlowStarted) return;
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(UIPopupId::KeepPlayingIapPopup, true);
}

void VarnelsCashScreenTourneysTab::ShowGetMoreRollsPopup() {
    auto* ui = UIManager::Instance();
    // Without a UI manager no popup could ever close and move the sequence on, so it ends here.
    if (!ui) return EndOutOfRollsSequence();
    ui->ShowPopup(UIPopupId::GetMoreRollsPopup, true);
}

// For a message popup that came up over another one, such as a cancelled purchase over
// KeepPlayingIapPopup. Its close is handled as an unforced close of the popup before it, so the
// sequence goes on from there.
void VarnelsCashScreenTourneysTab::HandlePreviousPopupClose(UIPopupId closing) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // The popup before this one is this one again when nothing else came between: nothing to redo.
    if (ui->PreviousPopupId() != closing) OnClosePopup(ui->PreviousPopupId(), false);
    // The call above may have ended the sequence, for example because the player now has enough
    // rolls, so the flag is read again.
    if (outOfRollsFlowStarted) ShowGetMoreRollsPopup();
}

// Every close is this sequence's only while it runs; the roll loop's own sequence answers its own.
void VarnelsCashScreenTourneysTab::OnClosePopup(UIPopupId popupId, bool forced) {
    if (!outOfRollsFlowStarted) return;
    auto* player = PlayerManager::Instance();
    switch (popupId) {
        // The last offer of the chain: once it closes there is nothing further to show.
        case UIPopupId::GetMoreRollsPopup:
            EndOutOfRollsSequence();
            break;
        case UIPopupId::ErrorPopup: {
            auto* ui = UIManager::Instance();
            auto* error = ui ? dynamic_cast<ErrorPopup*>(ui->GetPopup(UIPopupId::ErrorPopup)) : nullptr;
            // Only a failed or cancelled purchase belongs to the sequence and lets it continue.
            // Any other error ends it.
            const bool purchase = error && (error->activeType == ErrorType::IapError ||
                                            error->activeType == ErrorType::IapCanceled);
            if (purchase)
                HandlePreviousPopupClose(UIPopupId::ErrorPopup);
            else
                EndOutOfRollsSequence();
            break;
        }
        case UIPopupId::KeepPlayingIapPopup: {
            // A forced close decides nothing: the sequence keeps running and waits for the next
            // close event.
            if (forced) break;
            // The player may have gained rolls while the popup was open. The sequence then just
            // ends; it does not join, so Play has to be tapped again.
            if (CheckPlayAllowed(lastSelectefTourneyData)) {
                EndOutOfRollsSequence();
                break;
            }
            bool offerRuns = false;
            if (auto* store = IAPManager::Instance()) {
                const auto products = store->GetProductsForGameView("OUT_OF_ROLLS");
                // `duration` is compared with the current server time, so it acts as an end time:
                // a value of 1000 still runs at 999 and is over at 1000. Only the first product is
                // looked at.
                offerRuns = !products.empty() && products.front().duration > ServerTime::Current();
            }
            auto* ui = UIManager::Instance();
            // The timed offer is for a player with no rolls at all. Someone with 20 rolls facing a
            // fee of 50 goes straight to GetMoreRollsPopup.
            if (offerRuns && player && player->playerData.balance.rolls <= 0 && ui)
                ui->ShowPopup(UIPopupId::OutOfRollsIapPopup, true);
            else
                ShowGetMoreRollsPopup();
            break;
        }
        case UIPopupId::OutOfRollsIapPopup:
            if (forced) break;
            // An unforced close of the offer is judged like a finished purchase: enough rolls end
            // the sequence, too few lead to GetMoreRollsPopup. The forced check above does not
            // apply to PurchaseSuccessfulPopup.
            [[fallthrough]];
        case UIPopupId::PurchaseSuccessfulPopup:
            if (CheckPlayAllowed(lastSelectefTourneyData))
                EndOutOfRollsSequence();
            else
                ShowGetMoreRollsPopup();
            break;
        case UIPopupId::IapNotInitializedPopup:
            HandlePreviousPopupClose(UIPopupId::IapNotInitializedPopup);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ scrolling, for the hint

void VarnelsCashScreenTourneysTab::ScrollToEntry(TourneyAvailableEntry* entry) {
    auto* scroll = scrollRect.Get();
    if (!entry || !scroll) return;
    auto* row = engine::RectTransform::Of(entry->transform());
    auto* view = engine::RectTransform::Of(scroll->transform());
    auto* content = scroll->content.Get();
    if (!row || !view || !content) return;
    // How far the row's lower edge lies below the view when the list is at its top; the sign of
    // the row's y is dropped. A row at y -900 with height 200 in a view of 800 overshoots by 300.
    const float overshoot = std::fabs(row->anchoredPosition().y) + row->rect().height - view->rect().height;
    if (overshoot <= 0) {
        // The row fits into the view from the top, and 1 is the top of the list.
        scroll->SetVerticalNormalizedPosition(1);
        return;
    }
    // The distance the content can travel. With a content height of 1400 and a view of 800 it is
    // 600, so an overshoot of 300 gives 1 - 300/600 = 0.5, which brings the row's lower edge to
    // the view's lower edge.
    const float scrollable = content->rect().height - view->rect().height;
    // A row that overshoots a list no taller than its view: the bottom is as far as it goes.
    scroll->SetVerticalNormalizedPosition(scrollable > 0 ? std::clamp(1 - overshoot / scrollable, 0.0f, 1.0f) : 0.0f);
}

void VarnelsCashScreenTourneysTab::LockScroll(bool locked) {
    // Only vertical scrolling is switched; the list keeps its current position.
    if (auto* scroll = scrollRect.Get()) scroll->vertical = !locked;
}
