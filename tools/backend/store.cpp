/*
 * Saves and loads players, tokens, balances, world progress and dice games as plain row structs,
 * one SQLite table for each kind. The constructor creates the tables, Insert methods add rows, and
 * Save methods update rows that must already exist: with no match they change nothing and report
 * nothing. Callers load a row, change the struct and save it, so a stale copy overwrites newer
 * values. The Read helpers pick columns by number and depend on the order in the column macros.
 * Apart from Clear, no method opens a transaction, so a caller that needs several writes to
 * succeed together must open one through Db().
 */
#include "store.h"

namespace backend {

namespace {

// IF NOT EXISTS leaves a table already in the file as it is, so a column added here does not reach
// an older database. The columns are NOT NULL, which the structs meet because an empty std::string
// is stored as empty text. No foreign keys tie the tables together: removing a user row would
// leave its tokens, balance, worlds and games behind.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  uid TEXT PRIMARY KEY,
  status TEXT NOT NULL,
  email TEXT NOT NULL,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  connected INTEGER NOT NULL,
  social_type TEXT NOT NULL,
  profile_image_url TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_auth_at INTEGER NOT NULL,
  country_code TEXT NOT NULL,
  welcome_bonus_rolls INTEGER NOT NULL,
  social_connect INTEGER NOT NULL,
  multiplier_unlocked INTEGER NOT NULL,
  onboarding_step TEXT NOT NULL,
  breakables_reset_time INTEGER NOT NULL,
  games_played INTEGER NOT NULL,
  current_game_id TEXT NOT NULL,
  daily_next_available INTEGER NOT NULL,
  daily_last_received INTEGER NOT NULL,
  daily_streak_days INTEGER NOT NULL,
  ad_counters TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
  token TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS balances (
  uid TEXT PRIMARY KEY,
  tokens INTEGER NOT NULL,
  rolls INTEGER NOT NULL,
  refill_time INTEGER NOT NULL,
  atm_cash INTEGER NOT NULL,
  atm_alarm INTEGER NOT NULL,
  atm_energy INTEGER NOT NULL,
  atm_energy_max INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS world_progress (
  uid TEXT NOT NULL,
  world_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  next_world_id TEXT NOT NULL,
  tokens_to_unlock_next INTEGER NOT NULL,
  collected_tokens INTEGER NOT NULL,
  world_status INTEGER NOT NULL,
  jackpot_bonus_token INTEGER NOT NULL,
  breakables_count INTEGER NOT NULL,
  breakables_count_max INTEGER NOT NULL,
  jackpot_start_time INTEGER NOT NULL,
  jackpot_end_time INTEGER NOT NULL,
  jackpot_values TEXT NOT NULL,
  jackpot_status TEXT NOT NULL,
  PRIMARY KEY (uid, world_id)
);
CREATE TABLE IF NOT EXISTS dice_games (
  game_id TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  world_id TEXT NOT NULL,
  dice1 INTEGER NOT NULL,
  dice2 INTEGER NOT NULL,
  breakable_rewards TEXT NOT NULL,
  unbreakable_rewards TEXT NOT NULL,
  status TEXT NOT NULL,
  end_reply TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
)sql";

// One list serves both the INSERT and the SELECT, so the two cannot drift apart. Its order also
// fixes the indexes in ReadPlayer and the argument order in InsertPlayer; a new column goes at the
// end or shifts all that follow.
#define BACKEND_PLAYER_COLUMNS \
    "uid, status, email, first_name, last_name, connected, social_type, profile_image_url, created_at, " \
    "last_auth_at, country_code, welcome_bonus_rolls, social_connect, multiplier_unlocked, onboarding_step, " \
    "breakables_reset_time, games_played, current_game_id, daily_next_available, daily_last_received, " \
    "daily_streak_days, ad_counters"

// Needs a statement whose last Step returned true. The 22 columns are read as 0 to 21, in the
// order of BACKEND_PLAYER_COLUMNS.
PlayerRow ReadPlayer(const Statement& s)
{
    PlayerRow p;
    p.uid = s.Text(0);
    p.status = s.Text(1);
    p.email = s.Text(2);
    p.firstName = s.Text(3);
    p.lastName = s.Text(4);
    // SQLite has no boolean type: Bind stores true as 1 and false as 0, and any nonzero value
    // reads back as true.
    p.connected = s.Int(5) != 0;
    p.socialType = s.Text(6);
    p.profileImageUrl = s.Text(7);
    p.createdAt = s.Int(8);
    p.lastAuthAt = s.Int(9);
    p.countryCode = s.Text(10);
    p.welcomeBonusRolls = s.Int(11) != 0;
    p.socialConnect = s.Int(12) != 0;
    p.multiplierUnlocked = s.Int(13) != 0;
    p.onBoardingStep = s.Text(14);
    p.breakablesResetTime = s.Int(15);
    // Columns come back as 64-bit values. The narrowing keeps the number, since the field it was
    // saved from is an int too.
    p.gamesPlayed = static_cast<int>(s.Int(16));
    p.currentGameId = s.Text(17);
    p.dailyNextAvailable = s.Int(18);
    p.dailyLastReceived = s.Int(19);
    p.dailyStreakDays = static_cast<int>(s.Int(20));
    p.adCountersJson = s.Text(21);
    return p;
}

// Shared by InsertWorld, LoadWorlds and LoadWorld. ReadWorld counts on this order, from uid at 0
// to jackpot_status at 13.
#define BACKEND_WORLD_COLUMNS \
    "uid, world_id, position, next_world_id, tokens_to_unlock_next, collected_tokens, world_status, " \
    "jackpot_bonus_token, breakables_count, breakables_count_max, jackpot_start_time, jackpot_end_time, " \
    "jackpot_values, jackpot_status"

WorldProgressRow ReadWorld(const Statement& s)
{
    WorldProgressRow w;
    w.uid = s.Text(0);
    w.worldId = s.Text(1);
    w.position = static_cast<int>(s.Int(2));
    w.nextWorldId = s.Text(3);
    w.tokensToUnlockNext = static_cast<int>(s.Int(4));
    w.collectedTokens = static_cast<int>(s.Int(5));
    w.worldStatus = static_cast<int>(s.Int(6));
    w.jackpotBonusToken = static_cast<int>(s.Int(7));
    w.breakablesCount = static_cast<int>(s.Int(8));
    w.breakablesCountMax = static_cast<int>(s.Int(9));
    w.jackpotStartTime = s.Int(10);
    w.jackpotEndTime = s.Int(11);
    // Kept as JSON text; this layer neither parses nor checks it.
    w.jackpotValuesJson = s.Text(12);
    w.jackpotStatus = s.Text(13);
    return w;
}

// The order that ReadGame and InsertGame rely on, from game_id at 0 to created_at at 9.
#define BACKEND_GAME_COLUMNS \
    "game_id, uid, world_id, dice1, dice2, breakable_rewards, unbreakable_rewards, status, end_reply, created_at"

DiceGameRow ReadGame(const Statement& s)
{
    DiceGameRow g;
    g.gameId = s.Text(0);
    g.uid = s.Text(1);
    g.worldId = s.Text(2);
    g.dice1 = static_cast<int>(s.Int(3));
    g.dice2 = static_cast<int>(s.Int(4));
    g.breakableRewardsJson = s.Text(5);
    g.unBreakableRewardsJson = s.Text(6);
    g.status = s.Text(7);
    g.endReplyJson = s.Text(8);
    g.createdAt = s.Int(9);
    return g;
}

} // namespace

// The member db_ opens the file first, then the schema runs. If either step fails, DatabaseError
// leaves the constructor and there is no Store.
Store::Store(const std::string& path) : db_(path)
{
    db_.ExecScript(kSchema);
}

void Store::Clear()
{
    // All five tables are emptied or none: an exception before Commit rolls back the deletes
    // already made. The social_links table is not touched here; SocialStore::Clear empties it.
    Transaction transaction(db_);
    db_.Exec("DELETE FROM users");
    db_.Exec("DELETE FROM tokens");
    db_.Exec("DELETE FROM balances");
    db_.Exec("DELETE FROM world_progress");
    db_.Exec("DELETE FROM dice_games");
    transaction.Commit();
}

void Store::InsertPlayer(const PlayerRow& p)
{
    // The values bind by position, so each must stand where its column stands in the macro. A uid
    // that is already present breaks the primary key and throws DatabaseError.
    db_.Exec("INSERT INTO users (" BACKEND_PLAYER_COLUMNS
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             p.uid, p.status, p.email, p.firstName, p.lastName, p.connected, p.socialType, p.profileImageUrl,
             p.createdAt, p.lastAuthAt, p.countryCode, p.welcomeBonusRolls, p.socialConnect, p.multiplierUnlocked,
             p.onBoardingStep, p.breakablesResetTime, p.gamesPlayed, p.currentGameId, p.dailyNextAvailable,
             p.dailyLastReceived, p.dailyStreakDays, p.adCountersJson);
}

std::optional<PlayerRow> Store::LoadPlayer(const std::string& uid)
{
    auto s = db_.Prepare("SELECT " BACKEND_PLAYER_COLUMNS " FROM users WHERE uid = ?");
    s.BindAll(uid);
    // The uid is the primary key, so there is one row at most and a single Step is enough.
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadPlayer(s);
}

void Store::SavePlayer(const PlayerRow& p)
{
    // Writes every column except the key, even unchanged ones, so the struct should come from
    // LoadPlayer rather than be filled in part. The uid is bound last because its placeholder is
    // in the WHERE clause.
    db_.Exec("UPDATE users SET status = ?, email = ?, first_name = ?, last_name = ?, connected = ?, social_type = ?, "
             "profile_image_url = ?, created_at = ?, last_auth_at = ?, country_code = ?, welcome_bonus_rolls = ?, "
             "social_connect = ?, multiplier_unlocked = ?, onboarding_step = ?, breakables_reset_time = ?, "
             "games_played = ?, current_game_id = ?, daily_next_available = ?, daily_last_received = ?, "
             "daily_streak_days = ?, ad_counters = ? WHERE uid = ?",
             p.status, p.email, p.firstName, p.lastName, p.connected, p.socialType, p.profileImageUrl, p.createdAt,
             p.lastAuthAt, p.countryCode, p.welcomeBonusRolls, p.socialConnect, p.multiplierUnlocked,
             p.onBoardingStep, p.breakablesResetTime, p.gamesPlayed, p.currentGameId, p.dailyNextAvailable,
             p.dailyLastReceived, p.dailyStreakDays, p.adCountersJson, p.uid);
}

void Store::InsertToken(const std::string& token, const std::string& uid, std::int64_t now)
{
    // The token is the primary key, so one player may hold several tokens but a repeated token
    // throws.
    db_.Exec("INSERT INTO tokens (token, uid, created_at) VALUES (?, ?, ?)", token, uid, now);
}

std::optional<std::string> Store::UidForToken(const std::string& token)
{
    auto s = db_.Prepare("SELECT uid FROM tokens WHERE token = ?");
    s.BindAll(token);
    // An unknown token gives nullopt, which is also the answer for tokens removed by DeleteTokens.
    if (!s.Step()) {
        return std::nullopt;
    }
    return s.Text(0);
}

void Store::DeleteTokens(const std::string& uid)
{
    db_.Exec("DELETE FROM tokens WHERE uid = ?", uid);
}

void Store::InsertBalance(const BalanceRow& b)
{
    db_.Exec("INSERT INTO balances (uid, tokens, rolls, refill_time, atm_cash, atm_alarm, atm_energy, atm_energy_max) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             b.uid, b.tokens, b.rolls, b.refillTime, b.atmCash, b.atmAlarm, b.atmEnergy, b.atmEnergyMax);
}

// Unlike LoadPlayer, this does not tell a missing row from an empty balance: both come back with
// zeros and the uid filled in. Saving such a result does not create the row, because SaveBalance
// only updates; InsertBalance has to come first.
BalanceRow Store::LoadBalance(const std::string& uid)
{
    auto s = db_.Prepare("SELECT uid, tokens, rolls, refill_time, atm_cash, atm_alarm, atm_energy, atm_energy_max "
                         "FROM balances WHERE uid = ?");
    s.BindAll(uid);
    BalanceRow b;
    b.uid = uid;
    if (s.Step()) {
        // Column 0 is the uid, already set from the argument, so reading starts at 1.
        b.tokens = static_cast<int>(s.Int(1));
        b.rolls = static_cast<int>(s.Int(2));
        b.refillTime = s.Int(3);
        b.atmCash = static_cast<int>(s.Int(4));
        b.atmAlarm = static_cast<int>(s.Int(5));
        b.atmEnergy = static_cast<int>(s.Int(6));
        b.atmEnergyMax = static_cast<int>(s.Int(7));
    }
    return b;
}

void Store::SaveBalance(const BalanceRow& b)
{
    // Stores absolute amounts, not differences. With 10 rolls loaded and one spent, the caller
    // saves 9; two callers that both loaded 10 would both save 9.
    db_.Exec("UPDATE balances SET tokens = ?, rolls = ?, refill_time = ?, atm_cash = ?, atm_alarm = ?, "
             "atm_energy = ?, atm_energy_max = ? WHERE uid = ?",
             b.tokens, b.rolls, b.refillTime, b.atmCash, b.atmAlarm, b.atmEnergy, b.atmEnergyMax, b.uid);
}

// The key is the pair of uid and world_id, so a player has one row per world, and inserting the
// same world again throws.
void Store::InsertWorld(const WorldProgressRow& w)
{
    db_.Exec("INSERT INTO world_progress (" BACKEND_WORLD_COLUMNS
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             w.uid, w.worldId, w.position, w.nextWorldId, w.tokensToUnlockNext, w.collectedTokens, w.worldStatus,
             w.jackpotBonusToken, w.breakablesCount, w.breakablesCountMax, w.jackpotStartTime, w.jackpotEndTime,
             w.jackpotValuesJson, w.jackpotStatus);
}

std::vector<WorldProgressRow> Store::LoadWorlds(const std::string& uid)
{
    // Sorted by position, not by world_id or insertion order. A player without rows gets an empty
    // vector.
    auto s = db_.Prepare("SELECT " BACKEND_WORLD_COLUMNS " FROM world_progress WHERE uid = ? ORDER BY position");
    s.BindAll(uid);
    std::vector<WorldProgressRow> worlds;
    while (s.Step()) {
        worlds.push_back(ReadWorld(s));
    }
    return worlds;
}

std::optional<WorldProgressRow> Store::LoadWorld(const std::string& uid, const std::string& worldId)
{
    auto s = db_.Prepare("SELECT " BACKEND_WORLD_COLUMNS " FROM world_progress WHERE uid = ? AND world_id = ?");
    s.BindAll(uid, worldId);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadWorld(s);
}

void Store::SaveWorld(const WorldProgressRow& w)
{
    // Leaves position alone: it is set by InsertWorld, and a changed w.position is ignored here.
    // Both parts of the key are bound last, for the WHERE clause.
    db_.Exec("UPDATE world_progress SET next_world_id = ?, tokens_to_unlock_next = ?, collected_tokens = ?, "
             "world_status = ?, jackpot_bonus_token = ?, breakables_count = ?, breakables_count_max = ?, "
             "jackpot_start_time = ?, jackpot_end_time = ?, jackpot_values = ?, jackpot_status = ? "
             "WHERE uid = ? AND world_id = ?",
             w.nextWorldId, w.tokensToUnlockNext, w.collectedTokens, w.worldStatus, w.jackpotBonusToken,
             w.breakablesCount, w.breakablesCountMax, w.jackpotStartTime, w.jackpotEndTime, w.jackpotValuesJson,
             w.jackpotStatus, w.uid, w.worldId);
}

void Store::InsertGame(const DiceGameRow& g)
{
    db_.Exec("INSERT INTO dice_games (" BACKEND_GAME_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             g.gameId, g.uid, g.worldId, g.dice1, g.dice2, g.breakableRewardsJson, g.unBreakableRewardsJson, g.status,
             g.endReplyJson, g.createdAt);
}

std::optional<DiceGameRow> Store::LoadGame(const std::string& gameId)
{
    // Looks up by game id alone; the uid in the returned row tells whose game it is.
    auto s = db_.Prepare("SELECT " BACKEND_GAME_COLUMNS " FROM dice_games WHERE game_id = ?");
    s.BindAll(gameId);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadGame(s);
}

std::string Store::LastEndedGameId(const std::string& uid)
{
    // A game is inserted before the one after it and ends before it: the newest ended row is the last.
    auto s = db_.Prepare("SELECT game_id FROM dice_games WHERE uid = ? AND status = 'ENDED' ORDER BY rowid DESC LIMIT 1");
    s.BindAll(uid);
    // Text may be read only after Step has returned a row, so the test comes first. The word
    // 'ENDED' in the query must match what callers put in DiceGameRow::status before SaveGame.
    return s.Step() ? s.Text(0) : std::string();
}

void Store::SaveGame(const DiceGameRow& g)
{
    // Only the status and the end reply can change. The dice, rewards and world stay as InsertGame
    // wrote them, whatever the struct now holds.
    db_.Exec("UPDATE dice_games SET status = ?, end_reply = ? WHERE game_id = ?", g.status, g.endReplyJson, g.gameId);
}

} // namespace backend
