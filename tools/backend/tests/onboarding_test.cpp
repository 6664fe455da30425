// The stand-in backend's tutorial: a new account walked through every step by the calls that end
// each one, the guided rolls' fixed outcomes, and nothing moved on by a call of another step.
#include "backend_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using backendtest::BackendTest;
using nlohmann::json;

class Onboarding : public BackendTest {
protected:
    void Configure(backend::ServerOptions& options) override { options.game.onboardingStep = "WELCOME_BONUS_STEP"; }
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
        ASSERT_FALSE(token_.empty());
    }
    std::string Step()
    {
        return Get("/v1/userappstatus/" + uid_, token_)["userAppStatus"].value("onBoardingStep", std::string());
    }
    // One roll that breaks `breakables` of the board's breakables.
    json Roll(int breakables = 1, int crownHits = 0)
    {
        lastStart_ = Post("/v8/dicegame/start", {{"uid", uid_}, {"worldId", "world_0"}}, token_);
        return Post("/v9/dicegame/end",
                    {{"uid", uid_}, {"worldId", "world_0"}, {"gameId", lastStart_["gameId"]}, {"nextDiceGame", false},
                     {"rollMultiplier", 1}, {"breakablesCount", breakables}, {"unBreakablesCount", 0},
                     {"crownHits", crownHits}},
                    token_);
    }
    // Misses the attack until it ends (the second miss sets off the alarm).
    void PlayAttack(const json& session)
    {
        const std::string id = session.value("attackMinigameId", std::string());
        ASSERT_FALSE(id.empty()) << session.dump();
        for (int i = 0; i < 5; ++i) {
            const auto answer = Patch("/v1/minigame/attack/" + id, {{"targetHit", false}}, token_);
            if (answer["state"].value("status", std::string()) == "ENDED") {
                return;
            }
        }
    }
    static std::string FirstBreakable(const json& start) { return start["breakableRewards"][0].value("type", ""); }

    std::string uid_;
    std::string token_;
    json lastStart_;
};

TEST_F(Onboarding, ANewAccountIsWalkedThroughEveryStepByTheCallsThatEndThem)
{
    ASSERT_EQ(Step(), "WELCOME_BONUS_STEP");
    Post("/v3/userappstatus/welcomeBonus", {{"uid", uid_}}, token_);
    ASSERT_EQ(Step(), "ROLL_1_STEP");

    auto end = Roll();
    EXPECT_EQ(FirstBreakable(lastStart_), "ROLLS");
    EXPECT_EQ(lastStart_["diceRoll"], json({3, 4}));
    ASSERT_EQ(Step(), "ROLL_2_STEP");

    // The second guided roll wins the attack item and goes to the attack, whatever it broke.
    end = Roll(0);
    EXPECT_EQ(FirstBreakable(lastStart_), "ATM_ATTACK");
    ASSERT_TRUE(end.contains("attackMinigameSession")) << end.dump();
    EXPECT_EQ(Step(), "ROLL_2_STEP") << "the step ends with the attack";
    PlayAttack(end["attackMinigameSession"]);
    ASSERT_EQ(Step(), "ROLL_3_STEP");

    end = Roll();
    EXPECT_EQ(FirstBreakable(lastStart_), "ATM_ALARMS");
    ASSERT_EQ(Step(), "REVENGE_OPPORTUNITY_STEP");
    // Someone attacked the player meanwhile: the revenge avenges them.
    const auto attacks = Get("/v1/revenge/" + uid_, token_)["revengeItems"];
    ASSERT_EQ(attacks.size(), 1u) << attacks.dump();
    const auto revenge = Post("/v1/revenge", {{"uid", uid_}, {"revengeUserUid", attacks[0]["uid"]}}, token_);
    ASSERT_TRUE(revenge.contains("attackMinigameSession")) << revenge.dump();
    // A roll in between moves nothing on.
    Roll();
    EXPECT_EQ(Step(), "REVENGE_OPPORTUNITY_STEP");
    PlayAttack(revenge["attackMinigameSession"]);
    ASSERT_EQ(Step(), "CASHOUT_MINIGAME_STEP");

    // A roll fills the ATM energy; the cash-out pays tokens and ends the step.
    end = Roll();
    EXPECT_EQ(end["balance"]["atmEnergy"], end["balance"]["atmEnergyMax"]) << end.dump();
    const auto cashout = Post("/v1/cashout", {{"uid", uid_}}, token_);
    EXPECT_EQ(cashout["reward"].value("type", ""), "TOKENS") << cashout.dump();
    ASSERT_EQ(Step(), "CROWN_STEP");

    Roll();
    EXPECT_EQ(lastStart_["diceRoll"], json({3, 3})) << "the crown step's roll is a double";
    ASSERT_EQ(Step(), "TOURNAMENT_CROWN_HIT_STEP");
    Roll(0, 1);
    ASSERT_EQ(Step(), "TOURNAMENT_CROWN_DESTROY_STEP");
    // Rolls wear the crown down; the step ends with its destruction.
    for (int i = 0; i < 10 && Step() == "TOURNAMENT_CROWN_DESTROY_STEP"; ++i) {
        Roll(0, 3);
    }
    ASSERT_EQ(Step(), "TOURNAMENT_CROWN_SPAWN_STEP");
    Roll();
    EXPECT_EQ(Step(), "NORMAL_FLOW");
}

