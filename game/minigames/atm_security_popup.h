#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/minigames/atm_attack_records.h"
#include "game/ui/ui_popup.h"

class ATMSecurityPopup;
class CurrencyWidget;
class SceneLoaderWithTransition;

// One attack on the security list: who, how much, how long ago, and the revenge button.
class ATMSecurityEntry : public engine::Component {
public:
    engine::Ref<engine::Image> playerIcon;
    // Holds "{player_name}" and "{amount_stolen}".
    engine::Ref<engine::Localize> attackText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> revengeButton;
    std::optional<AttackUserData> attackUserData;
    // The list the entry belongs to; it turns a started revenge into the attack.
    engine::Ref<ATMSecurityPopup> securityPopup;

    static constexpr const char* kRevengePlacement = "Alerts Revenge";
    static constexpr const char* kUnknownName = "User Name";
    // No-break spaces after the attack text.
    static constexpr int kTrailingSpaces = 20;

    void SetData(const AttackUserData& data);
    void UpdateUI();
    void OnUpdateAttackText(std::string& translation);
    // Shown while revenge is available, for an attacker whose account is active.
    void SetRevengeAvailable(bool available);
    // Revenge after a rewarded video. Acts once until the list is rebuilt.
    void OnRevengeButton();
    void OnAdPlacementShown();

protected:
    void Awake() override;
    void OnEnable() override { UpdateUI(); }

private:
    bool revengeAsked_ = false;
};

// The attacks other players made on the player's ATM, in the server's order, and the revenge on one
// of them. It counts down to the next revenge while it is open.
class ATMSecurityPopup : public UIPopup {
public:
    engine::Ref<CurrencyWidget> alarmsWidget;
    engine::Ref<engine::Localize> descRevengeAvailableText;
    // Holds "{timer}".
    engine::Ref<engine::Localize> descRevengeNotAvailableText;
    engine::Ref<engine::GameObject> itemsParent;
    engine::ObjectTemplate atmSecurityEntryTemplate;
    engine::Ref<SceneLoaderWithTransition> attackSceneLoader;
    std::vector<engine::Ref<ATMSecurityEntry>> entries;
    bool revengeAvailable = false;
    bool gotAttacksList = false;

    void OnGetAttacksListComplete();
    void UpdateUI();
    void UpdateDescText();
    void UpdateAlarms();
    void SetItems();
    void OnUpdateDescRevengeNotAvailableText(std::string& translation);
    void OnRevengeStartComplete();
    void TriggerAttackMinigame();
    // An entry of this list asked the server for a revenge on that attacker.
    void OnRevengeRequested(const std::string& targetUid);
    bool RevengePending() const { return pendingRevengeUid_.has_value(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ClearItems();
    engine::Ref<engine::Component> subscribedPlayer_;
    // The revenge this list asked for and whose answer it waits for.
    std::optional<std::string> pendingRevengeUid_;
};
