/*
 * Exercises the path of a game record from memory to the preference store and back. A test takes a
 * shared record from DataStorage, changes it so that it turns dirty, and lets a save write it as
 * one JSON text under its type name; Reopen then shows what reached the disk, apart from the
 * objects in memory. The save comes from a timed round, a direct SaveData, the end of an Action,
 * or a background or quit event. Tests that depend on time or runtime events first call AddRunner
 * and Initialize. Restart must come before a Get that is meant to read stored text, because a
 * registered record is handed out again without reading.
 */
#include "GameTestSupport.h"

#include "content/GameStore.h"
#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/SessionData.h"
#include "core/StatisticData.h"
#include "core/WalletData.h"
#include "economy/BoostsData.h"
#include "economy/CreaturesData.h"
#include "economy/DropLootData.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Storage::AppPrefs;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::LogLevel;

namespace {

// Adds nothing to its base and serves to group the tests under one name. The runtime, the captured
// log, the temporary folder, the clock and the helpers Store, Reopen, Restart and AddRunner are
// inherited from GameTest.
struct DataStorageTest : Brisko::Testing::GameTest {};

}  // namespace

// First run: fresh records with their initial values, one instance per type, nothing written until a change.
TEST_F(DataStorageTest, FirstRunGivesFreshRecordsAndWritesNothing) {
    AddRunner();
    DataStorage::Initialize();
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    auto creatures = DataStorage::Get<Creatures::CreaturesData>();
    // Compares pointers, not contents: a second Get must return the very same object, or changes
    // made through one holder would be missed by the others and by the save.
    EXPECT_EQ(wallet, DataStorage::Get<Currencies::WalletData>());
    EXPECT_FALSE(wallet->IsDirty());
    EXPECT_FALSE(creatures->IsDirty());
    EXPECT_EQ(wallet->TapCoinsAmount(), Engine::Decimal());
    // The fresh record already owns the default raccoon, yet it was not dirty above: initial
    // values do not count as a change.
    EXPECT_EQ(creatures->CharactersBoughtView(),
              std::vector<Creatures::Character>{Creatures::Character::DefaultRaccoon});
    // Five seconds in steps of 0.1 cover at least two rounds of two seconds, so a round that wrote
    // unchanged records would leave a key behind.
    runtime->RunFor(5, 0.1);
    EXPECT_TRUE(Reopen()->Keys().empty());
    // A key that is absent on first reading is a normal state and must be neither an error nor a
    // warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0u);
}

// The saving round writes dirty records only, once per interval, and clears their flag.
TEST_F(DataStorageTest, SavingRoundWritesChangedRecordsEveryTwoSeconds) {
    AddRunner();
    DataStorage::Initialize();
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    // Registered but left unchanged, so that the missing SessionData key further down proves that
    // the round passes over clean records.
    auto session = DataStorage::Get<Core::SessionData>();
    runtime->Step(0.1);
    wallet->SetTapCoinsAmount(Engine::Decimal(42));
    EXPECT_TRUE(wallet->IsDirty());
    // Together with the first step this makes 1.6 seconds, still short of the two-second interval,
    // so the change must be in memory alone.
    runtime->RunFor(1.5, 0.1);
    EXPECT_FALSE(Reopen()->HasKey("WalletData"));
    // Now 2.2 seconds have passed, and exactly one round has been due since the change.
    runtime->RunFor(0.6, 0.1);
    EXPECT_FALSE(wallet->IsDirty());
    auto stored = Reopen();
    // The amount of gems was not set and is stored as an empty text, not as "0".
    EXPECT_EQ(stored->GetString("WalletData"), R"({"_tapCoinsAmountStr":"42","_gemsAmountStr":""})");
    EXPECT_FALSE(stored->HasKey("SessionData"));
    EXPECT_FALSE(session->IsDirty());
}

