/*
 * Checks how the carousel turns a selection into a row position, colour and scale fades, a
 * background change and notifications. Selections arrive by id, step button, tap, drag or random
 * choice; the id changes at once, while the snap and the fades run over the following frames. The
 * tests therefore check ids right after an action and positions only after Finish. Elements stand
 * 340 apart, and row x is the offset that brings the selected one to the centre. Later tests cover
 * missing or removed elements, a destroyed carousel, hidden content and the vertical layout.
 */
#include "game/ui/widgets/glidereel_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "engine/ui/layout_element.h"
#include "game/ui/widgets/glidereel_group.h"
#include "tests/game/ui/widgets/carousel_fixture.h"

using carouseltest::CarouselFixture;

namespace {

// A carousel that makes its own elements after the base has started, and loads each background
// over a few frames, as the homepage's world carousel does.
class OwnElementsCarousel : public Glidereel_Scroll {
public:
    // Must be filled after Build and before Finish, because Restart reads it once to make the
    // elements.
    std::vector<std::string> ids;
    // Counts the calls of SetBackgroundSprite, so a test can tell one load per selection from
    // repeated ones.
    int backgroundLoads = 0;

    // The base start runs first, then the new objects go into buttons, and UpdateAll builds
    // elements from that list. Only after that can the start element be taken from elements.
    void Restart() override {
        Glidereel_Scroll::Restart();
        for (auto& id : ids) {
            auto* object = engine::Instantiate(imageElementUI, parentImagesList->gameObject());
            auto* element = object->GetComponent<MyCustomElementUI>();
            // The id has to be stored before UpdateTextsData, which shows the stored data as text.
            element->myCustomData->levelData = id;
            element->UpdateTextsData();
            // The preferred size gives each new object the same place in the row that the
            // carousel's own position arithmetic uses.
            auto* layout = object->GetComponent<engine::LayoutElement>();
            layout->SetPreferredWidth(elementsHorizontalSize);
            layout->SetPreferredHeight(elementsVerticalSize);
            buttons.emplace_back(object);
        }
        // Set before UpdateAll, which places the row around the selected id. An id of -1 would
        // leave the row at 0.
        selectedElementID = 0;
        UpdateAll();
        // With no ids the list stays empty, and front() on it would be undefined, so the start
        // element is then left unset.
        if (!elements.empty()) selectedElementAtStart = elements.front();
        if (!selectRandomAtStart) StartCoroutine(IE_InitializeWithElement());
    }

protected:
    // The sprite gets its name before the first wait, so it belongs to the element that was
    // selected when the load began, even if the selection moves on during the two frames. There
    // must be a selected element at the call.
    engine::Coroutine SetBackgroundSprite() override {
        ++backgroundLoads;
        auto picture = std::make_shared<engine::Sprite>();
        picture->name = "background of " + SelectedElement()->myCustomData->levelData;
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        backgroundImage->SetSprite(picture);
    }
};

// Works on the plain scene without the group and search panels. The helpers turn scene objects
// into points for injected clicks and drags, and count log lines.
class CarouselTest : public CarouselFixture {
protected:
    void SetUp() override {
        CarouselFixture::SetUp();
        MakeScene();
    }
    // The carousel with count elements, started on start and settled.
    void Start(int count, int start = 0) {
        AddMany(count);
        Build(false, start);
        Finish();
    }
    // The middle between two opposite corners is the centre wherever the pivot lies. Drags start
    // here so that they land on the scroll area.
    engine::Vector2 ScrollCentre() const {
        std::array<engine::Vector3, 4> corners;
        scroll->rectTransform()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    engine::Vector2 CentreOf(const MyCustomElementUI* element) const {
        auto p = element->transform()->position();
        return {p.x, p.y};
    }
    // Counts whole lines equal to the text since the test began. To show that an action logs
    // nothing new, take the count before it and compare afterwards.
    int Logged(const std::string& line) const {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }
};

// With an odd count the middle element is centred at x = 0; with an even count the positions shift
// by half a step. For four elements the centre index is 1, so position 0 needs 340 * (1 - 0) + 170
// = 510 and position 3 needs -510. The bound of 680 lies beyond both, so the clamp never cuts off
// a target.
TEST_F(CarouselTest, EachElementSnapsToTheCentreAndTheRowIsClampedAroundIt) {
    struct Case {
        int count;
        std::vector<float> targets;  // per position
        float bound;
        float initialX;
        int centre;
    };
    const Case cases[] = {
        {1, {0}, 0, 0, 0},
        {3, {340, 0, -340}, 340, 0, 1},
        {4, {510, 170, -170, -510}, 680, 120, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The children are copied first, because DestroyImmediate changes the list being walked.
        // The old carousel goes too, so each case starts with one carousel and only its own
        // elements.
        for (auto& child : std::vector(row->gameObject()->children())) engine::DestroyImmediate(child.get());
        if (carousel) engine::DestroyImmediate(carousel);
        Start(c.count);
        EXPECT_EQ(carousel->centerButton, c.centre);
        for (int pos = 0; pos < c.count; ++pos) {
            carousel->SelectButtonByID_Click(pos);
            Finish();
            EXPECT_FLOAT_EQ(RowX(), c.targets[static_cast<size_t>(pos)]) << "position " << pos;
            EXPECT_NEAR(CentreOf(ElementAt(pos)).x, centerMarker->position().x, 0.01f)
                << "the selection stands on the centre marker";
        }
        // A row thrown far outside comes back to the bound within one frame, on either side.
        carousel->parentImagesList->SetAnchoredPosition({5000, 0});
        app.RunFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(RowX(), c.bound);
        carousel->parentImagesList->SetAnchoredPosition({-5000, 0});
        app.RunFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(RowX(), -c.bound);
        // Recalculating puts the row at its initial position and not at the selection, so a caller
        // that wants the selection centred has to snap again.
        carousel->RecalculateActiveButtonsAndSize();
        EXPECT_FLOAT_EQ(RowX(), c.initialX);
        EXPECT_FLOAT_EQ(row->sizeDelta().x, 340.0f * static_cast<float>(c.count));
    }
}

// The centre is half the count, rounded, less one: 5 gives 2.5, then 3, then 2. Rounding halves to
// the even number would give 1 for five elements and -1 for a single one. An empty list gives -1,
// which is not a valid index.
TEST_F(CarouselTest, TheCentreIndexRoundsHalvesAwayFromZero) {
    const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}};
    for (auto [count, centre] : cases) EXPECT_EQ(Glidereel_Scroll::CenterIndexFor(count), centre) << count;
}

TEST_F(CarouselTest, TwoElementsAtTheSameDistanceGoToTheLaterOne) {
    Start(4, 0);
    row->SetAnchoredPosition({0, 0});  // elements 1 and 2 stand 170 either side of the centre
    // Element 1 needs x = 170 and element 2 needs -170, so from 0 both are equally far away.
    carousel->LerpToNearestButton();
    EXPECT_EQ(carousel->selectedElementID, 2);
    Finish();
    EXPECT_FLOAT_EQ(RowX(), -170);
}

TEST_F(CarouselTest, TheStepButtonsWrapAround) {
    Start(3, 0);
    struct Step {
        engine::Button* button;
        int expected;
    };
    // The ids are checked straight after each click: left from 0 goes to 2, and right from 2 goes
    // back to 0.
    const Step steps[] = {{left, 2}, {right, 0}, {right, 1}, {right, 2}, {right, 0}, {left, 2}, {left, 1}};
    for (auto& step : steps) {
        ASSERT_TRUE(step.button->Click());
        EXPECT_EQ(carousel->selectedElementID, step.expected);
        Finish(0.1);
    }
    Finish();
    EXPECT_EQ(carousel->selectedElementPos, 1);
    EXPECT_FLOAT_EQ(RowX(), 0);
}

// The steps read the panel's state at each call, so showing the panel again is enough to make them
// work.
TEST_F(CarouselTest, StepButtonsWorkOnlyWhileTheElementPanelShows) {
    Start(3, 0);
    panelImages->gameObject()->SetActive(false);
    carousel->SelectUpOrRightButton_Click();
    EXPECT_EQ(carousel->selectedElementID, 0);
    panelImages->gameObject()->SetActive(true);
    carousel->SelectUpOrRightButton_Click();
    EXPECT_EQ(carousel->selectedElementID, 1);
}

// Covers a change from element 0 to element 2 and then a repeat of the same selection. A repeat
// still has to snap, because the row may have been moved, but it must not raise the callback,
// write the log line or fade the background.
TEST_F(CarouselTest, ASelectionFadesTheOldElementOutAndTheNewOneInAndChangesTheBackground) {
    Start(3, 0);
    int raised = 0;
    carousel->onSelectionChanged = [&] { ++raised; };
    EXPECT_EQ(ElementAt(0)->image->color(), Glidereel_Scroll::kWhite);
    EXPECT_EQ(ElementAt(0)->transform()->localScale(), carousel->selectedScale);
    EXPECT_EQ(background->sprite->name, "E0");

    carousel->SelectButtonByID_Click(2);
    Finish();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ElementAt(0)->image->color(), Glidereel_Scroll::kGrey);
    EXPECT_EQ(ElementAt(0)->title->color(), Glidereel_Scroll::kGrey);
    EXPECT_EQ(ElementAt(0)->transform()->localScale(), carousel->normalScale);
    EXPECT_EQ(ElementAt(2)->image->color(), Glidereel_Scroll::kWhite);
    EXPECT_EQ(ElementAt(2)->version->color(), Glidereel_Scroll::kWhite);
    EXPECT_EQ(ElementAt(2)->transform()->localScale(), carousel->selectedScale);
    EXPECT_EQ(background->sprite->name, "E2");
    EXPECT_FLOAT_EQ(background->color().a, 1);
    EXPECT_EQ(title->text(), "E2");
    EXPECT_EQ(versionText->text(), "v2") << "later selections show the bare version text";

