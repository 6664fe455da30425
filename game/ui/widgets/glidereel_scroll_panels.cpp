// The carousel's optional panels: search, order and letter groups.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/glidereel_utilities.h"
#include "game/ui/widgets/unicode_text.h"

namespace {
// Runs the carousel's grouping, search and ordering over two rows, one of elements and one of
// group buttons. GroupBy_Click gives each element a group, ShowElementsFromGroup opens one group
// with a button at each end of its row, SearchElements_Click filters and recounts, and
// OrderBy_Click sorts. They share groups, actualDisplayingGroup, leftButton and rightButton, and
// each element's actualGroup. A neighbouring group can be lent to the element row as an end
// button, so PutGroupsBack has to run before the ends are chosen anew. CreateGroups must have
// filled groups before elements can be assigned.
const std::string kDigitsGroup = "0-9";
const std::string kOthersGroup = "Others";

// Null for a missing element as well as for an element without data; callers then use empty text,
// so such an element still takes part in sorting and search.
const MyCustomData* DataOf(const MyCustomElementUI* element) {
    return element ? element->myCustomData.Get() : nullptr;
}
}  // namespace

// Builds 29 buttons when each one can be made: "0-9" at 0, the 27 letters at 1 to 27 and "Others"
// at 28. ShowElementsFromGroup steps through groups by indexNumber, so the order of the make calls
// and the numbers passed must stay in step. Without the row or the template the list stays empty
// and AssignToGroup can only warn.
void Glidereel_Scroll::CreateGroups() {
    groups.clear();
    auto* row = parentGroupsList.Get();
    if (!row || !btnGroup) return;
    auto make = [&](const std::string& name, int index) {
        engine::GameObject* object = engine::Instantiate(btnGroup, row->gameObject());
        auto* group = object ? object->GetComponent<Glidereel_Group>() : nullptr;
        if (!group) {
            engine::Log::Warning("Group button template without a group");
            if (object) engine::DestroyImmediate(object);
            return;
        }
        group->SetGroupName(name);
        group->indexNumber = index;
        groups.emplace_back(group);
    };
    make(kDigitsGroup, 0);
    const auto& letters = Glidereel_Utilities::ABC();
    for (size_t i = 0; i < letters.size(); ++i) make(letters[i], static_cast<int>(i) + 1);
    // Right after the last letter, so the group row's places and indexNumber agree.
    make(kOthersGroup, static_cast<int>(letters.size()) + 1);
    SizeGroupRow(static_cast<int>(groups.size()));
}

void Glidereel_Scroll::SizeGroupRow(int groupCount) {
    if (auto* row = parentGroupsList.Get())
        row->SetSizeDelta({(elementsHorizontalSize + groupsSeparation) * static_cast<float>(groupCount),
                           elementsVerticalSize});
}

// Reads each group's own active flag, so the count does not depend on whether the panel around the
// groups is shown.
int Glidereel_Scroll::ShownGroupCount() const {
    int shown = 0;
    for (auto& group : groups)
        if (group && group->gameObject()->activeSelf()) ++shown;
    return shown;
}

// Takes home any group lent to the element row as an end button, then restores the order. Rising
// indexNumber order matters: each group is placed after the lower ones have settled, so a later
// move does not shift them.
void Glidereel_Scroll::PutGroupsBack() {
    auto* row = parentGroupsList.Get();
    if (!row) return;
    for (auto& group : groups) {
        auto* g = group.Get();
        if (!g) continue;
        if (g->gameObject()->parent() != row->gameObject()) g->gameObject()->SetParent(row->gameObject());
        g->gameObject()->SetSiblingIndex(g->indexNumber);
    }
}

Glidereel_Group* Glidereel_Scroll::AsReturnButton(engine::GameObject* object) {
    auto* group = object ? object->GetComponent<Glidereel_Group>() : nullptr;
    return group && group->returnButton ? group : nullptr;
}

// Acts only on buttons made from the return template. A letter group lent as an end button is left
// alone along with its reference, because it still belongs to groups and goes home through
// PutGroupsBack.
void Glidereel_Scroll::DestroyIfReturnButton(engine::Ref<engine::GameObject>& end) {
    engine::GameObject* object = end.Get();
    if (!AsReturnButton(object)) return;
    // Out of the row at once; the object itself goes at the end of the frame.
    object->SetActive(false);
    engine::Destroy(object);
    end.Reset();
}

