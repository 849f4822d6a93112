/*
 * Reads the layout file over the built-in defaults. Load starts from a default-constructed
 * GameScreenLayout and passes one CanvasDataReader through the sections of the JSON root; each
 * section found writes into its own fields, with the section's name as the path for messages. A
 * section that yields no object is skipped, so its fields stay as constructed. The button list is
 * the exception to this merging field by field: ReadButtons replaces it as a whole.
 */
#include "content/GameScreenLayout.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <set>

namespace Brisko::Content {

namespace {

struct ButtonKindName {
    GameScreenButtonKind kind;
    std::string_view name;
};

// The names the file uses for what a button opens.
constexpr std::array<ButtonKindName, 8> ButtonKindNames{{
    {GameScreenButtonKind::Room, "Room"},
    {GameScreenButtonKind::Skins, "Skins"},
    {GameScreenButtonKind::Shop, "Shop"},
    {GameScreenButtonKind::Level, "Level"},
    {GameScreenButtonKind::Invest, "Invest"},
    {GameScreenButtonKind::Statistic, "Statistic"},
    {GameScreenButtonKind::HScore, "HScore"},
    {GameScreenButtonKind::Close, "Close"},
}};

// Compares exactly, so "shop" does not find Shop. A name that is not in the table, the empty one
// included, gives nullopt, which ReadButtons reports. A new kind needs an entry in the table, and
// its name belongs in the message of ReadButtons too, since that list is written out by hand.
std::optional<GameScreenButtonKind> KindNamed(std::string_view name) {
    for (const ButtonKindName& entry : ButtonKindNames) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

// Fills `balance` in place, so an entry the file lacks keeps the value it held on entry. `key` is
// both the name looked up in the root and the path under which the entries are reported.
void ReadBalance(CanvasDataReader& reader, const nlohmann::json& root, const char* key,
                 GameScreenBalance& balance) {
    if (const nlohmann::json* object = reader.Object(root, key, "")) {
        balance.box.Read(reader, *object, key);
        reader.ReadText(*object, "icon", key, balance.icon);
        reader.ReadText(*object, "unit", key, balance.unit);
    }
}

void ReadButtons(CanvasDataReader& reader, const nlohmann::json& object, GameScreenLayout& layout) {
    // Size and top are read before the list is looked at, so they take effect even when the list
    // is absent or is no array.
    reader.ReadNumber(object, "size", "buttons", layout.buttonSize, 40, 400);
    reader.ReadNumber(object, "top", "buttons", layout.buttonTop, 0, 400);
    const auto items = object.find("items");
    // A file without a list is normal: the built-in buttons stay and nothing is reported.
    if (items == object.end()) {
        return;
    }
    if (!items->is_array()) {
        reader.Problem("buttons.items", "expected a list of buttons; using the built-in ones");
        return;
    }
    // Collected apart from layout.buttons, which still holds the built-in eight; pushing there
    // would add to them instead of replacing them.
    std::vector<GameScreenButton> buttons;
    std::set<GameScreenButtonKind> seen;
    for (size_t i = 0; i < items->size(); ++i) {
        // Counts from zero: the third entry is reported as buttons.items[2].
        const std::string path = fmt::format("buttons.items[{0}]", i);
        const nlohmann::json& item = (*items)[i];
        if (!item.is_object()) {
            reader.Problem(path, "expected an object; the button is left out");
            continue;
        }
        // Stays empty when the item has no "opens", and then fails the lookup below like any
        // unknown name.
        std::string opens;
        reader.ReadText(item, "opens", path, opens);
        const std::optional<GameScreenButtonKind> kind = KindNamed(opens);
        if (!kind) {
            reader.Problem(
                CanvasDataPath(path, "opens"),
                fmt::format("\"{0}\" is not one of Room, Skins, Shop, Level, Invest, Statistic, HScore, "
                            "Close; the button is left out",
                            opens));
            continue;
        }
        // insert reports false when the kind is already in the set, so the first button of a kind
        // wins and a later one is dropped along with its label and icon.
        if (!seen.insert(*kind).second) {
            reader.Problem(CanvasDataPath(path, "opens"),
                           fmt::format("a second \"{0}\" button is left out", opens));
            continue;
        }
        // The label starts as the name in "opens", so an item without a label still shows a text.
        // An item with only "opens": "HScore" is labelled HScore, not the built-in High score,
        // because nothing is taken over from the default buttons. The icon has no such fallback
        // and starts empty.
        GameScreenButton button{*kind, opens, "", false};
        reader.ReadText(item, "label", path, button.label);
        reader.ReadText(item, "icon", path, button.icon);
        reader.ReadBool(item, "danger", path, button.danger);
        buttons.push_back(std::move(button));
    }
    // Kinds without a button are reported but not put back. An empty list therefore gives eight
    // reports and a footer without buttons.
    for (const ButtonKindName& entry : ButtonKindNames) {
        if (!seen.contains(entry.kind)) {
            reader.Problem("buttons.items", fmt::format("no button opens {0}", entry.name));
        }
    }
    layout.buttons = std::move(buttons);
}

}  // namespace

// The text and number defaults are the member initialisers of the header, so changing one there
// changes what a file without that entry gives.
GameScreenLayout GameScreenLayout::Load(std::string_view file) {
    GameScreenLayout layout;
    CanvasDataReader reader{std::string(file)};
    const std::optional<nlohmann::json> root = reader.ReadRoot();
    // Without a readable root there is nothing to merge, and the layout goes back with its
    // defaults untouched.
    if (!root) {
        return layout;
    }
    if (const nlohmann::json* colors = reader.Object(*root, "colors", "")) {
        GameScreenColors& c = layout.colors;
        reader.ReadColor(*colors, "pill", "colors", c.pill);
        reader.ReadColor(*colors, "pillBorder", "colors", c.pillBorder);
        reader.ReadColor(*colors, "iconDisc", "colors", c.iconDisc);
        reader.ReadColor(*colors, "buttonFace", "colors", c.buttonFace);
        reader.ReadColor(*colors, "buttonEdge", "colors", c.buttonEdge);
        reader.ReadColor(*colors, "hintBack", "colors", c.hintBack);
    }
    if (const nlohmann::json* header = reader.Object(*root, "header", "")) {
        reader.ReadNumber(*header, "height", "header", layout.headerHeight, 0, 1920);
    }
    if (const nlohmann::json* footer = reader.Object(*root, "footer", "")) {
        reader.ReadNumber(*footer, "height", "footer", layout.footerHeight, 0, 1920);
    }
    ReadBalance(reader, *root, "coins", layout.coins);
    ReadBalance(reader, *root, "gems", layout.gems);
    ReadBalance(reader, *root, "gemsRuxo", layout.gemsRuxo);
    if (const nlohmann::json* taps = reader.Object(*root, "tapsPerSecond", "")) {
        layout.tapsPerSecond.Read(reader, *taps, "tapsPerSecond");
        reader.ReadText(*taps, "caption", "tapsPerSecond", layout.tapsPerSecondCaption);
    }
    if (const nlohmann::json* speed = reader.Object(*root, "earningSpeed", "")) {
        layout.earningSpeed.Read(reader, *speed, "earningSpeed");
        reader.ReadText(*speed, "icon", "earningSpeed", layout.earningSpeedIcon);
    }
    if (const nlohmann::json* notice = reader.Object(*root, "saveNotice", "")) {
        layout.saveNotice.Read(reader, *notice, "saveNotice");
    }
    if (const nlohmann::json* hint = reader.Object(*root, "hint", "")) {
        layout.hint.Read(reader, *hint, "hint");
        reader.ReadText(*hint, "text", "hint", layout.hintText);
    }
    // The text is stored as read, with its {0} still in place; the amount is not filled in here.
    if (const nlohmann::json* welcome = reader.Object(*root, "welcomeBack", "")) {
        layout.welcomeBack.Read(reader, *welcome, "welcomeBack");
        reader.ReadText(*welcome, "text", "welcomeBack", layout.welcomeBackText);
    }
    if (const nlohmann::json* buttons = reader.Object(*root, "buttons", "")) {
        ReadButtons(reader, *buttons, layout);
    }
    return layout;
}

}  // namespace Brisko::Content
