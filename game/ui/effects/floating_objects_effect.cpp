/*
 * Runs a group flight from a pool of icons. OnEffectStart stores the run's data, prepares hidden
 * icons and starts a countdown; when it ends, Update arms the icons and fires the spawn event, or
 * releases them directly if nothing listens. StartMovingObjects lets the armed icons go, and their
 * landings drive the rest of the run up to OnEffectDone. The order matters: icons are prepared
 * before they are placed, and armed before they are released.
 */
#include "game/ui/effects/floating_objects_effect.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/player/player_manager.h"

FloatingObjectsEffect::FloatingObjectsEffect() {
    // These names are what animation clips call, so they must match the events in the clips.
    // SpawnEventTime also searches for "StartMovingObjects" by name.
    AddAnimationEvent("StartMovingObjects", &FloatingObjectsEffect::StartMovingObjects);
    AddAnimationEvent("PlaySpawnParticleEffect", &FloatingObjectsEffect::PlaySpawnParticleEffect);
    AddAnimationEvent("SetAmountText", &FloatingObjectsEffect::SetAmountText);
}

void FloatingObjectsEffect::Awake() {
    animator = GetComponent<engine::Animator>();
}

// The pool grows but doesn't shrink: with 3 icons, a run of 5 makes 2 more, and a following run of
// 2 hides the icons at indices 2 to 4. A negative amount counts as zero. An instantiation that
// fails still adds an empty entry, so the loop ends, and later code has to check each entry.
void FloatingObjectsEffect::PrepareObjects() {
    if (floatingObjects.size() < static_cast<size_t>(std::max(amount, 0)) && floatingObjectTemplate) {
        engine::Transform* holder = floatingObjectsHolder.Get();
        engine::GameObject* parent = holder ? holder->gameObject() : gameObject();
        while (floatingObjects.size() < static_cast<size_t>(amount)) {
            engine::GameObject* made = engine::Instantiate(floatingObjectTemplate, parent);
            floatingObjects.push_back(made ? made->GetComponent<FloatingObject>() : nullptr);
        }
    }
    for (size_t i = static_cast<size_t>(std::max(amount, 0)); i < floatingObjects.size(); ++i)
        if (auto* icon = floatingObjects[i].Get()) icon->gameObject()->SetActive(false);
}

// Old listeners are cleared even when the new function is empty, so a reused effect doesn't call
// back into the previous run.
void FloatingObjectsEffect::ReplaceActions(std::function<void()> newOnTargetReached,
                                           std::function<void()> newOnEffectDone) {
    OnEffectDoneAction.RemoveAllListeners();
    if (newOnEffectDone) OnEffectDoneAction.AddListener(std::move(newOnEffectDone));
    onTargetReachedAction.RemoveAllListeners();
    if (newOnTargetReached) onTargetReachedAction.AddListener(std::move(newOnTargetReached));
}

void FloatingObjectsEffect::OnEffectStart(int newAmount, engine::Vector3 newStartPos,
                                          engine::Vector3 newTargetPos,
                                          std::function<void()> newOnTargetReached,
                                          std::function<void()> newOnEffectDone,
                                          std::shared_ptr<engine::Sprite> newIconSprite,
                                          float newEffectDelay) {
    started = true;
    iconSprite = std::move(newIconSprite);
    startPos = newStartPos;
    targetPos = newTargetPos;
    amount = amountForText = newAmount;
    effectDelay = effectTimer = newEffectDelay;
    // Nothing is armed until the countdown ends; started keeps StartMovingObjects from taking that
    // for a finished run.
    armedCount_ = 0;
    PrepareObjects();
    transform()->SetPosition(startPos);
    SetObjectsVisible(false);
    ReplaceActions(std::move(newOnTargetReached), std::move(newOnEffectDone));
    // The countdown runs in Update, which needs the object to be active.
    gameObject()->SetActive(true);
}

void FloatingObjectsEffect::Update() {
    if (!started) return;
    effectTimer -= engine::Time::UnscaledDeltaTime();
    if (effectTimer > 0) return;
    // Cleared before the icons are released, because StartMovingObjects ends a run without icons
    // only when started is false. This also makes the spawn happen once per start.
    started = false;
    SetObjectsAtPosition(startPos, targetPos);
    if (spawnEvent.ListenerCount() > 0)
        spawnEvent.Invoke();
    else
        StartMovingObjects();
}

void FloatingObjectsEffect::SetObjectsVisible(bool visible) {
    int count = std::min(amount, static_cast<int>(floatingObjects.size()));
    for (int i = 0; i < count; ++i) {
        if (auto* icon = floatingObjects[static_cast<size_t>(i)].Get()) {
            icon->gameObject()->SetActive(visible);
            icon->transform()->SetPosition(startPos);
            icon->moving = false;
        }
    }
}

