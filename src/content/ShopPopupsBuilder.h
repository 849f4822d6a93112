#pragma once
// Builds the spending popups over the game screen from the theme and data/ui/shop-popups.json: each a cream
// sheet rising from the bottom with its title and a close button. Their rows are prefabs, so the popups
// clone them as their content changes. Missing or bad layout entries keep the defaults below (logged).

#include "content/Theme.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class ShopPopupView;
class SkinsPopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

struct SkinsPopupLayout {
    std::string title = "Skins";
    float sheetHeight = 1500;
    float titleHeight = 150;
    float padding = 36;
    float tabHeight = 110;
    std::string charactersLabel = "Characters";
    std::string petsLabel = "Pets";
    // Two cells a row.
    float cellHeight = 380;
    float cellSpacing = 24;
    std::string buyLabel = "Buy";
    std::string switchLabel = "Switch";
    std::string selectedLabel = "Selected";
    std::string cannotAffordLabel = "Not enough coins";
    // The picture of a creature whose own preview the content does not have.
    std::string fallbackIcon = "skins";

    static constexpr auto JsonFields() {
        using L = SkinsPopupLayout;
        return Engine::JsonTable(Engine::JsonField("title", &L::title),
                                 Engine::JsonField("sheetHeight", &L::sheetHeight).Range(200, 1920),
                                 Engine::JsonField("titleHeight", &L::titleHeight).Range(40, 600),
                                 Engine::JsonField("padding", &L::padding).Range(0, 200),
                                 Engine::JsonField("tabHeight", &L::tabHeight).Range(40, 400),
                                 Engine::JsonField("charactersLabel", &L::charactersLabel),
                                 Engine::JsonField("petsLabel", &L::petsLabel),
                                 Engine::JsonField("cellHeight", &L::cellHeight).Range(120, 800),
                                 Engine::JsonField("cellSpacing", &L::cellSpacing).Range(0, 200),
                                 Engine::JsonField("buyLabel", &L::buyLabel),
                                 Engine::JsonField("switchLabel", &L::switchLabel),
                                 Engine::JsonField("selectedLabel", &L::selectedLabel),
                                 Engine::JsonField("cannotAffordLabel", &L::cannotAffordLabel),
                                 Engine::JsonField("fallbackIcon", &L::fallbackIcon));
    }
};

struct ShopPopupLayout {
    std::string title = "Shop";
    float sheetHeight = 1500;
    float titleHeight = 150;
    float padding = 36;
    float rowHeight = 220;
    float rowSpacing = 20;
    float imageSize = 150;
    float hintHeight = 90;
    // The currency pictures beside a price; the second is the pet's.
    std::string currencyIcon = "zvq";
    std::string petCurrencyIcon = "ruxo";
    // The picture of an item whose own the content does not have.
    std::string fallbackIcon = "shop";

    static constexpr auto JsonFields() {
        using L = ShopPopupLayout;
        return Engine::JsonTable(Engine::JsonField("title", &L::title),
                                 Engine::JsonField("sheetHeight", &L::sheetHeight).Range(200, 1920),
                                 Engine::JsonField("titleHeight", &L::titleHeight).Range(40, 600),
                                 Engine::JsonField("padding", &L::padding).Range(0, 200),
                                 Engine::JsonField("rowHeight", &L::rowHeight).Range(120, 600),
                                 Engine::JsonField("rowSpacing", &L::rowSpacing).Range(0, 200),
                                 Engine::JsonField("imageSize", &L::imageSize).Range(40, 400),
                                 Engine::JsonField("hintHeight", &L::hintHeight).Range(40, 400),
                                 Engine::JsonField("currencyIcon", &L::currencyIcon),
                                 Engine::JsonField("petCurrencyIcon", &L::petCurrencyIcon),
                                 Engine::JsonField("fallbackIcon", &L::fallbackIcon));
    }
};

struct ShopPopupsLayout {
    static constexpr std::string_view File = "ui/shop-popups.json";

    ShopPopupLayout shop;
    SkinsPopupLayout skins;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("shop", &ShopPopupsLayout::shop),
                                 Engine::JsonField("skins", &ShopPopupsLayout::skins));
    }

    static ShopPopupsLayout Load(std::string_view file = File);
};

class ShopPopupsBuilder {
public:
    static constexpr const char* CanvasPartName = "ShopPopups";
    static constexpr const char* SkinCellPrefab = "SkinCell";
    static constexpr const char* DefaultItemPrefab = "ShopDefaultItem";
    static constexpr const char* GemPackItemPrefab = "ShopGemPackItem";
    static constexpr const char* CashPackItemPrefab = "ShopCashPackItem";

    // Adds the popups to the canvas of every later main-scene load, and registers the row prefabs.
    static void Register();

    // Under `popups`; call while the scene is being built (the views are created after).
    static UI::Popups::ShopPopupView* BuildShopPopup(Engine::RectTransform* popups, const Theme& theme,
                                                     const ShopPopupLayout& layout);
    // An item of the shop popup under `parent`, in the look of its kind (0 default, 1 gem pack, 2 coin
    // pack), laid out by the list it joins.
    static Engine::GameObject* BuildShopItem(Engine::RectTransform* parent, const Theme& theme,
                                             const ShopPopupLayout& layout, int kind);
    static UI::Popups::SkinsPopupView* BuildSkinsPopup(Engine::RectTransform* popups, const Theme& theme,
                                                       const SkinsPopupLayout& layout);
    // A cell of the skins popup under `parent`, laid out by the grid it joins.
    static Engine::GameObject* BuildSkinCell(Engine::RectTransform* parent, const Theme& theme,
                                             const SkinsPopupLayout& layout);
};

}  // namespace Brisko::Content
