#include "content/ConfigReader.h"

#include "content/GoalsConfigReader.h"
#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>

namespace Brisko::Content {

using namespace Game::Logic;
using Engine::Json;
using Engine::JsonScope;

namespace {

constexpr Engine::JsonWording Wording{
    .unknown = "unknown member, ignored",
};

// A boost defined once in the "boosts" section, by its id.
struct BoostEntry {
    std::string id;
    Boosts::BoostItemConfig boost;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("id", &BoostEntry::id).Required(),
                                 Engine::JsonEmbed(&BoostEntry::boost));
    }
};

// Every entry that cannot be read whole is left out, and an id defined twice keeps its first definition.
struct BoostListKind {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "a list"; }
    static bool Read(const Json& value, std::vector<BoostEntry>& out, const JsonScope& at) {
        if (!value.is_array()) {
            return false;
        }
        Engine::JsonReader& reader = at.Reader();
        for (size_t i = 0; i < value.size(); ++i) {
            const JsonScope entryAt = at.Entry(i);
            const size_t errorsBefore = reader.ErrorCount();
            BoostEntry entry;
            if (!reader.ReadValue(value[i], entryAt, entry) || reader.ErrorCount() != errorsBefore) {
                entryAt.Error(reader.Wording().leftOut);
                continue;
            }
            const bool defined =
                std::any_of(out.begin(), out.end(), [&](const BoostEntry& e) { return e.id == entry.id; });
            if (defined) {
                entryAt.Error("id", fmt::format("\"{0}\" is defined twice; the first one is used", entry.id));
                continue;
            }
            out.push_back(std::move(entry));
        }
        return true;
    }
};

struct BoostsSection {
    std::vector<BoostEntry> boosts;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField<BoostListKind>("boosts", &BoostsSection::boosts)
                                     .Required()
                                     .Problem("expected a list of boost configurations"));
    }
};

// The root file: the boosts first (the other sections refer to them by id), then the configuration.
struct RootDocument {
    BoostsSection boosts;
    GlobalConfig config;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("boosts", &RootDocument::boosts).OrFile(),
                                 Engine::JsonEmbed(&RootDocument::config));
    }
};

// Reads the configuration's files through the types' tables, adding what spans them: boosts shared by id,
// and the looks written beside the prefabs they dress.
class Loader {
public:
    explicit Loader(std::string source) : _reader(std::move(source), Wording) {
        _reader.Tolerate({"look", "looks", "comment", "id"});
        _reader.Resolve<Boosts::BoostItemConfig>(
            [this](const Json& value, const JsonScope& at,
                   std::shared_ptr<const Boosts::BoostItemConfig>& out) { ResolveBoost(value, at, out); });
        _reader.After<BoostsSection>([this](BoostsSection& section, const Json&, const JsonScope&) {
            for (BoostEntry& entry : section.boosts) {
                _boosts.emplace(entry.id, std::make_shared<const Boosts::BoostItemConfig>(entry.boost));
            }
        });
        AddLookHooks();
    }

    Engine::JsonReader& Reader() { return _reader; }
    std::map<std::string, Look, std::less<>>& Looks() { return _looks; }

private:
    // A boost is named by its id, or written out in place.
    void ResolveBoost(const Json& value, const JsonScope& at,
                      std::shared_ptr<const Boosts::BoostItemConfig>& out) {
        if (value.is_string()) {
            auto found = _boosts.find(value.get<std::string>());
            if (found != _boosts.end()) {
                out = found->second;
                return;
            }
            std::string known;
            for (const auto& [id, boost] : _boosts) {
                known += known.empty() ? id : ", " + id;
            }
            at.Error(fmt::format("{0} names no boost (known: {1})", _reader.Phrase("{value}", value),
                                 known.empty() ? "none" : known));
            return;
        }
        if (!value.is_object()) {
            at.Error(_reader.Phrase(Wording.expectedFound, value, "a boost id or a boost object"));
            return;
        }
        auto boost = std::make_shared<Boosts::BoostItemConfig>();
        const size_t errorsBefore = _reader.ErrorCount();
        _reader.ReadMembers(value, at, *boost);
        if (_reader.ErrorCount() == errorsBefore) {
            out = std::move(boost);
        }
    }

    void LookOf(const Json& json, const JsonScope& at, const Engine::Prefab& prefab) {
        auto it = json.find("look");
        if (it == json.end()) {
            return;
        }
        Look look;
        _reader.ReadValue(*it, at.Member("look"), look);
        if (prefab.IsSet()) {
            _looks[prefab.name] = std::move(look);
        } else {
            at.Warning("look", "a look without a prefab name is not used");
        }
    }

