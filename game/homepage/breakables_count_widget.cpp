/*
 * Keeps the number of breakables in step with the entered world and prints it through a localized
 * text. Two sources feed it: PlayerManager's count, which replaces the number outright, and
 * session events, which adjust it between those reads. Each change ends in
 * RefreshBreakablesCounter, which has the text localize again, and UpdateBreakablesText then fills
 * in the placeholders. The player and session events are hooked in OnEnable and released in
 * OnDisable.
 */
#include "game/homepage/breakables_count_widget.h"

#include "engine/core/log.h"
#include "engine/data/enum_names.h"
#include "game/board/board_object.h"
#include "game/core/global_enums.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

namespace {

// Board objects carry their type as a string, so the enum's name is the common form; the match is
// exact, case included.
bool IsBreakablesType(const std::string& type) {
    return type == engine::EnumToName(GlobalEnums::BoardObjectType::BREAKABLE);
}

}  // namespace

void BreakablesCountWidget::Awake() {
    // OnDisable leaves this listener in place, so a text localized while the widget is off still
    // gets its numbers.
    if (auto* text = breakablesText.Get())
        text->onLocalize.Add(this, &BreakablesCountWidget::UpdateBreakablesText);
}

void BreakablesCountWidget::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Add(this, &BreakablesCountWidget::OnDiceRollStart);
        player->OnDiceRollEndComplete.Add(this, &BreakablesCountWidget::OnDiceRollEnd);
    }
    if (auto* session = GameplayManager::Instance()) {
        session->OnBreakableDestroyed.Add(this, &BreakablesCountWidget::OnBreakableDestroyed);
        session->OnCreatedBoardObjectsComplete.Add(this, &BreakablesCountWidget::OnBoardObjectsCreated);
        session->OnCreatedBoardObjectComplete.Add(this, &BreakablesCountWidget::OnBoardObjectCreated);
    }
    // Empty when there is no session yet; session events then do not reach the widget until it is
    // enabled again.
    subscribedSession_ = GameplayManager::Instance();
    // The server's count as soon as the screen shows, before the first throw.
    UpdateBreakablesCountReal();
}

void BreakablesCountWidget::OnDisable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Remove(this, &BreakablesCountWidget::OnDiceRollStart);
        player->OnDiceRollEndComplete.Remove(this, &BreakablesCountWidget::OnDiceRollEnd);
    }
    // The session we listened to, even when a newer world scene has its own by now.
    if (auto* session = subscribedSession_.Get()) {
        session->OnBreakableDestroyed.Remove(this, &BreakablesCountWidget::OnBreakableDestroyed);
        session->OnCreatedBoardObjectsComplete.Remove(this, &BreakablesCountWidget::OnBoardObjectsCreated);
        session->OnCreatedBoardObjectComplete.Remove(this, &BreakablesCountWidget::OnBoardObjectCreated);
    }
    subscribedSession_ = nullptr;
}

void BreakablesCountWidget::UpdateBreakablesCountReal() {
    auto* player = PlayerManager::Instance();
    // Overwrites whatever the events had counted, so any drift from the running adjustments ends
    // here. Without a player manager the count is 0.
    breakablesCount = player ? player->GetWorldBreakablesCount(player->enteredWorldId) : 0;
    RefreshBreakablesCounter();
}

void BreakablesCountWidget::OnDiceRollStart() {
    UpdateBreakablesCountReal();
    auto* onboarding = OnboardingManager::Instance();
    // Onboarding is checked at a throw's start, so a counter hidden during onboarding comes up
    // with the first throw after it. A missing onboarding manager hides the counter too.
    if (auto* holder = breakablesCounterHolder.Get())
        holder->SetActive(onboarding && onboarding->IsOnboardingDone());
}

void BreakablesCountWidget::OnBreakableDestroyed() {
    auto* player = PlayerManager::Instance();
    auto* session = GameplayManager::Instance();
    int32_t serverCount = player ? player->GetWorldBreakablesCount(player->enteredWorldId) : 0;
    int32_t destroyed = session ? static_cast<int32_t>(session->destroyedDestroyableDatas.size()) : 0;
    // Computed from both totals instead of counting down, so a repeated event does not subtract
    // twice: 12 from the server and 3 destroyed entries give 9. It relies on the server count not
    // yet including these breakages, and on the session adding its entry before it raises the
    // event.
    breakablesCount = serverCount - destroyed;
    RefreshBreakablesCounter();
}

void BreakablesCountWidget::OnDiceRollEnd() {
    // During a board reset the creation reports drive the counter.
    auto* player = PlayerManager::Instance();
    // On this path the closing read of the server's count comes from OnBoardObjectsCreated
    // instead.
    if (player && player->boardReset) return;
    UpdateBreakablesCountReal();
}

void BreakablesCountWidget::OnBoardObjectCreated(BoardObject* boardObject) {
    if (!boardObject || !IsBreakablesType(boardObject->objectType())) return;
    // Counts on from the present value: at 4, two new breakables make 6, until
    // OnBoardObjectsCreated replaces the number.
    breakablesCount += 1;
    RefreshBreakablesCounter();
}

void BreakablesCountWidget::OnBoardObjectsCreated(const std::string& objectsType) {
    // A whole board built at once ("ALL") counted its breakables up too: settle after it as well.
    if (IsBreakablesType(objectsType) || objectsType == "ALL") UpdateBreakablesCountReal();
}

void BreakablesCountWidget::RefreshBreakablesCounter() {
    engine::Log::Info("[reset] RefreshBreakablesCounter() breakablesCount = " +
                      std::to_string(breakablesCount));
    if (auto* text = breakablesText.Get()) text->OnLocalize(true);
}

void BreakablesCountWidget::UpdateBreakablesText(std::string& translation) {
    if (translation.empty()) return;
    auto* player = PlayerManager::Instance();
    int32_t max = player ? player->GetWorldBreakablesMaxCount(player->enteredWorldId) : 0;
    // The translation is edited in place. With 9 left of 20, "{BR}/{BR_MAX}" becomes "9/20"; the
    // closing brace keeps "{BR}" from matching inside "{BR_MAX}".
    TextPlaceholders::Fill(translation, "{BR}", std::to_string(breakablesCount));
    TextPlaceholders::Fill(translation, "{BR_MAX}", std::to_string(max));
}
