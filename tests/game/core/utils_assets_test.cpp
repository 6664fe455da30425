/*
 * Checks the Utils helpers that load a sprite by address onto a target and that set a layer on a
 * whole object tree. The loaders are coroutines: a host component starts them, App frames carry
 * them on, and the sprite comes from the AssetRegistry that the fixture fills. The layer helper
 * works at once and needs no frames.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "game/core/utils.h"

using namespace engine;

namespace {

class Host : public Component {};

class UtilsAssets : public ::testing::Test {
protected:
    void SetUp() override {
        host = GameObject::Create("host")->AddComponent<Host>();
        image = GameObject::Create("img")->AddComponent<Image>();
        auto tex = std::make_shared<Texture2D>();
        tex->width = tex->height = 2;
        sprite = Sprite::Create(tex, Rect(0, 0, 2, 2), {0.5f, 0.5f});
        // "ui/icon" is the one address registered; "ui/none" below fails because it is absent.
        app.Extension<AssetRegistry>().AddSprite("ui/icon", sprite);
    }
    App app;
    Host* host = nullptr;
    Image* image = nullptr;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(UtilsAssets, SetsThePictureAfterTheCallbackOnALaterFrame) {
    bool called = false;
    host->StartCoroutine(Utils::LoadSpriteOnImage(image, "ui/icon", [&](const AssetResult<Sprite>& r) {
        called = true;
        EXPECT_TRUE(r.Succeeded());
        EXPECT_EQ(image->sprite, nullptr) << "the callback runs before the target is set";
    }));
    // Starting the coroutine is not enough for the result to arrive, even for a registered sprite.
    EXPECT_FALSE(called);
    app.RunFrames(3);
    EXPECT_TRUE(called);
    EXPECT_EQ(image->sprite, sprite);
}

TEST_F(UtilsAssets, MissingAddressCallsBackWithFailureAndKeepsPicture) {
    // Serves as a marker compared by pointer, so it needs no texture.
    auto old = Sprite::Create(nullptr, Rect(), {0.5f, 0.5f});
    image->sprite = old;
    // Starts as None, so Failed at the end also proves that the callback ran.
    AssetStatus status = AssetStatus::None;
    host->StartCoroutine(
        Utils::LoadSpriteOnImage(image, "ui/none", [&](const AssetResult<Sprite>& r) { status = r.status; }));
    app.RunFrames(3);
    EXPECT_EQ(status, AssetStatus::Failed);
    EXPECT_EQ(image->sprite, old);
}

TEST_F(UtilsAssets, EmptyAddressOrNoTargetEndsAtOnceWithoutCallback) {
    int calls = 0;
    auto count = [&](const AssetResult<Sprite>&) { ++calls; };
    host->StartCoroutine(Utils::LoadSpriteOnImage(image, "", count));
    host->StartCoroutine(Utils::LoadSpriteOnImage(nullptr, "ui/icon", count));
    host->StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(nullptr, "ui/icon", count));
    // Checked before any frame, so all three must have ended during StartCoroutine.
    EXPECT_EQ(app.Coroutines().RunningCount(), 0u);
    app.RunFrames(3);
    EXPECT_EQ(calls, 0);
}

TEST(Utils, ChangeLayerRecursiveReachesEveryDescendant) {
    App app;
    auto* root = GameObject::Create("r");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", a);
    Utils::ChangeLayerRecursive(root, 5);
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(a->layer, 5);
    EXPECT_EQ(b->layer, 5);
    // In the chain r > a > b this starts in the middle, so r must keep 5.
    Utils::ChangeLayerRecursive(a, 3);
    EXPECT_EQ(root->layer, 5) << "only the object and what is below it";
    EXPECT_EQ(a->layer, 3);
    EXPECT_EQ(b->layer, 3);
    Utils::ChangeLayerRecursive(nullptr, 7);
    // 5 + 3 + 3 = 11, the sum from before the null call.
    EXPECT_EQ(root->layer + a->layer + b->layer, 11) << "no object, no change";
}

}  // namespace
