/*
 * Assembles the board's objects in code: models with their colliders, effects and overhead
 * displays, reward animations, the arena with its walls and targets, and the moving waves and
 * doors. Most builders return a template, a name with a function that fills an empty root, and
 * that function runs when the template is instantiated. Inside a model, control passes from a hook
 * to an animator state and back through an event at the clip's end, matched by function name,
 * while collider nodes point back to the model through their ColliderEffect. RegisterAll has to
 * run before a template can be found by name or address, and it also fills the asset registry with
 * plain pictures and materials for what the world files name. Animator controllers are built once
 * and shared by all instances.
 */
#include "game/scenes/board_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/assets/asset_registry.h"
#include "engine/core/transform.h"
#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_behaviour_wave.h"
#include "game/board/board_object_counter.h"
#include "game/board/board_object_model.h"
#include "game/board/board_object_model_effects_crown.h"
#include "game/board/board_object_progress_bar.h"
#include "game/board/breakable_reward_animation.h"
#include "game/board/collider_effect.h"
#include "game/board/door_object.h"
#include "game/board/token_pop.h"
#include "game/board/wave_object.h"
#include "game/core/global_enums.h"
#include "game/worlds/world_records.h"

namespace BoardTemplates {

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;

// Extents are half sizes, measured from the center to each face. A crate with extents of 0.35 is
// therefore 0.7 wide, and code that needs a full size asks for Size().
Bounds Box(Vector3 center, Vector3 extents) {
    Bounds b;
    b.center = center;
    b.extents = extents;
    return b;
}

// A plain picture standing in for art this machine does not have.
std::shared_ptr<engine::Sprite> StandInSprite(const std::string& name, engine::Color color) {
    // The pixel loop writes 16 pixels of four bytes each, 64 bytes in all, which has to agree with
    // the 4 by 4 size set here. Changing one means changing the other and the sprite's rectangle.
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = 4;
    texture->height = 4;
    engine::Color32 c = engine::Color32(color);
    for (int i = 0; i < 16; ++i) texture->rgba.insert(texture->rgba.end(), {c.r, c.g, c.b, c.a});
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
    sprite->name = name;
    return sprite;
}

// Makes a clip of the given length in seconds. With an end event named, the event sits exactly at
// that length, so Clip("Intro", 0.5f, "OnIntroEffectEnd") calls back at 0.5; with an empty name
// the clip ends without telling anyone.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length,
                                            const std::string& endEvent = {}) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length);
    if (!endEvent.empty()) {
        engine::AnimationEvent event;
        event.time = length;
        event.functionName = endEvent;
        clip->AddEvent(event);
    }
    return clip;
}

// The target is looked up by name, so a controller that uses this needs a state called "Idle". The
// condition list is empty: the return depends on the clip's progress alone, not on any parameter.
void BackToIdle(engine::AnimatorState& state) {
    state.transitions.push_back({"Idle", true, 1.0f, {}});
}

// The model's effect animations; each effect's end comes back to the model by name.
std::shared_ptr<engine::AnimatorController> ModelController() {
    // Built on the first call and then handed to each model's animator as the same object, so a
    // change made to it at run time would show in all models at once.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "BoardObjectModel";
        c->AddState("Idle");
        BackToIdle(c->AddState("Intro", Clip("Intro", 0.5f, "OnIntroEffectEnd")));
        BackToIdle(c->AddState("Collide", Clip("Collide", 0.3f, "OnCollideEffectEnd")));
        BackToIdle(c->AddState("Destroy", Clip("Destroy", 0.6f, "OnDestroyEffectEnd")));
        // Spawn is the one effect clip here without an end event, so the model gets no call when
        // it finishes.
        BackToIdle(c->AddState("Spawn", Clip("Spawn", 0.5f)));
        // The crown's announcement: its countdown label shows when it has played.
        BackToIdle(c->AddState("FutureSpawn", Clip("FutureSpawn", 0.5f, "OnIntroEffectEnd")));
        c->defaultState = "Idle";
        return c;
    }();
    return controller;
}

