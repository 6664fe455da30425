/*
 * Connects one carousel element's button, texts and picture to the shared carousel. A tap goes
 * through SelectThis_Click, which either asks the carousel to select this element or opens its
 * data. Being enabled or disabled refreshes its visibility component, and being destroyed takes it
 * out of the carousel's button list.
 */
#include "game/ui/widgets/my_custom_element_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/show_ui_when_is_visible.h"

void MyCustomElementUI::SelectThis_Click() {
    auto* carousel = Glidereel_Scroll::Instance();
    if (!carousel) return;
    // Both position and ID must match the selection for a tap to open the element. If the carousel
    // has set its selected position to -1, the tap selects again even when the ID is the same.
    if (elementPos != carousel->selectedElementPos || elementID != carousel->selectedElementID) {
        SelectThisImageOnly_Click();
        return;
    }
    // Tapping the selection opens it; the button stays usable for the next tap.
    engine::Log::Info("Selected again");
    if (auto* data = myCustomData.Get()) data->LoadLevel();
}

void MyCustomElementUI::SelectThisImageOnly_Click() {
    if (auto* carousel = Glidereel_Scroll::Instance()) carousel->SelectButtonByID_Click(elementID);
}

void MyCustomElementUI::UpdateTextsData() {
    auto* data = myCustomData.Get();
    if (!data) return;
    if (auto* text = title.Get()) text->SetText(data->levelData);
    if (auto* text = version.Get()) text->SetText(data->versionData);
}

void MyCustomElementUI::SetTextsColor(engine::Color color) {
    if (auto* text = title.Get()) text->SetColor(color);
    if (auto* text = version.Get()) text->SetColor(color);
}

void MyCustomElementUI::SetImage(std::shared_ptr<engine::Sprite> picture) {
    auto* shown = image.Get();
    if (!shown) return;
    shown->SetColor(Glidereel_Scroll::kGrey);
    shown->SetSprite(std::move(picture));
}

void MyCustomElementUI::OnEnable() {
    UpdateVisibility();
}

void MyCustomElementUI::OnDisable() {
    UpdateVisibility();
}

void MyCustomElementUI::UpdateVisibility() {
    // Disabling can be part of destruction, and then there is no point in refreshing an object
    // about to go.
    if (QueuedForDestruction()) return;
    if (auto* visibility = GetComponent<ShowUIWhenIsVisible>()) visibility->UpdateNow();
}

void MyCustomElementUI::Awake() {
    BindButton();
}

void MyCustomElementUI::Start() {
    auto* carousel = Glidereel_Scroll::Instance();
    // A vertical carousel turns its elements by -90 degrees, as it does its return buttons.
    // Without a carousel the rotation is 0.
    transform()->SetLocalRotation(
        engine::Quaternion::Euler({0, 0, carousel && carousel->vertical ? -90.0f : 0.0f}));
    BindButton();
}

// Templates assign the button before their objects wake; objects put together by hand, by Start.
void MyCustomElementUI::BindButton() {
    auto* pressed = button.Get();
    // Awake and Start both come here. The flag keeps the listener from being added twice, which
    // would handle one tap as two: select, then open.
    if (!pressed || bound_) return;
    bound_ = true;
    // Holds a reference instead of a bare this, so a press after the element is gone does nothing.
    pressed->AddListener([self = engine::Ref<MyCustomElementUI>(this)] {
        if (auto* element = self.Get()) element->SelectThis_Click();
    });
}

void MyCustomElementUI::OnDestroy() {
    auto* carousel = Glidereel_Scroll::Instance();
    // When the carousel itself is going, its list needs no upkeep.
    if (!carousel || carousel->IsDestroying()) return;
    auto& list = carousel->buttons;
    auto found = std::find_if(list.begin(), list.end(), [this](const auto& b) { return b.Get() == gameObject(); });
    // An object not in the list changes nothing, so the sizes are not recalculated.
    if (found == list.end()) return;
    list.erase(found);
    carousel->RecalculateActiveButtonsAndSize();
    engine::Log::Info("Deleting from list");
}