// The stored form of every record: one JSON object, members named exactly like the persisted fields.
TEST_F(DataStorageTest, RecordsAreStoredUnderTheirTypeNameWithTheirFieldNames) {
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    wallet->SetTapCoinsAmount(Engine::Decimal::Parse("1.50"));
    wallet->SetGemsAmount(Engine::Decimal(3));
    auto session = DataStorage::Get<Core::SessionData>();
    // The 700 milliseconds do not survive: the stored form ends at the seconds, 20240102030405.
    session->SetSessionDateTime(Engine::DateTime(2024, 1, 2, 3, 4, 5, 700));
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    statistics->SetTotalTaps(12);
    // The stored member is spelled _reivestsCount, unlike the setter. The spelling is part of the
    // saved format, so correcting it in one place would leave existing counts unread. The negative
    // value shows that the count is signed.
    statistics->SetReinvestsCount(-1);
    statistics->SetDroppedPackages(3);
    // Play time is stored in ticks of 100 nanoseconds, ten million to the second, so two seconds
    // become "20000000".
    statistics->SetTotalPlayTime(Engine::TimeSpan::FromSeconds(2));
    auto drops = DataStorage::Get<DropLoot::DropLootData>();
    drops->SetGemsReceivedCount(4);
    drops->SetLastGemUpdateDateTime(Engine::DateTime(2024, 1, 3, 0, 0, 0));
    auto creatures = DataStorage::Get<Creatures::CreaturesData>();
    // Changed through the list itself, without a setter for it. Enumerators are stored by number,
    // so BlueRobot appears as 4 both in the list and as the selection; renumbering the enum would
    // change the meaning of saved games.
    creatures->PetsBought().push_back(Creatures::Pet::BlueRobot);
    creatures->SetPetSelected(Creatures::Pet::BlueRobot);
    // The float 0.1f is widened to a double when written, which is why the expected text has
    // 0.10000000149011612 and not 0.1.
    auto boost = std::make_shared<Boosts::BoostInfo>(Boosts::BoostType::TapX30,
                                                     Boosts::BoostDurationType::TimeLimit, 0.1f);
    boost->SetEndDateTime(Engine::DateTime(2024, 1, 2, 3, 0, 0));
    boost->SetHasStarted(true);
    DataStorage::Get<Boosts::BoostsData>()->AddBoost(boost);
    auto investment = std::make_shared<PassiveEarning::InvestmentItemData>();
    investment->key = "lemonade";
    investment->levelsCount = 10;
    investment->currentLevel = 2;
    DataStorage::Get<PassiveEarning::PassiveEarningData>()->Investments().push_back(investment);
    // Two of the twelve levels are set; the other ten must still be written, as 0.
    auto progression = DataStorage::Get<Levels::ProgressionData>();
    progression->SetRoomsLevelRaised(3);
    progression->SetPostersLevelSelected(1);
    // One call writes the changed records of all these types, without a runner or Initialize.
    DataStorage::SaveData();

    auto stored = Reopen();
    // Some counts are stored as text ("_totalTaps":"12") and others as plain numbers
    // ("_gemsReceivedCount":4). The reader does not accept one form for the other, so a member
    // must keep the form it has here.
    const std::pair<const char*, const char*> expected[] = {
        {"WalletData", R"({"_tapCoinsAmountStr":"1.50","_gemsAmountStr":"3"})"},
        {"SessionData", R"({"_sessionDateTime":"20240102030405"})"},
        {"StatisticData",
         R"({"_totalTaps":"12","_reivestsCount":"-1","_droppedPackages":"3","_totalPlayTimeTicks":"20000000"})"},
        {"DropLootData", R"({"_gemsReceivedCount":4,"_lastGemUpdateDateTime":"20240103000000"})"},
        {"CreaturesData",
         R"({"_charactersBought":[0],"_characterSelected":0,"_petsBought":[4],"_petSelected":4})"},
        // Each boost is a row of its own beside the record.
        {"BoostsData", R"({"_boosts":[]})"},
        {"BoostsData/00000001", R"({"_boostType":4,"_durationType":1,"_durationHours":0.10000000149011612,)"
                                R"("_endDateTime":"20240102030000","_hasStarted":true})"},
        {"PassiveEarningData", R"({"_investments":[{"key":"lemonade","levelsCount":10,"currentLevel":2}]})"},
        {"ProgressionData",
         R"({"_roomsLevelRaised":3,"_roomsLevelSelected":0,"_workspacesLevelRaised":0,"_workspacesLevelSelected":0,)"
         R"("_bedsLevelRaised":0,"_bedsLevelSelected":0,"_lampsLevelRaised":0,"_lampsLevelSelected":0,)"
         R"("_shelfsLevelRaised":0,"_shelfsLevelSelected":0,"_postersLevelRaised":0,"_postersLevelSelected":1})"},
    };
    // A missing key yields an empty optional; the substitute text turns that into a readable
    // mismatch instead of a failed access.
    for (const auto& [key, json] : expected) {
        EXPECT_EQ(stored->GetString(key).value_or("(absent)"), json) << key;
    }
}