// Adds a child particle system whose particles live as long as the system's duration. Nothing
// starts on its own because playOnAwake is off; a hook or another component has to call Play.
engine::ParticleSystem* Particles(GameObject& parent, const std::string& name, float duration,
                                  bool loop = false) {
    auto* system = GameObject::Create(name, &parent)->AddComponent<engine::ParticleSystem>();
    system->main.duration = duration;
    system->main.loop = loop;
    system->main.startLifetime = duration;
    system->main.playOnAwake = false;
    return system;
}

// Binds a hook to a state of the model's animator (restarted each time) and, optionally, to a
// particle burst.
void Bind(EffectHook& hook, engine::Animator* animator, const std::string& state,
          engine::ParticleSystem* burst = nullptr) {
    // The hook keeps weak references rather than raw pointers and looks them up on each call, so
    // it does nothing for a component that is gone by then.
    engine::Ref<engine::Animator> anim(animator);
    engine::Ref<engine::ParticleSystem> particles(burst);
    hook.Add([anim, particles, state] {
        // Starting at time 0 makes a second hit replay the clip from its beginning, even while the
        // first is still running. With the animator inactive or disabled the state is skipped, and
        // so is its end event, but the burst below still plays.
        if (engine::Animator* a = anim.Get(); a && a->isActiveAndEnabled()) a->Play(state, -1, 0.0f);
        if (engine::ParticleSystem* p = particles.Get()) p->Play();
    });
}

// Puts a collider on its own child node. The tag marks the node as part of a board object, and
// ColliderEffect links it back to the model, so contacts on several colliders of one model can all
// reach the same relay.
template <class T>
T* AddCollider(GameObject& model, BoardObjectModel* relay, const std::string& name, bool trigger) {
    auto* node = GameObject::Create(name, &model);
    node->tag = "BoardObject";
    auto* collider = node->AddComponent<T>();
    collider->SetIsTrigger(trigger);
    node->AddComponent<ColliderEffect>()->parentObject = relay;
    return collider;
}

// The collider takes a full size while Bounds stores half sizes, hence Size() and not extents.
void AddBox(GameObject& model, BoardObjectModel* relay, const std::string& name, Bounds b, bool trigger) {
    auto* box = AddCollider<engine::BoxCollider>(model, relay, name, trigger);
    box->SetCenter(b.center);
    box->SetSize(b.Size());
}

// Fits an upright capsule into the bounds: the radius is the smaller horizontal half size and the
// height is the full vertical size, with direction 1 meaning the Y axis. A green paint can with
// extents {0.2, 0.3, 0.2} gets radius 0.2 and height 0.6.
void AddCapsule(GameObject& model, BoardObjectModel* relay, Bounds b, bool trigger) {
    auto* capsule = AddCollider<engine::CapsuleCollider>(model, relay, "Capsule", trigger);
    capsule->SetCenter(b.center);
    capsule->SetRadius(std::min(b.extents.x, b.extents.z));
    capsule->SetHeight(b.Size().y);
    capsule->SetDirection(1);
}

// Places the flat picture at the top of the bounds, for example at y = 0.2 for a paint can
// centered at -0.1 with half height 0.3. It also sets the model's asset2DHolder, which stays unset
// for the kinds that don't call this.
GameObject* Flat2D(GameObject& model, BoardObjectModel* relay, Bounds b) {
    auto* flat = GameObject::Create("Asset2D", &model);
    flat->transform()->SetLocalPosition({0, b.Max().y, 0});
    flat->AddComponent<engine::SpriteRenderer>()->sprite =
        StandInSprite("board/asset2d", engine::Color::White());
    relay->asset2DHolder = flat;
    return flat;
}

