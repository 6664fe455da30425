#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/store/iap_records.h"

class IAPManager;

// One price badge of a product button.
struct BadgeElement {
    GlobalEnums::StoreOfferType type = GlobalEnums::StoreOfferType::Price;
    engine::Ref<engine::GameObject> badgeHolder;
    engine::Ref<engine::Image> backgroundColor;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> oldPriceText;
    engine::Ref<engine::Text> promoText;
};

// A roll pack for sale, on the store screen and in the keep-playing popup: its picture, sticker,
// amount and price badge, and the buy button, locked while any purchase is under way.
class InstantRollsButton : public engine::Component {
public:
    static constexpr const char* currencySign = "$";

    GlobalEnums::LayoutType layoutType = GlobalEnums::LayoutType::Horizontal;
    engine::Ref<engine::Image> offerFrameImage;
    engine::Ref<engine::Image> offerNoFrameImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> promoImage;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Button> button;
    std::vector<BadgeElement> badgeElements;
    std::optional<IapProductData> configData;

    void SetConfig(const IapProductData& product);
    void CreateButton();
    void OnButtonClick();

    // "Popular", "Best Offer", "Mega Offer" or empty.
    static std::string GetOfferType(std::string_view promotion);
    static engine::Color GetOfferColor(std::string_view productId);
    // The analytics labels of a product id and of a view; empty for ones not in the tables.
    static std::string ProductLabel(std::string_view productId);
    static std::string ViewLabel(std::string_view gameView);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Lock();
    void Unlock();
    void OnBuyError(const std::string&) { Unlock(); }
    void OnValidated(int) { Unlock(); }
    engine::Ref<IAPManager> subscribedStore_;
};
