/*
 * Describes small records by field tables and checks what a JSON reader and writer make of them. A
 * record's static JsonFields lists its members with their rules; the reader walks that table,
 * fills the record in place and collects errors and warnings, each led by file name and member
 * path, while ToJson writes from the same table. Most tests compare the whole list of messages, so
 * their order counts as well as their wording. The later tests add hooks, base classes, embedded
 * parts and parts kept in other files.
 */
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Engine::Json;
using Engine::JsonBadEntries;
using Engine::JsonField;
using Engine::JsonReader;
using Engine::JsonScope;
using Engine::JsonTable;
using Engine::JsonWording;

// The values leave a gap on purpose of the cases: Cone is third in the list but has the value 5,
// so writing a position instead of the value would show. 3 lies inside the gap and has to be
// refused.
enum class Shape { Box = 0, Ball = 1, Cone = 5 };
// Code in Engine can find this only through the namespace of its argument, so it has to stay
// beside Shape. The parameter has no name because only its type is used.
constexpr auto EnumNamesOf(Shape) {
    return Engine::MakeEnumNames<Shape>("Shape",
                                        {{Shape::Box, "Box"}, {Shape::Ball, "Ball"}, {Shape::Cone, "Cone"}});
}

// The defaults are what a test sees when a member is absent or refused: "part" and 1. Changing
// them changes expected values in several tests below.
struct Part {
    std::string label = "part";
    int count = 1;

    static constexpr auto JsonFields() {
        return JsonTable(JsonField("label", &Part::label).Required(),
                         JsonField("count", &Part::count).Range(0, 9));
    }
    // Compares label and count, which also lets whole vectors of Part be compared.
    bool operator==(const Part&) const = default;
};

// A record with members of every kind, private as a real one's are.
class Sample {
public:
    // The order here is the order of the written text and of the reported errors, whatever the
    // order in the file being read. JsonGroup places low and high in a nested "limits" object
    // although they are plain members of the class.
    static constexpr auto JsonFields() {
        return JsonTable(
            JsonField("name", &Sample::_name), JsonField("ratio", &Sample::_ratio).Range(0, 1),
            JsonField("on", &Sample::_on), JsonField("shape", &Sample::_shape),
            JsonField("size", &Sample::_size), JsonField("big", &Sample::_big),
            JsonField("part", &Sample::_part), JsonField("parts", &Sample::_parts),
            JsonField("shapes", &Sample::_shapes), JsonField("shared", &Sample::_shared),
            Engine::JsonGroup("limits", JsonField("low", &Sample::_low), JsonField("high", &Sample::_high)));
    }

    std::string _name = "sample";
    float _ratio = 0.5f;
    bool _on = false;
    Shape _shape = Shape::Box;
    Engine::Vector3 _size{1, 2, 3};
    // Needs 64 bits: the round trip uses 5000000000, more than a 32-bit integer can hold.
    int64_t _big = 0;
    Part _part;
    std::vector<Part> _parts;
    std::vector<Shape> _shapes;
    // Null until read, so a refused value can be told from a default Part.
    std::shared_ptr<const Part> _shared;
    // Grouped in the file under "limits".
    int _low = 0;
    int _high = 0;
};

struct Read {
    Sample sample;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Reads a text into a fresh Sample and returns it with the reader's messages. A text that is not a
// JSON object yields no value from ParseObject, so the sample then keeps its defaults and only the
// errors tell what happened.
Read ReadSample(const std::string& text, JsonWording wording = {}) {
    Engine::LogCapture log;
    JsonReader reader("sample.json", wording);
    Read result;
    if (std::optional<Json> json = reader.ParseObject(text)) {
        reader.Read(*json, result.sample);
    }
    result.errors = reader.Errors();
    result.warnings = reader.Warnings();
    // The reader both stores and logs an error; this checks for all callers that each stored one
    // also reached the log. The capture is therefore opened before the reader is made.
    for (const std::string& error : result.errors) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
    }
    return result;
}

