// The reply fuzz target's seeds recorded from the local backend: each is a real answer of its call,
// judged a success and read into the call's reply record, and together they are of a real reply's
// size, so the fuzzer starts from what the server sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/data/file_io.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/ad_requests.h"
#include "game/net/requests/competition_requests.h"
#include "game/net/requests/minigame_requests.h"
#include "game/net/requests/roll_requests.h"
#include "game/net/requests/store_requests.h"

namespace {

namespace fs = std::filesystem;

// Judged by the call's success rule and read into its reply record: true when both take it.
template <class R>
bool TakenBy(const std::string& text) {
    auto request = std::make_shared<R>();
    engine::HttpResponse answer;
    answer.status = 200;
    answer.body = text;
    request->ReceiveResponse(answer);
    bool taken = !request->IsError() && request->template ReadResponse<typename R::ResponseHelper>().has_value();
    request->ReleaseResponse();
    return taken;
}

// The call each recorded answer belongs to, by the seed's name after "recorded_".
const std::map<std::string, std::function<bool(const std::string&)>>& Calls() {
    static const std::map<std::string, std::function<bool(const std::string&)>> calls = {
        {"register", TakenBy<RegisterRequest>},
        {"auth", TakenBy<AuthRequest>},
        {"gamedata", TakenBy<GameDataRequest>},
        {"balance", TakenBy<GetBalanceRequest>},
        {"userappstatus", TakenBy<GetUserAppStatusRequest>},
        {"worlds", TakenBy<WorldMapRequest>},
        {"dicegame_start", TakenBy<DiceGameStartRequest>},
        {"dicegame_end", TakenBy<DiceGameEndRequest>},
        {"tournament_common", TakenBy<GetUserTournamentDataRequest>},
        {"rewards_available", TakenBy<RewardsListRequest>},
        {"orders", TakenBy<OrderHistoryRequest>},
        {"watch_ad_rolls", TakenBy<WatchAnAdRequest>},
        {"ad_delivery_roll", TakenBy<AdWatchRollsDeliveryRequest>},
        {"varnel", TakenBy<RetrieveVarnelRequest>},
        {"revenge", TakenBy<AttacksListRequest>},
    };
    return calls;
}

TEST(RecordedReplies, EverySeedIsARealAnswerOfItsCallAndTheyAreOfARealReplysSize) {
    const fs::path corpus = fs::path(VARNELS_SOURCE_DIR) / "fuzz/corpus/replies_fuzz";
    size_t recorded = 0, largest = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::string name = entry.path().stem().string();
        if (!name.starts_with("recorded_")) continue;
        name = name.substr(std::string("recorded_").size());
        auto call = std::find_if(Calls().begin(), Calls().end(),
                                 [&](const auto& c) { return name.starts_with(c.first); });
        ASSERT_NE(call, Calls().end()) << "no call for the seed " << entry.path();
        auto text = engine::ReadTextFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        EXPECT_TRUE(call->second(*text)) << entry.path() << " is not an answer its call takes";
        ++recorded;
        largest = std::max(largest, text->size());
    }
    EXPECT_GE(recorded, Calls().size());
    EXPECT_GE(largest, 3000u) << "the end report and the game data are some 3 KB";
}

}  // namespace
