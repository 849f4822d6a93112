/*
 * Answers the game's form posts with short text replies. Handle parses the body and picks a method
 * by script name, and Accounts picks further by the `get` code. Operations on an existing account
 * go through Authenticate, which asks the credential cache before it runs the slow password hash;
 * Lane asks the same cache beforehand to choose a queue. An account takes two calls: Register
 * stores a pending registration with a code in the outbox, and Verify turns it into an account, to
 * which an address can then be bound. Lasting state sits in the store and the ledger, so only the
 * cache is held here.
 */
#include "localnet/GameServer.h"

#include "engine/base/Log.h"
#include "localnet/ChainAddress.h"
#include "localnet/Coins.h"
#include "localnet/PasswordHash.h"
#include "localnet/TokenAmount.h"

#include <sodium.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Brisko::Localnet {

namespace {

constexpr std::string_view Failure = "0";
constexpr std::string_view Accepted = "1";
// Failed credentials do not get this reply everywhere: the two balance operations answer NoBalance
// and the leaderboard answers Failure.
constexpr std::string_view WrongCredentials = "2";
constexpr std::string_view NoBalance = "99";
constexpr size_t MaxEmailBytes = 254;
constexpr size_t MaxIdentBytes = 256;
constexpr size_t MaxTimeTextBytes = 64;

// Changes ASCII letters only and leaves other bytes alone, so UTF-8 sequences survive. Every email
// is passed through here before a lookup or an insert, which makes "Ann@x" and "ann@x" one
// account.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool HasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes of 128 and above would be negative where char is signed, and
        // every non-ASCII letter would count as a control character.
        auto u = static_cast<unsigned char>(c);
        return u <= 32 || u == 127;
    });
}

// Valid UTF-8 (no overlong forms, surrogates or bytes beyond U+10FFFF), and with `plain` no control
// characters either.
bool ValidText(std::string_view text, bool plain) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &codepoint);
        // utf8proc_iterate returns a negative length for an invalid sequence; testing for zero as
        // well keeps the loop from standing still. The second range, 127 to 159, is DEL and the C1
        // controls. Empty text never enters the loop and is valid.
        if (used <= 0 || (plain && (codepoint < 32 || (codepoint >= 127 && codepoint < 160)))) {
            return false;
        }
        bytes += used;
        left -= used;
    }
    return true;
}

// A shape test only: something must stand on both sides of the first '@'. So "a@b" passes, while
// "@b" and "a@" do not.
bool PlausibleEmail(std::string_view email) {
    size_t at = email.find('@');
    return !email.empty() && email.size() <= MaxEmailBytes && at != std::string_view::npos && at > 0 &&
           at + 1 < email.size() && !HasControlOrSpace(email) && ValidText(email, true);
}

// The whole text must be one number that fits 64 bits: "007" passes; "+7", "-7", "7 " and
// "18446744073709551616" do not. The number itself is dropped, since callers keep the text.
bool UnsignedText(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Like UnsignedText, but a leading minus is allowed: "-5" passes and "+5" does not.
bool SignedText(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The game writes play times as "1h 2m 5s" or "1d 1h 1m 1s"; anything printable without the
// reply separators is kept as it came.
bool PlausibleTime(std::string_view text) {
    return !text.empty() && text.size() <= MaxTimeTextBytes &&
           std::all_of(text.begin(), text.end(), [](char c) {
               auto u = static_cast<unsigned char>(c);
               return u >= 32 && u < 127 && c != ';' && c != ',';
           });
}

// The prize pool is one field of its own: only the record separator and control characters go.
std::string PrizePoolField(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c != ';' && u >= 32 && u != 127) {
            out.push_back(c);
        }
    }
    return out;
}

std::string NewVerificationCode() {
    char code[8];
    // The draw is uniform over 0 to 999999 and padded with zeros, so 42 becomes "000042". The code
    // is text throughout: as a number it would lose those zeros and fail the length test in
    // Verify.
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(randombytes_uniform(1'000'000)));
    return code;
}

