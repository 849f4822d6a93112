/*
 * Turns the goals file into a list of checked goals, keeping the order of the file. Each entry is
 * first read into a plain GoalEntry, whose field table checks types and ranges; Load then applies
 * the rules that span fields or entries: unique ids, a boost that parses and a reward that gives
 * something. Problems are reported through the reader with the path of the entry, and the
 * remaining entries are still read.
 */
#include "content/GoalsConfigReader.h"

#include "content/ConfigReader.h"
#include "engine/json/JsonReader.h"

#include <nlohmann/json.hpp>
#include <set>

namespace Brisko::Content {

namespace {

using Game::Logic::Goals::GoalConfig;
using Game::Logic::Goals::GoalMetric;

// Each field may be left out on its own; whether the reward as a whole gives anything is decided
// in Load.
struct GoalReward {
    std::int64_t coins = 0;
    std::string boost;
    float hours = 0;
    std::string name;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("coins", &GoalReward::coins).AtLeast(0),
                                 Engine::JsonField("boost", &GoalReward::boost),
                                 Engine::JsonField("hours", &GoalReward::hours).AtLeast(0),
                                 Engine::JsonField("name", &GoalReward::name));
    }
};

// The fields are all required, so the defaults for metric and target never reach a finished goal.
struct GoalEntry {
    std::string id;
    std::string title;
    GoalMetric metric = GoalMetric::Taps;
    std::int64_t target = 1;
    GoalReward reward;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("id", &GoalEntry::id).Required().NonEmpty(),
                                 Engine::JsonField("title", &GoalEntry::title).Required().NonEmpty(),
                                 Engine::JsonField("metric", &GoalEntry::metric).Required(),
                                 Engine::JsonField("target", &GoalEntry::target).Required().AtLeast(1),
                                 Engine::JsonField("reward", &GoalEntry::reward).Required());
    }
};

}  // namespace

Game::Logic::Goals::GoalsConfig GoalsConfigReader::Load(std::string_view file) {
    Game::Logic::Goals::GoalsConfig config;
    Engine::JsonReader reader{std::string(file)};
    std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file));
    // A file that cannot be read gives an empty list, the same as a file without goals.
    if (!root) {
        return config;
    }
    const auto list = root->find("goals");
    if (list == root->end() || !list->is_array()) {
        reader.Error("goals", "is not a list of goals");
        return config;
    }
    const Engine::JsonScope top(reader);
    const Engine::JsonScope goals = top.Member("goals");
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = "goals[" + std::to_string(i) + "]";
        const Engine::Json& json = (*list)[i];
        if (!json.is_object()) {
            reader.Error(path, "is not a goal; left out");
            continue;
        }
        // An entry with any problem is left out whole: a goal read half would pay for the wrong thing.
        const size_t errors = reader.ErrorCount();
        GoalEntry entry;
        reader.ReadMembers(json, goals.Entry(i), entry);
        // The error count acts as the success flag: if it grew while the members were read, this
        // entry is at fault.
        if (reader.ErrorCount() > errors) {
            continue;
        }
        // The id is taken before the reward is checked, so an entry dropped further down still
        // blocks a later one with the same id. Entries dropped above do not.
        if (!ids.insert(entry.id).second) {
            reader.Error(path + ".id", "\"" + entry.id + "\" is used twice; left out");
            continue;
        }
        GoalConfig goal{entry.id, entry.title, entry.metric, entry.target, entry.reward.coins, nullptr};
        // The boost is written out as JSON so that it passes through the parser for boost items.
        // Hours of 2 give a "TimeLimit" of 2, hours of 0 give "Forever", and an empty name falls
        // back to the boost type.
        if (!entry.reward.boost.empty()) {
            const nlohmann::json boost{
                {"name", entry.reward.name.empty() ? entry.reward.boost : entry.reward.name},
                {"boost", entry.reward.boost},
                {"durationType", entry.reward.hours > 0 ? "TimeLimit" : "Forever"},
                {"durationTimeHours", entry.reward.hours}};
            goal.rewardBoost = ConfigReader::ParseBoostItemConfig(boost.dump());
            if (!goal.rewardBoost) {
                reader.Error(path + ".reward.boost",
                             "\"" + entry.reward.boost + "\" is not a boost; left out");
                continue;
            }
        }
        // Catches a reward such as {"hours": 2}: without coins or a boost type, the hours alone
        // are worth nothing.
        if (goal.rewardCoins <= 0 && !goal.rewardBoost) {
            reader.Error(path + ".reward", "gives nothing; left out");
            continue;
        }
        config.goals.push_back(std::move(goal));
    }
    return config;
}

}  // namespace Brisko::Content
