/*
 * Runs an HTTP server that plays the game's backend: each API call is turned into a call on the
 * game rules, and the reply goes back as JSON. Construction registers the routes, Bind() takes the
 * port, and Listen() then serves until Stop(). API routes go through Dispatch(), which logs the
 * request, applies a matching fault rule, checks the player's token and runs the handler. Paths
 * starting with "/__" are admin calls that go straight to the fault list, the request log or the
 * game, so they are neither logged nor subject to faults.
 */
#include "backend_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace backend {

using nlohmann::json;

namespace {

// Sends the reply's HTTP status and its JSON separately: the "code" inside the body is whatever
// the handler put there and may differ from the status.
void Write(httplib::Response& response, const Reply& reply)
{
    response.status = reply.status;
    response.set_content(reply.body.dump(), "application/json");
}

// Returns what follows "Bearer " in the Authorization header, or an empty string when the header
// is missing, has another scheme or carries no token. The prefix is matched case-sensitively, so
// "bearer abc" also yields an empty string.
std::string BearerToken(const httplib::Request& request)
{
    const auto value = request.get_header_value("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The size test comes first so that a header of exactly "Bearer " counts as having no token.
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    return value.substr(prefix.size());
}

// Names a fault for the request log. A rule may set several fields and the first match here wins,
// so a drop that also has a delay is logged as "drop".
std::string Describe(const FaultRule& rule)
{
    if (rule.drop) {
        return "drop";
    }
    if (rule.dropAfter) {
        return "dropAfter";
    }
    if (rule.emptyBody) {
        return "emptyBody";
    }
    if (rule.hugeBody > 0) {
        return "hugeBody";
    }
    if (rule.ReplacesAnswer()) {
        return "status";
    }
    // The fallback for a rule with none of the effects above. Such a request waits and is then
    // answered by its normal handler.
    return "delay";
}

} // namespace

// The later initialisers read options_, not the moved-from parameter. Members are initialised in
// the order the class declares them, so options_ has to be declared before worldsInfo_, store_ and
// game_, and game_ after the two it is built from.
BackendServer::BackendServer(ServerOptions options)
    : options_(std::move(options)),
      worldsInfo_(WorldTemplates::Load(options_.dataDir)),
      store_(options_.dbPath),
      game_(store_, worldsInfo_, options_.game)
{
    if (options_.logRequests) {
        // Flushed after each line so that a process reading this output through a pipe sees a
        // request as soon as it is answered, not when the buffer fills.
        http_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::printf("%s %s -> %d\n", request.method.c_str(), request.path.c_str(), response.status);
            std::fflush(stdout);
        });
    }
    // Only SO_REUSEADDR (for a quick restart): the library's default also sets SO_REUSEPORT, with
    // which a second server binds a port already listened on and the kernel splits the
    // connections between the two.
    http_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Answers go out as soon as they are written: without this, a reply written in two parts waits
    // for the client's delayed acknowledgement on a kept-alive connection (tens of milliseconds).
    http_.set_tcp_nodelay(true);
    // Catches whatever a handler lets escape, for example the type error from body.value() when a
    // field holds another JSON type, and still gives the client a JSON body with a code.
    http_.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Write(response, ErrorReply(500, 500, "internal error"));
    });
    // The order matters: the library tries patterns in the order they were registered, and
    // RegisterRoutes() ends with a ".*" pattern for each method. Registered after it, an admin
    // path such as "/__health" would get the 404 reply.
    RegisterAdminRoutes();
    RegisterEconomyAdminRoutes();
    RegisterRoutes();
}

// Takes the port without serving yet, so the caller can learn the number before Listen() blocks.
// Port 0 lets the system pick a free one. The result is the bound port, or -1 when binding fails.
int BackendServer::Bind()
{
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port(options_.host);
    } else {
        port_ = http_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    return port_;
}

// Blocks the calling thread while the server runs, and needs a successful Bind() first. Stop()
// therefore has to come from another thread.
bool BackendServer::Listen()
{
    return http_.listen_after_bind();
}

void BackendServer::Stop()
{
    http_.stop();
}

