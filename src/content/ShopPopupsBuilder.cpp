/*
 * Builds the shop and skins popups and the prefabs for the entries they list. Registration sets up
 * two routes: a canvas part that builds both popups with each canvas, and named prefab factories
 * that make a single shop item or skin cell under a given parent. The popups hold prefab names
 * instead of finished entries, so the same names must be registered before anything is spawned. As
 * in the settings popup, widget pointers are collected in a Parts value and moved into a view on
 * the node.
 */
#include "content/ShopPopupsBuilder.h"

#include "content/BuySwitchCellBuilder.h"
#include "content/CanvasBuilder.h"
#include "content/CanvasDataReader.h"
#include "content/GameScreenWidgets.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/ShopItemFactory.h"
#include "ui/popups/ShopItemView.h"
#include "ui/popups/ShopPopupView.h"
#include "ui/popups/SkinCell.h"
#include "ui/popups/SkinsPopupView.h"

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

using Widgets = GameScreenWidgets;

}  // namespace

ShopPopupsLayout ShopPopupsLayout::Load(std::string_view file) {
    return ReadCanvasData<ShopPopupsLayout>(file);
}

void ShopPopupsBuilder::Register() {
    // Guards the prefabs as well as the canvas part against a second registration.
    if (!CanvasBuilder::FirstRegistration<ShopPopupsBuilder>()) {
        return;
    }
    Engine::Prefabs::Register(SkinCellPrefab, [](Engine::Transform* parent) -> Engine::GameObject* {
        // The cast gives null when the parent is not a RectTransform, and that null is passed on
        // as the parent, so spawn these under a UI node. There is no canvas context at this point,
        // hence the runtime's current theme.
        auto* rect = dynamic_cast<RectTransform*>(parent);
        return BuildSkinCell(rect, Theme::Current(), ShopPopupsLayout::Load().skins);
    });
    // The position in this array is the item's kind, the same number that picks the name and tile
    // colour in BuildShopItem. Keep the order and the loop's count in step with those tables.
    const char* const itemPrefabs[] = {DefaultItemPrefab, GemPackItemPrefab, CashPackItemPrefab};
    for (int kind = 0; kind < 3; ++kind) {
        // `kind` is captured by value because the factory runs long after the loop variable is
        // gone.
        Engine::Prefabs::Register(
            itemPrefabs[kind], [kind](Engine::Transform* parent) -> Engine::GameObject* {
                auto* rect = dynamic_cast<RectTransform*>(parent);
                return BuildShopItem(rect, Theme::Current(), ShopPopupsLayout::Load().shop, kind);
            });
    }
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        // One load serves both popups, so they are built from the same reading of the file.
        const ShopPopupsLayout layout = ShopPopupsLayout::Load();
        BuildShopPopup(context.popups, context.theme, layout.shop);
        BuildSkinsPopup(context.popups, context.theme, layout.skins);
    });
}

UI::Popups::ShopPopupView* ShopPopupsBuilder::BuildShopPopup(RectTransform* popups, const Theme& theme,
                                                             const ShopPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const float pad = layout.padding;
    const PopupFrame frame = ThemeWidgets::Popup(popups, "ShopPopup", theme,
                                                 {layout.title, layout.sheetHeight, layout.titleHeight, pad});
    // With the default padding of 36 and large radius of 48 this is 84. The hint then covers 84 to
    // 174 from the sheet's bottom, and the list ends at 186, after a gap of 12.
    const float bottom = pad + theme.radii.large;

    // The shop's message along the bottom, above the screen's edge.
    Engine::UI::Text* hint = ThemeWidgets::Label(
        frame.sheet, "Hint", {{0.5f, 0}, {0.5f, 0}, {0, bottom}, {frame.innerWidth, layout.hintHeight}}, "",
        theme.type.body, palette.text);
    hint->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    // Hidden until there is a message, but the list leaves its space free either way, so showing
    // it does not move the items.
    hint->GetGameObject()->SetActive(false);

    RectTransform* list = ThemeWidgets::ScrollList(frame.sheet, "List", layout.titleHeight,
                                                   bottom + layout.hintHeight + 12, pad);
    ThemeWidgets::Column(list, layout.rowSpacing);

    // The items of every kind join the one list, in the shop's order.
    RectTransform* factoryNode = Engine::UI::CreateRect("ItemFactory", frame.root);
    auto* factory = factoryNode->GetGameObject()->AddComponent<UI::Popups::ShopItemFactory>();
    // All three entries target the same list and differ in their prefab. Their order is that of
    // the kinds: default, gem pack, cash pack.
    factory->SetSpawnInfos({list, DefaultItemPrefab}, {list, GemPackItemPrefab}, {list, CashPackItemPrefab});

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::ShopPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetHintLabel(hint);
    return view;
}

