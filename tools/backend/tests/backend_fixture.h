// The stand-in backend run in-process on a free port, with a small HTTP client for the tests.
#pragma once
#include "backend_server.h"
#include "client_token.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace backendtest {

using nlohmann::json;

// The server gets this through its options and the tests make their client tokens with it. The two
// must agree, or register and auth answer 403.
inline constexpr const char* kPassPhrase = "TESTPASSPHRASE01";

// GoogleTest makes a new fixture object for each test, so each one has its own server, port and
// client, and no players or faults carry over from another test.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend::ServerOptions options;
        options.host = "127.0.0.1";
        // Port 0 lets the system pick a free one, which Bind then returns.
        options.port = 0;
        options.dataDir = "";
        options.logRequests = false;
        options.game.passPhrase = kPassPhrase;
        options.game.seed = 7;
        options.game.adPromptRolls = adPromptRolls_;
        // Runs after the defaults, so that a test can override them, and before the server is
        // built from the options.
        Configure(options);
        server_ = std::make_unique<backend::BackendServer>(options);
        // Bind comes before the thread starts, so the port is known and taken by the time the
        // client is made. If it fails, the assertion leaves SetUp with no thread running.
        port_ = server_->Bind();
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->Listen(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }

    // Set before SetUp: how often the server lets a post-roll ad offer follow a roll.
    int adPromptRolls_ = 0;
    // A test's own options, over the defaults above.
    virtual void Configure(backend::ServerOptions&) {}

    void TearDown() override
    {
        // Stop has to come before join, which waits for Listen to return. The joinable check
        // covers a SetUp that ended before the thread was started.
        server_->Stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Sends the body as JSON and returns the parsed answer, or a null value if the answer is
    // empty. A lost connection fails the test and sets lastStatus_ to 0, so tests that expect one
    // use client_ directly. A body that is not JSON makes json::parse throw.
    json Post(const std::string& path, const json& body, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = client_->Post(path.c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(result);
        lastStatus_ = result ? result->status : 0;
        return result && !result->body.empty() ? json::parse(result->body) : json();
    }

    json Put(const std::string& path, const json& body, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = client_->Put(path.c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(result);
        lastStatus_ = result ? result->status : 0;
        return result && !result->body.empty() ? json::parse(result->body) : json();
    }

    json Patch(const std::string& path, const json& body, const std::string& token)
    {
        // Unlike in the other helpers the token has no default here, and the header is sent even
        // for an empty one.
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto result = client_->Patch(path.c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(result);
        lastStatus_ = result ? result->status : 0;
        return result && !result->body.empty() ? json::parse(result->body) : json();
    }

    json Get(const std::string& path, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = client_->Get(path.c_str(), headers);
        EXPECT_TRUE(result);
        lastStatus_ = result ? result->status : 0;
        return result && !result->body.empty() ? json::parse(result->body) : json();
    }

    // Registers and authenticates; returns {uid, bearer token}.
    std::pair<std::string, std::string> SignIn()
    {
        // Each call registers another player, so a test can call this twice to get two of them. A
        // key missing from an answer becomes an empty string, which callers can check for.
        const auto registered = Post("/v1/register", {{"clientToken", backend::MakeClientToken(kPassPhrase)}});
        const auto uid = registered.value("uid", std::string());
        const auto auth = Post("/v1/auth", {{"uid", uid},
                                            {"clientToken", backend::MakeClientToken(kPassPhrase)},
                                            {"countryCode", "DE"}});
        return {uid, auth.value("token", std::string())};
    }

    std::unique_ptr<backend::BackendServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::thread thread_;
    int port_ = -1;
    // Status of the latest Post, Put, Patch or Get; check it before the next call replaces it.
    // Requests sent through client_ directly leave it unchanged.
    int lastStatus_ = 0;
};

} // namespace backendtest
