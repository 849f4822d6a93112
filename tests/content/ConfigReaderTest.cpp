/*
 * Feeds JSON held in memory to ConfigReader and pins what it accepts, repairs, leaves out and
 * reports. The fixture's Load installs a map of files as the asset reader and runs a full load;
 * the tests then compare the resulting config, its error and warning lists and the messages caught
 * by the fixture's log. One test skips the files and parses single objects from text. Message
 * texts are matched literally, so rewording a diagnostic means changing the tables here as well.
 * The installed reader lives outside the fixture, so it has to be reset when a test ends.
 */
#include "content/ConfigReader.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <map>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Content::ConfigLoadResult;
using Content::ConfigReader;

namespace {

// Configuration files served from memory, as Engine::Assets would read them from data/.
struct ConfigReaderTest : ::testing::Test {
    // Without this reset, the lambda installed by Load would go on serving this test's files to
    // later tests in the same process.
    ~ConfigReaderTest() override { Engine::Assets::SetReader(nullptr); }

    // The map is taken by value and copied into the lambda, so the reader owns its files and stays
    // usable after Load returns. A second call replaces the reader, which lets a table test run
    // many sets of files in one fixture. The std::less<> comparator lets find take the string_view
    // directly, without building a std::string.
    ConfigLoadResult Load(std::map<std::string, std::string, std::less<>> files) {
        Engine::Assets::SetReader([files](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
            auto it = files.find(path);
            // An absent path gives nullopt, which the reader reports as "file not found". A path
            // mapped to an empty string would be a different case: a file that exists and has no
            // bytes.
            if (it == files.end()) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        });
        return ConfigReader::Load();
    }

    // The amount is pasted in raw, so the caller picks its JSON type: "\"5\"" yields the text "5",
    // while "5" yields a bare number. The type and prefab are quoted here but not escaped, so they
    // must not contain quotes or backslashes.
    static std::string Item(const char* type, const char* prefab, const char* amount) {
        return std::string(R"({"type":")") + type + R"(","prefab":")" + prefab +
               R"(","name":"N","price":{"currency":"TapCoin","amount":)" + amount + "}}";
    }
    // Builds a level with one item of each of the six kinds, which is what the "exactly one" check
    // asks for. The order matters to the expected paths: Room is itemsList[0], Workplace [1] and
    // Bed [2]. The Shelf's amount is a bare number while the others are texts by default, so both
    // spellings are read.
    static std::string Level(int n, const char* roomAmount = "\"0\"", const char* bedAmount = "\"10\"") {
        const std::string s = std::to_string(n);
        // The c_str() pointers refer to temporary strings that live until the end of this whole
        // return expression. Item has copied them into its own result by then; storing such a
        // pointer in a variable first would leave it dangling.
        return R"({"levelName":"L)" + s + R"(","itemsList":[)" +
               Item("Room", ("Room" + s).c_str(), roomAmount) + "," +
               Item("Workplace", ("Desk" + s).c_str(), "\"0\"") + "," +
               Item("Bed", ("Bed" + s).c_str(), bedAmount) + "," +
               Item("Lamp", ("Lamp" + s).c_str(), "\"5\"") + "," + Item("Shelf", ("Shelf" + s).c_str(), "5") +
               "," + Item("Posters", ("Poster" + s).c_str(), "\"5\"") + "]}";
    }

    // Declared before the runtime, so the capture is in place before the runtime starts and is
    // destroyed after it. Swapping the two members would leave startup and shutdown messages
    // outside the capture.
    Engine::LogCapture log;
    Engine::Runtime runtime;
};

}  // namespace

