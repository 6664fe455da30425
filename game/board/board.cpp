/*
 * Builds and tears down the objects of a world scene, answers lookups on them and passes their
 * news on to listeners. World data has to be set before CreateBoard, and a template with metadata
 * before a creation pass. Both passes, immediate and timed, walk the template by z, x, level and
 * entry and hand each match to CreateEntry, which finds its record, position and id and leaves the
 * building to CreateBoardObjectAt. Objects and behaviours then call back into the board to raise
 * events or to register. Lists hold handles, so readers test each one before using it.
 */
#include "game/board/board.h"

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_wave.h"
#include "game/board/board_player_state.h"
#include "game/core/debug_logs.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/worlds/grid_utils.h"

namespace {

// "ALL" is a reserved word for the passes and matches any entry. Otherwise only the item type is
// compared, not the subtype.
bool Qualifies(const Layout& entry, const std::string& objectsType) {
    return objectsType == "ALL" || entry.itemType == objectsType;
}

// This and the three helpers below answer 0 for a missing template or an index past the end, each
// by asking the one before it. With 3 rows, Entries(t, 5, 0, 0) finds no columns in row 5, hence
// no levels and no entries, and reads nothing out of range.
size_t Rows(const WorldTemplate* t) {
    return t ? t->layout.size() : 0;
}
size_t Columns(const WorldTemplate* t, size_t z) {
    return z < Rows(t) ? t->layout[z].size() : 0;
}
size_t Levels(const WorldTemplate* t, size_t z, size_t x) {
    return x < Columns(t, z) ? t->layout[z][x].size() : 0;
}
size_t Entries(const WorldTemplate* t, size_t z, size_t x, size_t y) {
    return y < Levels(t, z, x) ? t->layout[z][x][y].size() : 0;
}

// Visits a copy of every entry in the order z, x, level list, entry. The sizes are read again at
// every index, so a visitor that changes the template never reads past its end.
template <class Visit>
void ForEachEntry(const WorldTemplate* t, Visit&& visit) {
    for (size_t z = 0; z < Rows(t); ++z)
        for (size_t x = 0; x < Columns(t, z); ++x)
            for (size_t y = 0; y < Levels(t, z, x); ++y)
                for (size_t l = 0; l < Entries(t, z, x, y); ++l) {
                    // A reference would dangle if the visitor made this list grow or replaced it.
                    const Layout entry = t->layout[z][x][y][l];
                    visit(entry, static_cast<int32_t>(x), static_cast<int32_t>(z));
                }
}

}  // namespace

void Board::CreateBoard() {
    if (!worldData_) return;
    const WorldAssetsData& assets = worldData_->worldAssets;
    // The three loads run as coroutines and are not waited for, so this method can return before
    // the sprites are in place.
    StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(groundAndSideWallsRenderer, assets.groundAndSideWalls));
    StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(backWallRenderer, assets.backWall));
    StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(jackpotRenderer, assets.jackpotImage));

    // Emptied first, so dressing the board a second time does not list the same colliders twice.
    terrainColliderList.clear();
    if (engine::GameObject* holder = boardCollidersHolder.Get())
        for (auto& child : holder->children())
            if (auto* collider = child->GetComponent<engine::Collider>())
                terrainColliderList.emplace_back(collider);

    const WorldPhysicsSettingsData& physics = worldData_->worldPhysicsSettings;
    for (auto& ref : terrainColliderList) {
        engine::Collider* collider = ref.Get();
        // A collider without a material is left alone; only existing materials take the world's
        // friction and bounciness.
        if (!collider || !collider->sharedMaterial()) continue;
        engine::PhysicMaterial* material = collider->material();
        material->dynamicFriction = physics.surfaceDynamicFriction;
        material->staticFriction = physics.surfaceStaticFriction;
        material->bounciness = physics.surfaceBounciness;
    }
}