void Glidereel_Scroll::DestroyReturnButtons() {
    DestroyIfReturnButton(leftButton);
    DestroyIfReturnButton(rightButton);
}

// A selection that is hidden or missing gives nothing to snap to, so the row goes back to its
// start instead.
void Glidereel_Scroll::SnapToShownSelection() {
    if (IsShown(SelectedElement()))
        RestartSnap();
    else
        SetRowX(parentImagesList.Get(), 0);
    ShowVisibleActiveButtons();
}

// Clears the old ends and groups first, then assigns anew, and leaves the final counts and
// visibility to SearchElements_Click, so a search text already typed still applies under the new
// grouping.
void Glidereel_Scroll::GroupBy_Click() {
    auto* grouping = GroupByDropDown.Get();
    if (!grouping) return;
    DestroyReturnButtons();
    for (auto& group : groups)
        if (auto* g = group.Get()) g->ResetGroup();
    PutGroupsBack();
    int mode = grouping->value();
    if (mode == 0) {
        engine::Log::Info("No grouping");
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeIn();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeOut();
        // With no group on the elements and none displayed, the two compare equal in
        // SearchElements_Click, which is how every match gets shown when grouping is off.
        for (auto& element : elements)
            if (auto* e = element.Get()) e->actualGroup.Reset();
        actualDisplayingGroup.Reset();
        RefreshSelectedPos();
    } else if (mode == 1 || mode == 2) {
        engine::Log::Info("Showing groups");
        for (auto& element : elements)
            if (auto* e = element.Get()) AssignToGroup(e, e->gameObject());
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeOut();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeIn();
        SetRowX(parentGroupsList.Get(), 0);
    }
    RefreshSelectedPos();
    SearchElements_Click();
    SnapToShownSelection();
}

// Mode 1 groups by the title text, any other nonzero mode by the version text. The key comes from
// the text component, not from myCustomData, so the texts must be filled in first. For example "9
// Lives" goes to "0-9", "moon" to "M", and "#1" to "Others" because no group is called "#". In
// mode 0 the object is simply shown and no group is set.
void Glidereel_Scroll::AssignToGroup(MyCustomElementUI* elementData, engine::GameObject* buttonObject) {
    if (!elementData) return;
    int mode = GroupByDropDown ? GroupByDropDown->value() : 0;
    if (mode == 0) {
        if (buttonObject) buttonObject->SetActive(true);
        RecalculateActiveButtonsAndSize();
        return;
    }
    engine::Text* keyText = mode == 1 ? elementData->title.Get() : elementData->version.Get();
    std::string shown = keyText ? keyText->GetParsedText() : std::string();
    auto find = [&](const std::string& name) -> Glidereel_Group* {
        for (auto& group : groups)
            if (group && !group->returnButton && group->groupName == name) return group.Get();
        return nullptr;
    };
    Glidereel_Group* target = nullptr;
    if (UnicodeText::StartsWithDigit(shown)) {
        target = find(kDigitsGroup);
    } else {
        // An empty key text has no letter: it goes to "Others".
        std::string key = UnicodeText::FirstCharacterUpper(shown);
        if (!key.empty()) target = find(key);
    }
    if (!target) target = find(kOthersGroup);
    if (!target) {
        engine::Log::Warning("No letter groups to assign the element to");
        return;
    }
    elementData->actualGroup = target;
    target->IncreaseElementsCount(true);
    // Counted after the target's count went up, so the row's width and centre index take in
    // whatever that call changed.
    int shownGroups = ShownGroupCount();
    SizeGroupRow(shownGroups);
    centerGroupsButton = CenterIndexFor(shownGroups);
}

