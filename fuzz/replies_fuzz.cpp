// Feeds arbitrary bytes as the reply text of every backend call through its success rule and its
// reply reader: neither may crash, hang or throw, whatever the server sends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/ad_requests.h"
#include "game/net/requests/competition_requests.h"
#include "game/net/requests/minigame_requests.h"
#include "game/net/requests/roll_requests.h"
#include "game/net/requests/store_requests.h"

namespace {

// Runs one request type through two answers with the same body. Requests are made without any
// setup, so R must be default constructible.
template <class R>
void Feed(const std::string& text) {
    auto request = std::make_shared<R>();
    // One success and one server error status, so the success rule meets the same body under both.
    for (int64_t status : {200, 500}) {
        engine::HttpResponse answer;
        answer.status = status;
        answer.body = text;
        // The answer must be in place before the success rule and the readers run. Their results
        // are discarded: a wrong value goes unnoticed here, and only a crash, a hang or an
        // escaping exception fails the run.
        request->ReceiveResponse(answer);
        (void)request->IsError();
        // Types that declare no ResponseHelper compile too and have just their success rule
        // exercised. The others are read twice, with the default options and with readStringMaps
        // off, even when the success rule reports an error.
        if constexpr (requires { typename R::ResponseHelper; }) {
            (void)request->template ReadResponse<typename R::ResponseHelper>();
            (void)request->template ReadResponse<typename R::ResponseHelper>({.readStringMaps = false});
        }
        // Comes after both reads and ends the round before the same request receives the next
        // answer.
        request->ReleaseResponse();
    }
}

// The comma fold runs the types from left to right, each with a request of its own and the same
// text.
template <class... R>
void FeedAll(const std::string& text) {
    (Feed<R>(text), ...);
}

}  // namespace

// Called by libFuzzer once per input. No request outlives the call, so one input's requests cannot
// affect the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    // The size is passed explicitly because the input has no terminator and may contain zero
    // bytes, which the string keeps.
    std::string text(reinterpret_cast<const char*>(data), size);
    // A request type is exercised only when it is named in one of these lists, so a new one has to
    // be added by hand.
    FeedAll<RegisterRequest, AuthRequest, SocialAccountRequest, UpdateUserSocialTokenRequest, SocialBonusRequest,
            DeleteAccountRequest, GameDataRequest, GetBalanceRequest, GetUserAppStatusRequest,
            ClaimWelcomeBonusRequest, UnlockDiceRollMultiplierRequest>(text);
    FeedAll<WorldMapRequest, DiceGameStartRequest, DiceGameEndRequest, CollectJackpotRequest, JackpotResetRequest,
            UpdateFreeDailyRollsRequest, DismissFreeDailyRollsRequest>(text);
    FeedAll<WatchAnAdRequest, AdWatchRollsDeliveryRequest, WatchAdDoubleCashRequest, WatchAdDoubleRollsRequest,
            WatchAdDoubleTokensRequest, WatchAdSnakeEyesRequest, WatchAdZindleStrikeRequest, ResetAdCounterRequest>(
        text);
    FeedAll<UnclaimedOffersRequest, ClaimOfferWallRewardsRequest, IapGetProductsRequest, IapValidatePurchaseRequest,
            RewardsListRequest, RewardRedeemRequest, ClaimRewardRequest, RefundRewardRequest, OrderHistoryRequest,
            GetMembershipCardRequest, RollbackMembershipCardRequest, PayPalClaimRequest, PayPalRetryRequest>(text);
    FeedAll<CollectCashoutMinigameRewardRequest, CollectCashoutMinigameRedeemRequest, GetCashoutWinnersListRequest,
            AttacksListRequest, RevengeRequest, RetrieveVarnelRequest, UpdateATMAttackMinigameRequest>(text);
    FeedAll<GetUserTournamentDataRequest, UnclaimedTournamentPrizeRequest, CrownTournamentLeaderboardRequest,
            PreviousCrownTournamentLeaderboardRequest, CrownRoyaleLeaderboardRequest,
            PreviousCrownRoyaleLeaderboardRequest, CrownTournamentWinnersRequest, CrownRoyaleWinnersRequest,
            ClaimCrownTournamentPrizeRequest, ClaimCrownRoyalePrizeRequest, GetTourneyTypesRequest,
            JoinTourneyRequest, UpdatePlayerTourneySessionRequest, EndPlayerTourneySessionRequest,
            GetTourneyHistoryRequest, GetTourneyLeaderboardRequest, ClaimTourneyRewardRequest,
            RefundPlayerTourneyEntryFeeRequest>(text);
    return 0;
}
