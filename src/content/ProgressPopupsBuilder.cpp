/*
 * Popup shells and the rows that fill them are built apart. Each popup builder makes a sheet, adds
 * a view component to its root and hands that view the widgets it works with; the three popups
 * with a list also give their view the name of a row prefab. Registration builds nothing at once:
 * it stores callbacks that load the layout when they run, and those for rows ask for the current
 * theme as well. Level cards and invest rows gather their widgets in a Parts value, which moves
 * into the view as the last step, once it is complete.
 */
#include "content/ProgressPopupsBuilder.h"

#include "content/BuySwitchCellBuilder.h"
#include "content/CanvasBuilder.h"
#include "content/ExtrasLayout.h"
#include "content/GameScreenWidgets.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/InvestItemView.h"
#include "ui/popups/InvestPopupView.h"
#include "ui/popups/LevelCell.h"
#include "ui/popups/LevelPopupView.h"
#include "ui/popups/ReinvestPopupView.h"
#include "ui/popups/RoomCell.h"
#include "ui/popups/RoomPopupView.h"

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

using Widgets = GameScreenWidgets;

// No caller here passes `raycast`, so the shapes made through this helper are created with it off.
Engine::UI::Image* AddImage(RectTransform* rect, Engine::Color color, bool raycast = false) {
    return Widgets::Shape(rect, color, raycast);
}

// The returned frame is how a builder reaches its popup: the root takes the view component, the
// sheet takes the content, the close button goes to the view, and the inner width sizes whatever
// spans the sheet.
PopupFrame Frame(RectTransform* popups, const char* name, const Theme& theme,
                 const ProgressPopupFrame& frame) {
    return ThemeWidgets::Popup(popups, name, theme,
                               {frame.title, frame.sheetHeight, frame.titleHeight, frame.padding});
}

// The list below the title of a popup's sheet; the caller lays its rows out.
RectTransform* List(const PopupFrame& frame, const Theme& theme, const ProgressPopupFrame& layout) {
    // The large corner radius is added to the padding for one inset only. The reinvest popup
    // starts from the same sum when it lifts its confirm button off the bottom of the sheet.
    return ThemeWidgets::ScrollList(frame.sheet, "List", layout.titleHeight,
                                    layout.padding + theme.radii.large, layout.padding);
}

// A row whose children keep their preferred widths, from its left end.
RectTransform* Row(RectTransform* parent, std::string name, const CanvasBox& box, float spacing) {
    RectTransform* row = ThemeWidgets::Rect(parent, std::move(name), box);
    auto* group = row->GetGameObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    group->SetSpacing(spacing);
    // The group sets both sizes of its children but forces only the height to expand. With a
    // spacing of 12 and labels 90 and 140 wide, the second starts at 90 + 12 = 102 and the spare
    // width stays empty at the right. Forced width expansion would share that spare width out and
    // pull the labels apart.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(true);
    return row;
}

}  // namespace

void ProgressPopupsBuilder::Register() {
    // The guard is keyed by this builder's type: a second call returns here, so the prefabs and
    // the canvas part are registered a single time.
    if (!CanvasBuilder::FirstRegistration<ProgressPopupsBuilder>()) {
        return;
    }
    Engine::Prefabs::Register(InvestItemPrefab, [](Engine::Transform* parent) -> Engine::GameObject* {
        // The cast gives null for a parent that is null or no RectTransform, and the builder then
        // receives that null as its parent.
        auto* rect = dynamic_cast<RectTransform*>(parent);
        // Theme and layout are looked up inside the callback and not captured by it, so each run
        // works with the theme that is current at that moment.
        return BuildInvestItem(rect, Theme::Current(), ProgressPopupsLayout::Load().invest);
    });
    Engine::Prefabs::Register(RoomCellPrefab, [](Engine::Transform* parent) -> Engine::GameObject* {
        auto* rect = dynamic_cast<RectTransform*>(parent);
        return BuildRoomCell(rect, Theme::Current(), ProgressPopupsLayout::Load().room);
    });
    Engine::Prefabs::Register(LevelCardPrefab, [](Engine::Transform* parent) -> Engine::GameObject* {
        auto* rect = dynamic_cast<RectTransform*>(parent);
        return BuildLevelCard(rect, Theme::Current(), ProgressPopupsLayout::Load().level);
    });
    // One load serves all four popups, so they share a single reading of the layout. The theme
    // comes from the build context here, while the row callbacks above have no context and ask for
    // the current one.
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        const ProgressPopupsLayout layout = ProgressPopupsLayout::Load();
        BuildRoomPopup(context.popups, context.theme, layout.room);
        BuildLevelPopup(context.popups, context.theme, layout.level);
        BuildReinvestPopup(context.popups, context.theme, layout.reinvest);
        BuildInvestPopup(context.popups, context.theme, layout.invest);
    });
}

