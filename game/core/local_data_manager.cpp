/*
 * Loads the built-in data assets into typed holders at wake and hands them out as catalogs and
 * records. LoadAssets reads each top asset by its address, parses its text into one of the file
 * records, follows the addresses inside it to further assets and stores the result in a member;
 * the getters only read those members. A top asset that cannot be read leaves its own member null
 * without stopping the others, and a bad list entry drops out alone. World templates are kept as
 * text and parsed when a getter is called.
 */
#include "game/core/local_data_manager.h"

#include <map>

#include "engine/assets/asset_registry.h"
#include "engine/data/record.h"
#include "game/worlds/world_template_reader.h"

namespace {

// The on-disk shape of the assets: references to other assets are their addresses.
struct AddressListFile {
    // Used for both the world data catalog and the world template catalog; the order of the
    // addresses is the order of the resulting worlds.
    std::vector<std::string> worlds;
    ENGINE_RECORD(AddressListFile, worlds)
};
struct WorldDataFile {
    // Optional so that a readable file without this part can be told apart and skipped; the other
    // single-record files below work the same way.
    std::optional<WorldData> worldData;
    ENGINE_RECORD(WorldDataFile, worldData)
};
struct OnboardingEntryFile {
    // Checked with IsValid for each entry, so a step name the enumeration lacks costs that entry
    // and not the whole catalog.
    engine::NamedEnum<GlobalEnums::OnboardingStepId> stepId;
    std::string worldTemplateSO;
    bool keepPrevIfSame = false;
    ENGINE_RECORD(OnboardingEntryFile, stepId, worldTemplateSO, keepPrevIfSame)
};
struct OnboardingCatalogFile {
    std::vector<OnboardingEntryFile> catalog;
    ENGINE_RECORD(OnboardingCatalogFile, catalog)
};
// One address list for each kind of board object; each address leads to a BoardObjectFile.
struct BoardObjectsCatalogFile {
    std::vector<std::string> staticObjects;
    std::vector<std::string> breakableObjects;
    std::vector<std::string> unbreakableObjects;
    std::vector<std::string> crownObjects;
    ENGINE_RECORD(BoardObjectsCatalogFile, staticObjects, breakableObjects, unbreakableObjects, crownObjects)
};
struct BoardObjectFile {
    std::optional<BoardObjectData> data;
    ENGINE_RECORD(BoardObjectFile, data)
};
struct DailyRewardWorldFile {
    std::optional<DailyRewardWorldData> worldData;
    ENGINE_RECORD(DailyRewardWorldFile, worldData)
};
struct DailyRewardObjectsConfigFile {
    std::optional<DailyRewardObjectsConfigData> objectsConfigData;
    ENGINE_RECORD(DailyRewardObjectsConfigFile, objectsConfigData)
};
struct GameSettingsFile {
    std::optional<GameSettingsData> gameSettingsData;
    ENGINE_RECORD(GameSettingsFile, gameSettingsData)
};

// Gives null both when no registry is current and when the registry has no such asset; the logged
// message is the same for the two.
std::shared_ptr<engine::DataAsset> ReadAsset(const std::string& address) {
    auto* assets = engine::AssetRegistry::Current();
    auto asset = assets ? assets->GetData(address) : nullptr;
    if (!asset) DebugLogs::LogError("Data asset missing: " + address);
    return asset;
}

// Returns none for a missing asset and for text that does not parse as T. Either case has been
// logged by then, so callers just skip.
template <class T>
std::optional<T> ReadAssetRecord(const std::string& address) {
    auto asset = ReadAsset(address);
    if (!asset) return std::nullopt;
    auto record = engine::ReadRecord<T>(asset->text);
    if (!record) DebugLogs::LogError("Data asset unreadable: " + address);
    return record;
}

// Loads the template assets of one wake, so two references to one address share one asset.
class TemplateAssets {
public:
    // Failures are remembered as well: a null result is stored, so an address that is missing but
    // named several times is looked up and logged once per wake.
    std::shared_ptr<const WorldTemplateSO> Get(const std::string& address) {
        if (auto it = loaded_.find(address); it != loaded_.end()) return it->second;
        auto asset = ReadAsset(address);
        auto so = asset ? LocalDataManager::MakeTemplateAsset(address, asset->text) : nullptr;
        loaded_[address] = so;
        return so;
    }

private:
    std::map<std::string, std::shared_ptr<const WorldTemplateSO>> loaded_;
};

// Keeps the order of the addresses but may return fewer items, so a position in the result need
// not match the position in the file. An address listed twice is read twice and gives two separate
// objects.
std::vector<std::shared_ptr<const BoardObjectDataSO>> LoadBoardObjects(const std::vector<std::string>& addresses) {
    std::vector<std::shared_ptr<const BoardObjectDataSO>> list;
    for (const auto& address : addresses) {
        auto file = ReadAssetRecord<BoardObjectFile>(address);
        if (!file || !file->data) continue;
        // Moving the data out is fine because the file record is a local of this loop pass and is
        // not used again.
        list.push_back(std::make_shared<const BoardObjectDataSO>(
            BoardObjectDataSO{address, std::make_shared<const BoardObjectData>(std::move(*file->data))}));
    }
    return list;
}

// Strips the asset wrapper. The records are shared with the loaded assets and not copied, which
// works because they are const.
std::vector<std::shared_ptr<const BoardObjectData>> Records(
    const std::vector<std::shared_ptr<const BoardObjectDataSO>>& assets) {
    std::vector<std::shared_ptr<const BoardObjectData>> list;
    for (const auto& so : assets)
        if (so && so->data) list.push_back(so->data);
    return list;
}

}  // namespace

