#pragma once
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/competitions/winner_entry.h"
#include "game/competitions/winner_records.h"
#include "game/ui/ui_popup.h"
#include "game/ui/widgets/scroll_rect_infinite_pool.h"

// The cash-out winners (popup 52): the list the player manager holds, drawn on a recycling list of
// winner rows each time the popup is shown. The crown and Royale winners pages list their own.
class ATMWinnersPopup : public UIPopup {
public:
    engine::Ref<ScrollRectInfinitePool> scrollRect;

    // Lists what the player manager holds now.
    virtual void Init();
    // One row per winner, in list order; an empty list leaves the rows of the last fill.
    void FillInScrollItemsData(const std::vector<WinnerData>& winners, WinnerEntry::WinnerType type);

protected:
    void OnEnable() override { Init(); }
};
