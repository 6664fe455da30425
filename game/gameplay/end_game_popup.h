#pragma once
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/ui/generic_popup.h"

// Popups whose texts are their asset's own and whose two buttons both run the caller's callback
// and then close the popup.
namespace AssetTextPopup {
// Adds the properties' close callback, then the popup's own close, to the close button and to
// button1; shows the close button only when the properties ask for it.
void BindButtons(GenericPopup& popup, engine::Button* button1);
}  // namespace AssetTextPopup

// The end-of-game message of a world, with its asset's texts.
class EndGamePopup : public GenericPopup {
public:
    engine::Ref<engine::Button> button1;

protected:
    void SetUI() override { AssetTextPopup::BindButtons(*this, button1.Get()); }
    void ClearUI() override;
};
