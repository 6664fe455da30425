#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/competitions/row_picture.h"
#include "game/competitions/tournament_records.h"

// A text's colour gradient, corner by corner: a preset the row's layout picks per place.
struct TextColorGradient {
    engine::Color topLeft = engine::Color::White();
    engine::Color topRight = engine::Color::White();
    engine::Color bottomLeft = engine::Color::White();
    engine::Color bottomRight = engine::Color::White();
};

// The gradient a text has taken. The text is tinted with the gradient's top-left colour, as far as
// a plain label can show one.
class TextGradient : public engine::Component {
public:
    std::shared_ptr<const TextColorGradient> preset;

    static void Apply(engine::Text* text, std::shared_ptr<const TextColorGradient> preset);
};

// How one of the top places reads: its text's gradient and its localisation key.
struct EntrySpecialPlacement {
    std::shared_ptr<const TextColorGradient> gradient;
    std::string localizationName;
};

// What both tiers' leaderboard rows have: place, name, picture, crowns and the place's prize. The
// top places read with their own text and gradient; the first place has its own background and the
// crown icon, the player's own row the player's background.
class TournamentEntry : public engine::Component {
public:
    // More placements than this are not looked at.
    static constexpr size_t kMaxSpecialPlacements = 100;

    std::vector<EntrySpecialPlacement> specialPlacementsSettings;  // element i: place i+1
    engine::Ref<engine::Image> playerIcon;
    std::shared_ptr<engine::Sprite> defaultIconSprite;
    engine::Ref<engine::GameObject> cashPrizeObject;
    engine::Ref<engine::GameObject> nonCashPrizeObject;
    engine::Ref<engine::Image> cashPrizeIcon;
    engine::Ref<engine::Image> nonCashPrizeIcon;
    engine::Ref<engine::Image> crownIcon;
    engine::Ref<engine::Localize> cashPrizeAmountLoc;  // "{amount}"
    engine::Ref<engine::Text> firstName;
    engine::Ref<engine::Text> crownsAmount;
    engine::Ref<engine::Localize> rankingLoc;  // "#"
    engine::Ref<engine::Text> specialRankingText;
    engine::Ref<engine::Localize> specialRankingLoc;
    engine::Ref<engine::Image> background;
    std::shared_ptr<engine::Sprite> normalBackground;
    std::shared_ptr<engine::Sprite> firstBackground;
    std::shared_ptr<engine::Sprite> playerBackground;
    engine::Ref<engine::Canvas> objCanvasOverrideSorting;
    engine::Ref<engine::Canvas> prizeCanvasOverrideSorting;

    // Every "#" becomes the rank.
    void OnUpdateRankingText(std::string& translation);
    virtual void OnUpdateCashPrizeAmountText(std::string& translation) = 0;

    // The tutorial's raises: the row, or its prize, drawn above the overlay at the order; false
    // drops the raise (order 0).
    void ActivateObjCanvasOverrideSorting(bool activate, int sortOrder);
    void ActivatePrizeCanvasOverrideSorting(bool activate, int sortOrder);

    // The entry shown; none before the first Init.
    virtual const TournamentLeaderboardEntryData* Shown() const = 0;

protected:
    void Awake() override;
    // Steps every row takes: name and crowns, the special place (true when the rank has one),
    // background and crown icon, picture.
    bool InitCommon(const TournamentLeaderboardEntryData& data, int playerRank);
    void ShowPrizePicture(engine::GameObject* holder, engine::Image* icon, RowPicture& picture,
                          const std::shared_ptr<engine::Sprite>& fallback, const std::optional<std::string>& url);
    static void SetShown(engine::Component* part, bool shown);

    RowPicture playerPicture_;
    RowPicture cashPrizePicture_;
    RowPicture nonCashPrizePicture_;
    std::shared_ptr<engine::Sprite> cashPrizeSprite_;
    std::shared_ptr<engine::Sprite> nonCashPrizeSprite_;
};

// A crown-tier row: its prize is always an item.
class CrownTournamentEntry : public TournamentEntry {
public:
    std::optional<CrownTournamentLeaderboardEntryData> currentData;

    void Init(const CrownTournamentLeaderboardEntryData& data, int playerRank);
    // The crown row has no cash amount.
    void OnUpdateCashPrizeAmountText(std::string&) override {}
    const TournamentLeaderboardEntryData* Shown() const override { return currentData ? &*currentData : nullptr; }
};

// A Royale row: far-down places read as a percentage, cash places show their amount, and some
// parts show only to players eligible for the Royale.
class RoyaleTournamentEntry : public TournamentEntry {
public:
    static constexpr int kPercentageFrom = 25;  // percentages above this read as a percentage

    engine::Ref<engine::Localize> percentRankingLoc;  // "{PLACEMENT}"
    std::optional<CrownRoyaleLeaderboardEntryData> currentData;
    std::vector<engine::Ref<engine::GameObject>> hideIfLocked;

    void Init(const CrownRoyaleLeaderboardEntryData& data, int playerRank);
    void OnUpdatePercentageRankingText(std::string& translation);
    // "{amount}" becomes the place's cash prize in dollars.
    void OnUpdateCashPrizeAmountText(std::string& translation) override;
    const TournamentLeaderboardEntryData* Shown() const override { return currentData ? &*currentData : nullptr; }

protected:
    void Awake() override;
};
