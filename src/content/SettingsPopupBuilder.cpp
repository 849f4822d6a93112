/*
 * Assembles the settings popup as a tree of UI nodes and hands the finished widgets to the view.
 * Registration adds a canvas part; when a canvas is built, that part lays out a popup frame, a
 * scrolling column of rows and a hidden wallet panel over the same area. Pointers to the widgets
 * gather in one Parts value that is moved into the view at the end, so a new widget has to be
 * stored there before that. Clicks are not handled here, just looks, positions and starting texts.
 */
#include "content/SettingsPopupBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/LoginLayout.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/SettingsPopupView.h"

#include <string>
#include <tuple>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

// Where the rows and the wallet key's panel begin and end inside the sheet.
constexpr float ListTop = 150;
constexpr float ListBottom = 36;
constexpr float ListPadding = 36;

// Context shared by the rows and the wallet panel. It holds references, so the frame, theme and
// layout must outlive it. `list` has to be set before the first Row call, since rows are created
// under it.
struct RowBuilder {
    const PopupFrame& frame;
    const Theme& theme;
    const SettingsPopupLayout& layout;
    // The rows scroll where the screen is too low for the whole sheet (landscape).
    RectTransform* list = nullptr;
    int rows = 0;

    // A white card with the setting's name; the caller puts its control at the right end.
    RectTransform* Row(const std::string& caption) {
        // The counter names the rows in call order, Row0 for sound up to Row8 for the account. A
        // row gets no position of its own: the column on the list places it.
        RectTransform* row = Engine::UI::CreateRect("Row" + std::to_string(rows++), list);
        row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredHeight(layout.rowHeight);
        ThemeWidgets::Card(row, theme);
        // With an inner width of 900 and a control of 300 the caption is 540 wide and ends at 570,
        // 6 short of a control inset by 24.
        ThemeWidgets::Label(
            row, "Caption",
            {{0, 0.5f}, {0, 0.5f}, {30, 0}, {frame.innerWidth - layout.controlWidth - 60, layout.rowHeight}},
            caption, theme.type.body, theme.palette.text, TextAnchor::MiddleLeft);
        return row;
    }

    // A row of the account's panel, `height` tall, under the previous one.
    CanvasBox PanelRow(float& top, float height) const {
        // `top` is the caller's running distance from the panel's top, so the order of calls is
        // the order on screen. From 30, a row of 100 with a gap of 20 puts the next one at 150.
        const CanvasBox box{{0.5f, 1}, {0.5f, 1}, {0, -top}, {frame.innerWidth - 60, height}};
        top += height + layout.rowGap;
        return box;
    }

    // A button `width` wide whose right edge is `right` from the row's.
    Engine::UI::Button* Control(RectTransform* row, const char* name, float right, float width) {
        // The button is 34 less tall than the row, which leaves 17 above and below it.
        Engine::UI::Button* button = ThemeWidgets::Button(
            row, name, {{1, 0.5f}, {1, 0.5f}, {-right, 0}, {width, layout.rowHeight - 34}}, "", theme,
            theme.palette.primary, theme.palette.primaryEdge, theme.type.label);
        return button;
    }
};

