// The Varnel, attacks and revenge of the stand-in server.
//
// The rivals are server-side players with an ATM. The Varnel is the rival with the most ATM cash.
// An attack has five throws and puts half the target's cash at stake: in the first phase hits wear
// the shield down (two hits) and drain ATM energy, in the second a hit on the machine takes the cash
// still at stake and ends the attack. Each miss lowers the stake by a quarter; a second miss sets off
// the alarm and ends the attack with nothing taken. Rivals' attacks on a player (recorded by tests)
// can be avenged once the revenge cool-down has passed, each attack once.
//
// A world roll hands over to an attack on the Varnel when its awarded board rewards hold an attack,
// or when a hand-off to "ATMAttack" is queued; a queued "ATM" hand-off fills the ATM energy, which
// sends the client to the cash-out.
#include "game_service.h"
#include "json_fields.h"

#include <algorithm>

namespace backend {

using nlohmann::json;

namespace {

// These are seed values only. Once a rival has been stored, its current cash lives in its "rival"
// document, which the methods below read and change, so editing a number here does not touch a
// rival that already exists.
struct Rival {
    const char* uid;
    const char* firstName;
    const char* lastName;
    int atmCash; // cents at the start
};

// With these starting amounts rival-mara is the Varnel, and an attack on her opens with a stake of
// 12000 / 2 = 6000 cents. The first entry is also the attacker AdminRecordAttack uses when the
// request names none.
constexpr Rival kRivals[] = {
    {"rival-mara", "Mara", "Vex", 12000},
    {"rival-otto", "Otto", "Brann", 8000},
    {"rival-suki", "Suki", "Lorne", 3000},
};

constexpr int kAttackThrows = 5;
// One half is exact in binary floating point, so 1.0 less two hits is exactly 0.0 and the phase
// test needs no tolerance. Another value may need one.
constexpr double kShieldWearPerHit = 0.5;
constexpr int kEnergyToDrain = 2;
constexpr int kMissesToAlarm = 2;
// Divides the opening stake, not what is left of it, so each miss costs the same amount.
constexpr int kStakeLostPerMissDivisor = 4;
constexpr std::int64_t kRevengeCooldownSeconds = 3600;

// The shape in which a rival goes to the client, shared by the Varnel, revenge and attack-list
// answers. The uid and cash sit outside the profile, so AttacksList can take the profile alone.
json RivalJson(const json& rival)
{
    return {{"uid", TextOf(rival, "uid")},
            {"atmCash", rival.value("atmCash", 0)},
            {"profile",
             {{"firstName", TextOf(rival, "firstName")},
              {"lastName", TextOf(rival, "lastName")},
              {"profileImageUrl", ""},
              {"status", "ACTIVE"}}}};
}

} // namespace

// Can be called before any use of the rivals. The load before each save matters: saving
// unconditionally would reset the cash that attacks have moved since. The caller holds the service
// lock.
void GameService::EnsureRivals()
{
    for (const auto& rival : kRivals) {
        if (!docs_.Load("rival", rival.uid)) {
            docs_.Save("rival", rival.uid, "",
                       {{"uid", rival.uid},
                        {"firstName", rival.firstName},
                        {"lastName", rival.lastName},
                        {"atmCash", rival.atmCash}});
        }
    }
}

// Opens an attack and stores it under a new id, with the stake fixed from the target's cash at
// this moment. The division rounds down, so 3001 gives 1500, and an unknown target gives a stake
// of 0. The caller holds the service lock and decides whether an attack may start.
json GameService::AttackSession(const std::string& uid, const std::string& targetUid, std::int64_t now)
{
    const auto target = docs_.Load("rival", targetUid);
    const int targetCash = target ? target->value("atmCash", 0) : 0;
    const int stake = targetCash / 2;
    const json state = {{"phase", "PHASE_1"},
                        {"status", "IN_PROGRESS"},
                        {"diceThrowsLeft", kAttackThrows},
                        {"energyFieldLevel", 1.0},
                        {"alarmTriggered", false},
                        {"atmMachineHit", false},
                        {"maxCashToSteal", stake},
                        {"maxEnergyToDrain", kEnergyToDrain},
                        {"currentCashToSteal", stake},
                        {"currentEnergyDrained", 0},
                        {"multiplierIndex", 0}};
    const auto id = RandomHex(8, false);
    // The target and the miss count are kept beside the state rather than in it, because the state
    // is sent to the client as it stands.
    docs_.Save("attackSession", id, uid,
               {{"attackMinigameId", id}, {"uid", uid}, {"targetUid", targetUid}, {"state", state}, {"misses", 0},
                {"startedAt", now}});
    return {{"attackMinigameId", id}, {"state", state}};
}

// Chosen anew at each call from the stored cash, so the title moves: after rival-mara loses 6000
// of her 12000, rival-otto with 8000 is the Varnel. It takes no lock itself, since its callers
// already hold the non-recursive mutex.
std::string GameService::VarnelUid()
{
    EnsureRivals();
    auto rivals = docs_.ListAll("rival");
    auto richest = std::max_element(rivals.begin(), rivals.end(), [](const json& a, const json& b) {
        return a.value("atmCash", 0) < b.value("atmCash", 0);
    });
    return richest != rivals.end() ? TextOf(*richest, "uid") : std::string();
}

Reply GameService::Varnel(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    json reply = {{"code", 200}, {"uid", uid}};
    if (const auto varnel = docs_.Load("rival", VarnelUid())) {
        reply["varnel"] = RivalJson(*varnel);
    }
    return Reply{200, std::move(reply)};
}

bool GameService::QueueHandOff(const std::string& minigame)
{
    // The name list is constant, so it can be checked before locking. An unknown name leaves the
    // queue as it was.
    if (std::find(kHandOffMinigames.begin(), kHandOffMinigames.end(), minigame) == kHandOffMinigames.end()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    handOffs_.push_back(minigame);
    return true;
}

// Changes only the balance and reply objects passed in. The balance is not saved here, so filled
// energy lasts only if the caller stores it afterwards.
void GameService::HandOffRoll(const std::string& uid, const json& awarded, BalanceRow& balance, json& reply,
                              std::int64_t now)
{
    std::string handOff;
    // A queued entry replaces the reward rule for this roll and is used up by it. With "ATM"
    // queued, a roll that won an attack reward fills the energy and starts no attack.
    if (!handOffs_.empty()) {
        handOff = handOffs_.front();
        handOffs_.pop_front();
    } else {
        // The loops only set a name, so several attack rewards in one roll still start a single
        // attack. A missing list counts as empty.
        for (const char* list : {"breakableRewards", "unBreakableRewards"}) {
            for (const auto& reward : awarded.value(list, json::array())) {
                if (reward.value("type", std::string()) == "ATM_ATTACK") {
                    handOff = "ATMAttack";
                }
            }
        }
    }
    if (handOff == "ATMAttack") {
        const auto target = VarnelUid();
        if (!target.empty()) {
            reply["attackMinigameSession"] = AttackSession(uid, target, now);
        }
    } else if (handOff == "ATM") {
        balance.atmEnergy = balance.atmEnergyMax;
    }
}

Reply GameService::AttacksList(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    EnsureRivals();
    json items = json::array();
    // Zero stands for no attack seen yet; the first open attack replaces it, and later ones can
    // only lower it.
    std::int64_t oldest = 0;
    for (const auto& attack : docs_.List("attack", uid)) {
        if (attack.value("avenged", false)) {
            continue;
        }
        const auto attacker = docs_.Load("rival", TextOf(attack, "attackerUid"));
        const std::int64_t at = NumberOf(attack, "attackTime");
        oldest = oldest == 0 ? at : std::min(oldest, at);
        // Inserting at the front reverses the order in which the store lists the attacks. An
        // attacker without a stored document gets an empty profile.
        items.insert(items.begin(), json{{"uid", TextOf(attack, "attackerUid")},
                                     {"attackTime", at},
                                     {"stolenAtmCash", attack.value("stolenAtmCash", 0)},
                                     {"profile", attacker ? RivalJson(*attacker)["profile"] : json::object()}});
    }
    std::int64_t next = 0;
    if (!items.empty()) {
        const auto state = docs_.Load("revengeState", uid);
        const std::int64_t last = state ? NumberOf(*state, "lastRevengeAt") : 0;
        // The later of the oldest open attack and the end of the cool-down. With an attack at 1000
        // and the last revenge at 5000 it is 5000 + 3600 = 8600; with no earlier revenge it is
        // 1000. Without open attacks it stays 0.
        next = std::max(oldest, last > 0 ? last + kRevengeCooldownSeconds : 0);
    }
    return Reply{200, {{"code", 200}, {"nextRevengeTime", next}, {"revengeItems", std::move(items)}}};
}

// The search for a running revenge must come before the other checks: the first request has
// already marked the attack avenged and started the cool-down, so a repeat would otherwise be
// refused with 409.
Reply GameService::StartRevenge(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    EnsureRivals();
    const auto now = Now();
    const auto targetUid = TextOf(body, "revengeUserUid");
    // A re-sent revenge finds the attack it started still running.
    for (const auto& session : docs_.List("attackSession", uid)) {
        // The stored answer tells a revenge from an attack on the same rival that a roll started,
        // which must not be returned here.
        if (TextOf(session, "targetUid") == targetUid && session.contains("revengeAnswer") &&
            TextOf(session["state"], "status") == "IN_PROGRESS") {
            return Reply{200, session["revengeAnswer"]};
        }
    }
    auto attacks = docs_.List("attack", uid);
    // Takes the first open attack by that rival in the store's order. Others by the same rival
    // stay open for later revenges.
    auto attack = std::find_if(attacks.begin(), attacks.end(), [&](const json& a) {
        return TextOf(a, "attackerUid") == targetUid && !a.value("avenged", false);
    });
    const auto target = docs_.Load("rival", targetUid);
    if (attack == attacks.end() || !target) {
        return ErrorReply(409, 409, "no attack of that player to avenge");
    }
    const auto state = docs_.Load("revengeState", uid);
    const std::int64_t last = state ? NumberOf(*state, "lastRevengeAt") : 0;
    // The comparison is strict, so revenge is allowed from the exact second AttacksList reports as
    // the end of the cool-down.
    if (last > 0 && now < last + kRevengeCooldownSeconds) {
        return ErrorReply(409, 409, "revenge is not available yet");
    }
    // The avenged mark, the cool-down and the new session belong together: a mark without its
    // session would use up the revenge and give the player no attack.
    Transaction transaction(store_.Db());
    (*attack)["avenged"] = true;
    docs_.Save("attack", TextOf(*attack, "id"), uid, *attack);
    docs_.Save("revengeState", uid, uid, {{"lastRevengeAt", now}});
    const json session = AttackSession(uid, targetUid, now);
    json answer = {{"code", 200}, {"uid", uid}, {"varnel", RivalJson(*target)}, {"attackMinigameSession", session}};
    // The answer contains the session, so it can be added only after AttackSession has stored it,
    // which is why the document is loaded and saved again. Its presence also tells AttackThrow
    // that this attack is a revenge.
    auto stored = docs_.Load("attackSession", TextOf(session, "attackMinigameId"));
    (*stored)["revengeAnswer"] = answer;
    docs_.Save("attackSession", TextOf(session, "attackMinigameId"), uid, *stored);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

// Plays one reported throw on loaded copies of the session and balance, then saves both together.
// The phase decides what a hit means; a miss is handled alike in both phases.
Reply GameService::AttackThrow(const std::string& uid, const std::string& attackMinigameId, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto session = docs_.Load("attackSession", attackMinigameId);
    // Another player's attack gets the same answer as an id that does not exist.
    if (!session || TextOf(*session, "uid") != uid) {
        return ErrorReply(404, 404, "unknown attack");
    }
    // A reference into the session document, so the changes below are stored when the session is
    // saved.
    json& state = (*session)["state"];
    if (TextOf(state, "status") != "IN_PROGRESS") {
        // The throw that ended it, sent again after its answer was lost, gets that answer; nothing
        // is taken twice.
        if (session->contains("endAnswer")) {
            return Reply{200, (*session)["endAnswer"]};
        }
        return ErrorReply(409, 409, "the attack is over");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    const bool hit = FlagOf(body, "targetHit");
    json rewards = json::array();
    state["diceThrowsLeft"] = state.value("diceThrowsLeft", 0) - 1;
    state["atmMachineHit"] = hit;
    state["alarmTriggered"] = false;
    if (hit && TextOf(state, "phase") == "PHASE_1") {
        // The first hit takes the level from 1.0 to 0.5, the second to 0.0, which opens the second
        // phase for the next throw.
        const double level = std::max(0.0, state.value("energyFieldLevel", 1.0) - kShieldWearPerHit);
        state["energyFieldLevel"] = level;
        if (state.value("currentEnergyDrained", 0) < state.value("maxEnergyToDrain", 0)) {
            state["currentEnergyDrained"] = state.value("currentEnergyDrained", 0) + 1;
            balance.atmEnergy = std::min(balance.atmEnergyMax, balance.atmEnergy + 1);
            rewards.push_back(Reward("ATM_ATTACK", "ATM_ENERGY", 1));
        }
        if (level <= 0.0) {
            state["phase"] = "PHASE_2";
        }
    } else if (hit) {
        // The amount is what the misses have left: 6000 without a miss, 4500 after one.
        const int stolen = state.value("currentCashToSteal", 0);
        state["status"] = "ENDED";
        if (auto target = docs_.Load("rival", TextOf(*session, "targetUid"))) {
            (*target)["atmCash"] = std::max(0, target->value("atmCash", 0) - stolen);
            docs_.Save("rival", TextOf(*target, "uid"), "", *target);
        }
        balance.atmCash += stolen;
        rewards.push_back(Reward("ATM_ATTACK", "ATM_CASH", stolen));
    } else {
        (*session)["misses"] = session->value("misses", 0) + 1;
        // For an opening stake of 6000 the steps are 4500 and then 3000. The quarter is rounded
        // down, so a stake of 101 loses 25.
        state["currentCashToSteal"] = std::max(
            0, state.value("currentCashToSteal", 0) - state.value("maxCashToSteal", 0) / kStakeLostPerMissDivisor);
        if (session->value("misses", 0) >= kMissesToAlarm) {
            state["alarmTriggered"] = true;
            state["status"] = "ENDED";
        }
    }
    if (state.value("diceThrowsLeft", 0) <= 0) {
        state["status"] = "ENDED";
    }
    // Built after all changes to the state and balance, so the copy kept for a repeated last throw
    // shows the final figures.
    json answer = {{"code", 200},
                   {"attackMinigameId", attackMinigameId},
                   {"state", state},
                   {"rewardList", std::move(rewards)},
                   {"balance", BalanceJson(balance)}};
    const bool ended = TextOf(state, "status") == "ENDED";
    if (ended) {
        (*session)["endAnswer"] = answer;
    }
    docs_.Save("attackSession", attackMinigameId, uid, *session);
    store_.SaveBalance(balance);
    // Called once the session and balance are saved but before the commit, so a tutorial step
    // moves on together with the attack that finished it.
    if (ended) {
        OnboardingAfterAttack(uid, session->contains("revengeAnswer"));
    }
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

// Moves cash from the player to a rival and records the attack as open, which is what AttacksList
// shows and StartRevenge looks for. The rival's gain can make it the Varnel.
Reply GameService::AdminRecordAttack(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    EnsureRivals();
    const auto now = Now();
    if (!store_.LoadPlayer(uid)) {
        return ErrorReply(404, 404, "unknown player");
    }
    const auto attackerUid = TextOf(body, "attackerUid", kRivals[0].uid);
    auto attacker = docs_.Load("rival", attackerUid);
    if (!attacker) {
        return ErrorReply(404, 404, "unknown rival");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // Limits the theft to what the player holds: the default 100 against a balance of 60 takes 60,
    // and a negative request takes 0. The rival is credited with this limited amount, so no cash
    // is created.
    const int stolen = std::clamp(static_cast<int>(NumberOf(body, "stolenAtmCash", 100)), 0, balance.atmCash);
    balance.atmCash -= stolen;
    (*attacker)["atmCash"] = attacker->value("atmCash", 0) + stolen;
    const auto id = RandomHex(8, false);
    // The time can be set by the request, which lets a test place an attack in the past; without
    // one it is the current time.
    const json attack = {{"id", id},
                         {"attackerUid", attackerUid},
                         {"attackTime", NumberOf(body, "attackTime", now)},
                         {"stolenAtmCash", stolen},
                         {"avenged", false}};
    docs_.Save("attack", id, uid, attack);
    docs_.Save("rival", attackerUid, "", *attacker);
    store_.SaveBalance(balance);
    transaction.Commit();
    return Reply{200, {{"code", 200}, {"attack", attack}, {"balance", BalanceJson(balance)}}};
}

} // namespace backend