// An entry is dropped quietly when there is no static data or the catalogue lacks its type and
// subtype. Only missing metadata is logged. A pass can therefore create fewer objects than it has
// matching entries.
void Board::CreateEntry(const Layout& entry, int32_t x, int32_t z) {
    auto* statics = StaticDataManager::Instance();
    if (!statics) return;
    auto data = statics->GetBoardObjectData(entry.itemType, entry.itemSubtype);
    if (!data) return;
    const Metadata* metadata = gridData_ ? gridData_->metadata.get() : nullptr;
    if (!metadata) {
        // A template without its grid cannot place anything.
        DebugLogs::LogWarning("[board] layout without metadata, entry skipped");
        return;
    }
    // Despite the helper's name, the result is applied as a local position under the objects
    // holder.
    engine::Vector3 position =
        GridUtils::GetWorldPosFromGridPos(metadata->cellSize, metadata->width, metadata->height, x, z,
                                          entry.level, entry.offsetX, entry.offsetY, entry.offsetZ);
    // The id comes from the entry and its cell. It becomes the node's name and the key for
    // GetBoardObjectById and for the object's save record.
    std::string id = GridUtils::GetObjectId(entry, x, z);
    // Objects enter the list only here, after OnCreatedBoardObjectAction has been raised, so a
    // handler of that event cannot find the new object through the board's lookups yet.
    if (BoardObject* object = CreateBoardObjectAt(id, std::move(data), entry, &position))
        boardObjects.emplace_back(object);
}

// Earlier objects are not removed: a second pass over the same template creates them again unless
// they are destroyed first.
void Board::CreateBoardObjectsByType(const std::string& objectsType) {
    if (gridData_ && boardObjectsHolder) {
        // Held for the walk: a handler may replace the board's template meanwhile.
        auto layout = gridData_;
        ForEachEntry(layout.get(), [&](const Layout& entry, int32_t x, int32_t z) {
            if (Qualifies(entry, objectsType)) CreateEntry(entry, x, z);
        });
    }
    // Raised even when there was no template or holder and nothing was made, so a listener waiting
    // for the end of the pass still hears it.
    OnCreatedBoardObjectsAction.Raise(objectsType);
}

// The type is taken by value because the coroutine outlives the call, and a reference to the
// caller's string could dangle after the first wait.
engine::Coroutine Board::CreateBoardObjectsByTypeCO(std::string objectsType, float duration) {
    co_await engine::NextFrame();
    int count = 0;
    // Adds 1 for each match. Entries the catalogue does not know are counted too, and they also
    // use up a step below.
    ForEachEntry(gridData_.get(),
                 [&](const Layout& entry, int32_t, int32_t) { count += Qualifies(entry, objectsType); });
    // With no matches the step is 0, which avoids dividing by zero.
    const float stepTime = count > 0 ? duration / static_cast<float>(count) : 0.0f;
    const double start = engine::Time::GameTime();
    int created = 0;

    // Each step reads the template as it then stands: one replaced or shortened meanwhile ends
    // the walk where it has no more entries.
    auto t = [this] { return boardObjectsHolder ? gridData_.get() : nullptr; };
    for (size_t z = 0; z < Rows(t()); ++z)
        for (size_t x = 0; x < Columns(t(), z); ++x)
            for (size_t y = 0; y < Levels(t(), z, x); ++y)
                for (size_t l = 0; l < Entries(t(), z, x, y); ++l) {
                    // Copied because the template may be gone by the time the wait below resumes.
                    const Layout entry = t()->layout[z][x][y][l];
                    if (!Qualifies(entry, objectsType)) continue;
                    CreateEntry(entry, static_cast<int32_t>(x), static_cast<int32_t>(z));
                    // Steps counted from the start, so frame lengths do not add up to a delay.
                    const double due = start + stepTime * static_cast<double>(++created);
                    // With 4 matches over 2 seconds the step is 0.5: objects are due at 0, 0.5,
                    // 1.0 and 1.5 seconds after the start, and the last wait holds the closing
                    // event back until 2.0. The due time is captured by value, as each step has
                    // its own.
                    co_await engine::WaitUntil([due] { return engine::Time::GameTime() >= due; });
                }
    OnCreatedBoardObjectsAction.Raise(objectsType);
}

