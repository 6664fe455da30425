/*
 * Formats prices for the store views and names the place an offer was opened from.
 */
#include "game/store/store_view_texts.h"

#include <charconv>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace StoreViewTexts {

namespace {
// The shortest form is not padded to two decimals: 4.5 gives "4.5". A failed conversion gives "0".
std::string Number(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}
}  // namespace

std::string Price(float dollars) {
    return kCurrencySign + Number(dollars);
}

std::string OldPrice(float dollars) {
    return "<s>" + Price(dollars) + "</s>";
}

std::string OfferSource() {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    auto* session = GameplayManager::Instance();
    if (ui && player && session && ui->CurrentScreenId() == GlobalEnums::UIScreenId::Gameplay) {
        // A world without a display name falls through to "Homepage", as does a missing manager.
        const std::string name = player->GetWorldFriendlyName(session->WorldId());
        if (!name.empty()) return name;
    }
    return "Homepage";
}

}  // namespace StoreViewTexts
