/*
 * Runs PreferenceStore against SQLite files in temporary folders and against its in-memory form.
 * Where durability matters, a test sets values, flushes, destroys the store and opens the folder
 * again, so what it reads must have come from disk. RawDatabase edits or queries the same file
 * behind the store's back to create damage, hold locks or see what was really written. LogCapture
 * objects are created before the action whose messages they check. Flush is the dividing line
 * throughout: changes are visible in memory at once, but closing a store does not save them.
 */
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <variant>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::Testing::RawDatabase;
using Engine::Testing::TempDir;

namespace {

using Stored = std::variant<std::string, int32_t, float>;

// The alternative held by the variant decides which setter and getter are used.
struct TypedCase {
    std::string key;
    Stored value;
};

std::vector<TypedCase> TypedCases() {
    // Values chosen to expose lossy storage: text with embedded NULs, integer limits, and floats
    // such as NaN and negative zero. The "nul" value passes its length, 4, because a plain literal
    // would end at the first NUL and become "a". The empty string appears both as a value and as a
    // key.
    return {
        {"empty", std::string()},
        {"text", std::string("plain text")},
        {"utf8", std::string("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8F\xA0")},
        {"nul", std::string("a\0b\0", 4)},
        {"json", std::string(R"({"_tapCoinsAmountStr":"12.50","_gemsAmountStr":"0"})")},
        {"long", std::string(100000, 'x')},
        {"zero", int32_t{0}},
        {"minusOne", int32_t{-1}},
        {"intMin", std::numeric_limits<int32_t>::min()},
        {"intMax", std::numeric_limits<int32_t>::max()},
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"floatMax", std::numeric_limits<float>::max()},
        {"unicode key \xC3\xA9", int32_t{7}},
        {"", std::string("empty key")},
    };
}

// Picks the setter from the variant's type; the final branch can only be float, so std::get cannot
// throw there.
void Set(PreferenceStore& store, const TypedCase& c) {
    if (const auto* text = std::get_if<std::string>(&c.value)) {
        store.SetString(c.key, *text);
    } else if (const auto* number = std::get_if<int32_t>(&c.value)) {
        store.SetInt(c.key, *number);
    } else {
        store.SetFloat(c.key, std::get<float>(c.value));
    }
}

// Checks the value through its own getter and that the other two getters return nothing, so an int
// 0 must not also read as "0" or 0.0. A missing key ends only this helper, not the calling test.
void ExpectHolds(const PreferenceStore& store, const TypedCase& c) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    ASSERT_TRUE(store.HasKey(c.key));
    if (const auto* text = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.GetString(c.key), *text);
        EXPECT_FALSE(store.GetInt(c.key).has_value());
        EXPECT_FALSE(store.GetFloat(c.key).has_value());
    } else if (const auto* number = std::get_if<int32_t>(&c.value)) {
        EXPECT_EQ(store.GetInt(c.key), *number);
        EXPECT_FALSE(store.GetString(c.key).has_value());
        EXPECT_FALSE(store.GetFloat(c.key).has_value());
    } else {
        std::optional<float> got = store.GetFloat(c.key);
        ASSERT_TRUE(got.has_value());
        const float want = std::get<float>(c.value);
        // NaN is unequal to itself, so it is tested by kind and not by value.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(*got));
        } else {
            EXPECT_EQ(*got, want);
            // Negative zero compares equal to zero, so only the sign bit shows whether it
            // survived.
            EXPECT_EQ(std::signbit(*got), std::signbit(want));
        }
        EXPECT_FALSE(store.GetString(c.key).has_value());
        EXPECT_FALSE(store.GetInt(c.key).has_value());
    }
}

}  // namespace

TEST(PreferenceStore, TypedValuesReadBackInMemoryAndAfterReopen) {
    TempDir dir;
    LogCapture capture;
    {
        auto memory = PreferenceStore::OpenInMemory();
        auto store = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(memory->IsPersistent());
        for (const TypedCase& c : TypedCases()) {
            Set(*store, c);
            Set(*memory, c);
        }
        // This round runs before the flush, so it proves the in-memory view; the round after the
        // reopen proves the file.
        for (const TypedCase& c : TypedCases()) {
            ExpectHolds(*store, c);
            ExpectHolds(*memory, c);
        }
        store->Flush();
    }
    auto reopened = PreferenceStore::Open(dir.Path());
    for (const TypedCase& c : TypedCases()) {
        ExpectHolds(*reopened, c);
    }
    // Equal counts, 19 keys including the empty one, show that the file gained no extra keys.
    EXPECT_EQ(reopened->Keys().size(), TypedCases().size());
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0u);
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 0u);
}

