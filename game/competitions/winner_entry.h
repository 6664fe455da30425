#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/competitions/row_picture.h"
#include "game/competitions/winner_records.h"
#include "game/core/global_enums.h"
#include "game/ui/widgets/scroll_rect_pool_item.h"

// One row of a winners list: the winner's name, country, prize and picture, how long ago it was
// won, and the icon of the prize's kind.
class WinnerEntry : public ScrollRectPoolItem {
public:
    // Which list the row belongs to.
    enum class WinnerType { Cashout = 0, CrownTournament = 1, CrownRoyale = 2 };

    struct WinnerEntryData : ScrollRectPoolItem::Data {
        WinnerEntryData(WinnerData d, WinnerType t) : data(std::move(d)), type(t) {}
        WinnerData data;
        WinnerType type = WinnerType::Cashout;
    };

    // The icon of one prize kind.
    struct CashoutTypeIcon {
        GlobalEnums::CashoutRewardType type = GlobalEnums::CashoutRewardType::None;
        engine::Ref<engine::Image> icon;
    };

    static constexpr const char* kTimePastPlaceholder = "{time_past}";

    std::optional<WinnerData> data;  // the record shown; none at first
    WinnerType winnerType = WinnerType::Cashout;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> timePastText;
    engine::Ref<engine::Text> locationText;
    engine::Ref<engine::Text> cashText;
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Localize> loc;  // of timePastText, looked up on first use
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::vector<CashoutTypeIcon> cashoutIconTypes;

    void SetData(const Data& item) override;
    void SetData(const Data& item, int) override { SetData(item); }

    void ForceUpdateTimePastText();
    // The time text's localisation hook.
    void OnUpdateTimePastSinceCashoutText(std::string& translation);
    void UpdateTimePastText(std::string& translation);

    // The prize kind a row's type names; a text that names none counts as the jackpot.
    static GlobalEnums::CashoutRewardType IconTypeOf(const std::optional<std::string>& type);

protected:
    void Awake() override;

private:
    engine::Localize* Loc();
    RowPicture picture_;
    bool hooked_ = false;
};
