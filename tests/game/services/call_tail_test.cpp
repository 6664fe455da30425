// The stand-in kits keep the newest calls they were given, not every call of a long session.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/services/engagement_kit.h"
#include "game/services/haptics_kit.h"
#include "game/services/product_analytics_kit.h"
#include "tests/game/services/services_fixture.h"

namespace {

struct KitCase {
    const char* name;
    // Makes call number i; returns how many calls the kit holds and whether the newest is call i.
    std::function<std::pair<size_t, bool>(int i)> call;
};

void PrintTo(const KitCase& c, std::ostream* os) {
    *os << c.name;
}

class KitCalls : public servicestest::ServicesFixture, public ::testing::WithParamInterface<KitCase> {};

TEST_P(KitCalls, KeepABoundedTailOfTheNewest) {
    const int made = static_cast<int>(CallTail<std::string>::kLimit) * 4;
    std::pair<size_t, bool> held;
    for (int i = 0; i < made; ++i) held = GetParam().call(i);
    EXPECT_EQ(held.first, CallTail<std::string>::kLimit);
    EXPECT_TRUE(held.second) << "the newest call is kept";
}

auto engagement = std::make_shared<EngagementKit>();
auto analytics = [] {
    auto kit = std::make_shared<ProductAnalyticsKit>();
    kit->Initialize("key");
    return kit;
}();
auto haptics = std::make_shared<HapticsKit>();

INSTANTIATE_TEST_SUITE_P(
    , KitCalls,
    ::testing::Values(KitCase{"engagement",
                              [](int i) {
                                  engagement->LogCustomEvent("e" + std::to_string(i), std::nullopt);
                                  return std::pair{
                                      engagement->Calls().size(),
                                      engagement->Calls().back().name == "e" + std::to_string(i)};
                              }},
                      KitCase{"productAnalytics",
                              [](int i) {
                                  analytics->Track("p-1", "e" + std::to_string(i), std::nullopt, {});
                                  return std::pair{
                                      analytics->Calls().size(),
                                      analytics->Calls().back().event == "e" + std::to_string(i)};
                              }},
                      KitCase{"haptics",
                              [](int i) {
                                  haptics->PlayTransient(float(i % 10) / 10, 1);
                                  return std::pair{haptics->Calls().size(), !haptics->Calls().back().empty()};
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