// Opens a group, or goes back to the group row when the button is a return button. The steps
// depend on order: lent groups go home, old ends go, the group's elements are shown and sorted,
// new ends are added, and the search then hides what does not match.
void Glidereel_Scroll::ShowElementsFromGroup(Glidereel_Group* group) {
    if (!group) return;
    PutGroupsBack();
    if (group->returnButton) {
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeOut();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeIn();
        // This may destroy the very button passed in. The object lasts until the end of the frame,
        // and group is not used after this.
        DestroyReturnButtons();
        actualDisplayingGroup.Reset();
        SetRowX(parentGroupsList.Get(), 0);
        return;
    }
    actualDisplayingGroup = group;
    DestroyReturnButtons();
    // DestroyReturnButtons leaves references to lent groups in place. They must be dropped before
    // OrderBy_Click, which would otherwise move those groups as if they were still the ends.
    leftButton.Reset();
    rightButton.Reset();
    // Counts the group's elements whatever the search text is. Zero means the group is empty, and
    // the group row is shown again instead.
    int shown = 0;
    for (auto& element : elements) {
        auto* e = element.Get();
        if (!e) continue;
        bool inGroup = e->actualGroup.Get() == group;
        e->gameObject()->SetActive(inGroup);
        if (inGroup) ++shown;
    }
    if (shown > 0) {
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeIn();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeOut();
        OrderBy_Click();
        auto* row = parentImagesList.Get();
        // Moves the neighbouring group's own button into the element row, or makes a return button
        // when there is no neighbour. Without a row or a return template the end stays empty.
        auto endButton = [&](Glidereel_Group* neighbour) -> engine::GameObject* {
            if (!row) return nullptr;
            if (neighbour) {
                neighbour->gameObject()->SetParent(row->gameObject());
                return neighbour->gameObject();
            }
            engine::GameObject* made = btnReturn ? engine::Instantiate(btnReturn, row->gameObject()) : nullptr;
            if (made && vertical)
                made->transform()->SetLocalRotation(engine::Quaternion::Euler({0, 0, -90.0f}));
            return made;
        };
        const int count = static_cast<int>(groups.size());
        Glidereel_Group* before = nullptr;
        // Looks for the nearest lower group with elements. From "C" at 3 it tries 2, 1 and 0 and
        // stops at the first with a count above zero; from "0-9" the loop does not run and the
        // left end becomes a return button. The counts are those of the last recount, as this
        // method's own search comes later.
        for (int i = std::min(group->indexNumber - 1, count - 1); i >= 0 && !before; --i)
            if (groups[static_cast<size_t>(i)] && groups[static_cast<size_t>(i)]->elementsCount > 0)
                before = groups[static_cast<size_t>(i)].Get();
        leftButton = endButton(before);
        if (leftButton) leftButton->SetSiblingIndex(0);
        Glidereel_Group* after = nullptr;
        if (count - 1 - group->indexNumber >= 2)
            for (int i = std::max(group->indexNumber + 1, 0); i < count && !after; ++i)
                if (groups[static_cast<size_t>(i)] && groups[static_cast<size_t>(i)]->elementsCount > 0)
                    after = groups[static_cast<size_t>(i)].Get();
        rightButton = endButton(after);
        if (rightButton) rightButton->SetAsLastSibling();
    } else {
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeOut();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeIn();
        actualDisplayingGroup.Reset();
        PutGroupsBack();
    }
    // Has to follow the loop that showed the whole group, so that elements not matching the search
    // text are hidden again.
    SearchElements_Click();
    RecalculateActiveButtonsAndSize();
    if (IsShown(SelectedElement())) {
        RefreshSelectedPos();
        RestartSnap();
    } else {
        // No position matches -1, so a later tap on the same element selects it again instead of
        // opening it.
        selectedElementPos = -1;
        SetRowX(parentImagesList.Get(), 0);
    }
    ShowVisibleActiveButtons();
}

