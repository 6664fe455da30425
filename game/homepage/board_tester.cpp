/*
 * A workbench for board layouts: it loads a world's template, lets objects be added to or removed
 * from a working copy, and rebuilds the visible board after each edit. worldTemplateFull is the
 * tester's copy of the source and worldTemplateCurrent the layout being built from it; edits go
 * through WorldsManager and end in CreateWorldObjects. That rebuild puts the objects under
 * boardObjectsHolder, which OnSceneLoaded takes from the Board it finds, so without a board no
 * objects appear. OnLayoutChanged tells listeners that the layout may have changed, also when it
 * has become empty. A seed, if set, makes the random edits repeatable.
 */
#include "game/homepage/board_tester.h"

#include <map>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "game/board/board.h"
#include "game/board/board_object_behaviour_crown.h"
#include "game/core/debug_logs.h"
#include "game/core/static_data_manager.h"
#include "game/homepage/board_tester_ui.h"
#include "game/worlds/bounds_utils.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/worlds_manager.h"

namespace {

constexpr const char* kAll = "ALL";
constexpr const char* kVisualGridHolderName = "visualGridHolder";
// The crown shows this long after a rebuild instead of after its countdown of rolls.
constexpr float kForceSpawnCrownsDelay = 2.0f;

// Takes the data out of the catalogue's asset entries; null entries are dropped, so positions may
// shift against the source list.
std::vector<std::shared_ptr<const BoardObjectData>> DataOf(
    const std::vector<std::shared_ptr<const BoardObjectDataSO>>& entries) {
    std::vector<std::shared_ptr<const BoardObjectData>> data;
    for (const auto& entry : entries)
        if (entry) data.push_back(entry->data);
    return data;
}

// The letter for one cell in DescribeCurrentLayout; a type not listed here reads like an empty
// cell.
char CellMark(const std::string& type) {
    if (type == "STATIC") return 'S';
    if (type == "BREAKABLE") return 'B';
    if (type == "UNBREAKABLE") return 'U';
    if (type == "CROWN") return 'C';
    return '.';
}

}  // namespace

void BoardTester::OnEnable() {
    if (auto* app = engine::App::Current()) app->sceneLoaded.Add(this, &BoardTester::OnSceneLoadedNamed);
}

void BoardTester::OnDisable() {
    if (auto* app = engine::App::Current()) app->sceneLoaded.Remove(this, &BoardTester::OnSceneLoadedNamed);
}

void BoardTester::OnSceneLoadedNamed(const std::string& /*sceneName*/) {
    OnSceneLoaded();
}

// Points the tester at the holder of the Board it finds. With no board around, the holder it has
// stays as it is.
void BoardTester::OnSceneLoaded() {
    auto* app = engine::App::Current();
    Board* board = app ? app->FindObjectOfType<Board>() : nullptr;
    if (board) boardObjectsHolder = board->boardObjectsHolder;
}

void BoardTester::Start() {
    // Opened straight from the command line, the game's start-up has not read the catalogues.
    if (auto* statics = StaticDataManager::Instance();
        statics && statics->worldsCatalogData.worldsCatalog.empty())
        statics->GetWorldsCatalogApi();
    LoadBoardObjectsCatalog();
    CreateUI();
}

void BoardTester::LoadBoardObjectsCatalog() {
    // Dropped first, so without a catalogue asset GetBoardObjectData finds nothing rather than old
    // data.
    boardObjectsCatalogData.reset();
    if (!boardObjectsCatalogDataSO) return;
    BoardObjectsCatalogData catalog;
    catalog.staticObjects = DataOf(boardObjectsCatalogDataSO->staticObjects);
    catalog.breakableObjects = DataOf(boardObjectsCatalogDataSO->breakableObjects);
    catalog.unbreakableObjects = DataOf(boardObjectsCatalogDataSO->unbreakableObjects);
    catalog.crownObjects = DataOf(boardObjectsCatalogDataSO->crownObjects);
    boardObjectsCatalogData = std::move(catalog);
}

void BoardTester::CreateUI() {
    auto* app = engine::App::Current();
    engine::Canvas* canvas = app ? app->FindObjectOfType<engine::Canvas>() : nullptr;
    if (!canvas || !boardTesterUITemplate) return;
    engine::GameObject* panel = engine::Instantiate(boardTesterUITemplate, canvas->gameObject());
    if (auto* ui = panel ? panel->GetComponent<BoardTesterUI>() : nullptr) ui->SetBoardTester(this);
}