// One table writes the members in its order and reads them back.
TEST(FieldTableTest, OneTableWritesAndReadsBack) {
    Sample sample;
    sample._name = "x";
    sample._ratio = 0.25f;
    sample._on = true;
    sample._shape = Shape::Cone;
    sample._big = 5000000000;
    sample._parts = {{"a", 2}, {"b", 3}};
    sample._shapes = {Shape::Ball, Shape::Cone};
    sample._shared = std::make_shared<Part>(Part{"s", 4});
    // Only high is set, yet the group is written in full, with low as 0. In the same way the
    // untouched part appears with its defaults.
    sample._high = 8;
    const std::string text = Engine::ToJson(sample).dump();
    EXPECT_EQ(
        text,
        R"({"name":"x","ratio":0.25,"on":true,"shape":5,"size":[1.0,2.0,3.0],"big":5000000000,)"
        R"("part":{"label":"part","count":1},"parts":[{"label":"a","count":2},{"label":"b","count":3}],)"
        R"("shapes":[1,5],"shared":{"label":"s","count":4},"limits":{"low":0,"high":8}})");
    const Read back = ReadSample(text);
    EXPECT_TRUE(back.errors.empty());
    // Sample has no comparison of its own, so the members read back are compared by writing them
    // again.
    EXPECT_EQ(Engine::ToJson(back.sample).dump(), text);
}

// Absent members and null keep the defaults, unknown ones are passed over; each wrong member is reported with
// its path and keeps its value while the others are read.
TEST(FieldTableTest, EachBadMemberIsReportedAndKeepsItsValue) {
    struct Case {
        std::string json;
        std::vector<std::string> errors;
    };
    // Errors begin with the name given to the reader, then the member's path.
    const std::string f = "sample.json: ";
    const std::vector<Case> cases = {
        {R"({"name": null, "later": {"a": 1}})", {}},
        {R"({"ratio": 2})", {f + "ratio: 2 is outside 0..1"}},
        {R"({"ratio": "half"})", {f + R"(ratio: "half" is not a number)"}},
        {R"({"name": 5})", {f + "name: 5 is not a text"}},
        {R"({"on": "yes"})", {f + R"(on: "yes" is not true or false)"}},
        {R"({"shape": "Star"})", {f + R"(shape: "Star" is not a Shape (Box, Ball, Cone))"}},
        {R"({"shape": 3})", {f + "shape: 3 is not a Shape (Box, Ball, Cone)"}},
        {R"({"size": [1, 2]})", {f + "size: expected three numbers [x, y, z], found [1,2]"}},
        {R"({"big": 1.5})", {f + "big: 1.5 is not a whole number"}},
        {R"({"part": []})", {f + "part: expected an object, found []"}},
        {R"({"part": {"count": 12}})", {f + "part.label: is missing", f + "part.count: 12 is outside 0..9"}},
        {R"({"part": {"label": ""}})", {f + "part.label: must not be empty"}},
        {R"({"parts": {}})", {f + "parts: expected a list, found {}"}},
        {R"({"shapes": [1, "Cone", "Star"]})", {f + R"(shapes[2]: "Star" is not a Shape (Box, Ball, Cone))"}},
        {R"({"shared": 4})", {f + "shared: expected an object, found 4"}},
        {R"({"limits": 4})", {f + "limits: expected an object, found 4"}},
        {R"({"limits": {"high": "x"}})", {f + R"(limits.high: "x" is not a whole number)"}},
    };
    for (const Case& c : cases) {
        // A good member beside the bad one.
        const bool onCase = c.json.find("\"on\"") != std::string::npos;
        // Splices the good member in by dropping the case's opening brace: {"ratio": 2} becomes
        // {"on": true, "ratio": 2}. The case about "on" gets "big": 7 instead, as the same key
        // twice would spoil it.
        const Read read = ReadSample((onCase ? R"({"big": 7, )" : R"({"on": true, )") + c.json.substr(1));
        EXPECT_EQ(read.errors, c.errors) << c.json;
        EXPECT_TRUE(read.warnings.empty()) << c.json;
        EXPECT_TRUE(onCase ? read.sample._big == 7 : read.sample._on) << c.json;
        // One loop serves all cases, so these members must hold their defaults whether the case
        // gave them a bad value, null or nothing at all.
        const Sample defaults;
        EXPECT_EQ(read.sample._ratio, defaults._ratio) << c.json;
        EXPECT_EQ(read.sample._name, defaults._name) << c.json;
        EXPECT_EQ(read.sample._shape, defaults._shape) << c.json;
        EXPECT_EQ(read.sample._size, defaults._size) << c.json;
        EXPECT_EQ(read.sample._part.label, defaults._part.label) << c.json;
        // The case "shared": 4 must not leave an empty Part behind: the pointer stays null.
        EXPECT_EQ(read.sample._shared, nullptr) << c.json;
    }
    // Accepted as they are written: whole numbers with a point, enumerations by name or number.
    const Read good =
        ReadSample(R"({"big": 3.0, "shape": "Ball", "shapes": [0, "Cone"], "part": {"label": "p"}})");
    EXPECT_TRUE(good.errors.empty());
    EXPECT_EQ(good.sample._big, 3);
    EXPECT_EQ(good.sample._shape, Shape::Ball);
    EXPECT_EQ(good.sample._shapes, (std::vector{Shape::Box, Shape::Cone}));
    EXPECT_EQ(good.sample._part, (Part{"p", 1}));
}