// The base class runs first because it settles which object is the instance; an object that is not
// the instance returns before reading any asset.
void LocalDataManager::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    LoadAssets();
}

// Numbers addresses in the order they are first seen, for the life of the process. The size is
// read before the insertion, so the first address gets 1 and the second 2; asking for the first
// again finds its entry and returns 1, using up no number. The number therefore stays the same
// when assets are loaded again.
int32_t LocalDataManager::TemplateInstanceId(const std::string& address) {
    static std::map<std::string, int32_t> ids;
    auto [it, added] = ids.try_emplace(address, static_cast<int32_t>(ids.size()) + 1);
    return it->second;
}

// The id depends on the address alone: two assets made with one address and different text carry
// the same id. The text is not checked here, so bad template text shows up only when it is parsed.
std::shared_ptr<const WorldTemplateSO> LocalDataManager::MakeTemplateAsset(const std::string& address,
                                                                           std::string data) {
    return std::make_shared<const WorldTemplateSO>(WorldTemplateSO{address, std::move(data), TemplateInstanceId(address)});
}

// Each block first clears its member and fills it only after a good read, so loading again cannot
// leave old data behind a failed read. The template cache is shared by the world catalog and the
// tutorial catalog and ends with this call; the assets live on through their shared pointers.
void LocalDataManager::LoadAssets() {
    TemplateAssets templates;

    worldsCatalogDataSO = nullptr;
    if (auto list = ReadAssetRecord<AddressListFile>(worldsCatalogAddress)) {
        auto so = std::make_shared<WorldsCatalogDataSO>();
        for (const auto& address : list->worlds) {
            auto file = ReadAssetRecord<WorldDataFile>(address);
            // A world asset that is missing, unreadable or has no worldData is left out, and the
            // worlds after it move up.
            if (!file || !file->worldData) continue;
            so->worlds.push_back(std::make_shared<const WorldDataSO>(
                WorldDataSO{address, std::make_shared<const WorldData>(std::move(*file->worldData))}));
        }
        worldsCatalogDataSO = so;
    }

    worldsCatalogTemplateSO = nullptr;
    if (auto list = ReadAssetRecord<AddressListFile>(worldsCatalogTemplateAddress)) {
        auto so = std::make_shared<WorldsCatalogTemplateSO>();
        for (const auto& address : list->worlds)
            if (auto asset = templates.Get(address)) so->worlds.push_back(asset);
        worldsCatalogTemplateSO = so;
    }

    onboardingWorldTemplateCatalogDataSO = nullptr;
    if (auto file = ReadAssetRecord<OnboardingCatalogFile>(onboardingWorldTemplateCatalogAddress)) {
        auto so = std::make_shared<OnboardingWorldTemplateCatalogDataSO>();
        for (const auto& entry : file->catalog) {
            if (!entry.stepId.IsValid()) {
                DebugLogs::LogError("Tutorial template entry without a known step skipped");
                continue;
            }
            // The step can be dereferenced because invalid ones were skipped above. A template
            // that failed to load is still stored, as null, and
            // GetOnboardingWorldTemplateCatalogData leaves it out later.
            so->catalog.push_back({*entry.stepId.Get(), templates.Get(entry.worldTemplateSO), entry.keepPrevIfSame});
        }
        onboardingWorldTemplateCatalogDataSO = so;
    }

    boardObjectsCatalogDataSO = nullptr;
    if (auto file = ReadAssetRecord<BoardObjectsCatalogFile>(boardObjectsCatalogAddress)) {
        auto so = std::make_shared<BoardObjectsCatalogDataSO>();
        so->staticObjects = LoadBoardObjects(file->staticObjects);
        so->breakableObjects = LoadBoardObjects(file->breakableObjects);
        so->unbreakableObjects = LoadBoardObjects(file->unbreakableObjects);
        so->crownObjects = LoadBoardObjects(file->crownObjects);
        boardObjectsCatalogDataSO = so;
    }

    dailyRewardWorldDataSO = nullptr;
    // A file that parses but has no worldData also leaves the member null, without a log line of
    // its own.
    if (auto file = ReadAssetRecord<DailyRewardWorldFile>(dailyRewardWorldDataAddress); file && file->worldData)
        dailyRewardWorldDataSO = std::make_shared<const DailyRewardWorldDataSO>(
            DailyRewardWorldDataSO{std::make_shared<const DailyRewardWorldData>(std::move(*file->worldData))});

    dailyRewardObjectsConfigDataSO = nullptr;
    if (auto file = ReadAssetRecord<DailyRewardObjectsConfigFile>(dailyRewardObjectsConfigAddress);
        file && file->objectsConfigData)
        dailyRewardObjectsConfigDataSO = std::make_shared<const DailyRewardObjectsConfigDataSO>(
            DailyRewardObjectsConfigDataSO{
                std::make_shared<const DailyRewardObjectsConfigData>(std::move(*file->objectsConfigData))});

    gameSettingsDataSO = nullptr;
    if (auto file = ReadAssetRecord<GameSettingsFile>(gameSettingsAddress); file && file->gameSettingsData)
        gameSettingsDataSO = std::make_shared<const GameSettingsDataSO>(
            GameSettingsDataSO{std::make_shared<const GameSettingsData>(std::move(*file->gameSettingsData))});
}

