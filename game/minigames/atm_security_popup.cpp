/*
 * Lists the attacks on the player's ATM and offers revenge on the attackers. Enabling the popup
 * empties it and asks for the list; the answer settles whether revenge is available and builds the
 * entries from the template. Until revenge is available, Update keeps the countdown fresh and then
 * opens the buttons. A tap asks for a rewarded video, after which the entry records its target in
 * pendingRevengeUid_ and starts the revenge; the matching answer leads to the attack scene. While
 * that uid is set, the popup goes on listening even when hidden.
 */
#include "game/minigames/atm_security_popup.h"

#include <algorithm>

#include "engine/core/app.h"
#include "game/core/money_text.h"
#include "game/core/server_time.h"
#include "game/core/texture_cache_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/hud/currency_widget.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

void SetShown(const engine::Ref<engine::Localize>& text, bool shown) {
    if (auto* t = text.Get()) t->gameObject()->SetActive(shown);
}

// "\u00A0" in UTF-8.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

}  // namespace

// ---------------------------------------------------------------- one entry

void ATMSecurityEntry::Awake() {
    if (auto* text = attackText.Get()) text->onLocalize.Add(this, &ATMSecurityEntry::OnUpdateAttackText);
}

void ATMSecurityEntry::SetData(const AttackUserData& data) {
    attackUserData = data;
    // New data arms the revenge button again, whatever became of an earlier tap.
    revengeAsked_ = false;
    UpdateUI();
}

void ATMSecurityEntry::UpdateUI() {
    if (!attackUserData) return;
    // Localizing again raises onLocalize, where OnUpdateAttackText fills in the name and the
    // amount, so attackUserData has to be set before this.
    if (auto* text = attackText.Get()) text->OnLocalize();
    const auto& profile = attackUserData->profile;
    const std::string picture = profile ? profile->profileImageUrl.value_or("") : "";
    // The icon keeps its present image when there is no picture address or the address is refused.
    if (auto* icon = playerIcon.Get(); icon && !picture.empty()) {
        if (!Utils::IsHttpsAddress(picture))
            DebugLogs::LogWarning("[attk] attacker's picture not fetched: not an https address");
        else if (auto* cache = TextureCacheManager::Instance())
            cache->SetTextureForSprite(icon, picture);
    }
    // The age is held at 0 or more: an attack stamped 1005 while the server clock reads 1000 gives
    // 0 instead of -5.
    if (auto* time = timeText.Get())
        time->SetText(ServerTime::GetPastTimeAsString(std::max<int64_t>(0, ServerTime::Current() - attackUserData->attackTime)));
}

void ATMSecurityEntry::OnUpdateAttackText(std::string& translation) {
    if (!attackText || !attackUserData || !attackUserData->profile || translation.empty()) return;
    const std::string name = attackUserData->profile->firstName.value_or("");
    // An attacker with no first name, or an empty one, is shown under kUnknownName.
    TextPlaceholders::Fill(translation, "{player_name}", name.empty() ? std::string(kUnknownName) : name);
    TextPlaceholders::Fill(translation, "{amount_stolen}", MoneyFormat::CentsDecimal(attackUserData->stolenAtmCash));
    for (int i = 0; i < kTrailingSpaces; ++i) translation += kNoBreakSpace;
}

void ATMSecurityEntry::SetRevengeAvailable(bool available) {
    bool shown = available;
    // A known profile must also be "ACTIVE" for the button to show. An entry without a profile
    // follows the popup's availability alone.
    if (attackUserData && attackUserData->profile) shown = shown && attackUserData->profile->status == "ACTIVE";
    if (auto* button = revengeButton.Get()) button->SetActive(shown);
}

void ATMSecurityEntry::OnRevengeButton() {
    auto* ads = AdsManager::Instance();
    // revengeAsked_ stops a second tap on this entry while its video is on the way; the popup's
    // check below stops a tap on any entry while a revenge is already waiting for its answer.
    if (!ads || revengeAsked_) return;
    if (auto* popup = securityPopup.Get(); popup && popup->RevengePending()) return;
    revengeAsked_ = true;
    // The callbacks may run after the list has been rebuilt and this entry destroyed, so they hold
    // a Ref and check it instead of capturing the raw pointer.
    engine::Ref<ATMSecurityEntry> self = this;
    ads->ShowRewardedVideo(
        kRevengePlacement,
        [self] {
            if (auto* entry = self.Get()) entry->OnAdPlacementShown();
        },
        // Without a video nothing started: the button may be tapped again.
        [self] {
            if (auto* entry = self.Get()) entry->revengeAsked_ = false;
        },
        false);
}

void ATMSecurityEntry::OnAdPlacementShown() {
    auto* player = PlayerManager::Instance();
    if (!player || !attackUserData) return;
    const std::string target = attackUserData->uid.value_or("");
    // The target is recorded before the request goes out, because OnRevengeStartComplete ignores
    // an answer when no uid is pending.
    if (auto* popup = securityPopup.Get()) popup->OnRevengeRequested(target);
    player->StartRevenge(target);
}

// ---------------------------------------------------------------- the list

void ATMSecurityPopup::Awake() {
    if (auto* text = descRevengeNotAvailableText.Get())
        text->onLocalize.Add(this, &ATMSecurityPopup::OnUpdateDescRevengeNotAvailableText);
}

void ATMSecurityPopup::OnEnable() {
    // Keeps Update idle until the new list has arrived.
    gotAttacksList = false;
    ClearItems();
    auto* player = PlayerManager::Instance();
    if (!player) return;
    player->OnGetAttacksListComplete.Add(this, &ATMSecurityPopup::OnGetAttacksListComplete);
    // Still listening when a revenge asked for before the popup was hidden is on its way.
    player->OnRevengeStartComplete.Remove(this, &ATMSecurityPopup::OnRevengeStartComplete);
    player->OnRevengeStartComplete.Add(this, &ATMSecurityPopup::OnRevengeStartComplete);
    subscribedPlayer_ = player;
    // Asked for last, once the listeners are in place, so that the answer cannot come before them.
    player->GetAttacksList();
}

