#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/store/iap_records.h"
#include "game/store/instant_rolls_button.h"
#include "game/ui/ui_screen.h"

// The store screen: the main store's roll packs as product buttons, one per holder slot in order.
// It fills its slots again once the store has started or the catalogue changes.
class InstantRollsScreen : public UIScreen {
public:
    std::vector<engine::Ref<engine::GameObject>> buttonsHoldersList;
    engine::ObjectTemplate instantRollsButtonTemplate;
    engine::Ref<engine::GameObject> GetRollsFloatingButtonHolder;
    std::vector<IapProductData> iapProductList;

    void CreateButtons();
    // CreateButtons again with the list already held.
    void Init() { CreateButtons(); }
    const std::vector<engine::Ref<InstantRollsButton>>& Buttons() const { return buttons_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void TakeProducts();

    bool built_ = false;
    uint32_t builtRevision_ = 0;
    std::vector<engine::Ref<InstantRollsButton>> buttons_;
};

// A way into the store screen from the gameplay screen.
class IAPStoreFloatingButton : public engine::Component {
public:
    void OnButton();
};
