#include "app/terminal_mode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "app/client.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/main_thread_queue.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/daily_reward_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/ui/landing_screen.h"
#include "game/ui/ui_manager.h"

namespace client {

namespace {

// Frames of the length asked for, no faster than the wall clock, so that server answers arrive
// while the front end waits; a slow frame is not made up for. With waitForAnswers, a frame first
// waits (a while at most) for the answers still on their way and the work of other threads: each
// then arrives on the frame after its start whatever the machine's delay, and a seeded run plays
// the same frames each time.
class RealTimeFrames {
public:
    RealTimeFrames(engine::App& app, bool waitForAnswers)
        : app_(app), waitForAnswers_(waitForAnswers), next_(Clock::now()) {}

    void Run(double seconds) {
        if (waitForAnswers_) {
            auto* curl = dynamic_cast<engine::CurlHttpTransport*>(engine::HttpTransport::Current().get());
            const auto until = Clock::now() + kLongestWait;
            // Work handed to another thread (a kit reporting from its own) is waited for too: the
            // frame it lands on would otherwise follow how busy the machine is.
            while (((curl && curl->Unfinished() > 0) || engine::MainThreadQueue::Expected() > 0) &&
                   Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        app_.RunFrame(seconds);
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        const auto now = Clock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    // A server slower than this lets the game go on meanwhile. Generous: a seeded run that went on
    // without an answer would meet a different board, and a loaded machine can be slow to answer.
    static constexpr std::chrono::seconds kLongestWait{30};
    engine::App& app_;
    bool waitForAnswers_;
    Clock::time_point next_;
};

// A tutorial step holds its caller (the roll loop, a minigame) while one of its tips shows and takes
// a tap: nothing moves on until the player taps. A hint's tip does not count: the roll button works
// beneath it and a throw goes on under the tip. While the server is naming the next step, what it
// names may still change the screen by itself.
bool TipWaitsForTap() {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || onboarding->AwaitingAppStatus()) return false;
    if (onboarding->currentStepEventType() == GlobalEnums::OnboardingEventType::None) return false;
    auto* app = engine::App::Current();
    if (!app) return false;
    std::vector<OnboardingScreen*> shown;
    for (const auto& root : app->Roots()) root->GetComponentsInChildren(shown);
    return std::any_of(shown.begin(), shown.end(),
                       [](const OnboardingScreen* tip) { return tip->allowTap && tip->isActiveAndEnabled(); });
}

}  // namespace

bool UsesTerminalFrontend(const Options& options) {
    if (options.terminal || !options.scriptFile.empty()) return true;
    return !options.headless && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

bool ClientBusy() {
    auto* ui = UIManager::Instance();
    // The connecting spinner covers the screen until the server (or an ad) answers.
    if (ui && ui->IsConnectingWidgetShown()) return true;
    // A popup waits for the player.
    if (ui && ui->CurrentPopupId() != GlobalEnums::UIPopupId::None) return false;
    // A tutorial step's tip holds the roll loop (or a minigame) until the player taps it.
    if (TipWaitsForTap()) return false;
    // The landing screen between the start or a sign-in and the first world: the services start,
    // the player signs in and the start-up chain loads.
    if (ui && ui->CurrentScreenId() == GlobalEnums::UIScreenId::Landing)
        if (auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
            landing && landing->gameObject()->activeInHierarchy() && !landing->signInButtonsShown)
            return true;
    // A minigame between the states the player acts in: from its opening or a throw to the next
    // swipe, or to its win screen.
    const auto screen = ui ? ui->CurrentScreenId() : GlobalEnums::UIScreenId::None;
    if (auto* attack = ATMAttackMinigameManager::Instance())
        return attack->state() != ATMAttackMinigameManager::ATMAttackState::RollReady &&
               screen != GlobalEnums::UIScreenId::ATMAttackWin;
    if (auto* cashout = ATMMinigameManger::Instance())
        return !(cashout->state() == ATMMinigameManger::ATMState::Rolling && !cashout->diceRollStarted()) &&
               screen != GlobalEnums::UIScreenId::CashoutWin;
    if (auto* daily = DailyRewardManager::Instance())
        return !(daily->state() == DailyRewardManager::DailyRewardState::Rolling && !daily->diceRollStarted() &&
                 !daily->diceRollResetting()) &&
               daily->state() != DailyRewardManager::DailyRewardState::RevealsDone;
    // A world visit between the states the player acts in: from the world's opening or a throw of
    // the dice to the next roll.
    auto* session = GameplayManager::Instance();
    if (!session) return false;
    switch (session->state()) {
        case GameplayState::None:
        case GameplayState::RollReady:
        case GameplayState::OutOfRolls:
            return false;
        default:
            return true;
    }
}

int RunTerminalFrontend(engine::App& app, const Options& options) {
    RealTimeFrames frames(app, options.seed.has_value());
    engine::TerminalFrontend frontend(app, [&frames](double seconds) { frames.Run(seconds); });
    frontend.busy = ClientBusy;
    // A countdown of a day or more reads in words: one crossing a day (a jackpot of 24 hours just
    // opened) changes form on the wall clock's second, which must not decide when a command runs.
    for (const char* key : {"TXT_TIME_DAY", "TXT_TIME_DAYS"})
        if (auto term = engine::Localization::GetTerm(key); term && !term->empty()) {
            std::string form = *term;
            for (size_t at = form.find("{DD}"); at != std::string::npos; at = form.find("{DD}", at + 1))
                form.replace(at, 4, "2");
            frontend.countdownForms.push_back(form);
        }
    if (!options.scriptFile.empty()) {
        std::ifstream script(options.scriptFile);
        if (!script) {
            std::cerr << "Cannot read the script " << options.scriptFile << "\n";
            return 2;
        }
        return frontend.RunScript(script, std::cout);
    }
    // Commands piped in are a script: each waits for the screen it is meant for.
    if (!isatty(STDIN_FILENO)) return frontend.RunScript(std::cin, std::cout);
    return frontend.RunInteractive(STDIN_FILENO, std::cout, isatty(STDOUT_FILENO));
}

}  // namespace client
