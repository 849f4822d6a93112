/*
 * Builds the goals pop-up: a sheet with a scrolling list, one row per goal, and a view that
 * receives the finished parts. Register adds a canvas part whose callback loads the layout and the
 * goals when the canvas is built, then passes the number of goals to Build. The rows are made
 * without goal data; their labels start empty, and the view gets the rows and the button texts at
 * the end.
 */
#include "content/GoalsPopupBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/GoalsConfigReader.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/GoalsPopupView.h"

#include <string>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

// Used for both the track and the filled part of the progress bar. Neither is a raycast target, so
// the bar does not catch touches meant for the list.
Engine::UI::Image* Fill(RectTransform* rect, Engine::Color color) {
    auto* image = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    image->SetPill(true);
    return image;
}

UI::Popups::GoalsPopupView::Row BuildRow(RectTransform* list, const Theme& theme,
                                         const GoalsPopupLayout& layout, float width, size_t index) {
    const ThemePalette& palette = theme.palette;
    RectTransform* row = Engine::UI::CreateRect("Goal" + std::to_string(index), list);
    auto* element = row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    element->SetMinHeight(layout.rowHeight);
    element->SetPreferredHeight(layout.rowHeight);
    ThemeWidgets::Card(row, theme);
    const float buttonWidth = 220;
    // The 80 covers the left margin of 28, the right margin of 24 and a gap of 28 before the
    // button. A width of 900 leaves 600 for the text, which ends at 628, while the button begins
    // at 656.
    const float textWidth = width - buttonWidth - 80;
    UI::Popups::GoalsPopupView::Row parts;
    parts.row = row->GetGameObject();
    parts.title = ThemeWidgets::Label(row, "Title", {{0, 1}, {0, 1}, {28, -18}, {textWidth, 50}}, "",
                                      theme.type.label, palette.text, TextAnchor::MiddleLeft);
    // The bar and the count share the text's width: with 600, the bar runs from 28 to 458 and the
    // count from 468 to 628, in line with the title's right edge.
    RectTransform* bar =
        ThemeWidgets::Rect(row, "Progress", {{0, 0.5f}, {0, 0.5f}, {28, -6}, {textWidth - 170, 26}});
    Fill(bar, palette.disabled);
    RectTransform* fill = Engine::UI::CreateRect("Fill", bar);
    // Both anchors lie on the left edge and the size delta is 0, so the fill starts with no width
    // at the bar's full height.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetSizeDelta({0, 0});
    Fill(fill, palette.coin);
    auto* slider = bar->GetGameObject()->AddComponent<Engine::UI::Slider>();
    slider->SetFillRect(fill);
    // The slider only shows progress; the player must not be able to drag it.
    slider->SetInteractable(false);
    parts.progress = slider;
    parts.count =
        ThemeWidgets::Label(row, "Count", {{0, 0.5f}, {0, 0.5f}, {28 + textWidth - 160, -6}, {160, 40}}, "",
                            {theme.type.caption.size, true}, palette.text, TextAnchor::MiddleRight);
    parts.reward =
        ThemeWidgets::Label(row, "Reward", {{0, 0}, {0, 0}, {28, 16}, {textWidth, 44}}, "",
                            {theme.type.caption.size, true}, palette.successEdge, TextAnchor::MiddleLeft);
    parts.claimButton =
        ThemeWidgets::Button(row, "ClaimButton", {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {buttonWidth, 100}},
                             layout.claim, theme, palette.success, palette.successEdge, theme.type.label);
    return parts;
}

}  // namespace

void GoalsPopupBuilder::Register() {
    // Repeated calls stop here; otherwise the canvas would get the pop-up twice.
    if (!CanvasBuilder::FirstRegistration<GoalsPopupBuilder>()) {
        return;
    }
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        // The count comes from the loaded list, so goals the reader left out get no row.
        Build(context.popups, context.theme, ExtrasLayout::Load().goals,
              GoalsConfigReader::Load().goals.size());
    });
}

// With zero rows the pop-up is still built, with an empty list and a working view.
UI::Popups::GoalsPopupView* GoalsPopupBuilder::Build(RectTransform* popups, const Theme& theme,
                                                     const GoalsPopupLayout& layout, size_t rows) {
    const PopupFrame frame =
        ThemeWidgets::Popup(popups, "GoalsPopup", theme, {layout.title, layout.sheetHeight});
    RectTransform* list = ThemeWidgets::ScrollList(frame.sheet, "Goals", 150, 36 + theme.radii.large, 36);
    ThemeWidgets::Column(list, 16);
    std::vector<UI::Popups::GoalsPopupView::Row> parts;
    for (size_t i = 0; i < rows; ++i) {
        // Rows are created in index order, so Goal0 is the first in the list and the first in the
        // view's rows.
        parts.push_back(BuildRow(list, theme, layout, frame.innerWidth, i));
    }
    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::GoalsPopupView>();
    view->SetCloseButton(frame.closeButton);
    // The parts are moved into the view, so the local list must not be used after this.
    view->SetRows(std::move(parts));
    view->SetTexts({layout.claim, layout.claimed});
    return view;
}

}  // namespace Brisko::Content
