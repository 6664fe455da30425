/*
 * Hands out game objects by template name and reuses despawned ones in place of new copies. Each
 * object made here keeps an entry whose idle flag Spawn clears and Despawn sets, so an object must
 * come back through Despawn to be reused.
 */
#include "game/board/object_pool.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/transform.h"

engine::GameObject* ObjectPool::Spawn(const engine::ObjectTemplate& objectTemplate, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::GameObject* parent) {
    // Objects destroyed elsewhere leave empty references; dropping them first means the search
    // below can use an idle entry's object without a null check.
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
    engine::GameObject* object = nullptr;
    for (auto& entry : entries_)
        if (entry.idle && entry.templateName == objectTemplate.name) {
            entry.idle = false;
            object = entry.object.Get();
            if (object->parent() != parent) object->SetParent(parent);
            break;
        }
    if (!object) {
        if (!objectTemplate) return nullptr;
        object = engine::Instantiate(objectTemplate, parent);
        if (!object) return nullptr;
        entries_.push_back({objectTemplate.name, object, false});
    }
    // A reused object is still inactive here, so it is in place before it is switched on.
    object->transform()->SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return object;
}

// An object that the pool did not make matches no entry and is left as it is, still active.
void ObjectPool::Despawn(engine::GameObject* object) {
    for (auto& entry : entries_)
        if (entry.object == object) {
            entry.idle = true;
            object->SetActive(false);
            return;
        }
}

size_t ObjectPool::CreatedCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.object; }));
}

size_t ObjectPool::IdleCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.object && e.idle; }));
}
