#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/net/network_request.h"
#include "game/worlds/world_records.h"
#include "game/worlds/world_save_records.h"

// The world layer outside a board: the server's full map templates, the current layouts generated
// from them, the saved states of the board objects and the super crown's relocation counters, with
// their three files. Everything runs on the main thread.
//
// Layout generation works on an occupancy grid, grid[x][z][y] (x outermost, unlike a template's
// layout[z][x][k]): "" for a free cell, else the id of the object filling it. Templates and grids
// are changed in place. A candidate is placed only when its own cell and level lie inside the
// grid and its footprint covers at least one cell.
class WorldsManager : public Singleton<WorldsManager> {
public:
    using OccupancyGrid = std::vector<std::vector<std::vector<std::string>>>;
    using ObjectSaveState = WorldBoardObjectSaveData::ObjectSaveState;

    // Raised once every template request of a fetch has been answered (or at once with nothing to
    // fetch).
    engine::Event<> OnGetWorldsCatalogTemplateApiComplete;
    WorldsCatalogTemplate worldsCatalogTemplateFull;     // the server's templates; in memory only
    WorldsCatalogTemplate worldsCatalogTemplateCurrent;  // the generated layouts, "wctcsd2.dat"
    WorldsSaveData worldsSaveData;                       // object states, "wsd.dat"
    bool breakablesExpired = false;  // the server announced a newer breakables reset
    int32_t loadedWorldsCount = 0;
    int32_t worldsCount = 0;
    std::string worldsCatalogTemplateCurrentSaveDataFileName = "wctcsd2.dat";
    std::string worldsSaveDataFileName = "wsd.dat";
    std::optional<WorldsSuperCrownSaveData> worldsSuperCrownSaveData;  // "wscsd.dat"; none until loaded
    std::string worldsSuperCrownSaveDataFileName = "wscsd.dat";
    int32_t superCrownSpawnRollsMin = 3;
    int32_t superCrownSpawnRollsMax = 6;
    int32_t superCrownChangeLocationRollsMin = 3;
    int32_t superCrownChangeLocationRollsMax = 6;  // inclusive

    // --- start-up fetch
    void GetWorldsCatalogTemplateApi();
    void OnGetWorldsCatalogTemplateApiSuccess(const std::shared_ptr<NetworkRequest>& request);
    void OnGetWorldsCatalogTemplateApiError(const std::shared_ptr<NetworkRequest>& request);

    // --- lookups
    const WorldsCatalogTemplate& GetWorldsCatalogTemplateFull() const { return worldsCatalogTemplateFull; }
    const WorldsCatalogTemplate& GetWorldsCatalogTemplateFullBE() const { return worldsCatalogTemplateFull; }
    // The first template of the catalogue whose world id matches exactly; none without one.
    std::shared_ptr<WorldTemplate> GetWorldTemplateFull(std::string_view worldId) const;
    std::shared_ptr<WorldTemplate> GetWorldTemplateCurrent(std::string_view worldId) const;
    // Points into worldsSaveData: valid until that changes shape.
    WorldBoardObjectSaveData* GetWorldBoardObjectSaveData(std::string_view worldId, std::string_view objectId);

    // --- breakables reset and object states
    // Deals every board anew: regenerates the current layouts (a world without a full template
    // keeps its saved one), saves them, rebuilds and deals the object states and saves them.
    void BreakablesResetCurrent();
    void CreateWorldsCatalogTemplateCurrent();
    void InitAllWorldsBoardObjectsSave();
    void InitWorldBoardObjectsSave(const std::string& worldId);
    // That many of the world's records of the type Active, chosen at random, the rest Destroyed.
    // Does not save.
    void SetRandomObjectsTypeActiveSave(std::string_view worldId, std::string_view objectsType,
                                        int32_t activeObjectsCount);
    // The world's records of the type in state Init or Active.
    int32_t GetActiveObjectsTypeCount(std::string_view worldId, std::string_view objectsType) const;