// A list keeps the entries it can read; an entry's bad member keeps its default, an entry of the wrong kind
// is left out.
TEST(FieldTableTest, ListEntriesAreReadOneByOne) {
    // The 7 is no object and is dropped, so "b" moves from place 2 in the file to place 1 in the
    // vector. Its error still names parts[2], the place in the file. Its count of -1 is refused
    // and stays 1, the default.
    const Read read = ReadSample(R"({"parts": [{"label": "a"}, 7, {"label": "b", "count": -1}]})");
    EXPECT_EQ(read.errors, (std::vector<std::string>{"sample.json: parts[1]: expected an object, found 7",
                                                     "sample.json: parts[2].count: -1 is outside 0..9"}));
    EXPECT_EQ(read.sample._parts, (std::vector<Part>{{"a", 1}, {"b", 1}}));
}

// Each file keeps its own wording of the same faults.
TEST(FieldTableTest, WordingsOfTheSameFaults) {
    struct Case {
        const char* name;
        JsonWording wording;
        std::vector<std::string> errors;
    };
    // Holds four faults plus the missing label. ratio stands first in the text, but name is
    // reported first because the table lists it first.
    const std::string json = R"({"ratio": 2, "name": 5, "size": "big", "part": {"count": "many"}})";
    const std::vector<Case> cases = {
        {"the default",
         {},
         {"sample.json: name: 5 is not a text", "sample.json: ratio: 2 is outside 0..1",
          R"(sample.json: size: expected three numbers [x, y, z], found "big")",
          "sample.json: part.label: is missing", R"(sample.json: part.count: "many" is not a whole number)"}},
        {"ranges said as what is expected",
         {.ranged = "{value} is not {expected} from {min} to {max}"},
         {"sample.json: name: 5 is not a text", "sample.json: ratio: 2 is not a number from 0 to 1",
          R"(sample.json: size: expected three numbers [x, y, z], found "big")",
          "sample.json: part.label: is missing",
          R"(sample.json: part.count: "many" is not a whole number from 0 to 9)"}},
        {"what each member must be, after its path",
         {.isNot = "must be {expected}",
          .expectedFound = "must be {expected}",
          .ranged = "must be {expected} from {min} to {max}",
          .separator = " "},
         {"sample.json: name must be a text", "sample.json: ratio must be a number from 0 to 1",
          "sample.json: size must be three numbers [x, y, z]", "sample.json: part.label is missing",
          "sample.json: part.count must be a whole number from 0 to 9"}},
    };
    for (const Case& c : cases) {
        // The same text is read under each wording, so only the phrasing may differ, not the
        // number or order of the errors.
        EXPECT_EQ(ReadSample(json, c.wording).errors, c.errors) << c.name;
    }
    // Unknown members are reported only where the wording says how.
    const Read warned = ReadSample(R"({"nmae": "x"})", {.unknown = "unknown member, ignored"});
    EXPECT_EQ(warned.warnings, std::vector<std::string>{"sample.json: nmae: unknown member, ignored"});
    // A document that is a list has no member path, so the root wording takes the place of one.
    // {kind} is filled with "a list" rather than with the value itself.
    const Read top = ReadSample("[1]", {.root = "(root)", .notObject = "expected an object, found {kind}"});
    EXPECT_EQ(top.errors, std::vector<std::string>{"sample.json: (root): expected an object, found a list"});
}

