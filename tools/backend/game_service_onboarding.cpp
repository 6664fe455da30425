// The tutorial as the stand-in server walks it. The client never writes the step: each step moves
// on when the calls that finish it arrive, and the guided rolls have fixed outcomes.
//
//   WELCOME_BONUS_STEP        the welcome bonus is claimed
//   ROLL_1_STEP               its dice game ends (tokens)
//   ROLL_2_STEP               its dice game (an attack item) hands over to an attack on the Varnel;
//                             the step moves on when that attack ends
//   ROLL_3_STEP               its dice game ends (an alarm); a rival attacks the player, to avenge
//   REVENGE_OPPORTUNITY_STEP  the revenge attack ends
//   CASHOUT_MINIGAME_STEP     a dice game fills the ATM energy; the cash-out's collect ends it
//   CROWN_STEP                its dice game (a double) ends
//   TOURNAMENT_CROWN_HIT_STEP its dice game ends
//   TOURNAMENT_CROWN_DESTROY_STEP  a dice game destroys the super crown
//   TOURNAMENT_CROWN_SPAWN_STEP    its dice game ends; then NORMAL_FLOW
#include <algorithm>

#include "game_service.h"
#include "json_fields.h"

namespace backend {

using nlohmann::json;

namespace {

struct FixedRoll {
    const char* step;
    int dice1;
    int dice2;
    // The first breakable's reward; the others pay tokens.
    const char* firstBreakable;
    int firstAmount;
    // A guided roll pays its first reward even when the throw broke nothing: the aim may take the
    // dice to an unbreakable object, and the next tip is about what that reward is.
    bool alwaysPaid;
};

constexpr FixedRoll kFixedRolls[] = {
    // Rolls as well as tokens, so that the roll-win screen presents the roll the tokens tip points at.
    {"ROLL_1_STEP", 3, 4, "ROLLS", 2, true},
    {"ROLL_2_STEP", 5, 2, "ATM_ATTACK", 1, true},
    {"ROLL_3_STEP", 4, 1, "ATM_ALARMS", 1, true},
    {"CROWN_STEP", 3, 3, "TOKENS", 10, false},
};

// The rival who attacks a player in the tutorial, so that there is someone to avenge.
constexpr const char* kTutorialAttacker = "rival-mara";

// Steps a finished dice game moves on by itself.
const std::pair<const char*, const char*> kAfterDiceGame[] = {
    {"ROLL_1_STEP", "ROLL_2_STEP"},
    {"ROLL_3_STEP", "REVENGE_OPPORTUNITY_STEP"},
    {"CROWN_STEP", "TOURNAMENT_CROWN_HIT_STEP"},
    {"TOURNAMENT_CROWN_HIT_STEP", "TOURNAMENT_CROWN_DESTROY_STEP"},
    {"TOURNAMENT_CROWN_SPAWN_STEP", "NORMAL_FLOW"},
};

} // namespace

void GameService::OnboardingFixGame(const PlayerRow& player, DiceGameRow& game)
{
    for (const auto& fixed : kFixedRolls) {
        if (player.onBoardingStep != fixed.step) {
            continue;
        }
        // Dice a test queued win over the fixed ones.
        if (queuedDice_.empty()) {
            game.dice1 = fixed.dice1;
            game.dice2 = fixed.dice2;
        }
        json rewards = json::parse(game.breakableRewardsJson, nullptr, false);
        if (!rewards.is_array()) {
            continue;
        }
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            rewards[i] = i == 0 ? json{{"type", fixed.firstBreakable}, {"amount", fixed.firstAmount}}
                                : json{{"type", "TOKENS"}, {"amount", 10}};
        }
        game.breakableRewardsJson = rewards.dump();
    }
}

int GameService::OnboardingPaidBreakables(const PlayerRow& player, int broken)
{
    for (const auto& fixed : kFixedRolls) {
        if (player.onBoardingStep == fixed.step && fixed.alwaysPaid) {
            return std::max(broken, 1);
        }
    }
    return broken;
}

void GameService::OnboardingAfterWelcomeBonus(PlayerRow& player)
{
    if (player.onBoardingStep == "WELCOME_BONUS_STEP") {
        player.onBoardingStep = "ROLL_1_STEP";
    }
}

void GameService::OnboardingAfterDiceGame(PlayerRow& player, BalanceRow& balance)
{
    const std::string step = player.onBoardingStep;
    if (step == "ROLL_3_STEP") {
        EnsureRivals();
        const auto id = RandomHex(8, false);
        docs_.Save("attack", id, player.uid,
                   {{"id", id}, {"attackerUid", kTutorialAttacker}, {"attackTime", Now()}, {"stolenAtmCash", 0},
                    {"avenged", false}});
    } else if (step == "CASHOUT_MINIGAME_STEP") {
        balance.atmEnergy = balance.atmEnergyMax;
    }
    for (const auto& [from, to] : kAfterDiceGame) {
        if (step == from) {
            player.onBoardingStep = to;
        }
    }
}

void GameService::OnboardingAfterHandOff(PlayerRow& player, const std::string& step, json& reply, std::int64_t now)
{
    if (step == "ROLL_2_STEP" && !reply.contains("attackMinigameSession")) {
        // The guided roll hands over to the attack whether or not the throw broke the attack item.
        if (const auto target = VarnelUid(); !target.empty()) {
            reply["attackMinigameSession"] = AttackSession(player.uid, target, now);
        }
    } else if (step == "TOURNAMENT_CROWN_DESTROY_STEP" && reply.contains("tournament") &&
               reply["tournament"].value("wasCrownDestroyed", false)) {
        player.onBoardingStep = "TOURNAMENT_CROWN_SPAWN_STEP";
    }
}

void GameService::OnboardingAfterAttack(const std::string& uid, bool revenge)
{
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return;
    }
    const std::string& step = player->onBoardingStep;
    if (!revenge && step == "ROLL_2_STEP") {
        player->onBoardingStep = "ROLL_3_STEP";
    } else if (revenge && step == "REVENGE_OPPORTUNITY_STEP") {
        player->onBoardingStep = "CASHOUT_MINIGAME_STEP";
    } else {
        return;
    }
    store_.SavePlayer(*player);
}

void GameService::OnboardingAfterCashout(const std::string& uid)
{
    auto player = store_.LoadPlayer(uid);
    if (!player || player->onBoardingStep != "CASHOUT_MINIGAME_STEP") {
        return;
    }
    player->onBoardingStep = "CROWN_STEP";
    store_.SavePlayer(*player);
}

} // namespace backend