    // --- files
    void LoadWorldsCatalogTemplateCurrentSaveData();
    void SaveWorldsCatalogTemplateCurrentSaveData();
    void DeleteWorldsCatalogTemplateCurrentSaveData();
    void LoadWorldsSaveData();
    void SaveWorldsSaveData();
    void DeleteWorldsSaveData();
    void LoadWorldsSuperCrownSaveData();
    void SaveWorldsSuperCrownSaveData();
    void DeleteWorldsSuperCrownSaveData();
    // The three files and the three records; the full templates stay.
    void DeleteAllSaveData();

    // --- footprint and layout generation (no manager state involved)
    // The cells the candidate's model covers, clipped to the grid, each naming the object.
    static std::vector<GridCellData> GetObjectOccupancyCells(const BoardObjectGridData* objectGridData,
                                                             const Metadata* gridMetadata);
    static std::shared_ptr<WorldTemplate> CreateWorldTemplateCurrentWithOccupancyCheck(
        const std::shared_ptr<const WorldTemplate>& full);
    // Full's version and metadata with an empty height × width × depth layout.
    static std::shared_ptr<WorldTemplate> CreateAndInitWorldTemplate(const std::shared_ptr<const WorldTemplate>& full);
    static OccupancyGrid GetOccupancyGrid(const WorldTemplate* worldTemplate);
    static void AddAllUsedObjectsToWorldLayout(const WorldTemplate* full, WorldTemplate* current, OccupancyGrid& grid);
    // The template's entries of that type ("ALL" for every type) that have a definition, in
    // template order.
    static std::vector<BoardObjectGridData> GetBoardObjectsDataForType(const WorldTemplate* worldTemplate,
                                                                       std::string_view objectsType);
    static bool CanAddCellsToOccupancyGrid(const std::vector<GridCellData>& cells, const OccupancyGrid& grid);
    static void AddCellsToOccupancyGrid(const std::vector<GridCellData>& cells, OccupancyGrid& grid);
    static void AddAllObjectsTypeToWorldTemplateCurrent(const WorldTemplate* full, WorldTemplate* current,
                                                        const std::vector<BoardObjectGridData>& candidates,
                                                        OccupancyGrid& grid, bool checkOccupancy);
    // Consumes `candidates`; true when exactly objectsCount objects were placed.
    static bool AddRandomObjectsTypeToWorldTemplateCurrent(const WorldTemplate* full, WorldTemplate* current,
                                                           std::vector<BoardObjectGridData>& candidates,
                                                           OccupancyGrid& grid, int32_t objectsCount,
                                                           bool checkOccupancy);
    static void AddObjectsTypeToWorldLayout(const WorldTemplate* full, WorldTemplate* current, OccupancyGrid& grid,
                                            std::string_view objectsType, bool all, int32_t randomCount,
                                            bool checkOccupancy);
    static void RemoveObjectsTypeFromWorldLayout(WorldTemplate* current, std::string_view objectsType, bool all,
                                                 int32_t randomCount);
    static void RemoveAllObjectsTypeFromWorldTemplateCurrent(WorldTemplate* current,
                                                             const std::vector<BoardObjectGridData>& candidates);

    // --- super crown relocation
    // The world's counter record, created (with a fresh counter, saved) when missing; none without
    // crown records.
    WorldSuperCrownObjectSaveData* GetWorldSuperCrownObjectSaveData(const std::string& worldId);
    // Draws a new counter; does not save.
    void ResetWorldSuperCrownChangeLocationSave(const std::string& worldId);
    void OnDiceGameEndSuperCrownUpdate(const std::string& worldId);
    void OnUpdatePlayerTourneySessionSuperCrownUpdate(const std::string& worldId);
    void SuperCrownUpdateRemainingRollsUntilChangeLocation(const std::string& worldId, bool hasDestroyedSuperCrown,
                                                           int32_t remainingRollsUntilSpawn);
    void ChangeSuperCrownLocation(std::string_view worldId);
    // Moves the crown to another free crown spot of full, back to its cell when none is free.
    void ChangeSuperCrownLocation(const WorldTemplate* full, WorldTemplate* current);
    void InitAllWorldsSuperCrownObjectsSave();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnAllTemplatesAnswered();
    bool NeedsBreakablesReset() const;
    void AddWorldTemplateFull(std::shared_ptr<WorldTemplate> worldTemplate);
    int32_t DrawChangeLocationRolls() const;
};
