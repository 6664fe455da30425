// The HTTP side of the stand-in server: routes, bearer checks, fault injection and the
// request record.
#pragma once

#include "faults.h"
#include "game_service.h"
#include "store.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

namespace backend {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    std::string dbPath = ":memory:";
    std::string dataDir;
    GameSettings game;
    bool logRequests = true;
};

class BackendServer {
public:
    explicit BackendServer(ServerOptions options);

    // Binds the listening socket; returns the port, or -1 on failure.
    int Bind();
    // Serves until Stop; returns false when the server could not run.
    bool Listen();
    void Stop();
    int Port() const { return port_; }
    const WorldTemplates& Worlds() const { return worldsInfo_; }

private:
    struct Call {
        const httplib::Request& request;
        nlohmann::json body;
        std::string uid;
    };
    using Handler = std::function<Reply(Call&)>;
    enum class Access { Public, Player };

    void RegisterRoutes();
    void RegisterAdminRoutes();
    // Test set-ups of the prize economy and the competitions.
    void RegisterEconomyAdminRoutes();
    // Forgets all players, rules, recorded requests and queued dice.
    void ResetAll();
    void Api(const std::string& method, const std::string& pattern, Access access, bool uidInPath, Handler handler);
    void Generic(const std::string& method, const std::string& pattern, int successCode, nlohmann::json extra,
                 bool uidInPath);
    void Dispatch(const httplib::Request& request, httplib::Response& response, Access access, bool uidInPath,
                  const Handler& handler);

    ServerOptions options_;
    WorldTemplates worldsInfo_;
    Store store_;
    GameService game_;
    FaultInjector faults_;
    RequestLog requests_;
    httplib::Server http_;
    int port_ = -1;
};

} // namespace backend
