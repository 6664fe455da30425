#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_screen.h"

// The end of an attack: what was taken (cash, energy, or nothing), collected into the currency bar
// and then back to the world.
class ATMAttackWinScreen : public UIScreen {
public:
    engine::Ref<engine::GameObject> cashLayout;
    engine::Ref<engine::GameObject> energyOnlyLayout;
    engine::Ref<engine::GameObject> noWinLayout;
    // Captions of a session that took less than the most, and of one that took the most.
    std::vector<engine::Ref<engine::GameObject>> cashBubbleTextsGreat;
    std::vector<engine::Ref<engine::GameObject>> cashBubbleTextsPerfect;
    engine::Ref<engine::GameObject> cashEnergyObject;
    engine::Ref<engine::Text> cashAmountText;
    engine::Ref<engine::GameObject> cashMultiplierObject;
    std::vector<engine::Ref<engine::Image>> cashMultiplierColorImages;
    engine::Ref<engine::GameObject> energyOnlyMultiplierObject;
    std::vector<engine::Ref<engine::Image>> energyOnlyMultiplierColorImages;
    // The currency bar's parts with the ATM cash and with the ATM energy.
    engine::Ref<engine::GameObject> topBarObject;
    engine::Ref<engine::GameObject> energyWidgetObject;
    int collectAnimObjectsCount = 5;

    // Asks for the Varnel again; its answer starts the collect animations. Acts once per showing.
    void OnCollectButton();
    void ShowCollectAnims();
    void OnShowCollectAnimsEnd();
    void GoBackToWorldScene();
    // Hook of the badges' caption: "{MP}" becomes the attack multiplier.
    void OnUpdateMultiplierText(std::string& translation);
    void UpdateUIEnergyOnly();
    void UpdateUI();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateUICash();
    void OnRetrieveVarnelComplete();
    void OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType);
    static void UpdateMultiplierBadge(engine::GameObject* badge, const std::vector<engine::Ref<engine::Image>>& images);

    engine::Ref<engine::Component> subscribedPlayer_;
    engine::Ref<engine::Component> subscribedOnboarding_;
    // The collect asked for the Varnel and waits for it; the animations run; the way back began.
    bool collectRequested_ = false;
    bool collecting_ = false;
    bool leaving_ = false;
};