// A new run reads back what the previous one saved; a stored "1.50" keeps its scale.
TEST_F(DataStorageTest, RecordsSurviveARestart) {
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal::Parse("1.50"));
    // No setter follows the push_back, so asking for the changeable list must be enough to get the
    // record saved. Code that just reads uses CharactersBoughtView.
    DataStorage::Get<Creatures::CreaturesData>()->CharactersBought().push_back(
        Creatures::Character::RedRaccoon);
    DataStorage::SaveData();
    // Drops the registered records but keeps the store, so the next Get has to build the record
    // from its stored text.
    Restart();
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    EXPECT_EQ(wallet->TapCoinsAmount().ToString(), "1.50");
    // Filling a record from the store must not mark it dirty, or each start would write everything
    // again.
    EXPECT_FALSE(wallet->IsDirty());
    // The default raccoon plus the red one. The stored list replaces the fresh record's list;
    // appending to it would give three.
    EXPECT_EQ(DataStorage::Get<Creatures::CreaturesData>()->CharactersBoughtView().size(), 2u);
}

// Stored text that cannot be read: logged (the failure, then the warning), a fresh record is used, and the
// broken text stays until the fresh record is first saved over it.
TEST_F(DataStorageTest, UnreadableRecordsAreLoggedAndReplacedByFreshOnes) {
    struct Case {
        const char* text;
        bool failureLogged;  // an error before the warning
    };
    const Case cases[] = {
        {"{\"_tapCoinsAmountStr\": \"5\"", true},  // cut short
        {"not json at all", true},                 // not JSON
        {"null", false},                           // JSON without an object
        {"[1, 2]", false},
    };
    for (const Case& c : cases) {
        // The previous case left a registered wallet, which Get would return without looking at
        // the text below. The log is cleared afterwards so that the counts belong to this case
        // alone.
        Restart();
        log.Clear();
        // Puts the broken text straight into the store, past the record's own writer, and before
        // the first Get.
        Store().SetString("WalletData", c.text);
        Store().Flush();
        auto wallet = DataStorage::Get<Currencies::WalletData>();
        EXPECT_EQ(wallet->TapCoinsAmount(), Engine::Decimal()) << c.text;
        EXPECT_FALSE(wallet->IsDirty());
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "AppPrefs: Unable to deserialize object of type WalletData"))
            << c.text;
        // Text that fails to parse gives one error besides the warning. Valid JSON that is not an
        // object, such as null or a list, gives the warning alone.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), c.failureLogged ? 1u : 0u) << c.text;
        // The fresh record is clean, so this save has nothing to write and the broken text
        // remains. Only after the change to 9 does the next save replace it.
        DataStorage::SaveData();
        EXPECT_EQ(Reopen()->GetString("WalletData"), c.text);
        wallet->SetTapCoinsAmount(Engine::Decimal(9));
        DataStorage::SaveData();
        EXPECT_EQ(Reopen()->GetString("WalletData"), R"({"_tapCoinsAmountStr":"9","_gemsAmountStr":""})");
    }
}

