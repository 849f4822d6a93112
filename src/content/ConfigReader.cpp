/*
 * Turns the game's JSON configuration into a GlobalConfig and gathers problems on the way instead
 * of stopping at the first. Load reads the root file, ReadGlobal passes each section to its
 * reader, and those build on the list helpers and scalar readers, which keep a field's default
 * when its member is absent. They share _file, which prefixes every message, the _errors and
 * _warnings lists, and the _boosts and _looks maps. Boosts must be read before the sections that
 * name them by id. Growth of _errors is how a list entry or a boost is recognised as broken.
 */
#include "content/ConfigReader.h"

#include "content/GoalsConfigReader.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <set>

namespace Brisko::Content {

using namespace Game::Logic;
using Json = nlohmann::json;

namespace {

// Extends a message path by a member: "levels[2]" and "price" give "levels[2].price". At the top
// of a file the path is empty and the key stands alone, without a leading dot.
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Extends a message path by a list position, counted from zero: the first entry of "levels" is
// "levels[0]".
std::string At(const std::string& path, size_t index) {
    return fmt::format("{0}[{1}]", path, index);
}

// How a value looks in a message: texts quoted, everything else as JSON.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    // A dump of up to 60 characters is shown whole. A longer one keeps its first 57 and gets three
    // dots, so the text placed in a message is never longer than 60.
    if (text.size() > 60) {
        text = text.substr(0, 57) + "...";
    }
    return text;
}

// Names the kind of a value instead of its content; the callers use it for the top value of a
// whole file. The three number types share one answer, so 3 and 3.5 are both "a number".
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "null";
    }
}

// Declared without a body on purpose of lookup: Enum and EnumChoices need a specialization, so
// using them with an enum that has no entry below fails to compile.
template <class E>
struct EnumInfo;

// Values is the complete set that Enum accepts, so a new enumerator stays unreadable from the
// files until it is added to its list here. TypeName keeps the qualifier as written, for example
// "Currencies::Currency", and Enum cuts it off for messages. The array takes its size from the
// number of values given.
#define BRISKO_ENUM_INFO(Type, NameFn, ...)                           \
    template <>                                                       \
    struct EnumInfo<Type> {                                           \
        static constexpr const char* TypeName = #Type;                \
        static constexpr std::array Values{__VA_ARGS__};              \
        static std::string Name(Type value) { return NameFn(value); } \
    };

// The order of the values in each table is also the order in which EnumChoices lists them in
// messages. The level item table has a second use: ReadLevels walks it to demand one item of every
// kind.
BRISKO_ENUM_INFO(Currencies::Currency, Currencies::CurrencyName, Currencies::Currency::TapCoin,
                 Currencies::Currency::Gem, Currencies::Currency::GemRuxo)
BRISKO_ENUM_INFO(Boosts::BoostType, Boosts::BoostTypeName, Boosts::BoostType::TapX2,
                 Boosts::BoostType::TouchHold, Boosts::BoostType::Pet, Boosts::BoostType::Reinvestment,
                 Boosts::BoostType::TapX30, Boosts::BoostType::InvestmentsX600,
                 Boosts::BoostType::InvestmentsX30)
BRISKO_ENUM_INFO(Boosts::BoostDurationType, Boosts::BoostDurationTypeName, Boosts::BoostDurationType::Forever,
                 Boosts::BoostDurationType::TimeLimit)
BRISKO_ENUM_INFO(Levels::LevelItemType, Levels::LevelItemTypeName, Levels::LevelItemType::Room,
                 Levels::LevelItemType::Bed, Levels::LevelItemType::Lamp, Levels::LevelItemType::Posters,
                 Levels::LevelItemType::Shelf, Levels::LevelItemType::Workplace)
BRISKO_ENUM_INFO(Creatures::Character, Creatures::CharacterName, Creatures::Character::DefaultRaccoon,
                 Creatures::Character::BrownRaccoon, Creatures::Character::OrangeRaccoon,
                 Creatures::Character::BlueRaccoon, Creatures::Character::YellowRaccoon,
                 Creatures::Character::LightBlueRaccoon, Creatures::Character::RedRaccoon,
                 Creatures::Character::GreenRaccoon, Creatures::Character::VioletRaccoon)
BRISKO_ENUM_INFO(Creatures::Pet, Creatures::PetName, Creatures::Pet::None, Creatures::Pet::DefaultRobot,
                 Creatures::Pet::BrownRobot, Creatures::Pet::OrangeRobot, Creatures::Pet::BlueRobot,
                 Creatures::Pet::YellowRobot, Creatures::Pet::LightBlueRobot, Creatures::Pet::RedRobot,
                 Creatures::Pet::GreenRobot, Creatures::Pet::VioletRobot)
BRISKO_ENUM_INFO(Sound::SoundType, Sound::SoundTypeName, Sound::SoundType::ButtonTap,
                 Sound::SoundType::DroneSpawn, Sound::SoundType::DroneTap, Sound::SoundType::LootSpawn,
                 Sound::SoundType::CoinTap, Sound::SoundType::LevelUp)
BRISKO_ENUM_INFO(
    Shop::ShopItemViewType,
    [](Shop::ShopItemViewType v) -> std::string {
        // This whole lambda is one macro argument. Braces do not protect commas from the
        // preprocessor, so a comma outside parentheses in this body would split it into two
        // arguments and break the expansion.
        switch (v) {
            case Shop::ShopItemViewType::DefaultItem:
                return "DefaultItem";
            case Shop::ShopItemViewType::GemPack:
                return "GemPack";
            case Shop::ShopItemViewType::CashPack:
                return "CashPack";
        }
        // Reached for a number outside the three enumerators; it is shown as digits, so the
        // function returns a text for every input.
        return std::to_string(static_cast<int>(v));
    },
    Shop::ShopItemViewType::DefaultItem, Shop::ShopItemViewType::GemPack, Shop::ShopItemViewType::CashPack)

#undef BRISKO_ENUM_INFO

template <class E>
std::string EnumChoices() {
    // Joins the accepted names for an error message; for the shop item view type the result is
    // "DefaultItem, GemPack, CashPack". The separator is added before each name but the first, so
    // none trails at the end.
    std::string text;
    for (E value : EnumInfo<E>::Values) {
        if (!text.empty()) {
            text += ", ";
        }
        text += EnumInfo<E>::Name(value);
    }
    return text;
}

}  // namespace

// ---- problems and files ----

void ConfigReader::Error(const std::string& path, const std::string& problem) {
    // Besides logging, this is the signal that something failed: ReadEntries and ReadBoostItem
    // compare the size of _errors before and after their work. A failure reported any other way
    // would let a broken entry through. With an empty path the message is just the file and the
    // problem.
    std::string text = path.empty() ? fmt::format("{0}: {1}", _file, problem)
                                    : fmt::format("{0}: {1}: {2}", _file, path, problem);
    Engine::Log::Error(text);
    // The move has to come after the log call, since it empties text.
    _errors.push_back(std::move(text));
}

// Kept apart from _errors so that a warning does not cause an entry to be left out: an item with
// an unknown member still reaches the game.
void ConfigReader::Warning(const std::string& path, const std::string& problem) {
    std::string text = path.empty() ? fmt::format("{0}: {1}", _file, problem)
                                    : fmt::format("{0}: {1}: {2}", _file, path, problem);
    Engine::Log::Warning(text);
    _warnings.push_back(std::move(text));
}