// Registers one API route whose requests all pass through Dispatch(). With uidInPath set, the
// pattern's first group must be the player's id, because Dispatch() compares it with the token's
// owner; a route whose first group is something else, such as a world, has to pass false or its
// callers get 403.
void BackendServer::Api(const std::string& method, const std::string& pattern, Access access, bool uidInPath,
                        Handler handler)
{
    // The closure owns the handler, since it is called long after this method has returned. It
    // also keeps the server's address, so the server must stay where it was built.
    auto route = [this, access, uidInPath, handler = std::move(handler)](const httplib::Request& request,
                                                                       httplib::Response& response) {
        Dispatch(request, response, access, uidInPath, handler);
    };
    if (method == "GET") {
        http_.Get(pattern, route);
    } else if (method == "POST") {
        http_.Post(pattern, route);
    } else if (method == "PUT") {
        http_.Put(pattern, route);
    } else if (method == "PATCH") {
        http_.Patch(pattern, route);
    } else {
        // Any method name not tested above ends up here, so a misspelt one would register a DELETE
        // route without an error.
        http_.Delete(pattern, route);
    }
}

// Registers a player route with a fixed answer and no game logic. The HTTP status is 200 whatever
// successCode is; that value goes into the body's "code" and replaces a "code" already in extra.
void BackendServer::Generic(const std::string& method, const std::string& pattern, int successCode, json extra,
                            bool uidInPath)
{
    Api(method, pattern, Access::Player, uidInPath, [successCode, extra = std::move(extra)](Call&) {
        // Copied for each request, so the captured template stays unchanged.
        json body = extra;
        body["code"] = successCode;
        return Reply{200, std::move(body)};
    });
}

// The path of every API request. The order is log, fault, body check, token check, handler,
// answer; a fault that replaces the answer therefore hits before the token is looked at and before
// the game changes.
void BackendServer::Dispatch(const httplib::Request& request, httplib::Response& response, Access access,
                             bool uidInPath, const Handler& handler)
{
    // Keeps the names of headers and body fields but not their values, so a test can check what
    // the client sends while the token itself stays out of the record.
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    for (const auto& header : request.headers) {
        // The HTTP library adds the connection's addresses as pseudo headers.
        if (header.first != "LOCAL_ADDR" && header.first != "LOCAL_PORT" && header.first != "REMOTE_ADDR" &&
            header.first != "REMOTE_PORT") {
            record.headerKeys.push_back(header.first);
        }
    }
    // A missing body counts as an empty object, so calls without one reach their handler. Text
    // that fails to parse gives a discarded value instead of an exception; it is refused further
    // down, after it has been logged and faults have had their turn.
    auto body = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
    if (body.is_object()) {
        for (auto it = body.begin(); it != body.end(); ++it) {
            record.bodyKeys.push_back(it.key());
        }
    }
    // Logged before any fault applies, so a dropped request shows up too. The number returned ties
    // the outcome, known later, to this entry.
    const auto seq = requests_.Record(std::move(record));

    std::string applied;
    bool dropAfter = false;
    // At most one rule is applied to a request. Its delay runs first and combines with any of the
    // other effects; the sleep holds up the thread serving this request.
    if (auto fault = faults_.Take(request.method, request.path)) {
        applied = Describe(*fault);
        dropAfter = fault->dropAfter;
        if (fault->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        }
        if (fault->drop) {
            // The connection is identified by its address and ports. Outcome 0 in the log means
            // that no HTTP status was delivered; the 500 set on the response is not what gets
            // logged.
            DropConnection(request.remote_addr, request.remote_port, request.local_port);
            response.status = 500;
            requests_.SetOutcome(seq, 0, Describe(*fault));
            return;
        }
        if (fault->hugeBody > 0) {
            // Streamed, so the server never holds it; the client is expected to give up early.
            response.status = fault->status != 0 ? fault->status : 200;
            // The library calls this provider after Dispatch() has returned, again and again until
            // it is done, which is why the count of bytes left lives in the mutable closure.
            response.set_chunked_content_provider(
                "application/json", [left = fault->hugeBody](size_t, httplib::DataSink& sink) mutable {
                    static const std::string chunk(64 * 1024, ' ');
                    if (left <= 0) {
                        sink.done();
                        return true;
                    }
                    // Sends at most one 64 KiB chunk per call. For hugeBody 100000 the calls send
                    // 65536 and then 34464 bytes, and the next one finds 0 left and finishes.
                    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, chunk.size()));
                    left -= static_cast<std::int64_t>(n);
                    return sink.write(chunk.data(), n);
                });
            // Set before the first byte goes out, so it tells which status was chosen, not whether
            // the client read to the end.
            requests_.SetOutcome(seq, response.status, Describe(*fault));
            return;
        }
        // A status line with no content at all, 200 unless the rule names another, for clients
        // that expect JSON to parse.
        if (fault->emptyBody) {
            response.status = fault->status != 0 ? fault->status : 200;
            requests_.SetOutcome(seq, response.status, Describe(*fault));
            return;
        }
        // A rule with dropAfter is passed over here because its handler still has to run before
        // the connection is cut.
        if (fault->ReplacesAnswer() && !fault->dropAfter) {
            response.status = fault->status != 0 ? fault->status : 200;
            // A body given by the rule is sent as it stands, even if it is not valid JSON.
            // Otherwise one is made from the code, or from the status if there is none: status 503
            // alone gives {"code":503}, while code 409 alone gives HTTP 200 with {"code":409}.
            const std::string content =
                fault->body ? *fault->body : json{{"code", fault->code.value_or(response.status)}}.dump();
            response.set_content(content, "application/json");
            requests_.SetOutcome(seq, response.status, Describe(*fault));
            return;
        }
    }

    Reply reply;
    // Tested before the token, so a malformed body gets 400 even from a caller who is not signed
    // in. A JSON array or a bare number is refused as well.
    if (!body.is_object()) {
        reply = ErrorReply(400, 400, "the body is not a JSON object");
    } else {
        // The body is moved into the call, so from here on it is read through call.body. On public
        // routes call.uid stays empty.
        Call call{request, std::move(body), {}};
        bool allowed = true;
        if (access == Access::Player) {
            auto uid = game_.Authorize(BearerToken(request));
            if (!uid) {
                reply = ErrorReply(401, 401, "unauthorized");
                allowed = false;
            } else {
                // Handlers act on the token's owner and not on an id the client sent; the claimed
                // id below serves as a cross-check.
                call.uid = *uid;
                std::string claimed = call.body.value("uid", std::string());
                // The id in the path takes the place of the one in the body. With a token of
                // player A, "/v1/balance/public/B" gets 403, while a request that names no id at
                // all is accepted as A.
                if (uidInPath && request.matches.size() > 1) {
                    claimed = request.matches[1].str();
                }
                if (!claimed.empty() && claimed != call.uid) {
                    reply = ErrorReply(403, 403, "the player id does not belong to the bearer token");
                    allowed = false;
                }
            }
        }
        if (allowed) {
            reply = handler(call);
        }
    }
    // The handler has already run, so its changes to the game stand and a client that retries
    // meets them. A 401 or 403 reply is lost in the same way.
    if (dropAfter) {
        // Acted on, and the answer lost on its way.
        DropConnection(request.remote_addr, request.remote_port, request.local_port);
        response.status = 500;
        requests_.SetOutcome(seq, 0, applied);
        return;
    }
    Write(response, reply);
    // The fault's name is empty when no rule matched, and "delay" when the normal answer was
    // merely late.
    requests_.SetOutcome(seq, reply.status, applied);
}

