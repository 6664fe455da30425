// The stand-in kits keep the newest calls they were given, not every call of a long session.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/services/engagement_kit.h"
#include "game/services/haptics_kit.h"
#include "game/services/product_analytics_kit.h"
#include "tests/game/services/services_fixture.h"

namespace {

// The kits share no common interface, so a runner hides how a kit is built and called and returns
// plain values, because the kit dies with the runner's scope.
struct KitCase {
    const char* name;
    // Makes that many calls of a fresh kit; how many it holds and whether the newest is the last made.
    std::function<std::pair<size_t, bool>(int calls)> run;
};

void PrintTo(const KitCase& c, std::ostream* os) {
    *os << c.name;
}

class KitCalls : public servicestest::ServicesFixture, public ::testing::WithParamInterface<KitCase> {};

TEST_P(KitCalls, KeepABoundedTailOfTheNewest) {
    // Four times the limit makes the tail overflow. A count up to kLimit would pass even if
    // nothing were ever dropped.
    const int made = static_cast<int>(CallTail<std::string>::kLimit) * 4;
    auto [held, newestKept] = GetParam().run(made);
    // The kits store different element types, yet the limit is read from the string tail, so this
    // holds only while kLimit is the same for all of them.
    EXPECT_EQ(held, CallTail<std::string>::kLimit);
    EXPECT_TRUE(newestKept);
}

std::string Name(int i) {
    return "e" + std::to_string(i);
}

INSTANTIATE_TEST_SUITE_P(
    , KitCalls,
    ::testing::Values(
        KitCase{"engagement",
                [](int calls) {
                    auto kit = std::make_shared<EngagementKit>();
                    for (int i = 0; i < calls; ++i) kit->LogCustomEvent(Name(i), std::nullopt);
                    // The loop counts from zero, so with 8 calls the newest is "e7". The count
                    // must be positive, since back() needs an entry.
                    return std::pair{kit->Calls().size(), kit->Calls().back().name == Name(calls - 1)};
                }},
        KitCase{"productAnalytics",
                [](int calls) {
                    ProductAnalyticsKit kit;
                    kit.Initialize("key");
                    for (int i = 0; i < calls; ++i) kit.Track("p-1", Name(i), std::nullopt, {});
                    return std::pair{kit.Calls().size(), kit.Calls().back().event == Name(calls - 1)};
                }},
        KitCase{"haptics",
                [](int calls) {
                    HapticsKit kit;
                    for (int i = 0; i < calls; ++i) kit.PlayPreset(HapticTypes::Success);
                    // Preset plays carry no index to tell them apart, so one extra call of another
                    // kind marks the newest entry.
                    kit.PlayTransient(0.5f, 1);
                    return std::pair{kit.Calls().size(),
                                     kit.Calls().back().find("transient") != std::string::npos};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