// A world-space label canvas over the model.
engine::RectTransform* OverheadCanvas(GameObject& model, const std::string& name, float height,
                                      engine::Vector2 size) {
    auto* node = GameObject::Create(name, &model);
    auto* rect = node->AddComponent<engine::RectTransform>();
    node->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    rect->SetSizeDelta(size);
    rect->SetLocalPosition({0, height, 0});
    // Canvas sizes are given in hundredths of a world unit: the 100 by 16 life bar comes out 1.0
    // wide and 0.16 high.
    rect->SetLocalScale(Vector3::One() * 0.01f);
    return rect;
}

// Hangs the life bar and the countdown above the crown, both measured from the top of its bounds.
// For the super crown the top is 0.1 + 0.45 = 0.55, which puts the bar at 0.80 and the counter at
// 1.00, so the two don't share a height.
void CrownDisplays(GameObject& model, Bounds b) {
    auto* barRect = OverheadCanvas(model, "LifeBar", b.Max().y + 0.25f, {100, 16});
    barRect->gameObject()->AddComponent<engine::Caption>()->Set("Super crown");
    auto* sliderNode = GameObject::Create("Slider", barRect->gameObject());
    sliderNode->AddComponent<engine::Caption>()->Set("Life");
    sliderNode->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* fill = GameObject::Create("Fill", sliderNode);
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    fill->AddComponent<engine::Image>()->SetColor(engine::Color::Red());
    auto* slider = sliderNode->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    // The slider only displays the life left, so it must not react to the player's input. It
    // starts full at 1.
    slider->interactable = false;
    slider->SetValue(1.0f);
    barRect->gameObject()->AddComponent<BoardObjectProgressBar>()->progressSlider = slider;

    auto* counterRect = OverheadCanvas(model, "SpawnCounter", b.Max().y + 0.45f, {60, 40});
    counterRect->gameObject()->AddComponent<engine::Caption>()->Set("Super crown");
    auto* label = GameObject::Create("Label", counterRect->gameObject());
    label->AddComponent<engine::Caption>()->Set("Rolls until it appears");
    label->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* text = label->AddComponent<engine::Text>();
    counterRect->gameObject()->AddComponent<BoardObjectCounter>()->counterText = text;
}

