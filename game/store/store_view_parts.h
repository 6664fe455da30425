#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The small steps the rewards views take on parts their templates may leave out.
namespace StoreViewParts {

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}

inline std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text() : std::string(); }

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* l = label.Get()) l->SetText(text);
}

}  // namespace StoreViewParts
