#pragma once
#include "engine/ui/ui_behaviour.h"

namespace engine {

class GameObject;

// Fades, disables and lets pointer events through a whole subtree. Groups multiply down the
// hierarchy until one that ignores its parent groups.
class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups that apply to the object.
    static float AlphaOf(const GameObject* object);
    // False when an applying group is not interactable.
    static bool AllowsInteraction(const GameObject* object);
    // False when an applying group lets raycasts through.
    static bool BlocksRaycasts(const GameObject* object);
};

}  // namespace engine
