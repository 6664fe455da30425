/*
 * Builds the tip overlays of the onboarding and gives them to the onboarding manager, as hints in
 * one list and crown steps in another. The overlays share one builder, which takes a look (text,
 * OK button, intro, bubble position) and an optional function for what a single screen needs
 * beyond that. When an overlay with an intro is shown, a short timer runs, then the helper shows
 * the bubble and allows taps. The callbacks of the buttons and the timer hold a Ref, so one that
 * outlives its screen does nothing.
 */
#include "game/scenes/onboarding_hint_templates.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "game/onboarding/breakables_hint.h"
#include "game/onboarding/breakables_onboard_hint.h"
#include "game/onboarding/crown_royale_unlocked_hint.h"
#include "game/onboarding/crown_tournament_onboarding_screens.h"
#include "game/onboarding/multiplier_hint.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_screen_helper.h"
#include "game/onboarding/tournament_onboarding_steps.h"
#include "game/onboarding/varnels_cash_unlocked_hint.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/widgets/offset_to_target.h"

namespace OnboardingHintTemplates {
namespace {

using engine::GameObject;
using engine::ObjectTemplate;
using namespace GameScenes::Views;

// The intro of an overlay: a moment to read, then the bubble and the taps.
constexpr float kIntroSeconds = 0.4f;
// Measured from the overlay's middle: 400 to the left and 100 up. The multiplier hint places its
// Close button from this too, so changing it moves both.
const engine::Vector2 kOkAt{-400, 100};

// Pass localize to get the component back, for a caller that wants to add a handler to it; leave
// it null otherwise.
engine::Text* LocalizedText(GameObject* parent, const std::string& term, const std::string& fallback, float size,
                            engine::Localize** localize = nullptr) {
    auto* label = Label(parent, "Text", fallback, size);
    auto* made = label->gameObject()->AddComponent<engine::Localize>();
    made->SetTerm(term);
    if (localize) *localize = made;
    return label;
}

// The Localize goes on the label's object and not on the button's, since the label holds the text
// to translate. ButtonWithLabel must fill the label pointer, as it is used unchecked.
engine::Button* LocalizedButton(GameObject* parent, const std::string& name, const std::string& term,
                                const std::string& fallback, engine::Vector2 size, engine::Vector2 position) {
    engine::Text* label = nullptr;
    auto* button = ButtonWithLabel(parent, name, fallback, size, position, &label);
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return button;
}

// Callers fill this by position, so the order of the members matters. Giving only the two texts
// yields an overlay with an OK button, an intro and the bubble at y -420, where its height of 340
// covers -590 to -250.
struct OverlayLook {
    std::string term;
    std::string fallback;
    bool okButton = true;  // the tap control; roll-button overlays end with a press on that button
    bool intro = true;     // screens that allow taps themselves have none
    engine::Vector2 bubbleAt{0, -420};
};

// What an overlay builder adds: the root, its overlay, its bubble and the bubble's text.
template <class Screen>
using Extra = std::function<void(GameObject& root, Screen& screen, GameObject& bubble, engine::Localize& text)>;

// A dim over the game, a bubble with the text and an OK that taps the overlay. The copy is made
// inactive so its owner is set before it first shows.
template <class Screen>
ObjectTemplate Overlay(const std::string& name, OverlayLook look, Extra<Screen> extra = {}) {
    // The look and the extra are captured by copy, because this function runs after Overlay has
    // returned and its arguments are gone.
    return {name, [name, look, extra](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Caption>()->Set("Tip");
                // The dim lets taps through: no caller waits for a tip, so the game goes on beneath.
                auto* dim = root.AddComponent<engine::Image>();
                dim->SetColor({0, 0, 0, 0.55f});
                dim->raycastTarget = false;
                auto* screen = root.AddComponent<Screen>();
                auto* bubble = Box("Bubble", &root, {900, 340}, look.bubbleAt);
                auto* panel = bubble->AddComponent<engine::Image>();
                panel->SetColor(kPanel);
                // Off for the same reason as the dim's: the bubble's panel must not catch taps
                // meant for the game.
                panel->raycastTarget = false;
                engine::Localize* text = nullptr;
                LocalizedText(Box("Message", bubble, {840, 200}, {0, 50}), look.term, look.fallback, 44, &text);
                // Outside the bubble, so the tip reads as up from its first frame; it answers once
                // the intro allows taps.
                if (look.okButton) {
                    engine::Ref<Screen> tapped(screen);
                    // Off the middle, clear of the bar, the roll button and the popups' buttons.
                    LocalizedButton(&root, "OK", "TXT_ONBOARDING_OK", "OK", {200, 90}, kOkAt)
                        ->AddListener([tapped] {
                            if (auto* s = tapped.Get()) s->OnTap();
                        });
                }
                screen->bubble = bubble;
                // Showing the screen starts the timer, and 0.4 seconds later the helper shows the
                // bubble and then allows taps. Without an intro neither the helper nor the timer
                // exists, so the screen's own code has to do both.
                if (look.intro) {
                    auto* helper = root.AddComponent<OnboardingScreenHelper>();
                    helper->parentOnboardingScreen = screen;
                    auto* intro = root.AddComponent<TimedAnimation>();
                    engine::Ref<OnboardingScreenHelper> ready(helper);
                    engine::Ref<TimedAnimation> playing(intro);
                    screen->onShownActions.push_back([ready, playing] {
                        if (auto* animation = playing.Get())
                            animation->Play(kIntroSeconds, [ready] {
                                if (auto* h = ready.Get()) {
                                    h->ShowBubble();
                                    h->AllowTap();
                                }
                            });
                    });
                }
                // Runs after the common parts are in place, so an extra can change or undo what
                // was set above, as the second cash screen does with its bubble. The test is
                // needed because calling an empty std::function throws.
                if (extra) extra(root, *screen, *bubble, *text);
                root.SetActive(false);
            }};
}

// A pointer that OffsetToTarget moves onto its target.
OffsetToTarget* Pointer(GameObject& root, const std::string& name) {
    // The arrow stands 120 above the dummy inside a common holder, and the OffsetToTarget on the
    // holder knows both. The holder starts hidden, so whoever uses the pointer has to switch it
    // on.
    auto* holder = Box(name, &root, {1080, 1920}, {0, 0});
    auto* offset = holder->AddComponent<OffsetToTarget>();
    auto* dummy = Box("Dummy", holder, {10, 10}, {0, 0});
    auto* arrow = Box("Arrow", holder, {80, 80}, {0, 120});
    arrow->AddComponent<engine::Image>()->SetColor(kButton);
    // The arrow lies over the thing it points at, so it must not take the taps meant for that.
    arrow->GetComponent<engine::Image>()->raycastTarget = false;
    offset->positionDummy = dummy->GetComponent<engine::RectTransform>();
    offset->tooltip = arrow->GetComponent<engine::RectTransform>();
    holder->SetActive(false);
    return offset;
}

std::shared_ptr<MultiplierHint> MakeMultiplierHint() {
    auto hint = std::make_shared<MultiplierHint>();
    hint->screenTemplate = Overlay<MultiplierHintScreen>(
        "MultiplierHintScreen",
        {"TXT_HINT_MULTIPLIER", "Multiplier unlocked! Swipe the roll button up to roll for more."},
        [](GameObject& root, MultiplierHintScreen& screen, GameObject&, engine::Localize&) {
            auto* dummy = Box("DiceStart", &root, {90, 90}, {0, 0});
            dummy->AddComponent<engine::Image>()->SetColor(kButton);
            dummy->GetComponent<engine::Image>()->raycastTarget = false;
            screen.rollButtonDummy = dummy;
            // Close calls OnDismiss where OK calls OnTap. It sits at y 100 - 110 = -10, and as
            // both buttons are 90 high, 20 stays free between them.
            engine::Ref<MultiplierHintScreen> dismissed(&screen);
            // Works at any time, intro or not.
            LocalizedButton(&root, "Close", "TXT_ONBOARDING_CLOSE", "Close", {200, 90}, {kOkAt.x, kOkAt.y - 110})
                ->AddListener([dismissed] {
                    if (auto* s = dismissed.Get()) s->OnDismiss();
                });
        });
    return hint;
}

// Needs no extra: the default look already gives it the bubble, the intro and the OK button.
std::shared_ptr<BreakablesOnboardHint> MakeBreakablesOnboardHint() {
    auto hint = std::make_shared<BreakablesOnboardHint>();
    hint->screenTemplate = Overlay<BreakablesOnboardHintScreen>(
        "BreakablesOnboardHintScreen",
        {"TXT_HINT_BREAKABLES_BOARD", "Smash the crates and paint cans on the board to win rewards!"});
    return hint;
}

std::shared_ptr<BreakablesHint> MakeBreakablesHint() {
    auto hint = std::make_shared<BreakablesHint>();
    hint->screenTemplate = Overlay<BreakablesHintScreen>(
        "BreakablesHintScreen",
        {"TXT_HINT_BREAKABLES_HOMEPAGE", "Breakables are left to smash in this world. Roll on!"});
    return hint;
}

// One hint with three overlays, each a different case of the look: the first keeps the defaults
// and adds a pointer, the second has no intro, and the third has no OK button because a roll ends
// it.
std::shared_ptr<VarnelsCashUnlockedHint> MakeVarnelsCashUnlockedHint() {
    auto hint = std::make_shared<VarnelsCashUnlockedHint>();
    hint->screenTemplate1 = Overlay<VarnelsCashUnlockedScreen1>(
        "VarnelsCashUnlockedScreen1",
        {"TXT_HINT_VARNELS_CASH_UNLOCKED", "VarnelsCash is unlocked! Play tourneys for real cash."},
        [](GameObject& root, VarnelsCashUnlockedScreen1& screen, GameObject&, engine::Localize&) {
            screen.tooltipElementsOffsets.push_back(Pointer(root, "EntryPointer"));
        });
    OverlayLook free{"TXT_HINT_VARNELS_CASH_FREE", "This tourney is free to enter. Tap Play!"};
    free.intro = false;
    hint->screenTemplate2 = Overlay<VarnelsCashUnlockedScreen2>(
        "VarnelsCashUnlockedScreen2", free,
        [](GameObject&, VarnelsCashUnlockedScreen2& screen, GameObject& bubble, engine::Localize&) {
            // The bubble follows the free row's entry fee; it is shown once the row is found.
            auto* offset = bubble.AddComponent<OffsetToTarget>();
            // The bubble is its own tooltip here, so the whole bubble moves and no separate arrow
            // is made.
            offset->tooltip = bubble.GetComponent<engine::RectTransform>();
            // The dummy is 200 above the bubble's middle while the bubble reaches only 170 up, so
            // the point to line up lies 30 clear of its top edge.
            offset->positionDummy = Box("Dummy", &bubble, {10, 10}, {0, 200})->GetComponent<engine::RectTransform>();
            screen.speechBubbleOffset = offset;
            // Takes back the reference that Overlay has just set, so that the screen cannot show
            // the bubble through it before the row is found; speechBubbleOffset is the way to it
            // instead.
            screen.bubble.Reset();
        });
    OverlayLook session{"TXT_HINT_VARNELS_CASH_ROLL", "You have {DURATION} minutes. Roll as often as you can!"};
    session.okButton = false;
    hint->screenTemplate3 = Overlay<VarnelsCashUnlockedScreen3>(
        "VarnelsCashUnlockedScreen3", session,
        [](GameObject&, VarnelsCashUnlockedScreen3& screen, GameObject&, engine::Localize& text) {
            // The text holds the placeholder {DURATION}, so this screen has to take part in its
            // localizing; the other texts in these overlays are fixed.
            text.onLocalize.Add(&screen, &VarnelsCashUnlockedScreen3::OnUpdateTooltipText);
        });
    return hint;
}

std::shared_ptr<CrownRoyaleUnlockedHit> MakeCrownRoyaleUnlockedHit() {
    auto hint = std::make_shared<CrownRoyaleUnlockedHit>();
    hint->screenTemplate = Overlay<CrownRoyaleUnlockedHitScreen>(
        "CrownRoyaleUnlockedHitScreen",
        {"TXT_HINT_ROYALE_UNLOCKED", "You made it to the Royale: a bigger jackpot and bigger prizes!"});
    return hint;
}

// The roll button ends these, or the tip's OK once the intro allows it.
template <class Screen>
ObjectTemplate RollOverlay(const std::string& name, const std::string& term, const std::string& fallback) {
    // Giving only the texts leaves okButton and intro at true, which is what provides the OK and
    // the wait before it answers.
    return Overlay<Screen>(name, {term, fallback});
}

// Builds the screens of four steps first and joins each step to its id at the end. The destroy
// step is the longest, with four screens.
void ConfigureCrownSteps(OnboardingManager& onboarding) {
    using StepId = GlobalEnums::OnboardingStepId;
    auto doubles = std::make_shared<TournamentRollDoubleOnboardingStep>();
    doubles->screen1Template = Overlay<TournamentRollDoubleOnboardingStepScreen1>(
        "TournamentRollDoubleOnboardingStepScreen1",
        {"TXT_ONBOARDING_CROWN_DOUBLES", "Doubles win crowns! Collect them to climb the crown tournament."});
    doubles->screen2Template = Overlay<TournamentRollDoubleOnboardingStepScreen2>(
        "TournamentRollDoubleOnboardingStepScreen2",
        {"TXT_ONBOARDING_CROWN_MORE", "Your crowns are counted here. Win more crowns!"});

    auto hit = std::make_shared<TournamentCrownHitOnboardingStep>();
    hit->screen1Template = RollOverlay<TournamentCrownHitOnboardingStepScreen1>(
        "TournamentCrownHitOnboardingStepScreen1", "TXT_ONBOARDING_CROWN_HIT", "Throw at the super crown!");

    auto destroy = std::make_shared<TournamentCrownDestroyOnboardingStep>();
    destroy->screen1Template = RollOverlay<TournamentCrownDestroyOnboardingStepScreen1>(
        "TournamentCrownDestroyOnboardingStepScreen1", "TXT_ONBOARDING_CROWN_DESTROY",
        "Break the super crown to win its crowns!");
    destroy->screen2Template = Overlay<TournamentCrownDestroyOnboardingStepScreen2>(
        "TournamentCrownDestroyOnboardingStepScreen2",
        {"TXT_ONBOARDING_CROWN_UNLOCKED", "The crown tournament is open!"});
    OverlayLook row{"TXT_ONBOARDING_CROWN_LEADER", "The players with the most crowns lead the tournament."};
    row.intro = false;
    // At -700 the bubble covers y -870 to -530 instead of -590 to -250, which leaves more of the
    // middle free. The jackpot screen uses the same place but keeps its intro.
    row.bubbleAt = {0, -700};
    destroy->screen3Template = Overlay<TournamentCrownDestroyOnboardingStepScreen3>(
        "TournamentCrownDestroyOnboardingStepScreen3", row);
    OverlayLook jackpot{"TXT_ONBOARDING_CROWN_JACKPOT", "Finish on top to open the safe and win the jackpot."};
    jackpot.bubbleAt = {0, -700};
    destroy->screen4Template = Overlay<TournamentCrownDestroyOnboardingStepScreen4>(
        "TournamentCrownDestroyOnboardingStepScreen4", jackpot);

    auto spawn = std::make_shared<TournamentCrownFutureSpawnOnboardingStep>();
    spawn->screen1Template = Overlay<TournamentCrownFutureSpawnOnboardingStepScreen1>(
        "TournamentCrownFutureSpawnOnboardingStepScreen1",
        {"TXT_ONBOARDING_CROWN_SPAWN", "The super crown will come back. Keep rolling!"});

    // These are plain appends with no look for an id already present, so a second call on the same
    // manager would add the steps again.
    onboarding.stepsData.push_back({StepId::CROWN_STEP, doubles});
    onboarding.stepsData.push_back({StepId::TOURNAMENT_CROWN_HIT_STEP, hit});
    onboarding.stepsData.push_back({StepId::TOURNAMENT_CROWN_DESTROY_STEP, destroy});
    onboarding.stepsData.push_back({StepId::TOURNAMENT_CROWN_SPAWN_STEP, spawn});
}

}  // namespace

// The order of the hints carries meaning, so a new one that reacts to the same event has to be
// placed by its priority. The crown steps go to a list of their own and do not affect it.
void Configure(OnboardingManager& onboarding) {
    // Of the hints that take a RollReady, the board's breakables come first after the tutorial, then
    // the multiplier, then the cash tourneys; the homepage's and the Royale's take events of their own.
    onboarding.hints.push_back(MakeBreakablesOnboardHint());
    onboarding.hints.push_back(MakeMultiplierHint());
    onboarding.hints.push_back(MakeVarnelsCashUnlockedHint());
    onboarding.hints.push_back(MakeBreakablesHint());
    onboarding.hints.push_back(MakeCrownRoyaleUnlockedHit());
    ConfigureCrownSteps(onboarding);
}

}  // namespace OnboardingHintTemplates
