/*
 * Builds the game screen as one column of header, room and footer, and registers that build as a
 * canvas part. The small helpers above the builder each create a piece of the tree and return the
 * label or button that changes later. Build keeps those pointers and, once the tree stands, hands
 * them to the GameScreenView on the root object, which is how the running game reaches them. Sizes
 * and texts come from the two layouts, colours from the theme and the layout, and feedback
 * settings from the effects configuration. Icons have to be loaded before the widgets that name
 * them are built.
 */
#include "content/GameScreenBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/ExtrasLayout.h"
#include "content/GameScreenWidgets.h"
#include "content/ThemeWidgets.h"
#include "core/Helpers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/safearea/GameScreenFooterSafeArea.h"
#include "ui/safearea/GameScreenHeaderSafeArea.h"
#include "ui/screens/BoostsStrip.h"
#include "ui/screens/GameScreenView.h"
#include "ui/screens/LevelUpCelebration.h"
#include "ui/screens/TapFeedback.h"

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

using Widgets = GameScreenWidgets;

// A row whose children keep their preferred widths and sit centred together.
RectTransform* CentredRow(RectTransform* parent, std::string name, const CanvasBox& box, float spacing) {
    // The box places the row itself; the group then places the children. Width is controlled but
    // not force-expanded, so spare width stays outside the centred children, while height is
    // expanded so that each child fills the row.
    RectTransform* row = ThemeWidgets::Rect(parent, std::move(name), box);
    auto* group = row->GetGameObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetSpacing(spacing);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(true);
    return row;
}

Engine::UI::Text* RowLabel(RectTransform* row, std::string name, std::string text,
                           const ThemeTextStyle& style, Engine::Color color) {
    // The box is left at its defaults because the row's layout group sets the label's place and
    // size.
    return ThemeWidgets::Label(row, std::move(name), CanvasBox{}, std::move(text), style, color);
}

void RowIcon(RectTransform* row, const std::string& sprite, float size) {
    Engine::UI::Image* icon = Widgets::Icon(row, "Icon", sprite, CanvasBox{});
    // The row controls its children's widths, so the icon's size has to be stated as a layout
    // value. The equal minimum keeps a crowded row from squeezing it below that size.
    auto* element = icon->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    element->SetPreferredWidth(size);
    element->SetMinWidth(size);
}

// A dark pill with the icon in a disc at its left, the amount after it and the unit at its right end.
Engine::UI::Text* Balance(RectTransform* parent, const char* name, const GameScreenBalance& balance,
                          const Theme& theme, const GameScreenLayout& layout, Engine::Color unitColor) {
    RectTransform* pill = ThemeWidgets::Rect(parent, name, balance.box);
    Engine::UI::Image* back = Widgets::Shape(pill, layout.colors.pill, false);
    back->SetPill(true);
    back->SetBorder(4, layout.colors.pillBorder);
    const float height = balance.box.size.y;
    // Leaves 6 units above and below the disc, matching its 6 unit offset from the left end. A
    // pill 72 high gets a disc of 60.
    const float disc = height - 12;
    Engine::UI::Image* discImage =
        Widgets::Shape(ThemeWidgets::Rect(pill, "Disc", {{0, 0.5f}, {0, 0.5f}, {6, 0}, {disc, disc}}),
                       layout.colors.iconDisc, false);
    discImage->SetPill(true);
    Widgets::Icon(discImage->GetRectTransform(), "Icon", balance.icon,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {disc, disc}});
    // The disc ends at disc + 6, so this leaves a gap of 12 before the amount. With a disc of 60
    // the text starts at 78, and in a pill 300 wide the amount's box is 300 - 78 - 24 = 198 wide.
    const float textLeft = disc + 18;
    Engine::UI::Text* amount = ThemeWidgets::Label(
        pill, "Amount", {{0, 0.5f}, {0, 0.5f}, {textLeft, 0}, {balance.box.size.x - textLeft - 24, height}},
        "0", theme.type.number, theme.palette.textOnDark, TextAnchor::MiddleLeft);
    // A balance without a unit gets no label object at all. The amount's box is the same either
    // way.
    if (!balance.unit.empty()) {
        ThemeWidgets::Label(pill, "Unit", {{1, 0.5f}, {1, 0.5f}, {-28, 0}, {120, height}}, balance.unit,
                            {theme.type.small.size, true}, unitColor, TextAnchor::MiddleRight);
    }
    return amount;
}

