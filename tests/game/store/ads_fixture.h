/*
 * Gives ad tests a signed-in player, an ad plug-in with a loaded interstitial and a fake server
 * that grants ad rewards. A test adjusts the kit's script or the server replies, makes its
 * request, moves the game on with RunSeconds, and then reads the counters, the kit's calls or the
 * popup on screen.
 */
#pragma once
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "game/scenes/hud_templates.h"
#include "game/services/iron_source_plugin.h"
#include "game/store/ads_manager.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "tests/game/ui/ui_fixture.h"

namespace adstest {

using nlohmann::json;
using CurrencyType = GlobalEnums::CurrencyType;
using UIPopupId = GlobalEnums::UIPopupId;
using Video = AdMediationKit::Video;

// The ads manager over the ad plug-in and its stand-in kit, and a server that answers every ad
// claim with the reward a test sets.
class AdsFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        SignIn();
        plugin = plugins->ironSourcePluginInstance.get();
        ASSERT_NE(plugin, nullptr);
        // Set before Init, which starts the first load. A load takes one second, so the 1.5
        // seconds run below are enough for it.
        kit().script.loadSeconds = 1;
        kit().script.playSeconds = 3;
        plugin->Init();
        RunSeconds(1.5);  // the first interstitial loads
        ads = AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
        // Clears whatever delivery data sign-in and start-up left, so each test begins from the
        // same state.
        player->adDeliveryData = AdDeliveryData{};
        fake->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            // Looked up at each request, so a test may fill replies after SetUp. These entries win
            // over the built-in answers, and if several keys occur in one address the first in map
            // order is used.
            for (auto& [path, reply] : replies)
                if (request.url.find(path) != std::string::npos)
                    return engine::FakeHttpTransport::Reply(200, reply);
            // Without an entry of its own, a roll claim is paid with 10 rolls.
            if (request.url.find("/watchAdRolls") != std::string::npos)
                return engine::FakeHttpTransport::Reply(
                    200, json{{"code", 12000}, {"reward", Reward("ROLLS", 10)}, {"balance", {{"rolls", 10}}}}.dump());
            return engine::FakeHttpTransport::Reply(200, R"({"code":200})");
        });
        ads->OnPostRollAdOpportunityAcceptedAndCompleted.Add([this](const AdsManager::Rewards& r) { completed.push_back(r); });
        ads->OnPostRollAdOpportunityRejected.Add([this] { ++rejected; });
        ads->OnPostRollAdOpportunityFailed.Add([this] { ++failed; });
    }

    void TearDown() override {
        // The log is printed only for a failed test, and before the base class takes the fixture
        // down.
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        UIFixture::TearDown();
    }

    static json Reward(const std::string& currency, int amount) {
        return {{"reason", "WATCH_AD"}, {"currencyCode", currency}, {"amount", amount}};
    }

    AdMediationKit& kit() { return plugin->Kit(); }
    // A screen with a currency bar, for the rolls to fly to.
    void ShowScreenWithBar() {
        // Any earlier main menu entry goes first, so that the id stands for the new screen alone.
        std::erase_if(ui->screensData, [](const UIScreenData& d) { return d.id == GlobalEnums::UIScreenId::MainMenu; });
        ui->screensData.push_back({GlobalEnums::UIScreenId::MainMenu, {"ScreenWithBar", [](engine::GameObject& root) {
                                       root.AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1},
                                                                                                {0, 0}, {0, 0});
                                       HudTemplates::BuildMenusHud(*root.AddComponent<UIScreen>(),
                                                                   {GlobalEnums::CurrencyType::ROLLS});
                                   }}});
        ui->ShowScreen(GlobalEnums::UIScreenId::MainMenu, false, false);
        app.RunFrame(1.0 / 60);
    }
    // The icons on their way to a counter.
    int IconsFlying() const {
        // Adds up the amounts of the active effects instead of counting effects: two that carry 5
        // and 3 icons give 8.
        int icons = 0;
        if (auto* holder = ui->floatingObjectsHolder())
            for (int i = 0; i < holder->childCount(); ++i)
                if (auto* effect = holder->GetChild(i)->gameObject()->GetComponent<FloatingObjectsEffect>();
                    effect && effect->gameObject()->activeSelf())
                    icons += effect->amount;
        return icons;
    }
    void RunSeconds(double seconds) {
        // Runs in steps of 0.1, and rounding can add one: ten steps sum to just under 1.0, so
        // RunSeconds(1) runs eleven frames. A test with a tight limit should count its frames
        // itself.
        for (double t = 0; t < seconds; t += 0.1) app.RunFrame(0.1);
    }
    std::optional<ErrorType> ShownError() const {
        auto* popup = ShownErrorPopup();
        // No popup gives an empty optional, so one comparison covers both the kind of popup and
        // its absence.
        return popup ? std::optional<ErrorType>(popup->activeType) : std::nullopt;
    }
    GenericTwoButtonPopup* ShownOffer(UIPopupId id) const {
        // The cast gives null for a missing popup and for one of another type, and an inactive one
        // counts as not shown.
        auto* popup = dynamic_cast<GenericTwoButtonPopup*>(ui->GetPopup(id));
        return popup && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    size_t KitCalls(const std::string& prefix) {
        size_t n = 0;
        // rfind from position 0 matches only at the start of the text, and the comparison adds 1
        // or 0. Calls made during SetUp are in the list too.
        for (const auto& call : kit().Calls()) n += call.rfind(prefix, 0) == 0;
        return n;
    }

    // Both pointers are borrowed. A test that destroys the plug-in must not use kit() afterwards.
    IronSourcePlugin* plugin = nullptr;
    AdsManager* ads = nullptr;
    // Answers by a part of the claim's path.
    std::map<std::string, std::string> replies;
    // Filled by the post-roll events alone; callbacks passed to ShowRewardedVideo are counted by
    // the tests themselves.
    std::vector<AdsManager::Rewards> completed;
    int rejected = 0;
    int failed = 0;
};

}  // namespace adstest
