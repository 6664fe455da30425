#pragma once
#include <cstdint>
#include <string>

#include "engine/data/record.h"

// The records that JSON-valued remote-configuration keys are read into.

// An offer or ad that can be switched off and capped per app run.
struct FirebaseRemoteConfigJSon {
    bool display = false;
    int32_t frequency = 0;
    ENGINE_RECORD(FirebaseRemoteConfigJSon, display, frequency)
};

// The interstitial between rolls: shown every `step` rolls.
struct FirebaseRemoteConfigInterstitialJSon {
    bool display = false;
    int32_t step = 0;
    ENGINE_RECORD(FirebaseRemoteConfigInterstitialJSon, display, step)
};

// The texts of the local notifications.
struct FirebaseRemoteConfigLNJSon {
    std::string refillTitle;
    std::string refillBody;
    std::string halfRefillTitle;
    std::string halfRefillBody;
    std::string fullRefillTitle;
    std::string fullRefillBody;
    std::string breakablesAvailableTitle;
    std::string breakablesAvailableBody;
    std::string breakablesAvailableNotificationWaitSeconds;
    ENGINE_RECORD(FirebaseRemoteConfigLNJSon, refillTitle, refillBody, halfRefillTitle, halfRefillBody,
                  fullRefillTitle, fullRefillBody, breakablesAvailableTitle, breakablesAvailableBody,
                  breakablesAvailableNotificationWaitSeconds)
};
