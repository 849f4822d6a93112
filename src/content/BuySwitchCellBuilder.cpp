/*
 * Lays out one buy-or-switch card and collects the widgets that change later into a
 * BuySwitchCellParts, which Build in the header passes to the cell component through SetParts.
 * Heights derive from the look's cellHeight, while the tile, the button and the mark stretch with
 * the card's width. Children are added from back to front: the done mark covers the button and the
 * overlay covers everything. Both button faces, the mark and the overlay all exist side by side
 * when the parts are returned; no state is chosen here.
 */
#include "content/BuySwitchCellBuilder.h"

#include "content/GameScreenWidgets.h"
#include "content/ThemeWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"

namespace Brisko::Content {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

namespace {
// The cell's surfaces let pointers through to the button; only the button takes them.
Engine::UI::Image* AddImage(RectTransform* rect, Engine::Color color) {
    return GameScreenWidgets::Shape(rect, color, false);
}
}  // namespace

UI::Cells::BuySwitchCellParts BuySwitchCellBuilder::BuildWidgets(RectTransform* parent, const Theme& theme,
                                                                 const Look& layout, RectTransform*& cell) {
    GameScreenWidgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    // Set through the reference parameter, because the return value is taken by the parts and
    // Build needs this rectangle to add the cell component.
    cell = Engine::UI::CreateRect(layout.name, parent);
    ThemeWidgets::Card(cell, theme);
    const float h = layout.cellHeight;

    Engine::UI::Image* tile = AddImage(
        ThemeWidgets::Rect(cell, "Tile", {{0.5f, 1}, {0.5f, 1}, {0, -16}, {0, h * layout.tileShare}}),
        layout.tileColor);
    RectTransform* tileRect = tile->GetRectTransform();
    // The anchors now span the card's top edge, so the width in the size delta is relative to the
    // card: -32 leaves 16 units free on each side. The height stays absolute. With a cell height
    // of 400 and a share of 0.4 the tile is 160 high and reaches from 16 to 176 below the top.
    tileRect->SetAnchors({0, 1}, {1, 1});
    tileRect->SetSizeDelta({-32, h * layout.tileShare});
    tile->SetCornerRadius(theme.radii.small);
    // The square picture is 0.04 of the cell height smaller than the tile: at height 400 it
    // measures 144 in a tile of 160, which leaves 8 above and below.
    Engine::UI::Image* picture =
        GameScreenWidgets::Icon(tileRect, "Picture", layout.fallbackIcon,
                                {{0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {h * (layout.tileShare - 0.04f), h * (layout.tileShare - 0.04f)}});

    UI::Cells::BuySwitchCellParts parts;
    parts.image = picture;
    // Starts 8 units under the tile: at height 400 that is 16 + 160 + 8 = 184 below the card's
    // top.
    parts.title = ThemeWidgets::Label(
        cell, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -(16 + h * layout.tileShare + 8)}, {400, 52}}, "",
        theme.type.heading, palette.text);
    parts.title->GetRectTransform()->SetPivot({0.5f, 1});

    // The action button along the bottom: its buy face carries the price, its switch face the word.
    const float buttonHeight = h * 0.24f;
    parts.button =
        ThemeWidgets::Button(cell, "ActionButton", {{0.5f, 0}, {0.5f, 0}, {0, 20}, {0, buttonHeight}}, "",
                             theme, palette.coin, palette.coinEdge, theme.type.label);
    RectTransform* buttonRect = parts.button->GetRectTransform();
    // Stretched along the bottom in the same way as the tile along the top, with the lower edge 20
    // units above the card's.
    buttonRect->SetAnchors({0, 0}, {1, 0});
    buttonRect->SetPivot({0.5f, 0});
    buttonRect->SetSizeDelta({-32, buttonHeight});
    RectTransform* content = parts.button->Content();
    // Both faces fill the same content area, so their texts would overlap if they were shown
    // together.
    RectTransform* buyFace = ThemeWidgets::Fill(content, "BuyFace");
    // The word ends 20 units left of the middle and the price begins 30 units right of it, around
    // the centred coin. Each is aligned towards the coin, so longer text grows outwards.
    ThemeWidgets::Label(buyFace, "Buy", {{0.5f, 0.5f}, {1, 0.5f}, {-20, 0}, {140, buttonHeight}},
                        layout.buyLabel, theme.type.label, palette.text, TextAnchor::MiddleRight);
    GameScreenWidgets::Icon(buyFace, "Coin", "coin", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44}});
    parts.priceLabel =
        ThemeWidgets::Label(buyFace, "Price", {{0.5f, 0.5f}, {0, 0.5f}, {30, 0}, {200, buttonHeight}}, "0",
                            theme.type.label, palette.text, TextAnchor::MiddleLeft);
    parts.buyFace = buyFace;
    RectTransform* switchFace = ThemeWidgets::Fill(content, "SwitchFace");
    ThemeWidgets::Label(switchFace, "Switch", {}, layout.switchLabel, theme.type.label, palette.text)
        ->GetRectTransform()
        ->Stretch();
    parts.switchFace = switchFace;

    // In use: a green mark over the (disabled) button.
    Engine::UI::Image* done =
        AddImage(ThemeWidgets::Rect(cell, "DoneMark", {{0.5f, 0}, {0.5f, 0}, {0, 20}, {0, buttonHeight}}),
                 Engine::Color::FromRGBA8(0xDD, 0xF5, 0xE5));
    RectTransform* doneRect = done->GetRectTransform();
    // Same anchors, pivot, offset and size as the button, so the mark covers it exactly; a change
    // to one has to be made to both.
    doneRect->SetAnchors({0, 0}, {1, 0});
    doneRect->SetPivot({0.5f, 0});
    doneRect->SetSizeDelta({-32, buttonHeight});
    done->SetCornerRadius(theme.radii.small);
    // The icon's right edge sits 70 units left of the middle and the label starts at 60 left, a
    // gap of 10.
    GameScreenWidgets::Icon(doneRect, "Mark", "done", {{0.5f, 0.5f}, {1, 0.5f}, {-70, 0}, {44, 44}});
    ThemeWidgets::Label(doneRect, "Label", {{0.5f, 0.5f}, {0, 0.5f}, {-60, 0}, {240, buttonHeight}},
                        layout.selectedLabel, theme.type.label, palette.successEdge, TextAnchor::MiddleLeft);
    parts.doneMark = doneRect;

    // What cannot be paid yet is dimmed, with the reason on the picture's lower edge (clear of the name).
    Engine::UI::Image* overlay =
        AddImage(ThemeWidgets::Fill(cell, "Overlay"), Engine::Color(0.23f, 0.17f, 0.34f, 0.45f));
    overlay->SetCornerRadius(theme.radii.medium);
    // The bottom pivot hangs from the card's top edge: at height 400 the pill's lower edge is 168
    // below the top, 8 above the tile's lower edge at 176, so it stays off the title.
    Engine::UI::Image* reason =
        AddImage(ThemeWidgets::Rect(overlay->GetRectTransform(), "Reason",
                                    {{0.5f, 1}, {0.5f, 0}, {0, -(16 + h * layout.tileShare) + 8}, {300, 48}}),
                 palette.danger);
    reason->SetPill(true);
    ThemeWidgets::Label(reason->GetRectTransform(), "Text", {}, layout.cannotAffordLabel,
                        {theme.type.small.size, true}, palette.textOnDark)
        ->GetRectTransform()
        ->Stretch();
    parts.overlay = overlay->GetRectTransform();

    return parts;
}

}  // namespace Brisko::Content
