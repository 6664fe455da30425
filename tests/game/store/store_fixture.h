/*
 * Runs the purchase manager against a scripted store and server, so that tests can play a purchase
 * from tap to validation. The request handler looks up the catalogue and the validation answer at
 * the moment a request comes in, so a test may change either between steps. StartStore must come
 * before anything that needs products. The results of validation are collected in plain members
 * for the tests to compare.
 */
#pragma once
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "game/core/server_time.h"
#include "game/store/iap_manager.h"
#include "tests/game/ui/ui_fixture.h"

namespace storetest {

using nlohmann::json;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

inline const std::string kPack = "pellory.varnels.prod.keepplayingmedium";

// Starts from a complete product and lets extra replace fields of the same name, so {"listPrice",
// 59.99} overrides the 0 here and the rest stays.
inline json Product(const std::string& id, const std::string& view, int weight, json extra = json::object()) {
    json product = {{"id", id},         {"status", "ACTIVE"}, {"listPrice", 0},  {"finalPrice", 2.99},
                    {"rewardAmount", 150}, {"rewardCurrency", "ROLLS"}, {"promotion", ""}, {"weight", weight},
                    {"duration", 0},    {"gameView", view}};
    product.update(extra);
    return product;
}

inline json Entry(const std::string& productId, const std::string& code, int amount = 150,
                  const std::string& currency = "ROLLS") {
    return {{"productId", productId},
            {"quantity", 1},
            {"reward", {{"currencyCode", currency}, {"amount", amount}}},
            {"code", code}};
}

inline std::string FromBase64(const std::string& text) {
    // Four characters decode to three bytes, so this is exactly the room the decoder writes to.
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    // The decoder counts padding as zero bytes, so each closing = takes one off: TQ== comes back
    // as 3 bytes and ends as 1, the letter M.
    if (!text.empty() && text.back() == '=') out.pop_back();
    if (text.size() > 1 && text[text.size() - 2] == '=') out.pop_back();
    return out;
}

// A validation answer granting the entries, with the balance the server keeps.
inline engine::HttpResponse Validated(const std::vector<json>& rewards, int rolls = 170) {
    // The HTTP status and the code in the body are separate: 200 says the request was answered,
    // 1000 is the validation's own result.
    return engine::FakeHttpTransport::Reply(200, json{{"code", 1000},
                                                      {"uid", "p-1"},
                                                      {"marketplace", "GOOGLE"},
                                                      {"rewards", rewards},
                                                      {"balance", {{"rolls", rolls}}}}
                                                     .dump());
}

// The purchase manager, its store stand-in and the UI over a scripted server: a catalogue of one
// keep-playing pack unless a test gives another, and validation answers a test sets.
class StoreFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        store = IAPManager::Instance();
        ASSERT_NE(store, nullptr);
        // Matches the uid that Validated puts into its answer.
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "token-1";
        catalogue = json::array({Product(kPack, "KEEP_PLAYING", 1)});
        // The first matching address wins, and any other request gets a bare success, so unrelated
        // calls do not disturb a test.
        fake->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            if (request.url.find("/iap/products") != std::string::npos)
                return engine::FakeHttpTransport::Reply(200, json{{"code", 200}, {"iapProducts", catalogue}}.dump());
            if (request.url.find("/iap/purchase/validate") != std::string::npos) {
                // Recorded before the answer is chosen, so a test can inspect a validation that
                // was left unanswered.
                validations.push_back(json::parse(request.body));
                if (!validate) return std::nullopt;  // no answer yet
                return validate(validations.back());
            }
            return engine::FakeHttpTransport::Reply(200, R"({"code":200})");
        });
        store->OnIapValidatePurchaseSuccess.Add([this](int rolls) { successes.push_back(rolls); });
        store->OnIapValidatePurchaseFailed.Add([this] { ++failures; });
    }

    void TearDown() override {
        // The log is printed just for failed tests, and before the base fixture is torn down.
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        UIFixture::TearDown();
    }

public:
    using testsupport::GameFixture::Settle;

    // The catalogue answered and the store started with its products.
    void StartStore() {
        store->GetProductsAPI();
        Settle();
        // ASSERT leaves this helper and not the calling test, which goes on after the failure is
        // recorded.
        ASSERT_TRUE(store->IsInitialized());
    }

    // A purchase of the pack paid at once and delivered.
    void BuyPaid(const std::string& productId = kPack) {
        // The outcome must be scripted before the purchase starts.
        store->Kit().Script(StorePurchaseOutcome::Paid);
        store->BuyConsumable(productId);
        Settle();
    }

    void RunSeconds(double seconds) {
        // Advances the game in steps of 0.1, so 0.6 makes six frames. Rounding can add one: ten
        // steps sum to slightly less than 1, so a full second runs eleven.
        for (double t = 0; t < seconds; t += 0.1) app.RunFrame(0.1);
    }

    size_t Confirmations() const {
        size_t n = 0;
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test; the result adds 0 or 1.
        for (const auto& call : store->Kit().Calls()) n += call.rfind("ConfirmPendingPurchase", 0) == 0;
        return n;
    }

    IAPManager* store = nullptr;
    json catalogue;
    // While this is empty, validation requests stay unanswered and a purchase remains open.
    std::function<engine::HttpResponse(const json& body)> validate;
    std::vector<json> validations;
    std::vector<int> successes;
    int failures = 0;
};

}  // namespace storetest
