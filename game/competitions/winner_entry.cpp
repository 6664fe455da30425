#include "game/competitions/winner_entry.h"

#include <string>

#include "game/core/money_text.h"

void WinnerEntry::SetData(const Data& data) {
    const auto* row = dynamic_cast<const WinnerEntryData*>(&data);
    if (!row) return;
    if (auto* name = nameText.Get()) name->SetText(row->data.firstName.value_or(""));
    if (auto* amount = amountText.Get()) {
        // A gift card's value is whole dollars; every other prize is cash in cents.
        const bool giftCard = row->data.GetRewardType() == GlobalEnums::CashoutRewardType::GIFT_CARD;
        amount->SetText(giftCard ? "$" + std::to_string(row->data.winAmount) : MoneyFormat::CentsAsDollars(row->data.winAmount));
    }
}
