/*
 * Carries out the game's rules: accounts, balances, worlds, dice games, jackpots, daily rolls and
 * ad claims, plus the test controls over them. A call that touches player state takes mutex_,
 * reads the clock through Now, loads the rows, changes them and answers with a Reply; calls that
 * write several rows do so inside a Transaction. The private helpers do not lock and expect the
 * mutex to be held. Many of them change a row only in memory, so the caller has to save it. Claims
 * and end reports store their answer, so that a repeated request gets it again without a second
 * payment.
 */
#include "game_service.h"

#include "client_token.h"
#include "json_fields.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace backend {

using nlohmann::json;

namespace {

// These values are stored in worldStatus and sent to the client as they are. The first world
// starts unlocked and the others locked; UnlockNextIfEarned moves a world to completed when it
// opens the next one. A completed world can still be played.
constexpr int kWorldUnlocked = 0;
constexpr int kWorldLocked = 1;
constexpr int kWorldCompleted = 3;

// value is both the price of the roll and the factor on its rewards. rollBalanceRequirement is a
// balance the player must hold, not a price: multiplier 5 needs 150 rolls but takes 5.
struct MultiplierRule {
    int value;
    int rollBalanceRequirement;
    const char* color;
    const char* colorLight;
};

// The same table is sent to the client and used by DiceGameEnd to accept a multiplier, so the two
// cannot drift apart. The entry for 1 has to stay, because a report without a multiplier is
// treated as 1.
constexpr MultiplierRule kMultipliers[] = {
    {1, 0, "#2E7D32", "#81C784"},
    {2, 20, "#1565C0", "#64B5F6"},
    {3, 60, "#6A1B9A", "#BA68C8"},
    {5, 150, "#C62828", "#E57373"},
};

struct AdKind {
    const char* name;       // the claim's path end
    const char* counter;    // AdDeliveryData counter it spends
    const char* adType;     // reported back
};

// The hub video "watchAdRolls" is missing on purpose of the lookup: AdClaim handles it apart,
// without a counter. A counter name must be a key of DefaultAdCounters, or the count reads as 0
// and the claim is refused. A new row also needs its amount chosen in AdClaim, where an unlisted
// kind pays 10 rolls.
constexpr AdKind kAdKinds[] = {
    {"roll", "rollsDeliveryAdCounter", "ROLLS_DELIVERY"},
    {"doubleCash", "doubleBoardCashAdCounter", "DOUBLE_BOARD_CASH"},
    {"doubleRollsBoardReward", "doubleBoardRollsAdCounter", "DOUBLE_BOARD_ROLLS"},
    {"afterRollingDouble", "doubleTokensAfterRollingDoubleAdCounter", "DOUBLE_TOKENS_AFTER_DOUBLE"},
    {"snakeEyes", "snakeEyesAdCounter", "SNAKE_EYES"},
    {"afterRollingHigher8", "doubleTokensAfterRollHigh8AdCounter", "ZINDLE_STRIKE"},
};

// The ...AdCounter entries are offers left, while rollsDeliveryItemsCount is the number of rolls
// one delivery pays. AdDeliveryJson lays a player's stored values over these.
json DefaultAdCounters()
{
    return {{"doubleBoardCashAdCounter", 3},
            {"doubleBoardRollsAdCounter", 3},
            {"breakablesDeliveryAdCounter", 3},
            {"breakablesDeliveryItemsCount", 5},
            {"rollsDeliveryAdCounter", 3},
            {"rollsDeliveryItemsCount", 10},
            {"doubleTokensAfterRollingDoubleAdCounter", 3},
            {"doubleTokensAfterRollHigh8AdCounter", 3},
            {"snakeEyesAdCounter", 3}};
}

// gmtime_r converts to UTC, which the closing Z promises; 0 gives "1970-01-01T00:00:00Z". The text
// takes 20 characters plus the terminator in the 32-byte buffer.
std::string IsoTime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// A missing key, a value of another type or a body that is not an object gives an empty string and
// no exception. Callers therefore test for empty instead of catching errors.
std::string Str(const json& body, const char* key)
{
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only JSON integers count: 2.0 and "2" both give the fallback.
int Int(const json& body, const char* key, int fallback)
{
    auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool Bool(const json& body, const char* key, bool fallback)
{
    auto it = body.find(key);
    return it != body.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

json ParseOr(const std::string& text, json fallback)
{
    auto parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

// Adds a list of board rewards, multiplied, to the award.
void Accumulate(const json& rewards, int multiplier, json& awarded, int& tokens, int& rolls, int& atmCash)
{
    // Types outside the three sums are still listed in awarded, where ConvertAlarms later picks up
    // ATM_ALARMS. With multiplier 3, a reward of 10 TOKENS and one of 1 ROLLS add 30 to tokens and
    // 3 to rolls. The sums are added to, not reset, so two calls can share them.
    for (const auto& reward : rewards) {
        const auto type = reward.value("type", std::string());
        const int amount = reward.value("amount", 0) * multiplier;
        if (type == "TOKENS") {
            tokens += amount;
        } else if (type == "ROLLS") {
            rolls += amount;
        } else if (type == "ATM_CASH_COIN" || type == "ATM_CASH_BILL") {
            atmCash += amount;
        }
        awarded.push_back({{"type", type}, {"amount", type == "NO_WIN" ? 0 : amount}});
    }
}

// Adds up what a finished game paid in the given types, read from its stored end reply. The
// amounts there already include the roll multiplier: a coin reward of 5 won at multiplier 2 counts
// as 10. A reply without awards, or without one of the lists, counts as 0.
int AwardedAmount(const json& endReply, std::initializer_list<const char*> types)
{
    int sum = 0;
    if (!endReply.contains("awardedBoardReward")) {
        return 0;
    }
    for (const char* list : {"breakableRewards", "unBreakableRewards"}) {
        for (const auto& reward : endReply["awardedBoardReward"].value(list, json::array())) {
            const auto type = reward.value("type", std::string());
            for (const char* wanted : types) {
                if (type == wanted) {
                    sum += reward.value("amount", 0);
                }
            }
        }
    }
    return sum;
}

} // namespace

Reply ErrorReply(int status, int code, const std::string& message)
{
    return Reply{status, {{"code", code}, {"message", message}}};
}

GameService::GameService(Store& store, WorldTemplates worlds, GameSettings settings)
    : store_(store), social_(store.Db()), worlds_(std::move(worlds)), settings_(std::move(settings))
{
    // A configured seed makes ids, dice and board rewards repeatable. Without one, two draws from
    // secretSource_ fill the upper and lower half of the 64-bit seed.
    rng_.seed(settings_.seed ? *settings_.seed : (static_cast<std::uint64_t>(secretSource_()) << 32) ^ secretSource_());
    if (!settings_.handOff.empty()) {
        handOffs_.push_back(settings_.handOff);
    }
}

// Seconds since the Unix epoch plus the offset set by AdminAdvanceClock. Rules that depend on time
// must use this and not the system clock, or a test that moves the clock would not reach them.
std::int64_t GameService::Now() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() +
           clockOffset_.load();
}

Reply GameService::AdminAdvanceClock(const json& body)
{
    std::lock_guard lock(mutex_);
    const std::int64_t seconds = NumberOf(body, "advanceSeconds");
    // A step back would put stored times, such as the last daily grant, in the future. Moving
    // forward by the length of a cool-down ends it at once.
    if (seconds < 0) {
        return ErrorReply(400, 400, "the clock only moves forward");
    }
    clockOffset_ += seconds;
    return Reply{200, {{"code", 200}, {"now", Now()}}};
}

// Writes two digits for a byte, so 12 bytes give 24 characters. Secret values come from
// secretSource_: a fixed seed then does not make session tokens predictable, and issuing a token
// does not shift the sequence of seeded dice and rewards.
std::string GameService::RandomHex(std::size_t bytes, bool secret)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned value = secret ? secretSource_() & 0xFFu : static_cast<unsigned>(rng_() & 0xFFu);
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 0xF]);
    }
    return text;
}