// One member that cannot be read does not cost the player the record: it is logged with its key and takes its
// default, the other members are kept, and the stored text stays until the record next changes.
TEST_F(DataStorageTest, OneBadMemberTakesItsDefaultAndTheRestIsKept) {
    // The errors are the exact messages expected, in order, without the closing warning. The check
    // fetches the record, and that fetch is what triggers the reading.
    struct Case {
        const char* key;
        const char* text;
        std::vector<std::string> errors;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"WalletData",
         R"({"_tapCoinsAmountStr":"12.50","_gemsAmountStr":7})",
         {"AppPrefs: WalletData: _gemsAmountStr: 7 is not a text"},
         [] { EXPECT_EQ(DataStorage::Get<Currencies::WalletData>()->TapCoinsAmount().ToString(), "12.50"); }},
        {"SessionData",
         R"({"_sessionDateTime":20240102030405})",
         {"AppPrefs: SessionData: _sessionDateTime: 20240102030405 is not a text"},
         [] { EXPECT_EQ(DataStorage::Get<Core::SessionData>()->SessionDateTime(), Engine::DateTime()); }},
        {"StatisticData",
         R"({"_totalTaps":"7","_reivestsCount":3,"_droppedPackages":"2","_totalPlayTimeTicks":"20000000"})",
         {"AppPrefs: StatisticData: _reivestsCount: 3 is not a text"},
         [] {
             // The count stored as the number 3 is refused, since this member is expected as text,
             // and falls to 0. The members before and after it are read as usual.
             auto statistics = DataStorage::Get<Statistics::StatisticData>();
             EXPECT_EQ(statistics->TotalTaps(), 7u);
             EXPECT_EQ(statistics->ReinvestsCount(), 0);
             EXPECT_EQ(statistics->DroppedPackages(), 2u);
             EXPECT_EQ(statistics->TotalPlayTime(), Engine::TimeSpan::FromSeconds(2));
         }},
        {"DropLootData",
         R"({"_gemsReceivedCount":"4","_lastGemUpdateDateTime":"20240103000000"})",
         {R"(AppPrefs: DropLootData: _gemsReceivedCount: "4" is not a whole number)"},
         [] {
             auto drops = DataStorage::Get<DropLoot::DropLootData>();
             EXPECT_EQ(drops->GemsReceivedCount(), 0);
             EXPECT_EQ(drops->LastGemUpdateDateTime(), Engine::DateTime(2024, 1, 3, 0, 0, 0));
         }},
        {"CreaturesData",
         R"({"_charactersBought":[0,"red",3],"_characterSelected":3,"_petsBought":"all","_petSelected":2})",
         {R"(AppPrefs: CreaturesData: _charactersBought[1]: "red" is not a Character (DefaultRaccoon, )"
          "BrownRaccoon, OrangeRaccoon, BlueRaccoon, YellowRaccoon, LightBlueRaccoon, RedRaccoon, "
          "GreenRaccoon, "
          "VioletRaccoon)",
          R"(AppPrefs: CreaturesData: _petsBought: expected a list, found "all")"},
         [] {
             // The unreadable entry is left out of the list, so [0,"red",3] becomes the default
             // and the blue raccoon, while the message names its position in the stored list, 1. A
             // list member that is not a list at all becomes empty, and the selections are still
             // read.
             auto creatures = DataStorage::Get<Creatures::CreaturesData>();
             EXPECT_EQ(creatures->CharactersBoughtView(), (std::vector{Creatures::Character::DefaultRaccoon,
                                                                       Creatures::Character::BlueRaccoon}));
             EXPECT_EQ(creatures->CharacterSelected(), Creatures::Character::BlueRaccoon);
             EXPECT_TRUE(creatures->PetsBoughtView().empty());
             EXPECT_EQ(creatures->PetSelected(), Creatures::Pet::BrownRobot);
         }},
        {"BoostsData",
         R"({"_boosts":[{"_boostType":4,"_durationType":1,"_durationHours":"long","_endDateTime":"20240102030000",)"
         R"("_hasStarted":true},{"_boostType":1,"_durationType":0,"_durationHours":0,"_endDateTime":"",)"
         R"("_hasStarted":"yes"}]})",
         {R"(AppPrefs: BoostsData: _boosts[0]._durationHours: "long" is not a number)",
          R"(AppPrefs: BoostsData: _boosts[1]._hasStarted: "yes" is not true or false)"},
         [] {
             // The texts of this case hold the boosts inside the record itself. A bad member costs
             // neither its boost nor the neighbours: the first keeps its type, end time and
             // started flag and has a duration of 0.
             const auto boosts = DataStorage::Get<Boosts::BoostsData>()->Boosts();
             ASSERT_EQ(boosts.size(), 2u);
             EXPECT_EQ(boosts[0]->BoostType(), Boosts::BoostType::TapX30);
             EXPECT_EQ(boosts[0]->DurationHours(), 0.0f);
             EXPECT_EQ(boosts[0]->EndDateTimeText(), "20240102030000");
             EXPECT_TRUE(boosts[0]->HasStarted());
             EXPECT_EQ(boosts[1]->BoostType(), Boosts::BoostType::TouchHold);
             EXPECT_FALSE(boosts[1]->HasStarted());
         }},
        {"PassiveEarningData",
         R"({"_investments":[{"key":"a","levelsCount":10,"currentLevel":"five"},5,)"
         R"({"key":"b","levelsCount":10,"currentLevel":3}]})",
         {R"(AppPrefs: PassiveEarningData: _investments[0].currentLevel: "five" is not a whole number)",
          "AppPrefs: PassiveEarningData: _investments[1]: expected an object, found 5"},
         [] {
             // Two kinds of damage differ here. An item with one bad member stays, with that
             // member at 0, while an entry that is no object is dropped, so the third stored entry
             // ends up at index 1.
             const auto& items = DataStorage::Get<PassiveEarning::PassiveEarningData>()->InvestmentsView();
             ASSERT_EQ(items.size(), 2u);
             EXPECT_EQ(items[0]->key, "a");
             EXPECT_EQ(items[0]->levelsCount, 10);
             EXPECT_EQ(items[0]->currentLevel, 0);
             EXPECT_EQ(items[1]->key, "b");
             EXPECT_EQ(items[1]->currentLevel, 3);
         }},
        {"ProgressionData",
         R"({"_roomsLevelRaised":4,"_roomsLevelSelected":true,"_bedsLevelRaised":2,"_bedsLevelSelected":2})",
         {"AppPrefs: ProgressionData: _roomsLevelSelected: true is not a whole number"},
         [] {
             // The value true is not taken as 1. The levels missing from this text add no message,
             // as absence is not a problem to report.
             auto progression = DataStorage::Get<Levels::ProgressionData>();
             EXPECT_EQ(progression->RoomsLevelRaised(), 4);
             EXPECT_EQ(progression->RoomsLevelSelected(), 0);
             EXPECT_EQ(progression->BedsLevelSelected(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        log.Clear();
        Store().SetString(c.key, c.text);
        Store().Flush();
        // Has to run before the log is examined, because records are read at their first Get and
        // the messages appear then.
        c.check();
        std::vector<std::string> errors;
        for (const auto& entry : log.Entries()) {
            if (entry.level == LogLevel::Error) {
                errors.push_back(entry.message);
            }
        }
        // Comparing the whole list also catches surplus messages and a changed order, which a
        // search for single messages would let pass.
        EXPECT_EQ(errors, c.errors);
        // The number counts bad members, not records: the creatures case has one bad entry and one
        // bad list and so reports 2 problem(s).
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning,
                         fmt::format("AppPrefs: {0}: {1} problem(s) in the stored record; those members "
                                     "take their defaults, the rest is kept",
                                     c.key, c.errors.size())));
        // That message belongs to records that are given up as a whole, which must not happen for
        // a single bad member.
        EXPECT_FALSE(log.ContainsText("Unable to deserialize"));
        // Nothing has changed since loading, so the stored text must stay as it was, bad member
        // included. Boosts are the exception, handled below.
        DataStorage::SaveData();
        auto stored = Reopen();
        if (std::string_view(c.key) == Boosts::BoostsData::StoreKey) {
            // Boosts in an earlier version's text move to rows of their own at the first save.
            EXPECT_EQ(stored->GetString(c.key), R"({"_boosts":[]})");
            // One row for each of the two boosts read, the one with the bad duration and the one
            // with the bad flag.
            EXPECT_EQ(stored->KeysWithPrefix("BoostsData/").size(), 2u);
        } else {
            EXPECT_EQ(stored->GetString(c.key), c.text);
        }
    }
}

// Reading tolerates missing and unknown members.
TEST_F(DataStorageTest, MissingAndUnknownMembersAreTolerated) {
    // Covers an unknown plain member, an unknown nested object and several absent members at once.
    // Unlike a member of the wrong kind, none of these may be logged.
    Store().SetString("StatisticData", R"({"_totalTaps":"7","_later":"member","_nested":{"a":1}})");
    Store().SetString("CreaturesData", R"({"_petSelected":2})");
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    EXPECT_EQ(statistics->TotalTaps(), 7u);
    EXPECT_EQ(statistics->ReinvestsCount(), 0);
    auto creatures = DataStorage::Get<Creatures::CreaturesData>();
    EXPECT_EQ(creatures->PetSelected(), Creatures::Pet::BrownRobot);
    // Members that are absent keep the fresh record's values.
    EXPECT_EQ(creatures->CharactersBoughtView(),
              std::vector<Creatures::Character>{Creatures::Character::DefaultRaccoon});
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0u);
}

