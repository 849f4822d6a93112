// brisko-sim: plays the shipped economy headless, fast-forward, with a scripted player, and prints the
// progression per period as a table (and optionally as CSV for plotting).
//   brisko-sim [--hours H] [--every MINUTES] [--taps-per-second R] [--seed N] [--no-drones]
//              [--no-reinvest] [--buy SHOP_ITEM]... [--csv FILE] [--data DIR]

#include "ScriptedPlayer.h"

#include "core/Helpers.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/GameRandom.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "engine/assets/Assets.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "touch/TouchEarningController.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Brisko;
using namespace Brisko::Game::Logic;

// The defaults of a run, repeated in the usage text. An empty csv means no file is written, and an
// empty data leaves the asset root as it is.
struct Options {
    double hours = 8;
    double everyMinutes = 60;
    double tapsPerSecond = 4;
    uint32_t seed = 1;
    bool drones = true;
    bool reinvest = true;
    std::vector<std::string> shopItems;
    std::string csv;
    std::string data;
};

// Takes the stream because --help prints to standard output while an unknown option prints to
// standard error. The limit of 10 taps follows from the frame length set in Play and is checked in
// main, so the three must change together.
void Usage(std::ostream& out) {
    out << "usage: brisko-sim [--hours H] [--every MINUTES] [--taps-per-second R] [--seed N] [--no-drones]\n"
           "                  [--no-reinvest] [--buy SHOP_ITEM]... [--csv FILE] [--data DIR]\n"
           "  --hours H              simulated play time (default 8)\n"
           "  --every MINUTES        one table row per period (default 60)\n"
           "  --taps-per-second R    the player's tapping rate, at most 10 (default 4)\n"
           "  --seed N               seed of the game's random numbers (default 1)\n"
           "  --no-drones            never tap drones\n"
           "  --no-reinvest          never reinvest\n"
           "  --buy SHOP_ITEM        start with a paid shop item (its key in shop.json: tap_x30, pet, ...)\n"
           "  --csv FILE             also write the rows as CSV\n"
           "  --data DIR             the data folder to play (default: the build's)\n";
}

