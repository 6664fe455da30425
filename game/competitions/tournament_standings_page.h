#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/competitions/row_container.h"
#include "game/ui/ui_popup.h"

// A page that lists one tier's standings in a scrolling list with the player's own row pinned at
// the list's edge while that row is scrolled out of view. The leaderboard and the results pages are
// built on it; Row is the tier's row and Data its entry record.
template <class Row, class Data>
class TournamentStandingsPage : public UIPopup {
public:
    // Rows beyond this many are not drawn: a list that long is no leaderboard the page can show.
    static constexpr size_t kMaxRows = 500;
    // Scroll positions whose vertical part is smaller than this leave the list's height alone.
    static constexpr float kListStepFrom = 5;

    engine::Ref<engine::Text> jackpotCashAmountText;
    engine::ObjectTemplate entryTemplate;
    engine::Ref<engine::RectTransform> listTrans;         // the visible area
    engine::Ref<engine::RectTransform> listContentTrans;  // the scrolling content, the rows' parent
    engine::Ref<Row> playerOverlayEntry;                  // the pinned row, outside the content
    float scrollInitialHeight = 0;
    engine::Ref<engine::RectTransform> playerOverlayEntryTrans;
    engine::Ref<engine::RectTransform> playerEntryTrans;  // the player's row in the list; none until known
    std::vector<engine::Ref<Row>> entries;

    // The pin check, on a change of the scroll position and after every drawing.
    void OnScrollUpdated(engine::Vector2 position) {
        auto* content = listContentTrans.Get();
        auto* view = listTrans.Get();
        if (!content) return;
        auto* own = playerEntryTrans.Get();
        if (!own && !MissingRowCountsOutOfView()) return;
        const bool out = !own || OutOfView(*content, *own, view ? view->rect().height : 0);
        if (auto* pinned = playerOverlayEntry.Get()) pinned->gameObject()->SetActive(out && PinAllowed());
        if (std::fabs(position.y) < kListStepFrom || !view) return;
        if (out) {
            SetViewHeight(*view, scrollInitialHeight, {0, 0});
        } else if (auto* overlay = playerOverlayEntryTrans.Get()) {
            const float pinnedHeight = overlay->rect().height;
            SetViewHeight(*view, scrollInitialHeight + pinnedHeight, {0, -pinnedHeight / 2});
        }
    }

    // A row is out of view once it lies wholly above the top or wholly below the bottom; a row
    // that touches an edge still counts as in view.
    static bool OutOfView(float contentY, float rowY, float rowHeight, float viewHeight) {
        return contentY > rowHeight / 2 - rowY || contentY + viewHeight < -rowHeight / 2 - rowY;
    }

protected:
    // Whether the player's row counts as out of view when the list has none.
    virtual bool MissingRowCountsOutOfView() const { return false; }
    // Whether the pinned row may show at all.
    virtual bool PinAllowed() const { return true; }

    void MeasureOnShow() {
        playerOverlayEntryTrans = playerOverlayEntry ? engine::RectTransform::Of(playerOverlayEntry->transform()) : nullptr;
        if (auto* view = listTrans.Get()) scrollInitialHeight = view->rect().height;
    }

    // Destroys every row of the content: the next drawing starts from none.
    void DestroyRows() {
        entries.clear();
        playerEntryTrans = nullptr;
        if (auto* content = listContentTrans.Get()) RowContainer::Clear(content->gameObject(), {});
    }

    // Hides every row and the pinned one and forgets the player's row: what an earlier answer or
    // period drew shows no more.
    void HideRows() {
        for (auto& row : entries)
            if (auto* r = row.Get()) r->gameObject()->SetActive(false);
        SetPinnedShown(false);
        playerEntryTrans = nullptr;
    }

    // Rows for the list in order, created from the template when missing and reused by position;
    // rows beyond the list are hidden. Returns how many were drawn.
    size_t DrawRows(const std::vector<Data>& list, int playerRank) {
        const size_t count = std::min(list.size(), kMaxRows);
        auto* content = listContentTrans.Get();
        for (size_t i = 0; i < count; ++i) {
            if (i >= entries.size()) {
                auto* made = content ? engine::Instantiate(entryTemplate, content->gameObject()) : nullptr;
                auto* row = made ? made->template GetComponent<Row>() : nullptr;
                if (!row) return i;
                entries.emplace_back(row);
            }
            auto* row = entries[i].Get();
            if (!row) continue;
            row->gameObject()->SetActive(true);
            row->Init(list[i], playerRank);
        }
        for (size_t i = count; i < entries.size(); ++i)
            if (auto* row = entries[i].Get()) row->gameObject()->SetActive(false);
        return count;
    }

    // The drawn row of a rank, none for a rank outside 1..drawn.
    Row* RowOfRank(int rank, size_t drawn) const {
        if (rank < 1 || static_cast<size_t>(rank) > drawn || static_cast<size_t>(rank) > entries.size())
            return nullptr;
        return entries[static_cast<size_t>(rank) - 1].Get();
    }

    void SetPinnedShown(bool shown) {
        if (auto* pinned = playerOverlayEntry.Get()) pinned->gameObject()->SetActive(shown);
    }

private:
    static bool OutOfView(engine::RectTransform& content, engine::RectTransform& row, float viewHeight) {
        // Rows added or changed this frame take their places first.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&content);
        return OutOfView(content.anchoredPosition().y, row.anchoredPosition().y, row.rect().height, viewHeight);
    }
    static void SetViewHeight(engine::RectTransform& view, float height, engine::Vector2 position) {
        view.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        view.SetAnchoredPosition(position);
    }
};