bool IsHexHash(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

// The cache reads its time from the store's clock, the one that also dates codes and wrong tries.
// The store, ledger and shop are held by reference and must outlive the server.
GameServer::GameServer(GameStore& store, Ledger& ledger, ShopDesk& shop)
    : _store(store), _ledger(ledger), _shop(shop), _credentials([&store] { return store.Now(); }) {}

TextReply GameServer::Handle(std::string_view script, std::string_view body) {
    try {
        auto form = FormData::Parse(body);
        if (!form) {
            Engine::Log::WarningFormat("Refused a malformed form for {0}", script);
            // A malformed form is answered with status 200 and the protocol's own failure text;
            // 404 and 500 are kept for an unknown script and for an exception.
            return {200, std::string(Failure)};
        }
        if (script == "versions.php") {
            return {200, Versions(*form)};
        }
        if (script == "conAH.php") {
            return {200, Accounts(*form)};
        }
        if (script == "pms_AH.php") {
            return {200, Payment(*form)};
        }
        return {404, "not found"};
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Game server request to {0} failed: {1}", script, e.what());
        return {500, "internal error"};
    }
}

// Runs ahead of Handle and only picks the queue; it grants nothing. It parses the body itself, and
// a malformed one is Quick because Handle refuses it before any hashing.
HttpLane GameServer::Lane(std::string_view path, std::string_view body) {
    if (!path.ends_with("/conAH.php")) {
        return HttpLane::Quick;
    }
    auto form = FormData::Parse(body);
    if (!form) {
        return HttpLane::Quick;
    }
    const std::string get = form->Value("get");
    // Registering hashes a password and verifying checks one, and neither consults the cache, so
    // these two are Slow whatever it holds.
    if (get == "206" || get == "207") {
        return HttpLane::Slow;
    }
    // These are the codes that lead to Authenticate. A new operation in Accounts that checks
    // credentials has to be added here too, or its hashing would run in the Quick lane.
    const bool credentialed = get == "500" || get == "200" || get == "201" || get == "297" || get == "291" ||
                              get == "298" || get == "299";
    if (!credentialed) {
        return HttpLane::Quick;
    }
    // The email is lowered just as in Authenticate; a different spelling would miss the entry
    // remembered there. The store is not asked, so Authenticate may still find the entry outdated
    // and hash after all.
    return _credentials.Has(Lower(form->Value("username")), form->Value("password")) ? HttpLane::Quick
                                                                                     : HttpLane::Slow;
}

std::string GameServer::Versions(const FormData& form) {
    if (form.Value("get") != "35") {
        return std::string(Failure);
    }
    if (_store.Maintenance()) {
        return std::string(MaintenanceReply);
    }
    // In round 3 the reply is "0.0.1;3".
    return std::string(ProtocolVersion) + ";" + std::to_string(_store.Round());
}

std::string GameServer::Accounts(const FormData& form) {
    const std::string get = form.Value("get");
    if (get == "500") {
        return Login(form);
    }
    if (get == "200") {
        return ReadAddress(form);
    }
    if (get == "201") {
        return BindAddress(form);
    }
    if (get == "206") {
        return Register(form);
    }
    if (get == "207") {
        return Verify(form);
    }
    if (get == "297") {
        return Balances(form);
    }
    if (get == "291") {
        return BalanceAndRound(form);
    }
    if (get == "298") {
        return UploadStats(form);
    }
    if (get == "299") {
        return Leaderboard(form);
    }
    return std::string(Failure);
}

// Returns the account only when the password fits. The cheap cache test comes before the real
// verification, and only a password that passed the latter is remembered.
std::optional<AccountRecord> GameServer::Authenticate(const FormData& form) {
    const std::string email = Lower(form.Value("username"));
    const std::string password = form.Value("password");
    auto account = email.empty() ? std::nullopt : _store.FindAccount(email);
    if (!account) {
        // An unknown email still goes through a password check, so that the reply does not come at
        // once and thereby tell that no such account exists.
        PasswordHash::VerifyDummy(password);
        return std::nullopt;
    }
    // The stored hash is part of the question, so an entry made under an earlier hash does not
    // vouch for a password after the hash has changed.
    if (_credentials.Knows(email, password, account->passwordHash)) {
        return account;
    }
    if (!PasswordHash::Verify(account->passwordHash, password)) {
        return std::nullopt;
    }
    if (PasswordHash::NeedsRehash(account->passwordHash)) {
        // Stored at another cost: renewed now that the password is at hand.
        if (auto renewed = PasswordHash::Hash(password);
            renewed && _store.UpdatePasswordHash(account->id, account->passwordHash, *renewed)) {
            account->passwordHash = *renewed;
        }
    }
    // Must follow the renewal: the entry has to carry the hash that is now stored, or the next
    // request would miss the cache. If the renewal failed, the account still holds the old hash
    // and that one is remembered.
    _credentials.Remember(email, password, account->passwordHash);
    return account;
}

std::string GameServer::Login(const FormData& form) {
    return std::string(Authenticate(form) ? Accepted : WrongCredentials);
}

std::string GameServer::ReadAddress(const FormData& form) {
    auto account = Authenticate(form);
    if (!account) {
        return std::string(WrongCredentials);
    }
    // An account without an address answers "0", which the game can tell from the "2" of wrong
    // credentials.
    return account->address.value_or(std::string(Failure));
}

std::string GameServer::BindAddress(const FormData& form) {
    auto account = Authenticate(form);
    if (!account) {
        return std::string(WrongCredentials);
    }
    auto address = ChainAddress::Canonical(form.Value("zrvwA"));
    if (!address) {
        return std::string(Failure);
    }
    // A repeated bind of the address already bound succeeds, so a lost reply can be retried.
    if (account->address) {
        return std::string(*account->address == *address ? Accepted : Failure);
    }
    // The game binds only keys it has just made, and nothing proves the key is held: an address that was
    // ever used or paid is somebody's, and cannot be claimed.
    if (_ledger.HasHistory(*address)) {
        Engine::Log::WarningFormat("Refused to bind {0} to account {1}: the address has a history", *address,
                                   account->id);
        return std::string(Failure);
    }
    // The account read above may be outdated by now, so the store repeats the tests for a bound
    // and a taken address inside its transaction.
    switch (_store.BindAddress(account->id, *address)) {
        case BindOutcome::Bound:
            Engine::Log::DebugFormat("Bound {0} to account {1}", *address, account->id);
            return std::string(Accepted);
        case BindOutcome::AlreadyBound:
        case BindOutcome::AddressTaken:
        case BindOutcome::NoAccount:
            return std::string(Failure);
    }
    return std::string(Failure);
}

std::string GameServer::Register(const FormData& form) {
    const std::string email = Lower(form.Value("username"));
    const std::string password = form.Value("password");
    const std::string ident = form.Value("ident");
    // The password may contain control characters, since it is only hashed, but it must be valid
    // UTF-8. The email and the ident must be free of them.
    if (!PlausibleEmail(email) || password.empty() || password.size() > PasswordHash::MaxPasswordBytes ||
        !ValidText(password, false) || ident.empty() || ident.size() > MaxIdentBytes ||
        !ValidText(ident, true)) {
        return std::string(Failure);
    }
    // Spares the hashing for an email already in use. It is no guarantee, as the email can be
    // taken while the hash is computed; StorePending looks again.
    if (_store.FindAccount(email)) {
        return std::string(Failure);
    }
    // Hashing is slow on purpose; it runs outside the database lock.
    auto hash = PasswordHash::Hash(password);
    if (!hash) {
        Engine::Log::Error("Unable to hash a registration password");
        return std::string(Failure);
    }
    // One reading of the clock dates the registration, its mail and the cutoff for expired ones,
    // so the three agree.
    const std::int64_t now = _store.Now();
    const std::string code = NewVerificationCode();
    PendingRegistration pending{email, *hash, ident, code, 0, now};
    OutboxMessage mail{0,    email, "Your Brisko verification code", "Your verification code is " + code,
                       code, now};
    switch (_store.StorePending(pending, mail, now - CodeLifetimeSeconds)) {
        case RegisterOutcome::Stored:
            Engine::Log::DebugFormat("Verification code for {0}: {1}", email, code);
            return std::string(Accepted);
        case RegisterOutcome::PendingElsewhere:
            Engine::Log::WarningFormat("Refused a registration of {0}: its code was sent for another device",
                                       email);
            return std::string(Failure);
        case RegisterOutcome::EmailTaken:
        case RegisterOutcome::DeviceTaken:
            return std::string(Failure);
    }
    return std::string(Failure);
}

std::string GameServer::Verify(const FormData& form) {
    const std::string email = Lower(form.Value("username"));
    const std::string password = form.Value("password");
    const std::string code = form.Value("v");
    auto pending = email.empty() ? std::nullopt : _store.FindPending(email);
    const std::int64_t now = _store.Now();
    // The limit is inclusive: a code made at 1000 still works at 4599 and has expired at 4600.
    // StorePending clears old registrations by the same rule.
    if (!pending || pending->createdAt <= now - CodeLifetimeSeconds) {
        return std::string(Failure);
    }
    // Six digits are guessable: a code takes a few wrong tries, and an address or a device a few more an
    // hour, after which nothing is checked. Nobody but the registering device can ask for a new code.
    const WrongCodeCounts wrong = _store.WrongCodes(email, pending->ident, now - WrongCodeWindowSeconds);
    // Tested before the code is compared, so once a limit is reached even the right code is
    // refused. The first count belongs to this code and restarts with a new one; the other two
    // carry over.
    if (pending->failedAttempts >= MaxWrongTriesPerCode || wrong.byEmail >= MaxWrongCodesPerEmail ||
        wrong.byDevice >= MaxWrongCodesPerDevice) {
        Engine::Log::WarningFormat("Refused a verification of {0}: too many wrong codes", email);
        return std::string(Failure);
    }
    // sodium_memcmp reads the given number of bytes from both sides, so the lengths must be equal
    // first. It takes the same time wherever the texts differ.
    bool codeMatches = code.size() == pending->code.size() &&
                       sodium_memcmp(code.data(), pending->code.data(), code.size()) == 0;
    // The slow password check runs only for a matching code. A right code with a wrong password
    // counts as a wrong try too, and the reply does not tell which of the two was wrong.
    if (!codeMatches || !PasswordHash::Verify(pending->passwordHash, password)) {
        _store.RecordWrongCode(*pending, now - WrongCodeWindowSeconds);
        return std::string(Failure);
    }
    if (!_store.CreateAccount(*pending)) {
        return std::string(Failure);
    }
    Engine::Log::DebugFormat("Account created for {0}", email);
    return std::string(Accepted);
}

// Empty when no address is bound or a token is missing from the ledger; both callers turn that
// into "99".
std::optional<std::pair<std::string, std::string>> GameServer::BalanceFields(const AccountRecord& account) {
    if (!account.address) {
        return std::nullopt;
    }
    auto zvq = _ledger.FindToken(std::string(ShopDesk::ZvqToken));
    auto ruxo = _ledger.FindToken(std::string(ShopDesk::RuxoToken));
    if (!zvq || !ruxo) {
        Engine::Log::Error("The ledger lacks the ZVQ or RUXO token");
        return std::nullopt;
    }
    std::int64_t zvqWhole =
        TokenAmount::WholeTokens(_ledger.Balance(*account.address, zvq->id), zvq->precision);
    // RUXO goes out with three digits below the whole token: "5000" is 5 RUXO, "0250" a quarter.
    std::int64_t ruxoMilli =
        TokenAmount::Scaled(_ledger.Balance(*account.address, ruxo->id), ruxo->precision, 3);
    char fraction[16];
    // The padding keeps the last three digits the fraction: 7 thousandths give "0" and "007",
    // hence "0007". Unpadded, "07" would lose its place value.
    std::snprintf(fraction, sizeof fraction, "%03d", static_cast<int>(ruxoMilli % 1000));
    return std::make_pair(std::to_string(zvqWhole), std::to_string(ruxoMilli / 1000) + fraction);
}

std::string GameServer::Balances(const FormData& form) {
    auto account = Authenticate(form);
    if (!account) {
        return std::string(NoBalance);
    }
    auto fields = BalanceFields(*account);
    if (!fields) {
        return std::string(NoBalance);
    }
    // An account with 12 ZVQ and 5 RUXO gets "12;5000".
    return fields->first + ";" + fields->second;
}

std::string GameServer::BalanceAndRound(const FormData& form) {
    auto account = Authenticate(form);
    if (!account) {
        return std::string(NoBalance);
    }
    auto fields = BalanceFields(*account);
    if (!fields) {
        return std::string(NoBalance);
    }
    // The third field is the round marker, a setting of its own, and not the round number that
    // Versions sends.
    return fields->first + ";" + fields->second + ";" + std::to_string(_store.RoundMarker());
}

std::string GameServer::UploadStats(const FormData& form) {
    auto account = Authenticate(form);
    if (!account) {
        return std::string(WrongCredentials);
    }
    // The values are positional and must follow the member order of PlayerStats. The coins stay
    // empty until their normalized form is known to exist.
    PlayerStats stats{form.Value("tt"),
                      form.Value("tcr"),
                      form.Value("timeT"),
                      form.Value("timeR"),
                      form.Value("openP"),
                      form.Value("reinvest"),
                      {}};
    auto coins = Coins::Normalize(form.Value("coins"));
    if (!UnsignedText(stats.totalTaps) || !SignedText(stats.sessionTaps) || !PlausibleTime(stats.totalTime) ||
        !PlausibleTime(stats.sessionTime) || !UnsignedText(stats.packages) || !SignedText(stats.reinvests) ||
        !coins) {
        Engine::Log::WarningFormat("Refused statistics of account {0}: a field is malformed", account->id);
        return std::string(Failure);
    }
    stats.coins = *coins;
    // The upload is filed under the round the server is in now; the game does not name one.
    _store.SaveStats(*account, _store.Round(), stats);
    return std::string(Accepted);
}

std::string GameServer::Leaderboard(const FormData& form) {
    const std::optional<AccountRecord> account = Authenticate(form);
    if (!account) {
        return std::string(Failure);
    }
    const std::int64_t round = _store.Round();
    const std::vector<LeaderboardEntry> entries = _store.Leaderboard(round, LeaderboardMaxRows);
    // With no entries the reply is a bare "0", without the prize pool.
    if (entries.empty()) {
        return std::string(Failure);
    }
    const auto row = [](const LeaderboardEntry& entry) {
        return std::to_string(entry.accountId) + "," + entry.player + "," + entry.coins + "," +
               entry.totalTaps + "," + entry.totalTime;
    };
    // P;R1;...;Rn;T with rows F0,F1,F2,F3,F4: account, player, coins, total taps, total play time. The
    // trailing field T, which the board never takes for a row, tells the asking player its own place as
    // rank,F0,F1,F2,F3,F4 (empty while it has no statistics this round).
    std::string reply = PrizePoolField(_store.PrizePool()) + ";";
    for (const LeaderboardEntry& entry : entries) {
        reply += row(entry) + ";";
    }
    // Asked for separately because the player may stand below the last row sent: at rank 250 it is
    // not among the 100 rows but still learns its place.
    if (auto place = _store.LeaderboardPlace(round, account->id)) {
        reply += std::to_string(place->first) + "," + row(place->second);
    }
    return reply;
}

std::string GameServer::Payment(const FormData& form) {
    if (form.Value("get") != "525") {
        return std::string(Failure);
    }
    // Lowered so that one transaction has one spelling in the lookups below.
    const std::string hash = Lower(form.Value("hash"));
    if (!IsHexHash(hash)) {
        return "fail";
    }
    // Comes after the format test, so a malformed hash does not use up a forced reply, and before
    // the lookup, so even an unknown hash is answered "pending" while forced replies remain.
    if (_store.ConsumeForcedPending()) {
        return "pending";
    }
    auto record = _ledger.FindTransaction(hash);
    if (!record) {
        // A transaction without a record can still have been decoded; then the game is told to
        // wait instead of to give up.
        auto decodedAt = _ledger.DecodedAt(hash);
        return decodedAt ? "pending" : "fail";
    }
    // Only an applied transaction reaches the shop, whose text is then the reply.
    return record->status == Ledger::Applied ? _shop.Confirm(*record) : "fail";
}

}  // namespace Brisko::Localnet