// Each fault is reported with the file, the path inside it and what is wrong; the game keeps what is valid.
TEST_F(ConfigReaderTest, ValidationMessagesTable) {
    // One set of files and one message it must produce. Other messages may appear beside it,
    // because a single fault often brings more: a level with nothing but a Room lacks five kinds,
    // and the case names only the Bed.
    struct Case {
        std::map<std::string, std::string, std::less<>> files;
        // Compared as a prefix of the logged message, so a case may stop before any wording that
        // it does not want to pin.
        const char* message;
    };
    // The file name is resolved beside global.json, so "levels.json" is served as
    // config/levels.json. Faults inside it are reported under that file's name, with the path
    // starting again at its own top: levels[3], not levelsOrderConfig.levels[3].
    const std::string levelsRef = R"({"levelsOrderConfig":"levels.json"})";
    // Paths count from 0 and the prose counts from 1: the second case makes the room of Level(2)
    // cost 50, which is reported at levels[1] as "level 2". Some limits differ in strictness.
    // Equal minTimeMinutes and maxTimeMinutes (10 and 10) are refused because the maximum must be
    // above, whereas maxPackageSeconds need only be at least minPackageSeconds. Member names are
    // case-sensitive, so targetFramerate is unknown. A Gem amount must be whole, so "2.5" fails,
    // and the bare number 1.5 fails for its form.
    const Case cases[] = {
        {{{"config/global.json", levelsRef},
          {"config/levels.json", R"({"levels":[)" + Level(1) + "," + Level(2) + "," + Level(3) + "," +
                                     Level(4, "\"0\"", "\"abc\"") + "]}"}},
         R"(config/levels.json: levels[3].itemsList[2].price.amount: "abc" is not a number)"},
        {{{"config/global.json", levelsRef},
          {"config/levels.json", R"({"levels":[)" + Level(1) + "," + Level(2, "\"50\"") + "]}"}},
         "config/levels.json: levels[1].itemsList: the room of level 2 must cost 0 (it comes with the "
         "level)"},
        {{{"config/global.json", levelsRef},
          {"config/levels.json",
           R"({"levels":[{"levelName":"Only","itemsList":[)" + Item("Room", "R", "\"0\"") + "]}]}"}},
         "config/levels.json: levels[0].itemsList: has 0 items of kind Bed; every level needs exactly one"},
        {{{"config/global.json", levelsRef},
          {"config/levels.json",
           R"({"levels":[{"levelName":"X","itemsList":[{"type":"Sofa","prefab":"S","name":"S","price":{"amount":"1"}}]}]})"}},
         R"(config/levels.json: levels[0].itemsList[0].type: "Sofa" is not a LevelItemType (Room, Bed, Lamp, Posters, Shelf, Workplace))"},
        {{{"config/global.json", levelsRef}}, "config/levels.json: file not found"},
        {{{"config/global.json", levelsRef}, {"config/levels.json", "{\"levels\": [1,"}},
         "config/levels.json: not valid JSON"},
        {{{"config/global.json", R"({"targetFrameRate":"fast"})"}},
         R"(config/global.json: targetFrameRate: "fast" is not a whole number)"},
        {{{"config/global.json", R"({"tapsPerHoldPerSecond":0})"}},
         "config/global.json: tapsPerHoldPerSecond: 0 is outside 1..1000"},
        {{{"config/global.json", R"({"targetFramerate":30})"}},
         "config/global.json: targetFramerate: unknown member, ignored"},
        {{{"config/global.json", R"({"offlineEarningsSettings":{"minTimeMinutes":10,"maxTimeMinutes":10}})"}},
         "config/global.json: offlineEarningsSettings.maxTimeMinutes: must be above minTimeMinutes (10)"},
        {{{"config/global.json", R"({"reinvestmentSettings":{"reinvestmentBoost":"Nope"}})"}},
         R"(config/global.json: reinvestmentSettings.reinvestmentBoost: "Nope" names no boost (known: none))"},
        {{{"config/global.json",
           R"({"boosts":{"boosts":[{"id":"B","name":"B","boost":"TapX2","durationType":"TimeLimit"}]}})"}},
         "config/global.json: boosts.boosts[0].durationTimeHours: a time-limited boost needs a duration "
         "above 0"},
        {{{"config/global.json",
           R"({"shopConfig":{"itemsData":[{"key":"k","title":"T","price":{"currency":"Gem","amount":"2.5"}}]}})"}},
         R"(config/global.json: shopConfig.itemsData[0].price.amount: "2.5" is not a whole number of tokens)"},
        {{{"config/global.json",
           R"({"shopConfig":{"itemsData":[{"key":"k","title":"T","price":{"currency":"Gem","amount":1.5}}]}})"}},
         R"(config/global.json: shopConfig.itemsData[0].price.amount: 1.5 is not a number text such as "12.5")"},
        {{{"config/global.json",
           R"({"dropLootConfig":{"droneSettings":{"dronePrefab":"D","spawnProbPercent":120}}})"}},
         "config/global.json: dropLootConfig.droneSettings.spawnProbPercent: 120 is outside 0..100"},
        {{{"config/global.json",
           R"({"dropLootConfig":{"droneSettings":{"dronePrefab":"D"},"minPackageSeconds":60,"maxPackageSeconds":30}})"}},
         "config/global.json: dropLootConfig.maxPackageSeconds: must be at least minPackageSeconds (60)"},
        {{{"config/global.json", R"({"dropLootConfig":{"droneSettings":{"dronePrefab":"D"}}})"}},
         "config/global.json: dropLootConfig: the loot needs at least one positive weight"},
        {{{"config/global.json",
           R"({"creaturesConfig":{"characters":[],"pets":[{"prefab":"P","name":"P","pet":"None","price":{"amount":"1"}}]}})"}},
         "config/global.json: creaturesConfig.pets[0].pet: None is no pet"},
        {{{"config/global.json",
           R"({"passiveEarningSettings":{"investmentsConfig":{"itemsData":[{"key":"a","title":"A","investmentLevels":[]}]}}})"}},
         "config/global.json: passiveEarningSettings.investmentsConfig.itemsData[0].investmentLevels: "
         "expected a list of at least one level"},
        {{{"config/global.json", R"({"levelsOrderConfig":"../secrets.json"})"}},
         R"(config/global.json: levelsOrderConfig: "../secrets.json" is not a file name beside the configuration)"},
        {{{"config/global.json",
           R"({"creaturesConfig":{"characters":[{"prefab":"C","name":"C","character":"DefaultRaccoon","price":{"amount":"0"},"look":[{"shape":"cone"}]}],"pets":[]}})"}},
         R"(config/global.json: creaturesConfig.characters[0].look[0].shape: "cone" is not one of box, cylinder, sphere)"},
        {{{"config/global.json", R"({"cameraModuleConfig":{"minCameraAngle":10,"maxCameraAngle":30}})"}},
         "config/global.json: cameraModuleConfig.minCameraAngle: 10 must be 0 or less (the tilt's lower "
         "limit is "
         "at or below the horizon)"},
        {{{"config/global.json",
           R"({"offlineEarningsSettings":{"minTimeMinutes":5,"maxTimeMinutes":60,"minEarning":500,"maxEarning":100}})"}},
         "config/global.json: offlineEarningsSettings.maxEarning: must be at least minEarning (500)"},
        {{{"config/global.json", "[]"}}, "config/global.json: expected an object at the top, found a list"},
        {{}, "config/global.json: file not found"},
    };
    for (const Case& c : cases) {
        // Drops the previous case's messages, so a match has to come from this load. Many cases
        // share the prefix config/global.json, and a leftover could otherwise satisfy the wrong
        // one.
        log.Clear();
        ConfigLoadResult result = Load(c.files);
        // Even the worst input yields a config object: the last two cases give a list at the top
        // of global.json and no files at all. Callers get defaults plus reports, not a null
        // config.
        ASSERT_NE(result.config, nullptr);
        bool found = false;
        for (const auto& entry : log.Entries()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // "starts with" test. Once found is true, the short circuit keeps it true for the
            // remaining entries.
            found = found || entry.message.rfind(c.message, 0) == 0;
        }
        // The streamed part is evaluated only when the expectation fails, so the lambda that joins
        // the whole log costs nothing on a passing case.
        EXPECT_TRUE(found) << "expected a message starting with: " << c.message << "\nlogged:\n"
                           << [&] {
                                  std::string all;
                                  for (const auto& entry : log.Entries()) {
                                      all += "  " + entry.message + "\n";
                                  }
                                  return all;
                              }();
    }
}