// Catches misspelled members, which the scalar readers would otherwise treat as absent and pass
// over. A reader that starts to read a new member has to add its name to the list it passes here,
// or a correct file draws a warning.
void ConfigReader::CheckMembers(const Json& object, const std::string& path,
                                std::initializer_list<const char*> known) {
    for (const auto& [name, value] : object.items()) {
        // These names are accepted in any object: "look" and "looks" are read by LookOf and
        // ExtraLooks, "id" by ReadBoosts, and "comment" lets a file carry remarks.
        if (name == "look" || name == "looks" || name == "comment" || name == "id") {
            continue;
        }
        bool found = false;
        for (const char* k : known) {
            if (name == k) {
                found = true;
                break;
            }
        }
        if (!found) {
            Warning(Join(path, name), "unknown member, ignored");
        }
    }
}

// Messages name _file and not the parameter, so a caller sets _file to the same name before the
// call, as Section and Load do. An empty result means that the error is already logged.
std::optional<Json> ConfigReader::ReadFile(const std::string& file) {
    std::optional<std::string> text = Engine::Assets::ReadText(file);
    if (!text) {
        Error("", "file not found");
        return std::nullopt;
    }
    // The throwing form of parse is used here because the exception's text goes into the message
    // and helps to find the place in the file.
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        Error("", fmt::format("not valid JSON ({0})", e.what()));
        return std::nullopt;
    }
}

// A section is an inline object or the name of a file beside the root file.
template <class F>
void ConfigReader::Section(const Json& root, const char* key, const std::string& path, F&& parse) {
    // An absent or null section is no error: parse is not called and the target keeps its
    // defaults. A reader that needs the section has to check for that itself.
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) {
        return;
    }
    // For an inline section the path carries on from the parent, as in "shopConfig.itemsData[0]".
    // For a section in its own file it starts empty again, because the message then names that
    // file.
    const std::string sectionPath = Join(path, key);
    if (it->is_object()) {
        parse(*it, sectionPath);
        return;
    }
    if (!it->is_string()) {
        Error(sectionPath, fmt::format("expected an object or a file name, found {0}", Shown(*it)));
        return;
    }
    // _file is replaced while the section's file is read, so that messages name it. The local copy
    // makes nested sections work: each level puts back the name it found.
    const std::string previous = _file;
    const std::string name = it->get<std::string>();
    // Refuses an empty name, one with a leading slash and one with two dots in a row anywhere in
    // it. A name with a folder, such as "shop/items.json", passes.
    if (name.find("..") != std::string::npos || name.empty() || name.front() == '/') {
        Error(sectionPath, fmt::format("{0} is not a file name beside the configuration", Shown(*it)));
        return;
    }
    // The name is taken relative to the folder of the file being read: "config/game.json" and
    // "shop.json" give "config/shop.json". If the current file has no slash, the name is used as
    // it is.
    const auto slash = previous.rfind('/');
    _file = (slash == std::string::npos ? std::string() : previous.substr(0, slash + 1)) + name;
    if (std::optional<Json> json = ReadFile(_file)) {
        if (json->is_object()) {
            parse(*json, std::string());
        } else {
            Error("", fmt::format("expected an object at the top, found {0}", KindOf(*json)));
        }
    }
    // Without this, later messages about the parent file would carry the section's name, and the
    // next section would be looked up relative to the wrong file.
    _file = previous;
}

// ---- lists ----

const Json* ConfigReader::ListMember(const Json& obj, const char* key, const std::string& path,
                                     const char* problem, bool nonEmpty) {
    // Absent, not a list, and empty where nonEmpty is set all give the same message, so the
    // caller's text has to fit each case. The returned pointer refers into obj and is valid only
    // as long as obj is.
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array() || (nonEmpty && it->empty())) {
        Error(Join(path, key), problem);
        return nullptr;
    }
    return &*it;
}

template <class Visit>
void ConfigReader::ForEachEntry(const Json& obj, const char* key, const std::string& path,
                                const char* problem, std::initializer_list<const char*> members,
                                Visit&& visit, bool nonEmpty) {
    // A null here means that ListMember has already logged the reason, so nothing more is
    // reported.
    const Json* list = ListMember(obj, key, path, problem, nonEmpty);
    if (list == nullptr) {
        return;
    }
    const std::string listPath = Join(path, key);
    // A bad entry does not end the walk; the rest are still visited. The index passed to visit is
    // the position in the file, so it also counts entries skipped before it: if entry 0 is no
    // object, the first visit gets 1.
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string p = At(listPath, i);
        if (!entry.is_object()) {
            Error(p, fmt::format("expected an object, found {0}", Shown(entry)));
            continue;
        }
        CheckMembers(entry, p, members);
        visit(entry, p, i);
    }
}

// An entry that logged any error is left out whole, so a half-read item never reaches the game.
template <class Read, class Keep>
void ConfigReader::ReadEntries(const Json& obj, const char* key, const std::string& path, const char* problem,
                               std::initializer_list<const char*> members, Read&& read, Keep&& keep) {
    ForEachEntry(obj, key, path, problem, members, [&](const Json& entry, const std::string& p, size_t) {
        // The error count is the test for a broken entry, so read may report through any helper
        // and need not return a status. With 2 errors before and one bad price inside, the count
        // is 3, and "entry left out" makes it 4. An entry dropped from an inner list raises the
        // count for the outer one as well. Warnings do not count.
        const size_t before = _errors.size();
        auto item = read(entry, p);
        if (_errors.size() != before) {
            Error(p, "entry left out");
            return;
        }
        // Runs for entries without errors alone, so whatever keep collects or compares holds no
        // half-read item.
        keep(std::move(item), p);
    });
}

// A key used twice only warns: the list's Load repairs the later item's key.
template <class Item, class Read>
std::vector<std::shared_ptr<Item>> ConfigReader::ReadKeyedEntries(const Json& obj, const std::string& path,
                                                                  const char* problem,
                                                                  std::initializer_list<const char*> members,
                                                                  Read&& read) {
    std::vector<std::shared_ptr<Item>> items;
    // Filled in the keep step, so a key counts as used only once its entry has been accepted. A
    // broken entry does not make a later one with the same key a duplicate.
    std::set<std::string> keys;
    ReadEntries(
        obj, "itemsData", path, problem, members,
        [&](const Json& entry, const std::string& p) {
            auto item = std::make_shared<Item>();
            std::string key;
            // The key is read here for every keyed list, so the read callbacks handle just the
            // members of their own kind. A missing or empty key is an error, and the entry is then
            // left out.
            Text(entry, "key", p, key, true);
            item->SetKey(key);
            read(entry, p, *item);
            return item;
        },
        [&](std::shared_ptr<Item> item, const std::string& p) {
            // insert reports false when the key is already in the set. The item is still added
            // below, because the list's Load needs it in order to repair its key. Order matters:
            // item is used for the message before it is moved away.
            if (!keys.insert(item->Key()).second) {
                Warning(Join(p, "key"),
                        fmt::format("\"{0}\" is used twice; the later item's key is repaired", item->Key()));
            }
            items.push_back(std::move(item));
        });
    return items;
}

// ---- scalars ----

