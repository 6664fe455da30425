/*
 * Checks the world bounds of sprite and mesh renderers and the per-renderer overrides held in
 * property blocks. Bounds are read straight after the transform or the drawable changes, without
 * running a frame, so they have to be up to date whenever they are asked for. The property block
 * test shares one material between two renderers to show that an override stays with the renderer
 * it was set on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;

namespace {

// Takes the full size, not the half extents.
void ExpectBounds(const Bounds& got, Vector3 center, Vector3 size) {
    EXPECT_NEAR(got.center.x, center.x, 1e-4f);
    EXPECT_NEAR(got.center.y, center.y, 1e-4f);
    EXPECT_NEAR(got.center.z, center.z, 1e-4f);
    EXPECT_NEAR(got.Size().x, size.x, 1e-4f);
    EXPECT_NEAR(got.Size().y, size.y, 1e-4f);
    EXPECT_NEAR(got.Size().z, size.z, 1e-4f);
}

TEST(SpriteRenderer, BoundsFollowTheSpritePivotAndTheTransform) {
    struct Case {
        const char* name;
        Vector2 pivot;
        float pixelsPerUnit;
        Vector3 position, euler, scale;
        Vector3 center, size;
    };
    // A 200 x 100 pixel sprite.
    const Case cases[] = {
        {"centred pivot", {0.5f, 0.5f}, 100, {}, {}, {1, 1, 1}, {0, 0, 0}, {2, 1, 0}},
        {"bottom-left pivot", {0, 0}, 100, {}, {}, {1, 1, 1}, {1, 0.5f, 0}, {2, 1, 0}},
        {"denser pixels", {0.5f, 0.5f}, 50, {}, {}, {1, 1, 1}, {0, 0, 0}, {4, 2, 0}},
        {"moved and scaled", {0.5f, 0.5f}, 100, {1, 2, 3}, {}, {2, 3, 1}, {1, 2, 3}, {4, 3, 0}},
        {"turned a quarter", {0, 0}, 100, {}, {0, 0, 90}, {1, 1, 1}, {-0.5f, 1, 0}, {1, 2, 0}},
        {"turned about y", {0.5f, 0.5f}, 100, {}, {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {0, 1, 2}},
    };
    // At 100 pixels per unit the sprite is 2 x 1 units. With the pivot at the bottom left its
    // centre lies at (1, 0.5), and a quarter turn about z moves that to (-0.5, 1) and swaps width
    // and height. A quarter turn about y moves the width into z instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        auto sprite =
            Sprite::Create(std::make_shared<Texture2D>(), Rect(0, 0, 200, 100), c.pivot, c.pixelsPerUnit);
        GameObject* go = GameObject::Create("sprite");
        go->transform()->SetLocalPosition(c.position);
        go->transform()->SetLocalEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* r = go->AddComponent<SpriteRenderer>();
        // Without a sprite the box shrinks to a point at the object's position, not at the world
        // origin.
        ExpectBounds(r->bounds(), c.position, {0, 0, 0});  // nothing to draw yet
        r->sprite = sprite;
        ExpectBounds(r->bounds(), c.center, c.size);
    }
}

TEST(MeshRenderer, BoundsCarryTheModelBoxIntoTheWorld) {
    App app;
    GameObject* parent = GameObject::Create("board");
    parent->transform()->SetLocalPosition({10, 0, 0});
    GameObject* go = GameObject::Create("die", parent);
    go->transform()->SetLocalPosition({0, 1, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* r = go->AddComponent<MeshRenderer>();
    r->localBounds = Bounds({0, 0.5f, 0}, {1, 1, 1});
    // The local centre (0, 0.5, 0) doubles to (0, 1, 0), the object adds another 1 in y and the
    // parent adds 10 in x. The size is scaled but not shifted.
    ExpectBounds(r->bounds(), {10, 2, 0}, {2, 2, 2});
}

TEST(Renderer, APropertyBlockOverridesWithoutTouchingTheSharedMaterial) {
    App app;
    auto shared = std::make_shared<Material>();
    shared->color = Color::Blue();
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    // Both renderers point at the same material object, so writing the override into it would also
    // recolour b.
    a->material = b->material = shared;
    EXPECT_FALSE(a->HasPropertyBlock());

    MaterialPropertyBlock block;
    // Reading from a renderer that has no block must leave the caller's block empty.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1));
    a->SetPropertyBlock(block);
    block.SetColor("_Color", Color::Black());  // the renderer keeps its own copy

    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_EQ(read.GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(shared->color, Color::Blue());
    EXPECT_FALSE(b->HasPropertyBlock());
    // Setting an empty block removes the override, so the renderer counts as having none.
    a->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(a->HasPropertyBlock());

    EXPECT_EQ(a->sortingLayerName, "Default");
    EXPECT_EQ(a->sortingOrder, 0);
    EXPECT_EQ(a->color, Color::White());
}

}  // namespace
