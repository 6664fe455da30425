/*
 * Exercises the widget helpers that list an object's children, pick out the active ones, return an
 * alphabet and index a vector with bounds checking. One test builds a small hierarchy under a
 * local App and queries it in several ways; the other needs no scene.
 */
#include "game/ui/widgets/glidereel_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"

namespace {

std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* o : objects) names.push_back(o->name);
    return names;
}

TEST(GlidereelUtilitiesTest, ChildrenInSiblingOrderEachFollowedByItsOwn) {
    engine::App app;
    auto* parent = engine::GameObject::Create("p");
    auto* a = engine::GameObject::Create("a", parent);
    engine::GameObject::Create("a1", a);
    engine::GameObject::Create("b", parent)->SetActive(false);
    engine::GameObject::Create("c", parent);
    EXPECT_EQ(Names(Glidereel_Utilities::GetChildren(parent, false)), (std::vector<std::string>{"a", "b", "c"}));
    // The recursive walk is depth first: a1 comes straight after its parent a, ahead of b, and the
    // inactive b is still listed.
    EXPECT_EQ(Names(Glidereel_Utilities::GetChildren(parent, true)), (std::vector<std::string>{"a", "a1", "b", "c"}));
    // b is inactive and a1 is a grandchild, so a and c make up the two.
    EXPECT_EQ(Glidereel_Utilities::GetActiveChildCount(parent->transform()), 2);
    ASSERT_EQ(Glidereel_Utilities::GetActiveChild(parent->transform()).size(), 2u);
    EXPECT_EQ(Glidereel_Utilities::GetActiveChild(parent->transform())[1]->name(), "c");
    EXPECT_TRUE(Glidereel_Utilities::GetChildren(nullptr, true).empty());
}

TEST(GlidereelUtilitiesTest, TheLettersAndSafeIndexing) {
    const auto& letters = Glidereel_Utilities::ABC();
    // Ñ between N and O makes 26 + 1 entries and pushes Z from index 25 to 26.
    ASSERT_EQ(letters.size(), 27u);
    EXPECT_EQ(letters[13], "N");
    EXPECT_EQ(letters[14], "Ñ");
    EXPECT_EQ(letters[26], "Z");
    const std::vector<int> list{4, 5};
    EXPECT_EQ(*Glidereel_Utilities::TryGetElement(list, 1), 5);
    EXPECT_EQ(Glidereel_Utilities::TryGetElement(list, 2), nullptr);
    EXPECT_EQ(Glidereel_Utilities::TryGetElement(list, -1), nullptr);
}

}  // namespace
