#pragma once

namespace engine {

// How two colliders' values meet at a contact. When the two sides ask for different rules the
// later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface values of a collider. A collider without a material uses the defaults below.
//
// Mapping onto Bullet: Bullet keeps one friction and one restitution per collision object and
// multiplies them at a contact. We do not use that product: every contact point of our objects goes
// through a contact-added hook that writes the combined values of the two colliders' materials
// into the point, by the rule above, each time the point is refreshed, so edits to a material apply
// from the next step on. Bullet's solver has a single friction coefficient for sticking and sliding;
// it gets the combined dynamicFriction. staticFriction is kept for game code and has no separate
// effect. Bounciness becomes the point's restitution; contacts closing slower than 2 units/s do not
// bounce (the phone engine's bounce threshold).
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
        PhysicMaterialCombine rule = ruleA > ruleB ? ruleA : ruleB;
        switch (rule) {
            case PhysicMaterialCombine::Minimum:
                return a < b ? a : b;
            case PhysicMaterialCombine::Multiply:
                return a * b;
            case PhysicMaterialCombine::Maximum:
                return a > b ? a : b;
            case PhysicMaterialCombine::Average:
                break;
        }
        return (a + b) * 0.5f;
    }
};

}  // namespace engine
