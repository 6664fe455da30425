/*
 * Prepares a signed-in player, a fixed time and English texts for the rewards tests, and offers
 * builders for catalogue replies and membership cards. The clock and time zone are set before the
 * base SetUp, so whatever reads the time during start-up already sees kNow. A test then shows a
 * screen and looks at single objects through Shown, or at the rendered text through Sees.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/local_calendar.h"
#include "engine/core/localization.h"
#include "engine/data/file_io.h"
#include "engine/frontend/ui_snapshot.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/economy_fixture.h"

namespace rewardstest {

// A signed-in player over the scripted server with the rewards views, the English texts, the
// device clock pinned and the local time zone at UTC.
class RewardsFixture : public testsupport::EconomyFixture {
protected:
    static constexpr int64_t kNow = 1'800'000'000;  // server seconds
    using UIScreenId = GlobalEnums::UIScreenId;
    using UIPopupId = GlobalEnums::UIPopupId;

    void SetUp() override {
        // The device clock takes milliseconds while kNow and the card expiry times are in seconds.
        engine::DeviceClock::Set(kNow * 1000);
        engine::LocalCalendar::SetTimeZone("UTC");
        EconomyFixture::SetUp();
        // An unreadable table does not fail the setup; the tests then run without the English
        // texts.
        if (auto table = engine::ReadTextFile("data/localization/en.json")) engine::Localization::LoadJson(*table);
    }
    void TearDown() override {
        // The base goes first, so the game is taken down while the texts and the pinned clock are
        // still in place.
        EconomyFixture::TearDown();
        engine::Localization::Clear();
        engine::LocalCalendar::SetTimeZone("");
        engine::DeviceClock::UseSystemClock();
    }

    // The field names are easy to swap: the dollar value goes into priceAmount and the token cost
    // into prizeAmount.
    static nlohmann::json Item(const std::string& id, int tokens, double dollars = 10,
                               const std::string& name = "Gift card") {
        return {{"rewardId", id},   {"rewardName", name},        {"priceAmount", dollars},
                {"prizeAmount", tokens}, {"rewardImageUrl", ""}, {"brandDisclaimer", ""}, {"termsAndConditions", ""}};
    }
    static nlohmann::json Catalog(nlohmann::json items, bool open = true) {
        return {{"code", 200}, {"storeOpen", open}, {"paypalImageURL", ""}, {"catalog", std::move(items)}};
    }
    // Writes the card straight into the player's data, with no server reply involved.
    void SetCard(GlobalEnums::MembershipCardHolderStatus status, std::vector<int32_t> pieces,
                 int64_t expires = kNow + 3600) {
        MembershipCardData card;
        card.cardHolderStatus = status;
        card.collectedPiecesSet = std::move(pieces);
        card.expirationDate = expires;
        player->membershipCardData = card;
    }
    void SetValidCard(int64_t expires = kNow + 3600) {
        SetCard(GlobalEnums::MembershipCardHolderStatus::REVEALED, {1, 2, 3, 4, 5, 6}, expires);
    }

    template <class T>
    T* Screen(UIScreenId id) const {
        // The cast gives null for a screen of another type, so check the result before using it.
        return dynamic_cast<T*>(ui->GetScreen(id));
    }
    template <class T>
    T* Popup(UIPopupId id) const {
        return dynamic_cast<T*>(ui->GetPopup(id));
    }
    // An inactive parent counts as hidden, and so does an empty reference; a false result alone
    // does not prove that the object exists.
    bool Shown(const engine::Ref<engine::GameObject>& object) const {
        return object && object->activeInHierarchy();
    }
    // What a player would read now.
    std::string Seen() { return engine::UISnapshot::Take(app).Render(); }
    bool Sees(const std::string& text) { return Seen().find(text) != std::string::npos; }
};

}  // namespace rewardstest
