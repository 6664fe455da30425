#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"

// The cash-out's reveal on the ATM. Each piece plays a state of the animator on its own object and
// hears the state's end through an animation event.

// Six prize pictures in a row, ending on the real prize in slot 5.
class CashoutCarouselAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    struct CashoutReward {
        std::shared_ptr<engine::Sprite> image;
        GlobalEnums::CashoutRewardType rewardType = GlobalEnums::CashoutRewardType::None;
        // The prize a token, roll or gift-card picture shows; the percentage or multiplier of the others.
        int amount = 0;
    };

    static constexpr const char* kAnimationState = "ATMDramaticDisplayRewardsCashoutAnimation1";
    static constexpr int kSlots = 6;
    // Entries a list needs so that a decoy can be drawn that is not its last one.
    static constexpr size_t kMinDecoyEntries = 2;

    engine::Event<> OnAnimationFinished;
    engine::Ref<engine::ParticleSystem> particleEffect;
    engine::Ref<engine::ParticleSystem> winParticleEffect;
    std::vector<CashoutReward> tokens;
    std::vector<CashoutReward> rolls;
    std::vector<CashoutReward> giftCard;
    std::vector<CashoutReward> atmCashPercent;
    // Entry 0 is the fixed decoy of slot 4.
    std::vector<CashoutReward> atmCashMultiplier;
    std::vector<engine::Ref<engine::SpriteRenderer>> animationSteps;
    bool playMultiplierEffect = false;

    CashoutCarouselAnimation();

    void Play(GlobalEnums::CashoutRewardType type, int amount, const std::string& extraInfo);
    void OnAnimationDone();

    // False when a list is shorter than the carousel needs; such a carousel is refused when it
    // starts (logged) and leaves its slots alone.
    bool HasEnoughEntries() const;
    void SetUpSlots(GlobalEnums::CashoutRewardType type, int amount, const std::string& extraInfo);
    // A random entry from firstIndex up to, not including, the last one; none when there is no choice.
    static std::shared_ptr<engine::Sprite> Decoy(const std::vector<CashoutReward>& list, int firstIndex = 0);
    // The win effect's colour by prize type; white outside the five.
    static engine::Color WinColor(GlobalEnums::CashoutRewardType type);
    void TintWinEffect(GlobalEnums::CashoutRewardType type);

protected:
    void Start() override;

private:
    void SetSlot(int index, std::shared_ptr<engine::Sprite> sprite);
    bool played_ = false;
};

// The side decorations; their state follows the prize type.
class CashoutSideElementsAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::Event<> OnAnimationFinished;

    CashoutSideElementsAnimation();

    static std::string StateFor(GlobalEnums::CashoutRewardType type, const std::string& extraInfo);
    void Play(GlobalEnums::CashoutRewardType type, int amount, const std::string& extraInfo);
    void OnAnimationDone() { OnAnimationFinished.Raise(); }

protected:
    void Start() override;

private:
    bool played_ = false;
};

// The percentage and multiplier step: the cash before the cash-out, the paid amount, the picture.
class CashoutJackpotMultiplierAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kAnimationState = "ATMJackpotMultiplierPercentCashoutAnimation";

    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Text> cashoutValue;
    engine::Ref<engine::Text> cashoutMultipliedValue;
    engine::Ref<engine::SpriteRenderer> multiplier;
    engine::Event<> OnAnimationFinished;

    CashoutJackpotMultiplierAnimation();

    void Play(const std::string& value, const std::string& mulValue, std::shared_ptr<engine::Sprite> image);
    void PlayParticleEffects();
    void OnAnimationDone();
};
