#pragma once
#include "engine/core/object.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_popup.h"

// A tournament popup with a crown page and a Royale page; whoever shows it picks the page right
// after, and the page stays readable after the popup closed.
class TournamentPopup : public UIPopup {
public:
    engine::Ref<UIPopup> crownTournament;
    engine::Ref<UIPopup> royaleTournament;

    GlobalEnums::TournamentType Page() const { return page_; }
    // Shows the page of the tier (none for any other value) and hands the popup's id to both pages,
    // so that their close buttons close this popup.
    void SetPage(GlobalEnums::TournamentType page);

    void DisableHighlights() override;

protected:
    // Every show starts with both pages hidden.
    void OnEnable() override { SetPage(GlobalEnums::TournamentType::NONE); }

private:
    GlobalEnums::TournamentType page_ = GlobalEnums::TournamentType::NONE;
};