// Both ends are included, and low must not be greater than high.
int GameService::RandomInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

// Queued pairs go first, in the order they were queued, and are returned as given. They draw
// nothing from rng_, so the random values that follow are those the dice would otherwise have
// used.
std::pair<int, int> GameService::NextDice()
{
    if (!queuedDice_.empty()) {
        auto dice = queuedDice_.front();
        queuedDice_.pop_front();
        return dice;
    }
    const int a = RandomInt(1, 6);
    const int b = RandomInt(1, 6);
    return {a, b};
}

// ---------------------------------------------------------------- records

json GameService::Reward(const std::string& reason, const std::string& currency, int amount)
{
    return {{"reason", reason}, {"currencyCode", currency}, {"amount", amount}};
}

json GameService::BalanceJson(const BalanceRow& b) const
{
    return {{"uid", b.uid},          {"tokens", b.tokens},     {"rolls", b.rolls},
            {"refillTime", b.refillTime}, {"atmCash", b.atmCash}, {"atmAlarm", b.atmAlarm},
            {"atmEnergy", b.atmEnergy},   {"atmEnergyMax", b.atmEnergyMax}};
}

json GameService::JackpotJson(const WorldProgressRow& w)
{
    return {{"uid", w.uid},
            {"worldId", w.worldId},
            {"startTime", w.jackpotStartTime},
            {"endTime", w.jackpotEndTime},
            {"values", ParseOr(w.jackpotValuesJson, json::array())},
            {"status", w.jackpotStatus}};
}

json GameService::WorldJson(const WorldProgressRow& w)
{
    return {{"worldId", w.worldId},
            {"nextWorldId", w.nextWorldId},
            {"tokensToUnlockNext", w.tokensToUnlockNext},
            {"collectedTokens", w.collectedTokens},
            {"worldStatus", w.worldStatus},
            {"jackpot", JackpotJson(w)},
            {"jackpotBonusToken", w.jackpotBonusToken},
            {"breakablesCount", w.breakablesCount},
            {"breakablesCountMax", w.breakablesCountMax}};
}

json GameService::UserAccountJson(const PlayerRow& p)
{
    return {{"uid", p.uid},
            {"email", p.email},
            {"firstName", p.firstName},
            {"lastName", p.lastName},
            {"connected", p.connected},
            {"profileImageUrl", p.profileImageUrl},
            {"createdAt", IsoTime(p.createdAt)},
            {"lastAuthAt", IsoTime(p.lastAuthAt)},
            {"countryCode", p.countryCode},
            {"status", p.status}};
}

json GameService::UserAppStatusJson(const PlayerRow& p)
{
    return {{"uid", p.uid},
            {"welcomeBonusRolls", p.welcomeBonusRolls},
            {"socialConnect", p.socialConnect},
            {"multiplierUnlocked", p.multiplierUnlocked},
            {"onBoardingStep", p.onBoardingStep}};
}

// Alarms that fit under the cap are added to the balance. If the amount does not fit whole, all of
// it becomes energy and none is split off: with a cap of 3, a player holding 2 who wins 2 keeps 2
// alarms and gets 2 energy, up to atmEnergyMax. The reward's type is rewritten in place, so the
// reply tells the client which of the two happened.
void ConvertAlarms(json& awarded, BalanceRow& balance)
{
    for (auto& reward : awarded) {
        if (reward.value("type", std::string()) != "ATM_ALARMS") {
            continue;
        }
        const int amount = reward.value("amount", 0);
        if (balance.atmAlarm + amount <= GameRules::kAtmAlarmsMax) {
            balance.atmAlarm += amount;
            continue;
        }
        reward["type"] = "ATM_ENERGY_FROM_ALARM";
        balance.atmEnergy = std::min(balance.atmEnergyMax, balance.atmEnergy + amount);
    }
}

// Counts the grants taken since the last cool-down began; FreeDailyRolls sets it back to 0 when it
// starts one. A player without a document has taken none.
int GameService::DailyGrants(const std::string& uid)
{
    const auto grants = docs_.Load("dailyGrants", uid);
    return grants ? grants->value("grants", 0) : 0;
}

json GameService::FreeDailyRollsJson(const PlayerRow& p, std::int64_t now)
{
    static constexpr const char* kWatchStates[] = {"WATCH_FIRST_ADD", "WATCH_SECOND_ADD", "WATCH_THIRD_ADD"};
    // The clamp keeps the index inside kWatchStates, which requires kDailyGrants to be no more
    // than 3. One grant taken gives "WATCH_SECOND_ADD", as long as the cool-down is over.
    const int grants = std::clamp(DailyGrants(p.uid), 0, GameRules::kDailyGrants - 1);
    return {{"uid", p.uid},
            {"nextAvailable", p.dailyNextAvailable},
            {"lastReceived", p.dailyLastReceived},
            {"streakDays", p.dailyStreakDays},
            {"freeDailyRollsState", now >= p.dailyNextAvailable ? kWatchStates[grants] : "ON_COOLDOWN"}};
}

int GameService::AdPromptCounter(int gamesPlayed) const
{
    // Rolls still to go before an offer may be made: 0 on every adPromptRolls-th roll. Without
    // offers, the count never runs out.
    if (settings_.adPromptRolls <= 0) {
        // Runs from kRollsBetweenAdPrompts down to 1 and then starts again, so the client does not
        // see 0.
        return GameRules::kRollsBetweenAdPrompts - gamesPlayed % GameRules::kRollsBetweenAdPrompts;
    }
    // The outer modulo turns a full round into 0. With adPromptRolls at 5, 3 games give 2, while 5
    // games give (5 - 0) % 5 = 0.
    return (settings_.adPromptRolls - gamesPlayed % settings_.adPromptRolls) % settings_.adPromptRolls;
}

