/*
 * Prepares the state that player tests share and the helpers to drive and observe it. A test
 * queues replies with Answer, subscribes with Record before acting, then compares the events list,
 * or reads the engagement kit's log through LastTracked and Text. Set-up order matters: the clock
 * is fixed first, and the worlds are filled in before one is entered.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/game_object.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/services/braze_plugin.h"
#include "game/services/plugins_manager.h"
#include "tests/support/game_fixture.h"

namespace testsupport {

// The game managers with a signed-in player ("p-1") whose tutorial is over, in world_0 of a
// three-world chain, over the scripted server. Records the player manager's events by name.
class PlayerOpsFixture : public GameFixture {
protected:
    // Milliseconds since the Unix epoch, so 1,800,000,000 in seconds.
    static constexpr int64_t kNowMs = 1'800'000'000'000;

    void SetUp() override {
        // Fixed before the base set-up, so that managers created there already see this time.
        engine::DeviceClock::Set(kNowMs);
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "tok";
        // The component is added in the template's builder; tests reach it afterwards through
        // OnboardingManager::Instance().
        auto* holder = engine::Instantiate(engine::ObjectTemplate{
            "Onboarding", [](engine::GameObject& root) { root.AddComponent<OnboardingManager>(); }});
        onboardingObject = holder;
        SetTutorialStep("NORMAL_FLOW");
        // Each world names the next by id and the last names none. The list must be in place
        // before EnterWorld.
        player->playerData.worldDefinitionDTOs = {
            World("world_0", "world_1", GlobalEnums::WorldStatus::Unlocked),
            World("world_1", "world_2", GlobalEnums::WorldStatus::Locked),
            World("world_2", "", GlobalEnums::WorldStatus::ComingSoon)};
        player->EnterWorld("world_0");
    }

    void TearDown() override {
        // The real clock returns only after the base tear-down, which therefore still runs on the
        // fixed time.
        GameFixture::TearDown();
        engine::DeviceClock::UseSystemClock();
    }

    // Replaces the whole status, so any other field set in it earlier goes back to its default.
    void SetTutorialStep(const std::string& step) {
        UserAppStatus status;
        status.onBoardingStep = step;
        player->userAppStatus = status;
    }

    static PlayerWorldProgressData World(const std::string& id, const std::string& next,
                                         GlobalEnums::WorldStatus status) {
        PlayerWorldProgressData world;
        world.worldId = id;
        world.nextWorldId = next;
        world.worldStatus = status;
        world.tokensToUnlockNext = 100;
        world.breakablesCount = 3;
        world.breakablesCountMax = 10;
        Jackpot jackpot;
        jackpot.worldId = id;
        jackpot.endTime = 5000;
        jackpot.status = "IN_PROGRESS";
        world.jackpot = jackpot;
        return world;
    }

    // Answers the next request whose URL contains the part, on a later frame.
    void Answer(const std::string& urlPart, const std::string& body, int status = 200) {
        fake->Enqueue(engine::FakeHttpTransport::Reply(status, body), urlPart);
    }

    // Appends the event's name to `events` each time it is raised.
    template <class... Args>
    void Record(engine::Event<Args...>& event, std::string name) {
        // The handler keeps a pointer to the fixture and its own copy of the name, so the event
        // must not be raised once the fixture is gone.
        event.Add([this, name](Args... args) { events.push_back(name + Suffix(args...)); });
    }
    // The overloads pick the text by argument: a bool event recorded as "x" gives "x(true)" or
    // "x(false)", while no argument or another type adds nothing. The plain bool overload wins
    // over the template. None takes two arguments, so Record fits events with at most one.
    static std::string Suffix() { return {}; }
    static std::string Suffix(bool success) { return success ? "(true)" : "(false)"; }
    template <class T>
    static std::string Suffix(const T&) {
        return {};
    }

    // The analytics events tracked so far, by name, as the engagement service received them.
    std::vector<std::string> TrackedNames() const {
        std::vector<std::string> names;
        for (auto& e : Engagement().Events()) names.push_back(e.name);
        return names;
    }
    // Searches from the end, so the newest event of that name wins; gives nullopt when there is
    // none.
    std::optional<PropertyTable> LastTracked(const std::string& name) const {
        const auto all = Engagement().Events();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->name == name) return it->properties;
        return std::nullopt;
    }
    // Needs the Braze plugin to be registered already, since its result is used at once.
    static EngagementKit& Engagement() {
        return PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze)->Kit();
    }
    static std::string Text(const std::optional<PropertyTable>& properties, const char* key) {
        const auto* value = properties ? properties->Find(key) : nullptr;
        return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                    : "<none>";
    }

    engine::GameObject* onboardingObject = nullptr;
    std::vector<std::string> events;
};

}  // namespace testsupport
