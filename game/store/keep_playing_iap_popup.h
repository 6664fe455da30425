#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/localize.h"
#include "game/core/global_enums.h"
#include "game/store/iap_records.h"
#include "game/store/instant_rolls_button.h"
#include "game/ui/ui_popup.h"

class IAPManager;

// One arrangement of the keep-playing popup: its root, the texts announcing the next free refill
// and the slots of its product buttons.
struct PopupLayout {
    GlobalEnums::LayoutType layoutType = GlobalEnums::LayoutType::Horizontal;
    engine::Ref<engine::GameObject> layoutHolder;
    std::vector<engine::Ref<engine::Localize>> freeRollsTexts;
    std::vector<engine::Ref<engine::GameObject>> buttonsHoldersList;
};

// The first offer of the out-of-rolls sequence: the keep-playing packs and a countdown to the next
// free refill. Its buttons are filled again once the store has started or the catalogue changes.
class KeepPlayingIapPopup : public UIPopup {
public:
    std::vector<PopupLayout> layouts;
    engine::ObjectTemplate instantRollsButtonTemplate;
    engine::ObjectTemplate instantRollsButtonWideTemplate;
    // Index into layouts; none until the popup is first shown.
    std::optional<size_t> currentLayout;
    std::vector<IapProductData> iapProductList;

    void SetCurrentLayout(GlobalEnums::LayoutType layoutType);
    void CreateButtons();
    void Init() { CreateButtons(); }
    void OnUpdateFreeRollsText(std::string& translation);
    const std::vector<engine::Ref<InstantRollsButton>>& Buttons() const { return buttons_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PopupLayout* Current();
    void TakeProducts();
    void OnValidated(int) { OnCloseButton(); }

    bool firstShown_ = false;
    bool refillCame_ = false;
    uint32_t builtRevision_ = 0;
    std::vector<engine::Ref<InstantRollsButton>> buttons_;
    engine::Ref<IAPManager> subscribedStore_;
};
