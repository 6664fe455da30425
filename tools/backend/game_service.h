// The game rules of the stand-in server: accounts, balance, worlds, dice games and claims.
#pragma once

#include "social_store.h"
#include "store.h"
#include "world_templates.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace backend {

struct Reply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
};

Reply ErrorReply(int status, int code, const std::string& message);

// The tutorial steps a player can be at, in the client's spelling.
inline const std::vector<std::string> kOnboardingSteps = {
    "WELCOME_BONUS_STEP", "ROLL_1_STEP", "ROLL_2_STEP", "ROLL_3_STEP", "REVENGE_OPPORTUNITY_STEP",
    "CASHOUT_MINIGAME_STEP", "CROWN_STEP", "TOURNAMENT_CROWN_HIT_STEP", "TOURNAMENT_CROWN_DESTROY_STEP",
    "TOURNAMENT_CROWN_SPAWN_STEP", "NORMAL_FLOW"};

struct GameSettings {
    std::string passPhrase = "VARNELSLOCAL2026";
    std::string onboardingStep = "NORMAL_FLOW";
    std::optional<std::uint64_t> seed;
};

// Rule constants, also reported to the client in the game data.
struct GameRules {
    static constexpr int kStartRolls = 50;
    static constexpr int kStartTokens = 0;
    static constexpr int kAtmEnergyMax = 3;
    static constexpr int kWelcomeBonusRolls = 25;
    static constexpr int kSocialConnectRolls = 20;
    static constexpr int kRollsPerRewardedVideo = 10;
    static constexpr int kFreeRollsAmount = 5;
    static constexpr std::int64_t kFreeRollsFrequencySeconds = 3600;
    static constexpr int kFreeRollsMaximumThreshold = 50;
    static constexpr int kDailyRolls = 10;
    static constexpr std::int64_t kDaySeconds = 86400;
    static constexpr std::int64_t kJackpotPeriodSeconds = 86400;
    static constexpr int kRollsToUnlockTourney = 15;
    static constexpr int kRollsBetweenAdPrompts = 5;
    static constexpr int kUnbreakableRewardsPerGame = 20;
};

class GameService {
public:
    GameService(Store& store, WorldTemplates worlds, GameSettings settings);

    // Every operation below takes the service lock itself.
    Reply Register(const nlohmann::json& body);
    Reply Auth(const nlohmann::json& body);
    // The player of a bearer token, when the token is known and the account is active.
    std::optional<std::string> Authorize(const std::string& token);

    Reply GameData(const std::string& uid);
    Reply Balance(const std::string& uid);
    Reply AppStatus(const std::string& uid);
    Reply WelcomeBonus(const std::string& uid, const nlohmann::json& body);
    Reply UnlockMultiplier(const std::string& uid);
    Reply SocialConnect(const std::string& uid, const nlohmann::json& body);
    Reply SocialUpdate(const std::string& uid, const nlohmann::json& body);
    Reply SocialBonus(const std::string& uid);
    Reply DeleteAccount(const std::string& uid);
    Reply World(const std::string& worldId);
    Reply DiceGameStart(const std::string& uid, const nlohmann::json& body);
    Reply DiceGameEnd(const std::string& uid, const nlohmann::json& body);
    Reply JackpotClaim(const std::string& uid, const std::string& worldId);
    Reply JackpotReset(const std::string& uid, const std::string& worldId);
    Reply FreeDailyRolls(const std::string& uid, bool claim);
    Reply AdClaim(const std::string& uid, const std::string& kind, const nlohmann::json& body);
    Reply TournamentData(const std::string& uid);
    Reply MembershipCard(const std::string& uid);

    // Administration for tests.
    void Reset();
    // Queues dice pairs that the next games take instead of random ones.
    void QueueDice(std::vector<std::pair<int, int>> dice);
    Reply AdminUpdatePlayer(const std::string& uid, const nlohmann::json& body);
    Reply AdminPlayer(const std::string& uid);
    // Links a provider sign-in (socialType, token) to a player, as a connect from that player would.
    Reply AdminLinkSocial(const nlohmann::json& body);
    Reply AdminSocialLinks();

private:
    struct Award {
        int tokens = 0;
        int rolls = 0;
        int atmCash = 0;
    };

    std::int64_t Now() const;
    std::string RandomHex(std::size_t bytes, bool secret);
    int RandomInt(int low, int high);
    std::pair<int, int> NextDice();

    PlayerRow CreatePlayer(std::int64_t now);
    BalanceRow FreshBalance(const std::string& uid, std::int64_t now);
    bool ApplyRefill(BalanceRow& balance, std::int64_t now) const;
    std::vector<WorldProgressRow> FreshWorlds(const std::string& uid, std::int64_t now);
    static bool RefreshJackpot(WorldProgressRow& world, std::int64_t now);
    DiceGameRow CreateGame(PlayerRow& player, const WorldProgressRow& world, std::int64_t now);
    nlohmann::json RandomRewards(int count, bool breakable);
    bool UnlockNextIfEarned(WorldProgressRow& world, std::int64_t now);

    nlohmann::json BalanceJson(const BalanceRow& b) const;
    static nlohmann::json JackpotJson(const WorldProgressRow& w);
    static nlohmann::json WorldJson(const WorldProgressRow& w);
    static nlohmann::json UserAccountJson(const PlayerRow& p);
    static nlohmann::json UserAppStatusJson(const PlayerRow& p);
    static nlohmann::json FreeDailyRollsJson(const PlayerRow& p, std::int64_t now);
    static nlohmann::json AdDeliveryJson(const PlayerRow& p);
    static nlohmann::json GameStartJson(const DiceGameRow& g);
    nlohmann::json TournamentDataJson(std::int64_t now) const;
    static nlohmann::json UserProgressJson(const WorldProgressRow& w, bool unlockedNext);
    static nlohmann::json RollMultipliersJson();
    static nlohmann::json Reward(const std::string& reason, const std::string& currency, int amount);

    Store& store_;
    SocialStore social_;
    WorldTemplates worlds_;
    GameSettings settings_;
    std::mutex mutex_;
    std::mt19937_64 rng_;
    std::random_device secretSource_;
    std::deque<std::pair<int, int>> queuedDice_;
};

} // namespace backend