    // The same element again: the snap runs, nothing else.
    int changes = Logged("Selection changed");
    // Moves the row away from its target of -340, so that the repeated selection has something to
    // correct.
    row->SetAnchoredPosition({100, 0});
    carousel->SelectButtonByID_Click(2);
    // One frame is enough to tell: a background fade that had started would already show in the
    // alpha.
    app.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(background->color().a, 1) << "no background change";
    Finish();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Logged("Selection changed"), changes);
    EXPECT_FLOAT_EQ(RowX(), -340);
}

// Each selection comes while the earlier fades are still running. Element fades must all reach
// their end, or an element passed on the way would stay half lit or half scaled. Background
// changes replace each other, so only the last picture, E3, has to remain.
TEST_F(CarouselTest, QuickChangesFinishEveryElementFadeButOnlyTheNewestBackground) {
    Start(4, 0);
    carousel->SelectButtonByID_Click(1);
    app.RunFrames(3);
    carousel->SelectButtonByID_Click(2);
    app.RunFrames(3);
    carousel->SelectButtonByID_Click(3);
    app.RunFrame(1.0 / 60);
    // Makes sure the fades really overlap; if element 1 were already finished, the checks below
    // would prove little.
    EXPECT_LT(ElementAt(1)->image->color().r, 1.0f) << "still fading";
    Finish();
    for (int id : {0, 1, 2}) {
        EXPECT_EQ(ElementAt(id)->image->color(), Glidereel_Scroll::kGrey) << id;
        EXPECT_EQ(ElementAt(id)->transform()->localScale(), carousel->normalScale) << id;
    }
    EXPECT_EQ(ElementAt(3)->image->color(), Glidereel_Scroll::kWhite);
    EXPECT_EQ(background->sprite->name, "E3");
    EXPECT_FLOAT_EQ(background->color().a, 1);
}

