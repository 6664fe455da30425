// The game rules of the stand-in server: accounts, balance, worlds, dice games and claims.
#pragma once

#include "claim_store.h"
#include "documents.h"
#include "social_store.h"
#include "store.h"
#include "world_templates.h"

#include <nlohmann/json.hpp>

#include <atomic>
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

// The minigames a world roll can be handed to, by the client's scene names.
inline const std::vector<std::string> kHandOffMinigames = {"ATMAttack", "ATM"};

struct GameSettings {
    std::string passPhrase = "VARNELSLOCAL2026";
    // The key the platform store's stand-in signs its receipts with (the client's "store.receiptKey").
    std::string storeKey = "VARNELSSTORELOCAL2026";
    std::string onboardingStep = "NORMAL_FLOW";
    std::optional<std::uint64_t> seed;
    // Orders wait in Sending (PayPal: REQUESTED) until the development call moves them on, instead
    // of being delivered at the next history read.
    bool manualOrderDelivery = false;
    // A post-roll ad offer may follow every this many rolls; 0: never.
    int adPromptRolls = 0;
    // The first world roll after the start goes to this minigame (one of kHandOffMinigames).
    std::string handOff;
};

// Rule constants, also reported to the client in the game data.
struct GameRules {
    static constexpr int kStartRolls = 50;
    static constexpr int kStartTokens = 0;
    static constexpr int kAtmEnergyMax = 3;
    // Alarms a balance holds; an alarm hit beyond them becomes one ATM energy per alarm.
    static constexpr int kAtmAlarmsMax = 3;
    // Free daily roll grants a day: the first box, then one per video.
    static constexpr int kDailyGrants = 3;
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
    static constexpr int kSuperCrownLifePoints = 10;
    static constexpr int kSuperCrownDestroyPrize = 5;  // crowns
    static constexpr int kSuperCrownRespawnRolls = 3;
    static constexpr int kSuperCrownMaxHitsPerRoll = 3;
    static constexpr int kCrownsPerDouble = 1;
};