    // "looks": more looks by prefab name, for prefabs that the section builds without naming them.
    void ExtraLooks(const Json& json, const JsonScope& at) {
        auto it = json.find("looks");
        if (it == json.end()) {
            return;
        }
        if (!it->is_object()) {
            at.Member("looks").Error(
                _reader.Phrase(Wording.expectedFound, *it, "an object of prefab name -> look"));
            return;
        }
        const JsonScope looksAt = at.Member("looks");
        for (const auto& [name, value] : it->items()) {
            Look look;
            _reader.ReadValue(value, looksAt.Member(name), look);
            _looks[name] = std::move(look);
        }
    }

    void AddLookHooks();

    Engine::JsonReader _reader;
    std::map<std::string, std::shared_ptr<const Boosts::BoostItemConfig>, std::less<>> _boosts;
    std::map<std::string, Look, std::less<>> _looks;
};

// Looks are written beside the prefabs they dress ("look"), or by prefab name in a section ("looks").
void Loader::AddLookHooks() {
    _reader.After<Levels::LevelItemData>([this](Levels::LevelItemData& item, const Json& json,
                                                const JsonScope& at) { LookOf(json, at, item.Prefab()); });
    _reader.After<Creatures::CharacterCreature>(
        [this](Creatures::CharacterCreature& creature, const Json& json, const JsonScope& at) {
            LookOf(json, at, creature.Prefab());
        });
    _reader.After<Creatures::PetCreature>(
        [this](Creatures::PetCreature& creature, const Json& json, const JsonScope& at) {
            LookOf(json, at, creature.Prefab());
        });
    _reader.After<DropLoot::DroneSettings>(
        [this](DropLoot::DroneSettings& drone, const Json& json, const JsonScope& at) {
            LookOf(json, at, drone.DronePrefab());
            ExtraLooks(json, at);
        });
    _reader.After<Levels::LevelsOrderConfig>(
        [this](Levels::LevelsOrderConfig&, const Json& json, const JsonScope& at) { ExtraLooks(json, at); });
    _reader.After<Creatures::CreaturesConfig>(
        [this](Creatures::CreaturesConfig&, const Json& json, const JsonScope& at) { ExtraLooks(json, at); });
    _reader.After<DropLoot::DropLootConfig>(
        [this](DropLoot::DropLootConfig&, const Json& json, const JsonScope& at) { ExtraLooks(json, at); });
}

}  // namespace

// ---- entry points ----

ConfigLoadResult ConfigReader::Load(std::string_view rootFile) {
    Loader loader{std::string(rootFile)};
    RootDocument root;
    if (std::optional<Json> json = loader.Reader().ReadObjectFile(std::string(rootFile))) {
        loader.Reader().Read(*json, root);
        root.config.SetGoalsConfig(GoalsConfigReader::Load());
    }
    ConfigLoadResult result;
    result.config = std::make_shared<const GlobalConfig>(std::move(root.config));
    result.errors = loader.Reader().Errors();
    result.warnings = loader.Reader().Warnings();
    result.looks = std::move(loader.Looks());
    return result;
}

std::shared_ptr<const GlobalConfig> ConfigReader::LoadGameConfig() {
    ConfigLoadResult result = Load();
    for (auto& [name, look] : result.looks) {
        LookLibrary::Set(name, look);
    }
    if (!result.errors.empty()) {
        Engine::Log::ErrorFormat("Configuration: {0} problem(s) found; the game starts with what is valid",
                                 result.errors.size());
    }
    return result.config;
}

namespace {

// One value of T from text, or nullptr when it holds any problem.
template <class T, class Kind = Engine::JsonKind<T>>
std::shared_ptr<T> ParseWhole(std::string_view jsonText) {
    Loader loader{"(text)"};
    Engine::JsonReader& reader = loader.Reader();
    const Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) {
        reader.Error("", "not valid JSON");
        return nullptr;
    }
    auto value = std::make_shared<T>();
    if (!reader.ReadValue<T, Kind>(json, JsonScope(reader), *value) || reader.ErrorCount() != 0) {
        return nullptr;
    }
    return value;
}

}  // namespace

std::shared_ptr<Boosts::BoostItemConfig> ConfigReader::ParseBoostItemConfig(std::string_view jsonText) {
    return ParseWhole<Boosts::BoostItemConfig>(jsonText);
}

std::shared_ptr<Currencies::Price> ConfigReader::ParsePrice(std::string_view jsonText) {
    return ParseWhole<Currencies::Price, Currencies::PriceKind>(jsonText);
}

}  // namespace Brisko::Content