// The whole text must be one number: "8h", an empty text and "-1" are refused, and NaN fails the
// comparison with 0. `out` may have been overwritten even when the result is false, so callers
// must not go on with it then.
bool ParseNumber(std::string_view text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

// One line of the table and of the CSV, taken at the end of a period. Only earnedPerSecond
// describes the period itself; reinvestments counts from the start of the run.
struct Row {
    double hours;
    int roomLevel;
    std::string roomName;
    Engine::Decimal coins;
    Engine::Decimal incomePerSecond;  // passive, as configured for the levels owned (no boosts)
    Engine::Decimal earnedPerSecond;  // every deposit over the period, divided by its length
    Engine::Decimal coinsPerTap;
    int investmentLevels;
    int reinvestments;
    size_t activeBoosts;
};

// `earnedBefore` is the earned total from the start of the period, so this must be called after
// the period was played and before the next one begins.
Row Snapshot(const Content::HeadlessGame& game, const Sim::PlayerTotals& totals, Engine::Decimal earnedBefore,
             double periodSeconds) {
    Row row{};
    row.hours = game.Time() / 3600.0;
    Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance();
    row.roomLevel = levels != nullptr ? levels->RoomsLevelSelected() : 0;
    const auto& levelList = game.Config().LevelsOrderConfig().Levels();
    // Room levels count from 1 and the list from 0, so level 1 reads entry 0. A level outside the
    // list, including the 0 used without a controller, leaves the name empty.
    if (row.roomLevel >= 1 && row.roomLevel <= static_cast<int>(levelList.size())) {
        row.roomName = levelList[static_cast<size_t>(row.roomLevel - 1)].levelName;
    }
    row.coins = Currencies::Wallet::TapCoins();
    PassiveEarning::PassiveEarningController& passive = PassiveEarning::PassiveEarningController::Instance();
    // Sums speed and level over the configured investments, passing over empty entries; both sums
    // start at zero because the row is value-initialised.
    for (const auto& item : game.Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
        if (item) {
            row.incomePerSecond =
                row.incomePerSecond + Engine::Decimal::FromFloat(passive.GetEarningSpeed(*item));
            row.investmentLevels += passive.GetCurrentLevel(*item);
        }
    }
    // A total that goes from 7200 to 9000 over 3600 seconds gives 0.5 a second. Spending does not
    // lower it, since only deposits are counted.
    row.earnedPerSecond =
        periodSeconds > 0
            ? (totals.earned - earnedBefore) / Engine::Decimal::FromFloat(static_cast<float>(periodSeconds))
            : Engine::Decimal();
    row.coinsPerTap = Touch::TouchEarningController::Instance().GetTapCoinsPerTap();
    row.reinvestments = totals.reinvestments;
    row.activeBoosts = Boosts::BoostsController::Instance().ActiveCount();
    return row;
}

// The game's own number format, for the console; the CSV gets plain numbers instead.
std::string Money(Engine::Decimal value) {
    return Utils::Helpers::GetFormattedValue(value);
}

// The inner {1} supplies the number of decimals, so 2.5 with 2 decimals prints as "2.50".
std::string Fixed(Engine::Decimal value, int decimals) {
    return fmt::format("{0:.{1}f}", static_cast<double>(value.ToFloat()), decimals);
}

// Plays one fresh game on the store folder and prints its rows; the exit code.
int Play(const Options& options, const std::filesystem::path& store) {
    // The wall clock follows game time, so boosts and the daily package window run at the simulated pace.
    const Engine::DateTime start(2025, 1, 6, 9, 0, 0);
    // 30 frames a second: a tap takes three frames, so the player can tap up to 10 times a second.
    Content::HeadlessGame game(store, {}, 1.0 / 30.0);
    // Game seconds become ticks at 10^7 a second, so 1.5 seconds move the clock by 15000000 ticks.
    // Set before Boot, so the game already starts on the simulated date.
    Engine::DateTime::SetNowProvider(
        [&game, start] { return start.AddTicks(static_cast<int64_t>(game.Time() * 1e7)); });
    // The provider refers to the local game. Declared after it, this guard is destroyed first and
    // removes the provider while the game still exists, on the early returns too.
    struct ClockReset {
        ~ClockReset() { Engine::DateTime::SetNowProvider(nullptr); }
    } clockReset;
    // Seeded before Boot, so any random draw made while booting also follows from the seed.
    Utils::GameRandom::Seed(options.seed);
    game.Boot();
    // Applied before the player exists, so coins an item might add would belong to its opening
    // balance and not to its earnings. An unknown key also ends the run before the CSV file is
    // opened, leaving an earlier file untouched.
    for (const std::string& key : options.shopItems) {
        if (!game.ApplyShopItem(key)) {
            std::cerr << "brisko-sim: the shop has no boost item \"" << key << "\"\n";
            return 2;
        }
    }
    // The braces fill PlayerOptions by position, so their order must match its fields.
    Sim::ScriptedPlayer player(game, {options.tapsPerSecond, options.drones, options.reinvest});

    std::ofstream csv;
    if (!options.csv.empty()) {
        // Opening replaces the contents of an existing file.
        csv.open(options.csv);
        if (!csv) {
            std::cerr << "brisko-sim: cannot write " << options.csv << "\n";
            return 1;
        }
        csv << "hours,room_level,room,coins,income_per_s,earned_per_s,coins_per_tap,investment_levels,"
               "reinvestments,active_boosts\n";
    }
    std::string bought;
    for (const std::string& key : options.shopItems) {
        bought += ", bought " + key;
    }
    std::cout << fmt::format("brisko-sim: {0} h, {1} taps/s, drones {2}, reinvest {3}, seed {4}{5}\n",
                             options.hours, options.tapsPerSecond, options.drones ? "tapped" : "ignored",
                             options.reinvest ? "on" : "off", options.seed, bought);
    std::cout << fmt::format("{0:>6} {1:>5} {2:<16} {3:>10} {4:>10} {5:>10} {6:>5} {7:>6} {8:>8} {9:>6}\n",
                             "time", "room", "name", "coins", "income/s", "earned/s", "tap", "invest",
                             "reinvest", "boosts");
    const double period = options.everyMinutes * 60;
    // Rounds to the nearest number of whole periods, so the simulated time can differ from
    // --hours: 1 hour at 40 minutes gives 1.5 + 0.5 = 2 periods, or 80 minutes, and at 25 minutes
    // 2.4 + 0.5, cut to 2, or 50 minutes. Less than half a period gives no rows.
    const int periods = static_cast<int>(options.hours * 3600 / period + 0.5);
    for (int p = 0; p < periods; ++p) {
        // A copy is needed: Totals returns a reference to the player's running totals, which
        // PlayFor changes.
        const Engine::Decimal earnedBefore = player.Totals().earned;
        player.PlayFor(period);
        const Row row = Snapshot(game, player.Totals(), earnedBefore, period);
        std::cout << fmt::format(
            "{0:>5.1f}h {1:>5} {2:<16} {3:>10} {4:>10} {5:>10} {6:>5} {7:>6} {8:>8} {9:>6}\n", row.hours,
            row.roomLevel, row.roomName, Money(row.coins), Money(row.incomePerSecond),
            Money(row.earnedPerSecond), Fixed(row.coinsPerTap, 2), row.investmentLevels, row.reinvestments,
            row.activeBoosts);
        if (csv) {
            // The room name is quoted so that a comma in it does not split the column, and amounts
            // are written without the console's formatting. The order must match the header line
            // above.
            csv << fmt::format("{0:.3f},{1},\"{2}\",{3},{4},{5},{6},{7},{8},{9}\n", row.hours, row.roomLevel,
                               row.roomName, row.coins.ToString(), row.incomePerSecond.ToString(),
                               Fixed(row.earnedPerSecond, 3), row.coinsPerTap.ToString(),
                               row.investmentLevels, row.reinvestments, row.activeBoosts);
        }
    }
    const Sim::PlayerTotals& t = player.Totals();
    std::cout << fmt::format(
        "totals: {0} taps, {1} furnishings placed, {2} investment levels bought, {3} pets bought, {4} "
        "drones tapped, {5} reinvestments, {6} coins earned, {7} spent\n",
        t.taps, t.furnishingsPlaced, t.investmentLevelsBought, t.petsBought, t.dronesTapped, t.reinvestments,
        Money(t.earned), Money(t.spent));
    return 0;
}

}  // namespace

