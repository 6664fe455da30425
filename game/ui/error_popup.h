#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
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

// One error type's look: its localised title, message and action label, and its picture.
struct ErrorConfig {
    ErrorType type = ErrorType::InternetConnection;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> action;
    engine::Ref<engine::Image> visual;
};

// Shows every error the player is told about; its one action button does what the type asks. A
// configured type never shows the close button: the action is the way out.
class ErrorPopup : public GenericPopup {
public:
    std::vector<ErrorConfig> items;
    // The type last shown; read after the popup closed.
    ErrorType activeType = ErrorType::InternetConnection;

    void OnActionButton();
    // Hook of the texts' localisation: the blocked-account message names the help centre.
    void OnUpdateAccountBlockedText(std::string& translation);

    // What the popup shows now of the active type; empty when it shows none.
    std::string ShownTitle() const;
    std::string ShownMessage() const;

    // Shows the error popup, hiding the current popup. The requests it answers for are held by the
    // player manager, so a popup that replaces another takes over what the other held.
    static void ShowError(ErrorType type, std::optional<std::string> customMessage = std::nullopt);
    // The "Viewed Pop Up" source of each type.
    static const char* ViewSource(ErrorType type);
    static constexpr ErrorType kTypes[] = {
        ErrorType::InternetConnection,    ErrorType::ServerError,   ErrorType::NoAdAvailableMoreRolls,
        ErrorType::NoAdAvailableContinue, ErrorType::AccountLocked, ErrorType::IapError,
        ErrorType::IapCanceled,           ErrorType::UpdateForced,  ErrorType::UpdateFlexible};
    // The stem of a type's terms in the English table, such as "SERVER_ERROR".
    static const char* TermStem(ErrorType type);
    // The term of one of a type's texts: part is "TITLE", "MESSAGE" or "ACTION".
    static std::string TermKey(ErrorType type, std::string_view part);

protected:
    void OnEnable() override;
    void SetUI() override;

private:
    void HideAllConfigs();
    const ErrorConfig* ShownConfig() const;
    engine::Coroutine PendingVerification();
};