// Over the rows: the password asked for, then the key in the mono font, in groups, as the wallet panel of the
// log-in shows it.
void BuildWalletPanel(const RowBuilder& rows, UI::Popups::SettingsPopupView::Parts& parts) {
    const Theme& theme = rows.theme;
    const SettingsPopupLayout& layout = rows.layout;
    RectTransform* panel = Engine::UI::CreateRect("WalletPanel", rows.frame.sheet);
    // Stretched over the sheet and pulled in by the same insets as the row list, so both keep the
    // same area if the sheet's size changes. The upper offsets are negative because they run
    // inwards from the top right corner.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({ListPadding, ListBottom});
    panel->SetOffsetMax({-ListPadding, -ListTop});
    ThemeWidgets::Card(panel, theme);
    parts.walletPanel = panel->GetGameObject();

    float y = 30;
    ThemeWidgets::Label(panel, "Prompt", rows.PanelRow(y, 100), layout.walletPrompt, theme.type.body,
                        theme.palette.text);

    // The field takes its height, colours and text size from the log-in's layout, so a change
    // there shows here too.
    const LoginLayout look = LoginLayout::Load();
    RectTransform* fieldRect = ThemeWidgets::Rect(panel, "PasswordField", rows.PanelRow(y, look.rowHeight));
    auto* background = fieldRect->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(look.field);
    background->SetCornerRadius(look.rowRadius);
    background->SetBorder(2, look.fieldBorder);
    auto* field = fieldRect->GetGameObject()->AddComponent<Engine::UI::InputField>();
    field->SetTargetImage(background);
    // Typed text and placeholder share this box and so line up. It is 36 narrower than the field,
    // a margin of 18 at either side.
    const CanvasBox inside{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {rows.frame.innerWidth - 96, look.rowHeight}};
    field->SetTextComponent(ThemeWidgets::Label(fieldRect, "Text", inside, "", {look.fieldSize, false},
                                                look.text, TextAnchor::MiddleLeft));
    field->SetPlaceholder(ThemeWidgets::Label(fieldRect, "Placeholder", inside, layout.password,
                                              {look.fieldSize, false}, look.placeholder,
                                              TextAnchor::MiddleLeft));
    field->SetContentType(Engine::UI::ContentType::Password);
    parts.passwordField = field;

    const CanvasBox buttons = rows.PanelRow(y, rows.layout.rowHeight - 34);
    // Two equal buttons with 30 between them. A row 830 wide gives halves of 400 centred at -215
    // and 215, so the inner edges lie at -15 and 15.
    const float half = (buttons.size.x - 30) / 2;
    RectTransform* buttonRow = ThemeWidgets::Rect(panel, "Buttons", buttons);
    const auto button = [&](const char* name, float x, const std::string& label) {
        Engine::UI::Button* b = ThemeWidgets::Button(
            buttonRow, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {half, buttons.size.y}}, label, theme,
            theme.palette.primary, theme.palette.primaryEdge, theme.type.label);
        return b;
    };
    parts.backButton = button("BackButton", -(half + 30) / 2, layout.back);
    parts.revealButton = button("RevealButton", (half + 30) / 2, layout.reveal);

    parts.walletMessage =
        ThemeWidgets::Label(panel, "Message", rows.PanelRow(y, 100), "", theme.type.body, theme.palette.text);
    // The tuple is copied, but its first element points into `parts`, so the write in the loop
    // reaches the caller. Both tuples must have the same type to form the list.
    for (auto [part, name, height] :
         {std::tuple{&parts.walletAddress, "Address", 130.0f}, std::tuple{&parts.walletKey, "Key", 160.0f}}) {
        Engine::UI::Text* text =
            ThemeWidgets::Label(panel, name, rows.PanelRow(y, height), "", {look.walletSize * 1.2f, false},
                                theme.palette.text, TextAnchor::MiddleLeft);
        text->SetFontStyle(Engine::UI::FontStyle::Mono);
        *part = text;
    }
    // Starts hidden so that the rows show first; the view receives the panel's object through
    // `parts`.
    panel->GetGameObject()->SetActive(false);
}

}  // namespace

void SettingsPopupBuilder::Register() {
    // A repeated call stops here, so the popup is not added twice.
    if (!CanvasBuilder::FirstRegistration<SettingsPopupBuilder>()) {
        return;
    }
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        Build(context.popups, context.theme, ExtrasLayout::Load().settings);
    });
}

UI::Popups::SettingsPopupView* SettingsPopupBuilder::Build(RectTransform* popups, const Theme& theme,
                                                           const SettingsPopupLayout& layout) {
    const PopupFrame frame = ThemeWidgets::Popup(
        popups, "SettingsPopup", theme, {layout.title, layout.sheetHeight, ListTop, ListPadding, true});
    RowBuilder rows{frame, theme, layout};
    rows.list = ThemeWidgets::ScrollList(frame.sheet, "Rows", ListTop, ListBottom, ListPadding);
    ThemeWidgets::Column(rows.list, layout.rowGap);
    const float inset = 24;
    const float control = layout.controlWidth;
    UI::Popups::SettingsPopupView::Parts parts;
    parts.soundButton = rows.Control(rows.Row(layout.sound), "SoundButton", inset, control);

    RectTransform* volume = rows.Row(layout.volume);
    // The volume row splits the usual control width into two square buttons with the value between
    // them. With a row of 114 and a control of 300 the step is 80: measured from the right, plus
    // covers 24 to 104, the value 104 to 244 and minus 244 to 324, level with the other controls'
    // left edge.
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
    parts.transferButton = rows.Control(rows.Row(layout.transfer), "TransferButton", inset, control);
    parts.transferButton->Label()->SetText(layout.transferOpen);
    parts.walletKeyButton = rows.Control(rows.Row(layout.walletKey), "WalletKeyButton", inset, control);
    parts.walletKeyButton->Label()->SetText(layout.show);
    parts.logOutButton = rows.Control(rows.Row(layout.account), "LogOutButton", inset, control);
    parts.logOutButton->Label()->SetText(layout.logOut);
    BuildWalletPanel(rows, parts);

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::SettingsPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetParts(std::move(parts));
    // The notation names go in as a plain list, so their order alone tells them apart: short,
    // scientific, engineering.
    view->SetTexts({layout.on,
                    layout.off,
                    {layout.shortNotation, layout.scientificNotation, layout.engineeringNotation}});
    return view;
}

}  // namespace Brisko::Content