bool ConfigReader::Int(const Json& obj, const char* key, const std::string& path, int32_t& out, int64_t min,
                       int64_t max) {
    // True means "no error", not "a value was read": an absent or null member also returns true
    // and leaves out as it was. The other scalar readers follow the same contract unless a member
    // is required.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        return true;
    }
    const std::string p = Join(path, key);
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        // Lets 3.0 pass, since its floor equals itself; 3.5 has the floor 3 and is refused.
        if (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>()) {
            // 3.0 is a whole number written with a point: accept it.
        } else {
            Error(p, fmt::format("{0} is not a whole number", Shown(*it)));
            return false;
        }
    }
    // The range is tested on the double before any conversion, as converting something like 1e30
    // to an integer first would be undefined. Callers should give limits that fit into int32_t,
    // because the cast below relies on them.
    const double value = it->get<double>();
    if (value < static_cast<double>(min) || value > static_cast<double>(max)) {
        Error(p, fmt::format("{0} is outside {1}..{2}", Shown(*it), min, max));
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

bool ConfigReader::Float(const Json& obj, const char* key, const std::string& path, float& out, double min,
                         double max) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        return true;
    }
    const std::string p = Join(path, key);
    if (!it->is_number()) {
        Error(p, fmt::format("{0} is not a number", Shown(*it)));
        return false;
    }
    // Both limits are inclusive, so a minimum of 0 lets 0 itself through; where that is not
    // wanted, the caller checks again, as ReadBoostItem does for time-limited boosts. The test is
    // made in double, before the value is narrowed to float.
    const double value = it->get<double>();
    if (value < min || value > max) {
        Error(p, fmt::format("{0} is outside {1}..{2}", Shown(*it), min, max));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ConfigReader::Text(const Json& obj, const char* key, const std::string& path, std::string& out,
                        bool required) {
    auto it = obj.find(key);
    // Null is treated like an absent member: fine for an optional text, an error for a required
    // one.
    if (it == obj.end() || it->is_null()) {
        if (required) {
            Error(Join(path, key), "is missing");
            return false;
        }
        return true;
    }
    if (!it->is_string()) {
        Error(Join(path, key), fmt::format("expected a text, found {0}", Shown(*it)));
        return false;
    }
    // The empty test comes after the assignment, so a required text that fails it has already
    // replaced the default. Callers rely on the logged error, not on out, to reject the entry. An
    // optional text may be empty.
    out = it->get<std::string>();
    if (required && out.empty()) {
        Error(Join(path, key), "must not be empty");
        return false;
    }
    return true;
}

// Checks the form of the name alone; nothing here looks the prefab up. LookOf later uses the same
// name as the key for the prefab's look.
bool ConfigReader::PrefabName(const Json& obj, const char* key, const std::string& path, Engine::Prefab& out,
                              bool required) {
    return Text(obj, key, path, out.name, required);
}

template <class E>
bool ConfigReader::Enum(const Json& obj, const char* key, const std::string& path, E& out, bool required) {
    auto it = obj.find(key);
    const std::string p = Join(path, key);
    if (it == obj.end() || it->is_null()) {
        if (required) {
            Error(p, "is missing");
            return false;
        }
        return true;
    }
    // Accepts either the exact name, with matching case, or the enumerator's number written as a
    // JSON integer. A number must equal a listed value, so no out-of-range integer is ever cast
    // into the enum. Failing both, the message lists the choices and out keeps its value.
    for (E value : EnumInfo<E>::Values) {
        if ((it->is_string() && it->get<std::string>() == EnumInfo<E>::Name(value)) ||
            (it->is_number_integer() && it->get<int64_t>() == static_cast<int64_t>(value))) {
            out = value;
            return true;
        }
    }
    // The type's own name, without its namespace.
    std::string_view typeName = EnumInfo<E>::TypeName;
    // Cuts after the last colon: in "Currencies::Currency" that is position 11, so the text from
    // 12 on, "Currency", remains. A name without a colon is kept whole.
    typeName = typeName.substr(typeName.rfind(':') == std::string_view::npos ? 0 : typeName.rfind(':') + 1);
    Error(p, fmt::format("{0} is not a {1} ({2})", Shown(*it), typeName, EnumChoices<E>()));
    return false;
}

bool ConfigReader::Vector(const Json& obj, const char* key, const std::string& path, Engine::Vector3& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        return true;
    }
    // The tests run left to right, so elements are touched only once the value is known to be a
    // list of exactly three. One wrong element refuses the whole vector; out is never partly
    // written.
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        Error(Join(path, key), fmt::format("expected three numbers [x, y, z], found {0}", Shown(*it)));
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

// Checks all parts of the price before giving up, so one run reports a bad currency and a bad
// amount together. out is written at the end, and only if every part was right; until then it
// keeps its former price. An absent optional price returns true without touching out.
bool ConfigReader::PriceValue(const Json& obj, const char* key, const std::string& path,
                              Currencies::Price& out, bool required) {
    auto it = obj.find(key);
    const std::string p = Join(path, key);
    if (it == obj.end() || it->is_null()) {
        if (required) {
            Error(p, "is missing");
            return false;
        }
        return true;
    }
    if (!it->is_object()) {
        Error(p, fmt::format("expected an object {{\"currency\", \"amount\"}}, found {0}", Shown(*it)));
        return false;
    }
    CheckMembers(*it, p, {"currency", "amount", "curr_Icon"});
    // The currency is optional: if the member is absent, Enum leaves this TapCoin in place and
    // reports success.
    Currencies::Currency currency = Currencies::Currency::TapCoin;
    bool ok = Enum(*it, "currency", p, currency);
    std::string amount;
    auto a = it->find("amount");
    if (a == it->end() || a->is_null()) {
        Error(Join(p, "amount"), "is missing");
        ok = false;
    } else if (a->is_number_integer() || a->is_number_unsigned()) {
        // Whole numbers may be written as JSON numbers; fractions must be texts so no binary float is
        // involved.
        amount = a->dump();
    } else if (a->is_string()) {
        amount = a->get<std::string>();
        // Tested here so that the Parse calls further down get a text already known to be a
        // number.
        if (!Engine::Decimal::TryParse(amount)) {
            Error(Join(p, "amount"), fmt::format("{0} is not a number", Shown(*a)));
            ok = false;
        }
    } else {
        Error(Join(p, "amount"), fmt::format("{0} is not a number text such as \"12.5\"", Shown(*a)));
        ok = false;
    }
    // ok stands first so that Parse runs only on an amount that was found and accepted; after a
    // missing amount the text would still be empty. Zero is allowed, "-1" is not.
    if (ok && Engine::Decimal::Parse(amount) < Engine::Decimal()) {
        Error(Join(p, "amount"), fmt::format("{0} must not be negative", Shown(*a)));
        ok = false;
    }
    std::string icon;
    // Text is on the left so that it runs even when ok is already false. The other way round, the
    // short circuit would skip it and a bad icon would go unreported.
    ok = Text(*it, "curr_Icon", p, icon) && ok;
    if (ok) {
        out = Currencies::Price(currency, amount, icon);
    }
    return ok;
}

// Takes either the id of a boost read by ReadBoosts or a boost written out in place. Entries that
// name the same id share one configuration object, while each inline boost gets its own. An absent
// member returns true with out unchanged, so callers that need a boost must test the pointer
// afterwards.
bool ConfigReader::BoostRef(const Json& obj, const char* key, const std::string& path,
                            std::shared_ptr<const Boosts::BoostItemConfig>& out) {
    auto it = obj.find(key);
    const std::string p = Join(path, key);
    if (it == obj.end() || it->is_null()) {
        return true;
    }
    if (it->is_string()) {
        auto found = _boosts.find(it->get<std::string>());
        if (found == _boosts.end()) {
            std::string known;
            // Lists the ids read so far, which shows a misspelling at once. "none" appears when
            // _boosts is empty, for example because the boosts section itself was not read.
            for (const auto& [id, boost] : _boosts) {
                known += known.empty() ? id : ", " + id;
            }
            Error(p,
                  fmt::format("{0} names no boost (known: {1})", Shown(*it), known.empty() ? "none" : known));
            return false;
        }
        out = found->second;
        return true;
    }
    if (it->is_object()) {
        auto boost = std::make_shared<Boosts::BoostItemConfig>();
        // ReadBoostItem has logged the details already, so no further error is added. out is set
        // only after success and never points to a half-read boost.
        if (!ReadBoostItem(*it, p, *boost)) {
            return false;
        }
        out = boost;
        return true;
    }
    Error(p, fmt::format("expected a boost id or a boost object, found {0}", Shown(*it)));
    return false;
}

// Has to be called after the prefab's name was read, since that name is the key under which the
// look is stored.
void ConfigReader::LookOf(const Json& obj, const std::string& path, const Engine::Prefab& prefab) {
    auto it = obj.find("look");
    if (it == obj.end()) {
        return;
    }
    std::vector<std::string> problems;
    Look look = ParseLook(*it, Join(path, "look"), problems);
    // ParseLook was given the path, so its problems are passed on with an empty one. They count as
    // errors: within ReadEntries, a bad look leaves out the whole entry.
    for (const std::string& problem : problems) {
        Error("", problem);
    }
    if (prefab.IsSet()) {
        // Assigning through the key means that the last look read for a prefab name replaces an
        // earlier one, whether it came from here or from ExtraLooks.
        _looks[prefab.name] = std::move(look);
    } else {
        Warning(Join(path, "look"), "a look without a prefab name is not used");
    }
}

// Reads looks listed by prefab name instead of beside an item. They share _looks with LookOf, so
// the order of calls decides who wins: ReadLevels and ReadCreatures call this first, so an item's
// own look replaces it, while ReadDrone calls it after LookOf and lets this list win.
void ConfigReader::ExtraLooks(const Json& obj, const std::string& path) {
    auto it = obj.find("looks");
    if (it == obj.end()) {
        return;
    }
    const std::string p = Join(path, "looks");
    if (!it->is_object()) {
        Error(p, fmt::format("expected an object of prefab name -> look, found {0}", Shown(*it)));
        return;
    }
    for (const auto& [name, value] : it->items()) {
        std::vector<std::string> problems;
        Look look = ParseLook(value, Join(p, name), problems);
        for (const std::string& problem : problems) {
            Error("", problem);
        }
        _looks[name] = std::move(look);
    }
}

// ---- sections ----

bool ConfigReader::ReadBoostItem(const Json& json, const std::string& path, Boosts::BoostItemConfig& out) {
    // Needed because ReadBoosts and ParseBoostItemConfig pass on whatever value they have;
    // BoostRef has checked for an object beforehand.
    if (!json.is_object()) {
        Error(path, fmt::format("expected an object, found {0}", Shown(json)));
        return false;
    }
    CheckMembers(json, path, {"name", "boost", "durationType", "durationTimeHours"});
    // The results of the readers below are not looked at one by one; the count tells at the end
    // whether any of them failed, and all their messages appear in one run.
    const size_t before = _errors.size();
    Text(json, "name", path, out._name, true);
    Enum(json, "boost", path, out._boost, true);
    Enum(json, "durationType", path, out._durationType, true);
    Float(json, "durationTimeHours", path, out._durationTimeHours, 0, 1e6);
    // Float lets 0 through, as a boost that lasts forever needs no duration. A time-limited one
    // with 0 hours is therefore refused separately, once both members have been read.
    if (out._durationType == Boosts::BoostDurationType::TimeLimit && out._durationTimeHours <= 0) {
        Error(Join(path, "durationTimeHours"), "a time-limited boost needs a duration above 0");
    }
    return _errors.size() == before;
}

void ConfigReader::ReadBoosts(const Json& json, const std::string& path) {
    CheckMembers(json, path, {"boosts"});
    const Json* list = ListMember(json, "boosts", path, "expected a list of boost configurations");
    if (list == nullptr) {
        return;
    }
    // Not ForEachEntry: an entry that is no object is also reported as left out.
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string p = At(Join(path, "boosts"), i);
        std::string id;
        // An id can be read from an object alone. For anything else id stays empty, and
        // ReadBoostItem reports the wrong kind.
        if (entry.is_object()) {
            Text(entry, "id", p, id, true);
        }
        auto boost = std::make_shared<Boosts::BoostItemConfig>();
        // ReadBoostItem is on the left so that it runs and reports its problems even when the id
        // is missing.
        if (!ReadBoostItem(entry, p, *boost) || id.empty()) {
            Error(p, "entry left out");
            continue;
        }
        // The first definition stays in force, and the second is reported as an error. Without
        // this test emplace would also keep the first, but silently.
        if (_boosts.count(id) != 0) {
            Error(Join(p, "id"), fmt::format("\"{0}\" is defined twice; the first one is used", id));
            continue;
        }
        _boosts.emplace(id, std::move(boost));
    }
}