// Rebuilds the group counts from zero on each call, so it can be repeated without counting an
// element twice. Without a search field it returns before touching counts or visibility.
void Glidereel_Scroll::SearchElements_Click() {
    auto* field = searchInputField.Get();
    if (!field) return;
    const std::string text = field->text();
    for (auto& group : groups)
        if (auto* g = group.Get()) {
            g->SetElementsCount(0);
            g->gameObject()->SetActive(false);
        }
    int matches = 0;
    for (auto& element : elements) {
        auto* e = element.Get();
        if (!e) continue;
        const MyCustomData* data = DataOf(e);
        // The search text is plain text, never a pattern.
        bool match = UnicodeText::ContainsIgnoreCase(data ? data->levelData : "", text) ||
                     UnicodeText::ContainsIgnoreCase(data ? data->versionData : "", text);
        if (!match) {
            e->gameObject()->SetActive(false);
            continue;
        }
        ++matches;
        // Shows a match only if it belongs to the displayed group, or if both are none. A match in
        // another group is not shown here but still adds to that group's count and to the total.
        if (e->actualGroup == actualDisplayingGroup) e->gameObject()->SetActive(true);
        if (auto* g = e->actualGroup.Get()) g->IncreaseElementsCount(true);
    }
    RecalculateActiveButtonsAndSize();
    RefreshSelectedPos();
    centerGroupsButton = CenterIndexFor(ShownGroupCount());
    auto* results = searchNumResults.Get();
    // An empty search shows no number, whatever was counted.
    if (text.empty()) {
        if (results) results->SetText("");
    } else if (matches == 1) {
        if (results) results->SetText("1 result");
    } else if (matches == 0) {
        if (results) results->SetText("No results");
        SetRowX(parentImagesList.Get(), 0);
    } else if (results) {
        results->SetText(std::to_string(matches) + " results");
    }
    // The grouping methods call this too, with the text unchanged. Remembering the last text keeps
    // those calls from moving the row here; they place it themselves.
    if (text != lastText) {
        lastText = text;
        auto* selected = SelectedElement();
        if (IsShown(selected) && selected->actualGroup == actualDisplayingGroup)
            RestartSnap();
        else if (selected && !selected->gameObject()->activeSelf())
            SetRowX(parentImagesList.Get(), 0);
    }
    ShowVisibleActiveButtons();
}

// Sorts all elements, hidden ones included, by the data and not by the shown texts. Mode 0 sorts
// by levelData, mode 1 by versionData and then levelData; any other value keeps the present order.
// The sort is stable, so equal elements stay in list order.
void Glidereel_Scroll::OrderBy_Click() {
    auto* ordering = OrderByDropDown.Get();
    if (!ordering) return;
    int mode = ordering->value();
    std::vector<MyCustomElementUI*> order;
    for (auto& element : elements)
        if (auto* e = element.Get()) order.push_back(e);
    auto level = [](const MyCustomElementUI* e) {
        const MyCustomData* data = DataOf(e);
        return data ? data->levelData : std::string();
    };
    auto version = [](const MyCustomElementUI* e) {
        const MyCustomData* data = DataOf(e);
        return data ? data->versionData : std::string();
    };
    if (mode == 0) {
        engine::Log::Info("Ordering by Title");
        std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            return UnicodeText::Compare(level(a), level(b)) < 0;
        });
    } else if (mode == 1) {
        engine::Log::Info("Ordering by Version");
        std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            // Level only breaks ties: version and level pairs (1, Bee), (2, Ace), (1, Ant) come
            // out as Ant, Bee, Ace.
            int byVersion = UnicodeText::Compare(version(a), version(b));
            if (byVersion != 0) return byVersion < 0;
            return UnicodeText::Compare(level(a), level(b)) < 0;
        });
    }
    // elementPos starts at 0 for the first element and leaves out the end buttons. With a left
    // button in the row, that element has elementPos 0 but sibling index 1.
    if (mode == 0 || mode == 1)
        for (size_t i = 0; i < order.size(); ++i) {
            order[i]->elementPos = static_cast<int>(i);
            order[i]->gameObject()->SetSiblingIndex(static_cast<int>(i));
        }
    // Numbering the elements from 0 pushed the left button out of first place, so both ends are
    // set again afterwards.
    if (auto* left = leftButton.Get()) left->SetSiblingIndex(0);
    if (auto* right = rightButton.Get()) right->SetAsLastSibling();
    if (auto* panel = panelGroups.Get(); panel && panel->gameObject()->activeInHierarchy())
        if (auto* row = parentGroupsList.Get())
            for (auto& group : groups)
                if (auto* g = group.Get(); g && g->gameObject()->parent() == row->gameObject())
                    g->gameObject()->SetSiblingIndex(g->indexNumber);
    RecalculateActiveButtonsAndSize();
    RefreshSelectedPos();
    SnapToShownSelection();
}
