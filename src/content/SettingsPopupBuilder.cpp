#include "content/SettingsPopupBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/SettingsPopupView.h"

#include <string>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

struct RowBuilder {
    const PopupFrame& frame;
    const Theme& theme;
    const SettingsPopupLayout& layout;
    int rows = 0;

    // A white card with the setting's name; the caller puts its control at the right end.
    RectTransform* Row(const std::string& caption) {
        const float top = 150 + static_cast<float>(rows) * (layout.rowHeight + layout.rowGap);
        RectTransform* row =
            ThemeWidgets::Rect(frame.sheet, "Row" + std::to_string(rows++),
                               {{0.5f, 1}, {0.5f, 1}, {0, -top}, {frame.innerWidth, layout.rowHeight}});
        ThemeWidgets::Card(row, theme);
        ThemeWidgets::Label(
            row, "Caption",
            {{0, 0.5f}, {0, 0.5f}, {30, 0}, {frame.innerWidth - layout.controlWidth - 60, layout.rowHeight}},
            caption, theme.type.body, theme.palette.text, TextAnchor::MiddleLeft);
        return row;
    }

    // A button `width` wide whose right edge is `right` from the row's.
    Engine::UI::Button* Control(RectTransform* row, const char* name, float right, float width) {
        Engine::UI::Button* button = ThemeWidgets::Button(
            row, name, {{1, 0.5f}, {1, 0.5f}, {-right, 0}, {width, layout.rowHeight - 34}}, "", theme,
            theme.palette.primary, theme.palette.primaryEdge, theme.type.label);
        return button;
    }
};

}  // namespace

void SettingsPopupBuilder::Register() {
    if (!CanvasBuilder::FirstRegistration<SettingsPopupBuilder>()) {
        return;
    }
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        Build(context.popups, context.theme, ExtrasLayout::Load().settings);
    });
}

UI::Popups::SettingsPopupView* SettingsPopupBuilder::Build(RectTransform* popups, const Theme& theme,
                                                           const SettingsPopupLayout& layout) {
    const PopupFrame frame = ThemeWidgets::Popup(popups, "SettingsPopup", theme,
                                                 {layout.title, layout.sheetHeight, 150, 36, true});
    RowBuilder rows{frame, theme, layout};
    const float inset = 24;
    const float control = layout.controlWidth;
    UI::Popups::SettingsPopupView::Parts parts;
    parts.soundButton = rows.Control(rows.Row(layout.sound), "SoundButton", inset, control);

    RectTransform* volume = rows.Row(layout.volume);
    const float step = layout.rowHeight - 34;
    parts.volumeUpButton = rows.Control(volume, "VolumeUpButton", inset, step);
    parts.volumeDownButton = rows.Control(volume, "VolumeDownButton", inset + control - step, step);
    parts.volumeUpButton->Label()->SetText("+");
    parts.volumeDownButton->Label()->SetText("-");
    Engine::UI::Text* percent = ThemeWidgets::Label(
        volume, "Value", {{1, 0.5f}, {1, 0.5f}, {-(inset + step), 0}, {control - 2 * step, layout.rowHeight}},
        "", theme.type.number, theme.palette.text);
    parts.volumeLabel = percent;

    parts.notationButton = rows.Control(rows.Row(layout.notation), "NotationButton", inset, control);
    parts.reducedMotionButton =
        rows.Control(rows.Row(layout.reducedMotion), "ReducedMotionButton", inset, control);
    parts.textSizeButton = rows.Control(rows.Row(layout.textSize), "TextSizeButton", inset, control);
    parts.smoothEdgesButton = rows.Control(rows.Row(layout.smoothEdges), "SmoothEdgesButton", inset, control);

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::SettingsPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetParts(std::move(parts));
    view->SetTexts({layout.on,
                    layout.off,
                    {layout.shortNotation, layout.scientificNotation, layout.engineeringNotation}});
    return view;
}

}  // namespace Brisko::Content
