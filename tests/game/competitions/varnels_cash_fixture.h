/*
 * Sets up the cash tournament screen for tests, with real English texts and scripted server
 * answers. A test describes the tourneys on offer with Template and passes them to OpenScreen,
 * which scripts the answer, shows the screen and lets the frames run until the rows exist. The
 * accessors then reach the tabs, rows, popups and sent requests. The ad kit is separate and has to
 * be started with StartAds by tests that need it.
 */
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/localization.h"
#include "engine/data/file_io.h"

#include "game/competitions/tourney_available_entry.h"
#include "game/competitions/varnels_cash_results_tab.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace competitionstest {

// The VarnelsCash screen as the UI manager builds it, over the scripted server.
class VarnelsCashFixture : public CompetitionsFixture {
protected:
    using UIPopupId = GlobalEnums::UIPopupId;
    using UIScreenId = GlobalEnums::UIScreenId;
    using TabItemId = GlobalEnums::TabItemId;

    void SetUp() override {
        CompetitionsFixture::SetUp();
        // The views' texts as a player reads them.
        auto table = engine::ReadTextFile(std::string(VARNELS_SOURCE_DIR) + "/data/localization/en.json");
        // Stops the test here if the file cannot be read, since the next line dereferences the
        // result.
        ASSERT_TRUE(table);
        engine::Localization::LoadJson(*table);
    }
    void TearDown() override {
        // tabOnOpen is static and outlives the screen; a tab chosen in one test would otherwise be
        // the one the next test opens on.
        VarnelsCashScreen::tabOnOpen = TabItemId::VarnelsCashScreenTourneysTab;
        engine::Localization::Clear();
        CompetitionsFixture::TearDown();
    }

    static nlohmann::json Template(const std::string& id, int fee, bool free = false, bool interstitial = false,
                                   int sortIndex = 0) {
        // A braced list of pairs that start with a string becomes a JSON object. The prize pool is
        // wrapped in json::array so that it stays a list of three objects, ranks 1 to 3.
        return {{"templateId", id},
                {"name", "Cup " + id},
                {"sortIndex", sortIndex},
                {"entryFee", fee},
                {"numberOfPlayers", 6},
                {"freeEntry", free},
                {"interstitialRequired", interstitial},
                {"prizePool",
                 nlohmann::json::array({{{"currencyCode", "ATM_CASH"}, {"amount", 5000}, {"rank", 1}},
                                        {{"currencyCode", "ATM_CASH"}, {"amount", 2500}, {"rank", 2}},
                                        {{"currencyCode", "ROLLS"}, {"amount", 50}, {"rank", 3}}})}};
    }
    void AnswerTemplates(const nlohmann::json& templates) {
        Answer("/tourney/templates/", nlohmann::json{{"code", 200}, {"templates", templates}}.dump());
    }
    // Shows the screen with these templates on offer and lets the answer arrive.
    VarnelsCashScreen* OpenScreen(const nlohmann::json& templates = nlohmann::json::array()) {
        // Scripted before the screen is shown, so that the answer is ready when the screen asks
        // for its templates.
        AnswerTemplates(templates);
        ui->ShowScreen(UIScreenId::VarnelsCashTournament, true, false);
        Settle();
        return Screen();
    }
    VarnelsCashScreen* Screen() const {
        return dynamic_cast<VarnelsCashScreen*>(ui->GetScreen(UIScreenId::VarnelsCashTournament));
    }
    // Null while there is no screen, but TourneyRows dereferences the result, so it needs
    // OpenScreen first.
    VarnelsCashScreenTourneysTab* Tourneys() const { return Screen() ? Screen()->tourneysTab.Get() : nullptr; }
    VarnelsCashScreenResultsTab* Results() const { return Screen() ? Screen()->resultsTab.Get() : nullptr; }

    // The live rows of a container, in order.
    template <class Row>
    static std::vector<Row*> RowsOf(engine::GameObject* container) {
        std::vector<Row*> rows;
        if (!container) return rows;
        // Rows already marked for destruction can still hang on the container until the frame
        // ends. They are skipped, as are children without a Row component.
        for (auto& child : container->children())
            if (auto* row = child->GetComponent<Row>(); row && !child->IsDestroying()) rows.push_back(row);
        return rows;
    }
    std::vector<TourneyAvailableEntry*> TourneyRows() const {
        return RowsOf<TourneyAvailableEntry>(Tourneys()->availableTourneyItemsParent.Get());
    }
    // Counts the requests whose URL contains the given part; a URL counts once however often the
    // part occurs in it.
    int Sent(const std::string& part) const {
        int n = 0;
        for (auto& url : UrlsSent()) n += url.find(part) != std::string::npos;
        return n;
    }
    bool PopupShown(UIPopupId id) const {
        // A popup that does not exist counts as not shown.
        auto* popup = ui->GetPopup(id);
        return popup && popup->gameObject()->activeInHierarchy();
    }
    static IronSourcePlugin* Ads() {
        return PluginsManager::Instance()->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
    }
    // The ad plugin started, with an interstitial ready (or none, when they do not load).
    void StartAds(bool interstitialReady) {
        // Taken by reference, so the script settings reach the plugin's own kit. They are made
        // before Init, which starts the loading.
        auto& kit = Ads()->Kit();
        kit.script.loadSeconds = 0.1;
        kit.script.playSeconds = 1;
        kit.script.video = AdMediationKit::Video::Screen;  // the test ends each ad
        kit.script.interstitialLoads = interstitialReady;
        Ads()->Init();
        // 30 frames are 0.5 s, well past the 0.1 s a load takes, so a missing interstitial below
        // means that none loads and not that it is late.
        app.RunFrames(30);
        ASSERT_EQ(kit.IsInterstitialReady(), interstitialReady);
    }
};

}  // namespace competitionstest
