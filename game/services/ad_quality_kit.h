/*
 * Keeps the last configuration and user id it was given and lists the calls made, so that other
 * code can read them back. Initialize sets both values, while SetUserId replaces the id alone.
 */
#pragma once
#include <string>
#include <vector>

#include "game/services/call_tail.h"

// Stand-in for the ad-quality monitor's kit: it records its configuration and the user id.
class AdQualityKit {
public:
    struct Configuration {
        std::string userId;
        bool userIdSet = false;
        bool collectAdvertisingId = false;
        bool validateVersions = false;
        bool sendAttributionData = false;
        bool testMode = false;
        bool logLiveEvents = false;
        bool loadConnectorsAfterConfiguration = false;
        std::string logLevel;
    };

    void Initialize(const std::string& appKey, const Configuration& configuration) {
        // The list tells whether a key was present without storing it.
        calls_.push_back(appKey.empty() ? "Initialize without key" : "Initialize with key");
        configuration_ = configuration;
        // The configuration's id wins even when it is empty, so an id from an earlier SetUserId is
        // lost; set it after Initialize to keep it.
        userId_ = configuration.userId;
    }
    void SetUserId(const std::string& userId) {
        calls_.push_back("SetUserId");
        // The stored configuration is left alone, so after this UserId and
        // CurrentConfiguration().userId may differ.
        userId_ = userId;
    }

    const Configuration& CurrentConfiguration() const { return configuration_; }
    const std::string& UserId() const { return userId_; }
    const CallTail<std::string>& Calls() const { return calls_; }

private:
    Configuration configuration_;
    std::string userId_;
    CallTail<std::string> calls_;
};
