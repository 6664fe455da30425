#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/future.h"
#include "game/services/call_tail.h"

// Stand-in for the remote-configuration kit. The service's values are a JSON document named by the
// setting "remoteConfig.document" (a path; an object of key to value, values of any JSON type). The
// kit never touches the network. Its state, the last fetch with its time and the activated values,
// is kept in "<dataDir>/remote_config.json" so a later run starts from it.
//   "remoteConfig.dependencyStatus"   what the dependency check reports: "Available" (default) or
//                                     any other status name
class RemoteConfigKit : public std::enable_shared_from_this<RemoteConfigKit> {
public:
    static constexpr const char* kStateFileName = "remote_config.json";
    // The document and the saved state hold a few dozen keys; a file past this is refused.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr const char* kAvailable = "Available";

    enum class ValueSource { Static, Default, Remote };
    struct Value {
        std::string text;
        ValueSource source = ValueSource::Static;
    };

    RemoteConfigKit();
    ~RemoteConfigKit();
    RemoteConfigKit(const RemoteConfigKit&) = delete;
    RemoteConfigKit& operator=(const RemoteConfigKit&) = delete;

    // Reports the status on a worker thread, as the kit does.
    void CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> onWorker);
    // For tests: waits, at most `bound`, until the worker has reported.
    bool WaitForDependencyCheck(std::chrono::milliseconds bound);

    // The default app instance; the kit answers values only once it exists.
    void GetDefaultInstance() { appCreated_ = true; }
    bool AppCreated() const { return appCreated_; }

    // Each completes on a later frame on the main thread.
    engine::Future<bool> SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults);
    // True when values were fetched: from the document, or from the cache while it is younger than
    // cacheExpirationSeconds. A missing or unreadable document is a failed fetch.
    engine::Future<bool> FetchAsync(int64_t cacheExpirationSeconds);
    // Makes the last fetched values what readers get; true when that changed anything.
    engine::Future<bool> ActivateAsync();
    engine::Future<std::string> GetInstallationTokenAsync(bool forceRefresh);

    Value GetValue(std::string_view key) const;

    const CallTail<std::string>& Calls() const { return calls_; }
    int DocumentReads() const { return documentReads_; }

private:
    struct State {
        int64_t fetchTimeMs = 0;
        std::map<std::string, std::string> fetched;
        std::map<std::string, std::string> activated;
    };
    template <class T>
    engine::Future<T> Later(T value);
    void LoadState();
    void SaveState() const;
    std::optional<std::map<std::string, std::string>> ReadDocument();
    static std::string ValueText(const nlohmann::json& value);

    CallTail<std::string> calls_;
    std::map<std::string, std::string> defaults_;
    State state_;
    std::optional<std::map<std::string, std::string>> pendingFetch_;
    bool appCreated_ = false;
    int documentReads_ = 0;
    std::string installationToken_;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable reported_;
    bool workerReported_ = false;
};