// Brings faults, log and game back together, so that one test's leftovers don't reach the next.
// Both ways of answering "/__reset" use it.
void BackendServer::ResetAll()
{
    faults_.Clear();
    requests_.Clear();
    game_.Reset();
}

// Maps the client's calls to the game rules. A pattern has to match the whole path, so
// "/v1/cashout" does not catch "/v1/cashout/claim", and calls with a shared beginning can stand in
// any order.
void BackendServer::RegisterRoutes()
{
    const auto Public = Access::Public;
    const auto Player = Access::Player;
    // The star lets the id be empty: "/v6/gamedata/" still matches, claims no player and is
    // answered for the token's owner.
    const std::string id = "([^/]*)";

    // Accounts and player state.
    Api("POST", "/v1/register", Public, false, [this](Call& c) { return game_.Register(c.body); });
    Api("POST", "/v1/auth", Public, false, [this](Call& c) { return game_.Auth(c.body); });
    Api("POST", "/v1/social/connect", Player, false, [this](Call& c) { return game_.SocialConnect(c.uid, c.body); });
    Api("POST", "/v1/social/update", Player, false, [this](Call& c) { return game_.SocialUpdate(c.uid, c.body); });
    Api("POST", "/v1/userappstatus/connectRolls", Player, false, [this](Call& c) { return game_.SocialBonus(c.uid); });
    Api("POST", "/v1/users/delete", Player, false, [this](Call& c) { return game_.DeleteAccount(c.uid); });
    Api("GET", "/v6/gamedata/" + id, Player, true, [this](Call& c) { return game_.GameData(c.uid); });
    Api("GET", "/v1/balance/public/" + id, Player, true, [this](Call& c) { return game_.Balance(c.uid); });
    Api("GET", "/v1/userappstatus/" + id, Player, true, [this](Call& c) { return game_.AppStatus(c.uid); });
    Api("POST", "/v3/userappstatus/welcomeBonus", Player, false,
        [this](Call& c) { return game_.WelcomeBonus(c.uid, c.body); });
    Api("POST", "/v4/userappstatus/unlockMultiplier", Player, false,
        [this](Call& c) { return game_.UnlockMultiplier(c.uid); });

    // Worlds, dice games, jackpot, daily rolls.
    Api("GET", "/v2/worlds/([^/]+)", Player, false,
        [this](Call& c) { return game_.World(c.request.matches[1].str()); });
    Api("POST", "/v8/dicegame/start", Player, false, [this](Call& c) { return game_.DiceGameStart(c.uid, c.body); });
    Api("POST", "/v9/dicegame/end", Player, false, [this](Call& c) { return game_.DiceGameEnd(c.uid, c.body); });
    // Group 1 is the player's id, checked by Dispatch(), so the value for the game is in group 2.
    Api("POST", "/v1/jackpot/" + id + "/([^/]+)/claim", Player, true,
        [this](Call& c) { return game_.JackpotClaim(c.uid, c.request.matches[2].str()); });
    Api("POST", "/v1/jackpot/" + id + "/([^/]+)/reset", Player, true,
        [this](Call& c) { return game_.JackpotReset(c.uid, c.request.matches[2].str()); });
    // Update and dismiss share one game method; the flag is true for the first and false for the
    // second.
    Api("POST", "/v1/freedailyrolls/public/update", Player, false,
        [this](Call& c) { return game_.FreeDailyRolls(c.uid, true); });
    Api("POST", "/v1/freedailyrolls/public/dismiss", Player, false,
        [this](Call& c) { return game_.FreeDailyRolls(c.uid, false); });

    // Rewarded-ad claims.
    Api("POST", "/v1/balance/public/watchAdRolls", Player, false,
        [this](Call& c) { return game_.AdClaim(c.uid, "watchAdRolls", c.body); });
    // The alternatives limit which names reach AdClaim(); any other name under this path falls
    // through to the 404 at the end.
    Api("POST", "/v1/adDelivery/(roll|doubleCash|doubleRollsBoardReward|afterRollingDouble|snakeEyes)", Player, false,
        [this](Call& c) { return game_.AdClaim(c.uid, c.request.matches[1].str(), c.body); });
    // Has a route of its own because its path begins with "/v2". The same name under
    // "/v1/adDelivery/" is not in the list above and gets 404.
    Api("POST", "/v2/adDelivery/afterRollingHigher8", Player, false,
        [this](Call& c) { return game_.AdClaim(c.uid, "afterRollingHigher8", c.body); });
    Generic("POST", "/v1/adDelivery/none", 200, json::object(), false);

    // Offer wall.
    Api("GET", "/v1/offer/getUnclaimed/" + id, Player, true, [this](Call& c) { return game_.UnclaimedOffers(c.uid); });
    Api("PUT", "/v1/offer/claim", Player, false, [this](Call& c) { return game_.ClaimOffers(c.uid, c.body); });

    // Tournament state and the membership card.
    Api("GET", "/v1/tournament/common/" + id, Player, true, [this](Call& c) { return game_.TournamentData(c.uid); });
    Api("GET", "/v2/puzzle/" + id, Player, true, [this](Call& c) { return game_.MembershipCard(c.uid); });

    // Rewards catalogue, orders, membership card and cash-out.
    Api("GET", "/v1/reward/available", Player, false, [this](Call&) { return game_.RewardsCatalog(); });
    Api("POST", "/v1/reward/order", Player, false, [this](Call& c) { return game_.RedeemReward(c.uid, c.body); });
    Api("POST", "/v1/reward/order/claim", Player, false,
        [this](Call& c) { return game_.ClaimRewardOrder(c.uid, c.body); });
    Api("POST", "/v1/reward/order/refund", Player, false,
        [this](Call& c) { return game_.RefundRewardOrder(c.uid, c.body); });
    Api("GET", "/v1/reward/order/" + id, Player, true, [this](Call& c) { return game_.OrderHistory(c.uid); });
    Api("POST", "/v1/card/rollback", Player, false,
        [this](Call& c) { return game_.RollbackMembershipCard(c.uid, c.body); });
    // Claim and retry run the same game method, told apart by the last argument.
    Api("POST", "/v1/cashout/claim", Player, false, [this](Call& c) { return game_.PayPalOrder(c.uid, c.body, false); });
    Api("POST", "/v1/cashout/retry", Player, false, [this](Call& c) { return game_.PayPalOrder(c.uid, c.body, true); });
    Api("POST", "/v1/cashout", Player, false, [this](Call& c) { return game_.CollectCashout(c.uid); });
    Api("POST", "/v1/cashout/redemption", Player, false, [this](Call& c) { return game_.RedeemCashout(c.uid, c.body); });
    // The closing slash is part of the path; without it the call gets 404.
    Api("GET", "/v1/cashout/winnersTop/", Player, false, [this](Call&) { return game_.CashoutWinners(); });

    // The Varnel, attacks and revenge.
    Api("GET", "/v1/uservarnel/" + id, Player, true, [this](Call& c) { return game_.Varnel(c.uid); });
    Api("GET", "/v1/revenge/" + id, Player, true, [this](Call& c) { return game_.AttacksList(c.uid); });
    Api("POST", "/v1/revenge", Player, false, [this](Call& c) { return game_.StartRevenge(c.uid, c.body); });
    Api("PATCH", "/v1/minigame/attack/([^/]+)", Player, false,
        [this](Call& c) { return game_.AttackThrow(c.uid, c.request.matches[1].str(), c.body); });

    // Crown tournaments.
    Api("GET", "/v1/tournament/common/unclaimed/" + id, Player, true,
        [this](Call& c) { return game_.UnclaimedTournamentPrize(c.uid); });
    // Registers the same four calls for each tier, for example "/v1/tournament/royale/claim". The
    // handlers capture the tier by value because they outlive the loop.
    for (const std::string tier : {"basic", "royale"}) {
        const std::string base = "/v1/tournament/" + tier;
        Api("GET", base + "/leaderboard", Player, false,
            [this, tier](Call& c) { return game_.TournamentLeaderboard(c.uid, tier, false); });
        Api("GET", base + "/leaderboard/previous", Player, false,
            [this, tier](Call& c) { return game_.TournamentLeaderboard(c.uid, tier, true); });
        Api("GET", base + "/winners", Player, false, [this, tier](Call&) { return game_.TournamentWinners(tier); });
        Api("POST", base + "/claim", Player, false,
            [this, tier](Call& c) { return game_.ClaimTournamentPrize(c.uid, tier, c.body); });
    }

    // Cash tourneys.
    Api("GET", "/v1/tourney/templates/" + id, Player, true, [this](Call&) { return game_.TourneyTemplates(); });
    Api("POST", "/v1/tourney/join", Player, false, [this](Call& c) { return game_.JoinTourney(c.uid, c.body); });
    Api("POST", "/v1/tourney/session/update", Player, false,
        [this](Call& c) { return game_.UpdateTourneySession(c.uid, c.body); });
    Api("POST", "/v1/tourney/session/end", Player, false,
        [this](Call& c) { return game_.EndTourneySession(c.uid, c.body); });
    Api("POST", "/v1/tourney/session/refund", Player, false,
        [this](Call& c) { return game_.RefundTourneyEntry(c.uid, c.body); });
    Api("POST", "/v1/tourney/claim", Player, false, [this](Call& c) { return game_.ClaimTourneyPrize(c.uid, c.body); });
    Api("GET", "/v1/tourney/" + id, Player, true, [this](Call& c) { return game_.TourneyHistory(c.uid); });
    Api("GET", "/v1/tourney/" + id + "/leaderboard/([^/]+)", Player, true,
        [this](Call& c) { return game_.TourneyLeaderboard(c.uid, c.request.matches[2].str()); });

    // The in-app store.
    Api("POST", "/v1/iap/products", Player, false, [this](Call& c) { return game_.IapProducts(c.uid, c.body); });
    Api("POST", "/v1/iap/purchase/validate", Player, false,
        [this](Call& c) { return game_.ValidatePurchase(c.uid, c.body); });
    // Anything else: recorded, open to faults, then 404.
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        // Has to stay the last registration, since it matches every path. It is public, so an
        // unknown call gets 404 even without a token, though Dispatch() still answers 400 first if
        // the body is not a JSON object.
        Api(method, ".*", Public, false, [](Call&) { return ErrorReply(404, 404, "no such call"); });
    }
}