UI::Popups::InvestPopupView* ProgressPopupsBuilder::BuildInvestPopup(RectTransform* popups,
                                                                     const Theme& theme,
                                                                     const InvestPopupLayout& layout) {
    // Comes before the widgets that may ask for an icon by name. The row builders repeat the call
    // because a prefab callback can run them on their own, without a popup builder before them.
    Widgets::EnsureIcons();
    const PopupFrame frame = Frame(popups, "InvestPopup", theme, layout.frame);
    RectTransform* list = List(frame, theme, layout.frame);
    // The column sets the spacing, while each row brings its own height in a LayoutElement. With
    // the default height of 210 and spacing of 20, the third row starts 2 * (210 + 20) = 460 below
    // the top of the first.
    ThemeWidgets::Column(list, layout.rowSpacing);
    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::InvestPopupView>();
    view->SetCloseButton(frame.closeButton);
    // The view receives a name and no object, so the name has to be one that Register has bound to
    // a row builder.
    view->SetInvestItemPrefab(InvestItemPrefab);
    view->SetInvestItemsContent(list);
    return view;
}

UI::Popups::RoomPopupView* ProgressPopupsBuilder::BuildRoomPopup(RectTransform* popups, const Theme& theme,
                                                                 const RoomPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const PopupFrame frame = Frame(popups, "RoomPopup", theme, layout.frame);
    RectTransform* list = List(frame, theme, layout.frame);
    // The grid, the reinvest button and its note all take this one width, so their edges line up.
    const float width = frame.innerWidth;
    // The layout holds a cell height but no cell width; the grid is given the full inner width for
    // that side.
    ThemeWidgets::Grid(list, width, layout.cellHeight, layout.cellSpacing);

    // The reinvest button shows only while the list is empty, so it takes the middle of the list's area.
    Engine::UI::Button* reinvest = ThemeWidgets::Button(
        frame.sheet, "ReinvestButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 120}},
        layout.reinvestLabel, theme, palette.zvq, palette.zvqEdge, theme.type.heading);
    // The note belongs to the button: shown and hidden with it.
    ThemeWidgets::Label(reinvest->GetRectTransform(), "Note", {{0.5f, 0}, {0.5f, 1}, {0, -18}, {width, 44}},
                        layout.reinvestNote, theme.type.small, palette.textMuted);

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::RoomPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetReinvestButton(reinvest);
    view->SetCellPrefab(RoomCellPrefab);
    view->SetGrid(list);
    return view;
}

UI::Popups::ReinvestPopupView* ProgressPopupsBuilder::BuildReinvestPopup(RectTransform* popups,
                                                                         const Theme& theme,
                                                                         const ReinvestPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    // A confirmation has no list: its text and the button take the sheet.
    const PopupFrame frame = Frame(popups, "ReinvestPopup", theme, layout.frame);
    const float pad = layout.frame.padding;
    const float width = frame.innerWidth;
    // The text box begins right under the title: with the default title height of 150 it covers
    // 150 to 390 from the top of the sheet.
    Engine::UI::Text* text = ThemeWidgets::Label(
        frame.sheet, "Text", {{0.5f, 1}, {0.5f, 1}, {0, -layout.frame.titleHeight}, {width, 240}},
        layout.text, theme.type.body, palette.text, TextAnchor::UpperLeft);
    // Breaks sentences at the inner width, in addition to the line breaks the text brings itself.
    // The box keeps its height of 240 whatever the length of the text.
    text->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    // With the default sheet of 760 and padding of 36, the button's top edge lies 760 - (36 + 30 +
    // 130) = 564 below the sheet's top, less the large radius. The text ends at 390, so the two
    // stay apart while that radius is under 174.
    Engine::UI::Button* confirm = ThemeWidgets::Button(
        frame.sheet, "ConfirmButton", {{0.5f, 0}, {0.5f, 0}, {0, pad + theme.radii.large + 30}, {width, 130}},
        layout.confirmLabel, theme, palette.zvq, palette.zvqEdge, theme.type.heading);
    // The offset above is measured to the pivot, so the pivot belongs on the lower edge. With a
    // centred pivot, half of the button's height, 65 units, would hang below the intended line.
    confirm->GetRectTransform()->SetPivot({0.5f, 0});
    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::ReinvestPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetConfirmReinvestButton(confirm);
    return view;
}

