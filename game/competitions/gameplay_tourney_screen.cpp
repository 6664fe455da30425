/*
 * Follows the session's events through a throw and turns them into flights of crowns and a counted
 * score. A hit on the super crown or its destruction prepares a flight, OnRollCollectAnimStart may
 * add one for a double, and after a delay StartCollect sets them moving. The first to land counts
 * the score up and tells the session to go on; with nothing to fly, StartCollect tells it
 * directly. The should-do flags carry prepared flights to StartCollect and are cleared when a
 * throw begins and when its collect ends.
 */
#include "game/competitions/gameplay_tourney_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/localization.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/board/board_object.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/competitions/tourney_roll_button.h"
#include "game/core/server_time.h"
#include "game/core/utils.h"
#include "game/gameplay/dice.h"
#include "game/player/player_manager.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/ui_manager.h"

namespace {

// Null without a UI manager, a canvas object or a Canvas component on it.
engine::Canvas* UICanvas() {
    auto* ui = UIManager::Instance();
    auto* canvasObject = ui ? ui->uiCanvas() : nullptr;
    return canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
}

// A term without a translation is shown as the term itself.
std::string Translation(const std::string& term) { return engine::Localization::GetTerm(term).value_or(term); }

// Points into the player manager's own data, so the pointer must not be kept across a coroutine's
// wait; ask again afterwards.
const PlayerTourneySessionUpdateData* RunningSession() {
    const PlayerManager* player = PlayerManager::Instance();
    return player && player->playerTourneySessionData ? &*player->playerTourneySessionData : nullptr;
}

void TrackExit(const char* source) {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Exit Varnel\u2019s Cash Tourney", PropertyTable{{"Source", std::string(source)}});
}

}  // namespace

// ------------------------------------------------------------------ showing

void GameplayTourneyScreen::OnEnable() {
    if (auto* session = TourneyMinigameManager::Instance()) {
        session->OnShowInteractiveDisabledUI.Add(this, &GameplayTourneyScreen::ShowInteractiveDisabledUI);
        session->OnShowInteractiveEnabledUI.Add(this, &GameplayTourneyScreen::ShowInteractiveEnabledUI);
        session->OnHideInteractiveUI.Add(this, &GameplayTourneyScreen::HideInteractiveUI);
        session->OnSetWorldData.Add(this, &GameplayTourneyScreen::OnSetWorldData);
        session->OnSuperCrownHit.Add(this, &GameplayTourneyScreen::OnSuperCrownHit);
        session->OnSuperCrownDestroyed.Add(this, &GameplayTourneyScreen::OnSuperCrownDestroyed);
        session->OnRollCollectAnimStart.Add(this, &GameplayTourneyScreen::OnRollCollectAnimStart);
        // Remembered so that OnDisable unsubscribes from this same session, even if Instance()
        // returns another one by then.
        subscribedSession_ = session;
    }
    currentScore = 0;
    didSuperCrownHit = shouldDoFloatingObjectEffect = shouldDoDoublesFloatingObjectEffect = false;
    collectStarted_ = false;
    if (auto* text = scoreText.Get()) text->SetText("0");
    if (!shownOnce_) {
        shownOnce_ = true;
        if (auto* button = rollButton.Get()) button->ShowButton(false, true);
        // Measured at the first showing only; the sizes of the flights are derived from it.
        if (auto* box = scoreTransform.Get()) scoreTransformSize = {box->rect().width, box->rect().height};
    }
}

void GameplayTourneyScreen::OnDisable() {
    if (auto* session = subscribedSession_.Get()) {
        session->OnShowInteractiveDisabledUI.Remove(this, &GameplayTourneyScreen::ShowInteractiveDisabledUI);
        session->OnShowInteractiveEnabledUI.Remove(this, &GameplayTourneyScreen::ShowInteractiveEnabledUI);
        session->OnHideInteractiveUI.Remove(this, &GameplayTourneyScreen::HideInteractiveUI);
        session->OnSetWorldData.Remove(this, &GameplayTourneyScreen::OnSetWorldData);
        session->OnSuperCrownHit.Remove(this, &GameplayTourneyScreen::OnSuperCrownHit);
        session->OnSuperCrownDestroyed.Remove(this, &GameplayTourneyScreen::OnSuperCrownDestroyed);
        session->OnRollCollectAnimStart.Remove(this, &GameplayTourneyScreen::OnRollCollectAnimStart);
    }
    subscribedSession_ = nullptr;
}

