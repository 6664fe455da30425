/*
 * Describes the calls of two competitions: the crown tournament, with a basic and a Royale tier,
 * and the cash tourneys. Each class gives the path and, where they differ from the base, the
 * method, headers or accepted codes; its helpers shape body and reply. The tiers share reply and
 * claim structs, so often only the path tells their calls apart. A tourney runs through a session:
 * joining returns it, and the update, end, refund and claim calls name it by tourneySessionId.
 * Reads that need the player put the id in the URL, while the POST calls carry it in the body.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_records.h"
#include "game/competitions/tourney_records.h"
#include "game/competitions/winner_records.h"
#include "game/net/game_network_request.h"
#include "game/net/requests/tournament_game_data.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"
#include "game/store/reward_order_records.h"

// Crown tournament and cash tourney calls.

class GetUserTournamentDataRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // The same record that GameDataRequest returns among the rest of the player's state, so
        // this call can refresh the tournament part alone.
        std::optional<TournamentGameDataApiData> tournamentData;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, tournamentData)
    };
    std::string GetUrl() const override;
};

// Asks what the player has won and not yet collected, split by tier, along with the tournament
// state. It only names the player in the URL; collecting a crown prize is a separate POST with a
// CrownPrizeClaimBody.
class UnclaimedTournamentPrizeRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // Either tier's list may be absent, which is distinct from present but empty; test each
        // one before walking it.
        std::optional<std::vector<RewardResultData>> basicRewards;
        std::optional<std::vector<RewardResultData>> royaleRewards;
        std::optional<TournamentGameDataApiData> tournamentData;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, basicRewards, royaleRewards,
                              tournamentData)
    };
    std::string GetUrl() const override;
};

// The crown tier's leaderboard replies.
struct CrownTournamentLeaderboardResponse : GameNetworkResponseHelper {
    std::optional<std::vector<CrownTournamentLeaderboardEntryData>> leaderboard;
    // In this tier the player's own place is just a number, and 0 is also what it holds when
    // nothing was sent.
    int32_t currentUserRank = 0;
    ENGINE_RECORD_DERIVED(CrownTournamentLeaderboardResponse, GameNetworkResponseHelper, leaderboard,
                          currentUserRank)
};

// The Royale tier's leaderboard replies.
struct CrownRoyaleLeaderboardResponse : GameNetworkResponseHelper {
    std::optional<std::vector<CrownRoyaleLeaderboardEntryData>> leaderboard;
    // Here the player's place comes as a whole entry, separate from the list, and is empty when
    // the reply has none.
    std::optional<CrownRoyaleLeaderboardEntryData> currentUser;
    ENGINE_RECORD_DERIVED(CrownRoyaleLeaderboardResponse, GameNetworkResponseHelper, leaderboard, currentUser)
};

// The winners replies of both tiers.
struct TournamentWinnersResponse : GameNetworkResponseHelper {
    // Nothing in the reply names the tier; the caller knows it from the request it sent.
    std::optional<std::vector<TournamentWinnerEntryData>> winners;
    ENGINE_RECORD_DERIVED(TournamentWinnersResponse, GameNetworkResponseHelper, winners)
};

// The prize claim replies of both tiers and of the cash tourneys.
struct PrizeClaimResponse : GameNetworkResponseHelper {
    // The balance comes with the claim's answer, so no separate balance call is needed to show it.
    // Both fields are optional and have to be tested on their own.
    std::optional<Balance> balance;
    std::optional<CashOrderData> orderCash;
    ENGINE_RECORD_DERIVED(PrizeClaimResponse, GameNetworkResponseHelper, balance, orderCash)
};

// Body of the crown prize claims.
struct CrownPrizeClaimBody : GameNetworkRequestHelper {
    std::optional<std::string> uid;
    // Optional in the type, so nothing here stops a claim from being built without an address; the
    // caller has to fill it in.
    std::optional<std::string> email;
    ENGINE_RECORD_DERIVED(CrownPrizeClaimBody, GameNetworkRequestHelper, uid, email)
    GAME_REQUEST_BODY()
};

// Neither the URL nor a body names the player, which is why this path can be built inline without
// the network manager.
class CrownTournamentLeaderboardRequest : public GameNetworkRequest {
public:
    using ResponseHelper = CrownTournamentLeaderboardResponse;
    std::string GetUrl() const override {
        return GameNetworkRequest::GetUrl() + "/tournament/basic/leaderboard";
    }
};

// Same reply as the current leaderboard, so the same code can read both; only the /previous suffix
// selects the earlier tournament.
class PreviousCrownTournamentLeaderboardRequest : public GameNetworkRequest {
public:
    using ResponseHelper = CrownTournamentLeaderboardResponse;
    std::string GetUrl() const override {
        return GameNetworkRequest::GetUrl() + "/tournament/basic/leaderboard/previous";
    }
};

// The Royale path needs the Royale reply type: its entries and currentUser do not fit the basic
// tier's struct.
class CrownRoyaleLeaderboardRequest : public GameNetworkRequest {
public:
    using ResponseHelper = CrownRoyaleLeaderboardResponse;
    std::string GetUrl() const override {
        return GameNetworkRequest::GetUrl() + "/tournament/royale/leaderboard";
    }
};

class PreviousCrownRoyaleLeaderboardRequest : public GameNetworkRequest {
public:
    using ResponseHelper = CrownRoyaleLeaderboardResponse;
    std::string GetUrl() const override {
        return GameNetworkRequest::GetUrl() + "/tournament/royale/leaderboard/previous";
    }
};

class CrownTournamentWinnersRequest : public GameNetworkRequest {
public:
    using ResponseHelper = TournamentWinnersResponse;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tournament/basic/winners"; }
};

class CrownRoyaleWinnersRequest : public GameNetworkRequest {
public:
    using ResponseHelper = TournamentWinnersResponse;
    std::string GetUrl() const override {
        return GameNetworkRequest::GetUrl() + "/tournament/royale/winners";
    }
};

// Differs from the Royale claim only in its path; body and reply are shared, so a change to either
// struct affects both tiers.
class ClaimCrownTournamentPrizeRequest : public GameNetworkRequest {
public:
    using RequestHelper = CrownPrizeClaimBody;
    using ResponseHelper = PrizeClaimResponse;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tournament/basic/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class ClaimCrownRoyalePrizeRequest : public GameNetworkRequest {
public:
    using RequestHelper = CrownPrizeClaimBody;
    using ResponseHelper = PrizeClaimResponse;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tournament/royale/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Lists the tourney templates offered to the player. The reply holds descriptions only; taking
// part starts with JoinTourneyRequest.
class GetTourneyTypesRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::vector<TourneyData>> templates;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, templates)
    };
    std::string GetUrl() const override;

protected:
    // The platform travels as a header, not in the URL or a body, through the hook for headers
    // that belong to one call.
    void AddCallHeaders() override { AddHeader("platform", "android"); }
};

// Enters the player into a tourney and returns the session that the later tourney calls refer to,
// together with the balance after entry.
class JoinTourneyRequest : public GameNetworkRequest {
public:
    // The template is no longer active; the join's success callback tells it apart by the reply's code.
    static constexpr int32_t TourneyTemplateNotActiveStatusCode = 114;

    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> tourneyId;
        // False unless the caller sets it, so a free entry has to be asked for explicitly.
        bool freeEntry = false;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, tourneyId, freeEntry)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Balance> balance;
        // May be empty even in the success callback, because code 114 arrives there too; check the
        // code or this field before using the session.
        std::optional<PlayerTourneySessionData> userSession;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, balance, userSession)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tourney/join"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // Adds 114 to the usual success code, so an inactive template reaches the join's success
    // callback instead of the default error callback in RequestRecovery. Any other code, 115 for
    // example, still counts as a failure.
    bool IsSuccessCode(int32_t code) const override {
        return code == GameNetworkRequestSuccessStatusCode() || code == TourneyTemplateNotActiveStatusCode;
    }
};

class UpdatePlayerTourneySessionRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> tourneySessionId;
        // A plain number, so a caller that forgets to set it reports 0 hits and not "unknown".
        int32_t crownHits = 0;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, tourneySessionId, crownHits)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        // A different record from the one that join and end return, so it cannot simply replace a
        // stored PlayerTourneySessionData.
        std::optional<PlayerTourneySessionUpdateData> userSession;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userSession)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tourney/session/update"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Closes the session named in the body and returns it in the full form that joining gave, unlike
// the update's shorter exchange of hits.
class EndPlayerTourneySessionRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> tourneySessionId;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, tourneySessionId)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<PlayerTourneySessionData> userSession;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userSession)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tourney/session/end"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Uses the bare /tourney/ path followed by the player id; the leaderboard call extends that same
// path.
class GetTourneyHistoryRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::vector<TourneyHistoryData>> userHistory;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userHistory)
    };
    std::string GetUrl() const override;
};

class GetTourneyLeaderboardRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // The event as the reply names it, separate from the request's own eventId below;
        // comparing the two shows which event an answer belongs to.
        std::optional<std::string> eventId;
        std::optional<std::vector<TourneyLeaderboardEntryData>> leaderboard;
        // The player's own entry, kept apart from the list; empty when the reply has none.
        std::optional<TourneyLeaderboardEntryData> currentUser;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, eventId, leaderboard, currentUser)
    };
    // The event whose leaderboard is fetched; read when the transfer is built.
    std::string eventId;
    // Reads eventId each time it is called, so changing that field after the transfer is built has
    // no effect on it.
    std::string GetUrl() const override;
};

// Gives back the fee of one session, named by its id, and returns the resulting balance so the
// caller need not work out the amount.
class RefundPlayerTourneyEntryFeeRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> tourneySessionId;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, tourneySessionId)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Balance> balance;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, balance)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tourney/session/refund"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Collects a cash tourney prize. The session id says which prize is meant, where the crown claims
// rely on the tier in their path, hence a body of its own; the reply is the one those claims use.
class ClaimTourneyRewardRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> tourneySessionId;
        std::optional<std::string> email;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, tourneySessionId, email)
        GAME_REQUEST_BODY()
    };
    using ResponseHelper = PrizeClaimResponse;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/tourney/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};
