#pragma once
// How the game reads the game server's plain-text replies. Fields are split at ";" (rows of the leaderboard
// at ","), keeping empty fields; numbers are decimal integers that fit 32 bits; text is compared exactly.
// A reply that does not follow the grammar never throws: it reads as "no value", and each sender treats that
// like the reply that gives none (no balance, no leaderboard).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Game::Logic::Online {

// The version and round check ("35").
struct VersionReply {
    enum class Kind {
        Maintenance,  // no ";" in the reply
        Outdated,     // another protocol version
        Current,      // this version; `round` holds the current round
        Unreadable    // this version, but the round is not an integer
    };
    Kind kind = Kind::Unreadable;
    // The first two fields joined by "---", as the check logs them (empty for Maintenance).
    std::string logText;
    int32_t round = 0;
};

// ZVQ and RUXO in whole tokens ("297").
struct TokenBalances {
    int32_t zvq = 0;
    int32_t ruxo = 0;
};

// ZVQ in whole tokens and the round marker ("291").
struct BalanceAndRound {
    int32_t zvq = 0;
    int32_t marker = 0;
};

// One leaderboard row: F1 to F4 as sent (F0 is not shown).
struct LeaderboardRow {
    std::string fields[4];
};

// The asking player's own place: its rank (from 1) and its row as the board shows it.
struct LeaderboardPlace {
    int32_t rank = 0;
    LeaderboardRow row;
};

// The leaderboard ("299"): the prize pool and the first ten rows. A row position without a readable row
// (fewer than five fields) is empty and keeps its placeholder; the rows after it are still filled. The
// trailing field, never a row, may name the asking player's place as R,F0,F1,F2,F3,F4 (empty when the
// player has no score this round).
struct LeaderboardReply {
    static constexpr size_t ShownRows = 10;
    std::string prizePool;
    std::vector<std::optional<LeaderboardRow>> rows;
    std::optional<LeaderboardPlace> own;
};

class ReplyGrammar {
public:
    static constexpr std::string_view ProtocolVersion = "0.0.1";

    // "5;" is {"5", ""}; the empty text is {""}.
    static std::vector<std::string> Split(std::string_view text, char separator);
    // An optional sign and decimal digits, with white space around allowed; nothing when it is anything else
    // or does not fit a signed 32-bit integer.
    static std::optional<int32_t> ParseInt32(std::string_view text);

    static VersionReply ReadVersion(std::string_view reply);
    // Nothing for "99", a reply without ";", or fields that are not the grammar's (a RUXO field of one or two
    // characters, numbers that are not integers).
    static std::optional<TokenBalances> ReadBalances(std::string_view reply);
    static std::optional<BalanceAndRound> ReadBalanceAndRound(std::string_view reply);
    // Nothing for "0" or a reply without ";".
    static std::optional<LeaderboardReply> ReadLeaderboard(std::string_view reply);
    // The integer replies of "206" and "207": true only for the integer 1.
    static bool IsIntegerOne(std::string_view reply);
};

}  // namespace Brisko::Game::Logic::Online