void FloatingObjectsEffect::SetObjectsAtPosition(engine::Vector3 start, engine::Vector3 target) {
    // The effect moves before its icons are placed; moving it afterwards would carry along the
    // icons parented to it.
    transform()->SetPosition(start);
    // The done actions ride on the last icon that exists, so a run that outgrew its icons still ends.
    int count = std::min(amount, static_cast<int>(floatingObjects.size()));
    // With an amount of 5 and empty entries at 3 and 4, last is 2 and armedCount_ becomes 3. If no
    // icon exists, last stays -1 and the count is 0, which StartMovingObjects checks for.
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (floatingObjects[static_cast<size_t>(i)]) last = i;
    armedCount_ = last + 1;
    for (int i = 0; i <= last; ++i) {
        auto* icon = floatingObjects[static_cast<size_t>(i)].Get();
        if (!icon) continue;
        // With the default delay step of 0.1, icon 3 leaves 0.3 seconds after release. At equal
        // speeds the highest index therefore lands last, which is why it carries the done action.
        // The zero sizes keep the icons' own size.
        icon->SetItem(start, target, objectsMoveStartDelay * static_cast<float>(i), iconSprite, {0, 0},
                      {0, 0});
        icon->AddOnTargetReachedAction([this] { onTargetReachedAction.Invoke(); });
        if (i == last) icon->AddOnTargetReachedAction([this] { OnEffectDone(); });
        // Armed icons stand still at the start until StartMovingObjects releases them, so the
        // spawn animation can play first.
        icon->moving = false;
        icon->gameObject()->SetActive(true);
    }
}

void FloatingObjectsEffect::StartMovingObjects() {
    // Inactive icons are passed over: those beyond the amount and those that have already landed.
    for (auto& ref : floatingObjects)
        if (auto* icon = ref.Get(); icon && icon->gameObject()->activeSelf()) icon->moving = true;
    if (auto* burst = spawnParticleEffect.Get()) burst->gameObject()->SetActive(false);
    // Nothing to fly: the run is over as soon as it lets go.
    if (armedCount_ == 0 && gameObject()->activeSelf() && !started) OnEffectDone();
}

void FloatingObjectsEffect::OnEffectDone() {
    OnEffectDoneAction.Invoke();
    gameObject()->SetActive(false);
}

// Darkens a colour by the share v of its brightness while keeping hue and saturation: brightness
// 0.8 with v at 0.3 becomes 0.56. The result is opaque whatever the input's alpha was.
engine::Color FloatingObjectsEffect::ChangeHSVColorValue(engine::Color color, float v) {
    float h = 0, s = 0, value = 0;
    engine::Color::RGBToHSV(color, h, s, value);
    engine::Color out = engine::Color::HSVToRGB(h, s, value * (1 - v));
    out.a = 1;
    return out;
}

void FloatingObjectsEffect::PlaySpawnParticleEffect() {
    engine::ParticleSystem* burst = spawnParticleEffect.Get();
    if (!burst) return;
    // Colours are set before Play so that the first particles already have them. Child systems get
    // a range from the dark colour to one 30% darker; without a player manager the burst keeps the
    // colours it has.
    if (auto* player = PlayerManager::Instance()) {
        engine::Color dark = player->GetCurrentRollMultiplierDarkColor();
        burst->main.startColor = engine::MinMaxGradient(dark);
        for (const auto& child : burst->gameObject()->children())
            if (auto* particles = child->GetComponent<engine::ParticleSystem>())
                particles->main.startColor = engine::MinMaxGradient(dark, ChangeHSVColorValue(dark, 0.3f));
    }
    burst->gameObject()->SetActive(true);
    burst->Play();
}

void FloatingObjectsEffect::SetAmountText() {
    if (auto* label = tokensAmountText.Get()) label->SetText(std::to_string(amountForText));
}

float FloatingObjectsEffect::GetObjectsMovementDuration(engine::Vector3 start, engine::Vector3 target) const {
    float longest = 0;
    int count = std::min(amount, static_cast<int>(floatingObjects.size()));
    for (int i = 0; i < count; ++i)
        if (auto* icon = floatingObjects[static_cast<size_t>(i)].Get())
            longest = std::max(longest, icon->GetMovementDuration(
                                            start, target, objectsMoveStartDelay * static_cast<float>(i)));
    return longest;
}

// The text to look for must be lower case, since only the clip's name is converted. The first
// matching clip decides: if it lacks the event the result is 0, and later clips aren't tried.
float FloatingObjectsEffect::SpawnEventTime(const char* clipNamePart) const {
    engine::Animator* a = animator.Get();
    if (!a || !a->runtimeAnimatorController) return 0;
    for (const auto& clip : a->runtimeAnimatorController->animationClips()) {
        std::string name = clip->name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name.find(clipNamePart) == std::string::npos) continue;
        for (const auto& event : clip->events())
            if (event.functionName == "StartMovingObjects") return event.time;
        return 0;
    }
    return 0;
}

// A release event at 0.5 seconds, a longest flight of 0.9 and a delay of 0.2 give 1.6 seconds.
float FloatingObjectsEffect::GetEffectDuration() const {
    return SpawnEventTime("spawn") + GetObjectsMovementDuration(startPos, targetPos) + effectDelay;
}