UI::Popups::LevelPopupView* ProgressPopupsBuilder::BuildLevelPopup(RectTransform* popups, const Theme& theme,
                                                                   const LevelPopupLayout& layout) {
    Widgets::EnsureIcons();
    const PopupFrame frame = Frame(popups, "LevelPopup", theme, layout.frame);
    RectTransform* list = List(frame, theme, layout.frame);
    ThemeWidgets::Column(list, layout.cardSpacing);
    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::LevelPopupView>();
    view->SetCloseButton(frame.closeButton);
    // The setter speaks of an interior panel; what the view gets is the name of the level card
    // prefab.
    view->SetInteriorPanelPrefab(LevelCardPrefab);
    view->SetContent(list);
    return view;
}

Engine::GameObject* ProgressPopupsBuilder::BuildLevelCard(RectTransform* parent, const Theme& theme,
                                                          const LevelPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    RectTransform* card = Engine::UI::CreateRect("LevelCard", parent);
    auto* element = card->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    // Equal minimum and preferred heights pin the card to `cardHeight`, so a long list scrolls and
    // its cards are not squeezed.
    element->SetMinHeight(layout.cardHeight);
    element->SetPreferredHeight(layout.cardHeight);
    Engine::UI::Image* foreground = AddImage(card, layout.defaultForeground);
    foreground->SetCornerRadius(theme.radii.medium);
    foreground->SetBorder(3, palette.outline);
    const float h = layout.cardHeight;
    // Leaves 20 units above and below the tile. The default card height of 220 gives a tile 180
    // high and 180 * 1.3 = 234 wide, a picture of 144 and a lock of 108.
    const float tileSize = h - 40;

    Engine::UI::Image* tile = AddImage(
        ThemeWidgets::Rect(card, "Tile", {{0, 0.5f}, {0, 0.5f}, {20, 0}, {tileSize * 1.3f, tileSize}}),
        Engine::Color::FromRGBA8(0xFF, 0xE4, 0xC8));
    tile->SetCornerRadius(theme.radii.small);
    UI::Popups::LevelCell::Parts parts;
    parts.levelImage =
        Widgets::Icon(tile->GetRectTransform(), "Picture", layout.fallbackIcon,
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {tileSize * 0.8f, tileSize * 0.8f}});
    // The lock dims the picture of a level not reached.
    Engine::UI::Image* closed = AddImage(ThemeWidgets::Fill(tile->GetRectTransform(), "Closed"),
                                         Engine::Color(0.23f, 0.17f, 0.34f, 0.55f));
    // The veil covers the whole tile, so it needs the tile's corner radius; square corners would
    // show outside the rounded tile.
    closed->SetCornerRadius(theme.radii.small);
    Widgets::Icon(closed->GetRectTransform(), "Lock", "lock",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {tileSize * 0.6f, tileSize * 0.6f}});
    // The lock icon is a child of this image, so hiding the image's object takes both the veil and
    // the lock away.
    parts.closedLevelImage = closed;

    // The text column starts after the left margin, the tile and a gap: 20 + 234 + 28 = 282 at the
    // default height. There the name covers 36 to 96 from the top and the counter 128 to 184,
    // which leaves 32 units between them.
    const float left = 20 + tileSize * 1.3f + 28;
    parts.levelNameLabel =
        ThemeWidgets::Label(card, "Name", {{0, 1}, {0, 1}, {left, -36}, {560, 60}}, "", theme.type.heading,
                            layout.defaultName, TextAnchor::MiddleLeft);
    RectTransform* counter = ThemeWidgets::Rect(card, "Counter", {{0, 0}, {0, 0}, {left, 36}, {160, 56}});
    Engine::UI::Image* pill = AddImage(counter, palette.surface);
    pill->SetPill(true);
    pill->SetBorder(3, palette.outline);
    parts.openedItemsCounterLabel =
        ThemeWidgets::Label(counter, "Label", {}, "0/0", {theme.type.label.size, true}, palette.text);
    // The label is made with an empty box and takes its place from the pill, so it follows the
    // pill if that is resized.
    parts.openedItemsCounterLabel->GetRectTransform()->Stretch();
    parts.openedItemsCounterContainer = counter->GetGameObject();
    parts.foregroundImage = foreground;
    // The card is built in the default pair of colours. Both pairs go to the cell, since the
    // widgets hold just the colour they have now and could not find the way back after a change.
    parts.defaultForegroundColor = layout.defaultForeground;
    parts.selectedForegroundColor = layout.selectedForeground;
    parts.defaultLevelNameColor = layout.defaultName;
    parts.selectedLevelNameColor = layout.selectedName;

    auto* view = card->GetGameObject()->AddComponent<UI::Popups::LevelCell>();
    view->SetParts(std::move(parts));
    return card->GetGameObject();
}

