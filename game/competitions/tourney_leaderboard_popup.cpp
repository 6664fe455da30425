/*
 * Builds the standings list of one event and keeps the player's pinned row in step with scrolling.
 * OnEnable takes the selected event, subscribes and asks for the standings; the answer runs
 * PopulateLeaderboard, which starts BuildRows. Step 1 creates and fills the rows, the end of the
 * frame lets the layout place them, and step 2 measures a row, pads the list and decides on the
 * pinned row. Later scrolling repeats only that last decision. The standings stay on the player
 * manager and are read from there at each step.
 */
#include "game/competitions/tourney_leaderboard_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/math/mathf.h"
#include "engine/ui/layout_rebuilder.h"
#include "game/competitions/competition_texts.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->SetText(text);
}

// Characters, not bytes: a marker per character the player sees.
size_t CharacterCount(const std::string& text) {
    // In UTF-8 the bytes that continue a character start with the bits 10, so masking them with
    // 0xC0 gives 0x80 and they are skipped. A euro sign and a 5 take four bytes, E2 82 AC 35, and
    // count as 2.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A missing part or rect counts as height 0, so callers can measure without checking first.
float Height(const engine::Component* part) {
    auto* rect = part ? engine::RectTransform::Of(part->transform()) : nullptr;
    return rect ? rect->rect().height : 0;
}

}  // namespace

// ------------------------------------------------------------------ a row

void TourneyLeaderboardEntry::SetData(const std::optional<TourneyLeaderboardEntryData>& row, bool currentUser,
                                      bool sessionComplete) {
    // The fields are stored before anything is drawn, because ShowPrize reads them instead of
    // taking arguments.
    data = row;
    isCurrentUser = currentUser;
    tourneySessionComplete = sessionComplete;

    // No data and a state that can't be parsed both end up as Searching. Any other state therefore
    // means that data holds a value, and the dereferences below rely on that.
    const auto parsed = data ? data->GetState() : std::nullopt;
    if (!parsed)
        state = EntryState::Searching;
    else
        state = *parsed == GlobalEnums::TourneyPlayerSessionState::COMPLETE ? EntryState::Complete : EntryState::Playing;

    for (auto& object : objectsHiddenUntilComplete) SetShown(object, state == EntryState::Complete);
    // These objects stay up once the seat is complete; only a searching seat hides them.
    for (auto& object : objectsHiddenUntilInProgress) SetShown(object, state != EntryState::Searching);
    SetShown(waitingTextSearching, state == EntryState::Searching);
    SetShown(waitingTextPlaying, state == EntryState::Playing);
    // Runs for searching seats too, hence its own check of data. The crown follows the current
    // rank, so a leader wears it before the session is complete.
    SetShown(crown, data && data->rank == 1);

    if (state == EntryState::Searching)
        avatarPicture_.ShowFallback(avatar.Get(), missingAvatar);
    else
        avatarPicture_.Show(avatar.Get(), data->profileImageUrl.value_or(""), defaultAvatar);

    if (state != EntryState::Searching && !placementSprites.empty()) {
        // Three styles make last 2. In a complete session place 1 takes index 0, place 3 takes 2
        // and place 9 is held at 2; in an open session each row takes 2. An empty list would make
        // last -1, which the check above rules out.
        const int last = static_cast<int>(placementSprites.size()) - 1;
        // Places below 1 take the first style: the standings are bounded before they index.
        const int index = sessionComplete ? std::clamp(data->rank - 1, 0, last) : last;
        const auto& style = placementSprites[static_cast<size_t>(index)];
        if (auto* ring = placementRingImage.Get()) ring->SetSprite(style.avatarRing);
        if (auto* badge = placementBadge.Get()) badge->SetSprite(style.badge);
        if (auto* place = placementText.Get()) place->SetColor(style.textColor);
    }
    if (state != EntryState::Searching) SetText(placementText, std::to_string(data->rank));
    if (auto* image = background.Get()) image->SetSprite(currentUser ? backgroundCurrentUser : backgroundGeneric);
    if (state != EntryState::Searching) {
        SetText(userName, data->firstName.value_or(""));
        SetText(score, std::to_string(data->score));
    }
    ShowPrize();
}

