/*
 * Holds the map templates fetched for the worlds, the layouts generated from them and the saved
 * states of the objects on those layouts. Start reads the saved files, and the fetch counts its
 * answers until the last one is in; then the saved layouts are either kept or dealt anew. A reset
 * makes the layouts first, saves them, and builds the object records last, because their ids come
 * from the cells and entries of the new layouts. Lookups go by world id and take the first match,
 * so each list should hold a world once.
 */
#include "game/worlds/worlds_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/data/json_text.h"
#include "game/core/debug_logs.h"
#include "game/core/load_save_manager.h"
#include "game/core/static_data_manager.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/roll_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/world_template_reader.h"

namespace {

bool HasValidGrid(const WorldTemplate& worldTemplate) {
    return worldTemplate.metadata && WorldTemplateReader::IsValidGrid(*worldTemplate.metadata);
}

// Hands out the held pointer itself, so a change made through the result changes the catalogue's
// own template. Null entries and templates without metadata are passed over.
std::shared_ptr<WorldTemplate> FindTemplate(const WorldsCatalogTemplate& catalog, std::string_view worldId) {
    for (const auto& worldTemplate : catalog.catalog)
        if (worldTemplate && worldTemplate->metadata && worldTemplate->metadata->worldId == worldId) return worldTemplate;
    return nullptr;
}

// The same content, numbers compared as the records hold them: integers exactly, any other number
// as a float, so a number written with more digits than a float keeps is no difference.
bool SameContent(const nlohmann::json& a, const nlohmann::json& b) {
    // Numbers are handled before the type test because 1 and 1.0 have different JSON types but the
    // same value. Mixed pairs like that one fall through to the float comparison.
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) return a == b;
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    }
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes, finding each key of one object in the other proves that the key sets
        // match, so no second pass the other way is needed. The order of keys does not count.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameContent(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameContent(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Reads one of the world files. A file that is not its record, or whose record cannot hold all the
// file says (a field of the wrong type, an unknown one, an entry `keep` drops), is set aside with
// its bytes, and what was kept is written in its place at once, so the next start reads that.
template <class T, class Keep>
std::optional<T> LoadWorldFile(const std::string& fileName, Keep&& keep) {
    // Without a store or a stored text the result is empty, and the caller decides what that means
    // for its own data.
    auto* store = LoadSaveManager::Instance();
    auto text = store ? store->LoadText(fileName) : std::nullopt;
    if (!text) return std::nullopt;
    auto record = engine::ReadRecord<T>(*text);
    if (!record) {
        store->SetAside(fileName, "cannot be read as its record");
        return std::nullopt;
    }
    // Runs before the comparison, so that an entry dropped here shows up as a difference and the
    // file is replaced too.
    keep(*record);
    auto stored = engine::ParseJson(*text);
    // The record is written out and parsed again so that both sides are compared as JSON. A field
    // the record does not know is missing from this side, which makes the objects differ in size.
    auto kept = engine::ParseJson(engine::WriteFile(*record));
    if (stored && kept && SameContent(*stored, *kept)) return record;
    // The new content is written only if SetAside returns true; otherwise no save is made over the
    // old file. The record is returned in both cases, so the session goes on with what could be
    // read.
    if (store->SetAside(fileName, "holds what its record cannot keep")) store->Save(fileName, *record);
    return record;
}

constexpr auto kKeepEverything = [](const auto&) {};

// Without a tutorial manager nothing says the tutorial runs.
bool TutorialRunning() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

}  // namespace

void WorldsManager::Awake() {
    Singleton<WorldsManager>::Awake();
    // The base Awake has to come first, since it settles what IsInstance answers. Any other copy
    // of the manager stops here and in Start.
    if (!IsInstance()) return;
    worldsCatalogTemplateFull = {};
    worldsCatalogTemplateCurrent = {};
    worldsSaveData = {};
}

void WorldsManager::Start() {
    // Loading can set files aside and rewrite them, so a copy that is not the instance must not
    // get that far.
    if (!IsInstance()) return;
    LoadWorldsCatalogTemplateCurrentSaveData();
    LoadWorldsSaveData();
    LoadWorldsSuperCrownSaveData();
}

// ------------------------------------------------------------------ start-up fetch