json GameService::AdDeliveryJson(const PlayerRow& p)
{
    // Starting from the defaults gives a counter that is missing from the stored JSON its default
    // value. Stored text that is unreadable or not an object leaves the defaults as they are.
    json counters = DefaultAdCounters();
    const json stored = ParseOr(p.adCountersJson, json::object());
    if (stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            counters[it.key()] = it.value();
        }
    }
    return counters;
}

// Dice and rewards are fixed and sent before the roll is shown. The end report then names how many
// were hit, and DiceGameEnd pays from the stored lists, not from amounts sent by the client.
json GameService::GameStartJson(const DiceGameRow& g)
{
    return {{"uid", g.uid},
            {"gameId", g.gameId},
            {"worldId", g.worldId},
            {"diceRoll", {g.dice1, g.dice2}},
            {"breakableRewards", ParseOr(g.breakableRewardsJson, json::array())},
            {"unBreakableRewards", ParseOr(g.unBreakableRewardsJson, json::array())}};
}

json GameService::UserProgressJson(const WorldProgressRow& w, bool unlockedNext)
{
    return {{"worldId", w.worldId},
            {"collectedTokens", w.collectedTokens},
            {"hasUnlockedNextWorld", unlockedNext},
            {"nextWorldResetTime", 0},
            {"breakablesCount", w.breakablesCount}};
}

json GameService::RollMultipliersJson()
{
    json list = json::array();
    for (const auto& m : kMultipliers) {
        list.push_back({{"multiplierValue", m.value},
                        {"rollBalanceRequirement", m.rollBalanceRequirement},
                        {"color", m.color},
                        {"colorLight", m.colorLight}});
    }
    return list;
}

// ---------------------------------------------------------------- state helpers

PlayerRow GameService::CreatePlayer(std::int64_t now)
{
    // Fills the row without storing it; Register does the insert. dailyNextAvailable is set to
    // now, so the free daily rolls are open from the start.
    PlayerRow player;
    player.uid = "u" + RandomHex(12, false);
    player.createdAt = now;
    player.lastAuthAt = now;
    player.onBoardingStep = settings_.onboardingStep;
    player.dailyNextAvailable = now;
    player.adCountersJson = DefaultAdCounters().dump();
    return player;
}

// Catches up on the refills that fell due since the last call. Say the threshold is 50, a refill
// gives 5 and the period is 600 seconds: 40 rolls with refillTime 700 seconds ago become 45, then
// 50, and the timer stops at 0. Rolls above the threshold are kept and just stop the timer. Call
// it after a change of rolls, so that the timer starts or stops to match. Returns whether the row
// needs saving.
bool GameService::ApplyRefill(BalanceRow& b, std::int64_t now) const
{
    const BalanceRow before = b;
    const int threshold = GameRules::kFreeRollsMaximumThreshold;
    if (b.rolls >= threshold) {
        b.refillTime = 0;
    } else {
        // 0 means that the timer is not running. A balance that has just fallen below the
        // threshold waits one full period for its first refill.
        if (b.refillTime <= 0) {
            b.refillTime = now + GameRules::kFreeRollsFrequencySeconds;
        }
        while (b.refillTime <= now && b.rolls < threshold) {
            b.rolls = std::min(threshold, b.rolls + GameRules::kFreeRollsAmount);
            b.refillTime += GameRules::kFreeRollsFrequencySeconds;
        }
        if (b.rolls >= threshold) {
            b.refillTime = 0;
        }
    }
    return b.rolls != before.rolls || b.refillTime != before.refillTime;
}

// Use this instead of LoadBalance when the current number of rolls matters. It may write, even for
// a request that only reads, and returns the row as stored.
BalanceRow GameService::FreshBalance(const std::string& uid, std::int64_t now)
{
    BalanceRow balance = store_.LoadBalance(uid);
    if (ApplyRefill(balance, now)) {
        store_.SaveBalance(balance);
    }
    return balance;
}

// Does nothing while the period is running. Once it is over, a new one starts at now rather than
// at the old end, so periods missed by an absent player are not made up. Collected values are
// dropped, and so is a completed jackpot that was not claimed. The caller saves the row when this
// returns true.
bool GameService::RefreshJackpot(WorldProgressRow& w, std::int64_t now)
{
    if (now < w.jackpotEndTime) {
        return false;
    }
    w.jackpotStartTime = now;
    w.jackpotEndTime = now + GameRules::kJackpotPeriodSeconds;
    w.jackpotValuesJson = "[]";
    w.jackpotStatus = "IN_PROGRESS";
    return true;
}

std::vector<WorldProgressRow> GameService::FreshWorlds(const std::string& uid, std::int64_t now)
{
    auto worlds = store_.LoadWorlds(uid);
    for (auto& world : worlds) {
        if (RefreshJackpot(world, now)) {
            store_.SaveWorld(world);
        }
    }
    return worlds;
}

// One draw from 0 to 99 picks each reward by bands. A breakable gives tokens 55 times in 100, a
// roll 25, a coin 8, an attack 2, an alarm 5 and nothing 5; a draw of 83 is a coin of 5. Other
// tiles give 2 tokens 70 times in 100. The comparisons run upwards, so a new band must go in at
// its place in the order.
json GameService::RandomRewards(int count, bool breakable)
{
    json rewards = json::array();
    for (int i = 0; i < count; ++i) {
        const int roll = RandomInt(0, 99);
        if (breakable) {
            if (roll < 55) {
                rewards.push_back({{"type", "TOKENS"}, {"amount", 10}});
            } else if (roll < 80) {
                rewards.push_back({{"type", "ROLLS"}, {"amount", 1}});
            } else if (roll < 88) {
                rewards.push_back({{"type", "ATM_CASH_COIN"}, {"amount", 5}});
            } else if (roll < 90) {
                rewards.push_back({{"type", "ATM_ATTACK"}, {"amount", 1}});
            } else if (roll < 95) {
                rewards.push_back({{"type", "ATM_ALARMS"}, {"amount", 1}});
            } else {
                rewards.push_back({{"type", "NO_WIN"}, {"amount", 0}});
            }
        } else if (roll < 70) {
            rewards.push_back({{"type", "TOKENS"}, {"amount", 2}});
        } else {
            rewards.push_back({{"type", "NO_WIN"}, {"amount", 0}});
        }
    }
    return rewards;
}

// A player has one current game. An earlier one that is still open is marked as abandoned, and
// DiceGameEnd then refuses its report. The new game is inserted here, but the player is changed
// only in memory: without a later SavePlayer the game would not be current.
DiceGameRow GameService::CreateGame(PlayerRow& player, const WorldProgressRow& world, std::int64_t now)
{
    if (!player.currentGameId.empty()) {
        if (auto previous = store_.LoadGame(player.currentGameId); previous && previous->status == "STARTED") {
            previous->status = "ABANDONED";
            store_.SaveGame(*previous);
        }
    }
    DiceGameRow game;
    game.gameId = "g" + RandomHex(12, false);
    game.uid = player.uid;
    game.worldId = world.worldId;
    std::tie(game.dice1, game.dice2) = NextDice();
    // Keeps one breakable reward in the list even for a world whose count is 0.
    game.breakableRewardsJson = RandomRewards(std::max(world.breakablesCount, 1), true).dump();
    game.unBreakableRewardsJson = RandomRewards(GameRules::kUnbreakableRewardsPerGame, false).dump();
    // Runs before the insert, so what it changes in the game is what gets stored and sent.
    OnboardingFixGame(player, game);
    game.createdAt = now;
    store_.InsertGame(game);
    player.currentGameId = game.gameId;
    return game;
}

