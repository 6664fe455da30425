/*
 * Serves configuration values in two stages. A fetch places the document's values, or the cached
 * ones while they are fresh, in pendingFetch_; activation moves them into the activated map, which
 * GetValue searches before the defaults. Both stages save the state when they change it, and the
 * constructor loads it, so values activated in an earlier run can be read at once. The calls that
 * return futures do their work immediately and delay just the answer through ServiceTimers, while
 * the dependency check reports from its own thread.
 */
#include "game/services/remote_config_kit.h"

#include <random>

#include "engine/core/device_clock.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "engine/data/json_text.h"
#include "game/services/service_timers.h"

namespace {
std::optional<std::filesystem::path> StatePath() {
    // Without a data directory nothing is loaded or saved, and the state lasts as long as the kit.
    std::string dir = engine::Settings::GetString("dataDir");
    if (dir.empty()) return std::nullopt;
    return std::filesystem::path(dir) / RemoteConfigKit::kStateFileName;
}

std::map<std::string, std::string> TextMap(const nlohmann::json& object) {
    std::map<std::string, std::string> out;
    if (!object.is_object()) return out;
    for (auto& [key, value] : object.items())
        if (value.is_string()) out[key] = value.get<std::string>();
    return out;
}
}  // namespace

RemoteConfigKit::RemoteConfigKit() {
    LoadState();
}

RemoteConfigKit::~RemoteConfigKit() {
    // Destroying a joinable std::thread ends the program, and the worker still uses this object's
    // mutex and condition variable. Destruction therefore blocks until onWorker has returned.
    if (worker_.joinable()) worker_.join();
}

template <class T>
engine::Future<T> RemoteConfigKit::Later(T value) {
    engine::Promise<T> promise;
    // The kit must be owned by a shared_ptr: otherwise weak_from_this is empty, the timer entry
    // counts as expired and the future stays unresolved. The same happens if the kit is destroyed
    // before the entry runs.
    ServiceTimers::After(0, weak_from_this(),
                         [promise, value = std::move(value)] { promise.Resolve(value); });
    return promise.GetFuture();
}

void RemoteConfigKit::CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> onWorker) {
    calls_.push_back("CheckAndFixDependencies");
    std::string status = engine::Settings::GetString("remoteConfig.dependencyStatus", kAvailable);
    // Assigning to a joinable std::thread would end the program. Joining first also keeps an
    // earlier worker from setting workerReported_ after the reset below. It rules out calling this
    // method from onWorker, where the thread would join itself.
    if (worker_.joinable()) worker_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerReported_ = false;
    }
    // Comes before the thread starts, so the worker's Fulfil cannot run ahead of it.
    engine::MainThreadQueue::Expect();
    worker_ = std::thread([this, status, onWorker = std::move(onWorker)] {
        if (onWorker) onWorker(status);
        engine::MainThreadQueue::Fulfil();
        {
            // The flag changes under the mutex so that a waiter cannot miss the notification
            // between testing the flag and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            workerReported_ = true;
        }
        reported_.notify_all();
    });
}

bool RemoteConfigKit::WaitForDependencyCheck(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once if the report is already in, and false when the bound runs out first.
    return reported_.wait_for(lock, bound, [this] { return workerReported_; });
}

engine::Future<bool> RemoteConfigKit::SetDefaultsAsync(
    const std::map<std::string, nlohmann::json>& defaults) {
    calls_.push_back("SetDefaults");
    // Merges into the earlier defaults: a repeated key is overwritten, other keys stay.
    for (auto& [key, value] : defaults) defaults_[key] = ValueText(value);
    return Later(true);
}

std::string RemoteConfigKit::ValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Strings are returned above without quotes; other types become their JSON text, so the number
    // 3 reads "3" and true reads "true".
    return engine::DumpJson(value);
}

std::optional<std::map<std::string, std::string>> RemoteConfigKit::ReadDocument() {
    std::string path = engine::Settings::GetString("remoteConfig.document");
    if (path.empty()) {
        engine::Log::Warning("Remote configuration: no document configured");
        return std::nullopt;
    }
    ++documentReads_;
    auto read = engine::ReadLocalFile(path, kMaxFileBytes);
    if (read.status != engine::LocalFileText::Status::Text) {
        engine::Log::Warning(read.status == engine::LocalFileText::Status::Missing
                                 ? "Remote configuration: document missing: " + path
                                 : "Remote configuration: document not read (" + read.problem + ")");
        return std::nullopt;
    }
    auto parsed = engine::ParseJson(read.text);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Warning("Remote configuration: document is not a JSON object: " + path);
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    // A null leaves its key out, so GetValue goes on to the default for it.
    for (auto& [key, value] : parsed->items())
        if (!value.is_null()) values[key] = ValueText(value);
    return values;
}

