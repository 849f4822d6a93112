// The leaderboard is read through an index of each round's statistics: coins are bounded decimal numbers
// with a key that sorts like them, the top rows come straight from the index, and readers are not held up by
// a writer. Data files written before the index get their keys when they are opened.

#include "LocalnetFixture.h"

#include "localnet/Coins.h"

#include <sqlite3.h>

#include <algorithm>

namespace Brisko::Localnet::Testing {
namespace {

// Normalize gives back the text with a decimal comma turned into a point, or nothing when the text
// is not a number the game can hold. Accepted text is otherwise left as written: the case with two
// leading zeros comes back with both, so equal numbers can still differ as text and only SortKey
// makes them equal.
TEST(CoinsText, OnlyNumbersTheGameCanHoldAreAccepted) {
    struct Case {
        std::string text;
        std::optional<std::string> normalized;
    };
    // The bound is on the digits read without the point, not only on the value.
    // 7922816251426433759354395033.5 uses the largest allowed digits and passes, while the same
    // number ending in .6 is far smaller than the whole-number limit and is still refused. A
    // fraction one place longer than the smallest accepted one is refused, not rounded to zero.
    const Case cases[] = {
        {"1234,5678", "1234.5678"},
        {"-3", "-3"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"7922816251426433759354395033.5", "7922816251426433759354395033.5"},
        {"0079228162514264337593543950335", "0079228162514264337593543950335"},
        {"79228162514264337593543950336", std::nullopt},
        {"7922816251426433759354395033.6", std::nullopt},
        {"0.00000000000000000000000000001", std::nullopt},
        {std::string(62, '9'), std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
        {"1,", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coins::Normalize(c.text), c.normalized) << c.text;
    }
}

// The leaderboard orders by the key, because the coins are kept as text and text order is wrong
// for numbers: "99" would come after "1000000". Negative numbers are the harder half, since a
// larger magnitude has to give a smaller key: -7.25 sorts before -7.2 although its text is longer.
TEST(CoinsText, KeysSortLikeTheNumbers) {
    const std::vector<std::string> ascending = {"-79228162514264337593543950335",
                                                "-1000000",
                                                "-7.25",
                                                "-7.2",
                                                "-0.0000000000000000000000000001",
                                                "0",
                                                "0.0000000000000000000000000001",
                                                "0.5",
                                                "1",
                                                "1.0000000000000000000000000001",
                                                "99",
                                                "120.5",
                                                "1000000",
                                                "1000000.1",
                                                "79228162514264337593543950335"};
    // Comparing neighbours is enough, as the order of the whole list follows from them. Writing
    // the bound as i + 1 < size keeps ascending[i + 1] inside the list.
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(Coins::SortKey(ascending[i]), Coins::SortKey(ascending[i + 1]))
            << ascending[i] << " < " << ascending[i + 1];
    }
    // Different spellings of one value need the same key, or the spelling would decide a tie that
    // belongs to the older account. Zero has no sign here: "-0" and "0.000" are equal.
    const std::pair<std::string, std::string> equal[] = {{"1.50", "1.5"}, {"-0", "0.000"}, {"007", "7"}};
    for (const auto& [a, b] : equal) {
        EXPECT_EQ(Coins::SortKey(a), Coins::SortKey(b)) << a << " = " << b;
    }
}

using LeaderboardIndex = LocalnetTest;

// Form fields for uploading one player's statistics through conAH.php, with only the login and the
// coins left to the caller. The tests below expect "1" when the upload is taken and "0" when its
// coins are refused.
Fields Upload(const std::string& email, const std::string& password, const std::string& coins) {
    return {{"get", "298"},    {"username", email},   {"password", password}, {"tt", "1"},
            {"tcr", "1"},      {"timeT", "0h 1m 0s"}, {"timeR", "0h 0m 1s"},  {"openP", "0"},
            {"reinvest", "0"}, {"coins", coins}};
}

// Picks the coins out of a leaderboard reply, in reply order. For "x;1,p0,50,1,t;7" the text
// before the first ";" is skipped, the row between the two ";" gives "50", and the "7" is left
// alone because no ";" follows it. A reply without rows gives an empty list. The check for npos
// has to come first in the loop, since npos + 1 wraps round to 0 and would search from the
// beginning again.
std::vector<std::string> RowCoins(const std::string& reply) {
    std::vector<std::string> coins;
    size_t start = reply.find(';');
    // The field after the last ";" is the asker's own place, not a row.
    while (start != std::string::npos && reply.find(';', start + 1) != std::string::npos) {
        // The loop condition has already found this ";", so end is a real position.
        size_t end = reply.find(';', start + 1);
        // Rows are account,player,coins,taps,time.
        std::string row = reply.substr(start + 1, end - start - 1);
        // The inner search finds the first comma and the outer one the second, which is where the
        // coins begin. In "1,p0,50,1,t" second is 4 and the next comma is at 7, so the length is 7
        // - 4 - 1 = 2.
        size_t second = row.find(',', row.find(',') + 1);
        coins.push_back(row.substr(second + 1, row.find(',', second + 1) - second - 1));
        // The ";" that ends one row also opens the next, so it is not stepped over.
        start = end;
    }
    return coins;
}

// With a limit of 100, the 105 players leave five out: p5 to p9, with 5.5 to 9.5 coins. The rows
// that remain are 55 above the tie, the five tied at 50, and 40 below it.
TEST_F(LeaderboardIndex, BestHundredByValueTiesByTheOlderAccountAndUnboundedCoinsRefused) {
    // 105 players straight into the store (one password hash for all); the first five tie at 50.
    CreateAccount("p0@example.com", "pw", "device0");
    // Only p0 registers through the game's scripts. The others go directly into the store, which
    // spares them the mailed code.
    GameStore& store = _server->Admin().Store();
    // Sharing the hash also means that "pw" logs in every player, which the requests made as p1
    // below depend on.
    const std::string hash = store.FindAccount("p0@example.com")->passwordHash;
    ASSERT_EQ(ConAH(Upload("p0@example.com", "pw", "50")), "1");
    for (int i = 1; i < 105; ++i) {
        const std::string email = "p" + std::to_string(i) + "@example.com";
        ASSERT_TRUE(
            store.CreateAccount(PendingRegistration{email, hash, "device" + std::to_string(i), "", 0, 0}));
        // The halves keep every other score clear of the tie: p50 has 50.5, not 50.
        const std::string coins = i < 5 ? "50" : std::to_string(i) + ".5";
        // Round 0 is also the round that p0's upload above went to, so all the players meet on one
        // leaderboard.
        store.SaveStats(*store.FindAccount(email), 0, PlayerStats{"1", "1", "t", "t", "0", "0", coins});
    }
    // Both uploads must be refused without touching the 50 stored for p0, or the tie checked below
    // would have four members. The first is far too long, the second exceeds the limit by one.
    EXPECT_EQ(ConAH(Upload("p0@example.com", "pw", std::string(62, '9'))), "0");
    EXPECT_EQ(ConAH(Upload("p0@example.com", "pw", "79228162514264337593543950336")), "0");

    const std::vector<std::string> coins =
        RowCoins(ConAH({{"get", "299"}, {"username", "p1@example.com"}, {"password", "pw"}}));
    // This one is an assertion because the fixed positions read below need all hundred rows.
    ASSERT_EQ(coins.size(), 100u);
    // 104.5 down to 50.5, the five at 50 in the order their accounts were made, then 49.5 down to 10.5.
    EXPECT_EQ(coins[0], "104.5");
    // Down to position 54 the row at k holds (104 - k).5, and from position 60 on it holds (109 -
    // k).5, which gives 10.5 at position 99.
    EXPECT_EQ(coins[54], "50.5");
    EXPECT_EQ(std::vector<std::string>(coins.begin() + 55, coins.begin() + 60),
              std::vector<std::string>(5, "50"));
    EXPECT_EQ(coins[60], "49.5");
    EXPECT_EQ(coins[99], "10.5");
    const std::string reply = ConAH({{"get", "299"}, {"username", "p1@example.com"}, {"password", "pw"}});
    // Finds where player i's row starts in the reply. Accounts are numbered from 1 and players
    // from 0, hence i + 1. The ";" in front and the comma behind the number keep account 1 from
    // matching account 11.
    auto rowOf = [&](int i) {
        return reply.find(";" + std::to_string(i + 1) + ",p" + std::to_string(i) + "***");
    };
    for (int i = 0; i + 1 < 5; ++i) {
        ASSERT_NE(rowOf(i), std::string::npos) << i;
        EXPECT_LT(rowOf(i), rowOf(i + 1)) << i;
    }

    // The reply is read from the index alone: no sorting of the round's rows, no look-ups in the tables.
    Database db(_server->Options().DatabaseFile());
    // The plan describes the statement written here, so it speaks for the leaderboard only while
    // the two statements match.
    auto plan = db.Prepare(
        "EXPLAIN QUERY PLAN SELECT account_id, player, coins, total_taps, total_time FROM stats "
        "WHERE round = ?1 ORDER BY coins_key DESC, account_id LIMIT ?2");
    plan.Bind(1, std::int64_t{0}).Bind(2, std::int64_t{100});
    std::string steps;
    while (plan.Step()) {
        // Column 3 of a query plan row is its readable description.
        steps += plan.Text(3) + "\n";
    }
    // A covering index holds every column the statement reads. Selecting a column that is not in
    // the index fails the first check, and an order the index does not supply fails the second, as
    // SQLite then sorts in a temporary B-tree.
    EXPECT_NE(steps.find("USING COVERING INDEX stats_leaderboard"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
}

// A writer holding the file's write lock (another process, here a second connection) does not stop the
// server's readers: the version check, a login and the leaderboard all answer meanwhile.
TEST_F(LeaderboardIndex, ReadersAnswerWhileAWriterHoldsTheFile) {
    // The account and its statistics are written before the lock is taken, because these writes
    // would otherwise run into it.
    CreateAccount("reader@example.com", "pw", "dr");
    ASSERT_EQ(ConAH(Upload("reader@example.com", "pw", "10")), "1");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(_server->Options().DatabaseFile().c_str(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The update
    // changes no value but leaves the transaction with uncommitted writes.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE settings SET value = value;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // None of these three requests may write to the file: a write would meet the held lock, and
    // the request could not answer until it was released.
    EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;0");
    EXPECT_EQ(ConAH({{"get", "500"}, {"username", "reader@example.com"}, {"password", "pw"}}), "1");
    EXPECT_EQ(RowCoins(ConAH({{"get", "299"}, {"username", "reader@example.com"}, {"password", "pw"}})),
              std::vector<std::string>{"10"});
    // Rolling back releases the lock and leaves the settings as they were.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

// A data file from before the index: its statistics get their keys (unbounded coins count as 0) and the
// token supplies their counters, and the leaderboard reads in order.
TEST(LeaderboardMigration, AnOlderDataFileIsBroughtUpToDate) {
    // Declared first so that it is destroyed last, after the database inside the directory has
    // been closed.
    TempDir dir;
    const auto file = dir.Path() / LocalnetOptions::DatabaseFileName;
    {
        // The old file is written through SQLite directly, so that none of the server's own schema
        // code touches it before the upgrade.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The old tables have no sort key in stats and no counters in tokens. The rows are chosen
        // to show whether both are derived properly: 9.5 and 10 sort the other way round as text,
        // two balances have to be summed, and one of the two transactions was rejected.
        const char* v1 = R"sql(
            CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
            CREATE TABLE accounts (id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
                ident TEXT NOT NULL, address TEXT UNIQUE, created_at INTEGER NOT NULL);
            CREATE TABLE pending_registrations (email TEXT PRIMARY KEY, password_hash TEXT NOT NULL,
                ident TEXT NOT NULL, code TEXT NOT NULL, failed_attempts INTEGER NOT NULL DEFAULT 0,
                created_at INTEGER NOT NULL);
            CREATE TABLE outbox (id INTEGER PRIMARY KEY, email TEXT NOT NULL, subject TEXT NOT NULL,
                body TEXT NOT NULL, code TEXT NOT NULL, created_at INTEGER NOT NULL);
            CREATE TABLE stats (account_id INTEGER PRIMARY KEY REFERENCES accounts(id), round INTEGER NOT NULL,
                total_taps TEXT NOT NULL, session_taps TEXT NOT NULL, total_time TEXT NOT NULL,
                session_time TEXT NOT NULL, packages TEXT NOT NULL, reinvests TEXT NOT NULL, coins TEXT NOT NULL,
                updated_at INTEGER NOT NULL);
            CREATE TABLE tokens (id TEXT PRIMARY KEY, name TEXT NOT NULL, ticker TEXT NOT NULL,
                precision INTEGER NOT NULL, fee INTEGER NOT NULL);
            CREATE TABLE chain_accounts (address TEXT PRIMARY KEY, nonce INTEGER NOT NULL DEFAULT 0);
            CREATE TABLE balances (address TEXT NOT NULL, token TEXT NOT NULL REFERENCES tokens(id),
                amount INTEGER NOT NULL, PRIMARY KEY (address, token));
            CREATE TABLE transactions (hash TEXT PRIMARY KEY, sender TEXT NOT NULL, nonce INTEGER NOT NULL,
                status TEXT NOT NULL, reason TEXT NOT NULL, block INTEGER NOT NULL, fee_token TEXT NOT NULL,
                fee_amount INTEGER NOT NULL, message TEXT NOT NULL, created_at INTEGER NOT NULL);
            CREATE TABLE transfers (hash TEXT NOT NULL REFERENCES transactions(hash), position INTEGER NOT NULL,
                receiver TEXT NOT NULL, token TEXT NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY (hash, position));
            CREATE TABLE decoded_hashes (hash TEXT PRIMARY KEY, decoded_at INTEGER NOT NULL);
            INSERT INTO tokens VALUES ('ZVQ-2U7V', 'ZVQ', 'ZVQ', 8, 3400000000);
            INSERT INTO balances VALUES ('zrv1a', 'ZVQ-2U7V', 500), ('zrv1b', 'ZVQ-2U7V', 250);
            INSERT INTO transactions VALUES ('h1', 'zrv1a', 0, 'applied', '', 1, 'ZVQ-2U7V', 40, '', 0),
                ('h2', 'zrv1a', 1, 'rejected', 'nonce', 0, 'ZVQ-2U7V', 40, '', 0);
            INSERT INTO accounts VALUES (1, 'a@example.com', 'x', 'd1', NULL, 0), (2, 'b@example.com', 'x', 'd2', NULL, 0),
                (3, 'c@example.com', 'x', 'd3', NULL, 0);
            INSERT INTO stats VALUES (1, 0, '1', '1', 't', 't', '0', '0', '9.5', 0),
                (2, 0, '1', '1', 't', 't', '0', '0', '99999999999999999999999999999999999999999999', 0),
                (3, 0, '1', '1', 't', 't', '0', '0', '10', 0);
            PRAGMA user_version=1;
        )sql";
        ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Closed before the file is opened again, so that the upgrade has it to itself.
        sqlite3_close(db);
    }
    Database db(file);
    GameStore store(db);
    std::vector<std::string> order;
    for (const LeaderboardEntry& entry : store.Leaderboard(0, 100)) {
        order.push_back(entry.player + "=" + entry.coins);
    }
    // The unbounded coins are reported as "0" too, not merely sorted as 0.
    EXPECT_EQ(order, (std::vector<std::string>{"c***@example.com=10", "a***@example.com=9.5",
                                               "b***@example.com=0"}));
    Ledger ledger(db);
    // The supply is the sum of the two balances, 500 + 250.
    EXPECT_EQ(ledger.CirculatingSupply("ZVQ-2U7V"), 750);
    // Only the applied transaction burned its fee. Counting the rejected one as well would give
    // 80.
    EXPECT_EQ(ledger.BurnedFees("ZVQ-2U7V"), 40);
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
