/*
 * Describes the cash-out, revenge, Varnel and attack-minigame calls as GameNetworkRequest
 * subclasses. A class adds its own path to the base address and, where it overrides GetMethod,
 * picks another method than the base's; the nested RequestHelper and ResponseHelper records hold
 * the fields of body and reply. The calls depend on each other through ids: a redemption names the
 * game that was collected, and a throw names the session found in PlayerManager. A record lists
 * its fields twice, as members and in the macro, so a new field goes in both places.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/competitions/winner_records.h"
#include "game/homepage/varnel_records.h"
#include "game/minigames/atm_attack_records.h"
#include "game/minigames/cashout_records.h"
#include "game/net/game_network_request.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"

// Minigame and Varnel calls.

class CollectCashoutMinigameRewardRequest : public GameNetworkRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    struct ResponseHelper : GameNetworkResponseHelper {
        // Optional parts keep "not sent" apart from a zero value. atmCashBeforeCashOut has no such
        // mark: 0 can mean either.
        std::optional<CashoutRewardData> reward;
        std::optional<Balance> balance;
        // 1250 means 12.50 in whole currency, so divide only for display.
        int32_t atmCashBeforeCashOut = 0;  // cents
        std::optional<std::string> miniGameId;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, reward, balance, atmCashBeforeCashOut,
                              miniGameId)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/cashout"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Follows CollectCashoutMinigameRewardRequest, whose reply has the miniGameId this body needs. The
// reply here is the plain base record, so no new balance comes back with it.
class CollectCashoutMinigameRedeemRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> miniGameId;  // the cash-out game just collected
        std::optional<std::string> email;       // never log it
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, miniGameId, email)
        GAME_REQUEST_BODY()
    };
    using ResponseHelper = GameNetworkResponseHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/cashout/redemption"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class GetCashoutWinnersListRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // A plain list: no winners and a missing list look the same to the caller.
        std::vector<WinnerData> winners;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, winners)
    };
    // The server wants the final slash.
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/cashout/winnersTop/"; }
};

class AttacksListRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // Compare it with server time, not the device clock. 0 is also what stays when the reply
        // has no time.
        int64_t nextRevengeTime = 0;  // server seconds
        std::vector<AttackUserData> revengeItems;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, nextRevengeTime, revengeItems)
    };
    // Ends in the player's id: "/revenge/<player>". RevengeRequest posts to the same path without
    // the id, so the two share a stem but not an address.
    std::string GetUrl() const override;
};

class RetrieveVarnelRequest : public GameNetworkRequest {
public:
    // The Varnel and the ATM cash an attack can take from them.
    struct Varnel {
        std::optional<std::string> uid;
        int32_t atmCash = 0;  // cents
        std::optional<VarnelProfile> profile;
        ENGINE_RECORD(Varnel, uid, atmCash, profile)
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        // The reply has a uid of its own beside the one inside varnel; keep the two apart.
        std::optional<std::string> uid;
        std::optional<Varnel> varnel;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, varnel)
    };
    std::string GetUrl() const override;
};

// Borrows the Varnel record of RetrieveVarnelRequest, so a field added or changed there alters
// this reply too.
class RevengeRequest : public GameNetworkRequest {
public:
    // The revenge target, in the Varnel's shape.
    using Varnel = RetrieveVarnelRequest::Varnel;

    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> revengeUserUid;  // the attacker
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, revengeUserUid)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<Varnel> varnel;
        // Throws are sent to the session held in PlayerManager's
        // atmAttackMinigameSessionUpdateData, so this session's id has to be there before the
        // first UpdateATMAttackMinigameRequest goes out.
        std::optional<ATMAttackMinigameSessionData> attackMinigameSession;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, varnel, attackMinigameSession)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/revenge"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// One throw of the attack game; the session is named by the path alone.
class UpdateATMAttackMinigameRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        // The only field of its own in the body. It starts as a miss, so a caller that forgets to
        // set it reports one.
        bool targetHit = false;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, targetHit)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> attackMinigameId;
        std::optional<ATMAttackMinigameStateData> state;
        // An absent list differs from an empty one; test it before reading.
        std::optional<std::vector<RewardResultData>> rewardList;
        std::optional<Balance> balance;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, attackMinigameId, state, rewardList,
                              balance)
    };
    // The id is the one current when the address is built, not when the request was made. If the
    // session data is replaced or cleared in between, the throw goes to the new session or to a
    // path without an id.
    std::string GetUrl() const override;
    RequestMethod GetMethod() const override { return RequestMethod::Patch; }

    // The running session's id; empty without the player manager or a session.
    static std::string CurrentAttackMinigameId();
};