// A broken entry is left out; its neighbours and the rest of the configuration stay.
TEST_F(ConfigReaderTest, KeepsWhatIsValid) {
    // Each file holds one broken value among good ones: "sixty" for a number, the unknown kind
    // "TapX3" and the amount "x". The reinvestment section refers to boost "R", which is defined
    // in another file, so the boosts have to be known by the time that reference is resolved.
    ConfigLoadResult result = Load({
        {"config/global.json", R"({
            "targetFrameRate": "sixty",
            "tapsPerHoldPerSecond": 12,
            "boosts": "boosts.json",
            "shopConfig": "shop.json",
            "reinvestmentSettings": {"reinvestmentBoost": "R", "overallBonusPercent": 20}
        })"},
        {"config/boosts.json", R"({"boosts": [
            {"id": "X2", "name": "Double", "boost": "TapX2", "durationType": "TimeLimit", "durationTimeHours": 1},
            {"id": "R", "name": "Re", "boost": 3, "durationType": "Forever"},
            {"id": "Bad", "name": "Bad", "boost": "TapX3", "durationType": "Forever"}
        ]})"},
        {"config/shop.json", R"({"itemsData": [
            {"key": "a", "title": "A", "price": {"currency": "Gem", "amount": "200"}, "boost": "X2"},
            {"key": "b", "title": "B", "price": {"currency": "Gem", "amount": "x"}, "boost": "X2"},
            {"key": "a", "title": "C", "price": {"currency": "Gem", "amount": 300}, "boost": "X2"}
        ]})"},
    });
    const Content::GlobalConfig& config = *result.config;
    // This 60 is the default, not a reading of the word "sixty". The next member, 12, shows that
    // the refusal does not spread to its neighbours.
    EXPECT_EQ(config.TargetFrameRate(), 60);
    EXPECT_EQ(config.TapsPerHoldPerSecond(), 12);
    ASSERT_NE(config.ReinvestmentSettings().ReinvestmentBoost(), nullptr);
    // The boost's kind is written as the number 3, so an enum may be given by its number as well
    // as by its name.
    EXPECT_EQ(config.ReinvestmentSettings().ReinvestmentBoost()->BoostType(),
              Boosts::BoostType::Reinvestment);
    EXPECT_EQ(config.ReinvestmentSettings().ReinvestOverallBonusPercent(), 20);

    const auto& shop = config.ShopConfig().ItemsData();
    // Three items are written and two remain. The item "b" is left out whole because of its amount
    // "x", so the item titled "C", written third, moves to index 1.
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[0]->Key(), "a");
    // The repeated key is repaired to the empty key, as the keyed list does at load.
    EXPECT_EQ(shop[1]->Key(), "");
    EXPECT_EQ(shop[1]->Title(), "C");
    // The amount is the bare number 300 in the file; a whole number is accepted without quotes.
    EXPECT_EQ(shop[1]->Price().Amount(), Engine::Decimal(300));
    // Boosts referenced by id are one shared configuration.
    EXPECT_EQ(shop[0]->Boost(), shop[1]->Boost());
    EXPECT_EQ(shop[0]->Boost()->Name(), "Double");
    EXPECT_FLOAT_EQ(shop[0]->Boost()->DurationTimeHours(), 1.0f);

    // A lower bound: "sixty", "TapX3" and "x" account for one error each. Exact lists are pinned
    // in ListReportsTable, so this test survives an additional follow-up message.
    EXPECT_GE(result.errors.size(), 3u);
    // The repeated key "a" is a warning and not an error, because its item stays in the list with
    // a repaired key.
    EXPECT_FALSE(result.warnings.empty());
    // The returned list and the log carry the same reports, so a caller that ignores the result
    // still leaves each error in the log.
    for (const std::string& error : result.errors) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
    }
}

