/*
 * Declares the row component, which holds references to its UI parts, a copy of the tourney it
 * shows and a reference to the tab that handles its buttons.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/competitions/row_picture.h"
#include "game/competitions/tourney_records.h"
#include "game/store/reward_order_records.h"

// The name is enough for the pointer and the Ref below; the source file includes the full type
// before it calls the tab.
class VarnelsCashScreenTourneysTab;

// One template of the tourneys tab: its name, fee, seats, marks and headline prize, with Play and
// the prize table.
class TourneyAvailableEntry : public engine::Component {
public:
    static constexpr const char* kSeatsPlaceholder = "{NB}";

    std::vector<engine::Ref<engine::Text>> tourneyNameText;
    engine::Ref<engine::Image> tourneyBackgroundImage;
    RewardElement entryFeeText;
    std::vector<engine::Ref<engine::GameObject>> freeElements;
    engine::Ref<engine::Localize> numberOfPlayersText;
    engine::Ref<engine::GameObject> limitedTimeOnlyElement;
    // Candidates for the headline prize, told apart by currencyType. An empty list turns the prize
    // label off.
    std::vector<RewardElement> prizePoolRewards;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    std::vector<engine::Ref<engine::Button>> nonPlayButtons;
    // Raised at the end of the frame in which the row got its data.
    engine::Event<> OnUpdateDataEnd;
    // None until SetData. UpdateUI and the seats hook return early without it, while the button
    // handlers pass it on as it is, even when empty.
    std::optional<TourneyData> tourneyData;
    engine::Ref<VarnelsCashScreenTourneysTab> parentScreen;

    void SetData(const TourneyData& data, VarnelsCashScreenTourneysTab* screen);
    void UpdateUI();
    void OnPlayButton();
    void OnEntryButton();
    void ActivateCanvasOverrideSorting(bool activate);
    void ActivateNonPlayButtons(bool activate);
    // Edits the translation in place, so it needs a fresh text with {NB} still in it each time.
    void OnUpdateNumberOfPlayersText(std::string& translation);

protected:
    void Awake() override;

private:
    void UpdatePrizeLabel();
    engine::Coroutine RaiseDataEndAtEndOfFrame();
    RowPicture background_;
};