// Fills the root with what all kinds share, then adds colliders and extras by kind. The model
// component comes first because the hooks, the colliders' back links and the reward templates all
// attach to it.
void BuildModel(GameObject& root, const ModelAsset& asset) {
    const Bounds b = asset.bounds;
    auto* model = root.AddComponent<BoardObjectModel>();
    auto* mesh = GameObject::Create("Mesh", &root);
    mesh->AddComponent<engine::MeshRenderer>()->localBounds = b;
    auto* animator = root.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = ModelController();
    auto* burst = Particles(root, "Burst", 0.6f);

    // Collide, destroy and spawn share a single burst system, while the intro has only its
    // animation. The state names must match those added in ModelController.
    Bind(model->OnIntroEffect, animator, "Intro");
    Bind(model->OnCollideEffect, animator, "Collide", burst);
    Bind(model->OnDestroyEffect, animator, "Destroy", burst);
    Bind(model->OnSpawnEffect, animator, "Spawn", burst);

    // The trigger flag decides how dice meet the object: triggers report contact but let a body
    // pass through, which suits breakables, pads and crowns, while unbreakables and static
    // obstacles get solid colliders. A new kind needs its own case here, or it ends up with no
    // collider.
    switch (asset.kind) {
        case ModelKind::BreakableBox:
            AddBox(root, model, "Trigger", b, true);
            break;
        case ModelKind::BreakableCan:
            AddCapsule(root, model, b, true);
            Flat2D(root, model, b);
            break;
        case ModelKind::UnbreakableBox:
            AddBox(root, model, "Body", b, false);
            Flat2D(root, model, b);
            model->unbreakableRewardAnimation = TokenPopTemplate();
            break;
        case ModelKind::UnbreakableCan:
            AddCapsule(root, model, b, false);
            Flat2D(root, model, b);
            model->unbreakableRewardAnimation = TokenPopTemplate();
            break;
        // Two solid boxes side by side replace one wide box. With a half width of 0.45, each half
        // gets 0.225 and is centered at x = -0.225 or +0.225, so they meet at the middle and
        // together cover the original bounds.
        case ModelKind::UnbreakableGroup: {
            const Vector3 half{b.extents.x / 2, b.extents.y, b.extents.z};
            AddBox(root, model, "Left", Box(b.center - Vector3{half.x, 0, 0}, half), false);
            AddBox(root, model, "Right", Box(b.center + Vector3{half.x, 0, 0}, half), false);
            Flat2D(root, model, b);
            model->unbreakableRewardAnimation = TokenPopTemplate();
            break;
        }
        // Splits the bounds into a body and a lid that meet without a gap. For the dumpster,
        // centered at y = 0.05 with half height 0.45, lid is 0.09: the body spans -0.40 to 0.32
        // and the lid 0.32 to 0.50. The lid value is a half height, so the lid takes the top fifth
        // of the whole.
        case ModelKind::StaticObstacle: {
            const float lid = b.extents.y * 0.2f;
            AddBox(root, model, "Body",
                   Box(b.center - Vector3{0, lid, 0}, {b.extents.x, b.extents.y - lid, b.extents.z}), false);
            AddBox(root, model, "Lid",
                   Box(b.center + Vector3{0, b.extents.y - lid, 0}, {b.extents.x, lid, b.extents.z}), false);
            break;
        }
        // The pad is a trigger that shows steam while it pushes. The steam loops, so it needs the
        // end hook to stop it; without that it would go on after the force has ended.
        case ModelKind::StaticPad: {
            AddBox(root, model, "Push", b, true);
            auto* steam = Particles(root, "Steam", 1.0f, true);
            engine::Ref<engine::ParticleSystem> s(steam);
            model->OnAddForceStartEffect.Add([s] {
                if (auto* p = s.Get()) p->Play();
            });
            model->OnAddForceEndEffect.Add([s] {
                if (auto* p = s.Get()) p->Stop();
            });
            break;
        }
        // The announcement hook lives on a separate effects component, which the model has to be
        // given through its effects field. It plays on the same animator as the common effects.
        case ModelKind::Crown: {
            AddBox(root, model, "Trigger", b, true);
            auto* effects = root.AddComponent<BoardObjectModelEffectsCrown>();
            Bind(effects->OnFutureSpawnEffect, animator, "FutureSpawn");
            model->effects = effects;
            CrownDisplays(root, b);
            break;
        }
    }
    // Set for all kinds, including those that also got a token pop above. Only the template is
    // stored; no reward object is created here.
    model->breakableRewardAnimation = BreakableRewardAnimationTemplate();
}

// Mirrors the catalogue file: a list of addresses, each leading to one world's data file.
struct WorldsCatalogFile {
    std::vector<std::string> worlds;
    ENGINE_RECORD(WorldsCatalogFile, worlds)
};

// The data is optional so that a file without it can be told apart and skipped.
struct WorldFile {
    std::optional<WorldData> worldData;
    ENGINE_RECORD(WorldFile, worldData)
};

