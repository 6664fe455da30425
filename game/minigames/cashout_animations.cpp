/*
 * Drives the animated pieces of a cash-out: a carousel of pictures that ends on the won reward,
 * matching side decorations, and a step that shows a multiplied value. Each Play prepares what is
 * visible, switches the animator on and starts a named state; methods registered as animation
 * events then carry the sequence on. For the carousel and the multiplier step, the done event is
 * what raises OnAnimationFinished. The reward type selects pictures, colour and state, while the
 * extra info tells apart rewards of the same type.
 */
#include "game/minigames/cashout_animations.h"

#include "engine/anim/gradient.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/color_utility.h"
#include "game/core/debug_logs.h"

using RewardType = GlobalEnums::CashoutRewardType;

namespace {

void SetAnimatorOn(engine::Component& owner, bool enabled) {
    if (auto* animator = owner.GetComponent<engine::Animator>()) animator->SetEnabled(enabled);
}

// The animator is enabled before the state is requested, because Start or an earlier finish may
// have switched it off. An empty state name still enables it but leaves the choice of state to the
// animator.
void PlayState(engine::Component& owner, const std::string& state) {
    auto* animator = owner.GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetEnabled(true);
    if (!state.empty()) animator->Play(state);
}

}  // namespace

// ---------------------------------------------------------------- carousel

CashoutCarouselAnimation::CashoutCarouselAnimation() {
    AddAnimationEvent("OnAnimationDone", &CashoutCarouselAnimation::OnAnimationDone);
}

void CashoutCarouselAnimation::Start() {
    // The carousel is shown and played in one go: a Play before the first frame keeps its animator.
    if (!played_) SetAnimatorOn(*this, false);
    if (!HasEnoughEntries())
        DebugLogs::LogError("[cash] the carousel's lists are too short: two pictures in each, three multipliers, six "
                            "slots; its slots stay as they are");
}

// The slots are filled before the state starts, so the clip opens on the new pictures. The win
// effect is tinted and then kept hidden until OnAnimationDone shows it, while the running
// particles are activated before they are told to play.
void CashoutCarouselAnimation::Play(RewardType type, int amount, const std::string& extraInfo) {
    played_ = true;
    SetAnimatorOn(*this, true);
    SetUpSlots(type, amount, extraInfo);
    PlayState(*this, kAnimationState);
    TintWinEffect(type);
    if (auto* win = winParticleEffect.Get()) win->gameObject()->SetActive(false);
    if (auto* particles = particleEffect.Get()) {
        particles->gameObject()->SetActive(true);
        particles->Play();
    }
}

// Swaps the running particles for the win effect and raises the event last, so listeners find the
// win effect already showing.
void CashoutCarouselAnimation::OnAnimationDone() {
    if (auto* particles = particleEffect.Get()) particles->gameObject()->SetActive(false);
    if (auto* win = winParticleEffect.Get()) {
        win->gameObject()->SetActive(true);
        win->Play();
    }
    OnAnimationFinished.Raise();
}

bool CashoutCarouselAnimation::HasEnoughEntries() const {
    // A decoy is never a list's last entry, so every list needs one more entry than it can draw
    // from; the multipliers' first entry is not drawn either.
    const auto enough = [](const std::vector<CashoutReward>& list, size_t minimum) { return list.size() >= minimum; };
    return enough(tokens, kMinDecoyEntries) && enough(rolls, kMinDecoyEntries) && enough(giftCard, kMinDecoyEntries) &&
           enough(atmCashPercent, kMinDecoyEntries) && enough(atmCashMultiplier, kMinDecoyEntries + 1) &&
           animationSteps.size() >= static_cast<size_t>(kSlots);
}

// Picks from firstIndex up to, but not including, the last entry. With five entries and firstIndex
// 1 the draw is among indices 1, 2 and 3; with two entries and firstIndex 1 nothing is left and
// the result is null.
std::shared_ptr<engine::Sprite> CashoutCarouselAnimation::Decoy(const std::vector<CashoutReward>& list, int firstIndex) {
    const int n = static_cast<int>(list.size());
    if (n - 1 <= firstIndex) return nullptr;
    return list[static_cast<size_t>(engine::Random::Range(firstIndex, n - 1))].image;
}