void WorldsManager::GetWorldsCatalogTemplateApi() {
    loadedWorldsCount = 0;
    worldsCount = 0;
    auto* statics = StaticDataManager::Instance();
    auto* network = GameNetworkManager::Instance();
    // The network manager sends nothing without the player manager, so no answer would come.
    if (statics && network && PlayerManager::Instance()) {
        // An answer may come long after the request, so each callback tests this reference before
        // it calls the manager.
        engine::Ref<WorldsManager> self(this);
        for (const auto& world : statics->worldsCatalogData.worldsCatalog) {
            // A null entry sends no request, so it must not be counted: the total would then never
            // be reached.
            if (!world) continue;
            ++worldsCount;
            network->LoadWorldMapTemplate(
                world->worldId,
                [self](const std::shared_ptr<NetworkRequest>& r) {
                    if (self) self->OnGetWorldsCatalogTemplateApiSuccess(r);
                },
                [self](const std::shared_ptr<NetworkRequest>& r) {
                    if (self) self->OnGetWorldsCatalogTemplateApiError(r);
                });
        }
    }
    // With nothing requested no callback will come, so the completion step runs from here.
    // Listeners still get their event, and the saved layouts are still checked.
    if (worldsCount == 0) OnAllTemplatesAnswered();
}

void WorldsManager::OnGetWorldsCatalogTemplateApiSuccess(const std::shared_ptr<NetworkRequest>& request) {
    // The cast gives null for a null request or one of another kind, and then only the counting
    // below is done.
    if (auto* call = dynamic_cast<WorldMapRequest*>(request.get())) {
        auto reply = call->ReadResponse<WorldMapRequest::ResponseHelper>();
        if (reply && reply->layoutInfo) AddWorldTemplateFull(std::make_shared<WorldTemplate>(std::move(*reply->layoutInfo)));
    }
    // Whatever the answer held, it is an answer: the fetch always completes.
    ++loadedWorldsCount;
    // Successes and errors share one counter. With three worlds, two templates and one error make
    // 3 of 3, and whichever comes last starts the completion step.
    if (loadedWorldsCount == worldsCount) OnAllTemplatesAnswered();
}

void WorldsManager::OnGetWorldsCatalogTemplateApiError(const std::shared_ptr<NetworkRequest>& request) {
    DebugLogs::LogWarning("[WorldsManager] world template not loaded: " + (request ? request->GetUrl() : std::string()));
    ++loadedWorldsCount;
    if (loadedWorldsCount == worldsCount) OnAllTemplatesAnswered();
}

// The pointer must not be null, as it is dereferenced at once. Past the grid check the metadata is
// known to exist, and the search for an older template of the same world relies on that.
void WorldsManager::AddWorldTemplateFull(std::shared_ptr<WorldTemplate> worldTemplate) {
    // A grid no board could hold counts as no template at all.
    if (!HasValidGrid(*worldTemplate)) {
        DebugLogs::LogError("[WorldsManager] world template without a valid grid; skipped");
        return;
    }
    // A later fetch replaces the world's template instead of adding a second one.
    for (auto& held : worldsCatalogTemplateFull.catalog)
        if (held && held->metadata && held->metadata->worldId == worldTemplate->metadata->worldId) {
            held = std::move(worldTemplate);
            return;
        }
    // Templates are appended as they arrive; OnAllTemplatesAnswered sorts them before any layout
    // is dealt.
    worldsCatalogTemplateFull.catalog.push_back(std::move(worldTemplate));
}

void WorldsManager::OnAllTemplatesAnswered() {
    // Answers come in whatever order the network brings them; the layouts are dealt from one random
    // sequence, so they are dealt in the catalogue's order, or one seed would not give one board.
    if (auto* statics = StaticDataManager::Instance()) {
        const auto& order = statics->worldsCatalogData.worldsCatalog;
        // A world's rank is its place in the catalogue, and a world not listed there gets the
        // list's size and so goes last. With catalogue A, B, C and arrivals C, X, A the ranks are
        // 2, 3, 0, which gives A, C, X. The stable sort leaves unlisted worlds in the order they
        // had.
        auto rank = [&order](const std::shared_ptr<WorldTemplate>& t) {
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i] && t && t->metadata && order[i]->worldId == t->metadata->worldId) return i;
            return order.size();
        };
        std::stable_sort(worldsCatalogTemplateFull.catalog.begin(), worldsCatalogTemplateFull.catalog.end(),
                         [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
    }
    DebugLogs::Log("[WorldsManager] world templates answered: " + std::to_string(loadedWorldsCount) + " of " +
                   std::to_string(worldsCount) + ", " + std::to_string(worldsCatalogTemplateFull.catalog.size()) +
                   " held");
    // Raised before the reset, so listeners find the full templates sorted but the current layouts
    // still as they were loaded or last dealt.
    OnGetWorldsCatalogTemplateApiComplete.Raise();
    if (!NeedsBreakablesReset()) {
        DebugLogs::Log("[WorldsManager] saved layouts kept: " + std::to_string(worldsCatalogTemplateCurrent.catalog.size()));
        return;
    }
    BreakablesResetCurrent();
    // Cleared only after a reset; left set, it would make the next completed fetch deal the
    // layouts again.
    breakablesExpired = false;
    DebugLogs::Log("[WorldsManager] breakables reset: layouts generated and saved: " +
                   std::to_string(worldsCatalogTemplateCurrent.catalog.size()));
}

