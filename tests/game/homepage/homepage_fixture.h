/*
 * Prepares the state the homepage tests share and offers short helpers to change it. SetUp points
 * the assets at the source tree, lets the services fixture start, then loads texts and the
 * catalogue and fills in the player. Tests adjust worlds through World or SetWorlds and queue
 * server replies with Answer before triggering the request.
 */
#pragma once
// The app-lifetime managers with the built-in world catalogue and a player with three worlds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/localization.h"
#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/services/services_fixture.h"

namespace homepagetest {

using WorldStatus = GlobalEnums::WorldStatus;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;
using TooltipId = GlobalEnums::TooltipId;

class HomepageFixture : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so anything that loads data while that runs already finds the
        // folder.
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        ServicesFixture::SetUp();
        // A missing table is skipped without failing here; tests that compare English texts would
        // then fail instead.
        if (auto table = app.Extension<engine::AssetRegistry>().GetData("localization/en.json"))
            engine::Localization::LoadJson(table->text);
        statics = StaticDataManager::Instance();
        ASSERT_NE(statics, nullptr);
        statics->GetWorldsCatalogApi();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "token-1";
        player->worldMap["world_0"] = "Zozuzar Udeve";
        player->playerData.balance.rolls = 30;
        SetWorlds({WorldStatus::Unlocked, WorldStatus::Locked, WorldStatus::ComingSoon});
    }

    // world_0, world_1, ... in this order with these statuses.
    void SetWorlds(const std::vector<WorldStatus>& statuses) {
        // Cleared first, so a test can call this again with other statuses; references obtained
        // from World before that are no longer valid.
        auto& list = player->playerData.worldDefinitionDTOs;
        list.clear();
        for (size_t i = 0; i < statuses.size(); ++i) {
            PlayerWorldProgressData world;
            world.worldId = "world_" + std::to_string(i);
            // Each world links to the following one and the last gets no link: of three, world_0
            // leads to world_1 and world_1 to world_2.
            if (i + 1 < statuses.size()) world.nextWorldId = "world_" + std::to_string(i + 1);
            world.worldStatus = statuses[i];
            world.breakablesCount = 10;
            world.breakablesCountMax = 41;
            list.push_back(world);
        }
    }
    // The index is not checked and must lie within the list. The reference allows editing the
    // player's data in place.
    PlayerWorldProgressData& World(int i) {
        return player->playerData.worldDefinitionDTOs[static_cast<size_t>(i)];
    }

    void Answer(const std::string& urlPart, const nlohmann::json& body) {
        fake->Enqueue(engine::FakeHttpTransport::Reply(200, body.dump()), urlPart);
    }

    // The tooltip of that id when it shows.
    TooltipWidget* ShownTooltip(TooltipId id) const {
        auto* tooltip = ui->GetTooltip(id);
        return tooltip && tooltip->gameObject()->activeSelf() ? tooltip : nullptr;
    }
    bool AnyTooltipShown() const {
        for (auto id :
             {TooltipId::HomepageWorldNavigationLockedTooltip,
              TooltipId::HomepageWorldNavigationNotAvailableTooltip, TooltipId::HomepageWorldProgressTooltip})
            if (ShownTooltip(id)) return true;
        return false;
    }

    StaticDataManager* statics = nullptr;
};

}  // namespace homepagetest