// Without a position the node stays where the template puts it. The caller keeps the result: it is
// not added to boardObjects, so the lookups and DestroyBoardObjectsByType do not see it.
BoardObject* Board::CreateBoardObject(const std::string& id,
                                      std::shared_ptr<const BoardObjectData> objectData,
                                      const Layout& gridData) {
    return CreateBoardObjectAt(id, std::move(objectData), gridData, nullptr);
}

// Fails in two ways. Without a record or holder it returns null and raises nothing; once past that
// check, a missing template, a failed instantiation or a node without a BoardObject returns null
// and raises the event with null.
BoardObject* Board::CreateBoardObjectAt(const std::string& id,
                                        std::shared_ptr<const BoardObjectData> objectData,
                                        const Layout& gridData, const engine::Vector3* localPosition) {
    engine::GameObject* holder = boardObjectsHolder.Get();
    if (!objectData || !holder) return nullptr;
    BoardObject* object = nullptr;
    if (boardObjectTemplate) {
        if (engine::GameObject* node = engine::Instantiate(boardObjectTemplate, holder)) {
            object = node->GetComponent<BoardObject>();
            if (object) {
                // In its place and named before its behaviours set up: a mover starts from here.
                node->name = id;
                if (localPosition) node->transform()->SetLocalPosition(*localPosition);
                // The data goes in before CreateObject, which does nothing without a record.
                // Passing this board lets the object relay its events here.
                object->SetData(id, std::move(objectData), gridData, this);
                object->CreateObject();
            }
        }
    }
    OnCreatedBoardObjectAction.Raise(object);
    return object;
}

// Destroys the holder's children, not just listed objects, so those made through CreateBoardObject
// go as well.
void Board::DestroyBoardObjects() {
    boardObjects.clear();
    if (engine::GameObject* holder = boardObjectsHolder.Get())
        for (auto& child : holder->children()) engine::Destroy(child.get());
}

// The type is compared literally, so "ALL" has no special meaning here or in GetBoardObjects.
// Handles that already read empty land in the kept list, where readers skip them.
void Board::DestroyBoardObjectsByType(std::string_view objectType) {
    std::vector<engine::Ref<BoardObject>> kept;
    for (auto& ref : boardObjects) {
        BoardObject* object = ref.Get();
        if (object && object->objectType() == objectType)
            engine::Destroy(object->gameObject());
        else
            kept.push_back(ref);
    }
    boardObjects = std::move(kept);
}

// The pointers are a snapshot in creation order and are good only while the objects live.
std::vector<BoardObject*> Board::GetBoardObjects(std::string_view objectType) const {
    std::vector<BoardObject*> found;
    for (auto& ref : boardObjects)
        if (BoardObject* object = ref.Get(); object && object->objectType() == objectType)
            found.push_back(object);
    return found;
}

std::vector<BoardObject*> Board::GetActiveBoardObjects(std::string_view objectType) const {
    std::vector<BoardObject*> found = GetBoardObjects(objectType);
    std::erase_if(found, [](BoardObject* object) { return !object->IsObjectActive(); });
    return found;
}

// Hidden objects are found too. If two share an id, the one created first wins.
BoardObject* Board::GetBoardObjectById(std::string_view id) const {
    for (auto& ref : boardObjects)
        if (BoardObject* object = ref.Get(); object && object->objectId == id) return object;
    return nullptr;
}

void Board::SetBoardObjectsActive(std::string_view objectType, bool active) {
    // Walks a separate list, so code that runs on activation may change boardObjects without
    // upsetting the loop.
    for (BoardObject* object : GetBoardObjects(objectType)) object->SetObjectActive(active);
}

void Board::PlayDiceCollisionEffect(engine::Vector3 position) {
    engine::GameObject* holder = boardEffectsHolder.Get();
    if (!diceCollisionEffectTemplate || !holder) return;
    engine::GameObject* copy =
        effectsPool_.Spawn(diceCollisionEffectTemplate, position, engine::Quaternion::Identity(), holder);
    if (!copy) return;
    // Stays 0 when the copy has no particle system, so such a copy goes back to the pool without a
    // timed delay.
    float duration = 0.0f;
    if (auto* effect = copy->GetComponent<engine::ParticleSystem>()) {
        // Set on each play, since a pooled copy may still carry the colour of an earlier roll
        // multiplier. Only the copy and its direct children are tinted.
        const engine::Color color = BoardPlayerState::CurrentRollMultiplierDarkColor();
        effect->main.startColor = color;
        for (auto& child : copy->children())
            if (auto* childEffect = child->GetComponent<engine::ParticleSystem>())
                childEffect->main.startColor = color;
        effect->Play();
        duration = effect->main.duration;
    }
    StartCoroutine(ReturnEffectToPool(copy, duration));
}