// One reason is enough, and the reset that follows covers all the worlds with a template, not just
// the one that lacks something.
bool WorldsManager::NeedsBreakablesReset() const {
    if (breakablesExpired || worldsCatalogTemplateCurrent.catalog.empty() || TutorialRunning()) return true;
    // A world the server sent a template for but that has no layout (one dropped as unusable on
    // load) could never show its breakables.
    for (const auto& full : worldsCatalogTemplateFull.catalog)
        if (full && full->metadata && !GetWorldTemplateCurrent(full->metadata->worldId)) return true;
    // A world the player has whose states are missing (a lost or unreadable "wsd.dat") is dealt
    // anew, or its count would never match the server's.
    if (auto* player = PlayerManager::Instance())
        for (const auto& world : player->playerData.worldDefinitionDTOs) {
            // An entry with the world's id is enough, even with no objects in it.
            // InitWorldBoardObjectsSave adds such an entry for a world without a layout, so that
            // world does not force a reset each time.
            bool saved = false;
            for (const auto& entry : worldsSaveData.worldsSaveData) saved = saved || entry.worldId == world.worldId;
            if (!saved) return true;
        }
    return false;
}

// ------------------------------------------------------------------ lookups

std::shared_ptr<WorldTemplate> WorldsManager::GetWorldTemplateFull(std::string_view worldId) const {
    return FindTemplate(worldsCatalogTemplateFull, worldId);
}

std::shared_ptr<WorldTemplate> WorldsManager::GetWorldTemplateCurrent(std::string_view worldId) const {
    return FindTemplate(worldsCatalogTemplateCurrent, worldId);
}

// The result points into the save lists and is null if the world or the object is not there.
// Loading, resetting or deleting the save data replaces those lists, so don't keep the pointer
// across such a call.
WorldBoardObjectSaveData* WorldsManager::GetWorldBoardObjectSaveData(std::string_view worldId,
                                                                     std::string_view objectId) {
    for (auto& world : worldsSaveData.worldsSaveData) {
        if (world.worldId != worldId) continue;
        for (auto& record : world.objectsSaveData)
            if (record.objectId == objectId) return &record;
        return nullptr;
    }
    return nullptr;
}

// ------------------------------------------------------------------ breakables reset and object states

void WorldsManager::BreakablesResetCurrent() {
    CreateWorldsCatalogTemplateCurrent();
    SaveWorldsCatalogTemplateCurrentSaveData();
    InitAllWorldsBoardObjectsSave();
}

void WorldsManager::CreateWorldsCatalogTemplateCurrent() {
    // The old layouts are moved out first because GetWorldTemplateCurrent reads the member: in the
    // last loop it must find only the new ones. If A and B had layouts and only A was generated
    // now, the result is the new A, then the old B. A world whose generation gave nothing also
    // keeps its old layout.
    WorldsCatalogTemplate previous = std::move(worldsCatalogTemplateCurrent);
    worldsCatalogTemplateCurrent = {};
    for (const auto& full : worldsCatalogTemplateFull.catalog)
        if (auto current = CreateWorldTemplateCurrentWithOccupancyCheck(full))
            worldsCatalogTemplateCurrent.catalog.push_back(std::move(current));
    // A world whose template did not arrive keeps the layout it had.
    for (auto& kept : previous.catalog)
        if (kept && kept->metadata && !GetWorldTemplateCurrent(kept->metadata->worldId))
            worldsCatalogTemplateCurrent.catalog.push_back(std::move(kept));
}

