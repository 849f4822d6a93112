/*
 * Reads the game server's plain-text replies, which separate fields with ";" and the columns of a
 * leaderboard row with ",". Each reader first sorts out replies without a ";", then splits the
 * rest and converts its fields through the strict ParseInt32. A reply that cannot be read becomes
 * an empty optional or an own kind of result, not an exception. Nothing is kept between calls.
 */
#include "online/ReplyGrammar.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Brisko::Game::Logic::Online {

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// True for an empty text as well, so a caller that needs a digit must test for emptiness itself.
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// An empty field means 0; anything else must be an integer.
std::optional<int32_t> FieldOrZero(std::string_view field) {
    if (field.empty()) {
        return 0;
    }
    return ReplyGrammar::ParseInt32(field);
}

// The RUXO field carries three extra trailing digits: without them it is the balance in whole tokens. A
// field of fewer digits is less than one whole token ("0" is no RUXO at all).
std::optional<int32_t> RuxoField(std::string_view field) {
    if (field.empty()) {
        return 0;
    }
    // With "12345" the last three digits are checked and dropped, leaving 12. With "45" both
    // digits are dropped, and the empty rest reads as 0.
    const size_t extra = std::min<size_t>(field.size(), 3);
    if (!AllDigits(field.substr(field.size() - extra))) {
        return std::nullopt;
    }
    return FieldOrZero(field.substr(0, field.size() - extra));
}

// F1 to F4 of a row's fields, the first of them at `first`.
LeaderboardRow RowOf(const std::vector<std::string>& parts, size_t first) {
    LeaderboardRow row;
    // Reads four entries from `first` on without a bounds check; callers test the number of
    // columns beforehand.
    for (size_t i = 0; i < 4; ++i) {
        row.fields[i] = parts[first + i];
    }
    return row;
}

}  // namespace

// Empty fields are kept, so n separators always give n + 1 fields: "a;;" becomes "a", "" and "".
// The readers below rely on this when they use the first two fields after finding a single ";".
std::vector<std::string> ReplyGrammar::Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> ReplyGrammar::ParseInt32(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits may follow the one sign taken off above; from_chars alone would accept another
    // minus, as in "+-5".
    if (text.empty() || !AllDigits(text)) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A number too long even for 64 bits is reported as an error by from_chars and refused here.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // The sign is applied in 64 bits so that the full range works: -2147483648 is accepted, while
    // 2147483648 is refused.
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

VersionReply ReplyGrammar::ReadVersion(std::string_view reply) {
    VersionReply result;
    if (reply.find(';') == std::string_view::npos) {
        result.kind = VersionReply::Kind::Maintenance;
        return result;
    }
    std::vector<std::string> fields = Split(reply, ';');
    result.logText = fields[0] + "---" + fields[1];
    // Compared as text and before the round is parsed, so a reply of another version counts as
    // outdated whatever its second field holds.
    if (fields[0] != ProtocolVersion) {
        result.kind = VersionReply::Kind::Outdated;
        return result;
    }
    if (std::optional<int32_t> round = ParseInt32(fields[1])) {
        result.kind = VersionReply::Kind::Current;
        result.round = *round;
    } else {
        result.kind = VersionReply::Kind::Unreadable;
    }
    return result;
}

// An empty field counts as 0 here, so ";" is a valid reply with two zero balances, and "5;12345"
// gives 5 and 12. Replies without a separator are turned away without a warning.
std::optional<TokenBalances> ReplyGrammar::ReadBalances(std::string_view reply) {
    if (reply == "99" || reply.find(';') == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string> fields = Split(reply, ';');
    std::optional<int32_t> zvq = FieldOrZero(fields[0]);
    std::optional<int32_t> ruxo = RuxoField(fields[1]);
    if (!zvq || !ruxo) {
        // The reply itself stays out of the log (a release build keeps warnings).
        Engine::Log::Warning("Unable to read the token balances from the reply");
        Engine::Log::Debug(std::string(reply));
        return std::nullopt;
    }
    return TokenBalances{*zvq, *ruxo};
}

std::optional<BalanceAndRound> ReplyGrammar::ReadBalanceAndRound(std::string_view reply) {
    if (reply == "99" || reply.find(';') == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string> fields = Split(reply, ';');
    // Unlike in ReadBalances, an empty field is an error here. The first and third fields are used
    // and the second is ignored: "7;x;3" gives balance 7 and marker 3.
    std::optional<int32_t> zvq = fields.size() >= 3 ? ParseInt32(fields[0]) : std::nullopt;
    std::optional<int32_t> marker = fields.size() >= 3 ? ParseInt32(fields[2]) : std::nullopt;
    if (!zvq || !marker) {
        Engine::Log::Warning("Unable to read the balance and round marker from the reply");
        Engine::Log::Debug(std::string(reply));
        return std::nullopt;
    }
    return BalanceAndRound{*zvq, *marker};
}

// The first field is the prize pool, the middle ones are rows and the last is the player's own
// place. "500;1,a,b,c,d;" gives the pool "500", one row with a to d, and no own place because the
// last field is empty.
std::optional<LeaderboardReply> ReplyGrammar::ReadLeaderboard(std::string_view reply) {
    if (reply == "0" || reply.find(';') == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string> fields = Split(reply, ';');
    LeaderboardReply result;
    result.prizePool = fields[0];
    // The last field is never a row (as a rule it is the empty text after the trailing ";").
    const size_t last = fields.size() - 1;
    for (size_t rank = 1; rank < last && rank <= LeaderboardReply::ShownRows; ++rank) {
        std::vector<std::string> parts = Split(fields[rank], ',');
        if (parts.size() < 5) {
            Engine::Log::WarningFormat("Unable to read leaderboard row {0}", rank);
            // An empty entry takes the place of an unreadable row, so the rows after it keep their
            // rank.
            result.rows.emplace_back(std::nullopt);
            continue;
        }
        result.rows.emplace_back(RowOf(parts, 1));
    }
    if (!fields[last].empty()) {
        std::vector<std::string> parts = Split(fields[last], ',');
        // The own place starts with its rank and has its four shown fields from index 2 on, one
        // later than a listed row; hence at least 6 columns instead of 5.
        std::optional<int32_t> rank = parts.size() >= 6 ? ParseInt32(parts[0]) : std::nullopt;
        if (rank && *rank >= 1) {
            result.own = LeaderboardPlace{*rank, RowOf(parts, 2)};
        } else {
            Engine::Log::Warning("Unable to read the player's own leaderboard place");
        }
    }
    return result;
}

// Compares the number, not the text, so " 1\n", "+1" and "01" count as one too.
bool ReplyGrammar::IsIntegerOne(std::string_view reply) {
    std::optional<int32_t> value = ParseInt32(reply);
    return value && *value == 1;
}

}  // namespace Brisko::Game::Logic::Online