// Registers the calls tests use to steer and inspect the server. They sit directly on the HTTP
// server and ask for no token, so a rule that drops every API call cannot block the call that
// clears it.
void BackendServer::RegisterAdminRoutes()
{
    auto reply = [](httplib::Response& response, const Reply& r) { Write(response, r); };

    http_.Get("/__health", [reply](const httplib::Request&, httplib::Response& response) {
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Post("/__faults", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        try {
            // All rules are parsed before the first is added, so one bad entry in an array leaves
            // the fault list as it was.
            std::vector<FaultRule> rules;
            if (body.is_array()) {
                for (const auto& item : body) {
                    rules.push_back(FaultRule::FromJson(item));
                }
            } else {
                rules.push_back(FaultRule::FromJson(body));
            }
            for (auto& rule : rules) {
                faults_.Add(std::move(rule));
            }
            reply(response, Reply{200, {{"code", 200}, {"faults", faults_.List()}}});
        } catch (const std::invalid_argument& e) {
            reply(response, ErrorReply(400, 400, e.what()));
        }
    });
    http_.Get("/__faults", [this, reply](const httplib::Request&, httplib::Response& response) {
        reply(response, Reply{200, {{"code", 200}, {"faults", faults_.List()}}});
    });
    http_.Delete("/__faults", [this, reply](const httplib::Request&, httplib::Response& response) {
        faults_.Clear();
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Get("/__requests", [this, reply](const httplib::Request&, httplib::Response& response) {
        reply(response, Reply{200, {{"code", 200}, {"requests", requests_.List()}}});
    });
    http_.Delete("/__requests", [this, reply](const httplib::Request&, httplib::Response& response) {
        requests_.Clear();
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Post("/__reset", [this, reply](const httplib::Request&, httplib::Response& response) {
        ResetAll();
        reply(response, Reply{200, {{"code", 200}}});
    });
    // A POST with no body at all (no Content-Length) is refused by the HTTP library before routing;
    // the reset takes none, so it is answered here.
    http_.set_pre_routing_handler([this, reply](const httplib::Request& request, httplib::Response& response) {
        // Lets every request through to normal routing except a reset with neither length header.
        // A reset sent with "Content-Length: 0" goes to the route above, so either way the state
        // is cleared once.
        if (request.method != "POST" || request.path != "/__reset" || request.has_header("Content-Length") ||
            request.has_header("Transfer-Encoding")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        ResetAll();
        reply(response, Reply{200, {{"code", 200}}});
        // Tells the library that the answer is complete, so it does not go on to its own refusal.
        return httplib::Server::HandlerResponse::Handled;
    });
    http_.Post("/__dice", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        std::vector<std::pair<int, int>> dice;
        // A missing "dice" field or an unreadable body gives an empty list, which is queued and
        // answered with 200 like any other.
        const json list = body.is_object() ? body.value("dice", json::array()) : json::array();
        for (const auto& pair : list) {
            // The tests run left to right, so the elements are not read until the size is known to
            // be 2. {"dice":[[3,4],[6,6]]} is accepted; [0,4], [7,1] or [2.5,3] is refused.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer() ||
                pair[0].get<int>() < 1 || pair[0].get<int>() > 6 || pair[1].get<int>() < 1 || pair[1].get<int>() > 6) {
                reply(response, ErrorReply(400, 400, "dice is a list of pairs of faces 1 to 6"));
                return;
            }
            dice.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
        // Reached when every pair has passed, so a list with one bad pair queues none of its
        // throws.
        game_.QueueDice(std::move(dice));
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Post("/__handoff", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        const std::string minigame = body.is_object() ? body.value("minigame", std::string()) : std::string();
        // The game decides which names it knows and reports an unknown one with false; a missing
        // field arrives as an empty name.
        if (!game_.QueueHandOff(minigame)) {
            reply(response, ErrorReply(400, 400, "minigame is one of ATMAttack, ATM"));
            return;
        }
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Post("/__cashout_prize", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        const std::string type = body.is_object() ? body.value("type", std::string()) : std::string();
        if (!game_.QueueCashoutPrize(type)) {
            reply(response, ErrorReply(400, 400, "type is a CashoutRewardType name"));
            return;
        }
        reply(response, Reply{200, {{"code", 200}}});
    });
    http_.Get("/__players/([^/]+)", [this, reply](const httplib::Request& request, httplib::Response& response) {
        reply(response, game_.AdminPlayer(request.matches[1].str()));
    });
    http_.Post("/__players/([^/]+)", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        // An empty body fails here too, because it does not parse, unlike on the economy routes,
        // which read it as an empty object.
        if (!body.is_object()) {
            reply(response, ErrorReply(400, 400, "the body is not a JSON object"));
            return;
        }
        reply(response, game_.AdminUpdatePlayer(request.matches[1].str(), body));
    });
    http_.Get("/__social", [this, reply](const httplib::Request&, httplib::Response& response) {
        reply(response, game_.AdminSocialLinks());
    });
    http_.Post("/__social", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        if (!body.is_object()) {
            reply(response, ErrorReply(400, 400, "the body is not a JSON object"));
            return;
        }
        reply(response, game_.AdminLinkSocial(body));
    });
    http_.Post("/__offers/([^/]+)", [this, reply](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        if (!body.is_object()) {
            reply(response, ErrorReply(400, 400, "the body is not a JSON object"));
            return;
        }
        reply(response, game_.AdminGrantOffer(request.matches[1].str(), body));
    });
    http_.Get("/__ads/([^/]+)", [this, reply](const httplib::Request& request, httplib::Response& response) {
        reply(response, game_.AdminAdClaims(request.matches[1].str()));
    });
    http_.Get("/__purchases/([^/]+)", [this, reply](const httplib::Request& request, httplib::Response& response) {
        reply(response, game_.AdminPurchases(request.matches[1].str()));
    });
}

// Registers further admin calls through one shared wrapper that parses the body and picks the id
// out of the path, so each handler is left with a single call on the game.
void BackendServer::RegisterEconomyAdminRoutes()
{
    // Each takes a JSON object body and answers with the game rules' reply.
    auto route = [this](const std::string& pattern, std::function<Reply(const std::string&, const json&)> handler) {
        http_.Post(pattern, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            // An empty body becomes {}, so a call that needs no data, such as
            // "/__tournaments/end", can be sent without any JSON.
            const auto body = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
            // Patterns without a group, such as "/__clock", pass an empty id, which their handlers
            // ignore.
            const std::string id = request.matches.size() > 1 ? request.matches[1].str() : std::string();
            Write(response, body.is_object() ? handler(id, body) : ErrorReply(400, 400, "the body is not a JSON object"));
        });
    };
    // Not swallowed by the earlier "/__players/([^/]+)" route: its group stops at a slash and the
    // whole path has to match.
    route("/__players/([^/]+)/card", [this](const std::string& uid, const json& b) { return game_.AdminSetCard(uid, b); });
    route("/__players/([^/]+)/orders",
          [this](const std::string& uid, const json& b) { return game_.AdminSetOrder(uid, b); });
    route("/__players/([^/]+)/orders/advance",
          [this](const std::string& uid, const json& b) { return game_.AdminAdvanceOrder(uid, b); });
    route("/__players/([^/]+)/attacks",
          [this](const std::string& uid, const json& b) { return game_.AdminRecordAttack(uid, b); });
    route("/__players/([^/]+)/crowns",
          [this](const std::string& uid, const json& b) { return game_.AdminAddCrowns(uid, b); });
    route("/__tournaments/end", [this](const std::string&, const json&) { return game_.AdminEndTournamentPeriod(); });
    route("/__tourneys/([^/]+)",
          [this](const std::string& templateId, const json& b) { return game_.AdminSetTourneyTemplate(templateId, b); });
    route("/__clock", [this](const std::string&, const json& b) { return game_.AdminAdvanceClock(b); });
    // Shares its path with the POST above; the library keeps a separate route list for each
    // method, so reading and setting orders don't collide.
    http_.Get("/__players/([^/]+)/orders", [this](const httplib::Request& request, httplib::Response& response) {
        Write(response, game_.AdminOrders(request.matches[1].str()));
    });
    http_.Get("/__players/([^/]+)/tourney/throws", [this](const httplib::Request& request, httplib::Response& response) {
        Write(response, game_.AdminTourneyThrows(request.matches[1].str()));
    });
}

} // namespace backend
