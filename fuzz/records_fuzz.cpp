// Arbitrary bytes read as each file and catalogue record, then written back and read again:
// nothing may crash, and what was written must read back to the same text. The same bytes then
// stand in for every built-in asset (the world, template, tutorial, board-object, daily-reward
// and settings catalogues) while the local data manager loads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/data/record.h"
#include "game/core/game_settings_data.h"
#include "game/core/local_data_manager.h"
#include "game/minigames/daily_reward_records.h"
#include "game/player/player_records.h"
#include "game/worlds/world_records.h"
#include "game/worlds/world_template_reader.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    auto record = engine::ReadRecord<T>(text);
    if (!record) return;
    std::string written = engine::WriteFile(*record);
    auto again = engine::ReadRecord<T>(written);
    if (!again || engine::WriteFile(*again) != written) std::abort();
    (void)engine::WriteBody(*record);
}

// One app for the whole run; every asset address serves the input.
struct Assets {
    Assets() {
        engine::Log::SetEnabled(false);
        registry.SetDataRoot("/nonexistent");  // an address the input names but nobody registered is missing
        local = engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
    }
    void Load(const std::string& text) {
        for (const auto* address :
             {&local->worldsCatalogAddress, &local->worldsCatalogTemplateAddress,
              &local->onboardingWorldTemplateCatalogAddress, &local->boardObjectsCatalogAddress,
              &local->dailyRewardWorldDataAddress, &local->dailyRewardObjectsConfigAddress,
              &local->gameSettingsAddress})
            registry.AddData(*address, text);
        // Short addresses the input can refer to from a catalogue.
        for (const char* address : {"a", "b", "c"}) registry.AddData(address, text);
        local->LoadAssets();
        (void)local->GetWorldsCatalog();
        (void)local->GetWorldsTemplateCatalog();
        (void)local->GetOnboardingWorldTemplateCatalogData();
        (void)local->GetBoardObjectsCatalog();
        (void)local->GetDailyRewardWorldData();
        (void)local->GetDailyRewardObjectsConfig();
        (void)local->GetGameSettings();
    }

    engine::App app;
    engine::AssetRegistry& registry = app.Extension<engine::AssetRegistry>();
    LocalDataManager* local = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Assets assets;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<PlayerCredentials>(text);
    RoundTrip<PlayerLocalData>(text);
    RoundTrip<PlayerData>(text);
    RoundTrip<WorldData>(text);
    RoundTrip<WorldTemplate>(text);
    RoundTrip<WorldsCatalogTemplate>(text);
    RoundTrip<BoardObjectData>(text);
    RoundTrip<DailyRewardWorldData>(text);
    RoundTrip<DailyRewardObjectsConfigData>(text);
    RoundTrip<GameSettingsData>(text);
    (void)WorldTemplateReader::Parse(text, "fuzz");
    assets.Load(std::string(text));
    return 0;
}