// The start selection takes its own path: it writes "Version: v1", while a later selection writes
// the bare text. It must also record itself as the previous selection, so that tapping the start
// element counts as a repeat and not as a change.
TEST_F(CarouselTest, TheStartElementShowsItsVersionWithAPrefix) {
    AddMany(3);
    Build(false, 1);
    Finish();
    EXPECT_EQ(carousel->selectedElementID, 1);
    EXPECT_EQ(title->text(), "E1");
    EXPECT_EQ(versionText->text(), "Version: v1");
    EXPECT_FLOAT_EQ(RowX(), 0);
    EXPECT_EQ(carousel->previousSelectedButton, 1) << "the start counts as the current selection";
    EXPECT_EQ(imagesFader->fadeIns, 1);
    EXPECT_FLOAT_EQ(imagesFader->fadeTime, 0.2f);
    EXPECT_TRUE(carousel->active);
}

TEST_F(CarouselTest, ADerivedCarouselAddsItsElementsAfterTheBaseHasStarted) {
    auto* own = Build<OwnElementsCarousel>(false);
    // The template and the ids are set before the first frame, because Restart uses both to make
    // the elements.
    own->imageElementUI = *app.FindTemplate("Element");
    own->ids = {"w0", "w1", "w2"};
    Finish();
    ASSERT_EQ(own->elements.size(), 3u);
    EXPECT_EQ(own->selectedElementID, 0);
    EXPECT_EQ(title->text(), "w0");
    EXPECT_FLOAT_EQ(RowX(), 340);
    EXPECT_EQ(background->sprite->name, "background of w0");
    EXPECT_FLOAT_EQ(background->color().a, 1);
    ASSERT_TRUE(right->Click());
    Finish();
    EXPECT_EQ(background->sprite->name, "background of w1");
    // One load for the start element and one for the step to the next.
    EXPECT_EQ(own->backgroundLoads, 2);
    EXPECT_FLOAT_EQ(RowX(), 0);
}