Engine::GameObject* ProgressPopupsBuilder::BuildRoomCell(RectTransform* parent, const Theme& theme,
                                                         const RoomPopupLayout& layout) {
    // The shared cell builder makes the structure, and the template argument picks the view that
    // goes on it. Here only the look is filled in; members of Look that are not set keep their own
    // defaults.
    BuySwitchCellBuilder::Look look;
    look.name = "RoomCell";
    // The same colour as the tile of the level card, written out in both places: change the two
    // together to keep the popups alike.
    look.tileColor = Engine::Color::FromRGBA8(0xFF, 0xE4, 0xC8);
    look.tileShare = 0.38f;
    look.cellHeight = layout.cellHeight;
    look.fallbackIcon = layout.fallbackIcon;
    look.buyLabel = layout.buyLabel;
    look.switchLabel = layout.switchLabel;
    look.selectedLabel = layout.selectedLabel;
    look.cannotAffordLabel = layout.cannotAffordLabel;
    return BuySwitchCellBuilder::Build<UI::Popups::RoomCell>(parent, theme, look);
}

Engine::GameObject* ProgressPopupsBuilder::BuildInvestItem(RectTransform* parent, const Theme& theme,
                                                           const InvestPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    RectTransform* row = Engine::UI::CreateRect("InvestItem", parent);
    auto* element = row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    element->SetMinHeight(layout.rowHeight);
    element->SetPreferredHeight(layout.rowHeight);
    ThemeWidgets::Card(row, theme);
    const float h = layout.rowHeight;
    const float image = layout.imageSize;
    // Left edge of the middle column, 20 + 150 + 24 = 194 with the default image. In a row of 210
    // the name covers 20 to 76 from the top, the level bar 91 to 119 and the income 136 to 186, so
    // the three do not touch.
    const float left = 20 + image + 24;

    Engine::UI::Image* tile = AddImage(
        ThemeWidgets::Rect(row, "Tile", {{0, 0.5f}, {0, 0.5f}, {20, 0}, {image, image}}), palette.surface);
    tile->SetCornerRadius(theme.radii.small);
    Engine::UI::Image* picture =
        Widgets::Icon(tile->GetRectTransform(), "Picture", layout.fallbackIcon,
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {image * 0.8f, image * 0.8f}});

    UI::Popups::InvestItemView::Parts parts;
    parts.investImage = picture;
    // The buy area and the done mark share this width and the same box, so one can replace the
    // other without moving anything in the row.
    const float rightColumn = 230;
    RectTransform* name = ThemeWidgets::Rect(row, "NameArea", {{0, 1}, {0, 1}, {left, -20}, {520, 56}});
    name->SetPivot({0, 1});
    parts.nameLabel =
        ThemeWidgets::Label(name, "Name", {}, "", theme.type.heading, palette.text, TextAnchor::MiddleLeft);
    parts.nameLabel->GetRectTransform()->Stretch();

    // The level bar and its counter.
    RectTransform* bar = ThemeWidgets::Rect(row, "Progress", {{0, 0.5f}, {0, 0.5f}, {left, 0}, {330, 28}});
    bar->SetPivot({0, 0.5f});
    Engine::UI::Image* track = AddImage(bar, palette.disabled);
    track->SetPill(true);
    RectTransform* fill = Engine::UI::CreateRect("Fill", bar);
    // Both anchors lie on the bar's left edge and span its full height, so the fill starts with no
    // width. The slider it is handed to below drives it; half full, it covers 165 of the bar's 330
    // units.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetSizeDelta({0, 0});
    Engine::UI::Image* fillImage = AddImage(fill, palette.coin);
    fillImage->SetPill(true);
    // Neither range nor value is set here, so the slider keeps the component's defaults until
    // something sets them.
    auto* slider = bar->GetGameObject()->AddComponent<Engine::UI::Slider>();
    slider->SetFillRect(fill);
    parts.slider = slider;
    // Placed 16 units past the end of the bar: 194 + 330 + 16 = 540 with the default image.
    parts.sliderProgressLabel =
        ThemeWidgets::Label(row, "Counter", {{0, 0.5f}, {0, 0.5f}, {left + 330 + 16, 0}, {120, 40}}, "0/0",
                            {theme.type.caption.size, true}, palette.text, TextAnchor::MiddleLeft);

    // The income now and, while there is a next level, after it, in a row that follows their widths.
    RectTransform* income = Row(row, "Income", {{0, 0}, {0, 0}, {left, 24}, {560, 50}}, 12);
    income->SetPivot({0, 0});
    parts.currentIncomeLabel =
        ThemeWidgets::Label(income, "Current", {}, "0/s", theme.type.label, palette.success);
    // A row within the row: the outer one keeps it 12 units from the current income, the inner one
    // keeps caption and value 8 apart. As one object it can be switched off with its caption and
    // value together.
    RectTransform* next = Row(income, "NextIncome", {}, 8);
    ThemeWidgets::Label(next, "Next", {}, "→ " + layout.nextCaption, theme.type.small, palette.textMuted);
    parts.nextIncomeLabel = ThemeWidgets::Label(next, "Value", {}, "0/s", theme.type.label, palette.success);
    parts.nextIncomeContainer = next->GetGameObject();

    // The price over the buy button, or the done mark in their place.
    RectTransform* buy =
        ThemeWidgets::Rect(row, "BuyArea", {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {rightColumn, h - 30}});
    // In the default row the area is 210 - 30 = 180 high. The price takes the top 50 and the
    // button the lowest 100, counting its offset of 4, so 30 units stay free between them.
    RectTransform* cost = ThemeWidgets::Rect(buy, "Cost", {{0.5f, 1}, {0.5f, 1}, {0, 0}, {rightColumn, 50}});
    // The coin spans 40 to 80 across the area and the amount begins at 88. The amount is aligned
    // left, so a longer price grows away from the coin.
    Widgets::Icon(cost, "Coin", "coin", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {40, 40}});
    parts.costLabel =
        ThemeWidgets::Label(cost, "Amount", {{0, 0.5f}, {0, 0.5f}, {88, 0}, {140, 50}}, "0",
                            {theme.type.label.size, true}, palette.text, TextAnchor::MiddleLeft);
    parts.costLabel->GetRectTransform()->SetPivot({0, 0.5f});
    parts.buyButton =
        ThemeWidgets::Button(buy, "BuyButton", {{0.5f, 0}, {0.5f, 0}, {0, 4}, {rightColumn, 96}},
                             layout.buyLabel, theme, palette.success, palette.successEdge, theme.type.label);
    parts.buyButton->GetRectTransform()->SetPivot({0.5f, 0});
    RectTransform* done =
        ThemeWidgets::Rect(row, "Done", {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {rightColumn, h - 30}});
    Widgets::Icon(done, "Mark", "done", {{0.5f, 1}, {0.5f, 1}, {0, -4}, {96, 96}})
        ->GetRectTransform()
        ->SetPivot({0.5f, 1});
    ThemeWidgets::Label(done, "Label", {{0.5f, 0}, {0.5f, 0}, {0, 4}, {rightColumn, 40}}, layout.doneLabel,
                        {theme.type.caption.size, true}, palette.successEdge)
        ->GetRectTransform()
        ->SetPivot({0.5f, 0});
    // A clear image on the done area itself. The view holds an Image, and through this one it
    // reaches the object that the mark and its label are children of, and not the mark alone.
    parts.doneImage = AddImage(done, Engine::Color::Clear());
    // A new row starts on its buying side; the done area waits hidden until it is switched on.
    done->GetGameObject()->SetActive(false);

    // The best buy's tag, a gold pill at the card's top left corner over the picture.
    RectTransform* tag = ThemeWidgets::Rect(row, "BestValue", {{0, 1}, {0, 1}, {10, -6}, {image + 40, 36}});
    Engine::UI::Image* pill = AddImage(tag, palette.coin);
    pill->SetPill(true);
    pill->SetBorder(3, palette.coinEdge);
    // The tag's text belongs to the extras layout and not to the invest popup's own, so it is
    // loaded here for each row that is built.
    ThemeWidgets::Label(tag, "Label", {}, ExtrasLayout::Load().bestValueTag, {theme.type.tab.size, true},
                        palette.text)
        ->GetRectTransform()
        ->Stretch();
    // Hidden at first like the done area; the view gets the whole object, so pill and text appear
    // together.
    tag->GetGameObject()->SetActive(false);
    parts.bestValueTag = tag->GetGameObject();

    auto* view = row->GetGameObject()->AddComponent<UI::Popups::InvestItemView>();
    view->SetParts(std::move(parts));
    return row->GetGameObject();
}

}  // namespace Brisko::Content
