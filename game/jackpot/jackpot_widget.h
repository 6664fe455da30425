#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/gameplay/jackpot.h"
#include "game/jackpot/jackpot_dice_item.h"

// A world's jackpot: its prize, the countdown to the end of its window and the six doubles, with
// the celebration of a double the last roll added. It follows one world from SetData on.
class JackpotWidget : public engine::Component {
public:
    std::vector<engine::Ref<engine::Localize>> jackpotValueTexts;  // translations hold "{TK}"
    engine::Ref<engine::Text> jackpotEndTimeText;
    std::vector<engine::Ref<JackpotDiceItem>> dicesList;  // item i: the double i + 1
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Canvas> objCanvasOverrideSorting;
    engine::Ref<engine::GameObject> rays;
    std::string worldId;
    int32_t jackpotValue = 0;
    int64_t jackpotEndTime = 0;
    // The world's jackpot as it was when the current dice game was ready.
    std::optional<Jackpot> prevJackpot;
    bool resetWarpedTexts = false;

    void SetData(const std::string& newWorldId);
    void UpdateData();
    virtual void UpdateUI();
    virtual void OnDiceRollEndComplete();
    void OnDiceRollStartComplete();
    // The current jackpot holds a double the one kept at the dice game's start did not.
    bool HasNewDouble() const;
    void OnJackpotReset();
    void OnUpdateJackpotValueText(std::string& translation);
    // The widget's tap: the jackpot popup for its world.
    void OnButton();
    void ActivateObjCanvasOverrideSorting(bool activate);
    void ActivateRays(bool activate);
    void EnableWarpedTexts(bool enable);

    void UpdateTokensAmountTexts();
    void UpdateJackpotEndTimeText();
    void UpdateDicesList();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The world's current jackpot record, none when any link to it is missing.
    const Jackpot* CurrentJackpot() const;
    // Whether double d (1 to the number of items) is in the current record and not in prevJackpot.
    bool IsNewDouble(int d) const;
};
