#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/object_pool.h"
#include "game/core/global_enums.h"
#include "game/worlds/world_records.h"

class BoardObject;
class BoardObjectBehaviourWave;
class BreakableRewardAnimation;

// The live board of a world scene: dressed from a world record, it builds one BoardObject per
// layout entry the board-object catalogue knows and raises the events through which the roll loop
// learns of created objects and of hits. It also keeps the registries its behaviours fill
// themselves: the dynamic behaviours a throw records and replays, and the waves.
//
// The board owns its objects (children of boardObjectsHolder); the lists and registries hold
// handles, which read empty once an object is gone.
class Board : public engine::Component {
public:
    GlobalEnums::GameplayType gameplayType = GlobalEnums::GameplayType::Normal;

    // Set with the scene.
    engine::Ref<engine::SpriteRenderer> groundAndSideWallsRenderer;
    engine::Ref<engine::SpriteRenderer> backWallRenderer;
    engine::Ref<engine::SpriteRenderer> jackpotRenderer;
    engine::Ref<engine::GameObject> boardCollidersHolder;  // direct children carry the terrain colliders
    engine::Ref<engine::GameObject> boardObjectsHolder;
    engine::Ref<engine::GameObject> boardTargetsHolder;  // children are the movers' targets, by index
    engine::Ref<engine::GameObject> boardEffectsHolder;
    engine::ObjectTemplate boardObjectTemplate;          // carries a BoardObject
    engine::ObjectTemplate diceCollisionEffectTemplate;  // carries a ParticleSystem

    std::vector<engine::Ref<engine::Collider>> terrainColliderList;
    std::vector<engine::Ref<BoardObject>> boardObjects;  // in creation order
    std::vector<engine::Ref<BoardObjectBehaviourDynamic>>
        boardObjectBehaviourDynamics;  // in registration order
    std::vector<engine::Ref<BoardObjectBehaviourWave>> boardObjectBehaviourWaves;

    engine::Event<BoardObject*> OnCreatedBoardObjectAction;  // also with none, when instantiation failed
    engine::Event<const std::string&> OnCreatedBoardObjectsAction;  // the pass's type, at its end
    engine::Event<BoardObject*> OnDestroyDestroyableObjectAction;
    engine::Event<BoardObject*, BreakableRewardAnimation*> OnBreakableRewardAnimationCreatedAction;
    engine::Event<BoardObject*> OnHitUndestroyableObjectAction;
    engine::Event<BoardObject*> OnHitUndestroyableObjectRewardAnimAction;
    engine::Event<BoardObject*> OnSuperCrownObjectHitAction;
    engine::Event<BoardObject*> OnSuperCrownObjectDestroyedAction;

    const std::shared_ptr<const WorldTemplate>& gridData() const { return gridData_; }
    const std::shared_ptr<const WorldData>& worldData() const { return worldData_; }
    void SetWorldData(std::shared_ptr<const WorldData> worldData) { worldData_ = std::move(worldData); }
    void SetWorldTemplateData(std::shared_ptr<const WorldTemplate> gridData) {
        gridData_ = std::move(gridData);
    }

    // Board sprites and terrain physics from the world record; nothing without one.
    void CreateBoard();
    void CreateBoardObjects() { CreateBoardObjectsByType("ALL"); }
    // Every entry of that type ("ALL": every type) at once, then OnCreatedBoardObjectsAction(type).
    void CreateBoardObjectsByType(const std::string& objectsType);
    // The same, spread evenly over duration seconds; a task for the caller to run.
    engine::Coroutine CreateBoardObjectsByTypeCO(std::string objectsType, float duration);
    // Instantiates the board-object template under the objects holder and sets it up; none
    // without a record or holder. Raises OnCreatedBoardObjectAction either way once it tried.
    BoardObject* CreateBoardObject(const std::string& id, std::shared_ptr<const BoardObjectData> objectData,
                                   const Layout& gridData);
    void DestroyBoardObjects();
    void DestroyBoardObjectsByType(std::string_view objectType);

    std::vector<BoardObject*> GetBoardObjects(std::string_view objectType) const;
    // Those shown (a destroyed breakable is hidden).
    std::vector<BoardObject*> GetActiveBoardObjects(std::string_view objectType) const;
    BoardObject* GetBoardObjectById(std::string_view id) const;
    const std::vector<engine::Ref<BoardObject>>& BoardObjects() const { return boardObjects; }
    void SetBoardObjectsActive(std::string_view objectType, bool active);

    // The dice-collision effect at a world position, from the pool.
    void PlayDiceCollisionEffect(engine::Vector3 position);

    // Raised through the objects (each only when it has subscribers).
    void OnDestroyDestroyableObject(BoardObject* object);
    void OnBreakableRewardAnimationCreated(BoardObject* object, BreakableRewardAnimation* animation);
    void OnHitUndestroyableObject(BoardObject* object);
    void OnHitUndestroyableObjectRewardAnim(BoardObject* object);
    void OnSuperCrownObjectHit(BoardObject* object);
    void OnSuperCrownObjectDestroyed(BoardObject* object);

    // Registration by the behaviours themselves; each appears at most once.
    void RegisterDynamicBehaviour(BoardObjectBehaviourDynamic* behaviour);
    void UnregisterDynamicBehaviour(BoardObjectBehaviourDynamic* behaviour);
    void RegisterWaveBehaviour(BoardObjectBehaviourWave* behaviour);
    void UnregisterWaveBehaviour(BoardObjectBehaviourWave* behaviour);
    // The registered dynamic behaviours that are still alive, in order; a new list.
    std::vector<BoardObjectBehaviourDynamic*> DynamicBehaviours() const;
    // Calls f on each of them in order, allocating nothing: what a throw does at every step.
    template <class F>
    void ForEachDynamicBehaviour(F&& f) const {
        for (size_t i = 0; i < boardObjectBehaviourDynamics.size(); ++i)
            if (BoardObjectBehaviourDynamic* behaviour = boardObjectBehaviourDynamics[i].Get()) f(*behaviour);
    }
    // Sets `state` on every registered dynamic behaviour.
    void SetDynamicState(BoardObjectBehaviourDynamic::DynamicState state);

    ObjectPool& effectsPool() { return effectsPool_; }

private:
    // One qualifying layout entry of a pass: looked up in the catalogue and created.
    void CreateEntry(const Layout& entry, int32_t x, int32_t z);
    BoardObject* CreateBoardObjectAt(const std::string& id, std::shared_ptr<const BoardObjectData> objectData,
                                     const Layout& gridData, const engine::Vector3* localPosition);
    engine::Coroutine ReturnEffectToPool(engine::Ref<engine::GameObject> effect, float seconds);

    std::shared_ptr<const WorldTemplate> gridData_;
    std::shared_ptr<const WorldData> worldData_;
    ObjectPool effectsPool_;
};
