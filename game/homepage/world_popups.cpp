/*
 * Runs three popups around the end of a world or its board: one offers the next world, one leaves
 * after the last world, and one covers a board reset. They act through the gameplay session, the
 * player manager and the UI manager. Where they change scene themselves, they first update the
 * player's entered world and queue the screen to open, then load the scene. The reset popup waits
 * for the session's report on the breakables, with a timeout as a fallback.
 */
#include "game/homepage/world_popups.h"

#include "engine/core/app.h"
#include "engine/data/enum_names.h"
#include "game/core/global_enums.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

using WorldStatus = GlobalEnums::WorldStatus;

void Run(const TemplateActions& actions) {
    for (const auto& action : actions)
        if (action) action();
}

}  // namespace

// ---------------------------------------------------------------- world unlocked

std::string WorldUnlockedPopup::NextWorldId() const {
    // An empty result means there is no session, world or player to ask; callers treat it as no
    // next world.
    auto* session = GameplayManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!session || !session->worldData() || !player) return "";
    return player->GetWorldNextWorldId(session->worldData()->worldId);
}

void WorldUnlockedPopup::OnEnable() {
    // The popup can be enabled many times, but the handlers must be added once, or each show would
    // add another call per text.
    if (!hooked_) {
        hooked_ = true;
        for (auto& text : jackpotValueTexts)
            if (auto* t = text.Get()) t->onLocalize.Add(this, &WorldUnlockedPopup::OnUpdateJackpotValueText);
    }
    if (auto* animator = boardUnlockedAnimator.Get()) animator->Play("BoardUnlockedAnimation");
    std::string next = NextWorldId();
    auto* player = PlayerManager::Instance();
    // Set before the texts are localised below, since their handler reads it. Without a next world
    // the value is 0.
    jackpotValue = player && !next.empty() ? player->GetWorldJackpotBonusToken(next) : 0;
    auto* statics = StaticDataManager::Instance();
    if (worldUnlockedImage.Get() && statics && !next.empty())
        if (auto world = statics->GetWorldData(next))
            StartCoroutine(
                Utils::LoadSpriteOnImage(worldUnlockedImage, world->worldAssets.unlockedPopupImage));
    for (auto& text : jackpotValueTexts)
        if (auto* t = text.Get()) t->OnLocalize();
}

void WorldUnlockedPopup::OnUpdateJackpotValueText(std::string& translation) {
    if (translation.empty()) return;
    TextPlaceholders::Fill(translation, "{TK}", std::to_string(jackpotValue));
}

void WorldUnlockedPopup::OnPlayNextWorldButton() {
    auto* session = GameplayManager::Instance();
    if (!session || !session->worldData()) return;
    std::string next = NextWorldId();
    if (next.empty()) return;
    // A world the catalogue cannot build, or one the player has not reached, is not entered.
    auto* statics = StaticDataManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!statics || !statics->GetWorldData(next) || !player) return;
    WorldStatus status = player->GetWorldProgressStatus(next);
    if (status != WorldStatus::Unlocked && status != WorldStatus::Completed) return;
    // The world is entered and its screen queued before the scene load, so both are in place when
    // the new scene starts.
    player->EnterWorld(next);
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
    engine::SceneManager::LoadScene(next);
}

// ---------------------------------------------------------------- last world completed

void LastWorldCompletedPopup::OnEnable() {
    Run(OnEnableEvent);
}

void LastWorldCompletedPopup::OnTap() {
    LeaveWorld();
}

void LastWorldCompletedPopup::LeaveWorld() {
    // The session plays the exit ad on the way out.
    if (auto* session = GameplayManager::Instance()) {
        // With a session running, leaving is handed over to it entirely; the steps below are for
        // when there is none.
        session->ExitGameplay();
        return;
    }
    // Shown outside a world: nothing to end but the entered world.
    if (auto* player = PlayerManager::Instance()) player->ExitWorld();
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::MainMenu);
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
}

// ---------------------------------------------------------------- breakables reset

void BreakablesResetPopup::OnEnable() {
    if (auto* session = GameplayManager::Instance())
        session->OnCreatedBoardObjectsComplete.Add(this, &BreakablesResetPopup::OnCreatedBoardObjects);
    // The session subscribed to is remembered, so OnDisable unsubscribes from that one even if
    // Instance() has changed by then. The Ref also covers a session that no longer exists.
    subscribedSession_ = GameplayManager::Instance();
    Run(OnIntroAnimStart);
}

void BreakablesResetPopup::OnDisable() {
    if (auto* session = subscribedSession_.Get())
        session->OnCreatedBoardObjectsComplete.Remove(this, &BreakablesResetPopup::OnCreatedBoardObjects);
    subscribedSession_ = nullptr;
    // A wait left running would start the outro on a popup that is already closed.
    if (rebuildWait_) StopCoroutine(rebuildWait_);
    rebuildWait_ = 0;
}

void BreakablesResetPopup::OnIntroAnimDone() {
    // The session rebuilds the board type by type and reports each batch.
    if (auto* session = GameplayManager::Instance()) session->StartBoardReset(true);
    if (rebuildWait_) StopCoroutine(rebuildWait_);
    // The handle doubles as the rebuilding state: non-zero while the wait runs, zero once the
    // outro starts or the popup is disabled.
    rebuildWait_ = StartCoroutine(OutroAfterTimeout(rebuildTimeout));
}

engine::Coroutine BreakablesResetPopup::OutroAfterTimeout(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Cleared before the actions run, so that they already see rebuilding() as false.
    rebuildWait_ = 0;
    Run(OnOutroAnimStart);
}

void BreakablesResetPopup::OnCreatedBoardObjects(const std::string& objectsType) {
    // Batches of other types are ignored; the comparison uses the enum's name because the session
    // reports types as strings.
    if (objectsType == engine::EnumToName(GlobalEnums::BoardObjectType::BREAKABLE)) StartOutro();
}

void BreakablesResetPopup::OnBoardResetComplete() {
    StartOutro();
}

void BreakablesResetPopup::StartOutro() {
    // Stops the timeout so that it cannot start the outro a second time after a report has done
    // so.
    if (rebuildWait_) StopCoroutine(rebuildWait_);
    rebuildWait_ = 0;
    Run(OnOutroAnimStart);
}

void BreakablesResetPopup::OnOutroAnimDone() {
    // The session hears that the reset is done before the popup that covers the board is hidden.
    if (auto* session = GameplayManager::Instance()) session->OnBoardResetDone();
    if (auto* ui = UIManager::Instance()) ui->HidePopup(popupId, false);
}
