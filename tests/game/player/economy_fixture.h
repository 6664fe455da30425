#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/braze_plugin.h"
#include "game/services/plugins_manager.h"
#include "tests/support/game_fixture.h"

namespace testsupport {

// A signed-in player over the scripted server, with the popups that the prize flows open, and
// helpers to answer calls and to read what was tracked.
class EconomyFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "token-1";
        for (auto id :
             {GlobalEnums::UIPopupId::OrderRefundedPopup, GlobalEnums::UIPopupId::ATMCashoutRedeemPopup})
            ui->popupsData.push_back({id, {"Popup", [](engine::GameObject& root) {
                                               root.AddComponent<UIPopup>();
                                               root.SetActive(false);
                                           }}});
    }

    // The next request whose URL holds the text gets this body with HTTP 200.
    void Answer(const std::string& urlPart, const nlohmann::json& body) {
        fake->Enqueue(engine::FakeHttpTransport::Reply(200, body.dump()), urlPart);
    }
    void AnswerEmpty(const std::string& urlPart) {
        fake->Enqueue(engine::FakeHttpTransport::Reply(200, ""), urlPart);
    }

    // The events tracked under that name, oldest first, as the engagement service got them.
    std::vector<PropertyTable> Tracked(const std::string& name) const {
        std::vector<PropertyTable> found;
        auto* braze = PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze);
        if (!braze) return found;
        for (const auto& event : braze->Kit().Events())
            if (event.name == name) found.push_back(event.properties.value_or(PropertyTable{}));
        return found;
    }
    // The body of the last request whose URL holds the text, read as JSON (null when there is none).
    nlohmann::json LastBody(const std::string& urlPart) const {
        for (auto it = fake->Requests().rbegin(); it != fake->Requests().rend(); ++it)
            if (it->url.find(urlPart) != std::string::npos)
                return nlohmann::json::parse(it->body, nullptr, false);
        return nullptr;
    }
    // Counts the raises of an event from now on.
    template <class... Args>
    std::shared_ptr<int> Count(engine::Event<Args...>& event) {
        auto count = std::make_shared<int>(0);
        event.Add([count](Args...) { ++*count; });
        return count;
    }

    static nlohmann::json BalanceJson(int rolls, int tokens = 0, int atmCash = 0) {
        return {{"uid", "p-1"}, {"rolls", rolls}, {"tokens", tokens}, {"atmCash", atmCash}};
    }
};

}  // namespace testsupport
