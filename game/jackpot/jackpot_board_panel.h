#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "game/jackpot/jackpot_widget.h"

// The jackpot widget of the board: the widget plus which info text stands and the completion
// events its asset plays.
class JackpotBoardPanel : public JackpotWidget {
public:
    engine::Ref<engine::GameObject> jackpotEndsInText;      // while the jackpot runs
    engine::Ref<engine::GameObject> jackpotAvailableInText;  // while it does not
    engine::UIEvent<> onJackpotDoubleEvent;
    engine::UIEvent<> onJackpotCompleteEvent;   // it has just been completed
    engine::UIEvent<> onJackpotCompletedEvent;  // it stands completed or claimed
    engine::UIEvent<> onJackpotNotCompletedEvent;

    void UpdateUI() override;
    void OnDiceRollEndComplete() override;

private:
    void UpdateInfoTexts();
};
