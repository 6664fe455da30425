/*
 * Checks how a tracked event fans out to the engagement service and the product-analytics service,
 * both in the calls their kits record and in the JSON lines written to a file. The
 * product-analytics client exists only after the advertising id has arrived, so events tracked
 * earlier reach the engagement service alone. Product-analytics events reach the file on a flush,
 * while identities are written at once. Other tests cover file permissions, rotation, a missing
 * data directory and what must stay out of the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/json_text.h"
#include "game/services/analytics_file.h"
#include "tests/game/services/services_fixture.h"

namespace {

class Analytics : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Settings::Set("advertisingId", "ad-id-1234");
        // Stored with an underscore; the event context is expected to carry it as fr-CA.
        engine::Settings::Set("deviceLocale", "fr_CA");
        player->playerCredentials.playerId = "p-42";
        player->playerCredentials.playerGUID = "guid-0001";
    }

    // The product-analytics client exists once the advertising id arrived (a later frame).
    void StartProductAnalytics() {
        Segment().Init();
        Settle(2);
        // Stops this helper but not the test that called it, as ASSERT returns from the current
        // function alone.
        ASSERT_TRUE(Segment().actions);
    }

    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        // A file that does not exist gives no lines rather than an error, since getline fails at
        // once on a stream that did not open.
        std::ifstream in(dataDir / AnalyticsFile::kFileName);
        for (std::string line; std::getline(in, line);) {
            auto parsed = engine::ParseJson(line);
            // EXPECT lets the loop go on, so a broken line is reported and left out while the rest
            // are still read.
            EXPECT_TRUE(parsed) << "every line is one JSON object";
            if (parsed) lines.push_back(*parsed);
        }
        return lines;
    }
};

TEST_F(Analytics, EventsBeforeTheAdvertisingIdReachOnlyTheEngagementService) {
    Segment().Init();
    player->TrackEvent("Too Early", PropertyTable{{"Source", std::string("Landing Page")}});
    Settle(2);
    player->TrackEvent("In Time");
    ASSERT_EQ(Braze().Kit().Events().size(), 2u);
    auto& calls = Segment().Kit().Calls();
    // The early event is dropped for this service and not held back: after the id has arrived, "In
    // Time" is the sole call, against two events on the other side.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].event, "In Time");
    EXPECT_FALSE(calls[0].properties) << "no properties: the event goes without any";
    EXPECT_FALSE(Braze().Kit().Events()[1].properties) << "a bare custom event";
}

TEST_F(Analytics, EveryEventGoesToBothServicesWithTheCallContextAndIds) {
    StartProductAnalytics();
    EXPECT_EQ(Segment().mUserId, "p-42");
    EXPECT_EQ(Segment().mAnonymousId, "guid-0001");
    EXPECT_TRUE(Segment().mTrackingEnabled);
    player->TrackEvent("Clicked Sign Up", PropertyTable{{"Source", std::string("Landing Page")},
                                                        {"Type", std::string("Guest")},
                                                        {"Count", int64_t{3}},
                                                        {"New", true}});
    // The track line reaches the file with this flush, which is why it comes second, after the
    // engagement line.
    Segment().Kit().Flush();

    auto perms = std::filesystem::status(dataDir / AnalyticsFile::kFileName).permissions();
    // The mask ignores the owner's bits, so the check fails if group or others hold even one
    // permission.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "the file holds what the services get: private";
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    auto& engagement = lines[0];
    EXPECT_EQ(engagement["service"], "engagement");
    EXPECT_EQ(engagement["name"], "Clicked Sign Up");
    EXPECT_EQ(engagement["timestamp"], "2027-01-15T08:00:00.000+00:00");
    auto& track = lines[1];
    EXPECT_EQ(track["service"], "product-analytics");
    EXPECT_EQ(track["type"], "track");
    EXPECT_EQ(track["userId"], "p-42");
    EXPECT_EQ(track["anonymousId"], "guid-0001");
    EXPECT_EQ(track["timestamp"], "2027-01-15T08:00:00.000+00:00");
    // The JSON library keeps object keys sorted, so Count comes first in the dump although Source
    // was added first.
    EXPECT_EQ(track["properties"].dump(), R"({"Count":3,"New":true,"Source":"Landing Page","Type":"Guest"})");
    // Compares the whole object, so an additional integration would fail the test too.
    EXPECT_EQ(track["integrations"],
              (nlohmann::json{{"all", false}, {"Amplitude", false}, {"Appboy", true}}));
    auto& context = track["context"];
    EXPECT_EQ(context["device"]["advertisingId"], "ad-id-1234");
    EXPECT_EQ(context["device"]["adTrackingEnabled"], true);
    EXPECT_EQ(context["device"]["manufacturer"], "Desktop");
    EXPECT_EQ(context["device"]["model"], "PC");
    EXPECT_EQ(context["library"]["version"], "0.1");
    EXPECT_EQ(context["network"]["wifi"], true);
    EXPECT_EQ(context["network"]["cellular"], false);
    EXPECT_EQ(context["timezone"], "UTC");
    EXPECT_EQ(context["language"], "fr-CA");
    EXPECT_EQ(context["direct"], true);
    EXPECT_EQ(context["app"]["build"], "1");
    EXPECT_FALSE(LogContains("ad-id-1234")) << "the advertising id never reaches the log";
}

TEST_F(Analytics, AnEmptyAdvertisingIdSendsTheZeroIdWithTrackingOff) {
    // Delivers the id directly, without Init, and the event that follows is tracked without
    // waiting for a frame.
    Segment().OnAdvertisingId("");
    EXPECT_EQ(Segment().mAdvertisingId, SegmentPlugin::kLimitedAdvertisingId);
    EXPECT_FALSE(Segment().mTrackingEnabled);
    player->TrackEvent("Limited");
    // at() throws when there is no call, where an index would read past the end.
    auto& call = Segment().Kit().Calls().at(0);
    EXPECT_EQ(call.options.context["device"]["advertisingId"], SegmentPlugin::kLimitedAdvertisingId);
    EXPECT_EQ(call.options.context["device"]["adTrackingEnabled"], false);
}

TEST_F(Analytics, UserPropertiesIdentifyThePlayerWithoutLoggingWhoTheyAre) {
    StartProductAnalytics();
    auto identify = [this](const std::string& userId) {
        Braze().SetUserProperties(userId, "ann@example.test", "Ann", "Lee", true, false, 50, 120,
                                  "2026-01-02");
        Segment().SetUserProperties(userId, "ann@example.test", "Ann", "Lee", true, false, 50, 120,
                                    "2026-01-02");
    };
    // The stored id is p-42, so this differs in the case of one letter.
    identify("P-42");
    EXPECT_EQ(Segment().mUserId, "p-42") << "a user id that differs only in letter case keeps the stored one";
    identify("p-43");
    EXPECT_EQ(Segment().mUserId, "p-43");

    EXPECT_EQ(Braze().Kit().CurrentUserId(), "p-43");
    auto lines = FileLines();
    int identifies = 0;
    for (auto& line : lines) {
        // On a line without a type, operator[] of a non-const JSON object adds a null value, which
        // does not equal "identify", and the line is skipped. A const reference would not allow
        // that lookup, so the loop variable has to stay non-const.
        if (line["type"] != "identify") continue;
        ++identifies;
        EXPECT_EQ(line["traits"]["Email"], "ann@example.test");
        EXPECT_EQ(line["traits"]["Roll Amount"], 50);
        EXPECT_EQ(line["traits"]["Account Created Date"], "2026-01-02");
    }
    // Both calls count, including the first one, which left the user id as it was. No Flush is
    // needed before reading the file.
    EXPECT_EQ(identifies, 2) << "an identity is sent at once";
    for (auto* secret : {"ann@example.test", "Ann", "Lee"}) EXPECT_FALSE(LogContains(secret)) << secret;
}

TEST_F(Analytics, BreakablesRemainingIsAUserAttributeOfTheEngagementService) {
    Braze().SetUserWorldBreakablesProperties(17);
    auto& call = Braze().Kit().Calls().back();
    EXPECT_EQ(call.kind, "attribute");
    EXPECT_EQ(call.name, "Breakables Remaining");
    // std::get throws if the value was stored as another type, so this also checks that the count
    // is kept as a 64-bit integer.
    EXPECT_EQ(std::get<int64_t>(*call.properties->Find("Breakables Remaining")), 17);
}

TEST_F(Analytics, AnOpenedPushNotificationIsTracked) {
    Braze().Kit().OpenPush("Your rolls are back");
    EXPECT_TRUE(EventsNamed("Opened Push Notification").empty()) << "the kit reports on a later frame";
    Settle(2);
    ASSERT_EQ(EventsNamed("Opened Push Notification").size(), 1u);
    EXPECT_FALSE(EventsNamed("Opened Push Notification")[0].properties);
}

TEST_F(Analytics, TheFileIsRotatedBeforeItPassesItsLimit) {
    const auto path = dataDir / AnalyticsFile::kFileName;
    // The filler and its newline take kMaxBytes - 9 bytes, leaving room for 9 more, which is too
    // little for an event's JSON line. The temporary stream closes at the end of the statement, so
    // the bytes are on disk before the event is tracked.
    std::ofstream(path) << std::string(AnalyticsFile::kMaxBytes - 10, 'x') << "\n";
    player->TrackEvent("Over The Limit");
    auto older = path;
    // += appends the suffix to the file name itself, where /= would add a path component.
    older += AnalyticsFile::kOlderSuffix;
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_EQ(std::filesystem::file_size(older), AnalyticsFile::kMaxBytes - 9);
    auto lines = FileLines();
    // The filler is not JSON, so a leftover of it in the current file would also fail the parse
    // check in FileLines.
    ASSERT_EQ(lines.size(), 1u) << "a new file after the rotation";
    EXPECT_LE(std::filesystem::file_size(path), AnalyticsFile::kMaxBytes);
}

TEST_F(Analytics, WithoutADataDirectoryNothingIsWrittenButEventsStillGo) {
    // This changes the setting but not the fixture's dataDir member, so the last check still looks
    // in the directory used before.
    engine::Settings::Set("dataDir", "");
    player->TrackEvent("Nowhere");
    EXPECT_EQ(EventsNamed("Nowhere").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir / AnalyticsFile::kFileName));
}

}  // namespace