// GetNew removes the stored key and registers a fresh record in place of the old one. Holders of
// the old pointer keep a record that Get no longer returns, so they must fetch it again.
TEST_F(DataStorageTest, GetNewReplacesTheStoredAndRegisteredRecord) {
    // On an empty store the missing key is reported.
    auto fresh = DataStorage::GetNew<Currencies::WalletData>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AppPrefs: Unable to find key \"WalletData\" to remove it"));
    EXPECT_EQ(fresh->TapCoinsAmount(), Engine::Decimal());

    fresh->SetTapCoinsAmount(Engine::Decimal(100));
    DataStorage::SaveData();
    // The first GetNew logged a warning about the missing key; without clearing, the count at the
    // end would include it.
    log.Clear();
    auto replaced = DataStorage::GetNew<Currencies::WalletData>();
    // The old record is still held here, so its address cannot be reused and the comparison of
    // pointers is meaningful.
    EXPECT_NE(replaced, fresh);
    EXPECT_EQ(DataStorage::Get<Currencies::WalletData>(), replaced);
    EXPECT_FALSE(replaced->IsDirty());
    EXPECT_EQ(replaced->TapCoinsAmount(), Engine::Decimal());
    // The new record is clean and not yet written, so between GetNew and the next change the store
    // has no wallet at all.
    EXPECT_FALSE(Reopen()->HasKey("WalletData"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

// Update takes a record made outside DataStorage, registers that same object and writes it without
// waiting for a round or a SaveData, which also clears its dirty flag.
TEST_F(DataStorageTest, UpdateRegistersAndWritesAtOnce) {
    auto record = std::make_shared<Statistics::StatisticData>();
    record->SetTotalTaps(5);
    EXPECT_EQ(DataStorage::Update(record), record);
    EXPECT_FALSE(record->IsDirty());
    EXPECT_EQ(DataStorage::Get<Statistics::StatisticData>(), record);
    EXPECT_TRUE(DataStorage::IsDataExists<Statistics::StatisticData>());
    EXPECT_EQ(Statistics::StatisticData().TotalTaps(), 0u);
    EXPECT_TRUE(Reopen()->GetString("StatisticData")->find("\"_totalTaps\":\"5\"") != std::string::npos);

    // No record: the key goes.
    DataStorage::Update<Statistics::StatisticData>(nullptr);
    EXPECT_FALSE(DataStorage::IsDataExists<Statistics::StatisticData>());
    EXPECT_FALSE(Reopen()->HasKey("StatisticData"));
}

// An action's changes reach the file together at its end: dirty records, records written at once and single
// keys alike; a nested action commits with the outermost one.
TEST_F(DataStorageTest, AnActionCommitsEverythingItChangedAtItsEnd) {
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    {
        // The action lasts as long as this object. Leaving the scope is what commits, so there is
        // no call to make at the end.
        DataStorage::Action action;
        wallet->SetTapCoinsAmount(Engine::Decimal(900));
        {
            DataStorage::Action inner;
            auto statistics = std::make_shared<Statistics::StatisticData>();
            statistics->SetReinvestsCount(1);
            // Outside an action this call and SaveInt write at once; inside one their writes are
            // held back with the rest.
            DataStorage::Update(statistics);
            AppPrefs::SaveInt("RoundVersion", 7);
        }
        // The inner action has ended but the outer one is open, so nothing may be on disk yet. A
        // commit here could leave half of the outer action in the file.
        auto stored = Reopen();
        EXPECT_FALSE(stored->HasKey("StatisticData"));
        EXPECT_FALSE(stored->HasKey("RoundVersion"));
    }
    // SaveData was not called: the end of the outer action also picked up the merely dirty wallet.
    EXPECT_FALSE(wallet->IsDirty());
    auto stored = Reopen();
    EXPECT_EQ(stored->GetString("WalletData"), R"({"_tapCoinsAmountStr":"900","_gemsAmountStr":""})");
    EXPECT_TRUE(stored->HasKey("StatisticData"));
    EXPECT_EQ(stored->GetInt("RoundVersion"), 7);
}

// Erasing one type removes its key but leaves the object in memory registered, unlike GetNew and
// the EraseData without a type, which put a fresh record in its place.
TEST_F(DataStorageTest, EraseDataOfOneTypeKeepsTheRegisteredRecord) {
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    wallet->SetTapCoinsAmount(Engine::Decimal(3));
    DataStorage::SaveData();
    DataStorage::EraseData<Currencies::WalletData>();
    EXPECT_FALSE(DataStorage::IsDataExists<Currencies::WalletData>());
    EXPECT_EQ(DataStorage::Get<Currencies::WalletData>(), wallet);
    EXPECT_FALSE(Reopen()->HasKey("WalletData"));
}

// Erasing everything keeps exactly the wallet address and its key, and only when an address is stored.
TEST_F(DataStorageTest, EraseEverythingKeepsOnlyTheChainWallets) {
    for (bool withAddress : {true, false}) {
        Restart();
        // Needed for the second pass: the wallet keys of the first one survive both the erasing
        // and Restart, and would make the case without an address fail.
        Store().DeleteAll();
        if (withAddress) {
            Store().SetString("zrvWallet", "zvk1qqqsyqcyq5rqwzqfpg9scrgwpugpzysn");
            Store().SetString("zrvWalletPK",
                              "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
            // An account's own wallet, not yet bound by the server.
            Store().SetString("zrvWallet.abc", "zvk1qqqsyqcyq5rqwzqfpg9scrgwpugpzysn");
            Store().SetString("zrvWalletPK.abc",
                              "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
            Store().SetString("zrvWalletUnbound.abc", "1");
        }
        // Ordinary entries, a text, a number and a record, which have to disappear in both passes.
        Store().SetString("Email", "raccoon@example.org");
        Store().SetInt("zorvekZVQ", 50);
        DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(8));
        DataStorage::SaveData();
        auto before = DataStorage::Get<Currencies::WalletData>();

        DataStorage::EraseData();
        // The whole erase also replaces registered records. Otherwise the 8 coins would live on in
        // memory and could be saved again.
        EXPECT_NE(DataStorage::Get<Currencies::WalletData>(), before);
        auto stored = Reopen();
        if (withAddress) {
            // Keys come back in byte order, not in the order written: the dot sorts before P, and
            // P before U.
            EXPECT_EQ(stored->Keys(), (std::vector<std::string>{"zrvWallet", "zrvWallet.abc", "zrvWalletPK",
                                                                "zrvWalletPK.abc", "zrvWalletUnbound.abc"}));
            EXPECT_EQ(stored->GetString("zrvWalletPK"),
                      "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
        } else {
            EXPECT_TRUE(stored->Keys().empty());
        }
    }
}

// Saving at a normal quit and on going to the background: nothing younger than a round is lost then.
TEST_F(DataStorageTest, QuitAndBackgroundSaveWhatChanged) {
    AddRunner();
    DataStorage::Initialize();
    runtime->Step(0.1);
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(11));
    // Just one step of 0.1 seconds has run, so no round was due and the write can come from this
    // event alone.
    runtime->OnBackground.Invoke();
    EXPECT_TRUE(Reopen()->GetString("WalletData")->find("\"11\"") != std::string::npos);

    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(12));
    // Quitting is requested before Run, so Run comes to its end by itself, and the save on the way
    // out must write the 12.
    runtime->GetDisplay().Quit();
    runtime->Run();
    EXPECT_TRUE(Reopen()->GetString("WalletData")->find("\"12\"") != std::string::npos);
}

// After Dispose no round runs and quitting saves nothing more.
TEST_F(DataStorageTest, DisposeStopsSaving) {
    AddRunner();
    DataStorage::Initialize();
    DataStorage::Dispose();
    // Records can still be fetched and changed after Dispose; the change simply stays in memory.
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(1));
    runtime->RunFor(5, 0.1);
    // Raised by hand to show that Dispose also ended the saving on quit, not just the timed
    // rounds.
    runtime->OnQuit.Invoke();
    EXPECT_FALSE(Reopen()->HasKey("WalletData"));
}

// Initialize twice runs one saving routine, not two.
TEST_F(DataStorageTest, InitializeRestartsTheSavingRoutine) {
    AddRunner();
    DataStorage::Initialize();
    // The count is taken after the first Initialize, so a second routine left beside the first
    // would make it one higher.
    const size_t running = runtime->Routines().RunningCount();
    DataStorage::Initialize();
    EXPECT_EQ(runtime->Routines().RunningCount(), running);
}

// A saving round says whether everything is on disk, and the change is raised both ways: a data folder that
// cannot be made fails every round (the changes wait in memory) until it can.
TEST_F(DataStorageTest, SavingReportsWhetherEverythingIsOnDisk) {
    // A plain file takes the place of the parent folder, so the folder "data" below it cannot be
    // created.
    Engine::Testing::TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    runtime->SetPrefs(
        std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir / "blocked" / "data")));
    std::vector<bool> changes;
    DataStorage::OnSaveStateChanged().Add([&](bool saved) { changes.push_back(saved); });
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(42));
    EXPECT_FALSE(DataStorage::SaveData());
    EXPECT_FALSE(DataStorage::IsSaved());
    EXPECT_EQ(DataStorage::Notice(), DataStorage::CannotSaveNotice);
    // Fails again without a second event: three saves lead to just two entries in the list, false
    // and then true.
    EXPECT_FALSE(DataStorage::SaveData());
    // With the obstacle gone the same store makes its folder at the next save. It need not be
    // opened again, and the 42 coins that waited in memory are written.
    std::filesystem::remove(dir / "blocked");
    EXPECT_TRUE(DataStorage::SaveData());
    EXPECT_TRUE(DataStorage::Notice().empty());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(Brisko::Content::OpenGameStore(dir / "blocked" / "data")->GetString("WalletData"),
              R"({"_tapCoinsAmountStr":"42","_gemsAmountStr":""})");
}

