// Carrying progress between devices through a progress code, on real stores in temporary folders: a round
// trip gives the same progress on a fresh store and on one with progress of its own, carries nothing but the
// progress, and backs the earlier progress up; a table of bad codes is refused with its message and changes
// nothing at all.

#include "content/GameStore.h"
#include "content/ProgressTransfer.h"
#include "core/ProgressCode.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

using Brisko::Content::ProgressTransfer;
using Brisko::Game::Logic::Storage::ProgressCode;
using Engine::Testing::TempDir;

namespace {

using Rows = std::map<std::string, std::string>;

// The progress as the game stores it, one record (and the boosts' rows) each.
const Rows SourceProgress = {
    {"WalletData", R"({"_tapCoinsAmountStr":"1234.50","_gemsAmountStr":"3"})"},
    {"StatisticData",
     R"({"_totalTaps":"5000","_reivestsCount":"2","_droppedPackages":"7","_totalPlayTimeTicks":"123456789000"})"},
    {"ProgressionData",
     R"({"_roomsLevelRaised":6,"_roomsLevelSelected":6,"_workspacesLevelRaised":4,"_workspacesLevelSelected":3,)"
     R"("_bedsLevelRaised":2,"_bedsLevelSelected":2,"_lampsLevelRaised":1,"_lampsLevelSelected":1,)"
     R"("_shelfsLevelRaised":0,"_shelfsLevelSelected":0,"_postersLevelRaised":3,"_postersLevelSelected":1})"},
    {"PassiveEarningData",
     R"({"_investments":[{"key":"lemonade","levelsCount":10,"currentLevel":3},)"
     R"({"key":"bakery","levelsCount":10,"currentLevel":0},{"key":"studio","levelsCount":8,"currentLevel":5}]})"},
    {"BoostsData", R"({"_boosts":[]})"},
    {"BoostsData/00000001",
     R"({"_boostType":0,"_durationType":1,"_durationHours":2.0,"_endDateTime":"20240517120000","_hasStarted":true})"},
    {"BoostsData/00000002",
     R"({"_boostType":3,"_durationType":0,"_durationHours":0.0,"_endDateTime":"","_hasStarted":true})"},
    {"BoostsData/00000007",
     R"({"_boostType":6,"_durationType":1,"_durationHours":0.5,"_endDateTime":"","_hasStarted":false})"},
    {"CreaturesData",
     R"({"_charactersBought":[0,2],"_characterSelected":2,"_petsBought":[1],"_petSelected":1})"},
    {"GoalsData", R"({"_claimed":["taps-100","room-3"]})"},
    {"WelcomeBackBonusData", R"({"_tapCoinsEarning":"42.5"})"},
    {"OfflineReceiptData",
     R"({"_lines":[{"kind":0,"key":"","amount":"40"},{"kind":1,"key":"lemonade","amount":"2.5"}],)"
     R"("_endedBoosts":["TapX2"],"_awaySeconds":3600,"_countedSeconds":3600})"},
};

// What stays with each device: its clock, the drones' daily count, the account, the wallet and the settings.
const Rows SourceDevice = {
    {"SessionData", R"({"_sessionDateTime":"20240517100000"})"},
    {"DropLootData", R"({"_gemsReceivedCount":2,"_lastGemUpdateDateTime":"20240518100000"})"},
    {"Email", "player@example.org"},
    {"wallet", "source-password-1"},
    {"zrvWalletPK", "aa11bb22cc33dd44ee55ff66aa11bb22cc33dd44ee55ff66aa11bb22cc33dd44"},
};

// A device with progress of its own. It has four boosts where the source has three, so a row would
// be left over if the import merely overwrote matching keys. Several of the source's records are
// absent and have to be added, while SessionData, Email and wallet must come through unchanged.
const Rows TargetOwn = {
    {"WalletData", R"({"_tapCoinsAmountStr":"9","_gemsAmountStr":""})"},
    {"GoalsData", R"({"_claimed":["drones-5"]})"},
    {"BoostsData", R"({"_boosts":[]})"},
    {"BoostsData/00000001",
     R"({"_boostType":1,"_durationType":1,"_durationHours":1.0,"_endDateTime":"20240517110000","_hasStarted":true})"},
    {"BoostsData/00000002",
     R"({"_boostType":4,"_durationType":1,"_durationHours":1.0,"_endDateTime":"20240517110000","_hasStarted":true})"},
    {"BoostsData/00000003",
     R"({"_boostType":5,"_durationType":1,"_durationHours":1.0,"_endDateTime":"20240517110000","_hasStarted":true})"},
    {"BoostsData/00000004",
     R"({"_boostType":0,"_durationType":0,"_durationHours":0.0,"_endDateTime":"","_hasStarted":true})"},
    {"SessionData", R"({"_sessionDateTime":"20240601080000"})"},
    {"Email", "other@example.org"},
    {"wallet", "target-password-2"},
};

// Each helper opens the store in a folder, works on it and closes it again. Data therefore passes
// between the steps of a test through the files alone, as it does between two starts of the game.
class ProgressTransferTest : public ::testing::Test {
protected:
    // The time is fixed so that nothing depends on the day of the run. It lies after the end dates
    // of the boosts in both tables, so a transfer that dropped ended boosts would fail the
    // comparisons.
    ProgressTransferTest() {
        Engine::DateTime::SetNowProvider([] { return Engine::DateTime(2024, 6, 1, 9, 30, 0); });
    }
    // The provider is global and has to be taken out again for the tests that follow.
    ~ProgressTransferTest() override { Engine::DateTime::SetNowProvider(nullptr); }