// `kind` must be 0, 1 or 2, since it indexes the name and colour tables directly. Texts start
// empty and the price as "0", to be filled through the view.
Engine::GameObject* ShopPopupsBuilder::BuildShopItem(RectTransform* parent, const Theme& theme,
                                                     const ShopPopupLayout& layout, int kind) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const char* const names[] = {"ShopDefaultItem", "ShopGemPackItem", "ShopCashPackItem"};
    RectTransform* row = Engine::UI::CreateRect(names[kind], parent);
    // A view's node needs its group opacity.
    row->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    auto* element = row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
    // Minimum and preferred height are equal, which asks the column for a fixed height whatever
    // the text's length.
    element->SetMinHeight(layout.rowHeight);
    element->SetPreferredHeight(layout.rowHeight);
    ThemeWidgets::Card(row, theme);
    const float h = layout.rowHeight;

    // The packs wear their currency's colour behind the picture.
    const Engine::Color tileColors[] = {Engine::Color::FromRGBA8(0xFF, 0xE4, 0xC8),
                                        Engine::Color::FromRGBA8(0xE6, 0xDD, 0xFF),
                                        Engine::Color::FromRGBA8(0xFF, 0xF1, 0xC2)};
    const float image = layout.imageSize;
    Engine::UI::Image* tile =
        Widgets::Shape(ThemeWidgets::Rect(row, "Tile", {{0, 0.5f}, {0, 0.5f}, {24, 0}, {image, image}}),
                       tileColors[kind], false);
    tile->SetCornerRadius(theme.radii.small);
    UI::Popups::ShopItemView::Parts parts;
    parts.icon = Widgets::Icon(tile->GetRectTransform(), "Picture", layout.fallbackIcon,
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {image * 0.8f, image * 0.8f}});

    // The text runs between the tile and the buy button. By default it starts at 24 + 150 + 24 =
    // 198. For an inner width of 1000 it is 504 wide and ends at 702, while the button begins at
    // 726; the 48 taken off is the button's right margin plus that gap of 24.
    const float textLeft = 24 + image + 24;
    const float buttonWidth = 250;
    const float textWidth =
        ThemeWidgets::PopupInnerWidth(theme, layout.padding) - textLeft - buttonWidth - 48;
    parts.titleLabel = ThemeWidgets::Label(row, "Title", {{0, 1}, {0, 1}, {textLeft, -20}, {textWidth, 56}},
                                           "", theme.type.heading, palette.text, TextAnchor::MiddleLeft);
    // The title covers 20 to 76 from the top and this starts at 80, so taking 100 off the height
    // leaves 20 below. A row of 220 gives 120 for the description, and the lowest height the
    // layout accepts, 120, still gives 20.
    parts.descriptionLabel =
        ThemeWidgets::Label(row, "Description", {{0, 1}, {0, 1}, {textLeft, -80}, {textWidth, h - 100}}, "",
                            theme.type.small, palette.textMuted, TextAnchor::UpperLeft);
    parts.descriptionLabel->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);

    // The buy button at the right: the currency's picture and the price.
    parts.buyButton =
        ThemeWidgets::Button(row, "BuyButton", {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {buttonWidth, 110}}, "",
                             theme, palette.zvq, palette.zvqEdge, theme.type.label);
    RectTransform* content = parts.buyButton->Content();
    // The picture covers 24 to 80 and the price 90 to 230, inside the button's 250.
    parts.iconCurr =
        Widgets::Icon(content, "Currency", layout.currencyIcon, {{0, 0.5f}, {0, 0.5f}, {24, 0}, {56, 56}});
    parts.priceLabel = ThemeWidgets::Label(content, "Price", {{0, 0.5f}, {0, 0.5f}, {90, 0}, {140, 90}}, "0",
                                           theme.type.label, palette.textOnDark, TextAnchor::MiddleLeft);
    // Both picture names go along in a set order, the usual currency first and the pet's second.
    // The picture above starts as the first.
    parts.currIcons = {layout.currencyIcon, layout.petCurrencyIcon};

    auto* view = row->GetGameObject()->AddComponent<UI::Popups::ShopItemView>();
    view->SetParts(std::move(parts));
    return row->GetGameObject();
}

