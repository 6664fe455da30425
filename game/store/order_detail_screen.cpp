/*
 * Shows a claimed gift card as an HTML page in a web view, along with the reward's picture.
 * SetItem removes the previous page and picture at once, and a coroutine builds the new ones at
 * the end of the frame unless a newer order has arrived. webView_ follows the current view and is
 * emptied when that view is cleared or asks to close.
 */
#include "game/store/order_detail_screen.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/player/player_manager.h"
#include "game/store/order_page_html.h"
#include "game/store/store_picture.h"

void OrderDetailScreen::Awake() {
    if (auto* image = itemImage.Get()) templateSprite_ = image->sprite;
}

void OrderDetailScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->selectedGiftCardOrderItemData) return;
    const auto& order = *player->selectedGiftCardOrderItemData;
    SetItem(order, player->GetRewardData(order.rewardId.value_or("")));
}

void OrderDetailScreen::SetItem(const Order& order, const std::optional<RewardData>& item) {
    orderItemData = order;
    rewardData = item;
    Clear();
    StartCoroutine(BuildAtEndOfFrame(++generation_));
}

void OrderDetailScreen::Clear() {
    // The whole object goes, not just the component, since ShowWebView creates one object per
    // view.
    if (auto* old = webView_.Get()) engine::DestroyImmediate(old->gameObject());
    webView_.Reset();
    if (auto* image = itemImage.Get()) image->sprite = templateSprite_;
}

engine::Coroutine OrderDetailScreen::BuildAtEndOfFrame(uint64_t generation) {
    co_await engine::WaitForEndOfFrame();
    // An earlier SetItem from the same frame finds a higher generation here and builds nothing.
    if (generation != generation_ || !orderItemData) co_return;
    // Without its catalogue item (the store closed, say) the card's page still shows, by the
    // order's own name, so a claimed card can always be read.
    const std::string address = rewardData ? rewardData->rewardImageUrl.value_or("") : "";
    if (!address.empty())
        StartCoroutine(LoadStorePicture(itemImage, address, [this, generation] { return generation == generation_; }));
    ShowWebView(OrderPageHtml::Build(*orderItemData, rewardData));
}

void OrderDetailScreen::ShowWebView(const std::string& html) {
    auto* rectangle = webViewController.Get();
    if (!rectangle) return;
    // ShowWebView can be called without SetItem, so it removes the old view itself; otherwise two
    // pages would lie over each other.
    if (auto* old = webView_.Get()) engine::DestroyImmediate(old->gameObject());
    auto* object = engine::GameObject::Create("WebView", rectangle->gameObject());
    object->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* view = object->AddComponent<WebViewObject>();
    view->verticalScrollbar = true;
    view->horizontalScrollbar = false;
    view->spinnerWhileLoading = true;
    engine::Ref<OrderDetailScreen> self(this);
    // Once forgotten, the view is no longer returned by webView() nor destroyed by Clear. Set
    // before LoadHTML, so a close request during loading finds it.
    view->onCloseRequested = [self] {
        if (auto* screen = self.Get()) screen->webView_.Reset();
        return true;
    };
    view->LoadHTML(html);
    view->SetVisibility(true, false, 0.4f);
    webView_ = view;
}