void GameplayTourneyScreen::Update() {
    const auto* session = TourneyMinigameManager::Instance();
    if (auto* text = timerText.Get())
        text->SetText(ServerTime::GetTimeAsStringShort(session ? session->minigameRemainingTime() : 0));
}

// ------------------------------------------------------------------ widget modes

void GameplayTourneyScreen::HideInteractiveUI() {
    // enableWidgets keeps its value; showWidgets being false is enough to let the next
    // ShowInteractiveEnabledUI past its early return.
    showWidgets = false;
    ShowWidgets();
    // A new throw begins (or the session does): nothing of the last one flies into it.
    collectStarted_ = false;
    didSuperCrownHit = shouldDoFloatingObjectEffect = shouldDoDoublesFloatingObjectEffect = false;
}

void GameplayTourneyScreen::ShowInteractiveDisabledUI() {
    showWidgets = true;
    enableWidgets = false;
    // Both calls set the exit button's active state, so the later one decides: in this mode it
    // ends up hidden.
    ShowWidgets();
    EnableWidgets();
}

void GameplayTourneyScreen::ShowInteractiveEnabledUI() {
    // When this mode is already on, a repeated event does not show the roll button again.
    if (showWidgets && enableWidgets) return;
    showWidgets = enableWidgets = true;
    ShowWidgets();
    EnableWidgets();
}

void GameplayTourneyScreen::ShowWidgets() {
    // This can only show the roll button; clearing the flags does not hide it.
    if (auto* button = rollButton.Get(); button && showWidgets && enableWidgets) button->ShowButton(true, true);
    if (auto* exit = exitButton.Get()) exit->SetActive(showWidgets);
}

void GameplayTourneyScreen::EnableWidgets() {
    if (auto* exit = exitButton.Get()) exit->SetActive(enableWidgets);
}

void GameplayTourneyScreen::OnSetWorldData() {
    auto* button = rollButton.Get();
    engine::Canvas* canvas = UICanvas();
    const auto* session = TourneyMinigameManager::Instance();
    // The start position comes with the world data, so the button cannot be placed before that is
    // set.
    if (!button || !canvas || !session || !session->worldData()) return;
    button->transform()->SetPosition(
        Utils::WorldToUISpace(canvas, session->worldData()->worldPhysicsSettings.startPosition));
}

// ------------------------------------------------------------------ leaving

void GameplayTourneyScreen::OnExitButton() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->title = Translation("TXT_VARNELSCASH_ENDGAME_TITLE");
    properties->message = Translation("TXT_VARNELSCASH_ENDGAME_MESSAGE");
    properties->hasCloseButton = false;
    // The popup's buttons act later, when the screen may be gone, so the callbacks hold a
    // reference they can check instead of a bare pointer.
    engine::Ref<GameplayTourneyScreen> self(this);
    properties->button1Properties = {Translation("TXT_VARNELSCASH_ENDGAME_SUBMIT"), [self] {
                                         if (auto* screen = self.Get()) screen->OnExitConfirmed();
                                     }};
    properties->button2Properties = GenericButtonProperties{Translation("TXT_VARNELSCASH_ENDGAME_CANCEL"), [self] {
                                                                if (auto* screen = self.Get()) screen->OnExitCancelled();
                                                            }};
    ui->ShowGenericPopup(GlobalEnums::UIPopupId::TourneyGenericPopup, std::move(properties), true, false);
}

void GameplayTourneyScreen::OnExitConfirmed() {
    // The session is asked first: closing the screen takes this screen's subscriptions with it.
    auto* session = TourneyMinigameManager::Instance();
    OnCloseButton();
    if (session) session->ExitMinigame();
    TrackExit("Submit Score");
}

void GameplayTourneyScreen::OnExitCancelled() { TrackExit("Play On"); }

// ------------------------------------------------------------------ the crowns of a throw