// A roll's alarm hits in its awarded list: those that fit the balance's alarms are kept as alarms, the
// others become ATM energy and are named "ATM_ENERGY_FROM_ALARM" in place.
void ConvertAlarms(nlohmann::json& awarded, BalanceRow& balance);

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
    // Offer wall: the offers completed and not claimed yet, and their claim (by transaction ids).
    Reply UnclaimedOffers(const std::string& uid);
    Reply ClaimOffers(const std::string& uid, const nlohmann::json& body);
    // The store: the catalogue of roll packs (of one view, or all) and the validation of a receipt.
    Reply IapProducts(const std::string& uid, const nlohmann::json& body);
    Reply ValidatePurchase(const std::string& uid, const nlohmann::json& body);

    // Administration for tests.
    void Reset();
    // Queues dice pairs that the next games take instead of random ones.
    void QueueDice(std::vector<std::pair<int, int>> dice);
    // The next world roll (of any player) is handed to that minigame; false for an unknown one.
    bool QueueHandOff(const std::string& minigame);
    // The next cash-out (of any player) pays this kind of prize when it can; false for an unknown one.
    bool QueueCashoutPrize(const std::string& type);
    Reply AdminUpdatePlayer(const std::string& uid, const nlohmann::json& body);
    Reply AdminPlayer(const std::string& uid);
    // An offer the player completed, as the offer-wall provider reports it.
    Reply AdminGrantOffer(const std::string& uid, const nlohmann::json& body);
    // The rewarded-ad claims paid to a player, oldest first, with their counts by kind.
    Reply AdminAdClaims(const std::string& uid);

    // The prize economy and the competitions: every claim, order, refund and session end takes
    // effect once; sent again, it gets the first answer.
    // Rewards catalogue, gift-card and PayPal orders, membership card, cash-out.
    Reply RewardsCatalog();
    Reply RedeemReward(const std::string& uid, const nlohmann::json& body);
    Reply ClaimRewardOrder(const std::string& uid, const nlohmann::json& body);
    Reply RefundRewardOrder(const std::string& uid, const nlohmann::json& body);
    Reply OrderHistory(const std::string& uid);
    Reply PayPalOrder(const std::string& uid, const nlohmann::json& body, bool retry);
    Reply RollbackMembershipCard(const std::string& uid, const nlohmann::json& body);
    Reply CollectCashout(const std::string& uid);
    Reply RedeemCashout(const std::string& uid, const nlohmann::json& body);
    Reply CashoutWinners();
    // The Varnel, attacks suffered, revenge and the throws of an attack.
    Reply Varnel(const std::string& uid);
    Reply AttacksList(const std::string& uid);
    Reply StartRevenge(const std::string& uid, const nlohmann::json& body);
    Reply AttackThrow(const std::string& uid, const std::string& attackMinigameId, const nlohmann::json& body);
    // Crown tournaments ("basic" and "royale" tiers).
    Reply UnclaimedTournamentPrize(const std::string& uid);
    Reply TournamentLeaderboard(const std::string& uid, const std::string& tier, bool previous);
    Reply TournamentWinners(const std::string& tier);
    Reply ClaimTournamentPrize(const std::string& uid, const std::string& tier, const nlohmann::json& body);
    // Cash tourneys.
    Reply TourneyTemplates();
    Reply JoinTourney(const std::string& uid, const nlohmann::json& body);
    Reply UpdateTourneySession(const std::string& uid, const nlohmann::json& body);
    Reply EndTourneySession(const std::string& uid, const nlohmann::json& body);
    Reply RefundTourneyEntry(const std::string& uid, const nlohmann::json& body);
    Reply ClaimTourneyPrize(const std::string& uid, const nlohmann::json& body);
    Reply TourneyHistory(const std::string& uid);
    Reply TourneyLeaderboard(const std::string& uid, const std::string& eventId);
    // Administration for tests: a player's card, order states, an attack by a rival, crowns won;
    // the end of the running tournament period; a tourney template taken off or put back.
    Reply AdminSetCard(const std::string& uid, const nlohmann::json& body);
    Reply AdminSetOrder(const std::string& uid, const nlohmann::json& body);
    Reply AdminOrders(const std::string& uid);
    // Moves one order a step on its way: a gift card from Sending to Unclaimed (its credentials made),
    // a PayPal order from REQUESTED to REDEEMED.
    Reply AdminAdvanceOrder(const std::string& uid, const nlohmann::json& body);
    Reply AdminRecordAttack(const std::string& uid, const nlohmann::json& body);
    Reply AdminAddCrowns(const std::string& uid, const nlohmann::json& body);
    Reply AdminEndTournamentPeriod();
    Reply AdminSetTourneyTemplate(const std::string& templateId, const nlohmann::json& body);
    // Every throw a player's tourney sessions reported, with each session's score, for checking
    // that the score is the sum of what the throws won.
    Reply AdminTourneyThrows(const std::string& uid);
    // Moves the server's clock forward by `advanceSeconds` (periods end, sessions run out).
    Reply AdminAdvanceClock(const nlohmann::json& body);
    // Links a provider sign-in (socialType, token) to a player, as a connect from that player would.
    Reply AdminLinkSocial(const nlohmann::json& body);
    Reply AdminSocialLinks();
    // The purchases credited to a player, oldest first.
    Reply AdminPurchases(const std::string& uid);

