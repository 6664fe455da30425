#pragma once
#include "engine/core/object_template.h"

// The account dialogs' templates: their texts, buttons and pictures as objects the popups fill.
// Layout and looks come with the UI layer's view building.
namespace AccountPopupTemplates {

engine::ObjectTemplate AccountFoundPopupTemplate();
engine::ObjectTemplate ConnectPopupTemplate();
engine::ObjectTemplate DeleteAccountPopupTemplate();

}  // namespace AccountPopupTemplates
