/*
 * Checks that a request for the advertising id is answered through the main thread queue and not
 * inside the call itself. The id comes from the "advertisingId" setting, or is a random GUID when
 * there is none. Settings and queue are global, so the fixture empties both before a test, and a
 * test drains the queue to let the callbacks run.
 */
#include "game/core/advertising_id_fetcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/settings.h"

namespace {
class AdvertisingIdFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs whatever is still queued, so that Pending counts this test's own requests.
        engine::MainThreadQueue::Drain();
        engine::Settings::Reset(nlohmann::json::object());
    }
    void TearDown() override { engine::Settings::Reset(nlohmann::json::object()); }
};

TEST_F(AdvertisingIdFetcherTest, ArrivesOnlyAfterTheQueueIsDrained) {
    engine::Settings::Set("advertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d");
    std::vector<std::string> received;
    AdvertisingIdFetcher::RequestAdvertisingId([&](const std::string& id) { received.push_back(id); });
    EXPECT_TRUE(received.empty());
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(received, std::vector<std::string>{"38400000-8cf0-11bd-b23e-10b96e40000d"});
    // A second drain finds nothing to run, as a callback leaves the queue once it is called.
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(AdvertisingIdFetcherTest, EachRequestAnswersItsOwnCallbackOnce) {
    engine::Settings::Set("advertisingId", "id-1");
    int first = 0, second = 0;
    AdvertisingIdFetcher::RequestAdvertisingId([&](const std::string&) { ++first; });
    AdvertisingIdFetcher::RequestAdvertisingId([&](const std::string&) { ++second; });
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdvertisingIdFetcherTest, WithoutSettingAStableRandomGuid) {
    std::vector<std::string> received;
    auto keep = [&](const std::string& id) { received.push_back(id); };
    AdvertisingIdFetcher::RequestAdvertisingId(keep);
    AdvertisingIdFetcher::RequestAdvertisingId(keep);
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(received.size(), 2u);
    // The 4 opening the third group and the 8, 9, a or b opening the fourth mark a random, version
    // 4 GUID.
    EXPECT_TRUE(std::regex_match(
        received[0], std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << received[0];
    EXPECT_EQ(received[0], received[1]);
}

TEST_F(AdvertisingIdFetcherTest, EmptyCallbackPostsNothing) {
    AdvertisingIdFetcher::RequestAdvertisingId({});
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
}
}  // namespace