void AddStandIns(engine::AssetRegistry& assets) {
    // The world catalogue names its pictures and materials; each gets a stand-in.
    auto catalog = assets.GetData("worlds/worlds_catalog.json");
    if (!catalog) return;
    auto list = engine::ReadRecord<WorldsCatalogFile>(catalog->text);
    if (!list) return;
    for (const auto& address : list->worlds) {
        auto file = assets.GetData(address);
        auto world = file ? engine::ReadRecord<WorldFile>(file->text) : std::nullopt;
        // One bad world file, or one without world data, is passed over and the remaining worlds
        // are still handled.
        if (!world || !world->worldData) continue;
        const WorldAssetsData& a = world->worldData->worldAssets;
        for (const std::string* sprite : {&a.thumbnail, &a.background, &a.groundAndSideWalls, &a.backWall,
                                          &a.jackpotImage, &a.unlockedPopupImage, &a.homepageStatusImage})
            if (!sprite->empty()) assets.AddSprite(*sprite, StandInSprite(*sprite, engine::Color::Gray()));
        const ATMWorldAssetsData& atm = world->worldData->worldAssetsATM;
        for (const std::string* material : {&atm.backgroundAssetAddress, &atm.floorAssetAddress})
            if (!material->empty()) {
                auto m = std::make_shared<engine::Material>();
                m->name = *material;
                assets.AddMaterial(*material, m);
            }
    }
}

GameObject* Holder(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, &parent);
}

}  // namespace

// One row per model, kept for the life of the program and returned by reference. The address
// doubles as the key the template is registered under, the kind picks the case in BuildModel, and
// the bounds size the colliders, so editing a size here changes the physics too.
const std::vector<ModelAsset>& ModelAssets() {
    // Sizes as the models are made; the model-bounds tool writes them into the catalogue records.
    static const std::vector<ModelAsset> assets = {
        {"board_objects/models/static/dumpster", ModelKind::StaticObstacle,
         Box({0, 0.05f, 0}, {0.45f, 0.45f, 0.4f})},
        {"board_objects/models/static/manhole", ModelKind::StaticPad,
         Box({0, -0.48f, 0}, {0.42f, 0.02f, 0.42f})},
        {"board_objects/models/breakable/crate", ModelKind::BreakableBox,
         Box({0, 0, 0}, {0.35f, 0.35f, 0.35f})},
        {"board_objects/models/breakable/crate_center_glow", ModelKind::BreakableBox,
         Box({0, 0, 0}, {0.35f, 0.35f, 0.35f})},
        {"board_objects/models/breakable/paintcan_green_1", ModelKind::BreakableCan,
         Box({0, -0.1f, 0}, {0.2f, 0.3f, 0.2f})},
        {"board_objects/models/breakable/paintcan_green_2", ModelKind::BreakableCan,
         Box({0, -0.1f, 0}, {0.2f, 0.3f, 0.2f})},
        {"board_objects/models/breakable/paintcan_green_3", ModelKind::BreakableCan,
         Box({0, -0.1f, 0}, {0.2f, 0.3f, 0.2f})},
        {"board_objects/models/unbreakable/crate_u", ModelKind::UnbreakableBox,
         Box({0, 0, 0}, {0.4f, 0.4f, 0.4f})},
        {"board_objects/models/unbreakable/paintcan", ModelKind::UnbreakableCan,
         Box({0, -0.1f, 0}, {0.22f, 0.32f, 0.22f})},
        {"board_objects/models/unbreakable/group_1", ModelKind::UnbreakableGroup,
         Box({0, 0, 0}, {0.45f, 0.3f, 0.45f})},
        {"board_objects/models/unbreakable/group_2", ModelKind::UnbreakableGroup,
         Box({0, 0, 0}, {0.45f, 0.3f, 0.45f})},
        {"board_objects/models/unbreakable/group_3", ModelKind::UnbreakableGroup,
         Box({0, 0, 0}, {0.45f, 0.3f, 0.45f})},
        {"board_objects/models/crown/super_crown", ModelKind::Crown, Box({0, 0.1f, 0}, {0.4f, 0.45f, 0.4f})},
        {"board_objects/models/crown/super_crown_gold", ModelKind::Crown,
         Box({0, 0.1f, 0}, {0.4f, 0.45f, 0.4f})},
    };
    return assets;
}

// The lambda holds its own copy of the asset, so the template stays valid after the caller's asset
// is gone.
engine::ObjectTemplate ModelTemplate(const ModelAsset& asset) {
    return {asset.address, [asset](GameObject& root) { BuildModel(root, asset); }};
}

