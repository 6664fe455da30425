/*
 * Fills the catalogue fields from LocalDataManager and answers lookups on them. The loads run
 * synchronously: a load stores its result first and then raises its event, so listeners can query
 * the new data from their handlers. Lookups read just these fields and do not trigger a load, so
 * before the matching load they find nothing. Returned records share ownership, which keeps them
 * valid when a later load replaces a field.
 */
#include "game/core/static_data_manager.h"

#include "engine/core/random.h"
#include "game/core/local_data_manager.h"

// Raises its event after the two partial loads, so a listener finds the onboarding and board
// object catalogues refreshed along with the worlds. Raising it earlier would expose the previous
// ones.
void StaticDataManager::GetWorldsCatalogApi() {
    if (auto* local = LocalDataManager::Instance()) {
        worldsCatalogData = local->GetWorldsCatalog();
        worldsTemplateCatalog = local->GetWorldsTemplateCatalog();
    }
    GetOnboardingWorldTemplateCatalogDataApi();
    GetBoardObjectsCatalogApi();
    OnWorldsCatalogComplete.Raise();
}

void StaticDataManager::GetOnboardingWorldTemplateCatalogDataApi() {
    if (auto* local = LocalDataManager::Instance())
        onboardingWorldTemplateCatalogData = local->GetOnboardingWorldTemplateCatalogData();
}

// The source may itself return an empty optional, which then replaces an earlier catalogue;
// lookups check for that.
void StaticDataManager::GetBoardObjectsCatalogApi() {
    if (auto* local = LocalDataManager::Instance()) boardObjectsCatalogData = local->GetBoardObjectsCatalog();
}

// The event signals that the attempt is over, not that data exists: the pointer can still be null,
// so listeners must check it. The two loads below behave the same way.
void StaticDataManager::GetDailyRewardWorldDataApi() {
    if (auto* local = LocalDataManager::Instance()) dailyRewardWorldData = local->GetDailyRewardWorldData();
    OnDailyRewardWorldDataComplete.Raise();
}

void StaticDataManager::GetDailyRewardObjectsConfigApi() {
    if (auto* local = LocalDataManager::Instance()) dailyRewardObjectsConfigData = local->GetDailyRewardObjectsConfig();
    OnDailyRewardObjectsConfigDataComplete.Raise();
}

void StaticDataManager::GetGameSettingsApi() {
    if (auto* local = LocalDataManager::Instance()) gameSettingsData = local->GetGameSettings();
    OnGameSettingsComplete.Raise();
}

std::shared_ptr<const WorldData> StaticDataManager::GetWorldData(std::string_view worldId) const {
    // The catalogue is a plain value, so before loading this loops over an empty list. Null
    // entries are skipped.
    for (const auto& world : worldsCatalogData.worldsCatalog)
        if (world && world->worldId == worldId) return world;
    return nullptr;
}

std::shared_ptr<const WorldTemplate> StaticDataManager::GetWorldTemplateData(std::string_view worldId) const {
    if (!worldsTemplateCatalog) return nullptr;
    // The world id sits in the template's metadata, so a template without metadata cannot be found
    // by id.
    for (const auto& worldTemplate : worldsTemplateCatalog->catalog)
        if (worldTemplate && worldTemplate->metadata && worldTemplate->metadata->worldId == worldId)
            return worldTemplate;
    return nullptr;
}

// Returns a copy of the entry, so the result does not dangle if the catalogue is reloaded; the
// template inside it is still shared.
std::optional<OnboardingWorldTemplateStepData> StaticDataManager::GetOnboardingWorldTemplateStepData(
    GlobalEnums::OnboardingStepId stepId) const {
    if (!onboardingWorldTemplateCatalogData) return std::nullopt;
    for (const auto& entry : onboardingWorldTemplateCatalogData->catalog)
        if (entry.stepId == stepId) return entry;
    return std::nullopt;
}

std::shared_ptr<const WorldTemplate> StaticDataManager::GetOnboardingWorldTemplate(
    GlobalEnums::OnboardingStepId stepId) const {
    auto entry = GetOnboardingWorldTemplateStepData(stepId);
    // Null can mean that the step has no entry or that its entry carries no template; callers who
    // must tell them apart use GetOnboardingWorldTemplateStepData.
    return entry ? entry->worldTemplate : nullptr;
}

std::shared_ptr<const BoardObjectData> StaticDataManager::GetBoardObjectData(std::string_view type,
                                                                             std::string_view subType) const {
    if (!boardObjectsCatalogData) return nullptr;
    // Points into the catalogue member to avoid copying the list, and is used only within this
    // call.
    const std::vector<std::shared_ptr<const BoardObjectData>>* list = nullptr;
    if (type == "STATIC")
        list = &boardObjectsCatalogData->staticObjects;
    else if (type == "BREAKABLE")
        list = &boardObjectsCatalogData->breakableObjects;
    else if (type == "UNBREAKABLE")
        list = &boardObjectsCatalogData->unbreakableObjects;
    else if (type == "CROWN")
        list = &boardObjectsCatalogData->crownObjects;
    else
        return nullptr;
    if (subType == "ANY") {
        // An empty list offers no index to draw, so it must be ruled out before the random pick.
        if (list->empty()) return nullptr;
        // The drawn entry is returned as it stands, without the null check of the loop below, so
        // callers test the result here too.
        return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    }
    for (const auto& entry : *list)
        if (entry && entry->subType == subType) return entry;
    return nullptr;
}

std::shared_ptr<const DailyRewardBoxObjectData> StaticDataManager::GetDailyRewardBoxObjectData(
    std::string_view objectId) const {
    if (!dailyRewardWorldData) return nullptr;
    // The returned pointer addresses the box but counts as an owner of the whole world record,
    // since a box has no ownership of its own. Holding one box therefore keeps the entire record
    // alive, even after a reload replaces the field.
    for (const auto& box : dailyRewardWorldData->boxObjects)
        if (box.objectId == objectId) return {dailyRewardWorldData, &box};
    return nullptr;
}