// The next start after a damage tells the player what became of the saved game, and plays on with what was
// salvaged or restored.
TEST_F(DataStorageTest, TheNoticeTellsHowADamagedStoreWasHealed) {
    namespace fs = std::filesystem;
    // The damage is done to the closed store folder; the notice and the coins are what the next
    // start must then show.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool killed;  // the damage strikes the folder as a killed process left it
        const char* notice;
        int coins;
    };
    // The coins tell where the game came from: 250 is the latest save, 100 the backup of 10:00,
    // and 0 a new game with nothing left to restore.
    const Case cases[] = {
        {"nothing wrong", [](const fs::path&) {}, false, "", 250},
        {"a random header",
         [](const fs::path& store) {
             // Opened for both reading and writing, so the file is not emptied: the first 30 bytes
             // are overwritten and the rest stays.
             std::fstream file(store / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
             file.write("not a database, not at all, no", 30);
         },
         false, "Your saved game was damaged and was restored from the backup of 2024-05-17 10:00.", 100},
        {"0 bytes and no backup",
         [](const fs::path& store) {
             fs::resize_file(store / "prefs.db", 0);
             fs::remove_all(store / "backups");
         },
         false, "Your saved game was damaged and could not be restored; a new game has started.", 0},
        {"the write-ahead log removed", [](const fs::path& store) { fs::remove(store / "prefs.db-wal"); },
         true, "Your latest progress could not be read; the game goes on from 2024-05-17 10:00.", 100},
    };
    auto coins = [] { return DataStorage::Get<Currencies::WalletData>()->TapCoinsAmount(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::TempDir store;
        auto start = [&] {
            // The old runtime must be gone before the new one is made. Assigning directly would
            // construct the second while the first still held the store.
            runtime.reset();
            runtime = std::make_unique<Engine::Runtime>();
            runtime->SetPrefs(
                std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(store.Path())));
        };
        // 100 coins saved (and backed up) at 10:00, 250 at 10:30.
        for (int amount : {100, 250}) {
            now = Engine::DateTime(2024, 5, 17, 10, amount == 100 ? 0 : 30, 0);
            start();
            DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(amount));
            ASSERT_TRUE(DataStorage::SaveData());
            // The backup is made in the background. Without waiting, the folder could be copied or
            // damaged before the backup is complete.
            Store().WaitForBackground();
        }
        if (c.killed) {
            // Copies the folder while the store is still open, then puts that copy back after
            // closing. A normal close of a SQLite database folds the write-ahead log into the main
            // file and removes it, so the case that deletes the log would have nothing to delete.
            Engine::Testing::TempDir killed;
            fs::copy(store.Path(), killed.Path(), fs::copy_options::recursive);
            runtime.reset();
            fs::remove_all(store.Path());
            fs::copy(killed.Path(), store.Path(), fs::copy_options::recursive);
        }
        // Closes the store in the cases without a kill, so the damage hits a file that nobody has
        // open and that no later close can write over.
        runtime.reset();
        c.damage(store.Path());
        // Later than both saves, so the 10:00 in the notices has to come from the backup and not
        // from the current time.
        now = Engine::DateTime(2024, 5, 17, 12, 0, 0);
        start();
        // Asked before any record is fetched: opening the store is enough to find the damage and
        // set the notice.
        EXPECT_EQ(DataStorage::Notice(), c.notice);
        EXPECT_EQ(coins(), Engine::Decimal(c.coins));
    }
}
