/*
 * Drives the carousel's grouping, searching and ordering through its dropdowns and search field,
 * then reads back which groups and row children are shown. A test first adds elements and lets the
 * carousel settle, then changes one control and compares the outcome with expected names, counts
 * and row positions. Opening a group moves its neighbours into the element row as end buttons, so
 * several tests follow objects between the two rows. The last tests call the Unicode helpers
 * directly, with the same kinds of input that grouping, search and sorting meet: accents, foreign
 * digits, empty and malformed text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/unicode_text.h"
#include "tests/game/ui/widgets/carousel_fixture.h"

using carouseltest::CarouselFixture;
using carouseltest::ElementSpec;

namespace {

// Adds the group, search and order controls to the plain carousel scene. The helpers report only
// what is shown, so a test can compare a whole screen state in one expectation.
class CarouselPanelsTest : public CarouselFixture {
protected:
    // The base fixture goes first and the panels last, after the scene they belong to.
    void SetUp() override {
        CarouselFixture::SetUp();
        MakeScene();
        MakePanels();
    }
    // The elements have to be in the scene before Build, and Finish then lets the start selection
    // settle. Without it a test would read row positions from the middle of a snap.
    void Start(const std::vector<ElementSpec>& specs, int start = 0) {
        for (auto& spec : specs) Add(spec);
        Build(false, start);
        Finish();
    }
    // Gives null for an unknown name. The tests dereference the result unchecked, so they may ask
    // only for names that the carousel creates, shown or hidden.
    Glidereel_Group* Group(const std::string& name) const {
        for (auto& group : carousel->groups)
            if (group && group->groupName == name) return group.Get();
        return nullptr;
    }
    // The names of the shown groups with their counts.
    std::map<std::string, int> ShownGroups() const {
        // The map sorts by name, so comparing it checks which groups are shown and their counts
        // but says nothing about their order in the row.
        std::map<std::string, int> shown;
        for (auto& group : carousel->groups)
            if (group && group->gameObject()->activeSelf()) shown[group->groupName] = group->elementsCount;
        return shown;
    }
    // The names of the row's shown children, in order.
    std::vector<std::string> Row() const {
        std::vector<std::string> names;
        // A child waiting for its destruction can still be in the list, so it is skipped. Only the
        // child's own active flag is read, so names come back even while the panel around the row
        // is hidden.
        for (auto& child : row->gameObject()->children())
            if (child->activeSelf() && !child->IsDestroying()) names.push_back(child->name);
        return names;
    }
    // Mode 0 turns grouping off, 1 groups by title and 2 by version. The value goes through the
    // dropdown, so the carousel reacts as it does to a choice made on screen.
    void GroupByMode(int mode) { groupBy->SetValue(mode); }
    void Search(const std::string& text) { search->SetText(text); }
};

// The 29 groups are the digits at 0, A to N at 1 to 14, Ñ at 15, O to Z at 16 to 27 and Others at
// 28. List index, indexNumber and sibling index must agree. All of them exist from the start but
// stay hidden until a grouping mode is chosen.
TEST_F(CarouselPanelsTest, GroupsAreMadeInLetterOrderBetweenDigitsAndOthers) {
    Start({{"a", "1"}});
    ASSERT_EQ(carousel->groups.size(), 29u);
    EXPECT_EQ(carousel->groups.front()->groupName, "0-9");
    EXPECT_EQ(carousel->groups[14]->groupName, "N");
    EXPECT_EQ(carousel->groups[15]->groupName, "Ñ");
    EXPECT_EQ(carousel->groups.back()->groupName, "Others");
    for (size_t i = 0; i < carousel->groups.size(); ++i) {
        EXPECT_EQ(carousel->groups[i]->indexNumber, static_cast<int>(i));
        EXPECT_EQ(carousel->groups[i]->gameObject()->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_FALSE(carousel->groups[i]->gameObject()->activeSelf()) << "hidden until grouping";
    }
    EXPECT_EQ(carousel->groups[15]->gameObject()->name, "Ñ");
    EXPECT_EQ(carousel->groups[15]->groupTitle->text(), "Ñ");
    // Each group takes 240 plus a gap of 50, so 29 groups give 8410, hidden ones included.
    EXPECT_FLOAT_EQ(groupsRow->sizeDelta().x, (240 + 50) * 29.0f);
    EXPECT_FALSE(panelGroups->gameObject()->activeSelf());
}

// The same elements are grouped by title and then by version. Markup does not count as text:
// "<b>bold</b>" falls under B, which makes two with "Banana". An opening "¿" and an empty text
// both go to Others, and the Arabic-Indic three counts as a digit, so mode 2 finds three under
// 0-9.
TEST_F(CarouselPanelsTest, GroupingPutsEachElementUnderItsUpperCasedFirstCharacter) {
    struct Case {
        int mode;
        std::map<std::string, int> shown;
    };
    Start({{"apple", "2.0"},
           {"Banana", "beta"},
           {"7 Seas", "٣ Arabic-Indic three"},
           {"¿Qué?", "ñandú"},
           {"n\u0303u", ""},  // decomposed: grouped with the composed ñ
           {"<b>bold</b>", "Zed"},
           {"", "7"}});
    const Case cases[] = {
        {1, {{"A", 1}, {"B", 2}, {"0-9", 1}, {"Others", 2}, {"Ñ", 1}}},
        {2, {{"0-9", 3}, {"B", 1}, {"Ñ", 1}, {"Others", 1}, {"Z", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GroupByMode(c.mode);
        EXPECT_EQ(ShownGroups(), c.shown);
        EXPECT_TRUE(panelGroups->gameObject()->activeSelf());
        EXPECT_FALSE(panelImages->gameObject()->activeSelf());
        EXPECT_EQ(Group("Others")->indexNumber, 28) << "right after the last letter";
        EXPECT_EQ(Group("Others")->gameObject()->GetSiblingIndex(), 28);
    }
    EXPECT_EQ(Group("0-9")->groupElementsCount->text(), "3 elements");
    EXPECT_EQ(Group("Z")->groupElementsCount->text(), "1 element");
    // Hidden groups are left out of the centre: five shown give 2.5, rounded up to 3, less one.
    EXPECT_EQ(carousel->centerGroupsButton, 2) << "five shown groups";

    // Leaving the grouping must also clear each element's link to its group, or the elements would
    // still count as members of a group that is no longer shown.
    GroupByMode(0);
    EXPECT_TRUE(ShownGroups().empty());
    EXPECT_TRUE(panelImages->gameObject()->activeSelf());
    EXPECT_FALSE(panelGroups->gameObject()->activeSelf());
    for (auto& element : carousel->elements) EXPECT_FALSE(element->actualGroup);
}

// The neighbours are the nearest groups that are shown, not the adjacent letters: A has 0-9 on its
// left and B on its right. They are the group objects themselves, moved into the element row, so
// they must return to their old places before another group opens.
TEST_F(CarouselPanelsTest, OpeningAGroupShowsItsElementsBetweenItsNeighbours) {
    Start({{"apple", ""}, {"Banana", ""}, {"7 Seas", ""}, {"avocado", ""}, {"Cherry", ""}});
    GroupByMode(1);
    Group("A")->OpenGroup_Click();
    EXPECT_EQ(Row(), (std::vector<std::string>{"0-9", "apple", "avocado", "B"}));
    EXPECT_TRUE(panelImages->gameObject()->activeSelf());
    EXPECT_FALSE(panelGroups->gameObject()->activeSelf());
    EXPECT_EQ(carousel->actualDisplayingGroup.Get(), Group("A"));
    // The width counts all five elements of the carousel and two more places for the ends, 340 * 7
    // = 2380, although only two elements are shown.
    EXPECT_FLOAT_EQ(row->sizeDelta().x, 340.0f * (5 + 2));

    // The end button opens its own group, which goes back to the group row first.
    ASSERT_TRUE(Group("B")->button->Click());
    EXPECT_EQ(Row(), (std::vector<std::string>{"A", "Banana", "C"}));
    EXPECT_EQ(Group("0-9")->gameObject()->parent(), groupsRow->gameObject());
    EXPECT_EQ(Group("0-9")->gameObject()->GetSiblingIndex(), 0);
}

// With a single shown group there is nothing to borrow for either end, so both get a "Back"
// button. It carries a group component marked returnButton, and clicking it closes the open group
// instead of opening another.
TEST_F(CarouselPanelsTest, AGroupWithoutNeighboursGetsReturnButtonsThatCloseIt) {
    Start({{"7 Seas", ""}, {"8 Ball", ""}});
    GroupByMode(1);
    Group("0-9")->OpenGroup_Click();
    auto shown = Row();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.front(), "Back");
    EXPECT_EQ(shown.back(), "Back");
    auto* back = carousel->leftButton->GetComponent<Glidereel_Group>();
    ASSERT_TRUE(back && back->returnButton);
    ASSERT_TRUE(back->button->Click());
    // The end buttons are checked one frame after the click, once their removal has gone through.
    app.RunFrame(1.0 / 60);
    // The row lists both elements again although its panel is hidden, because Row reads the
    // children's own flags.
    EXPECT_EQ(Row(), (std::vector<std::string>{"7 Seas", "8 Ball"}));
    EXPECT_FALSE(carousel->leftButton);
    EXPECT_FALSE(carousel->rightButton);
    EXPECT_FALSE(carousel->actualDisplayingGroup);
    EXPECT_TRUE(panelGroups->gameObject()->activeSelf());
    EXPECT_FALSE(panelImages->gameObject()->activeSelf());
}

// Others comes last, so its left neighbour is the last shown letter, here Z, and its right end is
// a return button. The element with an empty title is listed as "Element".
TEST_F(CarouselPanelsTest, OpeningOthersTakesTheLastLetterGroupBeforeItNeverItself) {
    Start({{"¿Qué?", ""}, {"Zed", ""}, {"", ""}});
    GroupByMode(1);
    Group("Others")->OpenGroup_Click();
    EXPECT_EQ(Row(), (std::vector<std::string>{"Z", "¿Qué?", "Element", "Back"}));
    EXPECT_EQ(Group("Others")->elementsCount, 2) << "the empty title counts under Others";
}

TEST_F(CarouselPanelsTest, StartingOnTheGroupPanelGroupsAtOnce) {
    for (auto& spec : std::vector<ElementSpec>{{"apple", ""}, {"Banana", ""}}) Add(spec);
    Build(false, 0);
    // These fields must be set between Build and Finish, because the carousel reads them while it
    // starts. The dropdown then has to show the same mode, 1, that the groups were made with.
    carousel->startOnGroup = true;
    carousel->groupDropdownStartValue = 1;
    Finish();
    EXPECT_EQ(groupBy->value(), 1);
    EXPECT_EQ(ShownGroups(), (std::map<std::string, int>{{"A", 1}, {"B", 1}}));
    EXPECT_TRUE(panelGroups->gameObject()->activeSelf());
}

// A text matches when it occurs in the title or in the version. Characters such as ".", "(", "+"
// and "[" stand for themselves, so "a+b" finds only the version "a+b" and not the title "a.b". An
// empty text shows everything and leaves the result label empty.
TEST_F(CarouselPanelsTest, SearchMatchesTitlesAndVersionsLiterallyIgnoringCase) {
    struct Case {
        std::string text;
        std::string results;
        std::vector<std::string> shown;
    };
    Start({{"Banana", "1.0"}, {"a.b", "2.0"}, {"Ñandú", "beta"}, {"(paren", "a+b"}});
    const Case cases[] = {
        {"", "", {"Banana", "a.b", "Ñandú", "(paren"}},
        {"ban", "1 result", {"Banana"}},
        {"BANANA", "1 result", {"Banana"}},
        {".", "2 results", {"Banana", "a.b"}},  // "a.b", and the versions "1.0" and "2.0"
        {"ñan", "1 result", {"Ñandú"}},
        {"(", "1 result", {"(paren"}},
        {"a+b", "1 result", {"(paren"}},
        {"[", "No results", {}},
        {"BETA", "1 result", {"Ñandú"}},
        {"n\u0303and\u00fa", "1 result", {"Ñandú"}},  // a decomposed ñ finds the composed title
        {"NANDU", "No results", {}},              // an accent is not case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Search(c.text);
        EXPECT_EQ(results->text(), c.results);
        std::vector<std::string> shown;
        for (auto& element : carousel->elements)
            if (element->gameObject()->activeSelf()) shown.push_back(element->myCustomData->levelData);
        EXPECT_EQ(shown, c.shown);
        // The carousel keeps the text as it was typed, so even the decomposed query is stored
        // unchanged.
        EXPECT_EQ(carousel->lastText, c.text);
    }
    EXPECT_FLOAT_EQ(RowX(), 0) << "no results: the row stands at 0";
}

// Only shown elements count for the centring. Gamma stands at -340 as the last of three and at 0
// when it is the only match. When the search hides it, there is nothing to centre on and the row
// goes to 0.
TEST_F(CarouselPanelsTest, ASearchKeepsTheSelectionCentredOrParksTheRow) {
    Start({{"Alpha", ""}, {"Beta", ""}, {"Gamma", ""}}, 2);
    ASSERT_FLOAT_EQ(RowX(), -340);
    Search("a");  // all three still match
    Finish();
    EXPECT_FLOAT_EQ(RowX(), -340);
    Search("gam");
    Finish();
    EXPECT_FLOAT_EQ(RowX(), 0) << "one shown element, the selection, in the centre";
    Search("bet");
    Finish();
    EXPECT_FLOAT_EQ(RowX(), 0) << "the selection is hidden";
    EXPECT_EQ(carousel->activeButtons.size(), 1u);
}

// Only "Banana" contains "an", so group A disappears while the search holds. With "a" both groups
// return, but no group is shown before A, so its left end becomes a return button.
TEST_F(CarouselPanelsTest, SearchCountsOnlyMatchesInTheirGroups) {
    Start({{"apple", ""}, {"avocado", ""}, {"Banana", ""}});
    GroupByMode(1);
    Search("an");
    EXPECT_EQ(ShownGroups(), (std::map<std::string, int>{{"B", 1}}));
    EXPECT_EQ(results->text(), "1 result");
    Search("a");
    EXPECT_EQ(ShownGroups(), (std::map<std::string, int>{{"A", 2}, {"B", 1}}));
    Group("A")->OpenGroup_Click();
    EXPECT_EQ(Row(), (std::vector<std::string>{"Back", "apple", "avocado", "B"}));
}

// Versions compare as text, so "10" comes between "1" and "2" and puts Apple before banana. Equal
// versions fall back to the title order. In both modes elementPos must follow the new sibling
// order, since the row position is worked out from it.
TEST_F(CarouselPanelsTest, OrderingSortsByTitleOrByVersionThenTitle) {
    struct Case {
        int mode;
        std::vector<std::string> order;
        std::string log;
    };
    Start({{"zeta", "2"}, {"Apple", "10"}, {"ñu", "2"}, {"nube", "1"}, {"banana", "2"}, {"10 Pins", "1"}});
    const Case cases[] = {
        // Language-neutral collation: digits first, case and accents only after the letters.
        {0, {"10 Pins", "Apple", "banana", "ñu", "nube", "zeta"}, "Ordering by Title"},
        {1, {"10 Pins", "nube", "Apple", "banana", "ñu", "zeta"}, "Ordering by Version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        orderBy->SetValue(c.mode);
        EXPECT_EQ(Row(), c.order);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(row->gameObject()->children()[i]->GetComponent<MyCustomElementUI>()->elementPos,
                      static_cast<int>(i));
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), c.log), logLines.end());
    }
    Finish();
    auto* selected = carousel->SelectedElement();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->myCustomData->levelData, "zeta");
    EXPECT_EQ(carousel->selectedElementPos, 5);
    // For six elements the centre index is 2, and an even count shifts the row by half a step.
    // Position 5 therefore gives 340 * (2 - 5) + 170 = -850.
    EXPECT_FLOAT_EQ(RowX(), 340.0f * (2 - 5) + 170) << "the selection stays centred where it moved to";
}

// FirstCharacterUpper gives an empty string for empty or malformed input instead of failing. "½"
// is a number but not a digit, so it does not start a digit group.
TEST(UnicodeTextTest, FirstCharactersDigitsAndCaselessSearch) {
    EXPECT_EQ(UnicodeText::FirstCharacterUpper("ñandú"), "Ñ");
    EXPECT_EQ(UnicodeText::FirstCharacterUpper("élan"), "É");
    EXPECT_EQ(UnicodeText::FirstCharacterUpper("¿Qué?"), "¿");
    EXPECT_EQ(UnicodeText::FirstCharacterUpper(""), "");
    EXPECT_EQ(UnicodeText::FirstCharacterUpper("\xff"), "") << "malformed";
    EXPECT_TRUE(UnicodeText::StartsWithDigit("7 Seas"));
    EXPECT_TRUE(UnicodeText::StartsWithDigit("٣"));
    EXPECT_FALSE(UnicodeText::StartsWithDigit("Seven"));
    EXPECT_FALSE(UnicodeText::StartsWithDigit("½"));
    // "ß" folds to "ss", which makes the two texts differ in length, so comparing them character
    // by character would miss this match.
    EXPECT_TRUE(UnicodeText::ContainsIgnoreCase("STRASSE", "straße"));
    EXPECT_TRUE(UnicodeText::ContainsIgnoreCase("anything", ""));
    EXPECT_FALSE(UnicodeText::ContainsIgnoreCase("abc", ".*"));
    // The letters decide first: b comes before z, whatever the accent on the n. Only when the
    // letters are equal, as in the next line, does the accent put "ñ" after "n".
    EXPECT_LT(UnicodeText::Compare("ñb", "nz"), 0) << "the accent weighs less than the letters";
    EXPECT_LT(UnicodeText::Compare("n", "ñ"), 0);
    EXPECT_LT(UnicodeText::Compare("apple", "Banana"), 0);
    EXPECT_LT(UnicodeText::Compare("10", "Apple"), 0);
    EXPECT_EQ(UnicodeText::Compare("same", "same"), 0);
}

// Titles and queries are compared in their composed form (NFC): a decomposed accent is the same
// letter as a composed one.
TEST(UnicodeTextTest, DecomposedAndComposedSpellingsAreOneText) {
    const std::string composedE = "\u00e9", decomposedE = "e\u0301";
    const std::string composedN = "\u00f1", decomposedN = "n\u0303";
    EXPECT_EQ(UnicodeText::FirstCharacterUpper(decomposedN + "u"), "\u00d1");
    EXPECT_EQ(UnicodeText::FirstCharacterUpper(decomposedE + "lan"), "\u00c9");
    EXPECT_TRUE(UnicodeText::ContainsIgnoreCase("Caf" + composedE, "caf" + decomposedE));
    EXPECT_TRUE(UnicodeText::ContainsIgnoreCase("Caf" + decomposedE, "CAF" + composedE));
    // Composing does not remove the accent: "é" and "e" remain different letters, so the plain
    // title is not found.
    EXPECT_FALSE(UnicodeText::ContainsIgnoreCase("Cafe", "caf" + decomposedE));
    EXPECT_EQ(UnicodeText::Compare(decomposedN + "a", composedN + "a"), 0);
}

}  // namespace