// A catalogue: rules for entries, whole-table rules, getters and setters, base classes and parts read from
// the same object.
struct Price {
    std::string currency = "coin";
    int amount = 0;
    // amount must be present and divisible by 5: 10 passes, 7 leaves a remainder of 2 and is
    // refused. 0 passes the rule too, as 0 % 5 is 0.
    static constexpr auto JsonFields() {
        return JsonTable(
            JsonField("currency", &Price::currency),
            JsonField("amount", &Price::amount)
                .Required()
                .Rule([](const int& v) { return v % 5 == 0; }, "{value} is not a multiple of 5"));
    }
};

// Keeps its member private and is read and written only through the getter and setter named in its
// table.
class Keyed {
public:
    const std::string& Key() const { return _key; }
    // The added "#" proves that reading goes through the setter: "a" in the file becomes "#a". It
    // is added on each call, so a key that was written out and read again would gain a second one.
    void SetKey(std::string key) { _key = "#" + std::move(key); }
    static constexpr auto JsonFields() {
        return JsonTable(Engine::JsonProperty<Keyed>("key", &Keyed::Key, &Keyed::SetKey).Required());
    }

private:
    std::string _key;
};

struct Item : Keyed {
    Price price;
    int stock = 0;
    // Base and price contribute their members to the item's own object, without a nested "price".
    // The order of the three entries gives key, currency, amount, stock when written.
    static constexpr auto JsonFields() {
        return JsonTable(Engine::JsonBase<Item, Keyed>(), Engine::JsonEmbed(&Item::price),
                         JsonField("stock", &Item::stock).AtLeast(0));
    }
};

struct Catalogue {
    int low = 0;
    int high = 10;
    std::vector<Item> items;
    std::vector<Item> quiet;
    std::vector<Part> some;
    std::shared_ptr<const Part> special;

    // Runs once per entry against those already kept, so the first of two equal keys wins. It
    // compares keys after the setter, hence "#a" in the message. Returning false leaves the entry
    // out, and the error is placed under the entry's own path.
    static bool Unique(const std::vector<Item>& kept, const Item& item, const JsonScope& at) {
        for (const Item& other : kept) {
            if (other.Key() == item.Key()) {
                at.Error("key", "\"" + item.Key() + "\" is listed twice");
                return false;
            }
        }
        return true;
    }
    static constexpr auto JsonFields() {
        // items and quiet both drop entries with a fault, but only LeaveOut adds an "entry left
        // out" line; the fault itself is reported for both. Problem replaces the general message
        // of its member.
        return JsonTable(JsonField("low", &Catalogue::low), JsonField("high", &Catalogue::high),
                         JsonField("items", &Catalogue::items)
                             .Required()
                             .Problem("expected a list of items")
                             .BadEntries(JsonBadEntries::LeaveOut)
                             .EachEntry(&Catalogue::Unique),
                         JsonField("quiet", &Catalogue::quiet).BadEntries(JsonBadEntries::LeaveOutSilently),
                         JsonField("some", &Catalogue::some).NonEmpty().Problem("expected at least one part"),
                         JsonField("special", &Catalogue::special))
            .Check([](Catalogue& c, const JsonScope& at) {
                // Looks at the whole record once the members are read. The test gives low as 12
                // and leaves high at 10, so the error is logged and the two are swapped to 10 and
                // 12.
                if (c.low > c.high) {
                    at.Error("low", "must not exceed high");
                    std::swap(c.low, c.high);
                }
            });
    }
};