    // Runs `work` in a run of the game's store in `dir` (the next run finds what it committed).
    static void OnStore(const std::filesystem::path& dir,
                        const std::function<void(Engine::PreferenceStore&)>& work) {
        Engine::Runtime runtime;
        // The store is reached in two ways: through the reference given to the work, and through
        // the runtime's preferences. Export and Import take no store as an argument, so they
        // depend on this call.
        runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir)));
        work(*runtime.Prefs());
        // Writes have to be flushed and background work finished before the runtime goes away,
        // because the next run opens the same folder.
        runtime.Prefs()->Flush();
        runtime.Prefs()->WaitForBackground();
    }
    // Writes the tables in the given order, so a key that stands in two of them keeps the later
    // value.
    static void Fill(const std::filesystem::path& dir, const std::vector<Rows>& tables) {
        OnStore(dir, [&](Engine::PreferenceStore& store) {
            for (const Rows& rows : tables) {
                for (const auto& [key, value] : rows) {
                    store.SetString(key, value);
                }
            }
            // An integer beside the text records: it must not enter a code, and an import must
            // leave it as it was.
            store.SetInt("settings.sound", 0);
        });
    }
    // Every key and value of the store, as the next start reads it.
    static Rows Contents(const std::filesystem::path& dir) {
        Rows rows;
        OnStore(dir, [&](Engine::PreferenceStore& store) {
            for (const std::string& key : store.Keys()) {
                if (auto text = store.GetString(key)) {
                    rows[key] = *text;
                } else if (auto number = store.GetInt(key)) {
                    // The prefix keeps a stored number 0, shown as "int 0", apart from a stored
                    // text "0".
                    rows[key] = "int " + std::to_string(*number);
                }
            }
        });
        return rows;
    }
    static std::string ExportFrom(const std::filesystem::path& dir) {
        std::string code;
        OnStore(dir, [&](Engine::PreferenceStore&) { code = ProgressTransfer::Export(); });
        return code;
    }
    // The result is used after the store has closed, when the tests open the backup it names.
    static ProgressTransfer::Result ImportInto(const std::filesystem::path& dir, const std::string& code) {
        ProgressTransfer::Result result;
        OnStore(dir, [&](Engine::PreferenceStore&) { result = ProgressTransfer::Import(code); });
        return result;
    }

    TempDir source;
    TempDir target;
    Engine::LogCapture log;
};

// Judges a key by the part before the slash, so BoostsData/00000004 counts as progress although
// the source has no such row. A key without a slash is taken whole, as find then gives npos.
bool IsProgress(const std::string& key) {
    return SourceProgress.contains(key.substr(0, key.find('/')));
}

