// Persistent game state of the stand-in server: players, bearer tokens, balances,
// world progress and dice games, kept in SQLite.
#pragma once

#include "sqlite_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// One row of users, with fields in column order. InsertPlayer writes each field, so the defaults
// here, not the schema, decide what a new row holds where the caller sets nothing.
struct PlayerRow {
    std::string uid;
    std::string status = "ACTIVE";
    std::string email;
    std::string firstName;
    std::string lastName;
    bool connected = false;
    std::string socialType;
    std::string profileImageUrl;
    std::int64_t createdAt = 0;
    std::int64_t lastAuthAt = 0;
    std::string countryCode;
    bool welcomeBonusRolls = false;
    bool socialConnect = false;
    bool multiplierUnlocked = false;
    // Replaced on insert by whatever the caller sets; the schema itself has no default for this
    // column.
    std::string onBoardingStep = "NORMAL_FLOW";
    std::int64_t breakablesResetTime = 0;
    int gamesPlayed = 0;
    std::string currentGameId;
    std::int64_t dailyNextAvailable = 0;
    std::int64_t dailyLastReceived = 0;
    int dailyStreakDays = 0;
    // Post-roll ad offers still allowed, by kind (the game-data record's counters).
    std::string adCountersJson = "{}";
};

// One row of balances, keyed by uid. LoadBalance returns these zero defaults when the player has
// no row.
struct BalanceRow {
    std::string uid;
    int tokens = 0;
    int rolls = 0;
    std::int64_t refillTime = 0;
    int atmCash = 0;
    int atmAlarm = 0;
    int atmEnergy = 0;
    int atmEnergyMax = 0;
};

// One player's state in one world, keyed by uid and worldId together.
struct WorldProgressRow {
    std::string uid;
    std::string worldId;
    // Sorts the result of LoadWorlds. It is fixed at insert, as SaveWorld does not write it.
    int position = 0;
    std::string nextWorldId;
    int tokensToUnlockNext = 0;
    int collectedTokens = 0;
    int worldStatus = 1;
    int jackpotBonusToken = 0;
    int breakablesCount = 0;
    int breakablesCountMax = 0;
    std::int64_t jackpotStartTime = 0;
    std::int64_t jackpotEndTime = 0;
    std::string jackpotValuesJson = "[]";
    std::string jackpotStatus = "IN_PROGRESS";
};

// One dice game, with its dice and rewards stored at the start, so a later load gives the same
// results.
struct DiceGameRow {
    std::string gameId;
    std::string uid;
    std::string worldId;
    int dice1 = 0;
    int dice2 = 0;
    std::string breakableRewardsJson = "[]";
    std::string unBreakableRewardsJson = "[]";
    std::string status = "STARTED";
    // Empty on a new row; SaveGame writes it together with the status.
    std::string endReplyJson;
    std::int64_t createdAt = 0;
};

class Store {
public:
    explicit Store(const std::string& path);

    // Lets other code share this connection, for a Transaction around several calls or for a
    // further store on the same file. The reference is valid only as long as the Store lives.
    Database& Db() { return db_; }

    void Clear();

    void InsertPlayer(const PlayerRow& player);
    // Gives nullopt for an unknown uid, while LoadBalance gives a zeroed row.
    std::optional<PlayerRow> LoadPlayer(const std::string& uid);
    void SavePlayer(const PlayerRow& player);

    void InsertToken(const std::string& token, const std::string& uid, std::int64_t now);
    std::optional<std::string> UidForToken(const std::string& token);
    // Forgets every token of the player, as when they all expire.
    void DeleteTokens(const std::string& uid);

    void InsertBalance(const BalanceRow& balance);
    BalanceRow LoadBalance(const std::string& uid);
    void SaveBalance(const BalanceRow& balance);

    void InsertWorld(const WorldProgressRow& world);
    std::vector<WorldProgressRow> LoadWorlds(const std::string& uid);
    std::optional<WorldProgressRow> LoadWorld(const std::string& uid, const std::string& worldId);
    void SaveWorld(const WorldProgressRow& world);

    void InsertGame(const DiceGameRow& game);
    std::optional<DiceGameRow> LoadGame(const std::string& gameId);
    // The player's dice game that ended last; empty before the first end.
    std::string LastEndedGameId(const std::string& uid);
    void SaveGame(const DiceGameRow& game);

private:
    // Held by value, so the connection closes when the Store is destroyed. Statements made through
    // Db() must be gone by then.
    Database db_;
};

} // namespace backend
