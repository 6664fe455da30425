#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/settings.h"
#include "game/services/plugins_manager.h"
#include "tests/support/game_fixture.h"

namespace servicestest {

// The app-lifetime managers with the device clock pinned and the local time zone fixed to UTC.
class ServicesFixture : public testsupport::GameFixture {
protected:
    static constexpr int64_t kNowMs = 1'800'000'000'000;

    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::DeviceClock::Set(kNowMs);
        GameFixture::SetUp();
        std::filesystem::create_directories(dataDir);
        plugins = PluginsManager::Instance();
        ASSERT_NE(plugins, nullptr);
    }

    void TearDown() override {
        GameFixture::TearDown();
        engine::DeviceClock::UseSystemClock();
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // The remote service's document (none: no document at all).
    void SetRemoteDocument(const std::optional<std::string>& text) {
        auto path = dataDir / "remote_document.json";
        engine::Settings::Set("remoteConfig.document", path.string());
        std::filesystem::remove(path);
        if (text) std::ofstream(path) << *text;
    }

    // Starts the remote-configuration wrapper as the plugins manager would and runs frames until
    // the defaults are registered, the fetch has ended and its values are active.
    void StartRemoteConfig() {
        auto& firebase = *plugins->firebasePluginInstance;
        firebase.Init();
        ASSERT_TRUE(firebase.Kit().WaitForDependencyCheck(std::chrono::seconds(10)));
        Settle(6);
    }

    BrazePlugin& Braze() { return *plugins->brazePluginInstance; }
    SegmentPlugin& Segment() { return *plugins->segmentPluginInstance; }

    // The events the engagement service received with that name.
    std::vector<EngagementKit::Call> EventsNamed(const std::string& name) {
        std::vector<EngagementKit::Call> found;
        for (auto& e : Braze().Kit().Events())
            if (e.name == name) found.push_back(e);
        return found;
    }

    bool LogContains(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    PluginsManager* plugins = nullptr;

private:
    std::optional<std::string> savedTz_;
};

// The text of a property, or "" when it is absent or not text.
inline std::string TextOf(const std::optional<PropertyTable>& properties, const std::string& key) {
    if (!properties) return "";
    auto* value = properties->Find(key);
    if (!value || !std::holds_alternative<std::string>(*value)) return "";
    return std::get<std::string>(*value);
}

}  // namespace servicestest
