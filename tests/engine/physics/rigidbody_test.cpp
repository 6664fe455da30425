#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct RestCase {
    const char* name;
    void (*build)(GameObject&);
    float restHeight;  // of the object's origin
};

std::vector<Vector3> CubeVertices(float half) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    return v;
}

const RestCase kRestCases[] = {
    {"unit box", [](GameObject& go) { go.AddComponent<BoxCollider>(); }, 0.5f},
    {"tall box",
     [](GameObject& go) {
         go.AddComponent<BoxCollider>()->SetSize({1, 3, 1});
     },
     1.5f},
    {"box scaled by 2",
     [](GameObject& go) {
         go.AddComponent<BoxCollider>();
         go.transform()->localScale = {2, 2, 2};
     },
     1.0f},
    {"box with raised centre",
     [](GameObject& go) {
         go.AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
     },
     -0.5f},
    {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(0.75f); }, 0.75f},
    {"capsule upright", [](GameObject& go) { go.AddComponent<CapsuleCollider>(); }, 1.0f},
    {"capsule along x",
     [](GameObject& go) {
         auto* c = go.AddComponent<CapsuleCollider>();
         c->SetDirection(0);
         c->SetHeight(3);
         c->SetRadius(0.25f);
     },
     0.25f},
    {"convex mesh cube",
     [](GameObject& go) { go.AddComponent<MeshCollider>()->SetVertices(CubeVertices(0.5f)); }, 0.5f},
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, DroppedBodyComesToRestOnTheGroundAndSleeps) {
    Ground();
    auto* go = GameObject::Create("body");
    go->transform()->localPosition = {0, 3, 0};
    GetParam().build(*go);
    auto* rb = go->AddComponent<Rigidbody>();
    Steps(300);
    EXPECT_NEAR(go->transform()->position().y, GetParam().restHeight, 0.002f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().Magnitude(), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestTest, ::testing::ValuesIn(kRestCases), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