TEST(FieldTableTest, RulesPartsAndHooks) {
    Engine::LogCapture log;
    JsonReader reader("shop.json", {.unknown = "unknown member, ignored"});
    // Without this the "comment" member would be warned about just as "extra" is.
    reader.Tolerate({"comment"});
    // Shared parts named by an id are looked up; the rest of the entries are read.
    const std::map<std::string, std::shared_ptr<const Part>> known{
        {"gold", std::make_shared<Part>(Part{"gold", 9})}};
    // Takes over how a shared Part is read from its value. If no part is found, the hook has to
    // report that itself and leaves out untouched.
    reader.Resolve<Part>([&](const Json& value, const JsonScope& at, std::shared_ptr<const Part>& out) {
        // The type is tested first because asking a JSON number or object for a string would
        // throw.
        auto found = value.is_string() ? known.find(value.get<std::string>()) : known.end();
        if (found == known.end()) {
            at.Error(reader.Phrase("{value} names no part", value));
            return;
        }
        out = found->second;
    });
    std::vector<std::string> seen;
    // Runs for entries that are left out later as well: items[2] is seen with an empty key. The
    // raw JSON is passed along, so a member unknown to the table, such as "note", can still be
    // noticed here.
    reader.After<Item>([&](Item& item, const Json& json, const JsonScope& at) {
        seen.push_back(at.Path() + "=" + item.Key() + (json.contains("note") ? "+note" : ""));
    });
    Catalogue catalogue;
    // ParseObject gives an optional that is dereferenced at once, so the text must be a valid
    // object. The temporary lives until Read returns.
    reader.Read(*reader.ParseObject(R"({"comment": "", "low": 12, "extra": 1, "special": "gold", "some": [],
        "items": [{"key": "a", "amount": 5, "note": 1}, {"key": "b", "amount": 7}, {"amount": 10},
                  {"key": "a", "amount": 10}, {"key": "c", "currency": "gem", "amount": 15, "stock": 2}],
        "quiet": [{"key": "q", "amount": 1}, {"key": "r", "amount": 0}]})"),
                catalogue);
    const std::string f = "shop.json: ";
    // Entry faults come first, in the order of the table; the swap of low and high is reported
    // last because the whole-table check follows the members.
    EXPECT_EQ(reader.Errors(), (std::vector<std::string>{
                                   f + "items[1].amount: 7 is not a multiple of 5",
                                   f + "items[1]: entry left out",
                                   f + "items[2].key: is missing",
                                   f + "items[2]: entry left out",
                                   f + "items[3].key: \"#a\" is listed twice",
                                   f + "items[3]: entry left out",
                                   f + "quiet[0].amount: 1 is not a multiple of 5",
                                   f + "some: expected at least one part",
                                   f + "low: must not exceed high",
                               }));
    EXPECT_EQ(reader.Warnings(), (std::vector<std::string>{f + "extra: unknown member, ignored",
                                                           f + "items[0].note: unknown member, ignored"}));
    // Of five entries the first and last remain. The size is asserted, not just expected, because
    // the lines below index into the list.
    ASSERT_EQ(catalogue.items.size(), 2u);
    EXPECT_EQ(catalogue.items[0].Key(), "#a");
    EXPECT_EQ(catalogue.items[1].price.currency, "gem");
    EXPECT_EQ(catalogue.items[1].price.amount, 15);
    EXPECT_EQ(catalogue.items[1].stock, 2);
    ASSERT_EQ(catalogue.quiet.size(), 1u);
    EXPECT_EQ(catalogue.quiet[0].Key(), "#r");
    // Compares pointers: the catalogue must share the looked-up part, not hold an equal copy.
    EXPECT_EQ(catalogue.special, known.at("gold"));
    EXPECT_EQ(catalogue.low, 10);
    EXPECT_EQ(catalogue.high, 12);
    EXPECT_EQ(seen, (std::vector<std::string>{"items[0]=#a+note", "items[1]=#b", "items[2]=", "items[3]=#a",
                                              "items[4]=#c", "quiet[0]=#q", "quiet[1]=#r"}));
    // Written back, the parts stand in their owner's object.
    EXPECT_EQ(Engine::ToJson(catalogue.items[1]).dump(),
              R"({"key":"#c","currency":"gem","amount":15,"stock":2})");
}

