/*
 * Works out how many columns and rows a set of equal cells needs, reports the resulting size, and
 * then places each child in its cell. The horizontal steps must come before the vertical ones,
 * because a flexible grid derives its row count from the width the rectangle has by then. Child
 * sizes are set in the horizontal pass and positions on both axes in the vertical pass. Columns
 * and rows are counted separately for reporting and for placing, so a change to the fitting rule
 * has to be made in both.
 */
#include "engine/ui/grid_layout_group.h"

#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows give 2.333, so 3 columns. The small
        // subtraction keeps an exact quotient such as 6 / 3 from being pushed up a column by float
        // error.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        // A flexible grid can shrink to one column but prefers a nearly square shape: 10 children
        // have a root of about 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding().horizontal());
    // Each column is counted with a gap after it, so one gap is taken off the end: 3 columns of
    // 100 with spacing 10 give 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = rectTransform()->rect().width;
        // Adding one spacing to the width makes up for the last column having no gap after it. A
        // width of 320 without padding, with cells of 100 and spacing 10, gives 330 / 110 = 3
        // columns; the 0.001 keeps an exact fit from being rounded down to 2. At least one column
        // is used even when none fits.
        int cellCountX = Mathf::Max(
            1, Mathf::FloorToInt((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                 (cellSize_.x + spacing_.x)));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    float minSpace = static_cast<float>(padding().vertical()) +
                     (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    // Minimum and preferred height are the same, since the row count is already settled here.
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first, positions in the vertical pass once both sizes are known.
        for (RectTransform* child : rectChildren_)
            child->SetPlacement(Vector2::Up(), Vector2::Up(), cellSize_, child->anchoredPosition());
        return;
    }
    // An empty grid leaves here, because the clamps below need an upper bound of at least 1.
    if (count == 0) return;
    Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 + 1 = 3 rows. Up to 3
        // children stay in the single row set above.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // When cell plus spacing is zero or less, cells do not advance and the division would be
        // meaningless, so the count is left unlimited and the clamps below bring it down.
        cellCountX =
            cellSize_.x + spacing_.x <= 0
                ? INT_MAX
                : Mathf::Max(1, Mathf::FloorToInt((r.width - static_cast<float>(padding().horizontal()) +
                                                   spacing_.x + 0.001f) /
                                                  (cellSize_.x + spacing_.x)));
        cellCountY =
            cellSize_.y + spacing_.y <= 0
                ? INT_MAX
                : Mathf::Max(1, Mathf::FloorToInt((r.height - static_cast<float>(padding().vertical()) +
                                                   spacing_.y + 0.001f) /
                                                  (cellSize_.y + spacing_.y)));
    }
    // The corner's number holds two choices: the remainder says right, the half says lower.
    // LowerLeft is 2, giving 0 and 1; LowerRight is 3, giving 1 and 1.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Limited by the number of children so that unused columns do not affect alignment: 2
        // children with room for 5 columns are aligned as a block of 2.
        actualCellCountX = Mathf::Clamp(cellCountX, 1, count);
        actualCellCountY =
            Mathf::Clamp(cellCountY, 1,
                         Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = Mathf::Clamp(cellCountY, 1, count);
        actualCellCountX =
            Mathf::Clamp(cellCountX, 1,
                         Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    // The size of the block of cells without padding, with one gap fewer than cells on each axis.
    Vector2 required{static_cast<float>(actualCellCountX) * cellSize_.x +
                         static_cast<float>(actualCellCountX - 1) * spacing_.x,
                     static_cast<float>(actualCellCountY) * cellSize_.y +
                         static_cast<float>(actualCellCountY - 1) * spacing_.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per row, child 3 gets column 0 and row 1. Starting from a right-hand
            // corner, the flip below turns that into column 3 - 1 - 0 = 2.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        if (cornerX == 1) posX = actualCellCountX - 1 - posX;
        if (cornerY == 1) posY = actualCellCountY - 1 - posY;
        RectTransform* child = rectChildren_[static_cast<size_t>(i)];
        // The step is cell plus spacing: from a start of 0, with cells of 100 and spacing 10,
        // column 2 begins at 220.
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(posX),
                          cellSize_.x, 1.0f);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(posY),
                          cellSize_.y, 1.0f);
    }
}

}  // namespace engine