// Exit code 0 means the run finished or help was shown, 1 that a file or folder could not be made,
// and 2 that an argument or shop item was not accepted.
int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Reads the value after the current option and moves `i` past it, so the loop does not
        // take it for an option. Exiting here is possible because the temporary folder does not
        // exist yet.
        auto number = [&](double& out) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], out)) {
                std::cerr << "brisko-sim: " << arg << " needs a number of at least 0\n";
                std::exit(2);
            }
            ++i;
        };
        if (arg == "--hours") {
            number(options.hours);
        } else if (arg == "--every") {
            number(options.everyMinutes);
        } else if (arg == "--taps-per-second") {
            number(options.tapsPerSecond);
        } else if (arg == "--seed") {
            // Read as a double, which holds every 32-bit integer exactly; a fraction is dropped,
            // so 7.9 seeds with 7.
            double seed = 0;
            number(seed);
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--no-drones") {
            options.drones = false;
        } else if (arg == "--no-reinvest") {
            options.reinvest = false;
        } else if (arg == "--buy" && i + 1 < argc) {
            // Each --buy adds one more item. As the last argument, without a value, it fails the
            // bounds test and ends up as an unknown option, as --csv and --data do.
            options.shopItems.emplace_back(argv[++i]);
        } else if (arg == "--csv" && i + 1 < argc) {
            options.csv = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            options.data = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else {
            std::cerr << "brisko-sim: unknown option \"" << arg << "\"\n";
            Usage(std::cerr);
            return 2;
        }
    }
    // A period of 0 would divide by zero when Play counts the periods. At 30 frames a second and 3
    // frames a tap, 10 taps a second leave no frame free.
    if (options.everyMinutes <= 0 || options.tapsPerSecond > 10) {
        std::cerr << "brisko-sim: --every must be above 0 and --taps-per-second at most 10 (a tap takes 3 "
                     "frames)\n";
        return 2;
    }
    // Must come before Play, where the game is created and loads its data.
    if (!options.data.empty()) {
        Engine::Assets::SetRoot(options.data);
    }
    // Errors of the data files still reach the console; the game's chatter does not.
    Engine::Log::SetMinimumConsoleLevel(Engine::LogLevel::Warning);

    // A fresh game every run, on a store of its own that is removed afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brisko-sim-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X characters in `pattern` itself, so the
    // text names the real folder only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "brisko-sim: cannot make a temporary folder\n";
        return 1;
    }
    const std::filesystem::path store = pattern;

    const int exitCode = Play(options, store);
    // The game is local to Play and already destroyed here, so it no longer uses the folder. The
    // removal also happens when Play returns an error code.
    std::filesystem::remove_all(store);
    return exitCode;
}