void ConfigReader::ReadLevels(const Json& json, const std::string& path, Levels::LevelsOrderConfig& out) {
    CheckMembers(json, path, {"levels"});
    ExtraLooks(json, path);
    ForEachEntry(
        json, "levels", path, "expected a list of levels", {"levelName", "itemsList"},
        [&](const Json& entry, const std::string& p, size_t i) {
            // Unlike entries read through ReadEntries, a level is added below even if it logged
            // errors; its broken items alone are left out. Dropping it would shift the number of
            // every level after it.
            Levels::LevelConfig level;
            Text(entry, "levelName", p, level.levelName, true);
            const std::string itemsPath = Join(p, "itemsList");
            ReadEntries(
                entry, "itemsList", p, "expected a list of level items",
                {"type", "prefab", "name", "price", "preview"},
                [&](const Json& itemJson, const std::string& ip) {
                    Levels::LevelItemData item;
                    Enum(itemJson, "type", ip, item._type, true);
                    PrefabName(itemJson, "prefab", ip, item._prefab, true);
                    Text(itemJson, "name", ip, item._name, true);
                    PriceValue(itemJson, "price", ip, item._price);
                    Text(itemJson, "preview", ip, item._preview);
                    LookOf(itemJson, ip, item._prefab);
                    return item;
                },
                [&](Levels::LevelItemData item, const std::string&) {
                    level.itemsList.push_back(std::move(item));
                });
            // The progression finds an item by kind and level (the n-th of its kind), so each level needs
            // exactly one item of every kind; and rooms after the first come free with their level.
            for (Levels::LevelItemType kind : EnumInfo<Levels::LevelItemType>::Values) {
                // Counts the items that were kept. A bed with a bad price is thus reported more
                // than once: for the price, as an entry left out, and here as 0 items of its kind.
                size_t count = 0;
                for (const auto& item : level.itemsList) {
                    count += item.Type() == kind ? 1 : 0;
                }
                if (count != 1) {
                    Error(itemsPath, fmt::format("has {0} items of kind {1}; every level needs exactly one",
                                                 count, Levels::LevelItemTypeName(kind)));
                }
            }
            // The first level, index 0, may charge for its room. The message adds 1 to the index,
            // so index 1 is reported as level 2.
            if (i > 0) {
                for (const auto& item : level.itemsList) {
                    // An empty amount text is treated as free and must be ruled out before Parse
                    // sees it. Comparing as Decimal makes "0" and "0.0" equal, which comparing
                    // texts would not.
                    if (item.Type() == Levels::LevelItemType::Room && !item.Price().AmountText().empty() &&
                        Engine::Decimal::Parse(item.Price().AmountText()) != Engine::Decimal()) {
                        Error(itemsPath,
                              fmt::format("the room of level {0} must cost 0 (it comes with the level)",
                                          i + 1));
                    }
                }
            }
            out._levels.push_back(std::move(level));
        });
}