UI::Popups::SkinsPopupView* ShopPopupsBuilder::BuildSkinsPopup(RectTransform* popups, const Theme& theme,
                                                               const SkinsPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const float pad = layout.padding;
    const PopupFrame frame = ThemeWidgets::Popup(popups, "SkinsPopup", theme,
                                                 {layout.title, layout.sheetHeight, layout.titleHeight, pad});
    const float width = frame.innerWidth;

    // The two tabs side by side below the title.
    const float tabWidth = (width - layout.cellSpacing) / 2;
    // The tabs are placed by their vertical middle, so half their height is added: by default
    // -(150 + 55) = -205, covering 150 to 260 below the sheet's top. The lists then start at 284,
    // one cell spacing lower.
    const float tabY = -(layout.titleHeight + layout.tabHeight / 2);
    UI::Popups::SkinsPopupView::Parts parts;
    parts.charactersButton = ThemeWidgets::Tab(
        frame.sheet, "CharactersButton", {{0, 1}, {0, 0.5f}, {pad, tabY}, {tabWidth, layout.tabHeight}},
        layout.charactersLabel, theme, palette.primary, palette.primaryEdge);
    parts.petButton = ThemeWidgets::Tab(frame.sheet, "PetButton",
                                        {{1, 1}, {1, 0.5f}, {-pad, tabY}, {tabWidth, layout.tabHeight}},
                                        layout.petsLabel, theme, palette.primary, palette.primaryEdge);

    const float listTop = layout.titleHeight + layout.tabHeight + layout.cellSpacing;
    const float listBottom = pad + theme.radii.large;
    // ScrollList returns the node that the cells go into, and its parent is kept as the panel.
    // Cells therefore belong under `characterTransform`, while showing or hiding applies to
    // `charactersPanel`. The pets' list is built the same way over the same area, and both are
    // left active here.
    RectTransform* characters =
        ThemeWidgets::ScrollList(frame.sheet, "CharactersPanel", listTop, listBottom, pad);
    ThemeWidgets::Grid(characters, width, layout.cellHeight, layout.cellSpacing);
    parts.characterTransform = characters;
    parts.charactersPanel = characters->ParentRectTransform();
    RectTransform* pets = ThemeWidgets::ScrollList(frame.sheet, "PetPanel", listTop, listBottom, pad);
    ThemeWidgets::Grid(pets, width, layout.cellHeight, layout.cellSpacing);
    parts.petTransform = pets;
    parts.petPanel = pets->ParentRectTransform();
    // Passed by name, so it has to match the name given to the prefab in Register.
    parts.cellPrefab = SkinCellPrefab;

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::SkinsPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetParts(std::move(parts));
    return view;
}

Engine::GameObject* ShopPopupsBuilder::BuildSkinCell(RectTransform* parent, const Theme& theme,
                                                     const SkinsPopupLayout& layout) {
    // Fills in the look and leaves the structure to the shared cell template, with SkinCell as its
    // view type. Size, labels and fallback picture come from the layout; the tile's colour and
    // share are fixed here.
    BuySwitchCellBuilder::Look look;
    look.name = "SkinCell";
    look.tileColor = Engine::Color::FromRGBA8(0xE6, 0xDD, 0xFF);
    look.tileShare = 0.4f;
    look.cellHeight = layout.cellHeight;
    look.fallbackIcon = layout.fallbackIcon;
    look.buyLabel = layout.buyLabel;
    look.switchLabel = layout.switchLabel;
    look.selectedLabel = layout.selectedLabel;
    look.cannotAffordLabel = layout.cannotAffordLabel;
    return BuySwitchCellBuilder::Build<UI::Popups::SkinCell>(parent, theme, look);
}

}  // namespace Brisko::Content