// Looks up catalogue data by type and subtype, with "ANY" drawing one entry of that type at
// random. An unknown type, an empty list or an unmatched subtype gives null.
std::shared_ptr<const BoardObjectData> BoardTester::GetBoardObjectData(const std::string& type,
                                                                       const std::string& subType) {
    if (!boardObjectsCatalogData) return nullptr;
    const std::vector<std::shared_ptr<const BoardObjectData>>* list = nullptr;
    if (type == "STATIC") list = &boardObjectsCatalogData->staticObjects;
    if (type == "BREAKABLE") list = &boardObjectsCatalogData->breakableObjects;
    if (type == "UNBREAKABLE") list = &boardObjectsCatalogData->unbreakableObjects;
    if (type == "CROWN") list = &boardObjectsCatalogData->crownObjects;
    if (!list || list->empty()) return nullptr;
    // Relies on Range leaving out its upper end: a list of 3 entries draws index 0, 1 or 2.
    if (subType == "ANY")
        return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    for (const auto& data : *list)
        if (data && data->subType == subType) return data;
    return nullptr;
}

void BoardTester::LoadWorldScene(const std::string& sceneName) {
    if (sceneName.empty() || !worldBoardTemplate) return;
    // One world board at a time, as one world scene stands beside the tester.
    if (auto* previous = worldScene_.Get()) engine::DestroyImmediate(previous);
    engine::GameObject* world = engine::Instantiate(worldBoardTemplate);
    // UnLoadWorldScene recognises the world by this name.
    world->name = sceneName;
    worldScene_ = world;
    // The world data goes in before CreateBoard runs, so the board is built with it already set. A
    // template without a Board is still placed, but nothing is built on it.
    if (auto* board = world->GetComponentInChildren<Board>(true)) {
        if (auto* statics = StaticDataManager::Instance())
            board->SetWorldData(statics->GetWorldData(sceneName));
        board->CreateBoard();
    }
    // The world was instantiated rather than loaded as a scene, so the holder is looked up by a
    // direct call.
    OnSceneLoaded();
}

// Removes the world only if its name matches. The holder is let go in either case, so rebuilds
// create no objects until OnSceneLoaded finds a board again.
void BoardTester::UnLoadWorldScene(const std::string& sceneName) {
    if (auto* world = worldScene_.Get(); world && !sceneName.empty() && world->name == sceneName) {
        engine::Destroy(world);
        worldScene_.Reset();
    }
    boardObjectsHolder.Reset();
}

// Loads a world's template as the new starting point. The worlds manager is asked first, and the
// static data only if that gives nothing. An empty id changes nothing.
void BoardTester::GetWorldLayout(const std::string& worldId) {
    if (worldId.empty()) return;
    worldTemplateCurrent.reset();
    std::shared_ptr<const WorldTemplate> found;
    if (auto* worlds = WorldsManager::Instance()) found = worlds->GetWorldTemplateFull(worldId);
    if (!found)
        if (auto* statics = StaticDataManager::Instance()) found = statics->GetWorldTemplateData(worldId);
    if (found)
        OnLoadWorldMapTemplateSuccess(found);
    else
        OnLoadWorldMapTemplateError();
    // After a successful load this is the second raise, following the one in ClearCurrentLayout;
    // after a failed one it is the only one. Listeners must cope with both.
    OnLayoutChanged.Raise();
}

void BoardTester::OnLoadWorldMapTemplateSuccess(const std::shared_ptr<const WorldTemplate>& worldTemplate) {
    if (!worldTemplate) return;
    // The tester edits a copy: the worlds manager's template stays as it is.
    worldTemplateFull = std::make_shared<WorldTemplate>(*worldTemplate);
    ClearCurrentLayout();
}

void BoardTester::OnLoadWorldMapTemplateError() {
    DebugLogs::Log("[BoardTester] OnLoadWorldMapTemplateError()");
}

// Takes the objects off the board and starts a fresh working layout from the full template.
// Without a worlds manager or a loaded template the current layout becomes null.
void BoardTester::ClearCurrentLayout() {
    DestroyBoardObjects();
    worldTemplateCurrent = WorldsManager::Instance() && worldTemplateFull
                               ? WorldsManager::CreateAndInitWorldTemplate(worldTemplateFull)
                               : nullptr;
    OnLayoutChanged.Raise();
}

// Restarts the random sequence before an edit, so the result depends on the seed and the layout,
// not on what was drawn earlier. The random box heights and colours are drawn during the rebuild,
// after the layout's own draws, so they do not disturb it. Without a seed the sequence simply runs
// on.
void BoardTester::ApplySeed() const {
    if (seed) engine::Random::InitState(*seed);
}