void TourneyLeaderboardEntry::ShowPrize() {
    // The whole session must be complete, not just this seat, so a player who has finished shows
    // no prize while others still play.
    const bool shown = data && data->prize && data->prize->currencyCode && tourneySessionComplete;
    if (!shown) {
        SetShown(cashPrize, false);
        SetShown(currencyPrize, false);
        return;
    }
    const auto& prize = *data->prize;
    if (prize.currencyCode == "ATM_CASH") {
        // Rows are filled again with new data, so each branch also hides the other kind of prize,
        // which an earlier fill may have shown.
        SetShown(currencyPrize, false);
        SetShown(cashPrize, true);
        const std::string text = CompetitionTexts::CashText(prize.amount);
        SetText(cashPrizeText, text);
        SetText(cashPrizeBaseText, text);
        std::string markers;
        // A text of three characters becomes "###" with the default marker, which keeps the
        // gradient label as long as the amount.
        for (size_t i = 0; i < CharacterCount(text); ++i) markers += cashPrizeGradientCharacter;
        SetText(cashPrizeGradientText, markers);
        return;
    }
    SetShown(cashPrize, false);
    SetShown(currencyPrize, true);
    SetText(currencyPrizeText, std::to_string(prize.amount));
    prizePicture_.Show(currencyPrizeImage.Get(), data->rewardImageUrl.value_or(""), nullptr);
}

void TourneyLeaderboardEntry::OnDisable() { DebugLogs::Log("EntryDisabled"); }

// ------------------------------------------------------------------ the popup

void TourneyLeaderboardPopup::Awake() {
    if (auto* list = scrollList.Get())
        list->onValueChanged.AddListener([self = engine::Ref<TourneyLeaderboardPopup>(this)](engine::Vector2 position) {
            if (auto* popup = self.Get()) popup->OnScrollUpdated(position);
        });
}

void TourneyLeaderboardPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        // The popup keeps its own copy, so a different selection takes effect only at the next
        // OnEnable.
        tourneyData = player->selectedTourneyHistoryData;
        // Subscribing comes before the request, so even an answer raised during the call is heard.
        // The flag keeps a repeated OnEnable from adding the handler twice.
        if (!subscribed_) player->OnGetTourneyLeaderboard.Add(this, &TourneyLeaderboardPopup::PopulateLeaderboard);
        subscribed_ = true;
        if (tourneyData) player->GetTourneyLeaderboard(tourneyData->eventId.value_or(""));
    }
    // Whatever an earlier showing left behind is hidden until the answer for this event arrives.
    SetShown(continueButton, false);
    SetShown(collectButton, false);
    for (auto& ref : entries)
        if (auto* row = ref.Get()) row->gameObject()->SetActive(false);
    SetShown(winnerParticles, false);
    SetShown(waitingText, false);
}

void TourneyLeaderboardPopup::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance())
        player->OnGetTourneyLeaderboard.Remove(this, &TourneyLeaderboardPopup::PopulateLeaderboard);
}

void TourneyLeaderboardPopup::PopulateLeaderboard() {
    if (!tourneyData) return;
    SetShown(winnerParticles, tourneyData->state == "COMPLETE");
    SetShown(waitingText, tourneyData->state == "IN_PROGRESS");
    // Localizing again gives hooks that read tourneyData the current event to write.
    for (auto& ref : textsToUpdate)
        if (auto* text = ref.Get()) text->OnLocalize(true);
    // One build per answer: a newer answer starts again from the first step.
    StopAllCoroutines();
    // Has to come after StopAllCoroutines, which would otherwise stop this build too.
    StartCoroutine(BuildRows());
}

engine::Coroutine TourneyLeaderboardPopup::BuildRows() {
    auto* player = PlayerManager::Instance();
    // Step 1 dereferences these records without checks, so it must be reached through this guard.
    // When one is missing, rows and buttons stay as they are.
    if (!tourneyData || !player || !player->tourneyCurrentleaderboard || player->tourneyCurrentleaderboard->empty() ||
        !player->tourneyCurrentleaderboardCurrentUser)
        co_return;
    BuildRowsStep1();
    co_await engine::WaitForEndOfFrame();  // the layout places the rows
    // Step 2 takes nothing over from step 1; it looks up the records and rows again, since they
    // may have changed during the wait.
    BuildRowsStep2();
}

