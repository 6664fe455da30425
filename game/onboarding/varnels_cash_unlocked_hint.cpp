/*
 * Leads the player to the free tourney in three overlays: one in the world at the mode's entry
 * button, one on the tourney list at the free row, one in the session at its roll button.
 * CheckUpdateStep picks the check for the event, and the saved flag keeps all three checks from
 * making an overlay again. Taps on the first two overlays only hide them, so the hint lives on
 * across screens. The flag is saved when the session overlay is made, or when an unlocked player
 * finds no free row. Each overlay undoes its own lifts when its tap is accepted.
 */
#include "game/onboarding/varnels_cash_unlocked_hint.h"

#include <cmath>

#include "engine/core/app.h"
#include "game/competitions/gameplay_tourney_screen.h"
#include "game/competitions/tourney_available_entry.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/competitions/tourney_roll_button.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/ui/text/text_placeholders.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/homepage/homepage_screen.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/offset_to_target.h"

namespace {

bool HintShown(const PlayerManager& player) { return player.playerLocalData.didShowVarnelsCashUnlockedHint; }

}  // namespace

bool VarnelsCashUnlockedHint::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    using Type = GlobalEnums::OnboardingEventType;
    switch (eventType) {
        case Type::GameplayManagerSetState: return CheckWorld();
        case Type::TourneyScreen: return CheckTourneyScreen();
        case Type::TourneyMinigameManagerSetState: return CheckSession();
        default: return false;
    }
}

bool VarnelsCashUnlockedHint::CheckWorld() {
    auto* session = GameplayManager::Instance();
    if (!session || session->state() != GameplayState::RollReady) return false;
    // The remote switch gates only this first overlay; the list and the session do not ask for it.
    if (!RemoteConfig::GetBool("display_varnels_cash")) return false;
    auto* player = PlayerManager::Instance();
    if (!player || !player->TourneyUnlocked() || HintShown(*player)) return false;
    if (screen1) return false;
    screen1 = MakeOnboardingOverlay(screenTemplate1, *this);
    return static_cast<bool>(screen1);
}

bool VarnelsCashUnlockedHint::CheckTourneyScreen() {
    auto* ui = UIManager::Instance();
    if (!ui || ui->CurrentScreenId() != GlobalEnums::UIScreenId::VarnelsCashTournament) return false;
    auto* tourneys = dynamic_cast<VarnelsCashScreen*>(ui->GetCurrentScreen());
    auto* player = PlayerManager::Instance();
    // Also false when the current screen is of another type, which then counts as having no free
    // row.
    const bool freeRow = tourneys && tourneys->GetFreeTourney();
    const bool unlocked = player && player->TourneyUnlocked();
    // The unlocked test comes first because it implies a player, which HintShown needs.
    if (unlocked && freeRow && !HintShown(*player)) {
        if (screen2) return false;
        screen2 = MakeOnboardingOverlay(screenTemplate2, *this);
        return static_cast<bool>(screen2);
    }
    // A free row that got no overlay, because the mode is locked or the hint was shown before,
    // leaves the hint running.
    if (freeRow) return false;
    // Nothing free to point at: the hint has nothing more to show. A locked mode keeps it for later.
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
    if (unlocked) SetShown();
    return false;
}

bool VarnelsCashUnlockedHint::CheckSession() {
    auto* session = TourneyMinigameManager::Instance();
    if (!session || session->state() != TourneyMinigameManager::GameplayState::RollReady) return false;
    auto* player = PlayerManager::Instance();
    if (!player || !player->TourneyUnlocked() || HintShown(*player)) return false;
    if (screen3) return false;
    screen3 = MakeOnboardingOverlay(screenTemplate3, *this);
    // Marked as shown only once the overlay exists: a failed creation is tried again at the next
    // RollReady, while a player who quits before tapping is not shown the hint again.
    if (!screen3) return false;
    SetShown();
    return true;
}

void VarnelsCashUnlockedHint::SetShown() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    player->playerLocalData.didShowVarnelsCashUnlockedHint = true;
    player->SavePlayerLocalData();
}

void VarnelsCashUnlockedHint::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay == screen1.Get() || &overlay == screen2.Get()) {
        HideOnboardingOverlay(&overlay);
        return;
    }
    if (&overlay != screen3.Get()) return;
    HideOnboardingOverlay(&overlay);
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
}

// ------------------------------------------------------------------ the world's overlay

void VarnelsCashUnlockedScreen1::OnEnable() {
    OnboardingScreen::OnEnable();
    // Forgets the button of an earlier showing, so OnTap cannot press one that was not raised this
    // time.
    lifted_.Reset();
    auto* ui = UIManager::Instance();
    VarnelsCashButton* button = nullptr;
    if (ui) {
        gameplayScreen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
        if (auto* gameplay = gameplayScreen.Get()) button = gameplay->tourneyButton.Get();
        // The home page's button is the fallback when the gameplay screen or its button is not
        // there.
        if (!button) {
            homepageScreen = dynamic_cast<HomepageScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::MainMenu));
            if (auto* homepage = homepageScreen.Get()) button = homepage->tourneyButton.Get();
        }
    }
    if (button) {
        button->ActivateCanvasOverrideSorting(true);
        lifted_ = button;
    }
    for (auto& ref : tooltipElementsOffsets)
        if (auto* offset = ref.Get()) {
            // With no button found the tooltips still show, at whatever pointPlace they had.
            if (button) offset->pointPlace = dynamic_cast<engine::RectTransform*>(button->transform());
            offset->ShowTooltip(true);
        }
}

