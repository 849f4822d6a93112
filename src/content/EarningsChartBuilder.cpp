/*
 * Builds the earnings chart card under a given list: two tabs and a caption across the top, a plot
 * with three grid lines and their value labels, time labels under it, and a message for the empty
 * state. Positions are computed from the card's width and the layout's height, so no later layout
 * pass is needed inside the card. The widgets are gathered in one parts struct, which is handed
 * with the hour and day texts to the view component added last. Labels whose text depends on the
 * view start out blank.
 */
#include "content/EarningsChartBuilder.h"

#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/EarningsChartView.h"

#include <string>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

constexpr float Inset = 28;
constexpr float TabsHeight = 84;
constexpr float AxisWidth = 130;
constexpr float TimeAxisHeight = 56;

}  // namespace

UI::Popups::EarningsChartView* EarningsChartBuilder::Build(RectTransform* list, const Theme& theme,
                                                           float width, const EarningsChartLayout& layout) {
    const ThemePalette& palette = theme.palette;
    RectTransform* card = Engine::UI::CreateRect("EarningsChart", list);
    ThemeWidgets::Card(card, theme);
    // The list gets the same minimum and preferred height that the plot arithmetic below uses, so
    // the two must stay in step.
    auto* element = card->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    element->SetMinHeight(layout.height);
    element->SetPreferredHeight(layout.height);

    UI::Popups::EarningsChartView::Parts parts;
    const float tabWidth = 230;
    parts.hourTab =
        ThemeWidgets::Tab(card, "HourTab", {{0, 1}, {0, 1}, {Inset, -Inset}, {tabWidth, TabsHeight}},
                          layout.hourTab, theme, palette.primary, palette.primaryEdge);
    parts.dayTab = ThemeWidgets::Tab(
        card, "DayTab", {{0, 1}, {0, 1}, {Inset + tabWidth + 16, -Inset}, {tabWidth, TabsHeight}},
        layout.dayTab, theme, palette.primary, palette.primaryEdge);
    // The caption takes what the tabs leave: they end at 28 + 230 + 16 + 230 = 504, and 520 keeps
    // another 16 units of gap.
    const float captionLeft = Inset + 2 * tabWidth + 32;
    parts.caption = ThemeWidgets::Label(
        card, "Caption", {{1, 1}, {1, 1}, {-Inset, -Inset}, {width - captionLeft - Inset, TabsHeight}}, "",
        theme.type.caption, palette.textMuted, TextAnchor::MiddleRight);

    // The plot: below the tabs, right of the value axis, above the time axis.
    const float plotTop = Inset + TabsHeight + 40;
    const float plotLeft = Inset + AxisWidth + 16;
    // With the current constants plotTop is 152, so a layout height of 636 leaves 636 - 152 - 56 -
    // 28 = 400. A height of 236 or less leaves no plot at all.
    const float plotHeight = layout.height - plotTop - TimeAxisHeight - Inset;
    const float plotWidth = width - plotLeft - Inset - 12;
    RectTransform* plot =
        ThemeWidgets::Rect(card, "Plot", {{0, 1}, {0, 1}, {plotLeft, -plotTop}, {plotWidth, plotHeight}});
    parts.plot = plot->GetGameObject();
    // Grid lines at the top, the half and the bottom of the value axis, each with its label.
    for (int i = 0; i < 3; ++i) {
        // Offsets rise from the plot's bottom edge: for a height of 400 they are 400, 200 and 0,
        // so value label 0 belongs to the highest value. The cast keeps the half from being lost
        // to integer division.
        const float y = plotHeight * (1 - static_cast<float>(i) / 2);
        RectTransform* grid = ThemeWidgets::Rect(
            plot, "Grid" + std::to_string(i), {{0, 0}, {0, 0.5f}, {0, y}, {plotWidth, i == 2 ? 4.0f : 2.0f}});
        auto* lineImage = grid->GetGameObject()->AddComponent<Engine::UI::Image>();
        lineImage->SetColor(palette.outline);
        lineImage->SetRaycastTarget(false);
        parts.valueLabels[static_cast<size_t>(i)] = ThemeWidgets::Label(
            plot, "Value" + std::to_string(i), {{0, 0}, {1, 0.5f}, {-20, y}, {AxisWidth, 44}}, "",
            theme.type.caption, palette.textMuted, TextAnchor::MiddleRight);
    }
    RectTransform* lineRect = ThemeWidgets::Fill(plot, "Line");
    auto* line = lineRect->GetGameObject()->AddComponent<Engine::UI::Polyline>();
    line->SetColor(palette.primary);
    line->SetLineWidth(6);
    line->SetAreaColor(Engine::Color(palette.glow.r, palette.glow.g, palette.glow.b, 0.3f));
    parts.line = line;
    parts.startLabel = ThemeWidgets::Label(plot, "Start", {{0, 0}, {0, 1}, {0, -12}, {plotWidth / 2, 44}}, "",
                                           theme.type.caption, palette.textMuted, TextAnchor::MiddleLeft);
    parts.endLabel = ThemeWidgets::Label(plot, "End", {{1, 0}, {1, 1}, {0, -12}, {plotWidth / 2, 44}}, "",
                                         theme.type.caption, palette.textMuted, TextAnchor::MiddleRight);

    // Parented to the card rather than the plot, yet centred vertically on the plot's middle: 152
    // + 200 = 352 below the card's top in the 636 example.
    parts.emptyLabel = ThemeWidgets::Label(
        card, "Empty", {{0.5f, 1}, {0.5f, 0.5f}, {0, -(plotTop + plotHeight / 2)}, {width - 2 * Inset, 120}},
        "", theme.type.body, palette.textMuted);
    parts.emptyLabel->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);

    auto* view = card->GetGameObject()->AddComponent<UI::Popups::EarningsChartView>();
    // The parts are moved out here, so every widget must be stored in them before this call.
    view->SetParts(std::move(parts));
    view->SetTexts({{layout.hourCaption, layout.hourStart, layout.hourEmpty},
                    {layout.dayCaption, layout.dayStart, layout.dayEmpty},
                    layout.end});
    return view;
}

}  // namespace Brisko::Content