// Call it after collectedTokens has been raised. The next world is saved here, but the change to
// world is left to the caller. Since it acts on a next world that is still locked, it reports an
// unlock once: 490 tokens plus 20 pass a limit of 500 and return true, and the following game
// returns false. The last world has no next one and returns false.
bool GameService::UnlockNextIfEarned(WorldProgressRow& world, std::int64_t now)
{
    if (world.nextWorldId.empty() || world.collectedTokens < world.tokensToUnlockNext) {
        return false;
    }
    auto next = store_.LoadWorld(world.uid, world.nextWorldId);
    if (!next || next->worldStatus != kWorldLocked) {
        return false;
    }
    next->worldStatus = kWorldUnlocked;
    // The waiting world's jackpot period may have run out while it was locked, so a fresh one is
    // started if needed.
    RefreshJackpot(*next, now);
    store_.SaveWorld(*next);
    world.worldStatus = kWorldCompleted;
    return true;
}

// ---------------------------------------------------------------- accounts

Reply GameService::Register(const json& body)
{
    // bcrypt is slow by design. Checking the token before the lock is taken keeps other players'
    // requests from waiting for it.
    if (!VerifyClientToken(Str(body, "clientToken"), settings_.passPhrase)) {
        return ErrorReply(403, 403, "client token rejected");
    }
    std::lock_guard lock(mutex_);
    const auto now = Now();
    PlayerRow player = CreatePlayer(now);
    // The player, the balance and the whole chain of worlds are committed together, since later
    // calls expect to find all three.
    Transaction transaction(store_.Db());
    store_.InsertPlayer(player);
    BalanceRow balance;
    balance.uid = player.uid;
    balance.rolls = GameRules::kStartRolls;
    balance.tokens = GameRules::kStartTokens;
    balance.atmEnergyMax = GameRules::kAtmEnergyMax;
    ApplyRefill(balance, now);
    store_.InsertBalance(balance);
    const auto& chain = worlds_.ChainWorldIds();
    // Limits and bonuses grow along the chain: the second world needs 1000 tokens to open the
    // third and has a jackpot bonus of 200. The last world gets an empty next id and the limit 0,
    // and UnlockNextIfEarned stops at the empty id.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        WorldProgressRow world;
        world.uid = player.uid;
        world.worldId = chain[i];
        world.position = static_cast<int>(i);
        world.nextWorldId = i + 1 < chain.size() ? chain[i + 1] : std::string();
        world.tokensToUnlockNext = world.nextWorldId.empty() ? 0 : 500 * static_cast<int>(i + 1);
        world.worldStatus = i == 0 ? kWorldUnlocked : kWorldLocked;
        world.jackpotBonusToken = 100 * static_cast<int>(i + 1);
        const auto* info = worlds_.Find(chain[i]);
        world.breakablesCountMax = info != nullptr ? info->breakables : 0;
        world.breakablesCount = world.breakablesCountMax;
        RefreshJackpot(world, now);
        store_.InsertWorld(world);
    }
    transaction.Commit();
    return Reply{200, {{"code", 200}, {"uid", player.uid}}};
}

Reply GameService::Auth(const json& body)
{
    if (!VerifyClientToken(Str(body, "clientToken"), settings_.passPhrase)) {
        return ErrorReply(403, 403, "client token rejected");
    }
    const auto uid = Str(body, "uid");
    if (uid.empty()) {
        return ErrorReply(400, 400, "uid missing");
    }
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        // A player this server does not know (its database was wiped) is answered like a deleted
        // account, so the client forgets it and registers anew.
        return Reply{200, {{"code", 200}, {"uid", uid}, {"token", ""}, {"user", {{"uid", uid}, {"status", "DELETED"}}}}};
    }
    const auto now = Now();
    json reply = {{"code", 200}, {"uid", player->uid}};
    // A deleted or blocked player also gets a 200, but with an empty token; the client learns the
    // reason from the status in the user record.
    if (player->status == "ACTIVE") {
        player->lastAuthAt = now;
        const auto country = Str(body, "countryCode");
        if (!country.empty()) {
            player->countryCode = country;
        }
        const std::string token = RandomHex(32, true);
        Transaction transaction(store_.Db());
        store_.SavePlayer(*player);
        store_.InsertToken(token, player->uid, now);
        transaction.Commit();
        reply["token"] = token;
    } else {
        reply["token"] = "";
    }
    reply["user"] = UserAccountJson(*player);
    return Reply{200, std::move(reply)};
}

// Loads the player as well as the token, so deleting or blocking an account takes effect on the
// next request even though its tokens are still stored.
std::optional<std::string> GameService::Authorize(const std::string& token)
{
    if (token.empty()) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    auto uid = store_.UidForToken(token);
    if (!uid) {
        return std::nullopt;
    }
    auto player = store_.LoadPlayer(*uid);
    if (!player || player->status != "ACTIVE") {
        return std::nullopt;
    }
    return uid;
}

// Collects what the client needs at start-up, with one value of now for the parts that depend on
// time. Building it can also write, because expired jackpots are restarted and due refills are
// paid.
Reply GameService::GameData(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    json worlds = json::array();
    for (const auto& world : FreshWorlds(uid, now)) {
        worlds.push_back(WorldJson(world));
    }
    json reply = {{"code", 200},
                  {"worldGameDataList", std::move(worlds)},
                  {"balance", BalanceJson(FreshBalance(uid, now))},
                  {"cardPuzzle", CardJson(uid)},
                  {"userAppStatus", UserAppStatusJson(*player)},
                  {"freeDailyRolls", FreeDailyRollsJson(*player, now)},
                  {"rollsPerRV", GameRules::kRollsPerRewardedVideo},
                  {"freeRollsAmount", GameRules::kFreeRollsAmount},
                  {"freeRollsFrequencySeconds", GameRules::kFreeRollsFrequencySeconds},
                  {"freeRollsMaximumThreshold", GameRules::kFreeRollsMaximumThreshold},
                  {"rollMultiplier", RollMultipliersJson()},
                  {"adDeliveryData", AdDeliveryJson(*player)},
                  {"breakablesResetTime", player->breakablesResetTime},
                  {"tournamentData", TournamentDataJson(uid, now)},
                  {"remainingRollsToUnlockTourney",
                   std::max(0, GameRules::kRollsToUnlockTourney - player->gamesPlayed)}};
    reply["tournamentData"]["superCrown"] = SuperCrownJson(CurrentSuperCrown(uid));
    return Reply{200, std::move(reply)};
}

