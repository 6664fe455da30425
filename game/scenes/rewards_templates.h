#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"

class MembershipCardButton;
class UIManager;

// The rewards views: the membership card's tracker and popups, the rewards store, the redemption,
// the order history and the order details.
namespace RewardsTemplates {

// The tracker with its holder (the object it hides for a locked card), placed on the parent.
MembershipCardButton* BuildMembershipCardTracker(engine::GameObject& parent, engine::Vector2 position);
engine::ObjectTemplate OrderDetailPaypalPopupTemplate();

// The screens and popups, after the UI manager's own views are set.
void Configure(UIManager& ui);

}  // namespace RewardsTemplates