// An empty catalog can mean that the asset failed to load or that it lists no usable world;
// callers cannot tell which from the result. The WorldData records are shared, not copied.
WorldsCatalogData LocalDataManager::GetWorldsCatalog() const {
    WorldsCatalogData catalog;
    if (!worldsCatalogDataSO) return catalog;
    for (const auto& so : worldsCatalogDataSO->worlds)
        if (so && so->worldData) catalog.worldsCatalog.push_back(so->worldData);
    return catalog;
}

// Parses every template again on each call, so a caller that needs the catalog repeatedly should
// keep the result. Templates that fail to parse are left out, which shifts the positions of later
// ones.
WorldsCatalogTemplate LocalDataManager::GetWorldsTemplateCatalog() const {
    WorldsCatalogTemplate catalog;
    if (!worldsCatalogTemplateSO) return catalog;
    for (const auto& so : worldsCatalogTemplateSO->worlds) {
        if (!so) continue;
        if (auto parsed = WorldTemplateReader::Parse(so->data, so->address)) catalog.catalog.push_back(parsed);
    }
    return catalog;
}

// Each entry is parsed on its own, even when two steps name the same template. Their instanceId is
// then still equal, so it, and not the parsed pointer, shows that two steps use one template.
// Entries whose template is missing or does not parse are dropped, so a step may have no entry.
OnboardingWorldTemplateCatalogData LocalDataManager::GetOnboardingWorldTemplateCatalogData() const {
    OnboardingWorldTemplateCatalogData catalog;
    if (!onboardingWorldTemplateCatalogDataSO) return catalog;
    for (const auto& entry : onboardingWorldTemplateCatalogDataSO->catalog) {
        if (!entry.worldTemplateSO) continue;
        auto parsed = WorldTemplateReader::Parse(entry.worldTemplateSO->data, entry.worldTemplateSO->address);
        if (!parsed) continue;
        catalog.catalog.push_back({entry.stepId, parsed, entry.worldTemplateSO->instanceId, entry.keepPrevIfSame});
    }
    return catalog;
}

// Unlike the world getters, this one separates the cases: none means the catalog asset could not
// be read, while a catalog with empty lists was read but held no usable objects.
std::optional<BoardObjectsCatalogData> LocalDataManager::GetBoardObjectsCatalog() const {
    if (!boardObjectsCatalogDataSO) return std::nullopt;
    BoardObjectsCatalogData catalog;
    catalog.staticObjects = Records(boardObjectsCatalogDataSO->staticObjects);
    catalog.breakableObjects = Records(boardObjectsCatalogDataSO->breakableObjects);
    catalog.unbreakableObjects = Records(boardObjectsCatalogDataSO->unbreakableObjects);
    catalog.crownObjects = Records(boardObjectsCatalogDataSO->crownObjects);
    return catalog;
}

// Null when the asset was missing, unreadable or without its record; the two getters below follow
// the same rule, so callers must test the pointer.
std::shared_ptr<const DailyRewardWorldData> LocalDataManager::GetDailyRewardWorldData() const {
    return dailyRewardWorldDataSO ? dailyRewardWorldDataSO->worldData : nullptr;
}

std::shared_ptr<const DailyRewardObjectsConfigData> LocalDataManager::GetDailyRewardObjectsConfig() const {
    return dailyRewardObjectsConfigDataSO ? dailyRewardObjectsConfigDataSO->objectsConfigData : nullptr;
}

std::shared_ptr<const GameSettingsData> LocalDataManager::GetGameSettings() const {
    return gameSettingsDataSO ? gameSettingsDataSO->gameSettingsData : nullptr;
}
