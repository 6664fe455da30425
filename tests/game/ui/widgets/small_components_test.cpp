/*
 * Covers a set of small, unrelated widget components, mostly one per test: fill animation,
 * rotation and layout helpers, particle switches, animator relays, a tooltip, layers, a billboard,
 * sorting and a progress bar. Each test builds its objects on the shared UI fixture, configures
 * the component, and calls it or runs frames. Components that apply their settings while being
 * built are configured between BeginBuild and EndBuild, so that they find finished values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widgets/animated_slider.h"
#include "game/ui/widgets/animation_state_behaviour.h"
#include "game/ui/widgets/animation_state_events.h"
#include "game/ui/widgets/animator_params_helper.h"
#include "game/ui/widgets/change_layer_helper.h"
#include "game/ui/widgets/face_to_camera.h"
#include "game/ui/widgets/grid_layout_children_resize.h"
#include "game/ui/widgets/object_3d_sorting_layer.h"
#include "game/ui/widgets/offset_to_target.h"
#include "game/ui/widgets/play_particle_effect_helper.h"
#include "game/ui/widgets/progress_bar_base.h"
#include "game/ui/widgets/rotation_fitter.h"
#include "game/ui/widgets/vertical_group_layout_base.h"
#include "tests/engine/ui/ui_test_support.h"

using ui_test::ExpectNear;

namespace {

class SmallComponentsTest : public ui_test::UITest {
protected:
    // A bar 1000 units wide to fill.
    AnimatedSlider* Slider() {
        // The fill is measured against this track, so a fill of 0.3 reads as a width of 300.
        auto* track = ui_test::Box("Track", canvasObject, {1000, 40});
        auto* go = engine::GameObject::Create("Fill", track->gameObject());
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<AnimatedSlider>();
    }
    static float Width(AnimatedSlider* s) { return s->rectTransform()->rect().width; }
    // The tests choose the length of a frame, so that delays and durations end on exact frame
    // counts.
    void Frames(int n, double dt) { app.RunFrames(n, dt); }
};

TEST_F(SmallComponentsTest, AnAnimatedFillWaitsItsDelayThenRunsToItsEndOnGameTime) {
    auto* slider = Slider();
    // The arguments are start fill, end fill, duration and delay: from full to empty in one
    // second, after half a second.
    slider->StartAnimateFill(1, 0, 1, 0.5f);
    Frames(1, 0.25);
    // At 0.25 s the delay is still running, but the start fill is already applied.
    EXPECT_NEAR(Width(slider), 1000, 1e-3f);
    EXPECT_TRUE(slider->inProgress);
    // Calls while it runs are ignored.
    slider->StartAnimateFill(0, 1, 1, 0);
    Frames(3, 0.25);  // the delay is over and the fill half-way
    // Four frames make 1.0 s; less the 0.5 s delay, half of the one-second run is done. Had the
    // ignored call restarted the fill, the width would differ.
    EXPECT_NEAR(Width(slider), 500, 1e-3f);
    // The fill works by moving the right anchor, so it follows the track if the track is resized.
    EXPECT_NEAR(slider->rectTransform()->anchorMax().x, 0.5f, 1e-5f);
    Frames(3, 0.25);
    // By 1.75 s the run, due to end at 1.5 s, is over, and the width rests at the end value
    // without overshooting.
    EXPECT_NEAR(Width(slider), 0, 1e-3f);
    EXPECT_FALSE(slider->inProgress);
}

TEST_F(SmallComponentsTest, HidingAnAnimatedFillForgetsItAndAZeroLengthLeavesTheStartFill) {
    auto* slider = Slider();
    slider->StartAnimateFill(1, 0, 1, 0);
    Frames(2, 0.25);
    // This partial width is the reference: after hiding and showing, another second of frames must
    // not change it.
    float stopped = Width(slider);
    EXPECT_LT(stopped, 1000);
    slider->gameObject()->SetActive(false);
    EXPECT_FALSE(slider->inProgress);
    slider->gameObject()->SetActive(true);
    Frames(4, 0.25);
    EXPECT_NEAR(Width(slider), stopped, 1e-3f) << "not resumed";
    slider->StartAnimateFill(0.3f, 1, 0, 0);  // starts afresh
    Frames(3, 0.25);
    // With a duration of zero the fill stays at the start value, 0.3 * 1000 = 300, and does not
    // jump to the end value of 1.
    EXPECT_NEAR(Width(slider), 300, 1e-3f);
    EXPECT_FALSE(slider->inProgress);
}

TEST_F(SmallComponentsTest, ARotatedChildTakesItsParentsSwappedSize) {
    auto* parent = ui_test::Box("Parent", canvasObject, {1920, 1080});
    auto* child = engine::GameObject::Create("Rotated", parent->gameObject());
    child->AddComponent<engine::RectTransform>();
    child->AddComponent<RotationFitter>();
    Frame();
    auto* rect = engine::RectTransform::Of(child->transform());
    // The child needs 1080 of the parent's 1920 width, a share of 0.5625, which leaves (1 -
    // 0.5625) / 2 = 0.21875 on each side. For the height, 1920 / 1080 = 1.7778 gives (1 - 1.7778)
    // / 2 = -0.3889, so the anchors reach outside the parent.
    ExpectNear(rect->anchorMin(), {0.21875f, -0.388889f}, 1e-4f);
    ExpectNear(rect->anchorMax(), {0.78125f, 1.388889f}, 1e-4f);
    EXPECT_NEAR(rect->rect().width, 1080, 1e-2f);
    EXPECT_NEAR(rect->rect().height, 1920, 1e-2f);
    // The parent's shape changes: the child follows at the next layout.
    parent->SetSizeDelta({1000, 1000});
    Frame();
    // A square parent swaps to the same size, so both sides become 1000.
    EXPECT_NEAR(rect->rect().width, 1000, 1e-2f);
    EXPECT_NEAR(rect->rect().height, 1000, 1e-2f);
}

TEST_F(SmallComponentsTest, AVerticalGroupStacksItsActiveChildrenFromTheTop) {
    auto* column = ui_test::Box("Column", canvasObject, {300, 400});
    auto* layout = column->gameObject()->AddComponent<VerticalGroupLayoutBase>();
    std::vector<engine::RectTransform*> children;
    for (float h : {100.0f, 20.0f, 50.0f, 30.0f})
        children.push_back(ui_test::Box("Row", column->gameObject(), {300, h}, {7, 0}));
    children[1]->gameObject()->SetActive(false);  // takes no room
    layout->DoLayout();
    // The column is 400 high around its centre, so its top is at 200 and the first row's centre at
    // 200 - 50 = 150. The inactive row is skipped: the next centre is 100 - 25 = 75 and the last
    // is 50 - 15 = 35.
    EXPECT_NEAR(children[0]->localPosition().y, 150, 1e-4f);
    EXPECT_NEAR(children[2]->localPosition().y, 75, 1e-4f);
    EXPECT_NEAR(children[3]->localPosition().y, 35, 1e-4f);
    // Stacking changes y alone; the x of 7 that each row was given survives.
    EXPECT_NEAR(children[3]->localPosition().x, 7, 1e-4f);
}

TEST_F(SmallComponentsTest, AGridWithAFixedCountSizesItsCellsToFillItKeepingTheirAspect) {
    struct Case {
        engine::GridLayoutGroup::Constraint constraint;
        engine::Vector2 cell;
    };
    // 1000 x 600, padding 10 on every side, spacing 20, three columns or rows, cells 2:1.
    const Case cases[] = {{engine::GridLayoutGroup::Constraint::FixedColumnCount, {313.3333f, 156.6667f}},
                          {engine::GridLayoutGroup::Constraint::FixedRowCount, {360, 180}}};
    for (const auto& c : cases) {
        app.BeginBuild();
        auto* grid = ui_test::Box("Grid", canvasObject, {1000, 600});
        auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
        layout->SetPadding({10, 10, 10, 10});
        layout->SetSpacing({20, 20});
        layout->SetCellSize({200, 100});
        layout->SetConstraint(c.constraint);
        layout->SetConstraintCount(3);
        grid->gameObject()->AddComponent<GridLayoutChildrenResize>();
        app.EndBuild();
        // No frame has run since the build ended, so the cells must have been resized by then.
        ExpectNear(layout->cellSize(), c.cell, 1e-3f);
    }
}

TEST_F(SmallComponentsTest, ParticleSwitchesIgnoreIndexesOutsideTheList) {
    auto* helper = engine::GameObject::Create("Helper")->AddComponent<PlayParticleEffectHelper>();
    auto* burst = engine::GameObject::Create("Burst")->AddComponent<engine::ParticleSystem>();
    // With play on awake switched off, isPlaying further down proves that the helper started the
    // effect and not merely its activation.
    burst->main.playOnAwake = false;
    burst->gameObject()->SetActive(false);
    // Index 1 is inside the list but holds null, a separate case from -1 and 2, which lie outside
    // it.
    helper->particleSystems = {burst, nullptr};
    helper->PlayParticleEffect(-1);
    helper->PlayParticleEffect(2);
    helper->PlayParticleEffect(1);
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    helper->PlayParticleEffect(0);
    EXPECT_TRUE(burst->gameObject()->activeSelf());
    EXPECT_TRUE(burst->isPlaying());
    // This call also passes over the null entry in the list.
    helper->DisableAllParticleEffects();
    EXPECT_FALSE(burst->gameObject()->activeSelf());
}

TEST_F(SmallComponentsTest, AnimationStatesRelayTheirKeysToTheConfiguredCallbacks) {
    auto* go = engine::GameObject::Create("Animated");
    auto* animator = go->AddComponent<engine::Animator>();
    auto* events = go->AddComponent<AnimationStateEvents>();
    std::vector<std::string> log;
    events->stateDataList.resize(2);
    events->stateDataList[0].data = "open";
    events->stateDataList[0].enterStateEvent.AddListener([&] { log.push_back("enter open"); });
    events->stateDataList[0].exitStateEvent.AddListener([&] { log.push_back("exit open"); });
    // Both entries share one key, so the word "second" would show up in the log if the search went
    // on past the first match.
    events->stateDataList[1].data = "open";  // only the first entry of a key counts
    events->stateDataList[1].enterStateEvent.AddListener([&] { log.push_back("second"); });
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Open");
    controller->AddState("Idle").transitions.push_back(
        {"Open", false, 0, {{engine::AnimatorConditionMode::If, "Open"}}});
    auto& open = controller->AddState("Open");
    auto relay = std::make_shared<AnimationStateBehaviour>();
    // This key ties the state to an entry in stateDataList; the animator state's own name plays no
    // part in the match.
    relay->data = "open";
    open.behaviours.push_back(relay);
    open.transitions.push_back({"Idle", false, 0, {{engine::AnimatorConditionMode::IfNot, "Open"}}});
    animator->runtimeAnimatorController = controller;
    auto* params = go->AddComponent<AnimatorParamsHelper>();
    Frame();
    // Each change of the parameter gets its own frame, in which the animator takes the transition:
    // Idle to Open logs the enter, and the way back logs the exit.
    params->SetBoolParamTrue("Open");
    Frame();
    params->SetBoolParamFalse("Open");
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter open", "exit open"}));
    EXPECT_FALSE(animator->GetBool("Open"));
    events->OnEnterState("unknown");  // nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SmallComponentsTest, ATooltipMovesByTheVectorItsDummyMovedOntoThePoint) {
    auto* panel = ui_test::Box("Tooltip", canvasObject, {300, 200});
    auto* offset = panel->gameObject()->AddComponent<OffsetToTarget>();
    offset->positionDummy = ui_test::Box("Dummy", canvasObject, {10, 10}, {0, -100});
    offset->tooltip = panel;
    offset->pointPlace = ui_test::Box("Point", canvasObject, {10, 10}, {200, 300});
    auto* sorting = panel->gameObject()->AddComponent<engine::Canvas>();
    offset->canvasOverrideSorting = sorting;
    // The position is read before the call because the expected result is a displacement, not a
    // place.
    engine::Vector3 before = panel->position();
    offset->ShowTooltip(true);
    // The dummy goes from (0, -100) to (200, 300), a shift of (200, 400), and the tooltip moves by
    // the same amount, keeping its distance from the dummy.
    ExpectNear(panel->position() - before, {200, 400, 0});
    ExpectNear(offset->positionDummy->position(), offset->pointPlace->position());
    // The sorting override lasts as long as the tooltip is shown; hiding switches it off again.
    EXPECT_TRUE(sorting->overrideSorting);
    offset->ShowTooltip(false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(sorting->overrideSorting);
}

TEST_F(SmallComponentsTest, LayersCamerasSortingAndProgress) {
    auto* go = engine::GameObject::Create("Object");
    go->layer = 3;
    auto* child = engine::GameObject::Create("Child", go);
    auto* layers = go->AddComponent<ChangeLayerHelper>();
    layers->ChangeLayer(8);
    // The change reaches the child although the component sits on the parent.
    EXPECT_EQ(child->layer, 8);
    layers->RevertChangeLayer();
    EXPECT_EQ(go->layer, 3);
    // The child is given no layer of its own in this test, yet after the revert it must be on 3,
    // like the root.
    EXPECT_EQ(child->layer, 3);

    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetEulerAngles({30, 45, 0});
    auto* billboard = engine::GameObject::Create("Billboard")->AddComponent<FaceToCamera>();
    Frame();
    // The billboard is compared with the camera's view direction, so it stands parallel to the
    // screen and does not turn towards the camera's position.
    ExpectNear(billboard->transform()->forward(), cameraObject->transform()->forward(), 1e-4f);

    app.BeginBuild();
    auto* sprite = engine::GameObject::Create("Sprite");
    auto* renderer = sprite->AddComponent<engine::SpriteRenderer>();
    auto* sorting = sprite->AddComponent<Object3DSortingLayer>();
    // Name and order are set before the build ends, because the renderer is checked without a
    // frame in between.
    sorting->sortingLayerName = "Board";
    sorting->orderInLayer = 4;
    app.EndBuild();
    EXPECT_EQ(renderer->sortingLayerName, "Board");
    EXPECT_EQ(renderer->sortingOrder, 4);

    auto* bar = engine::GameObject::Create("Bar")->AddComponent<ProgressBarBase>();
    auto* image = engine::GameObject::Create("Fill")->AddComponent<engine::Image>();
    bar->SetProgress(0.5f);  // no picture yet: nothing
    bar->fillImage = image;
    bar->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
}

}  // namespace
