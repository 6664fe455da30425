#pragma once
#include "game/ui/generic_two_button_popup.h"

// The account-deletion confirmation: a two-button popup the settings screen fills and shows.
class DeleteAccountPopup : public GenericTwoButtonPopup {};
