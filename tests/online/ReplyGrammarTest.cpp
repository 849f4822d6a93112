/*
 * Tables of raw reply text pin down how the ReplyGrammar functions turn server answers into typed
 * values, with no server or game runtime involved. Each test feeds its cases to one static
 * function and compares the result, where an empty optional means the reply could not be read.
 * Tests that check warnings create a LogCapture before the first call, so that what the parser
 * logs can be inspected afterwards. The tables are the specification: changing an expected value
 * changes which server replies the game accepts.
 */
#include "online/ReplyGrammar.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Brisko::Game::Logic::Online {
namespace {

// The number of fields is the number of separators plus one, so an empty text gives one empty
// field and not an empty list. Readers can therefore tell "5;" (two fields) from "5" (one field).
TEST(ReplyGrammarTest, SplitKeepsEmptyFields) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"5;", {"5", ""}},
        {";", {"", ""}},
        {"a;;b", {"a", "", "b"}},
        {";7000", {"", "7000"}},
        {"1;2;3", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyGrammar::Split(c.text, ';'), c.fields) << c.text;
    }
}

// Surrounding whitespace and a leading sign are accepted, but the rest of the text must be digits
// to its end. A number outside the range gives no value; it is neither clamped nor wrapped.
TEST(ReplyGrammarTest, ParseInt32AcceptsOnlyDecimalIntegersThatFit) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal, even with a minus in front of it.
    const std::vector<Case> cases = {
        {"0", 0},
        {"1", 1},
        {"-17", -17},
        {"+5", 5},
        {" 42\n", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"4 2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyGrammar::ParseInt32(c.text), c.value) << "'" << c.text << "'";
    }
}

// The version is compared as exact text, so "0.0.10" and " 0.0.1" are both outdated next to
// "0.0.1". It is judged before the round: "0.0.2;3" is outdated, and its 3 is not taken over. A
// reply without a separator means maintenance.
TEST(ReplyGrammarTest, VersionReplies) {
    using Kind = VersionReply::Kind;
    struct Case {
        std::string reply;
        Kind kind;
        // The first two fields joined by "---", also when the round is unreadable; further fields
        // are dropped. It stays empty for maintenance.
        std::string logText;
        // Nonzero only for a current version; the other kinds leave it at 0.
        int32_t round;
    };
    const std::vector<Case> cases = {
        {"0.0.1;3", Kind::Current, "0.0.1---3", 3},
        {"0.0.1;0;extra", Kind::Current, "0.0.1---0", 0},
        {"0.0.2;3", Kind::Outdated, "0.0.2---3", 0},
        {"0.0.10;3", Kind::Outdated, "0.0.10---3", 0},
        {" 0.0.1;3", Kind::Outdated, " 0.0.1---3", 0},
        {"maintenance", Kind::Maintenance, "", 0},
        {"", Kind::Maintenance, "", 0},
        {"0.0.1;", Kind::Unreadable, "0.0.1---", 0},
        {"0.0.1;three", Kind::Unreadable, "0.0.1---three", 0},
    };
    for (const Case& c : cases) {
        VersionReply reply = ReplyGrammar::ReadVersion(c.reply);
        EXPECT_EQ(reply.kind, c.kind) << c.reply;
        EXPECT_EQ(reply.logText, c.logText) << c.reply;
        EXPECT_EQ(reply.round, c.round) << c.reply;
    }
}

