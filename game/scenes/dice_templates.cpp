/*
 * Builds the die and reads back the value it shows. FaceDirection places both the face markers on
 * the root and the pips on the visible mesh, so the two sets coincide when the die is built.
 * Afterwards the markers follow the root and the pips follow the mesh, which hangs under a holder
 * of its own and may be turned apart from the body. ShownValue finds "Mesh" and the pips by name,
 * so those names must match in both places.
 */
#include "game/scenes/dice_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/dice.h"

namespace DiceTemplates {

namespace {

constexpr float kHalf = 0.5f;
constexpr float kBevel = 0.06f;  // corners cut this far along each edge, so the die rolls off them

// A cube of side 1 with its corners cut: three points near each corner.
std::vector<engine::Vector3> RoundedCube() {
    // Eight corners with three points each give 24 points. Each point keeps one coordinate at the
    // full half side and pulls the other two in: the corner (1, 1, 1) yields (0.5, 0.44, 0.44),
    // (0.44, 0.5, 0.44) and (0.44, 0.44, 0.5).
    std::vector<engine::Vector3> points;
    const float inner = kHalf - kBevel;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                points.push_back({x * kHalf, y * inner, z * inner});
                points.push_back({x * inner, y * kHalf, z * inner});
                points.push_back({x * inner, y * inner, z * kHalf});
            }
    return points;
}

// Makes a new material on each call, so recolouring one die leaves the others alone.
std::shared_ptr<engine::Material> DieMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    material->color = color;
    return material;
}

}  // namespace

engine::Vector3 FaceDirection(int value) {
    switch (value) {
        case 1:
            return {0, 1, 0};
        case 2:
            return {0, 0, 1};
        case 3:
            return {1, 0, 0};
        case 4:
            return {-1, 0, 0};
        case 5:
            return {0, 0, -1};
        case 6:
            return {0, -1, 0};
        // A value outside 1 to 6 gives no direction; scaled by kHalf it would put a marker at the
        // die's centre.
        default:
            return engine::Vector3::Zero();
    }
}

engine::ObjectTemplate DieTemplate() {
    return {"Dice", [](engine::GameObject& root) {
                // Set here as well as in the template, so a copy registered under another name
                // still makes objects called "Dice".
                root.name = "Dice";
                root.tag = "Dice";
                root.AddComponent<engine::Rigidbody>();
                auto* collider = root.AddComponent<engine::MeshCollider>();
                collider->SetVertices(RoundedCube());
                // Its own material: the dice mode sets friction and bounciness per world.
                collider->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>());
                // Added before the markers, mesh and materials exist, so code that runs during
                // AddComponent cannot rely on them.
                auto* die = root.AddComponent<Dice>();

                for (int value = 1; value <= Dice::kFaceCount; ++value) {
                    auto* marker = engine::GameObject::Create("Face" + std::to_string(value), &root);
                    marker->transform()->SetLocalPosition(FaceDirection(value) * kHalf);
                }

                auto* holder = engine::GameObject::Create("MeshHolder", &root);
                auto* mesh = engine::GameObject::Create("Mesh", holder);
                auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
                // A side of 1 around the centre, the same extent as the collider's points.
                renderer->localBounds = engine::Bounds(engine::Vector3::Zero(), engine::Vector3::One());
                // The die keeps both materials, so its look can change by swapping the renderer's
                // material; it starts with the generic one.
                die->genericMaterial = DieMaterial("DiceGeneric", engine::Color::White());
                die->goldenMaterial = DieMaterial("DiceGolden", engine::Color(1.0f, 0.84f, 0.0f, 1.0f));
                renderer->material = die->genericMaterial;
                die->diceRenderer = renderer;
                for (int value = 1; value <= Dice::kFaceCount; ++value) {
                    auto* pips = engine::GameObject::Create("Pips" + std::to_string(value), mesh);
                    // Same spots as the face markers, but parented to the mesh so that they turn
                    // with it.
                    pips->transform()->SetLocalPosition(FaceDirection(value) * kHalf);
                }

                auto* trail = engine::GameObject::Create("Trail", &root);
                auto* trailSystem = trail->AddComponent<engine::ParticleSystem>();
                trailSystem->colorOverLifetime.enabled = true;
                auto* sparks = engine::GameObject::Create("Sparks", trail);
                sparks->AddComponent<engine::ParticleSystem>();
                auto* glints = engine::GameObject::Create("Glints", trail);
                glints->AddComponent<engine::ParticleSystem>()->main.startColor =
                    engine::MinMaxGradient(engine::Color::White(), engine::Color::White());
                // Switching off the trail object also silences the sparks and glints below it.
                trail->SetActive(false);
                die->diceTrail = trailSystem;
            }};
}

int ShownValue(const Dice& die) {
    const engine::GameObject* holder = die.diceMeshHolder();
    const engine::GameObject* mesh = holder ? holder->FindChild("Mesh") : nullptr;
    if (!mesh) return 0;
    int shown = 0;
    float best = 0;
    for (int value = 1; value <= Dice::kFaceCount; ++value) {
        const engine::GameObject* pips = mesh->FindChild("Pips" + std::to_string(value));
        if (!pips) continue;
        const float y = pips->transform()->position().y;
        // The first pips found are taken whatever their height, since shown is still 0; without
        // that, a die below y = 0 would never beat the starting best. After that only a strictly
        // higher face wins, so a tie keeps the lower value. An upright unit die centred at y = 0.5
        // has its 1 at height 1 and its 6 at 0, and gives 1.
        if (!shown || y > best) {
            shown = value;
            best = y;
        }
    }
    return shown;
}

}  // namespace DiceTemplates
