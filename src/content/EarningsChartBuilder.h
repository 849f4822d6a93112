#pragma once
// Builds the statistic popup's earnings chart: a white card with the two range tabs and the caption, the
// value axis at its left, the line over a light fill with three grid lines, the time axis under it, and the
// line shown while there is nothing to draw.

#include "content/InfoPopupsLayout.h"
#include "content/Theme.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class EarningsChartView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class EarningsChartBuilder {
public:
    // A card `width` wide in the column `list`.
    static UI::Popups::EarningsChartView* Build(Engine::RectTransform* list, const Theme& theme, float width,
                                                const EarningsChartLayout& layout);
};

}  // namespace Brisko::Content
