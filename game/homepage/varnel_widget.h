#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"

// The player's Varnel on a screen: name, cash, picture and the attack multiplier badge. It reads
// the player manager's Varnel record each time it draws and redraws when the Varnel answer comes
// and when the roll multiplier changes.
class VarnelWidget : public engine::Component {
public:
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Text> playerCashText;
    std::vector<engine::Ref<engine::Image>> multiplierColorImages;
    // Carries "{MP}"; its parent object is the badge.
    engine::Ref<engine::Localize> multiplierText;

    virtual void UpdateUI();
    virtual void UpdateTexts();
    virtual void UpdatePlayerNameText();
    virtual void UpdatePlayerCashText();
    virtual void UpdateIcon();
    virtual void UpdateMultiplier();
    virtual void UpdateMultiplierText();
    virtual void UpdateMultiplierColors();
    virtual int32_t GetMultiplierValue() const;
    virtual engine::Color GetMultiplierColor() const;

    // Cents as dollars: whole dollars from $1000 up, else at most two decimals without trailing
    // zeros (150 -> "1.5", 5 -> "0.05"). A negative amount keeps its sign in front.
    static std::string CashToString(int64_t amount);
    // "$" and the amount, the sign in front of the "$" for a negative one ("-$1.5").
    static std::string CashText(int64_t amount);
    void OnUpdateMultiplierText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
