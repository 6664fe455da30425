#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_screen.h"
#include "game/ui/web_view_object.h"

// A claimed gift card: its picture and a page with its name, credentials and the server's claim
// instructions, in a web view over a rectangle of the screen.
class OrderDetailScreen : public UIScreen {
public:
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemNameText;  // not written by the screen
    engine::Ref<engine::RectTransform> webViewController;
    std::optional<Order> orderItemData;
    std::optional<RewardData> rewardData;

    void SetItem(const Order& order, const std::optional<RewardData>& item);
    void ShowWebView(const std::string& html);
    WebViewObject* webView() const { return webView_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // What an earlier order left (its page, its picture) goes before this one fills.
    void Clear();
    engine::Coroutine BuildAtEndOfFrame(uint64_t generation);
    engine::Ref<WebViewObject> webView_;
    std::shared_ptr<engine::Sprite> templateSprite_;
    uint64_t generation_ = 0;
};