CrownFloatingObjectsEffect* GameplayTourneyScreen::MakeEffect(engine::Ref<CrownFloatingObjectsEffect>& effect) {
    // The effect is made on first need and stored in the caller's member through the reference, so
    // later throws reuse it. The result is null without a template or when the copy has no such
    // component.
    if (!effect && crownFloatingObjectsEffectTemplate)
        if (auto* created = engine::Instantiate(crownFloatingObjectsEffectTemplate, gameObject()))
            effect = created->GetComponent<CrownFloatingObjectsEffect>();
    return effect.Get();
}

// Prepares a flight without moving it; StartMove does that. endsCollect picks what the landing
// does: finish the collect through OnCollectAnimEnd, or merely count the score up.
void GameplayTourneyScreen::InitFlight(CrownFloatingObjectsEffect& effect, engine::Vector3 worldPosition,
                                       float targetScale, int amount, bool endsCollect) {
    engine::Ref<GameplayTourneyScreen> self(this);
    std::function<void()> done;
    if (endsCollect)
        done = [self] {
            if (auto* screen = self.Get()) screen->OnCollectAnimEnd();
        };
    else
        done = [self] {
            if (auto* screen = self.Get()) screen->UpdateScoreText(kScoreCountSeconds);
        };
    // The first size is multiplied and the second divided: a score box of 200 by 100 with a spawn
    // scale of 2 and a target scale of 4 gives 400 by 200 and 50 by 25.
    effect.Init(Utils::WorldToUISpace(UICanvas(), worldPosition), scoreTransform.Get(), {}, std::move(done),
                scoreTransformSize * crownFloatingObjectsSpawnScale, scoreTransformSize / targetScale, amount);
}

void GameplayTourneyScreen::OnSuperCrownHit(BoardObject* crown) {
    const PlayerManager* player = PlayerManager::Instance();
    // This throw destroys the crown: the destruction's flight stands for all its hits.
    if (!player || player->GetTourneySuperCrownHealthSimulated() <= 0) return;
    CrownFloatingObjectsEffect* effect = MakeEffect(crownFloatingObjectsEffect);
    // One flight stands for the whole throw: didSuperCrownHit, set below, turns later hits away.
    if (effect && crown && !didSuperCrownHit && RunningSession()) {
        const engine::Vector3 position = crown->transform()->position();
        InitFlight(*effect, position, 1.0f, 0, true);
        if (position.x < 0) effect->Spawn(2);
        effect->Spawn(0);
    }
    shouldDoFloatingObjectEffect = didSuperCrownHit = true;
}

void GameplayTourneyScreen::OnSuperCrownDestroyed(BoardObject* crown) {
    CrownFloatingObjectsEffect* effect = MakeEffect(crownFloatingObjectsEffect);
    const auto* session = RunningSession();
    const int prize = session && session->superCrown ? session->superCrown->destroyCrownPrize : 0;
    if (collectStarted_) {
        // The destroy effect outlasted the replay and the collect: its crowns fly on their own and
        // the score counts up when they land; the session has moved on already.
        if (effect && crown && session) {
            // Passing false keeps this landing out of OnCollectAnimEnd, which would also clear the
            // flags of a throw begun in the meantime.
            InitFlight(*effect, crown->transform()->position(), 1.0f, prize, false);
            effect->Spawn(1);
            effect->StartMove();
        }
        return;
    }
    // A flight already prepared by a hit in this throw is kept. Otherwise this one is set up and
    // waits for StartCollect to move it.
    if (effect && crown && !didSuperCrownHit && session) {
        InitFlight(*effect, crown->transform()->position(), 1.0f, prize, true);
        effect->Spawn(1);
    }
    shouldDoFloatingObjectEffect = didSuperCrownHit = true;
}

void GameplayTourneyScreen::OnRollCollectAnimStart() {
    // Must precede the delay's choice, because it sets the flag that decides between 2.16 seconds
    // with a double and 0.1 without.
    if (auto* session = TourneyMinigameManager::Instance()) CheckDoubles(session->DiceList());
    StartCoroutine(CollectAfter(shouldDoDoublesFloatingObjectEffect ? kDoublesCollectDelay : kCollectDelay));
}

engine::Coroutine GameplayTourneyScreen::CollectAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    StartCollect();
}

