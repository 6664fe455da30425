#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/store/iap_records.h"

class IAPManager;

// Keeps a buy button locked from the start of any purchase until its outcome (bought, failed,
// cancelled or refused), while subscribed. Unlocked, the button takes purchases when `available`
// says so (always without it).
class PurchaseLock {
public:
    void Subscribe(engine::Button* button, std::function<bool()> available = {});
    void Unsubscribe();

private:
    template <class Event, class Handler>
    void Hook(Event& event, Handler handler);
    void Set(bool locked);

    engine::Ref<engine::Button> button_;
    std::function<bool()> available_;
    engine::Ref<IAPManager> store_;
    std::vector<std::function<void()>> unhook_;
};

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
    // Puts a button of the template in each slot for the product of its index, after removing the
    // buttons made before; products beyond the slots are left out.
    static void FillSlots(const engine::ObjectTemplate& view, const std::vector<engine::Ref<engine::GameObject>>& slots,
                          const std::vector<IapProductData>& products,
                          std::vector<engine::Ref<InstantRollsButton>>& buttons);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PurchaseLock lock_;
};
