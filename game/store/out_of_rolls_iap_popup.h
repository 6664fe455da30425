#pragma once
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/store/iap_records.h"
#include "game/store/instant_rolls_button.h"
#include "game/ui/ui_popup.h"

class IAPManager;

// A popup that sells one timed pack of a catalogue view: the out-of-rolls special, and the base of
// the starter pack. It takes its pack afresh at every showing (keeping the last one when the view is
// empty), counts down to the offer's end and closes itself then. Without a pack it shows no offer.
class OutOfRollsIapPopup : public UIPopup {
public:
    static constexpr const char* currencySign = "$";

    engine::Ref<engine::Localize> amountText;    // "{RL}": the pack's rolls
    engine::Ref<engine::Localize> timeLeftText;  // "{RL_TIME}": the offer's time left
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> oldPriceText;
    engine::Ref<engine::Image> productImage;
    engine::Ref<engine::Button> button;
    std::optional<IapProductData> iapProduct;

    virtual void OnBuyButton();
    void OnUpdateAmountAwarded(std::string& translation);
    void OnUpdateTimeLeftText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The catalogue view the pack comes from.
    virtual const char* GameView() const { return "OUT_OF_ROLLS"; }
    // After the texts and the picture were filled at a showing.
    virtual void OnShown() {}
    // A validated purchase.
    virtual void OnValidated(int rolls);

private:
    void Fill();
    void OnValidatedHere(int rolls) { OnValidated(rolls); }

    bool offerEnded_ = false;
    PurchaseLock lock_;
    engine::Ref<IAPManager> subscribedStore_;
};

// The starter pack: the same popup over the "STARTER_PACK" view.
class StarterPackIapPopup : public OutOfRollsIapPopup {
public:
    void OnBuyButton() override;

protected:
    const char* GameView() const override { return "STARTER_PACK"; }
    void OnShown() override;
    void OnValidated(int rolls) override;
};
