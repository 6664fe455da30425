#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/dice.h"

class Board;
class BoardObjectBehaviourDynamic;
namespace engine {
class GameObject;
}

// The deterministic throw every board mode plays: the whole throw computed ahead in hand-made
// physics steps while the board's moving objects record, the dice's end faces read, the meshes
// turned to show the wanted values, then the recording replayed one step per physics step. The
// mode keeps its own flags and states and calls these in order: Simulate, ReplayStep (each physics
// step), CorrectDice (once per throw), EndReplay.
class ThrowSimulator {
public:
    static constexpr int maxiterations = Dice::maxiterations;

    // The dice have settled when each has, for kSettledSteps steps in a row, moved slower than
    // both speeds and lain flat (its top face within kSettledTiltDegrees of straight up), or has
    // lain flat without turning, rising or falling for kSettledCarriedSteps (it rides on something
    // that moves). Speed alone is not enough: at an impact a die slows down while it still spins,
    // and a die balanced on an edge may pause before it falls; either would show a face it does
    // not end on. A die that stays off its faces for kCockedSteps, neither rising, falling nor
    // turning faster than kCockedSquaredTurnRate, is turned towards its nearest face, at
    // kTipTurnRate (rad/s) times the number of times it was.
    static constexpr float kSettledSquaredSpeed = 0.05f;
    static constexpr float kSettledSquaredTurnRate = 0.05f;  // (rad/s)^2
    static constexpr float kSettledTiltDegrees = 5.0f;
    static constexpr int kSettledSteps = 10;
    static constexpr int kSettledCarriedSteps = 100;
    static constexpr int kCockedSteps = 25;
    static constexpr float kCockedSquaredTurnRate = 1.0f;
    static constexpr float kTipTurnRate = 3.0f;

    // What differs between the modes.
    struct Options {
        float maxAngularVelocity = 50.0f;  // the dice's turn-rate cap for the throw
        // Every other non-kinematic body of the scene (not the dice under diceHolder) is made
        // kinematic for the computation and given back afterwards.
        bool freezeOtherBodies = false;
        const engine::GameObject* diceHolder = nullptr;
        // Off: the dice keep the gravity they have (an aimed die flies straight until it lands).
        bool gravity = true;
        // Called once the dice have their impulses, before the first step.
        std::function<void()> beforeSteps;
    };

    // Computes the throw: gravity on, the torque and force as impulses on every die, then steps
    // until the dice have settled or maxiterations steps are recorded. Automatic physics is off
    // meanwhile and on again afterwards, with the board's moving objects set to replay. step holds
    // the index of the step being computed (so what the steps raise can read it), and at the end
    // the index of the last recorded step. The participants are held until EndReplay.
    void Simulate(Board* board, const std::vector<engine::Ref<Dice>>& dice, engine::Vector3 force,
                  engine::Vector3 torque, const Options& options, int& step);
    // Each die's top face after the computation (0 for a missing die or no face), in list order.
    static void ReadFaces(const std::vector<engine::Ref<Dice>>& dice, std::vector<int32_t>& faces);
    // Replays recorded step `step` (1 to totalSteps) on the board's moving objects and the dice.
    void ReplayStep(int step, int totalSteps, Board* board);
    // Turns each die's mesh so it shows its wanted value where its simulated face lies (a missing
    // wanted value is 1); a die that cannot be turned is logged and keeps its pips.
    static void CorrectDice(const std::vector<engine::Ref<Dice>>& dice, const std::vector<int32_t>& simulated,
                            const std::vector<int32_t>& wanted);
    // The replay is over: the board's moving objects move freely again; the participants go.
    void EndReplay(Board* board);

private:
    bool DiceSettled();
    static void TipOver(Dice& dice, float turnRate);
    void Freeze(const engine::GameObject* diceHolder);
    void Unfreeze();

    // The throw's participants, held for the computation and the replay so the per-step loops
    // need neither handles nor allocations (each is skipped once destroyed).
    std::vector<std::shared_ptr<engine::Object>> keep_;
    std::vector<BoardObjectBehaviourDynamic*> behaviours_;
    std::vector<Dice*> dice_;
    std::vector<engine::Ref<engine::Rigidbody>> frozen_;
    // Per die, the steps in a row it has been so, and how often it was tipped over in this throw.
    struct DieRest {
        int still = 0;   // at rest and flat
        int steady = 0;  // flat, neither turning nor rising or falling
        int cocked = 0;  // neither turning nor rising or falling, but off its faces
        int tips = 0;
    };
    std::vector<DieRest> rest_;
};