private:
    struct Award {
        int tokens = 0;
        int rolls = 0;
        int atmCash = 0;
    };

    int AdPromptCounter(int gamesPlayed) const;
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
    nlohmann::json FreeDailyRollsJson(const PlayerRow& p, std::int64_t now);
    // The grants a player took since the free daily rolls were last due.
    int DailyGrants(const std::string& uid);

    static nlohmann::json AdDeliveryJson(const PlayerRow& p);
    static nlohmann::json GameStartJson(const DiceGameRow& g);
    nlohmann::json TournamentDataJson(const std::string& uid, std::int64_t now);
    static nlohmann::json UserProgressJson(const WorldProgressRow& w, bool unlockedNext);
    static nlohmann::json RollMultipliersJson();
    static nlohmann::json Reward(const std::string& reason, const std::string& currency, int amount);
    // The player's super crown as it stands (a fresh one before the first roll), and its part of a
    // finished roll: hits counted, crowns won, the crown destroyed and respawned. Saves the crown.
    SuperCrownRow CurrentSuperCrown(const std::string& uid);
    static nlohmann::json SuperCrownJson(const SuperCrownRow& crown);
    nlohmann::json CrownsAfterRoll(const std::string& uid, const DiceGameRow& game, int crownHits, std::int64_t now);

    Store& store_;
    SocialStore social_;
    WorldTemplates worlds_;
    GameSettings settings_;
    std::mutex mutex_;
    std::atomic<std::int64_t> clockOffset_{0};  // seconds the test interface moved the clock on
    std::mt19937_64 rng_;
    std::random_device secretSource_;
    std::deque<std::pair<int, int>> queuedDice_;
    std::deque<std::string> handOffs_;
    std::deque<std::string> cashoutPrizes_;
    ClaimStore claims_{store_.Db()};

    // Helpers of the prize economy and the competitions; the caller holds the service lock.
    nlohmann::json CardJson(const std::string& uid);
    // A PayPal order of a prize or a cash-out, waiting for its payout; its createdAt is its key.
    nlohmann::json CreateCashOrder(const std::string& uid, int amount, const std::string& email, std::int64_t now);
    // Pays a prize list: rolls, tokens and energy into the balance, cash as a PayPal order.
    // None when a cash prize has no payout address.
    std::optional<nlohmann::json> PayPrizes(const std::string& uid, const nlohmann::json& rewards,
                                            const std::string& email, BalanceRow& balance, std::int64_t now);
    void EnsureRivals();
    nlohmann::json AttackSession(const std::string& uid, const std::string& targetUid, std::int64_t now);
    // The rival with the most ATM cash; empty without rivals.
    std::string VarnelUid();
    // What a finished roll hands over to, by the queued hand-offs first and then the rules (an
    // attack reward starts an attack on the Varnel): the answer's attack session, or the balance's
    // full energy for the cash-out.
    void HandOffRoll(const std::string& uid, const nlohmann::json& awarded, BalanceRow& balance, nlohmann::json& reply,
                     std::int64_t now);
    // The tutorial's walk (game_service_onboarding.cpp): a guided roll's fixed outcome, and the step
    // moved on by the call that finishes it.
    void OnboardingFixGame(const PlayerRow& player, DiceGameRow& game);
    void OnboardingAfterWelcomeBonus(PlayerRow& player);
    void OnboardingAfterDiceGame(PlayerRow& player, BalanceRow& balance);
    // After the roll's hand-off and crowns, by the step the roll was played in.
    void OnboardingAfterHandOff(PlayerRow& player, const std::string& step, nlohmann::json& reply, std::int64_t now);
    void OnboardingAfterAttack(const std::string& uid, bool revenge);
    void OnboardingAfterCashout(const std::string& uid);
    // The running tournament period, after closing any that ended.
    nlohmann::json CurrentTournamentPeriod(std::int64_t now);
    void CloseTournamentPeriod(const nlohmann::json& period);
    nlohmann::json TournamentStandings(const std::string& tier, const nlohmann::json& period);
    nlohmann::json TournamentStatusJson(const std::string& uid, const std::string& tier, const nlohmann::json& period);
    // Crowns a roll earned count in the running period of both tiers.
    void AddTournamentCrowns(const std::string& uid, int crowns, std::int64_t now);
    void FinishTourneyEventIfDone(nlohmann::json& event, std::int64_t now);
    // Ends a player's seat: COMPLETE after a throw, else REFUNDABLE; the first end seats the house.
    // Returns the end answer, which the seat keeps for a re-sent end.
    nlohmann::json EndTourneySeat(nlohmann::json& event, nlohmann::json& seat, const nlohmann::json& rule, std::int64_t now);
    // Ends the seats whose session ran out without an end report; true when one was ended.
    bool ExpireTourneySeats(nlohmann::json& event, std::int64_t now);
    // The stored event with its run-out seats ended (and saved so); none when unknown.
    std::optional<nlohmann::json> LoadTourneyEvent(const std::string& eventId, std::int64_t now);
    // Keeps one reported throw of a seat: the dice it showed, the hits counted, what it won.
    void RecordTourneyThrow(const std::string& eventId, const nlohmann::json& seat, const nlohmann::json& dice,
                            const nlohmann::json& body, int crownsWonHit, int crownsWonDouble, bool destroyed,
                            std::int64_t now);

    DocumentStore docs_{store_.Db()};
};

} // namespace backend
