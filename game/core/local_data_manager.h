#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/game_settings_data.h"
#include "game/core/global_enums.h"
#include "game/core/onboarding_world_template_catalog_data.h"
#include "game/core/singleton.h"
#include "game/minigames/daily_reward_records.h"
#include "game/worlds/world_records.h"

// The built-in data assets, as the app ships them under data/. Each asset is one JSON file; an
// asset that refers to others names them by address.

struct WorldDataSO {
    std::string address;
    std::shared_ptr<const WorldData> worldData;
};

struct WorldsCatalogDataSO {
    std::vector<std::shared_ptr<const WorldDataSO>> worlds;
};

// A template asset keeps the JSON text; it is parsed anew on each load.
struct WorldTemplateSO {
    std::string address;
    std::string data;
    int32_t instanceId = 0;  // the asset's identity within this app run
};

struct WorldsCatalogTemplateSO {
    std::vector<std::shared_ptr<const WorldTemplateSO>> worlds;
};

struct OnboardingWorldTemplateCatalogDataSO {
    struct Entry {
        GlobalEnums::OnboardingStepId stepId = GlobalEnums::OnboardingStepId::WELCOME_BONUS_STEP;
        std::shared_ptr<const WorldTemplateSO> worldTemplateSO;
        bool keepPrevIfSame = false;
    };
    std::vector<Entry> catalog;
};

struct BoardObjectDataSO {
    std::string address;
    std::shared_ptr<const BoardObjectData> data;
};

struct BoardObjectsCatalogDataSO {
    std::vector<std::shared_ptr<const BoardObjectDataSO>> staticObjects;
    std::vector<std::shared_ptr<const BoardObjectDataSO>> breakableObjects;
    std::vector<std::shared_ptr<const BoardObjectDataSO>> unbreakableObjects;
    std::vector<std::shared_ptr<const BoardObjectDataSO>> crownObjects;
};

struct DailyRewardWorldDataSO {
    std::shared_ptr<const DailyRewardWorldData> worldData;
};

struct DailyRewardObjectsConfigDataSO {
    std::shared_ptr<const DailyRewardObjectsConfigData> objectsConfigData;
};

struct GameSettingsDataSO {
    std::shared_ptr<const GameSettingsData> gameSettingsData;
};

// Holds the built-in assets and turns them into plain records. Records are shared with the
// assets, not copied; templates are parsed from their text on every call. The assets are read
// synchronously when the manager wakes (LoadAssets); an asset that cannot be read stays null.
class LocalDataManager : public Singleton<LocalDataManager> {
public:
    // Addresses of the root assets inside the data root.
    std::string worldsCatalogAddress = "worlds/worlds_catalog.json";
    std::string worldsCatalogTemplateAddress = "worlds/worlds_catalog_template.json";
    std::string onboardingWorldTemplateCatalogAddress = "onboarding/onboarding_world_template_catalog.json";
    std::string boardObjectsCatalogAddress = "board_objects/board_objects_catalog.json";
    std::string dailyRewardWorldDataAddress = "daily_reward/daily_reward_world_data.json";
    std::string dailyRewardObjectsConfigAddress = "daily_reward/daily_reward_objects_config.json";
    std::string gameSettingsAddress = "settings/game_settings.json";

    std::shared_ptr<const WorldsCatalogDataSO> worldsCatalogDataSO;
    std::shared_ptr<const WorldsCatalogTemplateSO> worldsCatalogTemplateSO;
    std::shared_ptr<const OnboardingWorldTemplateCatalogDataSO> onboardingWorldTemplateCatalogDataSO;
    std::shared_ptr<const BoardObjectsCatalogDataSO> boardObjectsCatalogDataSO;
    std::shared_ptr<const DailyRewardWorldDataSO> dailyRewardWorldDataSO;
    std::shared_ptr<const DailyRewardObjectsConfigDataSO> dailyRewardObjectsConfigDataSO;
    std::shared_ptr<const GameSettingsDataSO> gameSettingsDataSO;

    // Reads every asset from the current asset registry, replacing the fields above.
    void LoadAssets();

    WorldsCatalogData GetWorldsCatalog() const;
    // Templates whose text is not a JSON object or whose grid is invalid are left out (logged).
    WorldsCatalogTemplate GetWorldsTemplateCatalog() const;
    OnboardingWorldTemplateCatalogData GetOnboardingWorldTemplateCatalogData() const;
    std::optional<BoardObjectsCatalogData> GetBoardObjectsCatalog() const;
    std::shared_ptr<const DailyRewardWorldData> GetDailyRewardWorldData() const;
    std::shared_ptr<const DailyRewardObjectsConfigData> GetDailyRewardObjectsConfig() const;
    std::shared_ptr<const GameSettingsData> GetGameSettings() const;

    // The identity number of the template asset at that address: the same for the whole app run,
    // different for different addresses.
    static int32_t TemplateInstanceId(const std::string& address);

    // A template asset built from text, with its identity; for assets made in code.
    static std::shared_ptr<const WorldTemplateSO> MakeTemplateAsset(const std::string& address, std::string data);

protected:
    void Awake() override;
};
