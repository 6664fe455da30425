#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/file_io.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using nlohmann::json;

namespace {

class PlayerLocalDataFile : public testsupport::GameFixture {};

// The picture address comes from the account as the server sends it: no address stays absent
// (written as null), an empty one stays empty.
TEST_F(PlayerLocalDataFile, ProfilePicturePathFollowsTheAuthenticatedAccount) {
    struct Case {
        const char* label;
        std::optional<std::string> sent;  // none: the key is left out
        const char* stored;               // the member's text in "pld.dat"
    };
    const Case cases[] = {
        {"address", "https://img.test/ann.png", R"("profilePicturePath":"https://img.test/ann.png")"},
        {"no address", std::nullopt, R"("profilePicturePath":null)"},
        {"empty address", "", R"("profilePicturePath":"")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        player->playerLocalData.profilePicturePath = "https://img.test/old.png";
        json user = {{"uid", "p-7"}, {"status", "ACTIVE"}};
        if (c.sent) user["profileImageUrl"] = *c.sent;
        fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-7"})"), "/register");
        fake->Enqueue(FakeHttpTransport::Reply(200, json{{"code", 200}, {"token", "jwt-7"}, {"user", user}}.dump()),
                      "/auth");
        fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
        player->playerCredentials.playerId.clear();
        player->Login(PlayerManager::SocialType::None);
        Settle();
        EXPECT_EQ(player->playerLocalData.profilePicturePath, c.sent);
        auto text = engine::ReadTextFile(*LoadSaveManager::Instance()->PathOf("pld.dat")).value_or("");
        EXPECT_NE(text.find(c.stored), std::string::npos) << text;
    }
}

}  // namespace