// A section may be an object inside global.json or the name of a file beside it. Here
// tapVisualizationSettings comes from tap.json and the other sections are inline, so one load
// covers both routes.
TEST_F(ConfigReaderTest, SectionsInlineOrInTheirOwnFiles) {
    ConfigLoadResult result = Load({
        {"config/global.json", R"({
            "inputServiceSettings": {"minDragDistanceInches": 0.1, "defaultDPI": 160, "zoomMulitplier": 2},
            "tapVisualizationSettings": "tap.json",
            "bonusesViewSettings": {"moveAnimTime": 2, "moveAnimCurve": [[0, 0], [1, 1]]},
            "cameraModuleConfig": {"minZoom": -10, "maxZoom": -4},
            "soundsConfig": {"sounds": [{"soundType": "DroneTap", "audioClip": "tap"}, {"soundType": 0, "audioClip": "click"}]},
            "characterSettings": {"quickTapping": 5},
            "petLevelBonusPercent": 10
        })"},
        {"config/tap.json",
         R"({"minCoinsEmission": 1, "maxCoinsEmission": 4, "maxTapsCount": 10, "tapsCheckIntervalMM": 25})"},
    });
    // Only the errors must be empty. Warnings are not checked here, so an unknown member would not
    // fail this line, though the value it was meant to set would show up below.
    EXPECT_TRUE(result.errors.empty());
    const Content::GlobalConfig& config = *result.config;
    EXPECT_FLOAT_EQ(config.InputServiceSettings().MinDragDistanceInches(), 0.1f);
    // In the JSON this value is written under the key zoomMulitplier; the key has to keep that
    // spelling to match.
    EXPECT_FLOAT_EQ(config.InputServiceSettings().ZoomMultiplier(), 2.0f);
    EXPECT_EQ(config.TapVisualizationSettings().TapsCheckIntervalMM(), 25);
    EXPECT_FLOAT_EQ(config.TapVisualizationSettings().MaxCoinsEmission(), 4.0f);
    EXPECT_FLOAT_EQ(config.BonusesViewSettings().MoveAnimTime(), 2.0f);
    // The curve is given as two points, [0, 0] and [1, 1], so its value halfway is 0.5.
    EXPECT_FLOAT_EQ(config.BonusesViewSettings().MoveAnimCurve().Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(config.CameraModuleConfig().MinZoom(), -10.0f);
    ASSERT_EQ(config.SoundsConfig().Sounds().size(), 2u);
    // The second sound gives its type as 0, which is ButtonTap. The list keeps the order of the
    // file, so it is found at index 1.
    EXPECT_EQ(config.SoundsConfig().Sounds()[1].soundType, Sound::SoundType::ButtonTap);
    EXPECT_FLOAT_EQ(config.CharacterSettings().QuickTapping(), 5.0f);
    EXPECT_FLOAT_EQ(config.PetLevelBonusPercent(), 10.0f);
}