void WorldsManager::InitAllWorldsBoardObjectsSave() {
    // The worlds are appended below, so old entries have to go first; lookups would otherwise stop
    // at the outdated one.
    worldsSaveData = {};
    auto* player = PlayerManager::Instance();
    if (!player) return;
    for (const auto& world : player->playerData.worldDefinitionDTOs) {
        InitWorldBoardObjectsSave(world.worldId);
        // Must follow the call above, which creates the records this one deals from. It changes
        // the breakables only; saved objects of other types stay at Init.
        SetRandomObjectsTypeActiveSave(world.worldId, "BREAKABLE", player->GetWorldBreakablesCount(world.worldId));
    }
    SaveWorldsSaveData();
}

void WorldsManager::InitWorldBoardObjectsSave(const std::string& worldId) {
    // This reference stays valid only while nothing else is added to the list of worlds. The entry
    // is added before the checks below, so a world without a layout still gets an empty one.
    WorldSaveData& world = worldsSaveData.worldsSaveData.emplace_back();
    world.worldId = worldId;
    auto current = GetWorldTemplateCurrent(worldId);
    auto* statics = StaticDataManager::Instance();
    if (!current || !statics) return;
    const auto& rows = current->layout;
    for (size_t z = 0; z < rows.size(); ++z)
        for (size_t x = 0; x < rows[z].size(); ++x)
            for (const auto& entries : rows[z][x])
                for (const Layout& entry : entries) {
                    auto definition = statics->GetBoardObjectData(entry.itemType, entry.itemSubtype);
                    // Only kinds with the save behaviour get a record. Entries with no definition
                    // or no behaviours are left out.
                    if (!definition || !definition->behaviours || !definition->behaviours->hasBehaviourSave) continue;
                    WorldBoardObjectSaveData record;
                    record.objectType = entry.itemType;
                    // The outer index is the row z and the next one the column x, but the id takes
                    // them as x, then z. The level comes from the entry itself, not from its place
                    // in the level lists. A BREAKABLE entry of subtype CRATE in column 3, row 7,
                    // level 0 becomes "BREAKABLE_CRATE_3_7_0".
                    record.objectId = GridUtils::GetObjectId(entry, static_cast<int32_t>(x), static_cast<int32_t>(z));
                    record.saveState = ObjectSaveState::Init;
                    DebugLogs::Log("[save] created new save for objectId = " + record.objectId);
                    world.objectsSaveData.push_back(std::move(record));
                }
}

// Picks at random which objects of one type are present and marks the rest as destroyed. An empty
// type or a world without an entry changes nothing.
void WorldsManager::SetRandomObjectsTypeActiveSave(std::string_view worldId, std::string_view objectsType,
                                                   int32_t activeObjectsCount) {
    if (objectsType.empty()) return;
    WorldSaveData* world = nullptr;
    for (auto& entry : worldsSaveData.worldsSaveData)
        if (entry.worldId == worldId) {
            world = &entry;
            break;
        }
    if (!world) return;
    // Holds indexes into the object list, so objects of other types are neither drawn nor changed.
    std::vector<size_t> positions;
    for (size_t i = 0; i < world->objectsSaveData.size(); ++i)
        if (world->objectsSaveData[i].objectType == objectsType) positions.push_back(i);
    // Draws without repeats. With five objects and a count of 2, the first draw is among five, the
    // second among four, and the three left over are destroyed below. A count of zero or less
    // destroys all of them; a count above five makes all five active.
    for (int32_t dealt = 0; dealt < activeObjectsCount && !positions.empty(); ++dealt) {
        auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positions.size())));
        world->objectsSaveData[positions[pick]].saveState = ObjectSaveState::Active;
        // Erasing keeps the remaining positions in layout order. Filling the gap with the last one
        // instead would change which objects a given random sequence picks.
        positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (size_t i : positions) world->objectsSaveData[i].saveState = ObjectSaveState::Destroyed;
}

