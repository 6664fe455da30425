/*
 * Runs the keep-playing popup: one of several layouts, its product buttons and the countdown to
 * the free refill. The first enable picks the layout from remote config, then takes the products
 * and fills the slots; this order matters because CreateButtons reads the current layout. Update
 * rebuilds the buttons when the manager's revision moves and refreshes the countdown texts, whose
 * contents come from OnUpdateFreeRollsText. That handler raises refillCame_ when the wait is over,
 * and Update then hides the texts until the next enable.
 */
#include "game/store/keep_playing_iap_popup.h"

#include <algorithm>

#include "engine/ui/text.h"
#include "game/core/server_time.h"
#include "game/core/string_constants.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/store/iap_manager.h"
#include "game/store/store_view_texts.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr float kNotReadyDelay = 0.5f;

bool VerticalLayoutNamed() {
    return RemoteConfig::GetString(StringConstants::RemoteConfigKeepPlayingPopupLayout) == "Vertical";
}

}  // namespace

// Hooks the texts of all layouts, since the one to show is not chosen until the popup is enabled.
void KeepPlayingIapPopup::Awake() {
    for (auto& layout : layouts)
        for (auto& text : layout.freeRollsTexts)
            if (auto* localize = text.Get()) localize->onLocalize.Add(this, &KeepPlayingIapPopup::OnUpdateFreeRollsText);
}

// Null before a layout is chosen or when the index is out of range. The pointer goes into the
// layouts vector, so it must not be kept across a change to it.
PopupLayout* KeepPlayingIapPopup::Current() {
    return currentLayout && *currentLayout < layouts.size() ? &layouts[*currentLayout] : nullptr;
}

// If two layouts share the type, the last one wins. If none has it, the earlier choice stays and
// its holder is switched back on.
void KeepPlayingIapPopup::SetCurrentLayout(GlobalEnums::LayoutType layoutType) {
    for (size_t i = 0; i < layouts.size(); ++i) {
        if (auto* holder = layouts[i].layoutHolder.Get()) holder->SetActive(false);
        if (layouts[i].layoutType == layoutType) currentLayout = i;
    }
    if (auto* layout = Current())
        if (auto* holder = layout->layoutHolder.Get()) holder->SetActive(true);
}

void KeepPlayingIapPopup::TakeProducts() {
    auto* store = IAPManager::Instance();
    iapProductList = store ? store->GetProductsForGameView("KEEP_PLAYING") : std::vector<IapProductData>{};
    builtRevision_ = store ? store->ProductsRevision() : 0;
}

void KeepPlayingIapPopup::CreateButtons() {
    auto* layout = Current();
    if (!layout) {
        // Without a layout there are no slots, so this call only removes the old buttons.
        InstantRollsButton::FillSlots({}, {}, {}, buttons_);
        return;
    }
    const auto& view = layout->layoutType == GlobalEnums::LayoutType::Vertical ? instantRollsButtonWideTemplate
                                                                             : instantRollsButtonTemplate;
    InstantRollsButton::FillSlots(view, layout->buttonsHoldersList, iapProductList, buttons_);
}

void KeepPlayingIapPopup::OnEnable() {
    if (auto* store = IAPManager::Instance()) {
        store->OnIapValidatePurchaseSuccess.Add(this, &KeepPlayingIapPopup::OnValidated);
        // Remembered so that OnDisable removes the handler from the very manager it was added to.
        subscribedStore_ = store;
    }
    // Undoes the hiding Update did after a refill. On the first showing no layout may be chosen
    // yet, and then this does nothing.
    if (auto* layout = Current())
        for (auto& text : layout->freeRollsTexts)
            if (auto* localize = text.Get()) localize->gameObject()->SetActive(true);
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed IAP Pop Up",
                           PropertyTable{{VerticalLayoutNamed() ? "Keep Playing Vertical" : "Keep Playing Horizontal",
                                          std::string("Out of Rolls")},
                                         {"Source", StoreViewTexts::OfferSource()}});
    auto* store = IAPManager::Instance();
    if (!store || !store->IsInitialized())
        if (auto* ui = UIManager::Instance())
            ui->ShowPopupWithDelay(kNotReadyDelay, GlobalEnums::UIPopupId::IapNotInitializedPopup, true);
    if (!firstShown_) {
        firstShown_ = true;
        // The layout the analytics name is the one shown.
        SetCurrentLayout(VerticalLayoutNamed() ? GlobalEnums::LayoutType::Vertical : GlobalEnums::LayoutType::Horizontal);
        TakeProducts();
        CreateButtons();
    }
}

void KeepPlayingIapPopup::OnDisable() {
    if (auto* store = subscribedStore_.Get())
        store->OnIapValidatePurchaseSuccess.Remove(this, &KeepPlayingIapPopup::OnValidated);
    subscribedStore_.Reset();
    // Cleared so that the next showing can announce the countdown again.
    refillCame_ = false;
}

void KeepPlayingIapPopup::Update() {
    auto* store = IAPManager::Instance();
    if (store && store->ProductsRevision() != builtRevision_) {
        TakeProducts();
        CreateButtons();
    }
    auto* layout = Current();
    if (!layout) return;
    // Localised again each frame so that the countdown moves; texts that are not active in the
    // hierarchy are skipped.
    for (auto& text : layout->freeRollsTexts)
        if (auto* localize = text.Get(); localize && localize->gameObject()->activeInHierarchy()) localize->OnLocalize(true);
    // The refill came: its announcement stays away until the next showing.
    if (refillCame_)
        for (auto& text : layout->freeRollsTexts)
            if (auto* localize = text.Get()) localize->gameObject()->SetActive(false);
}

void KeepPlayingIapPopup::OnUpdateFreeRollsText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    auto* layout = Current();
    if (!layout || layout->freeRollsTexts.empty() || !player || translation.empty()) return;
    // With a refill time of 1000 and a server time of 940 the wait is 60. At 1005 it is -5: the
    // text shows the time for 0, and refillCame_ is set.
    const int64_t wait = player->playerData.balance.refillTime - ServerTime::Current();
    TextPlaceholders::Fill(translation, "{RL}", std::to_string(player->freeRollsAmount));
    TextPlaceholders::Fill(translation, "{RL_TIME}", ServerTime::GetTimeAsString(std::max<int64_t>(0, wait)));
    if (wait <= 0) refillCame_ = true;
}