// Counts the backups made by imports. A missing folder sets the error code, which ends the loop
// with a count of 0 instead of an exception.
int ImportBackups(const std::filesystem::path& dir) {
    int count = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir / "backups", ec), end; !ec && it != end;
         it.increment(ec)) {
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // that the name has this prefix. The tests below check their prefixes in the same way.
        count += it->path().filename().string().rfind("import-", 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST_F(ProgressTransferTest, ARoundTripGivesTheSameProgressAndLeavesEachDeviceItsOwn) {
    Fill(source.Path(), {SourceProgress, SourceDevice});
    const std::string code = ExportFrom(source.Path());
    // A code consists of name, version, data and checksum, separated by dots. SignedCode below
    // puts the same form together by hand.
    ASSERT_EQ(code.rfind("BRISKO.1.", 0), 0u) << code;

    // What the code holds: the progress records, and not one of the device's keys.
    const ProgressCode::Decoded decoded = ProgressCode::Decode(code);
    ASSERT_EQ(decoded.problem, ProgressCode::Problem::None) << decoded.detail;
    std::vector<std::string> carried;
    for (const auto& [key, value] : decoded.data.at("records").items()) {
        carried.push_back(key);
    }
    // The order is compared too, and it is not alphabetical, so the JSON has to keep the order in
    // which the records were added. The source's twelve rows give nine records, because the three
    // rows of boosts travel inside BoostsData.
    EXPECT_EQ(carried, (std::vector<std::string>{"WalletData", "StatisticData", "ProgressionData",
                                                 "PassiveEarningData", "BoostsData", "CreaturesData",
                                                 "GoalsData", "WelcomeBackBonusData", "OfflineReceiptData"}));
    // The search runs over the whole text of the data, so a device value nested inside a carried
    // record would be found as well as one under its own key.
    const std::string data = decoded.data.dump();
    for (const char* secret : {"source-password-1", "aa11bb22cc33", "player@example.org", "_sessionDateTime",
                               "_gemsReceivedCount", "settings."}) {
        EXPECT_EQ(data.find(secret), std::string::npos) << secret;
    }

    // Wrapped as a mail program would, onto a fresh store and onto one with progress of its own.
    std::string wrapped;
    // Cuts the code every 60 characters; substr shortens the last piece by itself. The import has
    // to ignore the line breaks, as the checksum was made without them.
    for (size_t at = 0; at < code.size(); at += 60) {
        wrapped += code.substr(at, 60) + "\r\n";
    }
    const TempDir fresh;
    Fill(target.Path(), {TargetOwn});
    for (const std::filesystem::path& dir : {fresh.Path(), target.Path()}) {
        SCOPED_TRACE(dir.filename().string());
        // Has to be read before the import, since it is the only record of what the device held.
        const Rows before = Contents(dir);
        const ProgressTransfer::Result result = ImportInto(dir, wrapped);
        ASSERT_TRUE(result.imported) << result.message;
        // A second export gives the same code letter for letter, so the import lost nothing that a
        // code carries. It also shows that the row numbers of the boosts are not part of it: row 7
        // of the source is row 3 here.
        EXPECT_EQ(ExportFrom(dir), code);
        const Rows after = Contents(dir);
        EXPECT_EQ(after.at("WalletData"), SourceProgress.at("WalletData"));
        EXPECT_EQ(after.at("GoalsData"), SourceProgress.at("GoalsData"));
        // The three boosts of the code, renumbered, and none of the device's four.
        EXPECT_EQ(after.at("BoostsData/00000001"), SourceProgress.at("BoostsData/00000001"));
        EXPECT_EQ(after.at("BoostsData/00000002"), SourceProgress.at("BoostsData/00000002"));
        // The source's rows are 1, 2 and 7; the import numbers them without gaps, so the third
        // boost moves from 7 to 3.
        EXPECT_EQ(after.at("BoostsData/00000003"), SourceProgress.at("BoostsData/00000007"));
        EXPECT_FALSE(after.contains("BoostsData/00000004"));
        // Everything else the device had stays as it was.
        for (const auto& [key, value] : before) {
            // Progress keys are passed over because the import replaces them. On the target this
            // leaves the session, the account, the wallet password and the integer setting to
            // compare.
            if (!IsProgress(key)) {
                EXPECT_EQ(after.at(key), value) << key;
            }
        }
        // The earlier progress is in the backup the import names.
        ASSERT_EQ(result.backup.parent_path(), dir / "backups");
        EXPECT_EQ(result.backup.filename().string().rfind("import-", 0), 0u);
        sqlite3* db = nullptr;
        // The backup is opened through SQLite itself and read-only, so the check neither goes
        // through the game's store nor changes the file.
        ASSERT_EQ(sqlite3_open_v2(result.backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key LIKE 'BoostsData/%'", -1, &select,
                           nullptr);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        // The target had four boosts before the import and the fresh store had none. A backup made
        // after the import would show three in both.
        EXPECT_EQ(sqlite3_column_int(select, 0), dir == target.Path() ? 4 : 0);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }

    // What the confirmation shows.
    const ProgressTransfer::Contents contents = ProgressTransfer::Read(code);
    ASSERT_EQ(contents.error, "");
    // The lines follow from the source's records. The furnishings add up the raised levels, 4 + 2
    // + 1 + 0 + 3 = 10, not the selected ones, which would give 7. Investments at levels 3, 0 and
    // 5 make two owned with 8 levels. The play time is in ticks of 100 nanoseconds: 123456789000
    // are 12345 full seconds, or 3h 25m 45s.
    EXPECT_EQ(contents.summary.Lines(), (std::vector<std::string>{
                                            "Coins: 1.23K",
                                            "Room: level 6, furnishings: 10 levels",
                                            "Investments: 2 owned, 8 levels",
                                            "Play time: 3h 25m 45s",
                                            "Boosts: 3",
                                        }));
}

// A code whose checksum fits its data, as a code made by hand with the right checksum would be.
std::string SignedCode(const std::string& version, const std::string& data) {
    // The checksum covers the name and the version as well as the data. Changing just the version
    // of a good code would make it count as damaged, so the case of a newer version needs a
    // checksum of its own.
    const std::string signedPart = "BRISKO." + version + "." + data;
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size());
    char check[64];
    // Only the first 16 of the hash's 32 bytes are used. Without padding they become 22
    // characters, which fit the buffer together with the closing zero.
    sodium_bin2base64(check, sizeof check, hash, 16, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return signedPart + "." + check;
}

// Encodes the records in the regular way, so that checksum and compression are right and a refusal
// has to come from the records themselves. The text must be valid JSON by its own.
std::string WithRecords(const char* records) {
    return ProgressCode::Encode(Engine::Json::parse(std::string(R"({"records":)") + records + "}"));
}

TEST_F(ProgressTransferTest, ABadCodeIsRefusedWithItsMessageAndChangesNothing) {
    Fill(source.Path(), {SourceProgress});
    const std::string good = ExportFrom(source.Path());
    Fill(target.Path(), {TargetOwn});
    // Used again in the case that is too long, where it does not fit the data. The expected
    // message speaks of the length, so the length has to be checked before the checksum.
    const std::string checksum = good.substr(good.rfind('.') + 1);
    // Changes one character of a copy. Choosing between two letters makes sure that the text
    // differs, since writing a fixed 'A' would change nothing where an 'A' already stands.
    auto flip = [](std::string text, size_t at) {
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    };
    // Expected wherever a text begins with the game's name but is cut, altered or without a
    // fitting checksum, down to the bare name.
    const std::string damaged =
        "This progress code is damaged (it is incomplete or was changed); copy it again.";
    // The reason follows the open bracket. Cases that give this text alone check the kind of
    // refusal and leave the exact reason open.
    const std::string malformed = "This progress code holds progress the game cannot read (";
    const struct {
        const char* name;
        std::string code;
        std::string message;  // the start of it
    } cases[] = {
        {"empty", " \n\t", "There is no progress code to import."},
        {"a changed checksum", flip(good, good.size() - 3), damaged},
        {"a changed letter of the data", flip(good, good.size() / 2), damaged},
        {"cut in half", good.substr(0, good.size() / 2), damaged},
        {"without its checksum", good.substr(0, good.rfind('.')), damaged},
        {"only the game's name", "BRISKO", damaged},
        {"another game's", "OTHERGAME.1." + good.substr(9), "This is not a Brisko progress code."},
        {"a wallet key", "aa11bb22cc33dd44ee55ff66aa11bb22cc33dd44ee55ff66aa11bb22cc33dd44",
         "This is not a Brisko progress code."},
        {"from a newer version", SignedCode("2", "eJyrVkrKLEnNVbIqKSpNrQUAHUcENg"),
         "This progress code comes from a newer version of Brisko; update the game to import it."},
        {"too long", "BRISKO.1." + std::string(ProgressCode::MaxCodeLength, 'A') + "." + checksum,
         "This is too long to be a Brisko progress code."},
        {"inflating beyond the limit",
         ProgressCode::Encode(
             {{"records", Engine::Json::object()}, {"pad", std::string(ProgressCode::MaxDataBytes, 'a')}}),
         "This is too long to be a Brisko progress code."},
        {"data that is not base64", SignedCode("1", "!!!!"), malformed + "the data is not base64)."},
        {"data that does not inflate", SignedCode("1", "AAAAAAAA"),
         malformed + "the data does not inflate)."},
        {"no records", ProgressCode::Encode({{"progress", 1}}), malformed + "no records)."},
        {"records in a list", WithRecords("[]"), malformed + "no records)."},
        {"a record that is a number", WithRecords(R"({"WalletData":5})"),
         malformed + "WalletData is not an object)."},
        {"coins that are no amount", WithRecords(R"({"WalletData":{"_tapCoinsAmountStr":"lots"}})"),
         malformed + "WalletData: _tapCoinsAmountStr: \"lots\" is not an amount)."},
        {"negative coins", WithRecords(R"({"WalletData":{"_tapCoinsAmountStr":"-5"}})"),
         malformed + "WalletData: _tapCoinsAmountStr: \"-5\" is not an amount)."},
        {"taps that are no number", WithRecords(R"({"StatisticData":{"_totalTaps":"12a"}})"),
         malformed + "StatisticData: _totalTaps: \"12a\" is not a whole number)."},
        {"a level of the wrong kind", WithRecords(R"({"ProgressionData":{"_roomsLevelRaised":"six"}})"),
         malformed},
        {"a level below 0", WithRecords(R"({"ProgressionData":{"_roomsLevelRaised":-4}})"),
         malformed + "ProgressionData: _roomsLevelRaised: -4 is below 0)."},
        {"an investment level below 0",
         WithRecords(
             R"({"PassiveEarningData":{"_investments":[{"key":"a","levelsCount":3,"currentLevel":-1}]}})"),
         malformed + "PassiveEarningData: _investments[0].currentLevel: -1 is below 0)."},
        {"a boost of no known type", WithRecords(R"({"BoostsData":{"_boosts":[{"_boostType":99}]}})"),
         malformed},
        {"a receipt line that is no amount",
         WithRecords(R"({"WelcomeBackBonusData":{"_tapCoinsEarning":"1"},)"
                     R"("OfflineReceiptData":{"_lines":[{"kind":0,"key":"","amount":"1e"}]}})"),
         malformed + "OfflineReceiptData: _lines: amount: \"1e\" is not an amount)."},
        // A good record beside a bad one: the whole code is refused, not the bad record alone.
        {"one good and one bad record",
         WithRecords(R"({"WalletData":{"_tapCoinsAmountStr":"100"},"GoalsData":{"_claimed":[1]}})"),
         malformed},
    };
    // Read once for the whole table: each case must leave the target as it was, so the next one
    // starts from the same contents.
    const Rows before = Contents(target.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressTransfer::Result result = ImportInto(target.Path(), c.code);
        EXPECT_FALSE(result.imported);
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        // All keys are compared, so a partial import would show. In the last case the good
        // WalletData must not have been stored when the bad GoalsData is found, which means that
        // the whole code has to be checked before the first write and before the backup.
        EXPECT_EQ(Contents(target.Path()), before);
        EXPECT_EQ(ImportBackups(target.Path()), 0) << "a refused code made a backup";
    }
}

}  // namespace
