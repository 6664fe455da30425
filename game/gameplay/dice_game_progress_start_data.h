#pragma once
#include "engine/data/record.h"

// Made when a dice game is ready; carries nothing yet.
struct DiceGameProgressStartData {
    ENGINE_RECORD(DiceGameProgressStartData)
};