Reply GameService::Balance(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    return Reply{200, {{"code", 12000}, {"uid", uid}, {"balance", BalanceJson(FreshBalance(uid, Now()))}}};
}

Reply GameService::AppStatus(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    return Reply{200, {{"code", 13000}, {"userAppStatus", UserAppStatusJson(*player)}}};
}

Reply GameService::WelcomeBonus(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    json reply = {{"code", 13000}};
    // The flag makes the bonus a one-time payment. A repeated call still succeeds and returns the
    // current balance, but has no reward entry.
    if (!player->welcomeBonusRolls) {
        player->welcomeBonusRolls = true;
        balance.rolls += GameRules::kWelcomeBonusRolls;
        ApplyRefill(balance, now);
        store_.SaveBalance(balance);
        reply["reward"] = Reward("WELCOME_BONUS", "ROLLS", GameRules::kWelcomeBonusRolls);
    }
    // The tutorial step changes whether or not the bonus was paid by this call.
    if (Bool(body, "skip", false)) {
        player->onBoardingStep = "NORMAL_FLOW";
    } else {
        OnboardingAfterWelcomeBonus(*player);
    }
    store_.SavePlayer(*player);
    transaction.Commit();
    reply["userAppStatus"] = UserAppStatusJson(*player);
    reply["balance"] = BalanceJson(balance);
    return Reply{200, std::move(reply)};
}

Reply GameService::UnlockMultiplier(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    player->multiplierUnlocked = true;
    store_.SavePlayer(*player);
    return Reply{200, {{"code", 13000}, {"userAppStatus", UserAppStatusJson(*player)}}};
}

Reply GameService::SocialUpdate(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    const auto socialType = Str(body, "socialType");
    if (!socialType.empty()) {
        // connected, set here, is what SocialBonus later asks for. A request without a socialType
        // changes nothing and returns the account as it is.
        player->socialType = socialType;
        player->connected = true;
        store_.SavePlayer(*player);
    }
    return Reply{200, {{"code", 200}, {"user", UserAccountJson(*player)}}};
}

Reply GameService::SocialBonus(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    json reply = {{"code", 13000}};
    // socialConnect records that the bonus was paid, connected that an account was linked. If the
    // player is not linked or was paid before, the answer is a success without a reward.
    if (!player->socialConnect && player->connected) {
        player->socialConnect = true;
        balance.rolls += GameRules::kSocialConnectRolls;
        ApplyRefill(balance, now);
        store_.SaveBalance(balance);
        store_.SavePlayer(*player);
        reply["reward"] = Reward("SOCIAL_CONNECT", "ROLLS", GameRules::kSocialConnectRolls);
    }
    transaction.Commit();
    reply["userAppStatus"] = UserAppStatusJson(*player);
    reply["balance"] = BalanceJson(balance);
    return Reply{200, std::move(reply)};
}

Reply GameService::DeleteAccount(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    // The row stays and only its status changes. Authorize then refuses the player's tokens, and
    // Auth answers with the DELETED status.
    player->status = "DELETED";
    store_.SavePlayer(*player);
    return Reply{200, {{"code", 200}, {"user", UserAccountJson(*player)}}};
}

// ---------------------------------------------------------------- worlds and dice games

Reply GameService::World(const std::string& worldId)
{
    // Needs no lock, as it reads the world templates and no player state.
    const auto* info = worlds_.Find(worldId);
    if (info == nullptr) {
        return ErrorReply(404, 404, "unknown world");
    }
    return Reply{200, {{"code", 200}, {"layoutInfo", info->layoutInfo}}};
}

Reply GameService::DiceGameStart(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    auto world = store_.LoadWorld(uid, Str(body, "worldId"));
    if (!world) {
        return ErrorReply(404, 404, "unknown world");
    }
    if (world->worldStatus != kWorldUnlocked && world->worldStatus != kWorldCompleted) {
        return ErrorReply(409, 409, "world is locked");
    }
    Transaction transaction(store_.Db());
    // This only checks that a roll could be paid. The price is taken in DiceGameEnd, where the
    // multiplier is known, so an abandoned game costs nothing.
    if (FreshBalance(uid, now).rolls < 1) {
        return ErrorReply(409, 12001, "not enough rolls");
    }
    const DiceGameRow game = CreateGame(*player, *world, now);
    store_.SavePlayer(*player);
    transaction.Commit();
    json reply = GameStartJson(game);
    reply["code"] = 200;
    return Reply{200, std::move(reply)};
}

