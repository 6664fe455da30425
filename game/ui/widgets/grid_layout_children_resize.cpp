/*
 * Resizes a grid's cells when the component is enabled, so that a fixed number of columns or rows
 * fills the grid's rectangle. Awake finds the grid and its rectangle, and OnEnable does nothing if
 * either is missing.
 */
#include "game/ui/widgets/grid_layout_children_resize.h"

#include "engine/core/game_object.h"

void GridLayoutChildrenResize::Awake() {
    gridRectTransform = engine::RectTransform::Of(transform());
    gridLayout = GetComponent<engine::GridLayoutGroup>();
}

void GridLayoutChildrenResize::OnEnable() {
    engine::GridLayoutGroup* grid = gridLayout.Get();
    engine::RectTransform* rect = gridRectTransform.Get();
    if (!grid || !rect) return;
    engine::Vector2 cell = grid->cellSize();
    // The aspect divides by the height, so a cell without height is left as it is.
    if (cell.y == 0) return;
    float aspect = cell.x / cell.y;
    auto n = static_cast<float>(grid->constraintCount());
    const engine::RectOffset& pad = grid->padding();
    engine::Vector2 spacing = grid->spacing();
    engine::Rect r = rect->rect();
    switch (grid->constraint()) {
        case engine::GridLayoutGroup::Constraint::FixedColumnCount:
            // Padding and the n - 1 gaps come off before dividing. A width of 340 with padding 10
            // + 10, spacing 10 and 3 columns gives (340 - 20 - 20) / 3 = 100; a 50 by 25 cell has
            // aspect 2, so the height becomes 50.
            cell.x = (r.width - static_cast<float>(pad.left + pad.right) - spacing.x * (n - 1)) / n;
            cell.y = cell.x / aspect;
            break;
        case engine::GridLayoutGroup::Constraint::FixedRowCount:
            cell.y = (r.height - static_cast<float>(pad.top + pad.bottom) - spacing.y * (n - 1)) / n;
            cell.x = cell.y * aspect;
            break;
        case engine::GridLayoutGroup::Constraint::Flexible:
            // As many cells as fit: there is no count to divide the grid by.
            return;
    }
    grid->SetCellSize(cell);
}