// A refused setting keeps its default, or is repaired so that the game cannot misbehave on it.
TEST_F(ConfigReaderTest, RefusedSettingsKeepSafeValues) {
    // Both sections mix good values with one that breaks a rule: a minimum camera angle of 10,
    // which must be 0 or less, and a maxEarning of 100 below the minEarning of 500.
    ConfigLoadResult result = Load({{"config/global.json", R"({
        "cameraModuleConfig": {"minCameraAngle": 10, "maxCameraAngle": 30, "minZoom": -10, "maxZoom": -4},
        "offlineEarningsSettings": {"minTimeMinutes": 5, "maxTimeMinutes": 60, "minEarning": 500, "maxEarning": 100}
    })"}});
    // One error for each broken rule, and no more: the repaired values must not set off further
    // reports.
    EXPECT_EQ(result.errors.size(), 2u);
    const Content::GlobalConfig& config = *result.config;
    // The refused 10 ends up as 0, the highest value the rule allows, while the maximum angle and
    // the zoom from the same section are kept as written.
    EXPECT_FLOAT_EQ(config.CameraModuleConfig().MinCameraAngle(), 0.0f);
    EXPECT_FLOAT_EQ(config.CameraModuleConfig().MaxCameraAngle(), 30.0f);
    EXPECT_FLOAT_EQ(config.CameraModuleConfig().MinZoom(), -10.0f);
    EXPECT_EQ(config.OfflineEarningsSettings().MinTapCoinsEarning(), 500);
    // The minimum is kept and the maximum is lifted to meet it, from 100 to 500. The range then
    // holds a single value instead of being inverted.
    EXPECT_EQ(config.OfflineEarningsSettings().MaxTapCoinsEarning(), 500);
}

// These parsers take the text of one object and answer null when they refuse it, so callers must
// check the pointer. A boost parsed this way needs no id, whereas an entry in the boosts list
// without one is left out.
TEST_F(ConfigReaderTest, SingleObjectsFromText) {
    auto boost = ConfigReader::ParseBoostItemConfig(
        R"({"name":"Hold","boost":"TouchHold","durationType":"TimeLimit","durationTimeHours":0.5})");
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->BoostType(), Boosts::BoostType::TouchHold);
    EXPECT_EQ(boost->DurationType(), Boosts::BoostDurationType::TimeLimit);
    // An object without its kind and duration type is refused in the same way as text that is not
    // JSON at all, as in the next line.
    EXPECT_EQ(ConfigReader::ParseBoostItemConfig(R"({"name":"x"})"), nullptr);
    EXPECT_EQ(ConfigReader::ParseBoostItemConfig("{"), nullptr);

    auto price = ConfigReader::ParsePrice(R"({"currency":"GemRuxo","amount":"100","curr_Icon":"ruxo"})");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Currency(), Currencies::Currency::GemRuxo);
    EXPECT_EQ(price->Amount(), Engine::Decimal(100));
    EXPECT_EQ(price->CurrIcon(), "ruxo");
    // The minus sign is what is refused here, not the absent currency: the first pet in
    // ListReportsTable has a price without a currency and draws no error.
    EXPECT_EQ(ConfigReader::ParsePrice(R"({"amount":"-1"})"), nullptr);
}