void TourneyLeaderboardPopup::BuildRowsStep1() {
    auto* player = PlayerManager::Instance();
    const auto& standings = *player->tourneyCurrentleaderboard;
    const auto& me = *player->tourneyCurrentleaderboardCurrentUser;
    const bool hasPrize = tourneyData->prize && tourneyData->prize->amount > 0;
    const bool complete = tourneyData->state == "COMPLETE";
    const bool collected = tourneyData->rewardCollected;

    // Created once and then reused by later builds.
    if (!currentUserEntry && entryTemplate)
        if (auto* go = engine::Instantiate(entryTemplate, currentUserEntryTrans.Get()))
            currentUserEntry = go->GetComponent<TourneyLeaderboardEntry>();
    if (auto* pinned = currentUserEntry.Get()) {
        // Hidden until step 2, because before the layout has run there are no row positions to
        // tell whether the player's own row is in view.
        pinned->gameObject()->SetActive(false);
        pinned->SetData(me, true, complete);
    }
    // Exactly one of the two buttons is shown. Collect needs a complete event and an uncollected
    // prize above 0; everything else gets Continue.
    const bool collect = complete && hasPrize && !collected;
    SetShown(collectButton, collect);
    SetShown(continueButton, !collect);

    // A count of -1 gives 0 rows and 600 gives 500.
    const int rows = std::clamp(tourneyData->totalPlayers, 0, kMaxRows);
    auto* content = scrollListContent.Get();
    // References to destroyed rows go first, so that the size compared below counts only live
    // rows.
    std::erase_if(entries, [](const engine::Ref<TourneyLeaderboardEntry>& e) { return !e.Get(); });
    while (static_cast<int>(entries.size()) < rows && content && entryTemplate) {
        auto* go = engine::Instantiate(entryTemplate, content->gameObject());
        auto* row = go ? go->GetComponent<TourneyLeaderboardEntry>() : nullptr;
        // Without this exit a template that yields no row component would keep the loop running
        // forever, as the list would never grow.
        if (!row) break;
        entries.push_back(row);
    }
    // Surplus rows are taken from the end, so the remaining ones keep their index and thus their
    // place: going from 10 rows to 8 removes indexes 8 and 9.
    while (static_cast<int>(entries.size()) > rows) {
        if (auto* row = entries.back().Get()) {
            row->gameObject()->SetActive(false);
            engine::Destroy(row->gameObject());
        }
        entries.pop_back();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* row = entries[i].Get();
        if (!row) continue;
        row->gameObject()->SetActive(true);
        // Seats without a standing yet are drawn as searching: 8 seats and 5 standings leave
        // indexes 5 to 7 empty. The player's own row is recognized by its rank.
        if (i < standings.size())
            row->SetData(standings[i], standings[i].rank == me.rank, complete);
        else
            row->SetData(std::nullopt, false, false);
    }
}

std::optional<int> TourneyLeaderboardPopup::PlayerEntryIndex() const {
    auto* player = PlayerManager::Instance();
    if (!player || !player->tourneyCurrentleaderboardCurrentUser) return std::nullopt;
    // Relies on the standings being in rank order with place 1 at index 0, so rank 3 gives 2. With
    // 8 rows, rank 0 gives -1 and rank 9 gives 8, and both come out as none.
    const int index = player->tourneyCurrentleaderboardCurrentUser->rank - 1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return std::nullopt;
    return index;
}