engine::ObjectTemplate BoardObjectTemplate() {
    return {"BoardObject", [](GameObject& root) { root.AddComponent<BoardObject>(); }};
}

// The root carries a particle system of its own, set up by hand because Particles always makes a
// child. Neither the root nor its two children play on waking, so the effect has to be started
// after it is created.
engine::ObjectTemplate DiceCollisionEffectTemplate() {
    return {"DiceCollisionEffect", [](GameObject& root) {
                auto* main = root.AddComponent<engine::ParticleSystem>();
                main->main.duration = 0.5f;
                main->main.loop = false;
                main->main.startLifetime = 0.5f;
                main->main.playOnAwake = false;
                Particles(root, "Sparks", 0.5f);
                Particles(root, "Dust", 0.5f);
            }};
}

// Builds the reward shown when a breakable gives its prize: an intro burst, a looping glow and a
// picture. The component receives references to all of these and its clip's events decide when
// each particle system starts.
engine::ObjectTemplate BreakableRewardAnimationTemplate() {
    return {"BreakableRewardAnimation", [](GameObject& root) {
                auto* reward = root.AddComponent<BreakableRewardAnimation>();
                auto* intro = Particles(root, "Intro", 0.5f);
                Particles(*intro->gameObject(), "IntroSparks", 0.5f);
                auto* loop = Particles(root, "Loop", 1.0f, true);
                Particles(*loop->gameObject(), "LoopGlow", 1.0f, true);
                reward->introParticleSystem = intro;
                reward->loopParticleSystem = loop;
                auto* picture = GameObject::Create("Picture", &root);
                reward->animatedSprite = picture->AddComponent<engine::SpriteRenderer>();
                // One picture per reward type, in type order.
                for (const auto& [type, name] : engine::EnumNames<GlobalEnums::EndGameRewardType>::Table())
                    if (type != GlobalEnums::EndGameRewardType::NO_WIN)
                        reward->sprites.push_back(
                            StandInSprite("board/rewards/" + std::string(name), engine::Color::Yellow()));
                static const std::shared_ptr<engine::AnimatorController> controller = [] {
                    auto c = std::make_shared<engine::AnimatorController>();
                    auto clip = std::make_shared<engine::AnimationClip>(
                        BreakableRewardAnimation::kAnimationState, 1.2f);
                    // The intro effect starts with the clip and the loop starts at 1.2, the clip's
                    // very end. If the clip's length changes, the second event has to move with
                    // it. Both names must match functions that can be called on this object.
                    clip->AddEvent({0.0f, "PlayIntroEffect", {}, 0, 0});
                    clip->AddEvent({1.2f, "PlayLoopEffect", {}, 0, 0});
                    c->AddState("Idle");
                    c->AddState(BreakableRewardAnimation::kAnimationState, clip);
                    c->defaultState = "Idle";
                    return c;
                }();
                auto* animator = root.AddComponent<engine::Animator>();
                animator->runtimeAnimatorController = controller;
                // The animator starts disabled and its default state is an empty Idle, so nothing
                // is shown until something enables it and plays the reward state.
                animator->SetEnabled(false);
                reward->animator = animator;
            }};
}

// The pop plays by itself once its animator runs, since TokenAnimation is the default state, and
// reports its end after 0.6 seconds. The loop state has no end event and no transition leads into
// it, so it has to be played by name and stopped from outside.
engine::ObjectTemplate TokenPopTemplate() {
    return {"TokenPop", [](GameObject& root) {
                root.AddComponent<TokenPop>();
                static const std::shared_ptr<engine::AnimatorController> controller = [] {
                    auto c = std::make_shared<engine::AnimatorController>();
                    // The roll loop plays the pop by this name.
                    c->AddState("TokenAnimation", Clip("TokenAnimation", 0.6f, "OnTokenPopAnimationFinished"));
                    c->AddState(
                        "UnbreakableTokenAnimationLoop",
                        std::make_shared<engine::AnimationClip>("UnbreakableTokenAnimationLoop", 1.0f, true));
                    c->defaultState = "TokenAnimation";
                    return c;
                }();
                root.AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
            }};
}

