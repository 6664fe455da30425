#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "engine/ui/button.h"
#include "game/ui/ui_manager.h"

// The store's views as a phone project keeps them in its assets: the store screen and its product
// buttons, the keep-playing, out-of-rolls, starter-pack and purchase-successful popups, and the
// floating buttons the gameplay screen and the homepage carry.
namespace StoreTemplates {

// The store screen and the store's popups.
void Configure(UIManager& ui);

// A product button; the wide one is the vertical layout's.
engine::ObjectTemplate InstantRollsButtonTemplate(bool wide);

// The store floating button in a holder of its own under parent; returns the holder.
engine::GameObject* BuildStoreFloatingButton(engine::GameObject* parent, engine::Vector2 position);
// The starter-pack floating button in a holder of its own under parent; returns its button.
engine::Button* BuildStarterPackFloatingButton(engine::GameObject* parent, engine::Vector2 position);
// The out-of-rolls floating button, filling the holder the screen shows and hides.
void BuildOutOfRollsFloatingButton(engine::GameObject* holder);

}  // namespace StoreTemplates
