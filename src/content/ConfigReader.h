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
};

}  // namespace Brisko::Content