// Builds the arena under the root and hands the Board its holders, renderers and templates. The
// three renderers get no sprites here. A target count of zero or less leaves an empty targets
// holder.
Board* BuildBoard(GameObject& root, int targets, float targetRadius) {
    auto* board = root.AddComponent<Board>();
    auto* terrain = Holder(root, "BoardColliders");
    auto wall = [&](const std::string& name, Vector3 position, Vector3 size) {
        auto* node = GameObject::Create(name, terrain);
        node->transform()->SetLocalPosition(position);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // Each wall gets its own material object, so one surface can be changed without touching
        // the others.
        box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>());
    };
    // The ground is 1 thick and centered at -0.5, which puts its top at y = 0. The walls are 1
    // thick and centered 10.5 out, so their inner faces stand at 10 and enclose a 20 by 20 area,
    // reaching from y = -1 to y = 5.
    wall("Ground", {0, -0.5f, 0}, {40, 1, 40});
    wall("WallLeft", {-10.5f, 2, 0}, {1, 6, 40});
    wall("WallRight", {10.5f, 2, 0}, {1, 6, 40});
    wall("WallBack", {0, 2, 10.5f}, {40, 6, 1});
    wall("WallFront", {0, 2, -10.5f}, {40, 6, 1});
    board->boardCollidersHolder = terrain;
    board->boardObjectsHolder = Holder(root, "BoardObjects");
    auto* targetsHolder = Holder(root, "BoardTargets");
    for (int i = 0; i < targets; ++i) {
        // Spreads the targets evenly around a circle, starting on the +X axis. With 4 targets and
        // radius 3 they stand at (3, 0), (0, 3), (-3, 0) and (0, -3) in X and Z, each raised to y
        // = 0.5.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(targets, 1));
        GameObject::Create("Target" + std::to_string(i), targetsHolder)
            ->transform()
            ->SetLocalPosition({targetRadius * std::cos(angle), 0.5f, targetRadius * std::sin(angle)});
    }
    board->boardTargetsHolder = targetsHolder;
    board->boardEffectsHolder = Holder(root, "BoardEffects");
    board->groundAndSideWallsRenderer =
        Holder(root, "GroundAndSideWalls")->AddComponent<engine::SpriteRenderer>();
    board->backWallRenderer = Holder(root, "BackWall")->AddComponent<engine::SpriteRenderer>();
    board->jackpotRenderer = Holder(root, "Jackpot")->AddComponent<engine::SpriteRenderer>();
    board->boardObjectTemplate = BoardObjectTemplate();
    board->diceCollisionEffectTemplate = DiceCollisionEffectTemplate();
    return board;
}

namespace {

// Waves and doors share these waiting times and differ in targets, speed and the teleport flag.
// The teleport times are a range, so the minimum must not exceed the maximum.
BoardObjectBehaviourDynamicMovingData MovingData(std::vector<int32_t> targets, float speed, bool teleport) {
    BoardObjectBehaviourDynamicMovingData data;
    data.targets = std::move(targets);
    data.speed = speed;
    data.targetWaitTime = 0.5f;
    data.teleportToStart = teleport;
    data.teleportWaitTimeMin = 0.5f;
    data.teleportWaitTimeMax = 1.0f;
    return data;
}

}  // namespace

