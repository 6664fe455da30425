// Every flow of the game played by the real client in its terminal front end against the real local
// backend, once as it should go and again under faults: answers lost before and after the backend
// acted, server errors, slow answers, an expired token, the backend killed and started again, the
// client killed and started again mid-flow. After each run the backend's records must match what the
// run did (see FlowRun). A flow is a file in tests/e2e/flows/; a run is one row below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/flow_runner.h"

namespace {

using nlohmann::json;
using testsupport::FlowFault;
using Kind = testsupport::FlowFault::Kind;

struct FlowCase {
    const char* name;
    const char* flow;  // tests/e2e/flows/<flow>.txt
    std::vector<FlowFault> faults;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

FlowFault Rule(const char* point, json rule) { return {point, Kind::Rule, std::move(rule), "", {}}; }
FlowFault ExpireTokens(const char* point) { return {point, Kind::ExpireTokens, nullptr, "", {}}; }
FlowFault KillBackend(const char* point) { return {point, Kind::KillBackend, nullptr, "", {}}; }
// The client dies between two commands, or (whenRequest) once the backend has answered that request
// during resume's first command; the new client then plays resume (after that first command).
FlowFault KillClient(const char* point, const char* whenRequest, std::vector<std::string> resume) {
    return {point, Kind::KillClient, nullptr, whenRequest, std::move(resume)};
}

class Flows : public ::testing::TestWithParam<FlowCase> {};

TEST_P(Flows, PlaysThroughAndTheBackendsRecordsMatchTheRun) {
    const FlowCase& c = GetParam();
    testsupport::FlowOptions options;
    options.script = std::string(VARNELS_SOURCE_DIR) + "/tests/e2e/flows/" + c.flow + ".txt";
    options.faults = c.faults;
    testsupport::FlowRun run(options);
    const auto problems = run.Play();
    EXPECT_TRUE(problems.empty()) << run.Describe(problems);
}

const FlowCase kFlows[] = {
    // Each flow as it should go.
    {"tutorial", "tutorial", {}},
    {"day", "day", {}},
    {"attackAndRevenge", "attack", {}},
    {"cashoutAndRedeem", "cashout", {}},
    {"purchase", "purchase", {}},
    {"postRollAd", "post_roll_ad", {}},
    {"giftCard", "gift_card", {}},
    {"cashTourney", "cash_tourney", {}},

    // The tutorial under faults.
    {"tutorialBackendKilledInTheAttack", "tutorial", {KillBackend("attack")}},
    {"tutorialGuidedThrowEndLostAfterTheBackendActed", "tutorial",
     {Rule("guided-throw", {{"path", "/v9/dicegame/end"}, {"dropAfter", true}})}},
    {"tutorialStepUpdateAnswers500", "tutorial",
     {Rule("guided-throw", {{"path", "/v1/userappstatus/"}, {"method", "GET"}, {"status", 500}})}},
    {"tutorialClientKilledBetweenSteps", "tutorial", {KillClient("between-steps", "", {"tap Play as guest"})}},

    // The day under faults.
    {"dayEndAnswerLostAfterTheBackendActed", "day", {Rule("throws", {{"path", "/v9/dicegame/end"}, {"dropAfter", true}})}},
    {"dayEndAnswerLostBeforeTheBackendActed", "day", {Rule("throws", {{"path", "/v9/dicegame/end"}, {"drop", true}})}},
    {"dayEndAnswers500", "day", {Rule("throws", {{"path", "/v9/dicegame/end"}, {"status", 500}})}},
    {"daySlowEndAnswers", "day", {Rule("throws", {{"path", "/v9/dicegame/end"}, {"delayMs", 2500}, {"times", 2}})}},
    {"dayExpiredToken", "day", {ExpireTokens("throws")}},
    {"dayBackendKilled", "day", {KillBackend("first-throw")}},
    {"dayClientKilledMidThrow", "day", {KillClient("first-throw", "/v9/dicegame/end", {"tap Roll", "tap Play as guest", "@roll 0"})}},
    {"dayCrownClaimAnswerLostAfterTheBackendActed", "day",
     {Rule("crown-claim", {{"path", "/v1/tournament/basic/claim"}, {"dropAfter", true}})}},
    {"dayCrownResultsAnswer500Twice", "day", {Rule("crown-end", {{"path", "/v1/tournament/common/unclaimed/"}, {"status", 500}, {"times", 2}})}},
    {"dayBackendKilledBeforeTheCrownResults", "day", {KillBackend("crown-end")}},

    // The minigames, the purchase, the ad and the gift card under faults.
    {"attackThrowAnswers500", "attack", {Rule("attack", {{"path", "/v1/minigame/attack"}, {"status", 500}})}},
    {"attackBackendKilled", "attack", {KillBackend("attack")}},
    {"revengeAnswerLostBeforeTheBackendActed", "revenge",
     {Rule("revenge", {{"path", "/v1/revenge"}, {"method", "POST"}, {"drop", true}})}},
    {"revengeAnswerLostAfterTheBackendActed", "revenge",
     {Rule("revenge", {{"path", "/v1/revenge"}, {"method", "POST"}, {"dropAfter", true}})}},
    {"cashoutRedeemAnswerLostAfterTheBackendActed", "cashout",
     {Rule("redeem", {{"path", "/v1/cashout/redemption"}, {"dropAfter", true}})}},
    {"cashoutRedeemExpiredToken", "cashout", {ExpireTokens("redeem")}},
    {"purchaseValidationAnswerLostAfterTheBackendActed", "purchase",
     {Rule("purchase", {{"path", "/v1/iap/purchase/validate"}, {"dropAfter", true}})}},
    {"purchaseSlowValidation", "purchase", {Rule("purchase", {{"path", "/v1/iap/purchase/validate"}, {"delayMs", 2500}})}},
    {"postRollAdClaimAnswerLostAfterTheBackendActed", "post_roll_ad",
     {Rule("claim", {{"path", "/v1/adDelivery/"}, {"dropAfter", true}})}},
    {"postRollAdClaimAnswerLostBeforeTheBackendActed", "post_roll_ad",
     {Rule("claim", {{"path", "/v1/adDelivery/"}, {"drop", true}})}},
    {"giftCardOrderAnswerLostAfterTheBackendActed", "gift_card",
     {Rule("order", {{"path", "/v1/reward/order"}, {"method", "POST"}, {"dropAfter", true}})}},
    {"giftCardClaimAnswers500", "gift_card", {Rule("claim", {{"path", "/v1/reward/order/claim"}, {"status", 500}})}},
    {"giftCardBackendKilledBeforeTheClaim", "gift_card", {KillBackend("claim")}},

    // The cash tourney under faults. A throw whose answer is lost after the backend counted it is
    // left out: the re-sent throw counts again (the call tells no re-send from the next throw).
    {"cashTourneyJoinAnswers500Twice", "cash_tourney", {Rule("join", {{"path", "/v1/tourney/join"}, {"status", 500}, {"times", 2}})}},
    {"cashTourneyEndAnswerLostAfterTheBackendActed", "cash_tourney",
     {Rule("end", {{"path", "/v1/tourney/session/end"}, {"dropAfter", true}})}},
    {"cashTourneyClaimAnswerLostAfterTheBackendActed", "cash_tourney",
     {Rule("claim", {{"path", "/v1/tourney/claim"}, {"dropAfter", true}})}},
    {"cashTourneyBackendKilledInTheSession", "cash_tourney", {KillBackend("throws")}},
};

INSTANTIATE_TEST_SUITE_P(, Flows, ::testing::ValuesIn(kFlows), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