// A round button with an icon on its face and its name below it, in a slot of the footer's row.
Engine::UI::Button* FooterButton(RectTransform* parent, const GameScreenButton& spec, const Theme& theme,
                                 const GameScreenLayout& layout) {
    const ThemePalette& palette = theme.palette;
    const float size = layout.buttonSize;
    // The footer's row sizes the slot, not the button. The button hangs from the slot's top centre
    // with a fixed size, so it stays round however wide the slot becomes.
    RectTransform* slot = Engine::UI::CreateRect(spec.label + "Slot", parent);
    Engine::UI::Button* button = Widgets::RoundButton(
        slot, spec.label + "Button", {{0.5f, 1}, {0.5f, 1}, {0, -layout.buttonTop}, {size, size}}, spec.icon,
        theme, spec.danger ? palette.danger : layout.colors.buttonFace,
        spec.danger ? palette.dangerEdge : layout.colors.buttonEdge);
    // Offsets run down from the slot's top, past the button and its lip, with 8 units of air. With
    // a top of 20, a size of 120 and a lip of 8, the name starts 156 below the edge. Its box is 28
    // wider than the button, 14 on each side.
    ThemeWidgets::Label(
        slot, "Label",
        {{0.5f, 1}, {0.5f, 1}, {0, -(layout.buttonTop + size + theme.button.lip + 8)}, {size + 28, 36}},
        spec.label, theme.type.tab, palette.textOnDark);
    return button;
}

// Connects a button from the layout to the view's setter for its kind. A kind the layout doesn't
// list never reaches its setter here, and a new kind needs a case of its own, as there is no
// default.
void Assign(UI::Screens::GameScreenView& view, GameScreenButtonKind kind, Engine::UI::Button* button) {
    switch (kind) {
        case GameScreenButtonKind::Room:
            view.SetRoomButton(button);
            break;
        case GameScreenButtonKind::Skins:
            view.SetSkinButton(button);
            break;
        case GameScreenButtonKind::Shop:
            view.SetShopButton(button);
            break;
        case GameScreenButtonKind::Level:
            view.SetLevelButton(button);
            break;
        case GameScreenButtonKind::Invest:
            view.SetInvestButton(button);
            break;
        case GameScreenButtonKind::Statistic:
            view.SetStatisticButton(button);
            break;
        case GameScreenButtonKind::HScore:
            view.SetHscoreButton(button);
            break;
        case GameScreenButtonKind::Close:
            view.SetCloseButton(button);
            break;
    }
}

// A bar of the column (the header when `atTop`, else the footer): its base height is a layout minimum that
// its safe-area adapter grows by the inset; the content keeps the base height at the edge away from the
// inset, and the corners towards the room are rounded.
template <class TSafeArea>
RectTransform* Bar(RectTransform* column, const char* name, float height, bool atTop, const Theme& theme) {
    RectTransform* bar = Engine::UI::CreateRect(name, column);
    // A minimum rather than a fixed size, so the column keeps the bar at least this high and the
    // adapter has a value to grow.
    bar->GetGameObject()->AddComponent<Engine::UI::LayoutElement>()->SetMinHeight(height);
    // The bars stop pointers: a tap on them never reaches the house.
    Engine::UI::Image* back = Widgets::Shape(bar, theme.palette.surfaceDark, true);
    const float r = theme.radii.large;
    back->SetRadii(atTop ? Engine::CornerRadii{r, r, 0, 0} : Engine::CornerRadii{0, 0, r, r});
    back->SetShadow(theme.sheetShadow);
    bar->GetGameObject()->AddComponent<TSafeArea>();
    RectTransform* content = Engine::UI::CreateRect(std::string(name) + "Content", bar);
    // Anchor and pivot share this edge: the bottom (0) for the header, the top (1) for the footer.
    // If a header of 200 grows to 260 for an inset of 60, its content keeps the lower 200 and the
    // extra 60 lies above it.
    const float edge = atTop ? 0.0f : 1.0f;
    content->SetAnchors({0, edge}, {1, edge});
    content->SetPivot({0.5f, edge});
    // With the anchors spread from 0 to 1 across the bar, a width delta of 0 means the bar's full
    // width; the height is absolute because both vertical anchors are equal.
    content->SetSizeDelta({0, height});
    content->SetAnchoredPosition({0, 0});
    return content;
}

}  // namespace

