#pragma once
#include "engine/core/component.h"

// Base of a tab's content panel; shown only while its tab is selected.
class TabItemContentView : public engine::Component {};
