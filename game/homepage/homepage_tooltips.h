#pragma once
#include "game/ui/tooltip_widget.h"

// The homepage's tooltips: their texts and placement come with their templates.

// The next-world arrow when the next world is coming soon.
class HomepageWorldNavigationNotAvailableTooltip : public TooltipWidget {};

// The next-world arrow when the next world is locked.
class HomepageWorldNavigationLockedTooltip : public HomepageWorldNavigationNotAvailableTooltip {};

// The world progress widget while the progress is below full.
class HomepageWorldProgressTooltip : public TooltipWidget {};