void GameplayTourneyScreen::CheckDoubles(const std::vector<engine::Ref<Dice>>& dice) {
    const auto* session = RunningSession();
    // The server's crownsWonDouble decides, not the faces.
    if (!session || session->crownsWonDouble <= 0 || dice.size() != 2) return;
    CrownFloatingObjectsEffect* effect = MakeEffect(doublesFloatingObjectsEffect);
    const Dice* first = dice[0].Get();
    const Dice* second = dice[1].Get();
    if (effect && first && second) {
        const float d0 = engine::Vector3::Distance(first->transform()->position(), boardCenter);
        const float d1 = engine::Vector3::Distance(second->transform()->position(), boardCenter);
        // The crowns rise from the die closer to the board's center: distances of 3 and 2 pick the
        // second, and a tie picks the first.
        const Dice* nearer = d1 < d0 ? second : first;
        const engine::Vector3 position = nearer->transform()->position();
        InitFlight(*effect, position, doublesAnimationScale, session->crownsWonDouble, true);
        if (position.x < 0) effect->Spawn(4);
        effect->Spawn(2);
    }
    // Set even when no effect could be made, so the longer delay applies to every double the
    // server counted.
    shouldDoDoublesFloatingObjectEffect = true;
}

void GameplayTourneyScreen::StartCollect() {
    // Cleared before anything moves, so that the first landing of this collect is the one that
    // counts.
    collectAnimEnded = false;
    collectStarted_ = true;
    bool flying = false;
    if (auto* doubles = doublesFloatingObjectsEffect.Get()) {
        if (shouldDoDoublesFloatingObjectEffect) {
            doubles->StartMove();
            flying = true;
        } else {
            // The effect object is reused between throws, so one without a flight this time is
            // hidden.
            doubles->gameObject()->SetActive(false);
        }
    }
    if (auto* crown = crownFloatingObjectsEffect.Get()) {
        if (shouldDoFloatingObjectEffect) {
            crown->StartMove();
            // From here the landing finishes the collect; going on to the direct completion below
            // would release the session too early.
            return;
        }
        crown->gameObject()->SetActive(false);
    }
    if (flying) return;
    // Nothing flies: the collect is over at once, the score unchanged.
    didSuperCrownHit = shouldDoFloatingObjectEffect = shouldDoDoublesFloatingObjectEffect = false;
    if (auto* session = TourneyMinigameManager::Instance()) session->OnRollCollectAnimComplete();
}

void GameplayTourneyScreen::OnCollectAnimEnd() {
    // A double and a crown flight can both be in the air. The first to land counts the score and
    // releases the session; the second finds collectAnimEnded set and only clears the flags.
    if (!collectAnimEnded) {
        UpdateScoreText(kScoreCountSeconds);
        collectAnimEnded = true;
        if (auto* session = TourneyMinigameManager::Instance()) session->OnRollCollectAnimComplete();
    }
    didSuperCrownHit = shouldDoFloatingObjectEffect = shouldDoDoublesFloatingObjectEffect = false;
}

void GameplayTourneyScreen::UpdateScoreText(float duration) {
    if (!RunningSession()) return;
    StartCoroutine(CountScore(duration));
}

engine::Coroutine GameplayTourneyScreen::CountScore(float duration) {
    const auto* session = RunningSession();
    if (!session) co_return;
    // Taken before the first wait, so the final text does not depend on the session still being
    // there.
    const int target = session->score;
    const int d = target - currentScore;
    // The increment comes out as 1 in both cases: under 5 the division gives 0, raised to 1, and
    // from 5 up it gives exactly 1. Going from 10 to 13 in 0.25 seconds means three steps with
    // waits of 0.05; from 0 to 50, fifty steps with waits of 0.005.
    const int steps = std::max(5, d);
    const double wait = static_cast<double>(duration) / steps;
    const int increment = std::max(1, d / steps);
    int value = currentScore;
    while (true) {
        // The session data may change or vanish during a wait, so it is fetched anew for each
        // step, and its loss ends the counting.
        session = RunningSession();
        if (!session || value >= session->score) break;
        value += increment;
        if (auto* text = scoreText.Get()) text->SetText(std::to_string(value));
        co_await engine::WaitForSeconds(wait);
    }
    // Needed after the loop as well, since that may stop early, or not run at all when the score
    // has not risen.
    currentScore = target;
    if (auto* text = scoreText.Get()) text->SetText(std::to_string(target));
}