// Every list reports the same way: a missing list, an entry that is no object, unknown members, a broken
// entry left out whole, and a repeated key or kind. The whole report is pinned, in order.
TEST_F(ConfigReaderTest, ListReportsTable) {
    // Both lists are compared whole, so the wording, the order and the number of reports all
    // count. One additional message fails the case, unlike in ValidationMessagesTable.
    struct Case {
        // Not owned. The first case points into the local string shop, which therefore has to
        // outlive the loop.
        const char* global;
        std::vector<std::string> errors;
        // These hold unknown members and the repaired shop key. None of them removes an entry by
        // itself; where an entry with a warning is also left out, an error accounts for it.
        std::vector<std::string> warnings;
    };
    const char* shopPrice = R"("price":{"currency":"Gem","amount":"2"})";
    // Four items: the number 1, a good one with an unknown member, one without a title, and one
    // that repeats the key "a". Indexes are those of the file, so the repeated key is reported at
    // itemsData[3] although two earlier entries were dropped.
    const std::string shop =
        std::string(R"({"shopConfig":{"itemsData":[1,{"key":"a","title":"A","extra":1,)") + shopPrice +
        R"(},{"key":"b",)" + shopPrice + R"(},{"key":"a","title":"C",)" + shopPrice + "}]}}";
    const std::string g = "config/global.json: ";
    // An entry that is no object gets a single message, except in the boosts list, which adds
    // "entry left out". Repeats are treated differently by list: a shop key is repaired, a second
    // pet or character is left out, and for boosts the first definition is used. A broken entry
    // does not count as a repeat: the third investment reuses the key "b" but has no levels, so
    // only its removal is reported. A level whose itemsList is no list is still checked, and so
    // reports all six kinds as absent.
    const Case cases[] = {
        {shop.c_str(),
         {g + "shopConfig.itemsData[0]: expected an object, found 1",
          g + "shopConfig.itemsData[2].title: is missing", g + "shopConfig.itemsData[2]: entry left out"},
         {g + "shopConfig.itemsData[1].extra: unknown member, ignored",
          g + R"(shopConfig.itemsData[3].key: "a" is used twice; the later item's key is repaired)"}},
        {R"({"shopConfig":{"itemsData":[{"key":"a","title":"A","price":{"currency":"Gem","amount":"2"},"gem":5},)"
         R"({"key":"b","title":"B","price":{"currency":"Gem","amount":"2"},"tapCoins":{"tapCoins":-1,"x":1}},)"
         R"({"key":"c","title":"C","price":{"currency":"Gem","amount":"2"},"gem":{"gems":3},"tapCoins":[]}]}})",
         {g + R"(shopConfig.itemsData[0].gem: expected an object {"gems": n}, found 5)",
          g + "shopConfig.itemsData[0]: entry left out",
          g + "shopConfig.itemsData[1].tapCoins.tapCoins: -1 is outside 0..2147483647",
          g + "shopConfig.itemsData[1]: entry left out",
          g + R"(shopConfig.itemsData[2].tapCoins: expected an object {"tapCoins": n}, found [])",
          g + "shopConfig.itemsData[2]: entry left out"},
         {g + "shopConfig.itemsData[1].tapCoins.x: unknown member, ignored"}},
        {R"({"shopConfig":{"itemsData":{}}})",
         {g + "shopConfig.itemsData: expected a list of shop items"},
         {}},
        {R"({"soundsConfig":{"sounds":["x",{"soundType":"Nope","audioClip":"a"},{"soundType":"DroneTap"}]}})",
         {g + R"(soundsConfig.sounds[0]: expected an object, found "x")",
          g + R"(soundsConfig.sounds[1].soundType: "Nope" is not a SoundType (ButtonTap, DroneSpawn, DroneTap, LootSpawn, CoinTap, LevelUp))",
          g + "soundsConfig.sounds[1]: entry left out", g + "soundsConfig.sounds[2].audioClip: is missing",
          g + "soundsConfig.sounds[2]: entry left out"},
         {}},
        {R"({"creaturesConfig":{"pets":[{"prefab":"P","name":"P","pet":"BlueRobot","price":{"amount":"1"}},)"
         R"({"prefab":"Q","name":"Q","pet":"BlueRobot","price":{"amount":"1"}}]}})",
         {g + "creaturesConfig.characters: expected a list",
          g + "creaturesConfig.pets[1].pet: BlueRobot is listed twice",
          g + "creaturesConfig.pets[1]: entry left out"},
         {}},
        {R"({"creaturesConfig":{"characters":[{"prefab":"C","name":"C","character":"DefaultRaccoon","price":{"amount":"0"}},)"
         R"({"prefab":"D","name":"D","character":0,"price":{"amount":"1"},"size":2}]}})",
         {g + "creaturesConfig.characters[1].character: DefaultRaccoon is listed twice",
          g + "creaturesConfig.characters[1]: entry left out", g + "creaturesConfig.pets: expected a list"},
         {g + "creaturesConfig.characters[1].size: unknown member, ignored"}},
        {R"({"passiveEarningSettings":{"investmentsConfig":{"itemsData":[{"key":"a","title":"A","investmentLevels":)"
         R"([2,{"price":{"amount":"1"},"tapCoinsPerSecond":-1,"x":0}]},)"
         R"({"key":"b","title":"B","investmentLevels":[{"price":{"amount":"1"}}]},{"key":"b","title":"C"}]}}})",
         {g + "passiveEarningSettings.investmentsConfig.itemsData[0].investmentLevels[0]: expected an "
              "object, found 2",
          g + "passiveEarningSettings.investmentsConfig.itemsData[0].investmentLevels[1].tapCoinsPerSecond: "
              "-1 is "
              "outside 0..1e+30",
          g + "passiveEarningSettings.investmentsConfig.itemsData[0]: entry left out",
          g + "passiveEarningSettings.investmentsConfig.itemsData[2].investmentLevels: expected a list of at "
              "least "
              "one level",
          g + "passiveEarningSettings.investmentsConfig.itemsData[2]: entry left out"},
         {g + "passiveEarningSettings.investmentsConfig.itemsData[0].investmentLevels[1].x: unknown member, "
              "ignored"}},
        {R"({"levelsOrderConfig":{"levels":[3,{"levelName":"L","itemsList":"no"}]}})",
         {g + "levelsOrderConfig.levels[0]: expected an object, found 3",
          g + "levelsOrderConfig.levels[1].itemsList: expected a list of level items",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Room; every level needs exactly "
              "one",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Bed; every level needs exactly one",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Lamp; every level needs exactly "
              "one",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Posters; every level needs exactly "
              "one",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Shelf; every level needs exactly "
              "one",
          g + "levelsOrderConfig.levels[1].itemsList: has 0 items of kind Workplace; every level needs "
              "exactly one"},
         {}},
        {R"({"boosts":{"boosts":[5,{"name":"N","boost":"TapX2","durationType":"Forever"},)"
         R"({"id":"A","name":"A","boost":"TapX2","durationType":"Forever"},)"
         R"({"id":"A","name":"B","boost":"TapX2","durationType":"Forever"}]}})",
         {g + "boosts.boosts[0]: expected an object, found 5", g + "boosts.boosts[0]: entry left out",
          g + "boosts.boosts[1].id: is missing", g + "boosts.boosts[1]: entry left out",
          g + R"(boosts.boosts[3].id: "A" is defined twice; the first one is used)"},
         {}},
        {R"({"boosts":{"boosts":null}})", {g + "boosts.boosts: expected a list of boost configurations"}, {}},
    };
    for (const Case& c : cases) {
        // Only global.json is served, so each section has to be inline, and each expected path
        // starts with the same prefix.
        ConfigLoadResult result = Load({{"config/global.json", c.global}});
        // The cases have no names, so the JSON itself is printed to show which one failed.
        EXPECT_EQ(result.errors, c.errors) << c.global;
        EXPECT_EQ(result.warnings, c.warnings) << c.global;
    }
}
