#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "game/board/board_object.h"
#include "game/core/local_data_manager.h"
#include "game/worlds/world_records.h"

class BoardTesterUI;

// A tool scene for world boards: it takes a world's map template, lays out the board on the
// occupancy grid with the generation players get (the draws seeded when a seed is set), lets the
// tester add and remove object types and move the crown, and builds the objects on a world board
// of its own scene, with an optional checkerboard of the grid cells and optional footprint boxes.
// It runs without a world session and sends nothing to the server: templates come from the worlds
// manager when it holds them, else from the built-in assets.
class BoardTester : public engine::Component {
public:
    std::shared_ptr<const BoardObjectsCatalogDataSO> boardObjectsCatalogDataSO;
    engine::ObjectTemplate boardTesterUITemplate;   // carries a BoardTesterUI
    engine::ObjectTemplate visualGridCellTemplate;  // carries a SpriteRenderer
    engine::Color gridColor1 = engine::Color::White();
    engine::Color gridColor2 = engine::Color::Black();
    engine::ObjectTemplate boardObjectTemplate;          // carries a BoardObject
    engine::ObjectTemplate debugColliderBoundsTemplate;  // carries a Renderer with "_Color"
    // The world board a world is loaded onto (carries a Board); named after the world's scene.
    engine::ObjectTemplate worldBoardTemplate;
    std::optional<BoardObjectsCatalogData> boardObjectsCatalogData;
    engine::Ref<engine::GameObject> boardObjectsHolder;
    engine::Ref<engine::GameObject> visualGridHolder;
    std::shared_ptr<WorldTemplate> worldTemplateFull;
    std::shared_ptr<WorldTemplate> worldTemplateCurrent;
    std::vector<engine::Ref<BoardObject>> boardObjects;
    // When set, every layout generation starts from this seed, so a seed always gives one layout.
    std::optional<uint64_t> seed;

    // Raised after every rebuild of the board and after the current layout changed.
    engine::Event<> OnLayoutChanged;

    void LoadBoardObjectsCatalog();
    void CreateUI();
    std::shared_ptr<const BoardObjectData> GetBoardObjectData(const std::string& type,
                                                              const std::string& subType);
    void LoadWorldScene(const std::string& sceneName);
    void UnLoadWorldScene(const std::string& sceneName);
    void GetWorldLayout(const std::string& worldId);
    void OnLoadWorldMapTemplateSuccess(const std::shared_ptr<const WorldTemplate>& worldTemplate);
    void OnLoadWorldMapTemplateError();
    void ClearCurrentLayout();
    void AddAllUsedObjectsToWorldLayout();
    void AddObjectsTypeToWorldLayout(const std::string& objectsType, bool all, int32_t randomCount,
                                     bool checkOccupancy);
    void RemoveObjectsTypeFromWorldLayout(const std::string& objectsType, bool all, int32_t randomCount);
    void ChangeSuperCrownLocation();
    void CreateWorldObjects();
    void CreateVisualGrid();
    engine::Color GetVisualGridCellColor(int32_t x, int32_t z) const;
    void AttachVisualGridToBoard();
    void ShowGridToggle(bool on);
    void ShowObjectsBoundsToggle(bool on);
    void DestroyBoardObjects();
    void CreateBoardObjects();
    void CreateBoardObjectsByType(const std::string& objectsType);
    BoardObject* CreateBoardObject(const std::string& id, std::shared_ptr<const BoardObjectData> data,
                                   const Layout& entry);
    void CreateObjectBoundsDebugCollider(const BoardObjectData& data, const Layout& entry,
                                         BoardObject& object);
    static void SetMaterialRandomColor(engine::GameObject& box);
    engine::Coroutine ForceSpawnCrownsCO();

    // The current layout as rows of cells from the first row (z = 0) on, one character per cell
    // for its top entry: '.' empty, 'S' static, 'B' breakable, 'U' unbreakable, 'C' crown; then the
    // count of each type. Empty without a current layout.
    std::string DescribeCurrentLayout() const;

    // The world board built by LoadWorldScene, or none.
    engine::GameObject* worldScene() const { return worldScene_.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnSceneLoaded();
    void OnSceneLoadedNamed(const std::string& sceneName);
    void ApplySeed() const;

    engine::Ref<engine::GameObject> worldScene_;
    uint64_t forceSpawn_ = 0;
};