void ATMSecurityPopup::OnDisable() {
    auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get());
    if (player) player->OnGetAttacksListComplete.Remove(this, &ATMSecurityPopup::OnGetAttacksListComplete);
    // A revenge on its way when an error popup hid the list (its answer lost, sent again after
    // "Try Again") has started an attack on the server, paid for by the player's video: its answer
    // still opens that attack.
    if (pendingRevengeUid_) return;
    if (player) player->OnRevengeStartComplete.Remove(this, &ATMSecurityPopup::OnRevengeStartComplete);
    subscribedPlayer_.Reset();
}

void ATMSecurityPopup::ClearItems() {
    if (auto* parent = itemsParent.Get())
        for (const auto& child : parent->children()) engine::Destroy(child.get());
    entries.clear();
}

void ATMSecurityPopup::OnGetAttacksListComplete() {
    gotAttacksList = true;
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Read before UpdateUI, since the description texts and the new entries' buttons take their
    // state from it.
    revengeAvailable = player->IsRevengeAvailable();
    UpdateUI();
    player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("ATM Alerts")}});
}

void ATMSecurityPopup::UpdateUI() {
    UpdateAlarms();
    UpdateDescText();
    SetItems();
}

void ATMSecurityPopup::UpdateAlarms() {
    if (auto* alarms = alarmsWidget.Get()) alarms->TryUpdateCurrencyUI(false);
}

void ATMSecurityPopup::UpdateDescText() {
    SetShown(descRevengeAvailableText, revengeAvailable);
    SetShown(descRevengeNotAvailableText, !revengeAvailable);
}

void ATMSecurityPopup::SetItems() {
    ClearItems();
    auto* player = PlayerManager::Instance();
    engine::GameObject* parent = itemsParent.Get();
    // The old entries are already gone here, so a missing report or template leaves the list empty
    // rather than out of date.
    if (!player || !player->atmAttackReportData || !parent || !atmSecurityEntryTemplate) return;
    for (const auto& attack : player->atmAttackReportData->attacks) {
        engine::GameObject* copy = engine::Instantiate(atmSecurityEntryTemplate, parent);
        auto* entry = copy ? copy->GetComponent<ATMSecurityEntry>() : nullptr;
        if (!entry) continue;
        entry->securityPopup = this;
        entry->SetData(attack);
        // Comes after SetData because the button also depends on the status in the attacker's
        // profile.
        entry->SetRevengeAvailable(revengeAvailable);
        entries.emplace_back(entry);
    }
}

void ATMSecurityPopup::Update() {
    // Work is done each frame only between the list's arrival and the moment revenge becomes
    // available. Localizing the text again is what moves its timer on.
    if (!gotAttacksList || revengeAvailable) return;
    if (auto* text = descRevengeNotAvailableText.Get()) text->OnLocalize();
    auto* player = PlayerManager::Instance();
    revengeAvailable = player && player->IsRevengeAvailable();
    if (!revengeAvailable) return;
    UpdateDescText();
    // The entries are switched in place, so the list is not built anew when the wait ends.
    for (auto& ref : entries)
        if (auto* entry = ref.Get()) entry->SetRevengeAvailable(true);
}

void ATMSecurityPopup::OnUpdateDescRevengeNotAvailableText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (!descRevengeNotAvailableText || !player || !player->atmAttackReportData || translation.empty()) return;
    // With the next revenge at 1300 and the server clock at 1240, 60 are left; once the time has
    // passed the timer stays at 0.
    const int64_t left = std::max<int64_t>(0, player->atmAttackReportData->nextRevengeTime - ServerTime::Current());
    TextPlaceholders::Fill(translation, "{timer}", ServerTime::GetTimeAsString(left));
}

void ATMSecurityPopup::OnRevengeRequested(const std::string& targetUid) { pendingRevengeUid_ = targetUid; }

void ATMSecurityPopup::OnRevengeStartComplete() {
    // Only the answer to this list's own request moves on, and only with the session it started.
    if (!pendingRevengeUid_) return;
    const std::string target = *pendingRevengeUid_;
    // Cleared before the checks below, so an answer that brings no matching session still ends the
    // wait and another revenge can be asked for.
    pendingRevengeUid_.reset();
    auto* player = PlayerManager::Instance();
    // The session must be against the attacker that was tapped; an answer that left another
    // opponent in varnelData opens nothing.
    if (!player || !player->atmAttackMinigameSessionUpdateData || !player->varnelData ||
        player->varnelData->uid != target)
        return;
    // Hidden under an error popup meanwhile: the list comes back for the attack's transition.
    if (!isActiveAndEnabled())
        if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::ATMSecurityPopup, true);
    TriggerAttackMinigame();
}

void ATMSecurityPopup::TriggerAttackMinigame() {
    if (auto* player = PlayerManager::Instance()) {
        player->EnterATMAttackMinigame();
        player->TrackEvent("Varnel Attacked", PropertyTable{{"Trigger", std::string("Revenge")},
                                                            {"Source", std::string("Player")},
                                                            {"Attacker", player->GetPlayerId()}});
    }
    if (auto* ui = UIManager::Instance()) {
        // The attack's screen is queued and the start sequence ended before the transition begins,
        // so both are settled when the scene change starts.
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATMAttackMinigame);
        ui->EndSessionStartSequence(true);
    }
    if (auto* loader = attackSceneLoader.Get()) loader->StartTransition();
}