// The index is not checked here: SetUpSlots calls this only after HasEnoughEntries has confirmed
// that all the slots exist. A null sprite is stored as well, replacing the previous picture.
void CashoutCarouselAnimation::SetSlot(int index, std::shared_ptr<engine::Sprite> sprite) {
    if (auto* slot = animationSteps[static_cast<size_t>(index)].Get()) slot->sprite = std::move(sprite);
}

// Slot 5 receives the won reward and slots 0 to 4 the pictures passed on the way. Decoys come from
// lists other than the won one, so the reward's own kind does not appear early, except that a
// percentage or plain win still passes multipliers. With type None or lists that are too short,
// the slots keep their pictures.
void CashoutCarouselAnimation::SetUpSlots(RewardType type, int amount, const std::string& extraInfo) {
    if (type == RewardType::None || !HasEnoughEntries()) return;
    // The first entry with the exact amount wins; without a match the result is null.
    const auto byAmount = [amount](const std::vector<CashoutReward>& list) -> std::shared_ptr<engine::Sprite> {
        for (const auto& entry : list)
            if (entry.amount == amount) return entry.image;
        return nullptr;
    };
    // Compares the amount's decimal text with the extra info, so an entry of 25 matches "25" but
    // neither "025" nor "25%".
    const auto byExtra = [&extraInfo](const std::vector<CashoutReward>& list) -> std::shared_ptr<engine::Sprite> {
        for (const auto& entry : list)
            if (std::to_string(entry.amount) == extraInfo) return entry.image;
        return nullptr;
    };
    // Reading the front is valid because HasEnoughEntries has already ruled out an empty list.
    // This picture has slot 4 to itself, which is why the multiplier decoys in slot 3 start at
    // index 1.
    const auto fixedMultiplier = atmCashMultiplier.front().image;
    switch (type) {
        case RewardType::TOKENS:
        case RewardType::ROLLS:
        case RewardType::GIFT_CARD: {
            // A rolls win takes tokens here instead of rolls, and a gift card win does the same in
            // slot 1, which keeps the won list out of the decoys.
            SetSlot(0, Decoy(type == RewardType::ROLLS ? tokens : rolls));
            SetSlot(1, Decoy(type == RewardType::GIFT_CARD ? tokens : giftCard));
            SetSlot(2, Decoy(atmCashPercent));
            SetSlot(3, Decoy(atmCashMultiplier, 1));
            SetSlot(4, fixedMultiplier);
            SetSlot(5, byAmount(type == RewardType::TOKENS ? tokens : type == RewardType::ROLLS ? rolls : giftCard));
            break;
        }
        case RewardType::ATM_CASH_PCT:
            SetSlot(0, Decoy(rolls));
            SetSlot(1, Decoy(giftCard));
            SetSlot(2, Decoy(tokens));
            SetSlot(3, Decoy(atmCashMultiplier, 1));
            SetSlot(4, fixedMultiplier);
            SetSlot(5, byExtra(atmCashPercent));
            break;
        case RewardType::ATM_JACKPOT:
            SetSlot(0, Decoy(rolls));
            SetSlot(1, Decoy(giftCard));
            SetSlot(2, Decoy(atmCashPercent));
            SetSlot(3, Decoy(tokens));
            // No multiplier appears before the last slot of a jackpot, so rolls are drawn a second
            // time; the draw is independent of slot 0 and may give the same picture.
            SetSlot(4, Decoy(rolls));
            SetSlot(5, byExtra(atmCashMultiplier));
            break;
        case RewardType::None:
            break;
    }
}

engine::Color CashoutCarouselAnimation::WinColor(RewardType type) {
    const char* html = nullptr;
    switch (type) {
        case RewardType::TOKENS:
            html = "#FFEC00";
            break;
        case RewardType::ROLLS:
            html = "#00E2FF";
            break;
        case RewardType::GIFT_CARD:
            html = "#17FF22";
            break;
        case RewardType::ATM_CASH_PCT:
        case RewardType::ATM_JACKPOT:
            html = "#8A13FE";
            break;
        case RewardType::None:
            break;
    }
    return html ? engine::ColorUtility::TryParseHtmlString(html).value_or(engine::Color::White()) : engine::Color::White();
}