// Settles a game: checks that it is the current one and that the multiplier is allowed, pays the
// hit rewards, updates the world, jackpot and tutorial, and usually creates the next game. The
// rows are changed in memory and saved together at the end, followed by the commit. An early
// return leaves the transaction uncommitted.
Reply GameService::DiceGameEnd(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    auto game = store_.LoadGame(Str(body, "gameId"));
    // Another player's game gets the same answer as one that does not exist.
    if (!game || game->uid != uid) {
        return ErrorReply(404, 404, "unknown dice game");
    }
    if (game->status == "ENDED") {
        // A re-sent end report gets the answer of the first one.
        return Reply{200, ParseOr(game->endReplyJson, json::object())};
    }
    if (game->gameId != player->currentGameId || game->status != "STARTED") {
        return ErrorReply(409, 409, "dice game is no longer current");
    }
    const auto worldId = Str(body, "worldId");
    if (!worldId.empty() && worldId != game->worldId) {
        return ErrorReply(409, 409, "dice game belongs to another world");
    }
    auto world = store_.LoadWorld(uid, game->worldId);
    if (!world) {
        return ErrorReply(404, 404, "unknown world");
    }

    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // A missing, zero or negative multiplier counts as 1. Values that are not in the table, such
    // as 4, are refused below.
    const int multiplier = std::max(1, Int(body, "rollMultiplier", 1));
    const auto* rule = std::find_if(std::begin(kMultipliers), std::end(kMultipliers),
                                    [&](const MultiplierRule& m) { return m.value == multiplier; });
    if (rule == std::end(kMultipliers) || (multiplier > 1 && !player->multiplierUnlocked) ||
        balance.rolls < rule->rollBalanceRequirement) {
        return ErrorReply(409, 409, "roll multiplier not available");
    }
    // Needed for multiplier 1, whose required balance is 0: the check above lets a player with no
    // rolls through. For the larger multipliers the requirement already exceeds the price.
    if (balance.rolls < multiplier) {
        return ErrorReply(409, 12001, "not enough rolls");
    }

    // Comes before the dice are counted, so a double rolled after the period ended goes into the
    // new period.
    RefreshJackpot(*world, now);
    const json breakables = ParseOr(game->breakableRewardsJson, json::array());
    const json unbreakables = ParseOr(game->unBreakableRewardsJson, json::array());
    // The reported hits are limited by the stored rewards and by what is left on the board: with 8
    // rewards and 5 breakables left, a report of 9 counts as 5. Negative reports count as 0.
    const int breakablesHit = std::clamp(Int(body, "breakablesCount", 0), 0,
                                         std::min(static_cast<int>(breakables.size()), world->breakablesCount));
    const int unbreakablesHit =
        std::clamp(Int(body, "unBreakablesCount", 0), 0, static_cast<int>(unbreakables.size()));

    json awardedBreakables = json::array();
    json awardedUnbreakables = json::array();
    int tokens = 0;
    int rolls = 0;
    int atmCash = 0;
    // During the tutorial the number paid can differ from the number hit. The minimum keeps the
    // range below inside the list, while the board still loses the breakables that were hit.
    const int breakablesPaid =
        std::min(OnboardingPaidBreakables(*player, breakablesHit), static_cast<int>(breakables.size()));
    // The hits carry no positions, so a count of n pays the first n rewards of the list.
    Accumulate(json(breakables.begin(), breakables.begin() + breakablesPaid), multiplier, awardedBreakables, tokens,
               rolls, atmCash);
    Accumulate(json(unbreakables.begin(), unbreakables.begin() + unbreakablesHit), multiplier, awardedUnbreakables,
               tokens, rolls, atmCash);

    // Follows Accumulate, so that the alarms are already multiplied when they are held against the
    // cap.
    ConvertAlarms(awardedBreakables, balance);
    ConvertAlarms(awardedUnbreakables, balance);
    // Rolls won and the price are booked in one step: at multiplier 3, two rewards of 1 roll give
    // 6 and cost 3, so the balance rises by 3.
    balance.rolls += rolls - multiplier;
    balance.tokens += tokens;
    balance.atmCash += atmCash;
    ApplyRefill(balance, now);

    world->collectedTokens += tokens;
    world->breakablesCount -= breakablesHit;
    // An emptied board is filled again at once, and the time is kept for the client. This also
    // keeps the count from staying below 0, which the clamp above relies on.
    if (world->breakablesCount <= 0) {
        world->breakablesCount = world->breakablesCountMax;
        player->breakablesResetTime = now;
    }
    const bool unlockedNext = UnlockNextIfEarned(*world, now);
    // A double collects its face value once. With 1 and 4 collected, another double 4 changes
    // nothing; the sixth different value completes the jackpot. A completed or claimed one
    // collects no more until a new period starts.
    if (game->dice1 == game->dice2 && world->jackpotStatus == "IN_PROGRESS") {
        json values = ParseOr(world->jackpotValuesJson, json::array());
        if (std::find(values.begin(), values.end(), json(game->dice1)) == values.end()) {
            values.push_back(game->dice1);
        }
        if (values.size() >= 6) {
            world->jackpotStatus = "COMPLETED";
        }
        world->jackpotValuesJson = values.dump();
    }
    // Raised before the reply is built, because the ad prompt counter and the rolls left until the
    // tourney are worked out from it.
    ++player->gamesPlayed;
    game->status = "ENDED";

    json reply = {{"code", 200},
                  {"uid", uid},
                  {"gameId", game->gameId},
                  {"worldId", game->worldId},
                  {"cost", {{"currencyCode", "ROLLS"}, {"amount", multiplier}}},
                  {"reward", Reward("DICE_GAME", "TOKENS", tokens)},
                  {"awardedBoardReward",
                   {{"breakableRewards", std::move(awardedBreakables)},
                    {"unBreakableRewards", std::move(awardedUnbreakables)}}},
                  {"jackpot", JackpotJson(*world)},
                  {"userProgress", UserProgressJson(*world, unlockedNext)},
                  {"addPromptUserCounter", AdPromptCounter(player->gamesPlayed)},
                  {"breakablesResetTime", player->breakablesResetTime},
                  {"remainingRollsToUnlockTourney",
                   std::max(0, GameRules::kRollsToUnlockTourney - player->gamesPlayed)}};
    // CreateGame looks up the current game in the store, where this one is still STARTED. Clearing
    // the id keeps it from being marked as abandoned, and leaves no current game if no next one is
    // made.
    player->currentGameId.clear();
    // The tutorial moves on before the next game is made, which then plays the next step.
    const std::string tutorialStep = player->onBoardingStep;
    OnboardingAfterDiceGame(*player, balance);
    // The next game comes with this answer and saves the client a DiceGameStart. It uses the board
    // as it stands after this roll, and is left out when no roll is left or the client declines
    // it.
    if (Bool(body, "nextDiceGame", true) && balance.rolls >= 1) {
        json next = GameStartJson(CreateGame(*player, *world, now));
        next["code"] = 200;
        reply["nextDiceGame"] = std::move(next);
    }
    HandOffRoll(uid, reply["awardedBoardReward"], balance, reply, now);
    // Written after the tutorial and the hand-off have worked with the balance, so the client gets
    // the final figures.
    reply["balance"] = BalanceJson(balance);
    reply["tournament"] = CrownsAfterRoll(uid, *game, Int(body, "crownHits", 0), now);
    OnboardingAfterHandOff(*player, tutorialStep, reply, now);
    // Stored once the reply is complete: a repeated report is answered from this text, and AdClaim
    // reads from it what the game paid.
    game->endReplyJson = reply.dump();
    store_.SaveGame(*game);
    store_.SaveBalance(balance);
    store_.SaveWorld(*world);
    store_.SavePlayer(*player);
    transaction.Commit();
    return Reply{200, std::move(reply)};
}

Reply GameService::JackpotClaim(const std::string& uid, const std::string& worldId)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto world = store_.LoadWorld(uid, worldId);
    if (!world) {
        return ErrorReply(404, 404, "unknown world");
    }
    // A claim is of one jackpot period: sent again, it gets the first answer.
    const std::string claimId = worldId + "@" + std::to_string(world->jackpotStartTime);
    // The id holds the start of the period, as in "w1@1700000000", so claims of later periods do
    // not collide. The lookup comes before the refresh: a claim repeated after the period has run
    // out still finds its answer, as long as the row says CLAIMED.
    if (auto first = claims_.ClaimReply(uid, "jackpot", claimId); first && world->jackpotStatus == "CLAIMED") {
        return Reply{200, ParseOr(*first, json::object())};
    }
    Transaction transaction(store_.Db());
    if (RefreshJackpot(*world, now)) {
        store_.SaveWorld(*world);
    }
    if (world->jackpotStatus != "COMPLETED") {
        // The commit before the error keeps a period that was just restarted. A jackpot completed
        // in the old period but not claimed in time is gone by now.
        transaction.Commit();
        return ErrorReply(409, 409, "jackpot is not complete");
    }
    BalanceRow balance = FreshBalance(uid, now);
    balance.tokens += world->jackpotBonusToken;
    // The bonus also counts towards the world's progress and can open the next world without
    // another roll.
    world->collectedTokens += world->jackpotBonusToken;
    world->jackpotStatus = "CLAIMED";
    const bool unlockedNext = UnlockNextIfEarned(*world, now);
    store_.SaveBalance(balance);
    store_.SaveWorld(*world);
    json reply = {{"code", 200},
                  {"jackpot", JackpotJson(*world)},
                  {"balance", BalanceJson(balance)},
                  {"reward", Reward("JACKPOT", "TOKENS", world->jackpotBonusToken)},
                  {"userProgress", UserProgressJson(*world, unlockedNext)}};
    claims_.SaveClaimReply(uid, "jackpot", worldId + "@" + std::to_string(world->jackpotStartTime), reply.dump());
    transaction.Commit();
    return Reply{200, std::move(reply)};
}

