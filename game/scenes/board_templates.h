#pragma once
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/bounds.h"

class Board;
class WaveObject;
class DoorObject;

// The board's assets: a template per board-object model address of the catalogues (mesh holder,
// colliders with their shape, trigger flag and relay, effect hooks bound to the model's animation
// and particles, the flat part where a behaviour moves it, the crown's life bar and counter), the
// board-object template, the dice-collision effect, the reward animations, and stand-in pictures
// for every picture and material address of the world catalogue.
namespace BoardTemplates {

// What a model is made of; its sizes are the box its colliders fill.
enum class ModelKind {
    BreakableBox,      // trigger box: dice pass through and break it
    BreakableCan,      // trigger capsule, with a flat part (it can ride a wave)
    UnbreakableBox,    // solid box, with a flat part and a token pop
    UnbreakableCan,    // solid capsule, likewise
    UnbreakableGroup,  // two solid boxes side by side
    StaticObstacle,    // solid body and lid
    StaticPad,         // a trigger lying on the ground that pushes dice up
    Crown,             // trigger box with a life bar and a countdown label
};

struct ModelAsset {
    std::string address;
    ModelKind kind = ModelKind::BreakableBox;
    engine::Bounds bounds;  // model space, unscaled: the colliders fill exactly this box
};

// Every model of the board-object catalogues.
const std::vector<ModelAsset>& ModelAssets();
engine::ObjectTemplate ModelTemplate(const ModelAsset& asset);

engine::ObjectTemplate BoardObjectTemplate();
engine::ObjectTemplate DiceCollisionEffectTemplate();
engine::ObjectTemplate BreakableRewardAnimationTemplate();
engine::ObjectTemplate TokenPopTemplate();

// A board under root: terrain (ground and walls, their child order), the objects, targets and
// effects holders, the three board sprites, and the templates above. targets movement targets
// stand in a ring of the given radius.
Board* BuildBoard(engine::GameObject& root, int targets = 4, float targetRadius = 3.0f);
// A wave (its board given) travelling the board's targets of those indices, vanishing after the
// last one; its collider is tagged "Wave".
WaveObject* BuildWave(engine::GameObject& parent, Board* board, std::vector<int32_t> targets,
                      float speed = 2.0f);
// A door whose two movements (started by a die touching its switch) travel those targets.
DoorObject* BuildDoor(engine::GameObject& parent, Board* board, std::vector<int32_t> targets,
                      float speed = 1.0f);

// The model templates and the stand-in pictures and materials, with the app.
void RegisterAll(engine::App& app);

}  // namespace BoardTemplates