engine::Future<bool> RemoteConfigKit::FetchAsync(int64_t cacheExpirationSeconds) {
    calls_.push_back("Fetch " + std::to_string(cacheExpirationSeconds));
    int64_t now = engine::DeviceClock::NowUnixMilliseconds();
    int64_t age = now - state_.fetchTimeMs;
    // A time of 0 means nothing was fetched yet, and a negative age, after the clock was set back,
    // counts as stale. With 3600 seconds, a fetch 600,000 ms old is below 3,600,000 and comes from
    // the cache; with 0 the document is read each time.
    if (state_.fetchTimeMs > 0 && age >= 0 && age < cacheExpirationSeconds * 1000) {
        engine::Log::Info("Remote configuration: answered from the cache");
        pendingFetch_ = state_.fetched;
        return Later(true);
    }
    auto values = ReadDocument();
    // A failed read leaves the saved state and any pending values untouched.
    if (!values) return Later(false);
    state_.fetchTimeMs = now;
    // Copied before the move below, because the cache must outlive the pending set that activation
    // uses up.
    state_.fetched = *values;
    pendingFetch_ = std::move(values);
    SaveState();
    engine::Log::Info("Remote configuration: fetched " + std::to_string(state_.fetched.size()) + " values");
    return Later(true);
}

engine::Future<bool> RemoteConfigKit::ActivateAsync() {
    calls_.push_back("Activate");
    bool changed = false;
    if (pendingFetch_) {
        // Compared before the move replaces the old values. With nothing pending the answer is
        // false.
        changed = state_.activated != *pendingFetch_;
        state_.activated = std::move(*pendingFetch_);
        pendingFetch_.reset();
        SaveState();
    }
    return Later(changed);
}

engine::Future<std::string> RemoteConfigKit::GetInstallationTokenAsync(bool forceRefresh) {
    calls_.push_back(forceRefresh ? "GetInstallationToken forced" : "GetInstallationToken");
    // The token is reused until a refresh is forced. It is not part of the saved state, so a new
    // kit makes another.
    if (installationToken_.empty() || forceRefresh) {
        std::random_device seed;
        std::mt19937_64 random((static_cast<uint64_t>(seed()) << 32) ^ seed());
        installationToken_ = "fis-" + std::to_string(random());
    }
    return Later(installationToken_);
}

RemoteConfigKit::Value RemoteConfigKit::GetValue(std::string_view key) const {
    std::string name(key);
    if (auto it = state_.activated.find(name); it != state_.activated.end())
        return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(name); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

void RemoteConfigKit::LoadState() {
    auto path = StatePath();
    if (!path) return;
    auto read = engine::ReadLocalFile(*path, kMaxFileBytes);
    // A missing file is the ordinary first run and gives no warning.
    if (read.status == engine::LocalFileText::Status::Missing) return;
    auto parsed =
        read.status == engine::LocalFileText::Status::Text ? engine::ParseJson(read.text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        engine::Log::Warning("Remote configuration: saved state unreadable, starting afresh");
        engine::SetAside(*path, ".unreadable");
        return;
    }
    // Each field is checked on its own. A missing or mistyped time stays 0, which makes the next
    // fetch read the document even if the maps were loaded.
    if (auto it = parsed->find("fetchTimeMs"); it != parsed->end() && it->is_number_integer())
        state_.fetchTimeMs = it->get<int64_t>();
    if (auto it = parsed->find("fetched"); it != parsed->end()) state_.fetched = TextMap(*it);
    if (auto it = parsed->find("activated"); it != parsed->end()) state_.activated = TextMap(*it);
}

void RemoteConfigKit::SaveState() const {
    auto path = StatePath();
    if (!path) return;
    nlohmann::ordered_json out;
    out["fetchTimeMs"] = state_.fetchTimeMs;
    out["fetched"] = state_.fetched;
    out["activated"] = state_.activated;
    // Mode 0600 lets only the file's owner read and write it.
    engine::WriteTextFileAtomic(*path, engine::DumpJson(out), 0600);
}