// A key has one value of one type: setting it as another type replaces the old value instead of
// keeping both.
TEST(PreferenceStore, AKeyChangesTypeWhenSetAsAnotherType) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetString("k"), "five");
    EXPECT_FALSE(store->GetInt("k").has_value());
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetFloat("k"), 5.5f);
    EXPECT_FALSE(store->GetString("k").has_value());
    EXPECT_FALSE(store->GetInt("missing").has_value());
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST(PreferenceStore, ChangesAreVisibleAtOnceButDurableOnlyAfterFlush) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path());
        store->SetInt("kept", 1);
        store->SetString("deleted", "x");
        store->Flush();
        // From here on nothing is flushed: an overwrite, a new key and a delete are all pending
        // when the store is destroyed.
        store->SetInt("kept", 2);
        store->SetString("unflushed", "lost");
        store->DeleteKey("deleted");
        EXPECT_EQ(store->GetInt("kept"), 2);
        EXPECT_TRUE(store->HasKey("unflushed"));
        EXPECT_FALSE(store->HasKey("deleted"));
    }
    auto reopened = PreferenceStore::Open(dir.Path());
    // The last flushed state is back: 1 and not 2, and the deleted key has returned.
    EXPECT_EQ(reopened->GetInt("kept"), 1);
    EXPECT_FALSE(reopened->HasKey("unflushed"));
    EXPECT_EQ(reopened->GetString("deleted"), "x");
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path());
        // Deleting a key that was never set must be harmless.
        store->DeleteKey("never set");
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        store->Flush();
        store->DeleteKey("a");
        store->Flush();
    }
    {
        auto store = PreferenceStore::Open(dir.Path());
        // Comparing the whole list shows both that "a" is gone and that nothing else was touched.
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "c"}));
        // Unflushed: the file keeps both keys.
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
    }
    {
        auto store = PreferenceStore::Open(dir.Path());
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "c"}));
        // The set comes after the delete-all but in the same flush. The flush has to clear the old
        // rows and still keep "after"; clearing last would lose it.
        store->DeleteAll();
        store->SetString("after", "set after the delete-all");
        store->Flush();
    }
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"after"}));
}

TEST(PreferenceStore, KeysAreSorted) {
    auto store = PreferenceStore::OpenInMemory();
    for (const char* key : {"WalletData", "Email", "zrvWallet", "SessionData", "cfg"}) {
        store->SetString(key, "v");
    }
    // The order is by byte value, so ASCII capitals come before lower case: "WalletData" precedes
    // "cfg" because 'W' is 0x57 and 'c' is 0x63.
    EXPECT_EQ(store->Keys(),
              (std::vector<std::string>{"Email", "SessionData", "WalletData", "cfg", "zrvWallet"}));
}

TEST(PreferenceStore, FlushWritesOnlyTheChangedKeys) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    store->SetString("untouched", "original");
    store->SetInt("changed", 1);
    store->Flush();
    {
        // Another writer changes the row behind the store's back; a flush that rewrote every key would undo
        // it.
        RawDatabase raw(dir / "prefs.db");
        ASSERT_TRUE(raw.Exec("UPDATE prefs SET value = 'outside' WHERE key = 'untouched'"));
    }
    // Only this key has changed since the last flush, so only its row may be written.
    store->SetInt("changed", 2);
    store->Flush();
    // Closes the store's connection before the file is inspected.
    store.reset();
    RawDatabase raw(dir / "prefs.db");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'untouched'"), "outside");
    // SQLite converts the stored integer to text for the query helper, hence "2" in quotes.
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'changed'"), "2");
}

