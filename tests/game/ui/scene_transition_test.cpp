/*
 * Drives a scene change hidden behind an overlay and checks its order: the loader makes the
 * overlay under the UI canvas, the overlay plays its opening, its end report lets the load go
 * ahead, and the arriving scene closes with an overlay of its own. The test overlay stands in for
 * the animations, so each test decides when they end. The loader belongs to the old scene and goes
 * away with it, which is why the tests hold it by `Ref`.
 */
#include "game/ui/scene_transition.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "game/ui/scene_loader_with_transition.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;

// An overlay whose animations report their end when the test says, or at once.
class TestOverlay : public SceneTransition {
public:
    int opened = 0;
    int closed = 0;
    // Read when the opening plays and not in `Awake`, so the template can set it after adding the
    // component.
    bool reportAtOnce = false;

protected:
    void Awake() override {
        onPlayStartAnim.AddListener([this] {
            ++opened;
            // Reports the end from within the start notification, which is the shortest opening
            // possible.
            if (reportAtOnce) OnStartAnimDone();
        });
        onPlayEndAnim.AddListener([this] { ++closed; });
    }
};

engine::ObjectTemplate OverlayTemplate(bool reportAtOnce) {
    // The flag is captured by value because the template runs later, when the loader makes its
    // overlay.
    return {"Overlay", [reportAtOnce](engine::GameObject& root) {
                root.AddComponent<TestOverlay>()->reportAtOnce = reportAtOnce;
            }};
}

class SceneTransitionTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Builds the target scene on each load: counts it and leaves a second loader in
        // `arriving`, with a template of its own, to play the closing.
        app.RegisterScene("ATM", [this] {
            ++atmLoads;
            auto* root = engine::GameObject::Create("ATMScene");
            arriving = root->AddComponent<SceneLoaderWithTransition>();
            arriving->transitionTemplate = OverlayTemplate(false);
        });
        auto* go = engine::GameObject::Create("Loader");
        loader = go->AddComponent<SceneLoaderWithTransition>();
        loader->scene = GlobalEnums::Scenes::ATM;
    }
    // Null when the loader has made no overlay yet.
    TestOverlay* Overlay(SceneLoaderWithTransition* of) {
        return dynamic_cast<TestOverlay*>(of->transition.Get());
    }

    int atmLoads = 0;
    // Turns false once the loader's object is destroyed, so a test can check that the loader left
    // with its scene; a plain pointer would dangle.
    engine::Ref<SceneLoaderWithTransition> loader;
    engine::Ref<SceneLoaderWithTransition> arriving;
};

TEST_F(SceneTransitionTest, TheSceneLoadsOnceTheOpeningHasEndedAndTheNewSceneClosesItsOwnOverlay) {
    loader->transitionTemplate = OverlayTemplate(false);
    loader->StartTransition();
    auto* overlay = Overlay(loader.Get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->gameObject()->parent(), ui->uiCanvas());
    EXPECT_EQ(overlay->sceneLoader.Get(), loader.Get());
    EXPECT_EQ(overlay->opened, 1);
    app.RunFrames(30);
    EXPECT_EQ(atmLoads, 0) << "waits for the opening";
    // Ends the opening by hand. The 30 frames before it show that time alone does not start the
    // load.
    overlay->OnStartAnimDone();
    EXPECT_TRUE(loader->startAnimDone);
    app.RunFrames(3);
    EXPECT_EQ(atmLoads, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ATM");
    EXPECT_FALSE(loader) << "the loader went with its scene";

    ASSERT_TRUE(arriving);
    arriving->EndTransition();
    auto* closing = Overlay(arriving.Get());
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->gameObject()->parent(), ui->uiCanvas()) << "under the new scene's canvas";
    EXPECT_EQ(closing->closed, 1);
    EXPECT_TRUE(closing->gameObject()->activeSelf());
    closing->OnEndAnimDone();
    EXPECT_TRUE(arriving->endAnimDone);
    EXPECT_FALSE(closing->gameObject()->activeSelf());
    // A second closing on the same loader must bring back the overlay hidden a moment ago: the
    // same pointer, active again, with `closed` going from 1 to 2.
    arriving->EndTransition();
    EXPECT_EQ(Overlay(arriving.Get()), closing) << "shown again, not made again";
    EXPECT_EQ(closing->closed, 2);
    EXPECT_TRUE(closing->gameObject()->activeSelf());
}

// Starts the passage from its Update, as a game's component does.
class Starter : public engine::Component {
public:
    engine::Ref<SceneLoaderWithTransition> loader;

protected:
    void Update() override {
        // `started_` is set on the first update whatever happens, so the passage is started at
        // most once.
        if (auto* l = loader.Get(); l && !started_) l->StartTransition();
        started_ = true;
    }

private:
    bool started_ = false;
};

TEST_F(SceneTransitionTest, TheLoadNeverStartsInTheFrameOfTheStartEvenWhenTheOpeningEndsAtOnce) {
    loader->transitionTemplate = OverlayTemplate(true);
    // Sits on the loader's own object and makes `StartTransition` run inside a frame's update
    // instead of between frames as in the other tests.
    loader->gameObject()->AddComponent<Starter>()->loader = loader.Get();
    // Frame one starts the passage and the opening ends within it, yet the load count stays 0;
    // frame two brings it to 1. The loader is therefore still valid for the checks in between.
    app.RunFrame(1.0 / 60);
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->startAnimDone);
    EXPECT_EQ(atmLoads, 0);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(atmLoads, 1);
}

TEST_F(SceneTransitionTest, ASecondPassageFromTheSameSceneReusesItsOverlay) {
    loader->transitionTemplate = OverlayTemplate(false);
    loader->StartTransition();
    auto* overlay = Overlay(loader.Get());
    // Hides the overlay by hand, so that its being active afterwards can come from the second
    // start alone.
    overlay->gameObject()->SetActive(false);
    loader->StartTransition();
    EXPECT_EQ(Overlay(loader.Get()), overlay);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(overlay->opened, 2);
}

// With no overlay there is nobody to report the end of the opening, so the load does not happen
// even after 60 frames. Ending the passage must also cope with the missing template.
TEST_F(SceneTransitionTest, WithoutATemplateThereIsNoOverlayAndThePassageWaits) {
    loader->StartTransition();
    EXPECT_FALSE(loader->transition);
    app.RunFrames(60);
    EXPECT_EQ(atmLoads, 0);
    loader->EndTransition();
    EXPECT_FALSE(loader->transition);
}

}  // namespace
