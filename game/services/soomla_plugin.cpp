/*
 * Starts the ad-quality kit with the current player's id and fixed options, then reports
 * completion within Init without waiting for the kit. SetUserProperties passes a later id on to
 * the running kit.
 */
#include "game/services/soomla_plugin.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"

void SoomlaPlugin::Init() {
    AdQualityKit::Configuration configuration;
    if (auto* player = PlayerManager::Instance()) {
        const auto& credentials = player->playerCredentials;
        // An empty playerId falls back to the GUID, so "" with GUID "g1" gives "g1". Once a real
        // id exists it must be sent through SetUserProperties, as this choice is made only here.
        configuration.userId = credentials.playerId.empty() ? credentials.playerGUID : credentials.playerId;
    }
    configuration.userIdSet = true;
    configuration.collectAdvertisingId = true;
    configuration.validateVersions = true;
    configuration.sendAttributionData = true;
    configuration.testMode = false;
    configuration.logLiveEvents = false;
    configuration.loadConnectorsAfterConfiguration = false;
    configuration.logLevel = "info";
    kit_->Initialize(engine::Settings::GetString("adQualityAppKey"), configuration);
    OnInitCompleteInternal();
}

void SoomlaPlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void SoomlaPlugin::RunUnitTest() {
    DebugLogs::LogWarning("Soomla unit test call");
}

void SoomlaPlugin::SetUserProperties(const std::string& userId) {
    kit_->SetUserId(userId);
}