// Recolours the particle systems on the effect's direct children, not the effect's own. Writing
// the bound as i + 1 < size also keeps the loop from running when there are no children, where
// size - 1 would wrap around.
void CashoutCarouselAnimation::TintWinEffect(RewardType type) {
    if (type == RewardType::None) return;
    auto* win = winParticleEffect.Get();
    if (!win) return;
    const engine::Color color = WinColor(type);
    const auto& children = win->gameObject()->children();
    // The last child keeps its own colours.
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        auto* child = children[i]->GetComponent<engine::ParticleSystem>();
        if (!child) continue;
        child->colorOverLifetime.enabled = true;
        // The colour is constant over a particle's life and only the alpha changes: it rises from
        // 0 to 1 in the first tenth, holds, and falls back to 0 in the last tenth. A particle
        // living 2 seconds fades for 0.2 seconds at each end.
        child->colorOverLifetime.color = engine::MinMaxGradient(
            engine::Gradient({{color, 0}, {color, 1}}, {{0, 0.0f}, {1, 0.1f}, {1, 0.9f}, {0, 1.0f}}));
    }
}

// ---------------------------------------------------------------- side decorations

CashoutSideElementsAnimation::CashoutSideElementsAnimation() {
    AddAnimationEvent("OnAnimationDone", &CashoutSideElementsAnimation::OnAnimationDone);
}

void CashoutSideElementsAnimation::Start() {
    if (!played_) SetAnimatorOn(*this, false);
}

// The jackpot test is an exact text comparison, so "1" selects the first animation and any other
// text, an empty one included, the fourth.
std::string CashoutSideElementsAnimation::StateFor(RewardType type, const std::string& extraInfo) {
    switch (type) {
        case RewardType::TOKENS:
            return "ATMSideElementsCashoutAnimation3";
        case RewardType::ROLLS:
            return "ATMSideElementsCashoutAnimation5";
        case RewardType::GIFT_CARD:
            return "ATMSideElementsCashoutAnimation6";
        case RewardType::ATM_CASH_PCT:
            return "ATMSideElementsCashoutAnimation2";
        case RewardType::ATM_JACKPOT:
            // The jackpot is the multiplier "1", whatever the cash it pays.
            return extraInfo == "1" ? "ATMSideElementsCashoutAnimation1" : "ATMSideElementsCashoutAnimation4";
        case RewardType::None:
            break;
    }
    return "";
}

// The amount is ignored, since type and extra info settle the state. Setting played_ keeps a later
// Start from switching the animator off again.
void CashoutSideElementsAnimation::Play(RewardType type, int, const std::string& extraInfo) {
    played_ = true;
    PlayState(*this, StateFor(type, extraInfo));
}

// ---------------------------------------------------------------- multiplier step

CashoutJackpotMultiplierAnimation::CashoutJackpotMultiplierAnimation() {
    AddAnimationEvent("OnAnimationDone", &CashoutJackpotMultiplierAnimation::OnAnimationDone);
    // The clip decides when the particles start, so their timing follows the animation and not the
    // call to Play.
    AddAnimationEvent("PlayParticleEffects", &CashoutJackpotMultiplierAnimation::PlayParticleEffects);
}

// Texts and picture are set before the object is activated, so it never appears with the previous
// values. Activation comes before the state is played because an animator on an inactive object
// does not run.
void CashoutJackpotMultiplierAnimation::Play(const std::string& value, const std::string& mulValue,
                                             std::shared_ptr<engine::Sprite> image) {
    if (auto* text = cashoutValue.Get()) text->SetText(value);
    if (auto* text = cashoutMultipliedValue.Get()) text->SetText(mulValue);
    if (auto* picture = multiplier.Get()) picture->sprite = std::move(image);
    gameObject()->SetActive(true);
    PlayState(*this, kAnimationState);
}

void CashoutJackpotMultiplierAnimation::PlayParticleEffects() {
    if (auto* particles = ps.Get()) particles->Play();
}

// Listeners run while the object is still active, and it is hidden straight afterwards. Replaying
// this step from inside the event would therefore be cut short; a Play made later turns both the
// object and its animator on again.
void CashoutJackpotMultiplierAnimation::OnAnimationDone() {
    OnAnimationFinished.Raise();
    gameObject()->SetActive(false);
    SetAnimatorOn(*this, false);
}
