// Arbitrary bytes read as each file and catalogue record, then written back and read again:
// nothing may crash, and what was written must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/record.h"
#include "game/core/game_settings_data.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    return 0;
}