// The aimed throw can take the dice to an unbreakable object; the guided roll still pays the reward
// its next tip is about, and no standing breakable is counted as broken for it.
TEST_F(Onboarding, AGuidedRollThatBreaksNothingStillPaysItsFixedReward)
{
    Post("/v3/userappstatus/welcomeBonus", {{"uid", uid_}}, token_);
    const auto standing = [this] {
        return Get("/__players/" + uid_)["worlds"][0].value("breakablesCount", -1);
    };
    const int before = standing();
    const struct {
        const char* step;
        const char* paid;
    } rolls[] = {{"ROLL_1_STEP", "ROLLS"}, {"ROLL_2_STEP", "ATM_ATTACK"}, {"ROLL_3_STEP", "ATM_ALARMS"}};
    for (const auto& roll : rolls) {
        SCOPED_TRACE(roll.step);
        ASSERT_EQ(Step(), roll.step);
        const auto end = Roll(0);
        const auto paid = end["awardedBoardReward"]["breakableRewards"];
        ASSERT_EQ(paid.size(), 1u) << end.dump();
        EXPECT_EQ(paid[0].value("type", ""), roll.paid);
        if (end.contains("attackMinigameSession")) {
            PlayAttack(end["attackMinigameSession"]);
        }
    }
    EXPECT_EQ(standing(), before);
    ASSERT_EQ(Step(), "REVENGE_OPPORTUNITY_STEP");
    // Outside the guided rolls a throw that broke nothing is paid nothing for breakables.
    EXPECT_TRUE(Roll(0)["awardedBoardReward"]["breakableRewards"].empty());
}

TEST_F(Onboarding, ASkippedWelcomeEndsTheTutorialAndAReSentEndReportMovesNothingTwice)
{
    Post("/v3/userappstatus/welcomeBonus", {{"uid", uid_}}, token_);
    ASSERT_EQ(Step(), "ROLL_1_STEP");
    const auto end = Roll();
    ASSERT_EQ(Step(), "ROLL_2_STEP");
    // The same end report again gets its first answer and leaves the step where it is.
    const json again = Post("/v9/dicegame/end",
                            {{"uid", uid_}, {"worldId", "world_0"}, {"gameId", lastStart_["gameId"]},
                             {"nextDiceGame", false}, {"rollMultiplier", 1}, {"breakablesCount", 1},
                             {"unBreakablesCount", 0}, {"crownHits", 0}},
                            token_);
    EXPECT_EQ(again, end);
    EXPECT_EQ(Step(), "ROLL_2_STEP");
    Post("/v3/userappstatus/welcomeBonus", {{"uid", uid_}, {"skip", true}}, token_);
    EXPECT_EQ(Step(), "NORMAL_FLOW");
}

} // namespace