// Creates a wave under the parent and returns it, or null when instantiation gives no object. The
// board pointer is not owned and is handed on to the new wave.
WaveObject* BuildWave(GameObject& parent, Board* board, std::vector<int32_t> targets, float speed) {
    // Made as a template, so its components wake once their fields are set.
    engine::ObjectTemplate wave{"Wave", [board, targets, speed](GameObject& root) {
                                    auto* modelNode = GameObject::Create("WaveModel", &root);
                                    auto* model = modelNode->AddComponent<BoardObjectModel>();
                                    auto* collider = GameObject::Create("WaveCollider", modelNode);
                                    // The wave has a tag of its own and no ColliderEffect, unlike
                                    // the other moving or breakable parts, so code that looks for
                                    // "BoardObject" does not pick it up.
                                    collider->tag = "Wave";
                                    auto* box = collider->AddComponent<engine::BoxCollider>();
                                    box->SetSize({3.0f, 1.0f, 0.5f});
                                    box->SetIsTrigger(true);
                                    auto* object = root.AddComponent<WaveObject>();
                                    auto* mover = root.AddComponent<BoardObjectBehaviourWave>();
                                    object->board = board;
                                    object->staticModel = model;
                                    object->waveBehaviour = mover;
                                    // The wave passes true for teleporting back to its start,
                                    // where the doors pass false.
                                    mover->behaviourData = MovingData(targets, speed, true);
                                }};
    GameObject* node = engine::Instantiate(wave, &parent);
    return node ? node->GetComponent<WaveObject>() : nullptr;
}

// Creates a door with a touch switch and two moving panels, and returns null when instantiation
// gives no object. The switch is a trigger that relays contact to the door's model, while the
// panels are solid and stay still at first.
DoorObject* BuildDoor(GameObject& parent, Board* board, std::vector<int32_t> targets, float speed) {
    engine::ObjectTemplate door{
        "Door", [board, targets, speed](GameObject& root) {
            auto* modelNode = GameObject::Create("DoorModel", &root);
            auto* model = modelNode->AddComponent<BoardObjectModel>();
            auto* switchNode = GameObject::Create("Switch", modelNode);
            switchNode->tag = "BoardObject";
            auto* trigger = switchNode->AddComponent<engine::BoxCollider>();
            trigger->SetSize({0.6f, 0.6f, 0.6f});
            trigger->SetIsTrigger(true);
            switchNode->AddComponent<ColliderEffect>()->parentObject = model;
            auto* object = root.AddComponent<DoorObject>();
            object->board = board;
            object->staticModel = model;
            object->switchRenderer = switchNode->AddComponent<engine::SpriteRenderer>();
            object->switchOnSprite = StandInSprite("board/door/switch_on", engine::Color::Green());
            object->switchOffSprite = StandInSprite("board/door/switch_off", engine::Color::Red());
            auto* glow = GameObject::Create("SwitchGlow", switchNode);
            // The glow starts hidden and is handed to the door, which can then show it.
            glow->SetActive(false);
            object->switchGlow = glow;
            // Both panels are built alike and get their own copy of the targets and speed, so the
            // 2D and 3D versions follow the same path as long as they are enabled together.
            auto mover = [&](const std::string& name) {
                auto* part = GameObject::Create(name, &root);
                part->tag = "BoardObject";
                part->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 0.2f});
                auto* behaviour = part->AddComponent<BoardObjectBehaviourDynamicMoving>();
                behaviour->behaviourData = MovingData(targets, speed, false);
                // Shut until a die touches the switch.
                behaviour->SetEnabled(false);
                return behaviour;
            };
            object->door2DMovingBehaviour = mover("Door2D");
            object->door3DMovingBehaviour = mover("Door3D");
        }};
    GameObject* node = engine::Instantiate(door, &parent);
    return node ? node->GetComponent<DoorObject>() : nullptr;
}

void RegisterAll(engine::App& app) {
    for (const ModelAsset& asset : ModelAssets()) app.RegisterTemplate(asset.address, ModelTemplate(asset));
    for (auto t : {BoardObjectTemplate(), DiceCollisionEffectTemplate(), BreakableRewardAnimationTemplate(),
                   TokenPopTemplate()})
        app.RegisterTemplate(t.name, t);
    AddStandIns(app.Extension<engine::AssetRegistry>());
}

}  // namespace BoardTemplates
