#pragma once
#include <cstdint>
#include <vector>

#include "engine/data/record.h"
#include "game/core/global_enums.h"

// The server's membership card: six puzzle pieces, revealed and then completed.
struct MembershipCardData {
    int64_t expirationDate = 0;  // server seconds; when a complete card expires
    GlobalEnums::MembershipCardHolderStatus cardHolderStatus =
        GlobalEnums::MembershipCardHolderStatus::LOCKED;  // a number on the wire
    std::vector<int32_t> collectedPiecesSet;            // piece numbers 1 to 6
    ENGINE_RECORD(MembershipCardData, expirationDate, cardHolderStatus, collectedPiecesSet)
};
