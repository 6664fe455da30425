#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/app.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "game/worlds/world_records.h"

class Board;
class GameplayManager;

// Throws the roll loop's dice on a world's real board, as a player would, and reports how each
// throw ended: the faces shown at the end of the replay and two seconds after it, whether the dice
// lie flat, how far they travelled and whether they touched a board object. The probe program and
// the tests use it.
namespace throwprobe {

// The world's layout as the server's template gives it, or the same with every free ground cell
// of the object rows filled (breakables and unbreakables in turn): dice land among obstacles.
enum class BoardKind { World, Crowded };

struct BoardSpec {
    std::string worldId = "world_0";
    uint64_t layoutSeed = 1;      // picks the subtypes and places of the generated layout
    int breakablesPercent = 100;  // of the template's breakables, as a player who broke some has
    BoardKind kind = BoardKind::World;
};

struct ThrowSpec {
    std::array<int32_t, 2> wanted{1, 1};  // the server's values
    bool drag = false;
    engine::Vector2 dragInput;  // the roll button's input for a drag: length up to 1, y ahead
    uint64_t seed = 1;          // the throw's randomness (force and spin)
};

struct DieOutcome {
    int32_t wanted = 0;
    int32_t shown = 0;              // the pips on top at the end of the replay
    int32_t shownAfterRelease = 0;  // the same two seconds later, the die given back to physics
    float tiltDegrees = 0;          // between the top face and straight up, at the end of the replay
    float tiltAfterRelease = 0;
    float farthestZ = 0;          // along the throw; the grid begins at gridNearZ
    engine::Vector3 endPosition;  // at the end of the replay
};

struct ThrowOutcome {
    std::array<DieOutcome, 2> dice;
    int steps = 0;  // the last recorded step
    bool replayEnded = false;
    bool hitBoardObject = false;  // a die touched a board object during the computed throw
    int breakablesDestroyed = 0;

    // A die showed another value than wanted, lay tilted, or turned over after the replay; or the
    // throw ran to the last step.
    bool Flawed() const;
};

// A tilt above this is a die not lying flat (on an edge or leaning on something).
inline constexpr float kFlatToleranceDegrees = 5.0f;

// A world scene: the world's physics settings, its layout generated from the built-in template,
// the board with its models, and the roll loop with two dice. Uses the static data and player
// managers of the app, making them when absent; one at a time (the roll loop is a single instance).
class WorldBoard {
public:
    // physics, when given, replaces the world's own settings.
    WorldBoard(engine::App& app, const BoardSpec& spec, const WorldPhysicsSettingsData* physics = nullptr);
    ~WorldBoard();
    WorldBoard(const WorldBoard&) = delete;
    WorldBoard& operator=(const WorldBoard&) = delete;

    // Throws with the board's breakables as they were built, and watches the replay and two
    // seconds after it.
    ThrowOutcome Throw(const ThrowSpec& spec);

    Board* board() const { return board_; }
    GameplayManager* gameplay() const { return gameplay_; }
    int BoardObjectCount() const;
    // The grid's edge nearest the dice.
    float gridNearZ() const { return gridNearZ_; }
    const WorldData& world() const { return world_; }

private:
    void RespawnBreakables();

    engine::App& app_;
    engine::GameObject* root_ = nullptr;
    Board* board_ = nullptr;
    GameplayManager* gameplay_ = nullptr;
    WorldData world_;
    float gridNearZ_ = 0;
};

// The figures of many throws.
struct Totals {
    int throws = 0;
    int wrongFaces = 0;           // throws with a die not showing its wanted value at the replay's end
    int notFlat = 0;              // throws with a die tilted beyond the tolerance at the replay's end
    int changedAfterRelease = 0;  // throws whose shown values changed within two seconds after
    int notFlatAfterRelease = 0;
    int cutOff = 0;                // throws that ran to the last step
    int hits = 0;                  // throws that touched a board object
    int diceOnGrid = 0, dice = 0;  // dice whose farthest point reached the grid
    int diceBeyondGrid = 0;        // dice that ended past the grid's far edge
    long steps = 0;
    long breakablesDestroyed = 0;

    void Add(const ThrowOutcome& outcome, float gridNearZ);
    void Print(std::ostream& out, const std::string& label) const;
};

}  // namespace throwprobe
