/*
 * Fills one pooled row of a winners list from a record and keeps its elapsed-time text current.
 * SetData writes the plain texts, picks the prize icon and the picture, stores the record and then
 * forces the time text to localise again. That text is filled in a hook on its Localize component,
 * which reads the stored record, so the record has to be in place before the refresh.
 */
#include "game/competitions/winner_entry.h"

#include "engine/core/game_object.h"
#include "engine/data/enum_names.h"
#include "game/competitions/competition_texts.h"
#include "game/core/server_time.h"
#include "game/core/utils.h"
#include "game/ui/text/text_placeholders.h"

void WinnerEntry::Awake() {
    ScrollRectPoolItem::Awake();
    if (auto* icon = playerIcon.Get()) defaultSprite = icon->sprite;
    Loc();
}

// A missing type and a text that matches no enum name both end as ATM_JACKPOT, whereas
// WinnerData::GetRewardType gives none for the same input.
GlobalEnums::CashoutRewardType WinnerEntry::IconTypeOf(const std::optional<std::string>& type) {
    auto parsed = type ? engine::EnumFromName<GlobalEnums::CashoutRewardType>(*type) : std::nullopt;
    return parsed.value_or(GlobalEnums::CashoutRewardType::ATM_JACKPOT);
}

void WinnerEntry::SetData(const Data& item) {
    // Data of another item type leaves the row exactly as it was.
    const auto* entry = dynamic_cast<const WinnerEntryData*>(&item);
    if (!entry) return;
    const WinnerData& winner = entry->data;
    if (auto* name = playerNameText.Get()) name->SetText(winner.firstName.value_or(""));
    if (auto* location = locationText.Get())
        location->SetText(Utils::GetCountryName(winner.countryCode.value_or("")));
    if (auto* cash = cashText.Get()) cash->SetText(CompetitionTexts::WinnerCashText(winner.winAmount));
    const auto kind = IconTypeOf(winner.type);
    for (auto& icon : cashoutIconTypes)
        if (auto* image = icon.icon.Get()) image->gameObject()->SetActive(icon.type == kind);
    // This has to run before the new record is stored, because `data` still holds the previous one
    // here. A reused row whose new winner has the same address keeps its picture and skips another
    // Show; an empty address takes the default sprite every time.
    if (auto* icon = playerIcon.Get()) {
        const std::string address = winner.profileImageUrl.value_or("");
        if (address.empty())
            picture_.ShowFallback(icon, defaultSprite);
        else if (!data || data->profileImageUrl.value_or("") != address)
            picture_.Show(icon, address, defaultSprite);
    }
    data = winner;
    winnerType = entry->type;
    ForceUpdateTimePastText();
}

engine::Localize* WinnerEntry::Loc() {
    if (!loc)
        if (auto* text = timePastText.Get()) loc = text->GetComponent<engine::Localize>();
    auto* found = loc.Get();
    // Awake, and each forced refresh, come through here, so the flag keeps the handler from being
    // added twice and waits until the component is found.
    if (found && !hooked_) {
        found->onLocalize.Add(this, &WinnerEntry::OnUpdateTimePastSinceCashoutText);
        hooked_ = true;
    }
    return found;
}

void WinnerEntry::ForceUpdateTimePastText() {
    if (auto* localize = Loc()) localize->OnLocalize(true);
}

void WinnerEntry::OnUpdateTimePastSinceCashoutText(std::string& translation) {
    UpdateTimePastText(translation);
}

void WinnerEntry::UpdateTimePastText(std::string& translation) {
    // The hook can run before the first SetData, when there is no record to take a time from.
    if (!timePastText || !data || translation.empty()) return;
    TextPlaceholders::Fill(translation, kTimePastPlaceholder,
                                 ServerTime::GetPastTimeAsString99H(ServerTime::Current() - data->createdAt));
}