// Reads what characters and pets have in common. The result is true in every case; failures show
// in the growth of _errors, which ReadEntries checks. The prefab is read first because LookOf
// needs its name.
bool ConfigReader::ReadCreature(const Json& json, const std::string& path, Creatures::Creature& out) {
    PrefabName(json, "prefab", path, out._prefab, true);
    Text(json, "name", path, out._name, true);
    Int(json, "opensOnLevel", path, out._opensOnLevel, 0, 10000);
    PriceValue(json, "price", path, out._price);
    Text(json, "preview", path, out._preview);
    LookOf(json, path, out._prefab);
    return true;
}

void ConfigReader::ReadCreatures(const Json& json, const std::string& path, Creatures::CreaturesConfig& out) {
    CheckMembers(json, path, {"characters", "pets"});
    ExtraLooks(json, path);
    // Characters and pets: creatures told apart by a value of their kind, each value listed once.
    auto readKind = [&]<class C, class K>(const char* key, const char* kindKey, std::vector<C>& list,
                                          K C::*kind, auto&& nameOf, auto&& check) {
        // The member pointer kind lets one body serve both lists: it reads, checks and compares
        // the character of one type and the pet of the other.
        ReadEntries(
            json, key, path, "expected a list",
            {"prefab", "name", "opensOnLevel", "price", "preview", kindKey},
            [&](const Json& entry, const std::string& p) {
                C creature;
                ReadCreature(entry, p, creature);
                Enum(entry, kindKey, p, creature.*kind, true);
                check(creature.*kind, Join(p, kindKey));
                // list holds just the creatures kept so far, so a broken entry does not block a
                // later one of the same kind. When two valid entries share a kind, the error makes
                // ReadEntries leave out the later one.
                for (const C& other : list) {
                    if (other.*kind == creature.*kind) {
                        Error(Join(p, kindKey), fmt::format("{0} is listed twice", nameOf(other.*kind)));
                    }
                }
                return creature;
            },
            [&](C creature, const std::string&) { list.push_back(std::move(creature)); });
    };
    readKind("characters", "character", out._characters, &Creatures::CharacterCreature::_character,
             Creatures::CharacterName, [](Creatures::Character, const std::string&) {});
    readKind("pets", "pet", out._pets, &Creatures::PetCreature::_pet, Creatures::PetName,
             [&](Creatures::Pet pet, const std::string& p) {
                 // None is in the table of pet values, so Enum accepts it; this extra test is what
                 // keeps it out of the list. Characters have no such value, and their check is
                 // empty.
                 if (pet == Creatures::Pet::None) {
                     Error(p, "None is no pet");
                 }
             });
}

void ConfigReader::ReadShop(const Json& json, const std::string& path, Shop::ShopConfig& out) {
    CheckMembers(json, path, {"itemsData"});
    // Load gets the finished items in file order, with those that logged an error already removed,
    // and repairs keys used twice.
    out.Load(ReadKeyedEntries<Shop::ShopItemData>(
        json, path, "expected a list of shop items",
        {"key", "itemViewType", "title", "description", "icon", "price", "boost", "gem", "tapCoins"},
        [&](const Json& entry, const std::string& p, Shop::ShopItemData& item) {
            Enum(entry, "itemViewType", p, item._itemViewType);
            Text(entry, "title", p, item._title, true);
            Text(entry, "description", p, item._description);
            Text(entry, "icon", p, item._icon);
            // The checks inside are skipped for a price that failed, since _price was then not
            // written. They do run when the price is absent, on the price the item started with.
            if (PriceValue(entry, "price", p, item._price)) {
                // Tokens are paid whole.
                const Engine::Decimal amount = item._price.Amount();
                // Truncating "2.5" gives 2, which differs, so the price is refused; "3" stays
                // equal and passes.
                if (Engine::Decimal::Truncate(amount) != amount) {
                    Error(Join(Join(p, "price"), "amount"),
                          fmt::format("\"{0}\" is not a whole number of tokens", item._price.AmountText()));
                }
                if (item._price.Currency() == Currencies::Currency::TapCoin) {
                    Error(Join(Join(p, "price"), "currency"),
                          "shop items are paid in tokens (Gem or GemRuxo)");
                }
            }
            // An id here is found only if the boosts section has been read before the shop, which
            // ReadGlobal sees to.
            BoostRef(entry, "boost", p, item._boost);
            // "gem": {"gems": n} and "tapCoins": {"tapCoins": n}: an object holding one whole number.
            auto count = [&]<class C>(const char* key, const char* countKey, int32_t C::*value,
                                      auto& target) {
                // An absent or null member leaves target alone, so an item need not contain gems
                // or coins. C follows from the member pointer, which lets the same steps fill both
                // types.
                auto it = entry.find(key);
                if (it == entry.end() || it->is_null()) {
                    return;
                }
                const std::string countPath = Join(p, key);
                if (!it->is_object()) {
                    Error(countPath,
                          fmt::format("expected an object {{\"{0}\": n}}, found {1}", countKey, Shown(*it)));
                    return;
                }
                auto config = std::make_shared<C>();
                CheckMembers(*it, countPath, {countKey});
                // A count below 0 is an error. target is set regardless, which does no harm: the
                // logged error makes ReadEntries drop the whole item.
                Int(*it, countKey, countPath, (*config).*value, 0);
                target = config;
            };
            count("gem", "gems", &Boosts::GemItemConfig::_gems, item._gem);
            count("tapCoins", "tapCoins", &Boosts::TapCoinsItemConfig::_tapCoins, item._tapCoins);
        }));
}

