/*
 * Checks how cameras map between world, viewport and screen, how the main camera is chosen, what
 * CopyFrom carries over, and which boxes count as inside the view volume. The tests create an App,
 * and those that depend on the screen's shape also hold a WideScreen, which fixes the aspect at 2
 * so that expected pixels can be worked out by hand. MakeCamera sets only the pose and the
 * projection kind, so a test assigns field of view, size or clip planes itself before measuring.
 * Points carry pixels in x and y and depth along the view direction in z.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/audio_listener.h"
#include "engine/render/geometry_utility.h"

using namespace engine;

namespace {

// A 1000 x 500 screen (aspect 2) for the length of a test.
struct WideScreen {
    // The resolution is static state shared by the tests, so the destructor sets 1080 x 1920 again
    // even when a failed assertion leaves the test early.
    WideScreen() { Screen::SetResolution(1000, 500); }
    ~WideScreen() { Screen::SetResolution(1080, 1920); }
};

Camera* MakeCamera(Vector3 position, Vector3 euler, bool orthographic) {
    GameObject* go = GameObject::Create("camera");
    go->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = orthographic;
    return camera;
}

// Compares by component, so a failure shows which axis is off.
void ExpectNear(Vector3 got, Vector3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Camera, ProjectsKnownPointsToScreenPixels) {
    App app;
    WideScreen screen;
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 position, euler, world, screen;
    };
    // Perspective: field of view 90, so at depth z the view spans +-z high and +-2z wide.
    // Orthographic: size 5, so the view spans +-5 high and +-10 wide.
    const Case cases[] = {
        {"centre", false, {}, {}, {0, 0, 10}, {500, 250, 10}},
        {"right half way", false, {}, {}, {10, 0, 10}, {750, 250, 10}},
        {"top edge", false, {}, {}, {0, 5, 5}, {500, 500, 5}},
        {"behind: mirrored, negative depth", false, {}, {}, {10, 0, -10}, {250, 250, -10}},
        {"turned round: its right is world left",
         false,
         {0, 0, 0},
         {0, 180, 0},
         {-10, 0, -10},
         {750, 250, 10}},
        {"moved and tilted down", false, {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {500, 250, 10}},
        {"ortho centre", true, {}, {}, {0, 0, 3}, {500, 250, 3}},
        {"ortho quarter right", true, {}, {}, {2.5f, 0, 3}, {625, 250, 3}},
        {"ortho bottom edge, depth ignored", true, {}, {}, {0, -5, 300}, {500, 0, 300}},
        {"ortho moved", true, {10, 0, -5}, {}, {10, 5, 0}, {500, 500, 5}},
    };
    // For the perspective view, world x 10 at depth 10 lies half way to the edge at 20, which
    // gives 0.5 + 0.25 = 0.75 of the width, or pixel 750. At depth -10 the division by a negative
    // depth flips the sign and gives pixel 250.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.position, c.euler, c.orthographic);
        camera->fieldOfView = 90;
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        Vector3 viewport = camera->WorldToViewportPoint(c.world);
        // The viewport runs from 0 to 1 across the screen, so x and y are the pixels divided by
        // the resolution, while depth stays in world units.
        ExpectNear(viewport, {c.screen.x / 1000, c.screen.y / 500, c.screen.z}, 1e-5f);
        Destroy(camera->gameObject());
        // Runs a frame after Destroy so that the camera is gone before the next case makes its
        // own.
        app.RunFrame(0);
    }
}

TEST(Camera, ScreenAndWorldPointsRoundTripInBothProjections) {
    App app;
    WideScreen screen;
    const Vector3 points[] = {{0, 0, 4}, {3, -2, 7}, {-12, 6, 40}, {0.5f, 0.25f, 0.75f}};
    struct Pose {
        Vector3 position, euler;
    };
    // Besides the plain pose there is one with roll and one turned by 200 degrees, so an error in
    // rotation order or handedness cannot cancel out.
    const Pose poses[] = {{{}, {}}, {{1, 2, -10}, {15, -30, 5}}, {{-4, 8, 3}, {60, 200, 0}}};
    for (bool orthographic : {false, true})
        for (const Pose& pose : poses) {
            Camera* camera = MakeCamera(pose.position, pose.euler, orthographic);
            camera->fieldOfView = 50;
            camera->orthographicSize = 7;
            for (Vector3 local : points) {
                // Points given in the camera's own frame, so every one lies in front of it.
                Vector3 world = camera->transform()->position() + camera->transform()->rotation() * local;
                SCOPED_TRACE(std::string(orthographic ? "ortho" : "persp") + " point z " +
                             std::to_string(local.z));
                Vector3 s = camera->WorldToScreenPoint(world);
                // Depth is measured along the view direction and is not the distance to the
                // camera: the point (3, -2, 7) must report 7, though it is about 7.9 away.
                EXPECT_NEAR(s.z, local.z, 1e-4f);
                // The way back needs the depth in s.z, since a pixel alone names a whole line of
                // world points.
                ExpectNear(camera->ScreenToWorldPoint(s), world, 2e-3f);
                ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 2e-3f);
                // The screen ray through the point passes through it.
                Ray ray = camera->ScreenPointToRay(s);
                Vector3 toPoint = world - ray.origin;
                // Parallel vectors have a zero cross product. Normalising toPoint makes the error
                // the sine of the angle, so near and far points share one tolerance.
                ExpectNear(Vector3::Cross(ray.direction, toPoint.Normalized()), Vector3::Zero(), 1e-3f);
                // The cross product is also zero for opposite directions, so the ray must be shown
                // to point forwards as well.
                EXPECT_GT(Vector3::Dot(ray.direction, camera->forward()), 0);
            }
            Destroy(camera->gameObject());
            app.RunFrame(0);
        }
}

TEST(Camera, DrawsIntoItsRenderTextureAtThatSize) {
    App app;
    WideScreen screen;
    Camera* camera = MakeCamera({}, {}, true);
    EXPECT_EQ(camera->pixelWidth(), 1000);
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    // From here the pixel size comes from the texture and the screen no longer counts.
    camera->targetTexture = std::make_shared<RenderTexture>(256, 512);
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_EQ(camera->pixelHeight(), 512);
    // Orthographic size 5 and aspect 0.5: the view is 5 wide, 10 high.
    ExpectNear(camera->WorldToScreenPoint({2.5f, 5, 1}), {256, 512, 1}, 1e-3f);
    Ray centre = camera->ScreenPointToRay({128, 256, 0});
    // A screen depth of 0 is passed in, yet the ray starts on the near plane.
    ExpectNear(centre.origin, {0, 0, camera->nearClipPlane}, 1e-5f);
    ExpectNear(centre.direction, Vector3::Forward(), 1e-5f);
}

TEST(Camera, MainIsTheFirstRunningCameraTaggedMainCamera) {
    App app;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, {}, false);
    Camera* first = MakeCamera({}, {}, false);
    Camera* second = MakeCamera({}, {}, false);
    first->gameObject()->tag = "MainCamera";
    second->gameObject()->tag = "MainCamera";
    // Both tagged cameras qualify, so the earlier one wins. The untagged camera was made before
    // them and is passed over.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabled again so that the next check depends on the inactive object alone.
    first->SetEnabled(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Destroy(second->gameObject());
    app.RunFrame(0);
    // The untagged camera still runs, but it is no fallback: with one tagged camera hidden and the
    // other destroyed the answer is null.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}

TEST(Camera, ACopyOfTheMainCameraCanDrawOneLayerIntoATexture) {
    App app;
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Onboarding"));
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine")) << "built-in layers keep their names";
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    // An unknown name adds no bit. Its index is -1, which must not be used as a shift count, so
    // the result here is 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Onboarding", "Nothing"}), (1 << 0) | (1 << 9));

    Camera* main = MakeCamera({1, 2, 3}, {10, 20, 0}, false);
    main->gameObject()->tag = "MainCamera";
    main->gameObject()->layer = 3;
    main->gameObject()->AddComponent<AudioListener>();
    main->fieldOfView = 40;

    GameObject* go = GameObject::Create("tutorial camera");
    auto* copy = go->AddComponent<Camera>();
    // Copies the pose, the field of view and the object's layer, but neither the tag nor the
    // AudioListener. The mask and the target texture are set afterwards so that the copy does not
    // overwrite them.
    copy->CopyFrom(*Camera::main());
    copy->cullingMask = LayerMask::GetMask({"Onboarding"});
    copy->targetTexture = std::make_shared<RenderTexture>(512, 512);
    // The copy has no listener, so the branch is not taken, and the main camera's listener must
    // stay enabled.
    if (auto* listener = go->GetComponent<AudioListener>()) listener->SetEnabled(false);

    EXPECT_EQ(Camera::main(), main) << "the copy is not tagged";
    EXPECT_FLOAT_EQ(copy->fieldOfView, 40);
    ExpectNear(copy->transform()->position(), {1, 2, 3}, 1e-5f);
    ExpectNear(copy->forward(), main->forward(), 1e-5f);
    EXPECT_EQ(go->layer, 3);
    EXPECT_TRUE(copy->DrawsLayer(9));
    EXPECT_FALSE(copy->DrawsLayer(0));
    EXPECT_TRUE(main->DrawsLayer(31)) << "a new camera draws every layer";
    EXPECT_TRUE(main->GetComponent<AudioListener>()->enabled());
    EXPECT_EQ(go->GetComponent<AudioListener>(), nullptr);
    // Layer names are set through static calls, so the test gives up the name it took, and the
    // lookup then fails.
    LayerMask::SetLayerName(9, "");
    EXPECT_EQ(LayerMask::NameToLayer("Onboarding"), -1);
}

TEST(GeometryUtility, BoxesAgainstTheViewVolume) {
    App app;
    WideScreen screen;
    struct Case {
        const char* name;
        Bounds box;
        bool perspective, orthographic;
    };
    // Perspective: fov 90, near 1, far 100; at depth 10 it spans x +-20, y +-10.
    // Orthographic: size 5: x +-10, y +-5, depth 1 .. 100.
    const Case cases[] = {
        {"in the middle", Bounds({0, 0, 10}, {1, 1, 1}), true, true},
        {"straddling the right edge", Bounds({20, 0, 10}, {2, 2, 2}), true, false},
        {"wide of the left edge", Bounds({-25, 0, 10}, {2, 2, 2}), false, false},
        {"inside the cone, outside the box", Bounds({0, 8, 10}, {1, 1, 1}), true, false},
        {"behind", Bounds({0, 0, -5}, {1, 1, 1}), false, false},
        {"closer than near", Bounds({0, 0, 0.25f}, {0.5f, 0.5f, 0.5f}), false, false},
        {"beyond far", Bounds({0, 0, 150}, {1, 1, 1}), false, false},
        {"around the whole volume", Bounds({0, 0, 50}, {1000, 1000, 1000}), true, true},
    };
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera({}, {}, orthographic);
        camera->fieldOfView = 90;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 100;
        // The planes are computed from the camera's current values, so the field of view and clip
        // distances have to be set first.
        auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(orthographic ? "ortho: " : "persp: ") + c.name);
            // The box at y 8 and depth 10 shows the difference between projections: perspective
            // reaches 10 there, the orthographic view only 5. The box around the whole volume has
            // no corner inside it and must still pass.
            EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box),
                      orthographic ? c.orthographic : c.perspective);
        }
    }
}

}  // namespace
