/*
 * Assembles the tutorial's step table and the overlays for the three roll steps, then hands both
 * to the tutorial manager with a render texture. The overlays come in three kinds built on one
 * frame: a tip closed by a button, a guided throw with a live aiming hint, and a guided swipe with
 * no control of its own. Step builders pair each screen class with its kind and words. Configure
 * must assign the table before the minigame steps are appended, since the assignment replaces the
 * whole list.
 */
#include "game/scenes/onboarding_templates.h"

#include "game/scenes/onboarding_minigame_templates.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/onboarding/dice_controller_onboarding_screen.h"
#include "game/onboarding/onboarding_screen_helper.h"
#include "game/onboarding/roll2_onboarding_step.h"
#include "game/onboarding/roll_button_onboarding_screen.h"
#include "game/onboarding/roll_onboarding_steps.h"
#include "game/onboarding/welcome_onboarding_step.h"
#include "game/scenes/view_blocks.h"

namespace OnboardingTemplates {

namespace {

using namespace GameScenes::Views;
using StepId = GlobalEnums::OnboardingStepId;

// The dim, the tip and the intro that lets the player act; the screen class is T. Returns the root
// (inactive until its step shows it) and the screen.
template <class T>
T* OverlayFrame(engine::GameObject& root, const std::string& tip) {
    // The return value is the screen component alone; the root belongs to the caller, which can
    // still add children to it after this call. T must be a component with a bubble and a list of
    // shown actions, and must be accepted by the helper as its parent screen.
    Stretch(root);
    root.AddComponent<engine::Caption>()->Set("Tutorial");
    root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.55f});
    auto* screen = root.AddComponent<T>();
    auto* bubble = Box("Bubble", &root, {900, 260}, {0, 420});
    bubble->AddComponent<engine::Image>()->SetColor(kPanel);
    Label(bubble, "Tip", tip, 44);
    screen->bubble = bubble;
    // The intro: the bubble comes up, then the overlay takes input.
    auto* helper = root.AddComponent<OnboardingScreenHelper>();
    // The link has to be in place before the intro ends, because the intro calls the helper and
    // not the screen.
    helper->parentOnboardingScreen = screen;
    auto* intro = root.AddComponent<TimedAnimation>();
    engine::Ref<OnboardingScreenHelper> helperRef(helper);
    engine::Ref<TimedAnimation> introRef(intro);
    // Both captures are handles, checked when used: the overlay can be destroyed before it is
    // shown or during the 0.4 seconds the intro runs, and then the action simply does nothing. The
    // bubble is shown before taps are allowed, so the player sees the tip before being able to
    // dismiss it.
    screen->onShownActions.push_back([helperRef, introRef] {
        if (auto* animation = introRef.Get())
            animation->Play(kIntroSeconds, [helperRef] {
                if (auto* h = helperRef.Get()) {
                    h->ShowBubble();
                    h->AllowTap();
                }
            });
    });
    // The root is switched off last, once its parts are wired, and waits for its step to show it.
    root.SetActive(false);
    return screen;
}

// A tip the player taps away.
template <class T>
engine::ObjectTemplate TapTip(const std::string& name, const std::string& tip) {
    // The tip is captured by value because the builder runs after this function has returned.
    return {name, [tip](engine::GameObject& root) {
                auto* screen = OverlayFrame<T>(root, tip);
                // The handle has the base type, so one OnTap call serves whichever screen class T
                // is.
                engine::Ref<OnboardingScreen> ref(screen);
                ButtonWithLabel(&root, "GotIt", "Got it", {520, 130}, {0, -520})->AddListener([ref] {
                    if (auto* s = ref.Get()) s->OnTap();
                });
            }};
}

// The press-and-drag hint's words: the drag that aims the roll button at its first target.
std::string AimHint(const RollButtonOnboardingScreen& screen) {
    // A fixed direction can be named only if the button exists, restricts its input, and has a
    // helper with at least one target. Otherwise the general words are returned; the empty check
    // also protects the use of target 0 below.
    auto* button = screen.rollButton.Get();
    auto* helper = button ? button->restrictDirectionHelper.Get() : nullptr;
    if (!button || !button->restrictInputDirection || !helper || helper->targetsPos.empty())
        return "Drag the Roll button to throw";
    // The angle is measured from the forward axis {0, 0, 1} in degrees and turned into radians for
    // sin and cos.
    const float a = helper->GetTargetDirectionAngle(0, {0, 0, 1}) * 3.14159265f / 180.0f;
    char text[96];
    // The angle becomes a drag 300 units long, with positive angles pointing left. At 0 degrees
    // the text ends in "0 300", at 30 degrees in "-150 260", and at 90 degrees in "-300 0". The
    // longest result is 42 characters, well within the buffer.
    std::snprintf(text, sizeof text, "Aim at the lit object: drag Roll %d %d",
                  static_cast<int>(std::lround(-300.0f * std::sin(a))), static_cast<int>(std::lround(300.0f * std::cos(a))));
    return text;
}