// A part may be given in a file of its own beside the one being read; its problems are reported under its
// name.
struct Settings {
    // OrFile lets a member be either an object or the name of a file in the document's directory:
    // "part.json" named in config/global.json is read from config/part.json.
    Part part;
    std::shared_ptr<const Part> shared;
    static constexpr auto JsonFields() {
        return JsonTable(JsonField("part", &Settings::part).OrFile(),
                         JsonField("shared", &Settings::shared).OrFile());
    }
};

TEST(FieldTableTest, PartsInFilesBesideTheDocument) {
    // The transparent comparison std::less<> allows the reader to look up a string_view without
    // building a string.
    const std::map<std::string, std::string, std::less<>> files{
        {"config/part.json", R"({"label": "from a file", "count": 3})"},
        {"config/bad.json", R"({"count": 30})"},
        {"config/broken.json", "{"},
    };
    // The reader holds the map by reference, so it must not be called once the map is gone. A path
    // missing from the map counts as a file not found.
    Engine::Assets::SetReader([&](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
    });
    struct Case {
        std::string json;
        std::vector<std::string> errors;
        std::string label;
    };
    // In the failing cases the label is still "part", the default. bad.json shows that faults
    // inside a second file carry that file's name, while a refused file name is the fault of the
    // document that gave it.
    const std::vector<Case> cases = {
        {R"({"part": "part.json", "shared": "part.json"})", {}, "from a file"},
        {R"({"part": "bad.json"})",
         {"config/bad.json: label: is missing", "config/bad.json: count: 30 is outside 0..9"},
         "part"},
        {R"({"part": "none.json"})", {"config/none.json: file not found"}, "part"},
        {R"({"part": "broken.json"})", {"config/broken.json: not valid JSON"}, "part"},
        {R"({"part": "../part.json"})",
         {R"(config/global.json: part: "../part.json" is not a file name beside the configuration)"},
         "part"},
        {R"({"part": 5})", {"config/global.json: part: expected an object or a file name, found 5"}, "part"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        JsonReader reader("config/global.json");
        Settings settings;
        reader.Read(*reader.ParseObject(c.json), settings);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(reader.Errors().size(), c.errors.size()) << c.json;
        for (size_t i = 0; i < c.errors.size(); ++i) {
            // rfind with position 0 can match only at the start, so this tests a prefix. A message
            // may therefore go on after the expected words, for instance with details from the
            // parser.
            EXPECT_EQ(reader.Errors()[i].rfind(c.errors[i], 0), 0u) << reader.Errors()[i];
        }
        EXPECT_EQ(settings.part.label, c.label) << c.json;
    }
    Engine::Assets::SetReader(nullptr);
}

TEST(FieldTableTest, EnumNames) {
    EXPECT_EQ(Engine::EnumName(Shape::Cone), "Cone");
    // A value without a name is given as its number, and the parser distinguishes upper and lower
    // case.
    EXPECT_EQ(Engine::EnumName(static_cast<Shape>(7)), "7");
    EXPECT_EQ(Engine::ParseEnum<Shape>("Ball"), Shape::Ball);
    EXPECT_EQ(Engine::ParseEnum<Shape>("ball"), std::nullopt);
    EXPECT_EQ(Engine::EnumChoices<Shape>(), "Box, Ball, Cone");
}

}  // namespace
