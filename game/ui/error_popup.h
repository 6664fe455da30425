#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "game/ui/generic_popup.h"

enum class ErrorType {
    InternetConnection = 0,
    ServerError = 1,
    NoAdAvailableMoreRolls = 2,
    NoAdAvailableContinue = 3,
    AccountLocked = 4,
    IapError = 5,
    IapCanceled = 6,
    UpdateForced = 7,
    UpdateFlexible = 8,
};

struct ErrorPopupSpecificProperties : ISpecificPopupProperties {
    ErrorPopupSpecificProperties(ErrorType type, std::optional<std::string> customMessage)
        : activeType(type), customErrorMessage(std::move(customMessage)) {}
    ErrorType activeType;
    std::optional<std::string> customErrorMessage;
};

// One error type's look: localised title, message and button texts (term keys) and its picture.
struct ErrorConfig {
    ErrorType type = ErrorType::InternetConnection;
    std::string titleTerm;
    std::string messageTerm;
    std::string actionTerm;
    std::string visualAddress;
};

// Shows every error the player is told about; its one action button does what the type asks.
class ErrorPopup : public GenericPopup {
public:
    std::vector<ErrorConfig> items;
    ErrorType activeType = ErrorType::InternetConnection;
    // What is shown now: the configured texts of the active type (message replaced by a custom one).
    std::string shownTitle;
    std::string shownMessage;

    void OnActionButton();

    // Shows the error popup, hiding the current popup. The requests it answers for are held by the
    // player manager, so a popup that replaces another takes over what the other held.
    static void ShowError(ErrorType type, std::optional<std::string> customMessage = std::nullopt);
    static std::vector<ErrorConfig> DefaultConfigs();

protected:
    void OnEnable() override;
    void SetUI() override;

private:
    engine::Coroutine PendingVerification();
};