// Takes a handle because the effect may be destroyed during the wait; in that case nothing is
// returned to the pool.
engine::Coroutine Board::ReturnEffectToPool(engine::Ref<engine::GameObject> effect, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::GameObject* object = effect.Get()) effectsPool_.Despawn(object);
}

// BoardObject calls this and the five relays below with itself as the argument, so a listener
// subscribes once on the board rather than on each object.
void Board::OnDestroyDestroyableObject(BoardObject* object) {
    if (OnDestroyDestroyableObjectAction.HasSubscribers()) OnDestroyDestroyableObjectAction.Raise(object);
}

void Board::OnBreakableRewardAnimationCreated(BoardObject* object, BreakableRewardAnimation* animation) {
    OnBreakableRewardAnimationCreatedAction.Raise(object, animation);
}

void Board::OnHitUndestroyableObject(BoardObject* object) {
    if (OnHitUndestroyableObjectAction.HasSubscribers()) OnHitUndestroyableObjectAction.Raise(object);
}

void Board::OnHitUndestroyableObjectRewardAnim(BoardObject* object) {
    if (OnHitUndestroyableObjectRewardAnimAction.HasSubscribers())
        OnHitUndestroyableObjectRewardAnimAction.Raise(object);
}

void Board::OnSuperCrownObjectHit(BoardObject* object) {
    if (OnSuperCrownObjectHitAction.HasSubscribers()) OnSuperCrownObjectHitAction.Raise(object);
}

void Board::OnSuperCrownObjectDestroyed(BoardObject* object) {
    if (OnSuperCrownObjectDestroyedAction.HasSubscribers()) OnSuperCrownObjectDestroyedAction.Raise(object);
}

// Null is ignored, and so is a repeat: a behaviour listed twice would be run twice by each
// ForEachDynamicBehaviour.
void Board::RegisterDynamicBehaviour(BoardObjectBehaviourDynamic* behaviour) {
    if (!behaviour) return;
    for (auto& ref : boardObjectBehaviourDynamics)
        if (ref == behaviour) return;
    boardObjectBehaviourDynamics.emplace_back(behaviour);
}

// Also sweeps out handles whose behaviour has died, so the registry does not fill up with empty
// ones.
void Board::UnregisterDynamicBehaviour(BoardObjectBehaviourDynamic* behaviour) {
    std::erase_if(boardObjectBehaviourDynamics,
                  [behaviour](const auto& ref) { return ref == behaviour || !ref; });
}

void Board::RegisterWaveBehaviour(BoardObjectBehaviourWave* behaviour) {
    if (!behaviour) return;
    for (auto& ref : boardObjectBehaviourWaves)
        if (ref == behaviour) return;
    boardObjectBehaviourWaves.emplace_back(behaviour);
}

void Board::UnregisterWaveBehaviour(BoardObjectBehaviourWave* behaviour) {
    std::erase_if(boardObjectBehaviourWaves,
                  [behaviour](const auto& ref) { return ref == behaviour || !ref; });
}

// The separate list lets a caller register or unregister behaviours while walking it, at the price
// of an allocation.
std::vector<BoardObjectBehaviourDynamic*> Board::DynamicBehaviours() const {
    std::vector<BoardObjectBehaviourDynamic*> live;
    live.reserve(boardObjectBehaviourDynamics.size());
    for (auto& ref : boardObjectBehaviourDynamics)
        if (auto* behaviour = ref.Get()) live.push_back(behaviour);
    return live;
}

void Board::SetDynamicState(BoardObjectBehaviourDynamic::DynamicState state) {
    ForEachDynamicBehaviour([state](BoardObjectBehaviourDynamic& behaviour) { behaviour.state = state; });
}