// Fills a layout from scratch with the objects the full template uses. It starts from a new layout
// each time, so calling it twice does not pile objects up.
void BoardTester::AddAllUsedObjectsToWorldLayout() {
    if (!WorldsManager::Instance() || !worldTemplateFull) {
        worldTemplateCurrent.reset();
        OnLayoutChanged.Raise();
        return;
    }
    ApplySeed();
    worldTemplateCurrent = WorldsManager::CreateAndInitWorldTemplate(worldTemplateFull);
    // Taken from the layout just created, so cells held by the layout before it do not count as
    // occupied.
    auto grid = WorldsManager::GetOccupancyGrid(worldTemplateCurrent.get());
    WorldsManager::AddAllUsedObjectsToWorldLayout(worldTemplateFull.get(), worldTemplateCurrent.get(), grid);
    CreateWorldObjects();
}

// Adds objects of one type to the layout as it stands, unlike AddAllUsedObjectsToWorldLayout,
// which starts over.
void BoardTester::AddObjectsTypeToWorldLayout(const std::string& objectsType, bool all, int32_t randomCount,
                                              bool checkOccupancy) {
    if (!WorldsManager::Instance()) return;
    ApplySeed();
    // Built anew for each edit, so it reflects what earlier additions and removals left behind.
    auto grid = WorldsManager::GetOccupancyGrid(worldTemplateCurrent.get());
    WorldsManager::AddObjectsTypeToWorldLayout(worldTemplateFull.get(), worldTemplateCurrent.get(), grid,
                                               objectsType, all, randomCount, checkOccupancy);
    CreateWorldObjects();
}

void BoardTester::RemoveObjectsTypeFromWorldLayout(const std::string& objectsType, bool all,
                                                   int32_t randomCount) {
    if (!WorldsManager::Instance()) return;
    WorldsManager::RemoveObjectsTypeFromWorldLayout(worldTemplateCurrent.get(), objectsType, all,
                                                    randomCount);
    CreateWorldObjects();
}

void BoardTester::ChangeSuperCrownLocation() {
    auto* worlds = WorldsManager::Instance();
    if (!worlds) return;
    ApplySeed();
    worlds->ChangeSuperCrownLocation(worldTemplateFull.get(), worldTemplateCurrent.get());
    CreateWorldObjects();
}

// Rebuilds the grid and the objects from the current layout. The order matters:
// DestroyBoardObjects removes every child of the holder, so the new grid is attached only once the
// old objects are gone. The grid starts hidden after each rebuild and must be toggled on again.
// Without a layout nothing is rebuilt, but listeners are still told.
void BoardTester::CreateWorldObjects() {
    if (worldTemplateCurrent) {
        CreateVisualGrid();
        ShowGridToggle(false);
        DestroyBoardObjects();
        CreateBoardObjects();
        AttachVisualGridToBoard();
    }
    OnLayoutChanged.Raise();
}

void BoardTester::DestroyBoardObjects() {
    // Cleared even when there is no holder, so the crown timer and the bounds toggle have no old
    // objects to visit.
    boardObjects.clear();
    auto* holder = boardObjectsHolder.Get();
    if (!holder) return;
    // Immediately: the rebuild that follows reuses the objects' names.
    std::vector<engine::GameObject*> children;
    // Copied first, because destroying a child at once changes the very list being walked.
    for (auto& child : holder->children()) children.push_back(child.get());
    for (auto* child : children) engine::DestroyImmediate(child);
}

void BoardTester::CreateBoardObjects() {
    CreateBoardObjectsByType(kAll);
    // Only the timer of the latest rebuild may fire. One left from an earlier rebuild would reach
    // the new crowns before their own delay was over.
    if (forceSpawn_) StopCoroutine(forceSpawn_);
    forceSpawn_ = StartCoroutine(ForceSpawnCrownsCO());
}

engine::Coroutine BoardTester::ForceSpawnCrownsCO() {
    co_await engine::WaitForSeconds(kForceSpawnCrownsDelay);
    // Marks the timer as finished, so the next rebuild does not try to stop a coroutine that has
    // already run out.
    forceSpawn_ = 0;
    for (auto& ref : boardObjects)
        if (BoardObject* object = ref.Get())
            if (auto* crown = object->behaviourCrown.Get()) crown->ForceSpawn();
}