void ConfigReader::ReadDrone(const Json& json, const std::string& path, DropLoot::DroneSettings& out) {
    CheckMembers(json, path,
                 {"dronePrefab", "spawnIntervalSeconds", "spawnProbPercent", "minLifeTimeSeconds",
                  "maxLifeTimeSeconds", "droneFlySpeed", "flyRadius", "flyHeight", "propellersRotationSpeed",
                  "propellersRotationMaxSpeed", "flyoutPosition", "flyoutSpeed", "flyoutDelay"});
    PrefabName(json, "dronePrefab", path, out._dronePrefab, true);
    // Must follow the line above, as the look is stored under the drone prefab's name.
    LookOf(json, path, out._dronePrefab);
    ExtraLooks(json, path);
    // The lower limit of 0.1 keeps the interval above zero. The chance on the next line is a whole
    // percentage from 0 to 100.
    Float(json, "spawnIntervalSeconds", path, out._spawnIntervalSeconds, 0.1, 1e6);
    Int(json, "spawnProbPercent", path, out._spawnProbPercent, 0, 100);
    Float(json, "minLifeTimeSeconds", path, out._minLifeTimeSeconds, 0, 1e6);
    Float(json, "maxLifeTimeSeconds", path, out._maxLifeTimeSeconds, 0, 1e6);
    Float(json, "droneFlySpeed", path, out._droneFlySpeed, 0, 1e3);
    Float(json, "flyRadius", path, out._flyRadius, 0, 1e3);
    Float(json, "flyHeight", path, out._flyHeight, -1e3, 1e3);
    Float(json, "propellersRotationSpeed", path, out._propellersRotationSpeed);
    Float(json, "propellersRotationMaxSpeed", path, out._propellersRotationMaxSpeed);
    Vector(json, "flyoutPosition", path, out._flyoutPosition);
    Float(json, "flyoutSpeed", path, out._flyoutSpeed, 0, 1e3);
    Float(json, "flyoutDelay", path, out._flyoutDelay, 0, 1e3);
    // Compared after both were read, so a single given value is checked against the other's
    // default. The error is logged and the two are exchanged: a minimum of 30 and a maximum of 10
    // become 10 and 30, so later code gets an ordered pair.
    if (out._minLifeTimeSeconds > out._maxLifeTimeSeconds) {
        Error(Join(path, "minLifeTimeSeconds"), "must not exceed maxLifeTimeSeconds");
        std::swap(out._minLifeTimeSeconds, out._maxLifeTimeSeconds);
    }
}

void ConfigReader::ReadDropLoot(const Json& json, const std::string& path, DropLoot::DropLootConfig& out) {
    CheckMembers(json, path,
                 {"droneSettings", "gemsLootProbWeight", "investmentsX30LootProbWeight",
                  "investemtnsX600ProbWeight", "minPackageSeconds", "maxPackageSeconds", "minPackageCoins",
                  "gemDropsLimit", "gemsOverLimitBoost", "x600Boost", "x30Boost"});
    ExtraLooks(json, path);
    // Read directly and not through Section, so the settings must be an object in place; a file
    // name is not accepted here. Their absence is an error because the drop loot needs them.
    if (auto drone = json.find("droneSettings"); drone != json.end() && drone->is_object()) {
        ReadDrone(*drone, Join(path, "droneSettings"), out._droneSettings);
    } else {
        Error(Join(path, "droneSettings"), "is missing");
    }
    Float(json, "gemsLootProbWeight", path, out._gemsLootProbWeight, 0, 1e6);
    Float(json, "investmentsX30LootProbWeight", path, out._investmentsX30LootProbWeight, 0, 1e6);
    Float(json, "investemtnsX600ProbWeight", path, out._investemtnsX600ProbWeight, 0, 1e6);
    // Each weight read from the file is at least 0, so with such values the sum is 0 only if all
    // three are: 0, 0, 5 passes and 0, 0, 0 fails.
    if (out._gemsLootProbWeight + out._investmentsX30LootProbWeight + out._investemtnsX600ProbWeight <= 0) {
        Error(path, "the loot needs at least one positive weight");
    }
    Float(json, "minPackageSeconds", path, out._minPackageSeconds, 0, 1e6);
    Float(json, "maxPackageSeconds", path, out._maxPackageSeconds, 0, 1e6);
    // Equal limits are allowed. The problem is reported but the values stay as they are, unlike
    // the swap in ReadDrone.
    if (out._maxPackageSeconds < out._minPackageSeconds) {
        Error(Join(path, "maxPackageSeconds"),
              fmt::format("must be at least minPackageSeconds ({0})", out._minPackageSeconds));
    }
    Int(json, "minPackageCoins", path, out._minPackageCoins, 0);
    Int(json, "gemDropsLimit", path, out._gemDropsLimit, 0);
    BoostRef(json, "gemsOverLimitBoost", path, out._gemsOverLimitBoost);
    BoostRef(json, "x600Boost", path, out._x600Boost);
    BoostRef(json, "x30Boost", path, out._x30Boost);
    // BoostRef accepts an absent member, so presence is tested here, on the pointer. A reference
    // that failed also leaves it null and is reported a second time as missing. The type must
    // match, since each of the two slots stands for one particular boost.
    auto expect = [&](const std::shared_ptr<const Boosts::BoostItemConfig>& boost, const char* key,
                      Boosts::BoostType type) {
        if (!boost) {
            Error(Join(path, key), "is missing");
        } else if (boost->BoostType() != type) {
            Error(Join(path, key),
                  fmt::format("is a {0} boost; expected {1}", Boosts::BoostTypeName(boost->BoostType()),
                              Boosts::BoostTypeName(type)));
        }
    };
    expect(out._x600Boost, "x600Boost", Boosts::BoostType::InvestmentsX600);
    expect(out._x30Boost, "x30Boost", Boosts::BoostType::InvestmentsX30);
    // Any type of boost is allowed in this slot, so presence is all that is tested.
    if (!out._gemsOverLimitBoost) {
        Error(Join(path, "gemsOverLimitBoost"), "is missing");
    }
}

void ConfigReader::ReadCamera(const Json& json, const std::string& path, Camera::PlayerCameraConfig& out) {
    CheckMembers(json, path,
                 {"xRotationSpeed", "yRotationSpeed", "minCameraAngle", "maxCameraAngle", "zoomSpeed",
                  "minZoom", "maxZoom"});
    Float(json, "xRotationSpeed", path, out._xRotationSpeed);
    Float(json, "yRotationSpeed", path, out._yRotationSpeed);
    Float(json, "minCameraAngle", path, out._minCameraAngle, -90, 90);
    Float(json, "maxCameraAngle", path, out._maxCameraAngle, -90, 90);
    Float(json, "zoomSpeed", path, out._zoomSpeed);
    Float(json, "minZoom", path, out._minZoom);
    Float(json, "maxZoom", path, out._maxZoom);
    // Both pairs are compared once every member has been read. A file that sets just one side is
    // checked against the default of the other, so raising minZoom alone can fail. Equal values
    // pass.
    if (out._minCameraAngle > out._maxCameraAngle) {
        Error(Join(path, "minCameraAngle"), "must not exceed maxCameraAngle");
    }
    if (out._minZoom > out._maxZoom) {
        Error(Join(path, "minZoom"), "must not exceed maxZoom");
    }
}

void ConfigReader::ReadSounds(const Json& json, const std::string& path, Sound::SoundsConfig& out) {
    CheckMembers(json, path, {"sounds"});
    // Sounds are added in file order; a type may appear more than once, as no check for duplicates
    // is made.
    ReadEntries(
        json, "sounds", path, "expected a list of sounds", {"soundType", "audioClip"},
        [&](const Json& entry, const std::string& p) {
            Sound::SoundItem item;
            Enum(entry, "soundType", p, item.soundType, true);
            Text(entry, "audioClip", p, item.audioClip, true);
            return item;
        },
        [&](Sound::SoundItem item, const std::string&) { out._sounds.push_back(std::move(item)); });
}

