/*
 * Puts together the objects that views are made of: placed rectangles, texts, buttons, popup
 * frames and one-colour sprites, and lists popup templates with the UI manager. Box and Stretch do
 * the placing and the larger blocks build on them, so a button is a Box with a stretched Label
 * inside. New objects hang under the parent passed in, and the returned pointers are for further
 * wiring. Text that changes goes through Bind, which adds a component that rewrites its label in
 * LateUpdate.
 */
#include "game/scenes/view_blocks.h"

#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"

namespace GameScenes::Views {

void Stretch(engine::GameObject& go) {
    // Reuses a rect already there, so a popup root and a fresh object can both be passed.
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) rect = go.AddComponent<engine::RectTransform>();
    rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    engine::Color color) {
    auto* go = engine::GameObject::Create(name, parent);
    Stretch(*go);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // A label covers its whole parent, so as a raycast target it would take the taps meant for the
    // button under it.
    label->raycastTarget = false;
    return label;
}

engine::Button* ButtonWithLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                engine::Vector2 size, engine::Vector2 position, engine::Text** label) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* button = go->AddComponent<engine::Button>();
    auto* made = Label(go, "Label", text, 44, kDark);
    if (label) *label = made;
    return button;
}

engine::GameObject* PopupFrame(engine::GameObject& root, engine::Vector2 panelSize) {
    Stretch(root);
    root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
    auto* panel = Box("Panel", &root, panelSize, {0, 0});
    panel->AddComponent<engine::Image>()->SetColor(kPanel);
    return panel;
}

std::shared_ptr<engine::Sprite> ColourSprite(const std::string& name, engine::Color color) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = texture->height = 1;
    engine::Color32 c(color);
    texture->rgba = {c.r, c.g, c.b, c.a};
    auto sprite = engine::Sprite::Create(texture, {0, 0, 1, 1}, {0.5f, 0.5f});
    sprite->name = name;
    return sprite;
}

void SetPopupTemplate(UIManager& ui, GlobalEnums::UIPopupId id, engine::ObjectTemplate popupTemplate) {
    // The first entry with the id is overwritten in place and keeps its position; returning there
    // also keeps the moved-from template from being appended.
    for (auto& entry : ui.popupsData)
        if (entry.id == id) {
            entry.popupTemplate = std::move(popupTemplate);
            return;
        }
    ui.popupsData.push_back({id, std::move(popupTemplate)});
}

void LabelBinding::LateUpdate() {
    // The label can be destroyed before its owner, and calling an empty std::function would throw,
    // so both are checked.
    if (auto* l = label.Get(); l && value) l->SetText(value());
}

void Bind(engine::GameObject& owner, engine::Text* label, std::function<std::string()> value) {
    auto* binding = owner.AddComponent<LabelBinding>();
    binding->label = label;
    binding->value = std::move(value);
}

}  // namespace GameScenes::Views