void VarnelsCashUnlockedScreen1::OnTap() {
    OnboardingScreen::OnTap();
    // A tap that comes before the overlay accepts it, or after its step is gone, must not open the
    // mode.
    if (parentOnboardingStep.expired() || !allowTap) return;
    // The entry that was pointed at opens the mode; pressing a second one would open it twice.
    if (auto* button = lifted_.Get()) {
        button->ActivateCanvasOverrideSorting(false);
        button->OnClick();
    }
}

// ------------------------------------------------------------------ the VarnelsCash screen's overlay

void VarnelsCashUnlockedScreen2::OnEnable() {
    OnboardingScreen::OnEnable();
    // Taps stay closed until PointAtFreeTourney has finished: an accepted tap restores the row and
    // the list, so it has to come after they are changed.
    AllowTap(false);
    if (auto* bubbleOffset = speechBubbleOffset.Get()) bubbleOffset->ShowTooltip(false);
    // The list is laid out by the end of the frame.
    StartCoroutine(PointAtFreeTourney());
}

engine::Coroutine VarnelsCashUnlockedScreen2::PointAtFreeTourney() {
    co_await engine::WaitForEndOfFrame();
    // The screen is read after the wait, not in OnEnable, so the row comes from the list as it
    // stands at the end of the frame.
    auto* ui = UIManager::Instance();
    tourneyScreen = ui ? dynamic_cast<VarnelsCashScreen*>(ui->GetCurrentScreen()) : nullptr;
    freeTourney.Reset();
    if (auto* tourneys = tourneyScreen.Get()) {
        freeTourney = tourneys->GetFreeTourney();
        tourneys->ScrollToEntry(freeTourney.Get());
        tourneys->LockScroll(true);
        auto* bubbleOffset = speechBubbleOffset.Get();
        if (auto* row = freeTourney.Get(); row && bubbleOffset) {
            auto* fee = row->entryFeeText.rewardAmountText.Get();
            bubbleOffset->pointPlace = fee ? engine::RectTransform::Of(fee->transform()) : nullptr;
            bubbleOffset->ShowTooltip(true);
        }
    }
    if (auto* row = freeTourney.Get()) {
        // Only the row's Play stays usable under the overlay.
        row->ActivateCanvasOverrideSorting(true);
        row->ActivateNonPlayButtons(false);
    }
    // Reached on each path, so the overlay can be tapped away even if no free row was found.
    AllowTap(true);
}

void VarnelsCashUnlockedScreen2::OnTap() {
    OnboardingScreen::OnTap();
    if (parentOnboardingStep.expired() || !allowTap) return;
    // Undoes the coroutine's changes to the sorting, the other buttons and the scroll lock, each
    // only if its object is still there.
    if (auto* row = freeTourney.Get()) {
        row->ActivateCanvasOverrideSorting(false);
        row->ActivateNonPlayButtons(true);
    }
    if (auto* tourneys = tourneyScreen.Get()) tourneys->LockScroll(false);
}

// ------------------------------------------------------------------ the session's overlay

void VarnelsCashUnlockedScreen3::Awake() { GetRollButton(); }

void VarnelsCashUnlockedScreen3::GetRollButton() {
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<GameplayTourneyScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::GameplayTourney))
                      : nullptr;
    rollButton = screen ? screen->rollButton.Get() : nullptr;
}

void VarnelsCashUnlockedScreen3::OnEnable() {
    if (auto* button = rollButton.Get()) {
        button->OnRollInput.Add(this, &VarnelsCashUnlockedScreen3::OnRollInput);
        // Remembers where the listener was added, so OnDisable removes it from that button even if
        // rollButton has been bound anew.
        subscribed_ = button;
        button->EnableRollInput(false);
    }
    OnboardingScreen::OnEnable();
    HighlightObjects(true);
}

void VarnelsCashUnlockedScreen3::OnDisable() {
    // A button already gone took its listeners with it.
    if (auto* button = subscribed_.Get()) button->OnRollInput.Remove(this, &VarnelsCashUnlockedScreen3::OnRollInput);
    subscribed_.Reset();
}

void VarnelsCashUnlockedScreen3::AllowTap(bool allow) {
    allowTap = allow;
    if (!allow) return;
    if (auto* button = rollButton.Get()) button->EnableRollInput(true);
}

void VarnelsCashUnlockedScreen3::OnRollInput() {
    // The tap below can reach code that changes allowTap, so the value at the press is kept.
    const bool taken = allowTap;
    OnboardingScreen::OnTap();
    // The button stays above the dim until the press that ends the overlay.
    if (taken) HighlightObjects(false);
}

void VarnelsCashUnlockedScreen3::HighlightObjects(bool on) {
    if (auto* button = rollButton.Get()) button->ActivateCanvasOverrideSorting(on);
}

int64_t VarnelsCashUnlockedScreen3::MinutesLeft(double remainingSeconds) {
    // Rounds to the nearest minute, and halves to the even one in the default rounding mode: 89 s
    // gives 1, 90 s gives 2, and 150 s also gives 2. At 30 s or less the answer is 0.
    return static_cast<int64_t>(std::nearbyint(remainingSeconds / 60.0));
}

void VarnelsCashUnlockedScreen3::OnUpdateTooltipText(std::string& translation) {
    if (translation.empty()) return;
    auto* session = TourneyMinigameManager::Instance();
    // Without a session the text shows 0 minutes.
    const double seconds = session ? static_cast<double>(session->minigameRemainingTime()) : 0;
    TextPlaceholders::Fill(translation, kDurationPlaceholder, std::to_string(MinutesLeft(seconds)));
}
