#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/store/iap_records.h"

class IAPManager;
class PlayerManager;

// Brings the out-of-rolls special back while it lasts and the player has no rolls. It sits in a
// holder the homepage and gameplay screens show; hiding it hides the holder.
class OutOfRollsFloatingButton : public engine::Component {
public:
    engine::Ref<engine::Text> timeLeftText;
    std::optional<IapProductData> iapProduct;

    void OnOutOfRollsButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateTimeLeft();
    void OnUpdatePlayerInventory();
    void HideHolder();
    engine::Ref<PlayerManager> subscribedPlayer_;
};

// Reopens the starter-pack popup with a countdown to the offer's end, on the gameplay screen.
class StarterPackFloatingButton : public engine::Component {
public:
    engine::Ref<engine::Text> timeLeftText;
    engine::Ref<engine::Button> button;
    std::optional<IapProductData> iapProduct;
    bool didSetIapProduct = false;

    void UpdateIapProduct();
    void OnButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HideHolder();
    bool firstShown_ = false;
    engine::Ref<IAPManager> subscribedStore_;
};
