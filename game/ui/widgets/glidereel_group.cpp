/*
 * Keeps one group button's name, element count and visibility in step with its labels, and
 * forwards its click to the carousel. Count changes go through SetElementsCount, which also
 * rewrites the label. Awake and Start both try to bind the button.
 */
#include "game/ui/widgets/glidereel_group.h"

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "game/ui/widgets/glidereel_scroll.h"

void Glidereel_Group::SetGroupName(const std::string& name) {
    groupName = name;
    gameObject()->name = name;
    if (auto* text = groupTitle.Get()) text->SetText(name);
}

void Glidereel_Group::SetElementsCount(int count) {
    elementsCount = count;
    UpdateElementsCount();
}

void Glidereel_Group::UpdateElementsCount() {
    if (auto* text = groupElementsCount.Get())
        text->SetText(std::to_string(elementsCount) + (elementsCount == 1 ? " element" : " elements"));
}

void Glidereel_Group::ResetGroup() {
    SetElementsCount(0);
    gameObject()->SetActive(false);
}

void Glidereel_Group::IncreaseElementsCount(bool activate) {
    SetElementsCount(elementsCount + 1);
    if (activate) gameObject()->SetActive(true);
}

void Glidereel_Group::OpenGroup_Click() {
    if (auto* carousel = Glidereel_Scroll::Instance()) carousel->ShowElementsFromGroup(this);
}

void Glidereel_Group::Awake() {
    BindButton();
}

void Glidereel_Group::Start() {
    auto* carousel = Glidereel_Scroll::Instance();
    // When vertical, the carousel turns its viewport by 90 degrees; -90 is the opposite turn.
    // Without a carousel the group stays unturned.
    transform()->SetLocalRotation(
        engine::Quaternion::Euler({0, 0, carousel && carousel->vertical ? -90.0f : 0.0f}));
    BindButton();
}

// Templates assign the button before their objects wake; objects put together by hand, by Start.
void Glidereel_Group::BindButton() {
    auto* pressed = button.Get();
    if (!pressed || bound_) return;
    // Set only once a button is there, so Start can still bind after a fruitless Awake, and never
    // twice.
    bound_ = true;
    pressed->AddListener([self = engine::Ref<Glidereel_Group>(this)] {
        if (auto* group = self.Get()) group->OpenGroup_Click();
    });
}