void GameScreenBuilder::Register() {
    // Registering again would otherwise add a second game screen to the canvas.
    if (!CanvasBuilder::FirstRegistration<GameScreenBuilder>()) {
        return;
    }
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        // The layout and effects files are read when the canvas is built, not at registration,
        // because the effects need the palette that arrives with the build context.
        Build(context.screens, context.theme, GameScreenLayout::Load(),
              EffectsConfig::Load(context.theme.palette));
    });
}

UI::Screens::GameScreenView* GameScreenBuilder::Build(RectTransform* screens, const Theme& theme,
                                                      const GameScreenLayout& layout,
                                                      const EffectsConfig& effects) {
    // First, since the balances and buttons below look their icons up by sprite name.
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    RectTransform* root = ThemeWidgets::Fill(screens, "GameScreen");
    Engine::GameObject* rootObject = root->GetGameObject();
    rootObject->AddComponent<Engine::CanvasGroup>();
    // Header, room and footer one below the other; the room takes what the bars leave.
    auto* column = rootObject->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Height is controlled but not force-expanded: the bars keep to their minimum heights and the
    // spare height goes to the room, the child given a flexible height below.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    // The column stacks its children in the order they are created, so header, room and footer
    // must be made in this sequence. For the bars, the pointer kept is the inner content, not the
    // bar, so what is placed in it stays clear of the inset.
    RectTransform* header =
        Bar<UI::SafeArea::GameScreenHeaderSafeArea>(root, "Header", layout.headerHeight, true, theme);
    RectTransform* room = Engine::UI::CreateRect("Room", root);
    room->GetGameObject()->AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
    RectTransform* footer =
        Bar<UI::SafeArea::GameScreenFooterSafeArea>(root, "Footer", layout.footerHeight, false, theme);

    Engine::UI::Text* coins = Balance(header, "Coins", layout.coins, theme, layout, palette.mutedOnDark);
    Engine::UI::Text* gems = Balance(header, "Gems", layout.gems, theme, layout, palette.mutedOnDark);
    Engine::UI::Text* gemsRuxo =
        Balance(header, "GemsRuxo", layout.gemsRuxo, theme, layout, palette.mutedOnDark);

    RectTransform* tapsRow = CentredRow(header, "TapsPerSecond", layout.tapsPerSecond, 12);
    Engine::UI::Text* taps =
        RowLabel(tapsRow, "Value", "0", {theme.type.caption.size, true}, palette.textOnDark);
    RowLabel(tapsRow, "Caption", layout.tapsPerSecondCaption, theme.type.caption, palette.mutedOnDark);

    RectTransform* speedRow = CentredRow(header, "EarningSpeed", layout.earningSpeed, 10);
    // Without an icon name the value is the row's one child and sits centred alone.
    if (!layout.earningSpeedIcon.empty()) {
        // The icon follows the row's height: a row 100 high gets an icon of 85.
        RowIcon(speedRow, layout.earningSpeedIcon, layout.earningSpeed.size.y * 0.85f);
    }
    // The starting zero goes through the rate formatter, so the label has a rate's form before the
    // first update.
    Engine::UI::Text* speed = RowLabel(speedRow, "Value", Utils::Helpers::FormatRate(Engine::Decimal()),
                                       theme.type.numberLarge, palette.coin);
    speed->SetTextShadow(palette.coinEdge, {0, -4});

    // The hint sits on the room but lets taps through to the house.
    RectTransform* hintRow = CentredRow(room, "Hint", layout.hint, 0);
    Engine::UI::Image* hintBack = Widgets::Shape(hintRow, layout.colors.hintBack, false);
    hintBack->SetPill(true);
    RowLabel(hintRow, "Text", layout.hintText, theme.type.caption, palette.textOnDark);

    Engine::UI::Text* saveNotice = ThemeWidgets::Notice(room, "SaveNotice", layout.saveNotice, theme);
    // While a welcome-back bonus waits it can be claimed from here (the sheet's X only closes the sheet).
    Engine::UI::Button* welcomeBack =
        ThemeWidgets::Button(room, "WelcomeBackButton", layout.welcomeBack, "", theme, palette.success,
                             palette.successEdge, theme.type.label);

    // The settings gear at the room's top right corner, the goals under it with their badge.
    const ExtrasLayout extras = ExtrasLayout::Load();
    // Has to run before the corner buttons are made, as they take their icons by name from this
    // set.
    ExtrasLayout::EnsureIcons();
    // Anchor and pivot are both the top right corner, so negative offsets move a button into the
    // room. By default the gear covers 28 to 132 below the top, and the goals button at 156 leaves
    // a gap of 24.
    const auto corner = [&](const char* name, const SettingsButtonLayout& button) {
        return Widgets::RoundButton(room, name, {{1, 1}, {1, 1}, button.position, {button.size, button.size}},
                                    button.icon, theme, layout.colors.buttonFace, layout.colors.buttonEdge);
    };
    Engine::UI::Button* settings = corner("SettingsButton", extras.settingsButton);
    Engine::UI::Button* goals = corner("GoalsButton", extras.goalsButton);
    // A child of the goals button, so it moves with it. Its centre lies 12 in from the button's
    // top right corner; with a radius of 20 the disc sticks out 8 past both edges.
    RectTransform* badge =
        ThemeWidgets::Rect(goals->GetRectTransform(), "Badge", {{1, 1}, {0.5f, 0.5f}, {-12, -12}, {40, 40}});
    Engine::UI::Image* badgeDisc = Widgets::Shape(badge, palette.danger, false);
    badgeDisc->SetPill(true);
    badgeDisc->SetBorder(3, palette.textOnDark);
    // The empty box is only a start: Stretch then makes the mark fill the badge, which centres it
    // on the disc.
    ThemeWidgets::Label(badge, "Mark", {}, "!", {theme.type.caption.size, true}, palette.textOnDark)
        ->GetRectTransform()
        ->Stretch();

    room->GetGameObject()->AddComponent<UI::Screens::TapFeedback>(effects.tapText, effects.tapBurst);
    room->GetGameObject()->AddComponent<UI::Screens::LevelUpCelebration>(effects.levelUp.coins,
                                                                         effects.levelUp.text);
    // The running boosts in a row above the hint.
    RectTransform* boosts = CentredRow(room, "Boosts", {{0.5f, 0}, {0.5f, 0}, {0, 130}, {1000, 56}}, 10);
    boosts->GetGameObject()->AddComponent<UI::Screens::BoostsStrip>(UI::Screens::BoostsStrip::Look{
        56, theme.type.caption.size, layout.colors.hintBack, palette.textOnDark});
    // Sits on the amount's own label, so the pop concerns the coins text and not the pill around
    // it.
    coins->GetGameObject()->AddComponent<UI::Screens::CounterPop>(effects.counterPop);

    // The buttons share the footer's width equally, in the file's order.
    RectTransform* buttons = ThemeWidgets::Fill(footer, "Buttons");
    // The slots state no width of their own, so forced expansion divides the row evenly after 12
    // units of padding at either end: a footer 1080 wide with 8 buttons gives 1056 / 8 = 132 for
    // each slot.
    auto* row = buttons->GetGameObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->SetPadding({12, 12, 0, 0});
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(true);
    row->SetChildForceExpandHeight(true);

    auto* view = rootObject->AddComponent<UI::Screens::GameScreenView>();
    // Slots are created in list order, which is also their order from left to right, so reordering
    // the list moves the buttons without changing what they are assigned to.
    for (const GameScreenButton& spec : layout.buttons) {
        Assign(*view, spec.kind, FooterButton(buttons, spec, theme, layout));
    }
    view->SetWelcomeBackButton(welcomeBack, layout.welcomeBackText);
    view->SetSettingsButton(settings);
    // The badge's whole object is passed, so disc and mark can be shown or hidden as one.
    view->SetGoalsButton(goals, badge->GetGameObject());
    view->SetTapPerSecondLabel(taps);
    view->SetTapCoinsEarningSpeedLabel(speed);
    view->SetTapCoinsLabel(coins);
    view->SetGemsLabel(gems);
    view->SetGemsRuxoLabel(gemsRuxo);
    view->SetSaveNotice(saveNotice);
    return view;
}

}  // namespace Brisko::Content