// Init and Active both mean the object is on the board, so both count. Right after
// SetRandomObjectsTypeActiveSave the result is the count it was given, limited to the number of
// objects of that type. An unknown world gives 0.
int32_t WorldsManager::GetActiveObjectsTypeCount(std::string_view worldId, std::string_view objectsType) const {
    if (objectsType.empty()) return 0;
    for (const auto& world : worldsSaveData.worldsSaveData) {
        if (world.worldId != worldId) continue;
        int32_t count = 0;
        for (const auto& record : world.objectsSaveData)
            if (record.objectType == objectsType &&
                (record.saveState == ObjectSaveState::Init || record.saveState == ObjectSaveState::Active))
                ++count;
        return count;
    }
    return 0;
}

// ------------------------------------------------------------------ files

void WorldsManager::LoadWorldsCatalogTemplateCurrentSaveData() {
    // The file is outside input too: only layouts a board can be built from are kept.
    auto stored = LoadWorldFile<WorldsCatalogTemplate>(
        worldsCatalogTemplateCurrentSaveDataFileName, [](WorldsCatalogTemplate& catalog) {
            // Each dropped layout makes the record differ from its file, so LoadWorldFile replaces
            // the file as well. If the fetch brings that world's template, NeedsBreakablesReset
            // sees the gap and asks for a new deal.
            const auto dropped = std::erase_if(catalog.catalog, [](const std::shared_ptr<WorldTemplate>& t) {
                return !t || !WorldTemplateReader::IsUsableLayout(*t);
            });
            if (dropped > 0)
                DebugLogs::LogError("[WorldsManager] saved layouts dropped as unusable: " + std::to_string(dropped));
        });
    // If nothing could be loaded the member stays as it was, which after Awake is an empty
    // catalogue and so leads to a reset.
    if (stored) worldsCatalogTemplateCurrent = std::move(*stored);
}

void WorldsManager::SaveWorldsCatalogTemplateCurrentSaveData() {
    if (auto* store = LoadSaveManager::Instance())
        store->Save(worldsCatalogTemplateCurrentSaveDataFileName, worldsCatalogTemplateCurrent);
}

// Removes the file only; the layouts in memory stay until DeleteAllSaveData or a reset replaces
// them.
void WorldsManager::DeleteWorldsCatalogTemplateCurrentSaveData() {
    if (auto* store = LoadSaveManager::Instance()) store->Delete(worldsCatalogTemplateCurrentSaveDataFileName);
}

void WorldsManager::LoadWorldsSaveData() {
    if (auto stored = LoadWorldFile<WorldsSaveData>(worldsSaveDataFileName, kKeepEverything))
        worldsSaveData = std::move(*stored);
}

// Writes the states of all worlds at once, so a change to a single object saves the whole record.
void WorldsManager::SaveWorldsSaveData() {
    if (auto* store = LoadSaveManager::Instance()) store->Save(worldsSaveDataFileName, worldsSaveData);
}

void WorldsManager::DeleteWorldsSaveData() {
    if (auto* store = LoadSaveManager::Instance()) store->Delete(worldsSaveDataFileName);
}

void WorldsManager::LoadWorldsSuperCrownSaveData() {
    auto stored = LoadWorldFile<WorldsSuperCrownSaveData>(worldsSuperCrownSaveDataFileName,
                                                          kKeepEverything);
    // Unlike the other two loads, this one sets the member even when nothing was read. An empty
    // record then stands in, and later saves have something to write.
    worldsSuperCrownSaveData = stored ? std::move(*stored) : WorldsSuperCrownSaveData{};
}

void WorldsManager::SaveWorldsSuperCrownSaveData() {
    auto* store = LoadSaveManager::Instance();
    // Before the load the member may hold no value; nothing is written then, so a file already
    // there is not replaced by an empty one.
    if (store && worldsSuperCrownSaveData) store->Save(worldsSuperCrownSaveDataFileName, *worldsSuperCrownSaveData);
}

void WorldsManager::DeleteWorldsSuperCrownSaveData() {
    if (auto* store = LoadSaveManager::Instance()) store->Delete(worldsSuperCrownSaveDataFileName);
}

// Clears the memory along with the files, or the next save would write the old data back. The full
// templates are kept, and the empty list of current layouts makes the next completed fetch deal
// new ones.
void WorldsManager::DeleteAllSaveData() {
    DeleteWorldsCatalogTemplateCurrentSaveData();
    DeleteWorldsSaveData();
    DeleteWorldsSuperCrownSaveData();
    worldsCatalogTemplateCurrent = {};
    worldsSaveData = {};
    worldsSuperCrownSaveData = WorldsSuperCrownSaveData{};
}
