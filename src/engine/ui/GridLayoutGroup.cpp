/*
 * Turns a child count, a cell size and a constraint into layout inputs and then into child
 * rectangles. The two Calculate methods report the space needed, and SetCellsAlongAxis does the
 * placing for both Set methods. The horizontal placement pass only anchors and sizes the children;
 * the vertical one works out the grid and positions them on both axes. With a flexible constraint
 * the vertical input reads the group's current width, so the width must be settled before the row
 * count is computed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

namespace {
// In 64 bits: a constraint count near INT_MAX must not overflow the rounding.
int CeilDiv(int a, int b) {
    // Adding b - 1 makes integer division round up: 7 children in rows of 3 give 9 / 3 = 3. A
    // divisor of zero or less yields 0 instead of dividing.
    return b <= 0 ? 0 : static_cast<int>((static_cast<long long>(a) + b - 1) / b);
}

// Cells that fit into `space` along one axis (at least one).
int FittingCells(float space, float padding, float cell, float spacing) {
    // Cells that take no room would divide by zero or give a negative count, so the count is
    // treated as unlimited.
    if (cell + spacing <= 0) {
        return INT_MAX;
    }
    // n cells have only n - 1 gaps, so one spacing is added to the room: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from being
    // floored to one less.
    const float count = std::floor((space - padding + spacing + 0.001f) / (cell + spacing));
    // Written as a negation so that NaN also ends up as one cell.
    if (!(count >= 1)) {
        return 1;
    }
    return count > static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(count);
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        minColumns = 1;
        // The preferred shape is roughly square: 10 children prefer ceil(3.16) = 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = Padding().Horizontal();
    SetLayoutInputForAxis(
        padding + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
        padding + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // The row count follows from the width already given to the group: if 3 columns fit, 7
        // children need 3 rows.
        const float width = GetRectTransform()->GetRect().width;
        const int cellCountX = FittingCells(width, Padding().Horizontal(), _cellSize.x, _spacing.x);
        minRows = CeilDiv(count, cellCountX);
    }
    const float minSpace =
        Padding().Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Only the sizes here; positions need the vertical pass's row count.
        for (RectTransform* child : children) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    // Also protects the clamps below, whose upper bound must not fall under 1.
    if (count == 0) {
        return;
    }
    const Rect rect = GetRectTransform()->GetRect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        cellCountY = std::max(1, CeilDiv(count, cellCountX));
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        cellCountX = std::max(1, CeilDiv(count, cellCountY));
    } else {
        cellCountX = FittingCells(rect.width, Padding().Horizontal(), _cellSize.x, _spacing.x);
        cellCountY = FittingCells(rect.height, Padding().Vertical(), _cellSize.y, _spacing.y);
    }

    // The corner's value splits into two flags, right in the remainder and lower in the quotient:
    // LowerRight = 3 gives 1 and 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (_startAxis == StartAxis::Horizontal) {
        // The cell count along the start axis decides where filling wraps. The actual counts
        // shrink the block to what the children can occupy, so 3 children in a 4-column grid are
        // aligned as 3 columns and 1 row.
        cellsPerMainAxis = cellCountX;
        actualCellCountX = std::clamp(cellCountX, 1, count);
        actualCellCountY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, count);
        actualCellCountX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    const Vector2 requiredSpace{static_cast<float>(actualCellCountX) * _cellSize.x +
                                    static_cast<float>(actualCellCountX - 1) * _spacing.x,
                                static_cast<float>(actualCellCountY) * _cellSize.y +
                                    static_cast<float>(actualCellCountY - 1) * _spacing.y};
    const Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};

    for (int i = 0; i < count; ++i) {
        int positionX, positionY;
        // With 3 cells per line, child 5 lands in column 2, row 1 when filling by rows, and in
        // column 1, row 2 when filling by columns.
        if (_startAxis == StartAxis::Horizontal) {
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        } else {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        // Mirrors the index inside the occupied block, so with 3 columns the first child goes to
        // column 2.
        if (cornerX == 1) {
            positionX = actualCellCountX - 1 - positionX;
        }
        if (cornerY == 1) {
            positionY = actualCellCountY - 1 - positionY;
        }
        RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0,
                          startOffset.x + (_cellSize.x + _spacing.x) * static_cast<float>(positionX),
                          _cellSize.x);
        SetChildAlongAxis(child, 1,
                          startOffset.y + (_cellSize.y + _spacing.y) * static_cast<float>(positionY),
                          _cellSize.y);
    }
}

}  // namespace Engine::UI
