#pragma once
// The currency bar lives with its counters.
#include "game/ui/hud/currencies_hud.h"