Reply GameService::JackpotReset(const std::string& uid, const std::string& worldId)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto world = store_.LoadWorld(uid, worldId);
    if (!world) {
        return ErrorReply(404, 404, "unknown world");
    }
    // Ending the period at now lets RefreshJackpot start the next one straight away. A jackpot
    // that is still running or waits to be claimed is returned unchanged, unless its time is up.
    if (world->jackpotStatus == "CLAIMED") {
        world->jackpotEndTime = now;
    }
    if (RefreshJackpot(*world, now)) {
        store_.SaveWorld(*world);
    }
    return Reply{200, {{"code", 200}, {"jackpot", JackpotJson(*world)}}};
}

// Serves both answers to the offer: claim takes one grant, and without it the offer is dismissed,
// which gives up the grants left for the day.
Reply GameService::FreeDailyRolls(const std::string& uid, bool claim)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    if (now < player->dailyNextAvailable) {
        return ErrorReply(409, 409, "free daily rolls are on cool-down");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    json reply = {{"code", 200}, {"uid", uid}};
    int grants = DailyGrants(uid);
    if (claim) {
        // The grant is named by the state it was taken in ("WATCH_FIRST_ADD" for the first box).
        const std::string reason = FreeDailyRollsJson(*player, now)["freeDailyRollsState"];
        // The streak moves on the first grant of a day, not on the later ones. With a day of 86400
        // seconds, a claim 100000 seconds after the last grant extends it, and one after 180000
        // seconds starts again at 1.
        if (grants == 0) {
            const bool streak =
                player->dailyLastReceived > 0 && now - player->dailyLastReceived < 2 * GameRules::kDaySeconds;
            player->dailyStreakDays = streak ? player->dailyStreakDays + 1 : 1;
        }
        player->dailyLastReceived = now;
        balance.rolls += GameRules::kDailyRolls;
        ApplyRefill(balance, now);
        store_.SaveBalance(balance);
        reply["reward"] = Reward(reason, "ROLLS", GameRules::kDailyRolls);
        ++grants;
    }
    // A dismissal, or the day's last grant, puts the rolls on cool-down until tomorrow.
    if (!claim || grants >= GameRules::kDailyGrants) {
        // Going back to 0 makes the next day begin with the first box.
        player->dailyNextAvailable = now + GameRules::kDaySeconds;
        grants = 0;
    }
    docs_.Save("dailyGrants", uid, uid, {{"uid", uid}, {"grants", grants}});
    store_.SavePlayer(*player);
    transaction.Commit();
    // Must follow the save above, because FreeDailyRollsJson reads the number of grants back from
    // the documents.
    reply["freeDailyRolls"] = FreeDailyRollsJson(*player, now);
    reply["balance"] = BalanceJson(balance);
    return Reply{200, std::move(reply)};
}

