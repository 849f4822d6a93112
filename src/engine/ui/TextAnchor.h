#pragma once
// Nine-way alignment of text in its rectangle and of children in a layout group.

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 (left), 0.5 or 1 (right) for the horizontal axis; 0 (upper), 0.5 or 1 (lower) for the vertical one.
inline float AlignmentOnAxis(TextAnchor anchor, int axis) {
    const int value = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

}  // namespace Engine::UI
