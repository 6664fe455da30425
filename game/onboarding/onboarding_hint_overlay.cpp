/*
 * Makes, shows and hides the overlays that steps and hints put on the UI canvas, and sends their
 * tap events.
 */
#include "game/onboarding/onboarding_hint_overlay.h"

#include <string>

#include "engine/core/app.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

bool CanMakeOnboardingOverlay(const engine::ObjectTemplate& screenTemplate) {
    auto* ui = UIManager::Instance();
    return screenTemplate && ui && ui->uiCanvas();
}

OnboardingScreen* MakeOnboardingOverlay(const engine::ObjectTemplate& screenTemplate, OnboardingStep& owner) {
    if (!CanMakeOnboardingOverlay(screenTemplate)) return nullptr;
    auto* copy = engine::Instantiate(screenTemplate, UIManager::Instance()->uiCanvas());
    auto* screen = copy ? copy->GetComponent<OnboardingScreen>() : nullptr;
    if (!screen) {
        // A template without an OnboardingScreen would otherwise leave a stray copy under the
        // canvas.
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    // The template comes inactive, so the shown handler already knows its owner.
    screen->parentOnboardingStep = owner.weak_from_this();
    copy->SetActive(true);
    return screen;
}

// Only deactivates the object: the overlay still exists, and references to it stay set.
void HideOnboardingOverlay(OnboardingScreen* screen) {
    if (screen) screen->gameObject()->SetActive(false);
}

void TrackOnboardingTap(const char* eventName, const char* source) {
    // Without a player manager the event is dropped.
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent(eventName, PropertyTable{{"Source", std::string(source)}});
}
