#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

// Copies of object templates kept for reuse, so effects spawned again and again make no new
// objects. A copy is known by its template's name.
class ObjectPool {
public:
    // An idle copy of the template (or a new one), placed at the world pose under parent and shown.
    engine::GameObject* Spawn(const engine::ObjectTemplate& objectTemplate, engine::Vector3 position,
                              engine::Quaternion rotation, engine::GameObject* parent);
    // Hides the copy and keeps it for the next Spawn of its template; nothing for a stranger.
    void Despawn(engine::GameObject* object);
    // Copies made so far that still exist.
    size_t CreatedCount() const;
    size_t IdleCount() const;

private:
    struct Entry {
        std::string templateName;
        engine::Ref<engine::GameObject> object;
        bool idle = false;
    };
    std::vector<Entry> entries_;
};