// Creates the objects of one type, or of every type for kAll, by walking the layout as
// [z][x][level], where each level holds a list of entries. It does not clear what is already
// there; CreateWorldObjects does that beforehand.
void BoardTester::CreateBoardObjectsByType(const std::string& objectsType) {
    if (!worldTemplateCurrent || !boardObjectsHolder) return;
    // Held for the walk: a handler may replace the current layout meanwhile.
    const auto layout = worldTemplateCurrent;
    const Metadata* metadata = layout->metadata.get();
    auto* statics = StaticDataManager::Instance();
    const std::string worldId = metadata ? metadata->worldId : "";
    for (size_t z = 0; z < layout->layout.size(); ++z)
        for (size_t x = 0; x < layout->layout[z].size(); ++x)
            for (size_t level = 0; level < layout->layout[z][x].size(); ++level)
                for (const Layout& entry : layout->layout[z][x][level]) {
                    if (objectsType != kAll && entry.itemType != objectsType) continue;
                    const auto cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
                    // Comes from the game's static data, not from the tester's own catalogue, so
                    // an entry that is missing there is logged and left out of the board.
                    auto data =
                        statics ? statics->GetBoardObjectData(entry.itemType, entry.itemSubtype) : nullptr;
                    if (!data) {
                        // "EMPTY" entries have nothing to create, so they are passed over without
                        // a log line.
                        if (entry.itemType != "EMPTY")
                            DebugLogs::Log("[BoardTester] object data not found: worldId = " + worldId +
                                           ", x = " + std::to_string(x) + ", z = " + std::to_string(z) +
                                           ", y = " + std::to_string(level) + ", type = " + entry.itemType +
                                           ", subtype = " + entry.itemSubtype);
                        continue;
                    }
                    BoardObject* object =
                        CreateBoardObject(GridUtils::GetObjectId(entry, cx, cz), data, entry);
                    if (!object) continue;
                    object->gameObject()->name =
                        GridUtils::GetObjectId(entry.itemType, entry.itemSubtype, cx, cz, entry.level);
                    // The grid size and cell size come from the metadata; without it the object
                    // stays where the template puts it.
                    if (metadata)
                        object->transform()->SetLocalPosition(GridUtils::GetWorldPosFromGridPos(
                            metadata->cellSize, metadata->width, metadata->height, cx, cz, entry.level,
                            entry.offsetX, entry.offsetY, entry.offsetZ));
                    boardObjects.emplace_back(object);
                }
}

// Places one object under the holder, or returns null if the data, the holder, the template or its
// BoardObject component is missing.
BoardObject* BoardTester::CreateBoardObject(const std::string& id,
                                            std::shared_ptr<const BoardObjectData> data,
                                            const Layout& entry) {
    engine::GameObject* holder = boardObjectsHolder.Get();
    if (!data || !holder || !boardObjectTemplate) return nullptr;
    engine::GameObject* node = engine::Instantiate(boardObjectTemplate, holder);
    BoardObject* object = node ? node->GetComponent<BoardObject>() : nullptr;
    if (!object) return nullptr;
    // No board: the object belongs to no session and reports its hits to nobody.
    object->SetData(id, data, entry, nullptr);
    // Follows SetData, since the object is built from the data and entry given there.
    object->CreateObject();
    CreateObjectBoundsDebugCollider(*data, entry, *object);
    return object;
}

// Adds a hidden box that shows the object's footprint on the board, with a random height and
// colour to tell neighbours apart. Without a box template the object simply goes without.
void BoardTester::CreateObjectBoundsDebugCollider(const BoardObjectData& data, const Layout& entry,
                                                  BoardObject& object) {
    if (!debugColliderBoundsTemplate) return;
    engine::GameObject* box = engine::Instantiate(debugColliderBoundsTemplate, object.gameObject());
    const float h = engine::Random::Range(1.0f, 1.5f);
    engine::Bounds bounds = data.modelBounds;
    // A turned object covers a different footprint, so its bounds are worked out again; unrotated
    // entries use the model's bounds directly.
    if (entry.rotationX != 0.0f || entry.rotationY != 0.0f || entry.rotationZ != 0.0f)
        bounds =
            BoundsUtils::ComputeRotatedBounds(bounds, {entry.rotationX, entry.rotationY, entry.rotationZ});
    // The model stands scaled under the object, which already stands at its level: the box covers
    // the scaled footprint from the object's own origin up.
    const float s = data.scale;
    // Extents are half sizes, hence the doubling: an x extent of 0.5 at scale 2 gives a box 2
    // wide. In the next line a height of 1.2 puts the centre at 0.6, so the base sits at the
    // object's origin.
    box->transform()->SetLocalScale({2.0f * bounds.extents.x * s, h, 2.0f * bounds.extents.z * s});
    box->transform()->SetLocalPosition({bounds.center.x * s, h / 2.0f, bounds.center.z * s});
    SetMaterialRandomColor(*box);
    box->SetActive(false);
}