// A guided throw with the roll button.
template <class T>
engine::ObjectTemplate GuidedRoll(const std::string& name, const std::string& tip) {
    return {name, [tip](engine::GameObject& root) {
                auto* screen = OverlayFrame<T>(root, tip);
                auto* hint = Label(Box("Aim", &root, {900, 100}, {0, 250}), "Text", "", 36);
                engine::Ref<T> ref(screen);
                // The hint is bound to a function instead of set once, because the target is not
                // known while the overlay is being built. T must derive from
                // RollButtonOnboardingScreen for AimHint to accept it. Once the screen is gone the
                // text is empty.
                Bind(root, hint, [ref] { return ref ? AimHint(*ref.Get()) : std::string(); });
            }};
}

// A guided swipe in the attack.
template <class T>
engine::ObjectTemplate GuidedSwipe(const std::string& name, const std::string& tip) {
    return {name, [tip](engine::GameObject& root) { OverlayFrame<T>(root, tip); }};
}

std::shared_ptr<Roll1OnboardingStep> Roll1Step() {
    // The first screen asks for a throw and the second is tapped away, so their templates come
    // from different builders. A tip built as a guided throw would have no button to close it.
    auto step = std::make_shared<Roll1OnboardingStep>();
    step->screen1Template = GuidedRoll<Roll1OnboardingStepScreen1>(
        "Roll1OnboardingStepScreen1", "Throw the dice at the board: whatever they break pays out.");
    step->screen2Template = TapTip<Roll1OnboardingStepScreen2>(
        "Roll1OnboardingStepScreen2", "Rolls turn into tokens. Collect tokens to open new worlds.");
    return step;
}

std::shared_ptr<Roll2OnboardingStep> Roll2Step() {
    // This step goes from the board into an attack: one guided roll, two tips, three guided swipes
    // and a closing tip. Screen 2_2 is a separate field between 2 and 3, so the numbers alone
    // don't give the count, which is seven.
    auto step = std::make_shared<Roll2OnboardingStep>();
    step->screen1Template =
        GuidedRoll<Roll2OnboardingStepScreen1>("Roll2OnboardingStepScreen1", "Throw again at the board.");
    step->screen2Template = TapTip<Roll2OnboardingStepScreen2>(
        "Roll2OnboardingStepScreen2", "You won an attack! Attacks let you rob another player's ATM.");
    step->screen2_2Template = TapTip<Roll2OnboardingStepScreen2_2>(
        "Roll2OnboardingStepScreen2_2", "This is your Varnel, the rival you attack. Let's rob their ATM!");
    step->screen3Template = GuidedSwipe<Roll2OnboardingStepScreen3>(
        "Roll2OnboardingStepScreen3", "Swipe up to throw at the ATM's screen. Watch your throws left.");
    step->screen4Template = GuidedSwipe<Roll2OnboardingStepScreen4>(
        "Roll2OnboardingStepScreen4", "Hit the shield until it breaks.");
    step->screen5Template = GuidedSwipe<Roll2OnboardingStepScreen5>(
        "Roll2OnboardingStepScreen5", "The shield is down: hit the screen to steal the Varnel's cash!");
    step->screen6Template = TapTip<Roll2OnboardingStepScreen6>(
        "Roll2OnboardingStepScreen6", "Attacks fill your ATM energy. A full meter opens your own ATM.");
    return step;
}

std::shared_ptr<Roll3OnboardingStep> Roll3Step() {
    auto step = std::make_shared<Roll3OnboardingStep>();
    step->screen1Template =
        GuidedRoll<Roll3OnboardingStepScreen1>("Roll3OnboardingStepScreen1", "One more throw at the board.");
    step->screen2Template = TapTip<Roll3OnboardingStepScreen2>(
        "Roll3OnboardingStepScreen2", "An alarm! Alarms protect your ATM from attacks.");
    return step;
}

}  // namespace

// Every call creates new step objects, so two tables never share a step's state. The welcome step
// gets no overlay template here, unlike the roll steps.
std::vector<OnboardingManager::OnboardingStepData> StepsTable() {
    return {
        {StepId::WELCOME_BONUS_STEP, std::make_shared<WelcomeOnboardingStep>()},
        {StepId::ROLL_1_STEP, Roll1Step()},
        {StepId::ROLL_2_STEP, Roll2Step()},
        {StepId::ROLL_3_STEP, Roll3Step()},
    };
}

void Configure(OnboardingManager& onboarding) {
    onboarding.onboardingRenderTexture = std::make_shared<engine::RenderTexture>(1080, 1920);
    // This assignment drops any rows already present, so it has to come before ConfigureSteps,
    // which appends. The result is four rows from here followed by the revenge and cash-out rows.
    // In the other order those two would be lost.
    onboarding.stepsData = StepsTable();
    OnboardingMinigameTemplates::ConfigureSteps(onboarding);
}

}  // namespace OnboardingTemplates
