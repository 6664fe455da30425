#pragma once
#include "engine/ui/text.h"
#include "game/competitions/winner_records.h"
#include "game/ui/widgets/scroll_rect_pool_item.h"

// One row of a winners list: who won, what and how much.
class WinnerEntry : public ScrollRectPoolItem {
public:
    enum class WinnerType { Cashout = 0, CrownTournament = 1, CrownRoyale = 2 };

    struct WinnerEntryData : ScrollRectPoolItem::Data {
        WinnerData data;
        WinnerType type = WinnerType::Cashout;
    };

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> amountText;

    void SetData(const Data& data) override;
    void SetData(const Data& data, int) override { SetData(data); }
};
