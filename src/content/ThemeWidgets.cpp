/*
 * Turns a theme's colours, radii and sizes into ready widget trees under a given parent. Larger
 * pieces are made from smaller ones: Rect and Fill place a node, Label, Button and Sheet put
 * components on it, and Popup joins a sheet, a title and a close button. A scrolling list takes
 * two calls: ScrollList makes the clipped area, then Column or Grid arranges the content node it
 * returns. No state is kept between calls, so the caller has to hold on to the pointers it gets
 * back.
 */
#include "content/ThemeWidgets.h"

#include "content/GameScreenWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "touch/ButtonClickSound.h"
#include "ui/safearea/PopupSheetSafeArea.h"

namespace Brisko::Content {

Engine::RectTransform* ThemeWidgets::Rect(Engine::RectTransform* parent, std::string name,
                                          const CanvasBox& box) {
    Engine::RectTransform* rect = Engine::UI::CreateRect(std::move(name), parent);
    box.ApplyTo(*rect);
    return rect;
}

Engine::RectTransform* ThemeWidgets::Fill(Engine::RectTransform* parent, std::string name) {
    Engine::RectTransform* rect = Engine::UI::CreateRect(std::move(name), parent);
    rect->Stretch();
    return rect;
}

Engine::UI::Text* ThemeWidgets::Label(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                      std::string text, const ThemeTextStyle& style, Engine::Color color,
                                      Engine::UI::TextAnchor alignment) {
    Engine::RectTransform* rect = Rect(parent, std::move(name), box);
    auto* label = rect->GetGameObject()->AddComponent<Engine::UI::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(style.size);
    label->SetFontStyle(style.bold ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Texts lie on top of buttons and boxes; as raycast targets they would be hit before the node
    // below them.
    label->SetRaycastTarget(false);
    return label;
}

// The node itself carries the image, the button and the click sound, while the label lies in a
// child of its own, Content. The button is given that child apart from the image, so that the
// label can sink together with the face.
Engine::UI::Button* ThemeWidgets::Button(Engine::RectTransform* parent, std::string name,
                                         const CanvasBox& box, std::string label, const Theme& theme,
                                         Engine::Color face, Engine::Color edge,
                                         const ThemeTextStyle& labelStyle) {
    Engine::RectTransform* rect = Rect(parent, name, box);
    Engine::GameObject* object = rect->GetGameObject();
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->SetColor(face);
    image->SetCornerRadius(theme.radii.medium);
    image->SetLip(theme.button.lip, edge);
    image->SetGloss(theme.button.gloss);
    image->SetShadow(theme.button.shadow);
    Engine::RectTransform* content = Fill(rect, "Content");
    Engine::UI::Text* text =
        Label(content, "Label", CanvasBox{}, std::move(label), labelStyle, theme.palette.textOnDark);
    // The empty box above is a placeholder; stretching lays the text over the whole of Content,
    // whatever the button's size.
    text->GetRectTransform()->Stretch();
    auto* button = object->AddComponent<Engine::UI::Button>();
    object->AddComponent<Game::Logic::Sound::ButtonClickSound>();
    button->SetTargetImage(image);
    button->SetContent(content);
    button->SetLabel(text);
    // Repeats the face, edge and lip already set on the image. Change them in both places, or the
    // button would look different once it returns from being pressed.
    Engine::UI::SelectableLook normal{face, edge, theme.button.lip, 0, true, theme.palette.textOnDark};
    Engine::UI::SelectableLook pressed{
        face, edge, theme.button.pressedLip, theme.button.pressedSink, true, theme.palette.textOnDark};
    // Keeps the full lip and no sink, so a disabled button stands as high as a normal one and is
    // told apart by its muted colours.
    Engine::UI::SelectableLook disabled{
        theme.palette.disabled, theme.palette.disabledEdge, theme.button.lip, 0, false,
        theme.palette.textMuted};
    button->SetLooks(normal, pressed, disabled);
    button->SetTransition(Engine::UI::Selectable::Transition::Looks);
    return button;
}

// Builds a full Button, sound and content included, then replaces its three looks. The disabled
// slot holds the look of the shown tab, so whoever switches tabs has to disable the shown one and
// enable the rest; a tab disabled for another reason would look selected.
Engine::UI::Button* ThemeWidgets::Tab(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                      std::string label, const Theme& theme, Engine::Color face,
                                      Engine::Color edge) {
    const ThemePalette& palette = theme.palette;
    Engine::UI::Button* tab =
        Button(parent, std::move(name), box, std::move(label), theme, face, edge, theme.type.label);
    Engine::UI::SelectableLook other{palette.surfaceRaised, palette.outline, theme.button.lip, 0, true,
                                     palette.text};
    Engine::UI::SelectableLook pressed{
        palette.surfaceRaised, palette.outline, theme.button.pressedLip, theme.button.pressedSink, true,
        palette.text};
    // The shown tab sits pressed into its lip, in the face colour.
    Engine::UI::SelectableLook shown{
        face, edge, theme.button.pressedLip, theme.button.pressedSink, true, palette.textOnDark};
    tab->SetLooks(other, pressed, shown);
    return tab;
}

Engine::UI::Image* ThemeWidgets::Sheet(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                       const Theme& theme) {
    Engine::RectTransform* rect = Rect(parent, std::move(name), box);
    auto* image = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    image->SetColor(theme.palette.surface);
    image->SetCornerRadius(theme.radii.large);
    image->SetBorder(4, theme.palette.outline);
    image->SetShadow(theme.sheetShadow);
    return image;
}

// Returns the text, but it is the box around it that is inactive. To show a notice, set the text
// and activate its parent's object; activating the text alone leaves it hidden.
Engine::UI::Text* ThemeWidgets::Notice(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                       const Theme& theme) {
    Engine::RectTransform* notice = Rect(parent, std::move(name), box);
    auto* back = notice->GetGameObject()->AddComponent<Engine::UI::Image>();
    back->SetColor(theme.palette.danger);
    back->SetCornerRadius(theme.radii.medium);
    back->SetRaycastTarget(false);
    Engine::UI::Text* text =
        Label(notice, "Text", CanvasBox{}, "", theme.type.body, theme.palette.textOnDark);
    text->GetRectTransform()->Stretch();
    notice->GetGameObject()->SetActive(false);
    return text;
}

// Dresses a rectangle that already exists, where Sheet makes its own; position and size stay as
// the caller set them.
Engine::UI::Image* ThemeWidgets::Card(Engine::RectTransform* rect, const Theme& theme) {
    Engine::UI::Image* image = GameScreenWidgets::Shape(rect, theme.palette.surfaceRaised, false);
    image->SetCornerRadius(theme.radii.medium);
    image->SetBorder(3, theme.palette.outline);
    return image;
}

// Builds from the outside in: a root over the whole parent, the sheet, the skirt with the safe
// area fit, then title and close button. The close button gets no click action here, so the caller
// connects it through the returned frame.
PopupFrame ThemeWidgets::Popup(Engine::RectTransform* popups, std::string name, const Theme& theme,
                               const PopupSheet& sheet) {
    PopupFrame frame;
    frame.root = Fill(popups, std::move(name));
    frame.root->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    // This box only gets the sheet created; anchors, pivot, position and size are all set again
    // below.
    Engine::RectTransform* rect =
        Sheet(frame.root, "Sheet", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, theme)->GetRectTransform();
    if (sheet.centered) {
        rect->SetAnchors({0, 0.5f}, {1, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
    } else {
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0.5f, 0});
        // The lower corners hide below the screen's edge.
        rect->SetAnchoredPosition({0, -theme.radii.large});
    }
    // The anchors span the parent's width, so x is a difference and not a width: -44 leaves 22
    // units free on each side. The anchors meet in y, so there the value is the height itself.
    rect->SetSizeDelta({-2 * PopupSideMargin, sheet.sheetHeight});
    frame.sheet = rect;
    // On each opening the sheet fits the screen: a portrait column on wide screens, below the top inset,
    // above the gesture bar with a skirt in its colour under it.
    Engine::RectTransform* skirt = nullptr;
    if (!sheet.centered) {
        // The skirt's top edge lies one radius above the sheet's bottom and it is one radius high,
        // so it fills just the band where the lower corners are round. The anchors set next make
        // it as wide as the sheet, which is why its own width is 0.
        skirt = Rect(rect, "Skirt", {{0, 0}, {0.5f, 1}, {0, theme.radii.large}, {0, theme.radii.large}});
        skirt->SetAnchors({0, 0}, {1, 0});
        GameScreenWidgets::Shape(skirt, theme.palette.surface, false);
    }
    // The fit repeats the height, margin and radius used for the layout above, so a change to one
    // belongs in both. A centred sheet passes a null skirt.
    UI::SafeArea::PopupSheetFit fit;
    fit.height = sheet.sheetHeight;
    fit.columnWidth = theme.referenceResolution.x;
    fit.sideMargin = PopupSideMargin;
    fit.cornerRadius = theme.radii.large;
    fit.centered = sheet.centered;
    rect->GetGameObject()->AddComponent<UI::SafeArea::PopupSheetSafeArea>()->SetFit(fit, skirt);
    const float pad = sheet.padding;
    frame.innerWidth = PopupInnerWidth(theme, pad);
    // Giving up 120 units keeps the title clear of the close button. With a padding of 36 on a
    // sheet of reference width, the title ends 156 from the right edge and the button reaches from
    // 26 to 126, a gap of 30. The gap is the same for other paddings, as both follow `pad`.
    Label(rect, "Title",
          {{0, 1}, {0, 0.5f}, {pad, -sheet.titleHeight / 2}, {frame.innerWidth - 120, sheet.titleHeight}},
          sheet.title, theme.type.title, theme.palette.text, Engine::UI::TextAnchor::MiddleLeft);
    // A round red button with a cross at the sheet's top right corner.
    const float inset = pad - 10;
    frame.closeButton =
        GameScreenWidgets::RoundButton(rect, "CloseButton", {{1, 1}, {1, 1}, {-inset, -inset}, {100, 100}},
                                       "close", theme, theme.palette.danger, theme.palette.dangerEdge);
    return frame;
}

// One node is both the clipping area and the scroll's viewport, and its Content child is what
// moves. The content has no layout group yet: the caller adds one with Column or Grid, and the
// size fitter takes the height from it.
Engine::RectTransform* ThemeWidgets::ScrollList(Engine::RectTransform* sheet, std::string name, float top,
                                                float bottom, float padding) {
    Engine::RectTransform* area = Engine::UI::CreateRect(std::move(name), sheet);
    area->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the sheet's corners, offsets are distances from them; the upper right
    // one is negative to point inwards.
    area->SetOffsetMin({padding, bottom});
    area->SetOffsetMax({-padding, -top});
    area->GetGameObject()->AddComponent<Engine::UI::RectMask2D>();
    // Transparent, but it catches the drags between rows.
    GameScreenWidgets::Shape(area, Engine::Color::Clear(), true);
    Engine::RectTransform* content = Engine::UI::CreateRect("Content", area);
    content->SetAnchors({0, 1}, {1, 1});
    // With its pivot on the top edge the content grows downwards as rows are added, and the first
    // row stays in place.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->GetGameObject()->AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = area->GetGameObject()->AddComponent<Engine::UI::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(area);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    return content;
}

void ThemeWidgets::Column(Engine::RectTransform* list, float spacing) {
    auto* column = list->GetGameObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->SetSpacing(spacing);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    // Rows keep their own height; forced to expand, a few rows would share out any spare height of
    // the list.
    column->SetChildForceExpandHeight(false);
    column->SetPadding({0, 0, 4, 12});
}

void ThemeWidgets::Grid(Engine::RectTransform* list, float width, float cellHeight, float spacing) {
    auto* grid = list->GetGameObject()->AddComponent<Engine::UI::GridLayoutGroup>();
    // Two cells and the gap between them use up the width: 900 wide with a spacing of 20 gives
    // cells of 440, and 440 + 20 + 440 = 900. Side padding would push the second column over the
    // edge, and another column count needs another formula.
    grid->SetCellSize({(width - spacing) / 2, cellHeight});
    grid->SetSpacing({spacing, spacing});
    grid->SetConstraint(Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    grid->SetPadding({0, 0, 4, 12});
}

}  // namespace Brisko::Content