void ConfigReader::ReadInput(const Json& json, const std::string& path, Input::InputServiceSettings& out) {
    // Names are matched letter by letter, so a file has to write "zoomMulitplier" exactly as it
    // stands here. The spelling must be the same in this list and in the read below; changing just
    // one of them would draw a warning or leave the value unread.
    CheckMembers(json, path, {"minDragDistanceInches", "defaultDPI", "zoomMulitplier"});
    Float(json, "minDragDistanceInches", path, out._minDragDistanceInches, 0, 100);
    // The minimum of 1 keeps this value from being zero or negative.
    Float(json, "defaultDPI", path, out._defaultDPI, 1, 10000);
    Float(json, "zoomMulitplier", path, out._zoomMulitplier);
}

void ConfigReader::ReadCharacter(const Json& json, const std::string& path,
                                 Creatures::CharacterSettings& out) {
    CheckMembers(json, path, {"quickTapping"});
    Float(json, "quickTapping", path, out._quickTapping, 0, 1000);
}

void ConfigReader::ReadInvestments(const Json& json, const std::string& path,
                                   PassiveEarning::InvestmentsConfig& out) {
    CheckMembers(json, path, {"itemsData"});
    out.Load(ReadKeyedEntries<PassiveEarning::InvestmentItem>(
        json, path, "expected a list of investments", {"key", "title", "image", "investmentLevels"},
        [&](const Json& entry, const std::string& p, PassiveEarning::InvestmentItem& item) {
            Text(entry, "title", p, item.title, true);
            Text(entry, "image", p, item.image);
            // A level cannot simply be left out (levels are numbered by position): the whole item goes.
            ForEachEntry(
                entry, "investmentLevels", p, "expected a list of at least one level",
                {"price", "tapCoinsPerSecond"},
                [&](const Json& levelJson, const std::string& lp, size_t) {
                    // A bad level is still added, which has no effect in the end: its error raises
                    // the count that ReadEntries compares, and the investment goes as a whole. The
                    // list must hold at least one level, so an empty one drops the item too.
                    PassiveEarning::InvestmentItemLevelData level;
                    PriceValue(levelJson, "price", lp, level.price);
                    Float(levelJson, "tapCoinsPerSecond", lp, level.tapCoinsPerSecond, 0, 1e30);
                    item.investmentLevels.push_back(std::move(level));
                },
                /*nonEmpty=*/true);
        }));
}

void ConfigReader::ReadPassiveEarning(const Json& json, const std::string& path,
                                      PassiveEarning::PassiveEarningSettings& out) {
    CheckMembers(json, path, {"updateIntervalSeconds", "investmentsConfig"});
    Float(json, "updateIntervalSeconds", path, out._updateIntervalSeconds, 0.01, 3600);
    // A section inside a section: it may again be an object or a file name. The name is taken
    // relative to the file now being read, which is the one for passiveEarningSettings if that
    // section has its own.
    Section(json, "investmentsConfig", path, [&](const Json& section, const std::string& p) {
        ReadInvestments(section, p, out._investmentsConfig);
    });
}

void ConfigReader::ReadWelcomeBack(const Json& json, const std::string& path,
                                   WelcomeBack::WelcomeBackBonusSettings& out) {
    CheckMembers(json, path,
                 {"minTimeMinutes", "maxTimeMinutes", "minEarning", "maxEarning", "investmentsPercent",
                  "investmentsMaxHours"});
    Int(json, "minTimeMinutes", path, out._minTimeMinutes, 0);
    Int(json, "maxTimeMinutes", path, out._maxTimeMinutes, 0);
    Int(json, "minEarning", path, out._minEarning, 0);
    Int(json, "maxEarning", path, out._maxEarning, 0);
    Int(json, "investmentsPercent", path, out._investmentsPercent, 0, 100);
    // The limit is 24 * 365 = 8760 hours, the length of one year.
    Int(json, "investmentsMaxHours", path, out._investmentsMaxHours, 0, 24 * 365);
    // The bonus interpolates between the two times, dividing by their difference.
    if (out._minTimeMinutes >= out._maxTimeMinutes) {
        Error(Join(path, "maxTimeMinutes"),
              fmt::format("must be above minTimeMinutes ({0})", out._minTimeMinutes));
        // Besides the error, the value is corrected so that the difference is not zero: 60 and 60
        // become 60 and 61, a difference of 1.
        out._maxTimeMinutes = out._minTimeMinutes + 1;
    }
}

void ConfigReader::ReadReinvestment(const Json& json, const std::string& path,
                                    Reinvestment::ReinvestmentSettings& out) {
    CheckMembers(json, path, {"reinvestmentBoost", "overallBonusPercent"});
    BoostRef(json, "reinvestmentBoost", path, out._reinvestmentBoost);
    Int(json, "overallBonusPercent", path, out._overallBonusPercent, 0, 100000);
    // A missing boost is an error, while one of another type just draws a warning and stays in
    // use. ReadDropLoot is stricter and treats a wrong type as an error.
    if (!out._reinvestmentBoost) {
        Error(Join(path, "reinvestmentBoost"), "is missing");
    } else if (out._reinvestmentBoost->BoostType() != Boosts::BoostType::Reinvestment) {
        Warning(Join(path, "reinvestmentBoost"),
                fmt::format("is a {0} boost; expected Reinvestment",
                            Boosts::BoostTypeName(out._reinvestmentBoost->BoostType())));
    }
}

void ConfigReader::ReadBonusesView(const Json& json, const std::string& path,
                                   UI::Bonuses::BonusesViewSettings& out) {
    CheckMembers(json, path,
                 {"gemsBonusPrefab", "textBonusPrefab", "moveAnimHeight", "moveAnimHeightOffset",
                  "moveAnimTime", "moveAnimCurve"});
    PrefabName(json, "gemsBonusPrefab", path, out._gemsBonusPrefab);
    PrefabName(json, "textBonusPrefab", path, out._textBonusPrefab);
    Float(json, "moveAnimHeight", path, out._moveAnimHeight);
    Float(json, "moveAnimHeightOffset", path, out._moveAnimHeightOffset);
    // The minimum of 0.001 keeps the animation time above zero.
    Float(json, "moveAnimTime", path, out._moveAnimTime, 0.001, 3600);
    if (auto curve = json.find("moveAnimCurve"); curve != json.end() && !curve->is_null()) {
        // Collected apart from the settings, so one malformed pair refuses the whole curve and the
        // default curve stays. A curve such as [[0, 0], [1, 1]] gives two keys.
        std::vector<Utils::EasingCurve::Key> keys;
        bool ok = curve->is_array();
        if (ok) {
            for (const Json& key : *curve) {
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
                    ok = false;
                    break;
                }
                keys.push_back({key[0].get<float>(), key[1].get<float>()});
            }
        }
        if (ok) {
            out._moveAnimCurve = Utils::EasingCurve(std::move(keys));
        } else {
            Error(Join(path, "moveAnimCurve"),
                  fmt::format("expected a list of [time, value] pairs, found {0}", Shown(*curve)));
        }
    }
}

void ConfigReader::ReadTapVisualization(const Json& json, const std::string& path,
                                        TapVisualization::TapVisualizationSettings& out) {
    CheckMembers(json, path, {"minCoinsEmission", "maxCoinsEmission", "maxTapsCount", "tapsCheckIntervalMM"});
    Float(json, "minCoinsEmission", path, out._minCoinsEmission, 0, 1e6);
    Float(json, "maxCoinsEmission", path, out._maxCoinsEmission, 0, 1e6);
    // Both whole numbers start at 1, so neither a count nor an interval of zero can come from the
    // file.
    Int(json, "maxTapsCount", path, out._maxTapsCount, 1, 100000);
    Int(json, "tapsCheckIntervalMM", path, out._tapsCheckIntervalMM, 1, 60000);
}

