#pragma once
// Loads the game's configuration from the data files (config/global.json and the files it names) through
// Engine::Assets and validates it. Every problem is logged as "<file>: <path>: <problem>", e.g.
//   config/levels.json: levels[3].itemsList[2].price.amount: "abc" is not a number
// and the game starts with what is valid: a bad setting keeps its default, a bad list entry is left out.
//
// Member names in the files are the fields' names without the leading underscore ("_durationTimeHours"
// is "durationTimeHours"); enumerations are written by name ("TimeLimit") or by value. A section is an
// inline object or the name of a file beside global.json. Boost configurations are defined once (the
// "boosts" section, each with an "id") and referenced by id. Entries with a "prefab" may carry a "look".

#include "content/GlobalConfig.h"
#include "content/Look.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

struct ConfigLoadResult {
    std::shared_ptr<const GlobalConfig> config;
    // Every logged problem, in order (errors, then warnings as they came).
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::map<std::string, Look, std::less<>> looks;
};

class ConfigReader {
public:
    static constexpr std::string_view RootFile = "config/global.json";

    // Loads and validates; logs every problem; never fails (an unreadable root gives the default config).
    static ConfigLoadResult Load(std::string_view rootFile = RootFile);
    // Load() and publish the looks to the LookLibrary: what the boot scene does.
    static std::shared_ptr<const GlobalConfig> LoadGameConfig();

    // Single objects from JSON text, for tests and tools (problems logged; nullptr when unusable).
    static std::shared_ptr<Game::Logic::Boosts::BoostItemConfig> ParseBoostItemConfig(
        std::string_view jsonText);
    static std::shared_ptr<Game::Logic::Currencies::Price> ParsePrice(std::string_view jsonText);

private:
    using Json = nlohmann::json;

    explicit ConfigReader(std::string file) : _file(std::move(file)) {}

    // Problems and context.
    void Error(const std::string& path, const std::string& problem);
    void Warning(const std::string& path, const std::string& problem);
    void CheckMembers(const Json& object, const std::string& path, std::initializer_list<const char*> known);
    std::optional<Json> ReadFile(const std::string& file);
    template <class F>
    void Section(const Json& root, const char* key, const std::string& path, F&& parse);

    // Lists: the member `key` of `obj` must be a list (a non-empty one with `nonEmpty`), else `problem` is
    // logged at its path. Each entry must be an object; its members are checked against `members`.
    const Json* ListMember(const Json& obj, const char* key, const std::string& path, const char* problem,
                           bool nonEmpty = false);
    // visit(entry, entryPath, index) for every object entry.
    template <class Visit>
    void ForEachEntry(const Json& obj, const char* key, const std::string& path, const char* problem,
                      std::initializer_list<const char*> members, Visit&& visit, bool nonEmpty = false);
    // read(entry, entryPath) builds an item; keep(item, entryPath) takes those read without an error.
    template <class Read, class Keep>
    void ReadEntries(const Json& obj, const char* key, const std::string& path, const char* problem,
                     std::initializer_list<const char*> members, Read&& read, Keep&& keep);
    // The "itemsData" list of items with a "key"; read(entry, entryPath, item) fills the rest of an item.
    template <class Item, class Read>
    std::vector<std::shared_ptr<Item>> ReadKeyedEntries(const Json& obj, const std::string& path,
                                                        const char* problem,
                                                        std::initializer_list<const char*> members,
                                                        Read&& read);

    // Scalars: absent members keep `out`; a wrong value logs and keeps `out`. False when wrong.
    bool Int(const Json& obj, const char* key, const std::string& path, int32_t& out, int64_t min = INT32_MIN,
             int64_t max = INT32_MAX);
    bool Float(const Json& obj, const char* key, const std::string& path, float& out, double min = -1e30,
               double max = 1e30);
    bool Text(const Json& obj, const char* key, const std::string& path, std::string& out,
              bool required = false);
    bool PrefabName(const Json& obj, const char* key, const std::string& path, Engine::Prefab& out,
                    bool required = false);
    template <class E>
    bool Enum(const Json& obj, const char* key, const std::string& path, E& out, bool required = false);
    bool Vector(const Json& obj, const char* key, const std::string& path, Engine::Vector3& out);
    bool PriceValue(const Json& obj, const char* key, const std::string& path,
                    Game::Logic::Currencies::Price& out, bool required = true);
    bool BoostRef(const Json& obj, const char* key, const std::string& path,
                  std::shared_ptr<const Game::Logic::Boosts::BoostItemConfig>& out);
    void LookOf(const Json& obj, const std::string& path, const Engine::Prefab& prefab);
    void ExtraLooks(const Json& obj, const std::string& path);

    // Sections.
    void ReadGlobal(const Json& root, GlobalConfig& config);
    void ReadBoosts(const Json& json, const std::string& path);
    bool ReadBoostItem(const Json& json, const std::string& path, Game::Logic::Boosts::BoostItemConfig& out);
    void ReadLevels(const Json& json, const std::string& path, Game::Logic::Levels::LevelsOrderConfig& out);
    void ReadCreatures(const Json& json, const std::string& path,
                       Game::Logic::Creatures::CreaturesConfig& out);
    bool ReadCreature(const Json& json, const std::string& path, Game::Logic::Creatures::Creature& out);
    void ReadShop(const Json& json, const std::string& path, Game::Logic::Shop::ShopConfig& out);
    void ReadDropLoot(const Json& json, const std::string& path, Game::Logic::DropLoot::DropLootConfig& out);
    void ReadDrone(const Json& json, const std::string& path, Game::Logic::DropLoot::DroneSettings& out);
    void ReadCamera(const Json& json, const std::string& path, Game::Logic::Camera::PlayerCameraConfig& out);
    void ReadSounds(const Json& json, const std::string& path, Game::Logic::Sound::SoundsConfig& out);
    void ReadInput(const Json& json, const std::string& path, Game::Logic::Input::InputServiceSettings& out);
    void ReadCharacter(const Json& json, const std::string& path,
                       Game::Logic::Creatures::CharacterSettings& out);
    void ReadPassiveEarning(const Json& json, const std::string& path,
                            Game::Logic::PassiveEarning::PassiveEarningSettings& out);
    void ReadInvestments(const Json& json, const std::string& path,
                         Game::Logic::PassiveEarning::InvestmentsConfig& out);
    void ReadWelcomeBack(const Json& json, const std::string& path,
                         Game::Logic::WelcomeBack::WelcomeBackBonusSettings& out);
    void ReadReinvestment(const Json& json, const std::string& path,
                          Game::Logic::Reinvestment::ReinvestmentSettings& out);
    void ReadBonusesView(const Json& json, const std::string& path, UI::Bonuses::BonusesViewSettings& out);
    void ReadTapVisualization(const Json& json, const std::string& path,
                              Game::Logic::TapVisualization::TapVisualizationSettings& out);

    std::string _file;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::map<std::string, std::shared_ptr<const Game::Logic::Boosts::BoostItemConfig>, std::less<>> _boosts;
    std::map<std::string, Look, std::less<>> _looks;
};

}  // namespace Brisko::Content