// Id 99 matches none of the three elements, so no start element is assigned. The carousel logs
// this once and picks at random, and the choice must lie from 0 to 2.
TEST_F(CarouselTest, AMissingStartElementFallsBackToARandomOne) {
    AddMany(3);
    Build(false, 99);
    Finish();
    EXPECT_GE(carousel->selectedElementID, 0);
    EXPECT_LT(carousel->selectedElementID, 3);
    EXPECT_EQ(Logged("No start element assigned to the carousel: a random one is selected"), 1);
}

// A fixed seed before each pick makes the run repeatable. Over 60 seeds every id has to turn up,
// which would fail if the random range stopped short of the last element.
TEST_F(CarouselTest, ARandomStartCanPickEveryElementTheLastIncluded) {
    Start(3, 0);
    std::set<int> picked;
    for (uint64_t seed = 0; seed < 60; ++seed) {
        engine::Random::InitState(seed);
        carousel->SelectRandom();
        picked.insert(carousel->selectedElementID);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
    // Lets the snaps and fades started by the picks run out before the test ends.
    Finish();
}

// With one element the random range holds only id 0, the smallest case in which a pick is
// possible.
TEST_F(CarouselTest, ARandomStartWithOneElementPicksIt) {
    AddMany(1);
    Build(true);
    Finish();
    EXPECT_EQ(carousel->selectedElementID, 0);
    EXPECT_EQ(ElementAt(0)->image->color(), Glidereel_Scroll::kWhite);
}

// The first tap on an unselected element only selects it; a tap on the selected one opens it and
// logs its title and version. The button must stay interactable after opening, or the third tap
// would not arrive. Tapping element 0 afterwards selects again and does not open.
TEST_F(CarouselTest, TappingTheSelectedElementOpensItAndKeepsItsButtonUsable) {
    Start(3, 0);
    ASSERT_TRUE(ElementAt(1)->button->Click());
    EXPECT_EQ(carousel->selectedElementID, 1);
    Finish();
    ASSERT_TRUE(ElementAt(1)->button->Click());
    EXPECT_EQ(Logged("LoadingScene: E1, Version: v1"), 1);
    EXPECT_TRUE(ElementAt(1)->button->IsInteractable());
    ASSERT_TRUE(ElementAt(1)->button->Click()) << "a third tap still reaches it";
    EXPECT_EQ(Logged("LoadingScene: E1, Version: v1"), 2);
    ASSERT_TRUE(ElementAt(0)->button->Click());
    EXPECT_EQ(carousel->selectedElementID, 0);
}

TEST_F(CarouselTest, ASecondaryClickSelectsTheElement) {
    Start(3, 0);
    // The click goes through the event system at a point on the screen. Element 1 stands 340 right
    // of the centre and is still visible, so it can be hit.
    Events().InjectClick(CentreOf(ElementAt(1)), engine::PointerButton::Right);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(carousel->selectedElementID, 1);
}

TEST_F(CarouselTest, SelectionsOutsideTheListAndUpdatesOfAnEmptyListAreIgnored) {
    Start(3, 1);
    // Valid ids run from 0 to 2, so 3 is the first one past the end. The selection must stay on 1
    // after each attempt.
    for (int id : {-1, 3, 1000}) {
        carousel->SelectButtonByID_Click(id);
        EXPECT_EQ(carousel->selectedElementID, 1) << id;
    }
    EXPECT_EQ(Logged("Carousel selection outside the list ignored: 3"), 1);

    carousel->buttons.clear();
    carousel->UpdateAll();
    EXPECT_EQ(Logged("Carousel update without elements ignored"), 1);
    // Nothing is expected of these calls beyond returning: stepping and searching for the nearest
    // element must cope with an empty list.
    carousel->SelectUpOrRightButton_Click();
    carousel->LerpToNearestButton();
    Finish();
}

// A destroyed element takes itself out of buttons, but the ids of the others change only with
// UpdateAll. E2 had id 2 among four and gets id 1 among three.
TEST_F(CarouselTest, UpdateAllRenumbersTheElementsAfterOneIsRemoved) {
    Start(4, 2);
    engine::Destroy(ElementAt(0)->gameObject());
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(carousel->buttons.size(), 3u);
    EXPECT_EQ(Logged("Deleting from list"), 1);
    // The selected id is not shifted by the removal, so it is set to E2's new number before
    // UpdateAll places the row around it.
    carousel->selectedElementID = 1;
    carousel->UpdateAll();
    ASSERT_EQ(carousel->elements.size(), 3u);
    for (int id = 0; id < 3; ++id) EXPECT_EQ(ElementAt(id)->elementID, id);
    EXPECT_EQ(ElementAt(1)->myCustomData->levelData, "E2");
    Finish();
    EXPECT_FLOAT_EQ(RowX(), 0) << "three shown, the second in the centre";

    carousel->selectedElementID = -1;
    carousel->UpdateAll();
    EXPECT_FLOAT_EQ(RowX(), 0) << "no valid selection: the row stands at 0";
}

// Only the carousel component is destroyed, so its elements live on and can still be clicked or
// destroyed. Their methods must handle a null Instance; the calls below pass by returning.
TEST_F(CarouselTest, ADestroyedCarouselIsNoLongerReachable) {
    Start(3, 0);
    ASSERT_EQ(Glidereel_Scroll::Instance(), carousel);
    MyCustomElementUI* element = ElementAt(1);
    engine::Destroy(carouselObject->GetComponent<Glidereel_Scroll>());
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(Glidereel_Scroll::Instance(), nullptr);
    element->SelectThis_Click();
    element->SelectThisImageOnly_Click();
    engine::Destroy(element->gameObject());
    app.RunFrame(1.0 / 60);
    // Clears the fixture's pointer, which would otherwise refer to the destroyed component.
    carousel = nullptr;
}

TEST_F(CarouselTest, ADragReleasedNearAnElementSelectsItAndReportsTheSwipe) {
    Start(3, 0);
    ASSERT_FLOAT_EQ(RowX(), 340);
    int raised = 0;
    carousel->onSelectionChanged = [&] { ++raised; };
    engine::Vector2 from = ScrollCentre();
    // Dragging 330 to the left takes the row from 340 to about 10. The nearest target is 0, that
    // of element 1, so the release selects it and snaps the rest of the way.
    Events().InjectDrag(from, from + engine::Vector2{-330, 0}, 10);
    app.RunFrames(4);
    EXPECT_TRUE(carousel->updateVisibleObjects) << "while dragging";
    EXPECT_LT(RowX(), 300) << "the row follows the finger";
    Finish();
    EXPECT_EQ(carousel->selectedElementID, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(RowX(), 0);
    EXPECT_FALSE(carousel->updateVisibleObjects);
    auto swipes = EventsNamed("Swiped");
    ASSERT_EQ(swipes.size(), 1u);
    ASSERT_TRUE(swipes[0].properties);
    EXPECT_EQ(*swipes[0].properties, (PropertyTable{{"Source", std::string("Homepage Level Carousel")}}));

    // A short drag that ends on the same element: the swipe is still reported.
    Events().InjectDrag(from, from + engine::Vector2{60, 0}, 4);
    Finish();
    EXPECT_EQ(carousel->selectedElementID, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Swipes(), 2);
    EXPECT_FLOAT_EQ(RowX(), 0);
}

// While a snap runs, the row is locked against dragging, so a new drag has to stop the snap and
// unlock it. Otherwise both would move the row at once.
TEST_F(CarouselTest, ANewDragStopsARunningSnap) {
    Start(3, 0);
    carousel->SelectButtonByID_Click(2);  // towards -340
    app.RunFrames(15);
    EXPECT_FALSE(scroll->horizontal) << "the row cannot be dragged while it snaps";
    float halfway = RowX();
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -340);
    engine::Vector2 from = ScrollCentre();
    // The row is between 0 and -340 here, so 600 to the right brings it to at least 260. That is
    // closest to 340, the target of element 0, whatever point the snap had reached.
    Events().InjectDrag(from, from + engine::Vector2{600, 0}, 12);
    app.RunFrames(3);
    EXPECT_TRUE(scroll->horizontal);
    Finish();
    EXPECT_EQ(carousel->selectedElementID, 0) << "where the drag left the row, not where the snap went";
    EXPECT_FLOAT_EQ(RowX(), 340);
}

// Only the "Content" child is switched off; the element itself stays in the row and keeps its
// place, so the positions of the others do not change.
TEST_F(CarouselTest, OnlyElementsOnTheScreenShowTheirContent) {
    Start(5, 0);
    // Element k stands 340 * k right of the centre (540): 880 is on the screen, 1220 and beyond not.
    auto shows = [&](int id) { return ElementAt(id)->gameObject()->FindChild("Content")->activeSelf(); };
    EXPECT_TRUE(shows(0));
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(shows(2));
    EXPECT_FALSE(shows(4));
    // With element 4 in the centre at 540, element 3 stands at 200 and stays visible, while
    // element 2 stands at -140 and is hidden.
    carousel->SelectButtonByID_Click(4);
    Finish();
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(shows(2));
    EXPECT_TRUE(shows(3));
    EXPECT_TRUE(shows(4));
}

TEST_F(CarouselTest, AVerticalCarouselIsTheHorizontalOneTurnedOnItsSide) {
    AddMany(3);
    // Set after Build and before the first frames, since the carousel applies the rotation while
    // it starts.
    Build(false, 0)->vertical = true;
    Finish();
    EXPECT_NEAR(viewport->localEulerAngles().z, 90, 0.01f);
    // The viewport turns by 90 and each element by 270, together a full turn, so the pictures and
    // texts stay upright.
    EXPECT_NEAR(ElementAt(0)->transform()->localEulerAngles().z, 270, 0.01f);
}

}  // namespace