void ConfigReader::ReadGlobal(const Json& root, GlobalConfig& config) {
    // Every member read from the root below must be named here. The goals are absent from the list
    // because Load gets them from their own reader.
    CheckMembers(
        root, "",
        {"boosts", "targetFrameRate", "tapsPerHoldPerSecond", "levelsOrderConfig", "creaturesConfig",
         "shopConfig", "dropLootConfig", "cameraModuleConfig", "soundsConfig", "inputServiceSettings",
         "characterSettings", "passiveEarningSettings", "offlineEarningsSettings", "reinvestmentSettings",
         "bonusesViewSettings", "tapVisualizationSettings", "petLevelBonusPercent"});
    // Boosts first: the other sections refer to them by id.
    Section(root, "boosts", "", [&](const Json& json, const std::string& p) { ReadBoosts(json, p); });
    Int(root, "targetFrameRate", "", config._targetFrameRate, 1, 1000);
    // Hold earning waits 1 / TapsPerHoldPerSecond seconds between credits.
    Int(root, "tapsPerHoldPerSecond", "", config._tapsPerHoldPerSecond, 1, 1000);
    Float(root, "petLevelBonusPercent", "", config._petLevelBonusPercent, 0, 100000);

    // The same pattern serves this and the next five sections: create the object, let Section fill
    // it, then hand it to the config. The object is assigned even if the section is absent or
    // broken, so these pointers are not null after ReadGlobal and point to default contents at
    // worst.
    auto levels = std::make_shared<Levels::LevelsOrderConfig>();
    Section(root, "levelsOrderConfig", "",
            [&](const Json& j, const std::string& p) { ReadLevels(j, p, *levels); });
    config._levelsOrderConfig = levels;
    auto creatures = std::make_shared<Creatures::CreaturesConfig>();
    Section(root, "creaturesConfig", "",
            [&](const Json& j, const std::string& p) { ReadCreatures(j, p, *creatures); });
    config._creaturesConfig = creatures;
    auto shop = std::make_shared<Shop::ShopConfig>();
    Section(root, "shopConfig", "", [&](const Json& j, const std::string& p) { ReadShop(j, p, *shop); });
    config._shopConfig = shop;
    auto drops = std::make_shared<DropLoot::DropLootConfig>();
    Section(root, "dropLootConfig", "",
            [&](const Json& j, const std::string& p) { ReadDropLoot(j, p, *drops); });
    config._dropLootConfig = drops;
    auto camera = std::make_shared<Camera::PlayerCameraConfig>();
    Section(root, "cameraModuleConfig", "",
            [&](const Json& j, const std::string& p) { ReadCamera(j, p, *camera); });
    config._cameraModuleConfig = camera;
    auto sounds = std::make_shared<Sound::SoundsConfig>();
    Section(root, "soundsConfig", "",
            [&](const Json& j, const std::string& p) { ReadSounds(j, p, *sounds); });
    config._soundsConfig = sounds;

    // From here on the settings are members of the config itself and are filled in place; a
    // section that is absent leaves them at their defaults.
    Section(root, "inputServiceSettings", "",
            [&](const Json& j, const std::string& p) { ReadInput(j, p, config._inputServiceSettings); });
    Section(root, "characterSettings", "",
            [&](const Json& j, const std::string& p) { ReadCharacter(j, p, config._characterSettings); });
    Section(root, "passiveEarningSettings", "", [&](const Json& j, const std::string& p) {
        ReadPassiveEarning(j, p, config._passiveEarningSettings);
    });
    Section(root, "offlineEarningsSettings", "", [&](const Json& j, const std::string& p) {
        ReadWelcomeBack(j, p, config._offlineEarningsSettings);
    });
    Section(root, "reinvestmentSettings", "", [&](const Json& j, const std::string& p) {
        ReadReinvestment(j, p, config._reinvestmentSettings);
    });
    Section(root, "bonusesViewSettings", "",
            [&](const Json& j, const std::string& p) { ReadBonusesView(j, p, config._bonusesViewSettings); });
    Section(root, "tapVisualizationSettings", "", [&](const Json& j, const std::string& p) {
        ReadTapVisualization(j, p, config._tapVisualizationSettings);
    });
}

// ---- entry points ----

ConfigLoadResult ConfigReader::Load(std::string_view rootFile) {
    // The reader lives for this one load, so messages, boosts and looks from an earlier load
    // cannot mix with these.
    ConfigReader reader{std::string(rootFile)};
    auto config = std::make_shared<GlobalConfig>();
    if (std::optional<Json> root = reader.ReadFile(reader._file)) {
        if (root->is_object()) {
            reader.ReadGlobal(*root, *config);
            // The goals reader is given neither this reader nor its lists, so this call adds
            // nothing to result.errors. It runs only when the root file was readable and held an
            // object.
            config->_goalsConfig = GoalsConfigReader::Load();
        } else {
            reader.Error("", fmt::format("expected an object at the top, found {0}", KindOf(*root)));
        }
    }
    // The config is set even when the root file could not be read; it then holds the built-in
    // values, so callers tell failure by the errors and not by a null pointer.
    ConfigLoadResult result;
    result.config = config;
    result.errors = std::move(reader._errors);
    result.warnings = std::move(reader._warnings);
    result.looks = std::move(reader._looks);
    return result;
}

std::shared_ptr<const GlobalConfig> ConfigReader::LoadGameConfig() {
    ConfigLoadResult result = Load();
    // This is the step that Load leaves out: the looks become visible to the rest of the game
    // through LookLibrary. Calling Load alone returns them without registering anything.
    for (auto& [name, look] : result.looks) {
        LookLibrary::Set(name, look);
    }
    // Errors do not stop the start. Each was logged when it was found, so this line adds just the
    // total.
    if (!result.errors.empty()) {
        Engine::Log::ErrorFormat("Configuration: {0} problem(s) found; the game starts with what is valid",
                                 result.errors.size());
    }
    return result.config;
}

// Reads one boost from a text instead of a file; "(text)" takes the place of the file name in
// messages. A value that is not an object is refused by ReadBoostItem. Null means failure, and the
// reasons are in the log, since the reader's lists end with it.
std::shared_ptr<Boosts::BoostItemConfig> ConfigReader::ParseBoostItemConfig(std::string_view jsonText) {
    ConfigReader reader{"(text)"};
    Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) {
        reader.Error("", "not valid JSON");
        return nullptr;
    }
    auto boost = std::make_shared<Boosts::BoostItemConfig>();
    return reader.ReadBoostItem(json, "", *boost) ? boost : nullptr;
}

std::shared_ptr<Currencies::Price> ConfigReader::ParsePrice(std::string_view jsonText) {
    ConfigReader reader{"(text)"};
    Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) {
        reader.Error("", "not valid JSON");
        return nullptr;
    }
    // PriceValue looks its value up by key, so the parsed price is wrapped in an object under
    // "price". A wrong amount is therefore reported as "(text): price.amount". The text null
    // counts as an absent price and gives a Price with its initial contents.
    Json holder = Json::object();
    holder["price"] = json;
    auto price = std::make_shared<Currencies::Price>();
    return reader.PriceValue(holder, "price", "", *price) ? price : nullptr;
}

}  // namespace Brisko::Content