TEST(PreferenceStore, FileIsOwnerOnlyAndUsesWriteAheadLogging) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    store->SetInt("a", 1);
    store->Flush();
    struct stat st {};
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner alone.
    ASSERT_EQ(::stat((dir / "prefs.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The store must still be open here: SQLite normally deletes the log when the last connection
    // closes. The log carries the same data as the database, so it needs the same mode.
    ASSERT_EQ(::stat((dir / "prefs.db-wal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    RawDatabase raw(dir / "prefs.db");
    // WAL mode is recorded in the database file, so a second connection reports it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    std::string garbage;
    // Makes 4600 bytes (200 times 23) that do not begin with SQLite's file header, so they cannot
    // pass for a database.
    for (int i = 0; i < 200; ++i) {
        garbage += "this is not a database ";
    }
    TempDir::WriteAll(dir / "prefs.db", garbage);
    LogCapture capture;
    {
        auto store = PreferenceStore::Open(dir.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(capture.ContainsText("is damaged"));
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("fresh", 1);
        store->Flush();
    }
    // A second open proves that the replacement file is a valid store and was really saved.
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("fresh"), 1);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // Matches by prefix, so whatever follows the dash may vary. The content must be byte for
        // byte what was there before.
        if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            ++kept;
            EXPECT_EQ(TempDir::ReadAll(entry.path()), garbage);
        }
    }
    // Exactly one copy: the later open of the healthy file must not set anything aside again.
    EXPECT_EQ(kept, 1);
}

TEST(PreferenceStore, ForeignTableLayoutIsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    {
        RawDatabase raw(dir / "prefs.db");
        // This is a valid SQLite file, so opening it succeeds; only the columns differ from the
        // key, type and value the store uses. It must be treated like a damaged file.
        ASSERT_TRUE(
            raw.Exec("CREATE TABLE prefs (name TEXT, other INTEGER); INSERT INTO prefs VALUES ('x', 1)"));
    }
    LogCapture capture;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(capture.ContainsText("is damaged"));
    store->SetInt("fresh", 2);
    store->Flush();
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("fresh"), 2);
}

TEST(PreferenceStore, StoreThatCannotBeOpenedWorksInMemory) {
    TempDir dir;
    // A file where the data folder should be.
    TempDir::WriteAll(dir / "blocked", "x");
    LogCapture capture;
    // The path names a regular file, so no database can be created beneath it.
    auto store = PreferenceStore::Open(dir / "blocked");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(capture.ContainsText("preferences are kept in memory only"));
    store->SetString("Email", "a@b.c");
    store->SetString("wallet", "secret");
    // With no file behind it, the flush must neither fail nor drop the values.
    store->Flush();
    EXPECT_EQ(store->GetString("Email"), "a@b.c");
    EXPECT_EQ(store->GetString("wallet"), "secret");
}

TEST(PreferenceStore, UnreadableRowsAreSkippedAndTheRestLoads) {
    struct Case {
        const char* key;
        const char* row;  // type, value
    };
    // Each row has a type number and a value that does not fit it, or an unknown type.
    // 1099511627776 is 2 to the power 40, beyond int32_t; two sealed bytes cannot hold even the
    // 24-byte nonce and 16-byte tag.
    const Case cases[] = {
        {"intAsText", "2, 'seven'"},      {"intTooLarge", "2, 1099511627776"}, {"textAsBlob", "1, x'41'"},
        {"unknownType", "9, 'x'"},        {"floatAsText", "3, 'x'"},           {"sealedAsText", "4, 'x'"},
        {"sealedTooShort", "4, x'0102'"},
    };
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path());
        store->SetString("good", "fine");
        store->Flush();
    }
    {
        RawDatabase raw(dir / "prefs.db");
        for (const Case& c : cases) {
            // Builds, for example, INSERT INTO prefs VALUES ('intAsText', 2, 'seven'), bypassing
            // the typed setters that would never write such a row.
            ASSERT_TRUE(raw.Exec(std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ")"))
                << c.key;
        }
    }
    LogCapture capture;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(store->GetString("good"), "fine");
    for (const Case& c : cases) {
        EXPECT_FALSE(store->HasKey(c.key)) << c.key;
        // Each skipped row must be named in the log by its quoted key, so that a user's missing
        // setting can be traced.
        EXPECT_TRUE(capture.ContainsText(std::string("\"") + c.key + "\"")) << c.key;
    }
    // A skipped row is not lost by opening; deleting its key removes it.
    store->DeleteKey("intAsText");
    // The store does not hold this key in memory, yet the delete must still reach the row in the
    // file.
    store->Flush();
    store.reset();
    RawDatabase raw(dir / "prefs.db");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'intAsText'"), "0");
    // A neighbouring unreadable row that nobody deleted is still there after the same flush.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'intTooLarge'"), "1");
}

TEST(PreferenceStore, FailedFlushKeepsChangesForTheNextFlush) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    store->SetInt("a", 1);
    store->Flush();
    LogCapture capture;
    {
        // Another connection holds the write lock longer than the store waits for it.
        RawDatabase raw(dir / "prefs.db");
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
        ASSERT_TRUE(raw.Exec("BEGIN IMMEDIATE"));
        store->SetInt("a", 2);
        store->Flush();
        EXPECT_TRUE(capture.ContainsText("PreferenceStore: unable to flush"));
        // Releases the lock. Until then, further flushes would fail in the same way.
        ASSERT_TRUE(raw.Exec("ROLLBACK"));
    }
    // Nothing is set again before this flush, so the 2 can reach the file only if the failed flush
    // left the change pending.
    store->Flush();
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("a"), 2);
}