void TourneyLeaderboardPopup::BuildRowsStep2() {
    auto* content = scrollListContent.Get();
    // Rebuilt at once, so that the heights read below belong to the new rows.
    if (auto* rect = content ? engine::RectTransform::Of(content->transform()) : nullptr)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // A rank outside the seats has no row of its own to measure or scroll to: the first row's
    // height stands in and the pinned row stays up.
    const auto index = PlayerEntryIndex();
    const size_t measured = index ? static_cast<size_t>(*index) : 0;
    entryHeight = measured < entries.size() ? Height(entries[measured].Get()) : 0;
    if (content) {
        auto padding = content->padding();
        // Scroll value 0 is the end of the list. If the player's row is in view there, the pinned
        // row is hidden and needs no room; otherwise one row's height of padding lets the last row
        // scroll clear of it.
        padding.bottom = index && IsEntryInView(*index, 0) ? 0 : static_cast<int>(entryHeight);
        content->SetPadding(padding);
        if (auto* rect = engine::RectTransform::Of(content->transform())) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
    // The value 1 stands for the top of the list, where viewTop in IsEntryInView becomes 0.
    SetPlayerEntryVisibilityForScrollValue(1);
}

void TourneyLeaderboardPopup::OnScrollUpdated(engine::Vector2 position) { SetPlayerEntryVisibilityForScrollValue(position.y); }

void TourneyLeaderboardPopup::SetPlayerEntryVisibilityForScrollValue(float scrollValue) {
    auto* player = PlayerManager::Instance();
    auto* pinned = currentUserEntry.Get();
    if (!player || !player->tourneyCurrentleaderboardCurrentUser || !pinned) return;
    const auto index = PlayerEntryIndex();
    // Without an index the pinned row is always shown, since no list row can stand in for it.
    pinned->gameObject()->SetActive(!(index && IsEntryInView(*index, scrollValue)));
}

// Compares distances measured down from the top of the content. With a content height of 1000 and
// a view of 300, scroll value 1 shows 0 to 300, 0.5 shows 350 to 650 and 0 shows 700 to 1000.
bool TourneyLeaderboardPopup::IsEntryInView(int entryIndex, float scrollValue) const {
    const float viewH = scrollViewRect.Get() ? scrollViewRect->rect().height : 0;
    auto* content = scrollListContent.Get();
    const float contentH = Height(content);
    // Content shorter than the view has nothing to scroll, so each row is visible and the
    // interpolation below is not needed.
    if (viewH > contentH) return true;
    const float top = content ? static_cast<float>(content->padding().top) : 0;
    const float gap = content ? content->spacing() : 0;
    const float h = entryHeight;
    const float viewTop = engine::Mathf::Lerp(contentH - viewH, 0, scrollValue);
    const float viewBottom = engine::Mathf::Lerp(contentH, viewH, scrollValue);
    const float i = static_cast<float>(entryIndex);
    // A row starts after the top padding, the rows before it and one gap for each of them. With
    // height 80, padding 10 and gap 5, row 2 runs from 180 to 260 and row 3 from 265 to 345.
    const float rowTop = h * i + top + gap * i;
    const float rowBottom = h * (i + 1) + top + gap * i;
    // Both edges must lie strictly inside the view. In a view from 0 to 300 row 2 of that example
    // counts as visible, while row 3 is cut off and does not, so the pinned row stays up for it.
    return viewTop < rowTop && rowTop < viewBottom && viewTop < rowBottom && rowBottom < viewBottom;
}

void TourneyLeaderboardPopup::OnContinueButtonClicked() { OnCloseButton(); }

void TourneyLeaderboardPopup::OnCollectButtonClicked() {
    // The popup closes right after handing over the claim and doesn't wait for its outcome.
    if (auto* ui = UIManager::Instance()) ui->OnClaimTourneyRewardButton(tourneyData, kResultsSource);
    OnCloseButton();
}

void TourneyLeaderboardPopup::OnUpdateTitleText(std::string& translation) {
    // Without an event the name becomes empty, so {NAME} is not left in the title; the ID hook
    // below leaves its text alone instead.
    TextPlaceholders::Fill(translation, kNamePlaceholder, tourneyData ? tourneyData->tourneyName.value_or("") : "");
}

void TourneyLeaderboardPopup::OnUpdateEventIdText(std::string& translation) {
    if (tourneyData) TextPlaceholders::Fill(translation, kIdPlaceholder, tourneyData->eventId.value_or(""));
}
