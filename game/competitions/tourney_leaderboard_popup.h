#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/competitions/row_picture.h"
#include "game/competitions/tourney_records.h"
#include "game/ui/ui_popup.h"

// One seat of a cash-tourney event's standings: searching while the seat fills, playing, or done
// with its final place and prize once the event is complete.
class TourneyLeaderboardEntry : public engine::Component {
public:
    struct Placement {
        std::shared_ptr<engine::Sprite> avatarRing;
        std::shared_ptr<engine::Sprite> badge;
        engine::Color textColor = engine::Color::White();
    };
    enum class EntryState { Searching = 0, Playing = 1, Complete = 2 };

    engine::Ref<engine::Image> avatar;
    std::shared_ptr<engine::Sprite> defaultAvatar;
    std::shared_ptr<engine::Sprite> missingAvatar;
    engine::Ref<engine::GameObject> crown;
    // Index 0 for place 1 and so on; the last also serves places beyond the list and open standings.
    std::vector<Placement> placementSprites;
    engine::Ref<engine::Image> placementRingImage;
    engine::Ref<engine::Image> placementBadge;
    engine::Ref<engine::Text> placementText;
    std::shared_ptr<engine::Sprite> backgroundGeneric;
    std::shared_ptr<engine::Sprite> backgroundCurrentUser;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::GameObject> cashPrize;
    engine::Ref<engine::Text> cashPrizeBaseText;
    engine::Ref<engine::Text> cashPrizeText;
    engine::Ref<engine::Text> cashPrizeGradientText;
    std::string cashPrizeGradientCharacter = "#";
    engine::Ref<engine::GameObject> currencyPrize;
    engine::Ref<engine::Text> currencyPrizeText;
    engine::Ref<engine::Image> currencyPrizeImage;
    engine::Ref<engine::GameObject> waitingTextSearching;
    engine::Ref<engine::GameObject> waitingTextPlaying;
    std::vector<engine::Ref<engine::GameObject>> objectsHiddenUntilComplete;
    std::vector<engine::Ref<engine::GameObject>> objectsHiddenUntilInProgress;
    EntryState state = EntryState::Searching;
    std::optional<TourneyLeaderboardEntryData> data;
    bool isCurrentUser = false;
    bool tourneySessionComplete = false;

    void SetData(const std::optional<TourneyLeaderboardEntryData>& row, bool currentUser, bool sessionComplete);

protected:
    void OnDisable() override;

private:
    void ShowPrize();
    RowPicture avatarPicture_;
    RowPicture prizePicture_;
};

// The standings of one event the player entered: a row per seat, the player's own row pinned at
// the bottom while it is out of view, the prizes once complete, and Continue or Collect.
class TourneyLeaderboardPopup : public UIPopup {
public:
    static constexpr const char* kResultsSource = "Results Pop Up";
    static constexpr const char* kNamePlaceholder = "{NAME}";
    static constexpr const char* kIdPlaceholder = "{ID}";
    // More seats than an event can have: a larger count from the server is not built.
    static constexpr int kMaxRows = 500;

    engine::Ref<engine::GameObject> winnerParticles;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> collectButton;
    engine::ObjectTemplate entryTemplate;
    engine::Ref<engine::VerticalLayoutGroup> scrollListContent;
    engine::Ref<engine::ScrollRect> scrollList;
    engine::Ref<engine::RectTransform> scrollViewRect;
    engine::Ref<engine::GameObject> currentUserEntryTrans;
    engine::Ref<engine::GameObject> waitingText;
    std::optional<TourneyHistoryData> tourneyData;
    std::vector<engine::Ref<TourneyLeaderboardEntry>> entries;
    engine::Ref<TourneyLeaderboardEntry> currentUserEntry;
    float entryHeight = 0;
    std::vector<engine::Ref<engine::Localize>> textsToUpdate;

    void PopulateLeaderboard();
    void OnScrollUpdated(engine::Vector2 position);
    void SetPlayerEntryVisibilityForScrollValue(float scrollValue);
    bool IsEntryInView(int entryIndex, float scrollValue) const;
    void OnContinueButtonClicked();
    void OnCollectButtonClicked();
    void OnUpdateTitleText(std::string& translation);
    void OnUpdateEventIdText(std::string& translation);

    // The list index of the player's own row, none when their rank is outside the seats.
    std::optional<int> PlayerEntryIndex() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildRowsStep1();
    void BuildRowsStep2();
    engine::Coroutine BuildRows();
    bool subscribed_ = false;
};