void BoardTester::SetMaterialRandomColor(engine::GameObject& box) {
    const engine::Color color{engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                              engine::Random::Range(0.0f, 1.0f), 1.0f};
    auto* renderer = box.GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::MaterialPropertyBlock block;
    // The renderer's present block is read first, so properties set there earlier survive when it
    // is written back with the new colour.
    renderer->GetPropertyBlock(block);
    block.SetColor("_Color", color);
    renderer->SetPropertyBlock(block);
}

void BoardTester::ShowObjectsBoundsToggle(bool on) {
    for (auto& ref : boardObjects) {
        BoardObject* object = ref.Get();
        if (!object) continue;
        // The box is found by its template's name, so an instance that is renamed would no longer
        // respond to the toggle.
        if (auto* box = object->gameObject()->FindChild(debugColliderBoundsTemplate.name)) box->SetActive(on);
    }
}

// Builds a chequered grid of one sprite per cell, so a world 4 wide and 3 high gets 12. The old
// grid goes first, wherever it is attached. Without metadata or a cell template an empty holder
// remains.
void BoardTester::CreateVisualGrid() {
    if (auto* old = visualGridHolder.Get()) engine::DestroyImmediate(old);
    engine::GameObject* holder = engine::GameObject::Create(kVisualGridHolderName);
    visualGridHolder = holder;
    // Held by its own pointer, so the metadata stays valid through the loop.
    const auto layout = worldTemplateCurrent;
    const Metadata* metadata = layout ? layout->metadata.get() : nullptr;
    if (!metadata || !visualGridCellTemplate) return;
    const float cs = metadata->cellSize;
    for (int32_t z = 0; z < metadata->height; ++z)
        for (int32_t x = 0; x < metadata->width; ++x) {
            engine::GameObject* cell = engine::Instantiate(visualGridCellTemplate, holder);
            // On the floor of the cell.
            cell->transform()->SetLocalPosition(GridUtils::GetWorldPosFromGridPos(
                cs, metadata->width, metadata->height, x, z, 0, 0, -cs / 2.0f, 0));
            cell->transform()->SetLocalScale(engine::Vector3::One() * (cs * 100.0f));
            if (auto* sprite = cell->GetComponent<engine::SpriteRenderer>())
                sprite->color = GetVisualGridCellColor(x, z);
        }
}

// Neighbours along x or z differ: (0, 0) and (1, 1) take gridColor1, (1, 0) and (0, 1) take
// gridColor2.
engine::Color BoardTester::GetVisualGridCellColor(int32_t x, int32_t z) const {
    return (x + z) % 2 == 0 ? gridColor1 : gridColor2;
}

// Makes the grid a child of the board's objects holder, so it moves with the board and is
// destroyed along with the other children by DestroyBoardObjects.
void BoardTester::AttachVisualGridToBoard() {
    auto* grid = visualGridHolder.Get();
    auto* holder = boardObjectsHolder.Get();
    if (grid && holder) grid->transform()->SetParent(holder->transform(), true);
}

void BoardTester::ShowGridToggle(bool on) {
    if (auto* grid = visualGridHolder.Get()) grid->SetActive(on);
}

// Writes the layout as text, one line per z and one character per x, followed by the totals. A
// single row with a static object, a gap and a breakable one reads "S.B", then "STATIC 1,
// BREAKABLE 1, UNBREAKABLE 0, CROWN 0". No layout gives an empty string.
std::string BoardTester::DescribeCurrentLayout() const {
    const auto layout = worldTemplateCurrent;
    if (!layout) return {};
    std::map<std::string, int> counts;
    std::string text;
    for (const auto& row : layout->layout) {
        for (const auto& column : row) {
            char mark = '.';
            for (const auto& level : column)
                for (const Layout& entry : level) {
                    if (entry.itemType == "EMPTY") continue;
                    // The last non-empty entry decides the cell's letter, while the totals count
                    // each entry; two objects stacked in one cell show one letter but add two.
                    mark = CellMark(entry.itemType);
                    ++counts[entry.itemType];
                }
            text += mark;
        }
        text += '\n';
    }
    // A fixed list keeps the order of the totals stable and shows 0 for types that do not occur.
    // Other types are left out of this line.
    for (const char* type : {"STATIC", "BREAKABLE", "UNBREAKABLE", "CROWN"})
        text += std::string(type) + " " + std::to_string(counts[type]) +
                (std::string(type) == "CROWN" ? "" : ", ");
    return text;
}
