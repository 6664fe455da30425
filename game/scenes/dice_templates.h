#pragma once
#include "engine/core/object_template.h"
#include "engine/math/vector3.h"

class Dice;

// The die as the dice modes instantiate it: a unit die with slightly rounded edges (scaled by the
// world's start scale), its six face markers, the mesh holder with the visible mesh and its pips,
// and the trail.
namespace DiceTemplates {

inline constexpr const char* kDieAddress = "dice/die";

// Outward direction of the face that shows value (1 to 6): opposite faces add up to 7.
engine::Vector3 FaceDirection(int value);

engine::ObjectTemplate DieTemplate();

// The value the visible mesh shows on top: the pips facing up most; 0 for a die without its mesh.
int ShownValue(const Dice& die);

}  // namespace DiceTemplates