// Pays the reward for a watched ad. The claim is first tied to an id, then looked up among the
// answered claims, then checked against the offers left, and finally paid and recorded in one
// transaction.
Reply GameService::AdClaim(const std::string& uid, const std::string& kind, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    const bool hubVideo = kind == "watchAdRolls";
    const auto* ad = std::find_if(std::begin(kAdKinds), std::end(kAdKinds),
                                  [&](const AdKind& k) { return kind == k.name; });
    if (!hubVideo && ad == std::end(kAdKinds)) {
        return ErrorReply(404, 404, "unknown ad claim");
    }
    // What makes a claim one: a post-roll claim is of the dice game it names, a rolls delivery (it
    // names only the player) of the player's last ended game; sent again, either gets the first
    // answer. A hub video names nothing, so each one is its own.
    std::string claimId;
    json endReply = json::object();
    if (hubVideo) {
        // The number of videos paid so far plus one: the first is "1", the second "2".
        claimId = std::to_string(claims_.CountAdClaims(uid, kind) + 1);
    } else {
        claimId = kind == "roll" ? store_.LastEndedGameId(uid) : Str(body, "gameId");
        if (claimId.empty()) {
            return kind == "roll" ? ErrorReply(409, 409, "no rolls delivery before a dice game")
                                  : ErrorReply(400, 400, "the claim names no dice game");
        }
        // Asked before the offers are counted, so repeating the claim that used the last offer
        // gets its answer and not a refusal.
        if (auto first = claims_.ClaimReply(uid, kind, claimId)) {
            return Reply{200, ParseOr(*first, json::object())};
        }
        auto game = store_.LoadGame(claimId);
        if (!game || game->uid != uid) {
            return ErrorReply(404, 404, "unknown dice game");
        }
        if (game->status != "ENDED") {
            return ErrorReply(409, 409, "the dice game has not ended");
        }
        endReply = ParseOr(game->endReplyJson, json::object());
    }
    json counters = AdDeliveryJson(*player);
    // For a hub video, ad points past the end of the table and must not be read; the test comes
    // first for that reason.
    const int left = hubVideo ? 0 : counters.value(ad->counter, 0);
    if (!hubVideo && left <= 0) {
        return ErrorReply(409, 409, "no ad offer of this kind left");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    std::string currency = "ROLLS";
    int amount = 0;
    if (hubVideo) {
        amount = GameRules::kRollsPerRewardedVideo;
    } else if (kind == "roll") {
        amount = counters.value("rollsDeliveryItemsCount", 10);
    } else if (kind == "doubleCash") {
        currency = "ATM_CASH";
        // Pays the game's cash a second time, which doubles it.
        amount = AwardedAmount(endReply, {"ATM_CASH_COIN", "ATM_CASH_BILL"});
    } else if (kind == "doubleRollsBoardReward") {
        amount = AwardedAmount(endReply, {"ROLLS"});
    } else if (kind == "afterRollingDouble" || kind == "afterRollingHigher8") {
        currency = "TOKENS";
        // The floor of 10 gives the player something even if the roll won no tokens.
        amount = std::max(10, AwardedAmount(endReply, {"TOKENS"}));
    } else {
        amount = 10;
    }
    if (currency == "ROLLS") {
        balance.rolls += amount;
    } else if (currency == "TOKENS") {
        balance.tokens += amount;
    } else {
        balance.atmCash += amount;
    }
    ApplyRefill(balance, now);
    store_.SaveBalance(balance);
    claims_.RecordAdClaim({uid, kind, claimId, currency, amount, now});
    // A hub video leaves before the counter is touched and stores no answer, because its id is new
    // each time and would not be looked up again.
    if (hubVideo) {
        transaction.Commit();
        return Reply{200,
                     {{"uid", uid},
                      {"reward", Reward("WATCH_AD", "ROLLS", amount)},
                      {"balance", BalanceJson(balance)},
                      {"code", 12000}}};
    }
    // counters holds the defaults merged with the stored values, so this also writes counters the
    // player's row did not have yet.
    counters[ad->counter] = left - 1;
    player->adCountersJson = counters.dump();
    store_.SavePlayer(*player);
    json reply = {{"code", 200}, {"adType", ad->adType}, {"adCount", left - 1}, {"balance", BalanceJson(balance)}};
    if (kind == "afterRollingHigher8") {
        reply["rewards"] = json::array({Reward("ZINDLE_STRIKE", currency, amount)});
    } else {
        reply["reward"] = Reward("WATCH_AD", currency, amount);
    }
    // Saved in the same transaction as the payment, so that a paid claim has its answer on record.
    claims_.SaveClaimReply(uid, kind, claimId, reply.dump());
    transaction.Commit();
    return Reply{200, std::move(reply)};
}

Reply GameService::AdminAdClaims(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    json claims = json::array();
    json counts = json::object();
    for (const auto& c : claims_.AdClaims(uid)) {
        claims.push_back({{"kind", c.kind}, {"claimId", c.claimId}, {"currency", c.currency},
                          {"amount", c.amount}, {"paidAt", c.paidAt}});
        // Builds the totals while listing: a kind seen for the first time starts from 0.
        counts[c.kind] = counts.value(c.kind, 0) + 1;
    }
    return Reply{200,
                 {{"code", 200}, {"claims", std::move(claims)}, {"counts", std::move(counts)},
                  {"adDeliveryData", AdDeliveryJson(*player)}}};
}

Reply GameService::TournamentData(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    json data = TournamentDataJson(uid, Now());
    data["superCrown"] = SuperCrownJson(CurrentSuperCrown(uid));
    return Reply{200, {{"code", 200}, {"tournamentData", std::move(data)}}};
}

Reply GameService::MembershipCard(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    return Reply{200, {{"code", 200}, {"dto", CardJson(uid)}}};
}

// ---------------------------------------------------------------- administration

void GameService::Reset()
{
    std::lock_guard lock(mutex_);
    store_.Clear();
    claims_.Clear();
    docs_.Clear();
    social_.Clear();
    queuedDice_.clear();
    handOffs_.clear();
}

// The pairs go behind those already waiting. They are used when a game is created, so a next game
// that was already sent along with an end report keeps its dice.
void GameService::QueueDice(std::vector<std::pair<int, int>> dice)
{
    std::lock_guard lock(mutex_);
    for (auto& pair : dice) {
        queuedDice_.push_back(pair);
    }
}

// Changes the fields that are present and leaves the rest. Flags and numbers of the wrong type
// keep their old value, while a present text field that is not a string becomes empty. A bad
// status returns before anything is saved.
Reply GameService::AdminUpdatePlayer(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    Transaction transaction(store_.Db());
    if (body.contains("status")) {
        const auto status = Str(body, "status");
        if (status != "ACTIVE" && status != "DELETED" && status != "BLOCKED") {
            return ErrorReply(400, 400, "status must be ACTIVE, DELETED or BLOCKED");
        }
        player->status = status;
    }
    if (body.contains("onBoardingStep")) {
        player->onBoardingStep = Str(body, "onBoardingStep");
    }
    player->multiplierUnlocked = Bool(body, "multiplierUnlocked", player->multiplierUnlocked);
    player->welcomeBonusRolls = Bool(body, "welcomeBonusRolls", player->welcomeBonusRolls);
    player->gamesPlayed = Int(body, "gamesPlayed", player->gamesPlayed);
    if (body.contains("adDeliveryData") && body["adDeliveryData"].is_object()) {
        json counters = AdDeliveryJson(*player);
        for (auto it = body["adDeliveryData"].begin(); it != body["adDeliveryData"].end(); ++it) {
            // Unknown counter names and values that are not integers are passed over, so a typing
            // error does not add a counter.
            if (counters.contains(it.key()) && it.value().is_number_integer()) {
                counters[it.key()] = it.value();
            }
        }
        player->adCountersJson = counters.dump();
    }
    if (body.contains("dailyNextAvailable") && body["dailyNextAvailable"].is_number_integer()) {
        player->dailyNextAvailable = body["dailyNextAvailable"].get<std::int64_t>();
    }
    if (body.contains("createdAt") && body["createdAt"].is_number_integer()) {
        player->createdAt = body["createdAt"].get<std::int64_t>();
    }
    for (auto [key, field] : {std::pair{"email", &player->email}, std::pair{"firstName", &player->firstName},
                              std::pair{"lastName", &player->lastName}}) {
        if (body.contains(key)) {
            *field = Str(body, key);
        }
    }
    store_.SavePlayer(*player);
    if (body.contains("balance") && body["balance"].is_object()) {
        // Loaded without paying due refills, so the figures that are not given stay as stored.
        BalanceRow balance = store_.LoadBalance(uid);
        const auto& b = body["balance"];
        balance.rolls = Int(b, "rolls", balance.rolls);
        balance.tokens = Int(b, "tokens", balance.tokens);
        balance.atmCash = Int(b, "atmCash", balance.atmCash);
        balance.atmAlarm = Int(b, "atmAlarm", balance.atmAlarm);
        balance.atmEnergy = Int(b, "atmEnergy", balance.atmEnergy);
        balance.atmEnergyMax = Int(b, "atmEnergyMax", balance.atmEnergyMax);
        // Stops the old timer, so that ApplyRefill starts a full period or none, depending on the
        // new number of rolls.
        balance.refillTime = 0;
        ApplyRefill(balance, Now());
        store_.SaveBalance(balance);
    }
    transaction.Commit();
    return Reply{200, {{"code", 200}}};
}

Reply GameService::AdminExpireTokens(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    if (!store_.LoadPlayer(uid)) {
        return ErrorReply(404, 404, "unknown player");
    }
    // The account stays active: the next request is refused, and a new Auth gives the player a
    // fresh token.
    store_.DeleteTokens(uid);
    return Reply{200, {{"code", 200}}};
}

Reply GameService::AdminPlayer(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    const auto now = Now();
    json worlds = json::array();
    // Looking at a player this way has the same side effects as GameData: expired jackpots restart
    // and due refills are paid.
    for (const auto& world : FreshWorlds(uid, now)) {
        worlds.push_back(WorldJson(world));
    }
    return Reply{200,
                 {{"code", 200},
                  {"user", UserAccountJson(*player)},
                  {"userAppStatus", UserAppStatusJson(*player)},
                  {"balance", BalanceJson(FreshBalance(uid, now))},
                  {"worlds", std::move(worlds)},
                  {"currentGameId", player->currentGameId},
                  {"gamesPlayed", player->gamesPlayed},
                  {"freeDailyRolls", FreeDailyRollsJson(*player, now)},
                  {"redeemAddress", docs_.Load("redeemAddress", uid).value_or(json::object())},
                  {"cashouts", docs_.List("cashout", uid)},
                  {"tournamentResults", docs_.List("tournamentResult", uid)}}};
}

} // namespace backend
