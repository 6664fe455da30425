/*
 * Tests how the onboarding manager passes an event through its hints, using small counting hints
 * in place of the game's own. An event goes to the hints in list order; if none takes it, it is
 * reported done at once. When the current hint ends, the same event is offered again so that
 * another hint can follow. Setup creates the manager from a template and collects the reported
 * events.
 */
#include <gtest/gtest.h>

#include "game/onboarding/onboarding_manager.h"
#include "tests/support/game_fixture.h"

namespace {

using Type = GlobalEnums::OnboardingEventType;

// A hint that takes one kind of event while it has turns left.
struct CountedHint : OnboardingStep {
    CountedHint(Type taken, int turns) : taken(taken), turns(turns) {}
    // A turn is used up just when the type matches, because the right side is skipped otherwise.
    // With one turn, the first matching offer sees 1 and is taken; the next sees 0 and is
    // declined.
    bool CheckUpdateStep(Type type) override { return type == taken && turns-- > 0; }
    void OnStart() override { ++starts; }
    Type taken;
    int turns;
    int starts = 0;
};

class OnboardingHintsTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Instantiate(engine::ObjectTemplate{
            "Onboarding", [](engine::GameObject& root) { root.AddComponent<OnboardingManager>(); }});
        manager = OnboardingManager::Instance();
        manager->OnOnboardingHintDone.Add([this](Type type) { done.push_back(type); });
    }
    OnboardingManager* manager = nullptr;
    std::vector<Type> done;
};

TEST_F(OnboardingHintsTest, AnEventNoHintTakesIsDoneAtOnce) {
    EXPECT_FALSE(manager->CheckShowHint(Type::MainMenuPopups));
    EXPECT_EQ(done, (std::vector<Type>{Type::MainMenuPopups}));
    EXPECT_EQ(manager->currentHint(), nullptr);
}

TEST_F(OnboardingHintsTest, HintsOnTheSameEventFollowOneAnother) {
    // One turn each, so the first hint declines when the event comes round again and the second
    // can take it.
    auto first = std::make_shared<CountedHint>(Type::GameplayManagerSetState, 1);
    auto second = std::make_shared<CountedHint>(Type::GameplayManagerSetState, 1);
    manager->hints = {first, second};
    ASSERT_TRUE(manager->CheckShowHint(Type::GameplayManagerSetState));
    EXPECT_EQ(manager->currentHint(), first.get());
    // Nothing is reported while a hint holds the event; the caller is still waiting.
    EXPECT_TRUE(done.empty());
    manager->OnHintEnd(second.get());
    EXPECT_EQ(manager->currentHint(), first.get()) << "only the current hint can end";
    manager->OnHintEnd(first.get());
    EXPECT_EQ(manager->currentHint(), second.get()) << "the same event went to the hints again";
    EXPECT_EQ(manager->currentHintEventType(), Type::None);
    manager->OnHintEnd(second.get());
    EXPECT_EQ(done, (std::vector<Type>{Type::None})) << "a hint started by the re-offer ends with None";
    // Two starts in total: neither the ignored end nor the repeated offer started a hint twice.
    EXPECT_EQ(first->starts + second->starts, 2);
}

}  // namespace
