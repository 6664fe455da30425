#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "game/core/game_settings_data.h"
#include "game/core/global_enums.h"
#include "game/core/onboarding_world_template_catalog_data.h"
#include "game/core/singleton.h"
#include "game/minigames/daily_reward_records.h"
#include "game/worlds/world_records.h"

// The built-in catalogues for the app run, loaded from LocalDataManager during start-up, and
// their lookups. Records are shared with the assets (read-only); lookups are linear, exact and
// case-sensitive, first match wins, and none is a null pointer / empty optional.
class StaticDataManager : public Singleton<StaticDataManager> {
public:
    WorldsCatalogData worldsCatalogData;  // empty until loaded
    std::shared_ptr<const DailyRewardWorldData> dailyRewardWorldData;
    std::shared_ptr<const DailyRewardObjectsConfigData> dailyRewardObjectsConfigData;
    std::shared_ptr<const GameSettingsData> gameSettingsData;
    std::optional<OnboardingWorldTemplateCatalogData> onboardingWorldTemplateCatalogData;
    std::optional<BoardObjectsCatalogData> boardObjectsCatalogData;
    std::optional<WorldsCatalogTemplate> worldsTemplateCatalog;

    engine::Event<> OnWorldsCatalogComplete;
    engine::Event<> OnDailyRewardWorldDataComplete;
    engine::Event<> OnDailyRewardObjectsConfigDataComplete;
    engine::Event<> OnGameSettingsComplete;

    // Each load finishes and raises its event before it returns. Without LocalDataManager a load
    // keeps what it had and still raises.
    void GetWorldsCatalogApi();
    void GetDailyRewardWorldDataApi();
    void GetDailyRewardObjectsConfigApi();
    void GetGameSettingsApi();
    // The two partial loads of GetWorldsCatalogApi; no event.
    void GetOnboardingWorldTemplateCatalogDataApi();
    void GetBoardObjectsCatalogApi();

    std::shared_ptr<const WorldData> GetWorldData(std::string_view worldId) const;
    std::shared_ptr<const WorldTemplate> GetWorldTemplateData(std::string_view worldId) const;
    const std::optional<WorldsCatalogTemplate>& GetWorldsCatalogTemplate() const { return worldsTemplateCatalog; }
    std::optional<OnboardingWorldTemplateStepData> GetOnboardingWorldTemplateStepData(
        GlobalEnums::OnboardingStepId stepId) const;
    std::shared_ptr<const WorldTemplate> GetOnboardingWorldTemplate(GlobalEnums::OnboardingStepId stepId) const;
    // Type "STATIC", "BREAKABLE", "UNBREAKABLE" or "CROWN" picks the list; subtype "ANY" draws an
    // entry uniformly with engine::Random.
    std::shared_ptr<const BoardObjectData> GetBoardObjectData(std::string_view type, std::string_view subType) const;
    std::shared_ptr<const DailyRewardWorldData> GetDailyRewardWorldData() const { return dailyRewardWorldData; }
    // Shares ownership of the daily-reward world it belongs to.
    std::shared_ptr<const DailyRewardBoxObjectData> GetDailyRewardBoxObjectData(std::string_view objectId) const;

protected:
    void Awake() override { AwakePersistent(); }
};