// The second field counts thousandths and is cut, not rounded, to whole tokens: 1999 becomes 1. An
// empty field reads as 0, yet a reply without any separator is refused, even "0".
TEST(ReplyGrammarTest, BalanceReplies) {
    Engine::LogCapture log;
    struct Case {
        std::string reply;
        std::optional<std::pair<int32_t, int32_t>> balances;
    };
    // The case "5;12a00" shows that the three digits cut off are checked too: what remains, "12",
    // would be a valid number by itself.
    const std::vector<Case> cases = {
        {"120;5000", std::pair{120, 5}},
        {"42;1999", std::pair{42, 1}},
        {"42;", std::pair{42, 0}},
        {"120;", std::pair{120, 0}},
        {";7000", std::pair{0, 7}},
        {";", std::pair{0, 0}},
        {"7;0250", std::pair{7, 0}},
        {"7;000", std::pair{7, 0}},
        // A RUXO field of fewer than three digits is less than a whole token.
        {"150;0", std::pair{150, 0}},
        {"5;12", std::pair{5, 0}},
        {"1;2000;ignored;fields", std::pair{1, 2}},
        {"99", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        // Fields the grammar has no reading for count as "no balance".
        {"x;5000", std::nullopt},
        {"1.5;5000", std::nullopt},
        {"5;12a00", std::nullopt},
        {"5;abc000", std::nullopt},
        {"99999999999;5000", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<TokenBalances> balances = ReplyGrammar::ReadBalances(c.reply);
        // ASSERT leaves the test here on a mismatch, so below both optionals are known to be
        // filled or empty together and c.balances can be dereferenced.
        ASSERT_EQ(balances.has_value(), c.balances.has_value()) << c.reply;
        if (balances) {
            EXPECT_EQ(balances->zvq, c.balances->first) << c.reply;
            EXPECT_EQ(balances->ruxo, c.balances->second) << c.reply;
        }
    }
    // The reply itself is written at the debug level only.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Unable to read the token balances from the reply"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "x;5000"));
    // A warning that quoted the reply would continue with a colon and the text, which this search
    // would find.
    EXPECT_FALSE(log.ContainsText("from the reply: "));
}

// The first and third fields must be integers, while the middle one is not parsed: "200;x;-1;more"
// gives 200 and -1. Unlike in ReadBalances, an empty first field is refused here and does not
// count as 0.
TEST(ReplyGrammarTest, BalanceAndRoundReplies) {
    Engine::LogCapture log;
    struct Case {
        std::string reply;
        std::optional<std::pair<int32_t, int32_t>> value;
    };
    const std::vector<Case> cases = {
        {"200;5000;3", std::pair{200, 3}},
        {"0;;0", std::pair{0, 0}},
        {"200;x;-1;more", std::pair{200, -1}},
        {"99", std::nullopt},
        {"200", std::nullopt},
        {"200;5000", std::nullopt},
        {";5000;3", std::nullopt},
        {"200;5000;", std::nullopt},
        {"2x;5000;3", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<BalanceAndRound> value = ReplyGrammar::ReadBalanceAndRound(c.reply);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.reply;
        if (value) {
            EXPECT_EQ(value->zvq, c.value->first) << c.reply;
            EXPECT_EQ(value->marker, c.value->second) << c.reply;
        }
    }
}

// Rows(2) gives "1,p1,c1,t1,h1;2,p2,c2,t2,h2;". The closing semicolon matters: it leaves an empty
// last field, so the last generated row is not itself taken for the trailing field.
std::string Rows(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += std::to_string(i) + ",p" + std::to_string(i) + ",c" + std::to_string(i) + ",t" +
                std::to_string(i) + ",h" + std::to_string(i) + ";";
    }
    return text;
}

// The first field is the prize pool, the last is never a row, and at most ten of those between are
// read. A row needs five comma-separated parts; its leading number is not among the kept fields.
TEST(ReplyGrammarTest, LeaderboardReplies) {
    Engine::LogCapture log;
    struct Case {
        std::string name;
        std::string reply;
        bool shown;
        std::string prizePool;
        // The first field shown of each row position; "-" for a position left with its placeholder.
        std::vector<std::string> rows;
    };
    // In "pool;1,a,b,c,d;2,e,f;3,i,j,k,l;" the second row has only three parts. It stays as an
    // empty entry, so "i" keeps the third position and does not move up.
    const std::vector<Case> cases = {
        {"twelve rows, only ten used",
         "1000 ZVQ;" + Rows(12),
         true,
         "1000 ZVQ",
         {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}},
        {"two rows", "pool;" + Rows(2), true, "pool", {"p1", "p2"}},
        {"the trailing field is never a row", "pool;1,a,b,c,d;2,e,f,g,h", true, "pool", {"a"}},
        {"no rows", "pool;", true, "pool", {}},
        {"short row keeps its placeholder", "pool;1,a,b,c,d;2,e,f;3,i,j,k,l;", true, "pool", {"a", "-", "i"}},
        {"extra row fields ignored", "pool;1,a,b,c,d,e,f;", true, "pool", {"a"}},
        {"zero", "0", false, "", {}},
        {"no separator", "nothing", false, "", {}},
        {"empty", "", false, "", {}},
    };
    for (const Case& c : cases) {
        std::optional<LeaderboardReply> reply = ReplyGrammar::ReadLeaderboard(c.reply);
        ASSERT_EQ(reply.has_value(), c.shown) << c.name;
        if (!reply) {
            continue;
        }
        EXPECT_EQ(reply->prizePool, c.prizePool) << c.name;
        // The sizes must agree before the loop below indexes both lists with the same i.
        ASSERT_EQ(reply->rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            if (c.rows[i] == "-") {
                EXPECT_FALSE(reply->rows[i].has_value()) << c.name << " row " << i;
            } else {
                ASSERT_TRUE(reply->rows[i].has_value()) << c.name << " row " << i;
                EXPECT_EQ(reply->rows[i]->fields[0], c.rows[i]) << c.name << " row " << i;
            }
        }
    }
    // Rows hold e-mail addresses: the warning names the row, not its text.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Unable to read leaderboard row 2"));
    EXPECT_FALSE(log.ContainsText("2,e,f"));
}

// Fields stay text: the masked address, the fraction and the time come through as sent. The
// leading 7 neither appears in the fields nor decides the position, since the row is still the
// first.
TEST(ReplyGrammarTest, LeaderboardRowKeepsFieldsUnchanged) {
    std::optional<LeaderboardReply> reply =
        ReplyGrammar::ReadLeaderboard("P;7,pl***@x.org,12.5,300,01:02:03;");
    // The order of the conditions matters, as each one makes the next safe to evaluate: a reply,
    // then one row, then a row that was readable.
    ASSERT_TRUE(reply && reply->rows.size() == 1 && reply->rows[0]);
    const LeaderboardRow& row = *reply->rows[0];
    EXPECT_EQ(row.fields[0], "pl***@x.org");
    EXPECT_EQ(row.fields[1], "12.5");
    EXPECT_EQ(row.fields[2], "300");
    EXPECT_EQ(row.fields[3], "01:02:03");
}

// The trailing field, never a row, may name the asking player's place: its rank, then its row.
TEST(ReplyGrammarTest, TheTrailingFieldNamesThePlayersOwnPlace) {
    Engine::LogCapture log;
    struct Case {
        std::string trailing;
        int32_t rank;  // 0: no place
        bool warned;
    };
    // "3,0,me,1,2,3s" is rank 3 followed by the row "0,me,1,2,3s", whose leading number is dropped
    // as in any row, so the fields begin with "me". An empty field is the normal case without a
    // place and gives no warning; a zero or unreadable rank and a short row do.
    const std::vector<Case> cases = {
        {"", 0, false},
        {"3,0,me,1,2,3s", 3, false},
        {"57,9,me,1,2,3s,extra", 57, false},
        {"0,0,me,1,2,3s", 0, true},
        {"x,0,me,1,2,3s", 0, true},
        {"3,0,me", 0, true},
    };
    for (const Case& c : cases) {
        // Without this, a warning from one case would still be found when a later case expects
        // none.
        log.Clear();
        std::optional<LeaderboardReply> reply = ReplyGrammar::ReadLeaderboard("pool;1,a,b,c,d;" + c.trailing);
        ASSERT_TRUE(reply) << c.trailing;
        // An unreadable own place must not cost the table its rows.
        ASSERT_EQ(reply->rows.size(), 1u) << c.trailing;
        EXPECT_EQ(reply->own ? reply->own->rank : 0, c.rank) << c.trailing;
        if (reply->own) {
            EXPECT_EQ(reply->own->row.fields[0], "me");
            EXPECT_EQ(reply->own->row.fields[3], "3s");
        }
        EXPECT_EQ(
            log.Contains(Engine::LogLevel::Warning, "Unable to read the player's own leaderboard place"),
            c.warned)
            << c.trailing;
    }
}

// The reply is compared as a number, not as text, so " 1\n", "+1" and "01" count as success, while
// "1.0" and "11" do not.
TEST(ReplyGrammarTest, IntegerOneIsTheOnlySuccessOfRegistrationAndVerification) {
    struct Case {
        std::string reply;
        bool one;
    };
    const std::vector<Case> cases = {
        {"1", true},   {" 1\n", true}, {"+1", true}, {"01", true},       {"0", false},  {"2", false},
        {"-1", false}, {"1.0", false}, {"", false},  {"success", false}, {"11", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyGrammar::IsIntegerOne(c.reply), c.one) << "'" << c.reply << "'";
    }
}

}  // namespace
}  // namespace Brisko::Game::Logic::Online
