#pragma once
#include <functional>
#include <string>

// The device's advertising id for analytics. On desktop it is the client setting "advertisingId",
// or, when that is unset or empty, a random v4-style GUID made once per process.
class AdvertisingIdFetcher {
public:
    using Callback = std::function<void(const std::string&)>;

    // The id arrives later on the main thread (from the frame's main-thread queue), never inside this
    // call, as it would from the device's companion. Each request delivers only to its own callback;
    // an empty callback asks for nothing.
    static void RequestAdvertisingId(Callback callback);
};
