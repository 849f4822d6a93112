/*
 * Keeps accounts, pending registrations, wrong codes, outgoing mail, purchases, statistics and a
 * few settings in a SQL database. A registration moves from StorePending, which also writes the
 * mail, through FindPending and WrongCodes to CreateAccount, or to RecordWrongCode when the try
 * fails. Methods that test before they write do both inside one transaction, so their answer still
 * holds when the write happens. SaveStats stores the sort key and player name that Leaderboard and
 * LeaderboardPlace later read, and those two must agree on one order.
 */
#include "localnet/GameStore.h"

#include "localnet/Coins.h"
#include "localnet/PlayerName.h"

#include <charconv>

namespace Brisko::Localnet {

namespace {

constexpr const char* RoundKey = "round";
constexpr const char* RoundMarkerKey = "round_marker";
constexpr const char* MaintenanceKey = "maintenance";
constexpr const char* PrizePoolKey = "prize_pool";
constexpr const char* ForcedPendingKey = "forced_pending";
constexpr const char* DefaultPrizePool = "1000 ZVQ";

// The whole text must be a number: "12" gives 12, while "12x", the empty text and a value beyond
// 64 bits give nothing.
std::optional<std::int64_t> ParseInt(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads by position, so a query handed to it must select id, email, password_hash, ident and
// address in this order. The address is the one column that may be NULL.
AccountRecord ReadAccount(const Statement& row) {
    return AccountRecord{row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.OptionalText(4)};
}

}  // namespace

// Tells a missing row from a stored empty text: the first gives no value, the second an empty
// string.
std::optional<std::string> GameStore::Setting(const char* key) {
    auto select = _db.Prepare("SELECT value FROM settings WHERE key = ?1");
    select.Bind(1, std::string_view(key));
    if (!select.Step()) {
        return std::nullopt;
    }
    return select.Text(0);
}

void GameStore::SetSetting(const char* key, const std::string& value) {
    // Inserts or overwrites in one statement, so a key need not exist before it is first set.
    _db.Prepare(
           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
           "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .Bind(1, std::string_view(key))
        .Bind(2, std::string_view(value))
        .Run();
}

// The fallback covers both a setting never written and one whose text is not a number, so a bad
// value does not stop a request.
std::int64_t GameStore::IntSetting(const char* key, std::int64_t fallback) {
    auto text = Setting(key);
    if (!text) {
        return fallback;
    }
    return ParseInt(*text).value_or(fallback);
}

std::int64_t GameStore::Round() {
    return IntSetting(RoundKey, 0);
}

void GameStore::SetRound(std::int64_t round) {
    SetSetting(RoundKey, std::to_string(round));
}

std::int64_t GameStore::RoundMarker() {
    return IntSetting(RoundMarkerKey, 0);
}

void GameStore::SetRoundMarker(std::int64_t marker) {
    SetSetting(RoundMarkerKey, std::to_string(marker));
}

bool GameStore::Maintenance() {
    return IntSetting(MaintenanceKey, 0) != 0;
}

void GameStore::SetMaintenance(bool on) {
    SetSetting(MaintenanceKey, on ? "1" : "0");
}

std::string GameStore::PrizePool() {
    // The default applies only while nothing is stored. An empty text that was set on purpose is
    // returned as it is.
    return Setting(PrizePoolKey).value_or(DefaultPrizePool);
}

void GameStore::SetPrizePool(const std::string& text) {
    SetSetting(PrizePoolKey, text);
}

std::int64_t GameStore::ForcedPending() {
    return IntSetting(ForcedPendingKey, 0);
}

void GameStore::SetForcedPending(std::int64_t count) {
    // Any negative count means without end and is stored as the one marker value that
    // ConsumeForcedPending compares with.
    SetSetting(ForcedPendingKey, std::to_string(count < 0 ? ForcedPendingForever : count));
}

// Returns true when this request must be answered as pending. A count of 2 gives true, true and
// then false, while the endless marker gives true without being counted down.
bool GameStore::ConsumeForcedPending() {
    // A first look without a transaction: in the usual case, with nothing forced, no payment
    // request has to open one.
    std::int64_t left = IntSetting(ForcedPendingKey, 0);
    if (left == ForcedPendingForever) {
        return true;
    }
    if (left <= 0) {
        return false;
    }
    Database::Transaction transaction(_db);
    // Read again because another request may have taken the last one since the first look.
    // Subtracting from the earlier value could hand out the same reply twice.
    left = IntSetting(ForcedPendingKey, 0);
    if (left == ForcedPendingForever) {
        return true;
    }
    if (left <= 0) {
        return false;
    }
    SetSetting(ForcedPendingKey, std::to_string(left - 1));
    transaction.Commit();
    return true;
}

bool GameStore::HasPurchase(const std::string& hash) {
    auto select = _db.Prepare("SELECT 1 FROM purchases WHERE hash = ?1");
    select.Bind(1, std::string_view(hash));
    return select.Step();
}

void GameStore::RecordPurchase(const PurchaseRecord& purchase) {
    // A plain insert without a conflict clause: unlike the settings and statistics, a recorded
    // purchase is not overwritten here.
    _db.Prepare(
           "INSERT INTO purchases (hash, token, paid, price, share_hash, share_note, created_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Bind(1, std::string_view(purchase.hash))
        .Bind(2, std::string_view(purchase.token))
        .Bind(3, purchase.paid)
        .Bind(4, purchase.price)
        .Bind(5, purchase.shareHash)
        .Bind(6, std::string_view(purchase.shareNote))
        .Bind(7, purchase.createdAt)
        .Run();
}

std::optional<PurchaseRecord> GameStore::FindPurchase(const std::string& hash) {
    auto select = _db.Prepare(
        "SELECT hash, token, paid, price, share_hash, share_note, created_at FROM purchases WHERE hash = ?1");
    select.Bind(1, std::string_view(hash));
    if (!select.Step()) {
        return std::nullopt;
    }
    // Columns are read by position and must match the SELECT above. The share hash may be absent,
    // so it is read as optional; the note is plain text.
    return PurchaseRecord{select.Text(0),         select.Text(1), select.Int(2), select.Int(3),
                          select.OptionalText(4), select.Text(5), select.Int(6)};
}

std::optional<AccountRecord> GameStore::FindAccount(const std::string& email) {
    auto select =
        _db.Prepare("SELECT id, email, password_hash, ident, address FROM accounts WHERE email = ?1");
    select.Bind(1, std::string_view(email));
    if (!select.Step()) {
        return std::nullopt;
    }
    return ReadAccount(select);
}

// The order of the steps matters: refuse what an account already owns, drop expired registrations,
// refuse a second device, drop this device's other registration, then write. The refusals return
// before the commit.
RegisterOutcome GameStore::StorePending(const PendingRegistration& pending, const OutboxMessage& mail,
                                        std::int64_t staleUntil) {
    Database::Transaction transaction(_db);
    // Repeated here although Register has looked already: hashing takes time, and the account may
    // have been created meanwhile.
    auto email = _db.Prepare("SELECT 1 FROM accounts WHERE email = ?1");
    email.Bind(1, std::string_view(pending.email));
    if (email.Step()) {
        return RegisterOutcome::EmailTaken;
    }
    // One device, one account: an ident that already belongs to an account cannot start another
    // registration.
    auto device = _db.Prepare("SELECT 1 FROM accounts WHERE ident = ?1");
    device.Bind(1, std::string_view(pending.ident));
    if (device.Step()) {
        return RegisterOutcome::DeviceTaken;
    }
    // Must run before the test for another device, or an expired registration would block its
    // email for everyone else. The bound is inclusive, as in Verify.
    _db.Prepare("DELETE FROM pending_registrations WHERE created_at <= ?1").Bind(1, staleUntil).Run();
    // Only the device that asked for a code may ask for another one.
    auto waiting = _db.Prepare("SELECT 1 FROM pending_registrations WHERE email = ?1 AND ident <> ?2");
    waiting.Bind(1, std::string_view(pending.email)).Bind(2, std::string_view(pending.ident));
    if (waiting.Step()) {
        return RegisterOutcome::PendingElsewhere;
    }
    // A device waits for one code at a time: a new registration (say, with a corrected address)
    // replaces the one it started before.
    _db.Prepare("DELETE FROM pending_registrations WHERE ident = ?1 AND email <> ?2")
        .Bind(1, std::string_view(pending.ident))
        .Bind(2, std::string_view(pending.email))
        .Run();
    // The email is the conflict key, so asking again from the same device replaces the code, the
    // password hash and the start time, and the tries for the new code begin at 0. The rows in
    // verification_failures are untouched, so a new code does not clear the hourly counts.
    _db.Prepare(
           "INSERT INTO pending_registrations (email, password_hash, ident, code, failed_attempts, "
           "created_at) "
           "VALUES (?1, ?2, ?3, ?4, 0, ?5) "
           "ON CONFLICT(email) DO UPDATE SET password_hash = excluded.password_hash, ident = excluded.ident, "
           "code = excluded.code, failed_attempts = 0, created_at = excluded.created_at")
        .Bind(1, std::string_view(pending.email))
        .Bind(2, std::string_view(pending.passwordHash))
        .Bind(3, std::string_view(pending.ident))
        .Bind(4, std::string_view(pending.code))
        .Bind(5, pending.createdAt)
        .Run();
    // Written in the same transaction as the registration, so there is no mail with a code that
    // was not stored, and no stored code without its mail.
    _db.Prepare("INSERT INTO outbox (email, subject, body, code, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, std::string_view(mail.email))
        .Bind(2, std::string_view(mail.subject))
        .Bind(3, std::string_view(mail.body))
        .Bind(4, std::string_view(mail.code))
        .Bind(5, mail.createdAt)
        .Run();
    transaction.Commit();
    return RegisterOutcome::Stored;
}

std::optional<PendingRegistration> GameStore::FindPending(const std::string& email) {
    auto select = _db.Prepare(
        "SELECT email, password_hash, ident, code, failed_attempts, created_at "
        "FROM pending_registrations WHERE email = ?1");
    select.Bind(1, std::string_view(email));
    if (!select.Step()) {
        return std::nullopt;
    }
    return PendingRegistration{select.Text(0), select.Text(1), select.Text(2),
                               select.Text(3), select.Int(4),  select.Int(5)};
}

// Counts one failed try twice over: on the registration itself, and as a dated row that serves
// both the email and the device count.
void GameStore::RecordWrongCode(const PendingRegistration& pending, std::int64_t forgetUntil) {
    Database::Transaction transaction(_db);
    // The code is part of the condition, so if a new one was issued between the check and this
    // update, the failure is not charged to it. The dated row below is added either way.
    _db.Prepare(
           "UPDATE pending_registrations SET failed_attempts = failed_attempts + 1 WHERE email = ?1 AND code "
           "= ?2")
        .Bind(1, std::string_view(pending.email))
        .Bind(2, std::string_view(pending.code))
        .Run();
    // Drops what no count can see any more. With now at 10000 and a window of 3600, rows up to
    // 6400 go, and WrongCodes counts those from 6401 on.
    _db.Prepare("DELETE FROM verification_failures WHERE at <= ?1").Bind(1, forgetUntil).Run();
    _db.Prepare("INSERT INTO verification_failures (email, ident, at) VALUES (?1, ?2, ?3)")
        .Bind(1, std::string_view(pending.email))
        .Bind(2, std::string_view(pending.ident))
        .Bind(3, Now())
        .Run();
    transaction.Commit();
}

WrongCodeCounts GameStore::WrongCodes(const std::string& email, const std::string& ident,
                                      std::int64_t after) {
    // Two counts over the same period in one statement. A failure with both the same email and the
    // same ident adds to each, while one from another device adds only to the email's.
    auto select = _db.Prepare(
        "SELECT (SELECT COUNT(*) FROM verification_failures WHERE email = ?1 AND at > ?3), "
        "(SELECT COUNT(*) FROM verification_failures WHERE ident = ?2 AND at > ?3)");
    select.Bind(1, std::string_view(email)).Bind(2, std::string_view(ident)).Bind(3, after);
    return select.Step() ? WrongCodeCounts{select.Int(0), select.Int(1)} : WrongCodeCounts{};
}

// Takes over the password hash made at registration, so nothing is hashed again. Returns false
// when the email has an account by now, for instance because two verifications of one code
// overlapped.
bool GameStore::CreateAccount(const PendingRegistration& pending) {
    Database::Transaction transaction(_db);
    auto exists = _db.Prepare("SELECT 1 FROM accounts WHERE email = ?1");
    exists.Bind(1, std::string_view(pending.email));
    if (exists.Step()) {
        return false;
    }
    // The address starts as NULL, the state that BindAddress requires.
    _db.Prepare(
           "INSERT INTO accounts (email, password_hash, ident, address, created_at) VALUES (?1, ?2, ?3, "
           "NULL, ?4)")
        .Bind(1, std::string_view(pending.email))
        .Bind(2, std::string_view(pending.passwordHash))
        .Bind(3, std::string_view(pending.ident))
        .Bind(4, Now())
        .Run();
    // Removed together with the insert, so a code that has made an account cannot be used again.
    _db.Prepare("DELETE FROM pending_registrations WHERE email = ?1")
        .Bind(1, std::string_view(pending.email))
        .Run();
    transaction.Commit();
    return true;
}

// Writes only if the stored hash is still the one the caller checked. If another request has
// changed it since, no row matches, false comes back and the newer hash stays.
bool GameStore::UpdatePasswordHash(std::int64_t accountId, const std::string& current,
                                   const std::string& renewed) {
    Database::Transaction transaction(_db);
    _db.Prepare("UPDATE accounts SET password_hash = ?1 WHERE id = ?2 AND password_hash = ?3")
        .Bind(1, std::string_view(renewed))
        .Bind(2, accountId)
        .Bind(3, std::string_view(current))
        .Run();
    // Must be read right after the update, before another statement changes the count.
    const bool updated = _db.Changes() == 1;
    transaction.Commit();
    return updated;
}

// Sets an address once: a bound one is not replaced, and no two accounts get the same one. A
// repeat of the same address is AlreadyBound here too; GameServer handles that retry beforehand.
BindOutcome GameStore::BindAddress(std::int64_t accountId, const std::string& address) {
    Database::Transaction transaction(_db);
    auto current = _db.Prepare("SELECT address FROM accounts WHERE id = ?1");
    current.Bind(1, accountId);
    if (!current.Step()) {
        return BindOutcome::NoAccount;
    }
    if (!current.IsNull(0)) {
        return BindOutcome::AlreadyBound;
    }
    auto taken = _db.Prepare("SELECT 1 FROM accounts WHERE address = ?1");
    taken.Bind(1, std::string_view(address));
    if (taken.Step()) {
        return BindOutcome::AddressTaken;
    }
    _db.Prepare("UPDATE accounts SET address = ?1 WHERE id = ?2 AND address IS NULL")
        .Bind(1, std::string_view(address))
        .Bind(2, accountId)
        .Run();
    transaction.Commit();
    return BindOutcome::Bound;
}

// Keeps one row per account, not one per round. The first upload in round 4 overwrites the row of
// round 3, and the player disappears from a leaderboard of round 3.
void GameStore::SaveStats(const AccountRecord& account, std::int64_t round, const PlayerStats& stats) {
    // The key and the player name are temporaries bound as views. They live until the end of this
    // statement, past Run, so the chain should not be split up without giving them names.
    _db.Prepare(
           "INSERT INTO stats (account_id, round, total_taps, session_taps, total_time, session_time, "
           "packages, reinvests, coins, coins_key, player, updated_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
           "ON CONFLICT(account_id) DO UPDATE SET round = excluded.round, total_taps = excluded.total_taps, "
           "session_taps = excluded.session_taps, total_time = excluded.total_time, "
           "session_time = excluded.session_time, packages = excluded.packages, "
           "reinvests = excluded.reinvests, coins = excluded.coins, coins_key = excluded.coins_key, "
           "player = excluded.player, updated_at = excluded.updated_at")
        .Bind(1, account.id)
        .Bind(2, round)
        .Bind(3, std::string_view(stats.totalTaps))
        .Bind(4, std::string_view(stats.sessionTaps))
        .Bind(5, std::string_view(stats.totalTime))
        .Bind(6, std::string_view(stats.sessionTime))
        .Bind(7, std::string_view(stats.packages))
        .Bind(8, std::string_view(stats.reinvests))
        .Bind(9, std::string_view(stats.coins))
        .Bind(10, std::string_view(Coins::SortKey(stats.coins)))
        .Bind(11, std::string_view(PlayerName(account.email)))
        .Bind(12, Now())
        .Run();
}

// Returns at most `limit` rows, best first, and an empty list for a round without statistics.
std::vector<LeaderboardEntry> GameStore::Leaderboard(std::int64_t round, std::int64_t limit) {
    // From the index of (round, coins_key DESC, account_id) alone, which holds every shown field: the first
    // entries are the best, ties go to the older account, and nothing else of the round is read.
    auto select = _db.Prepare(
        "SELECT account_id, player, coins, total_taps, total_time FROM stats WHERE round = ?1 "
        "ORDER BY coins_key DESC, account_id LIMIT ?2");
    select.Bind(1, round).Bind(2, limit);
    std::vector<LeaderboardEntry> entries;
    while (select.Step()) {
        entries.push_back(
            LeaderboardEntry{select.Int(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4)});
    }
    return entries;
}

// The rank is the number of better rows plus one. If accounts 3 and 8 share the highest key and
// account 1 has a lower one, their ranks are 1, 2 and 3.
std::optional<std::pair<std::int64_t, LeaderboardEntry>> GameStore::LeaderboardPlace(std::int64_t round,
                                                                                     std::int64_t accountId) {
    // Those before it in the leaderboard's order, counted on the same index.
    auto select = _db.Prepare(
        "SELECT s.account_id, s.player, s.coins, s.total_taps, s.total_time, "
        "(SELECT COUNT(*) FROM stats o WHERE o.round = s.round AND (o.coins_key > s.coins_key OR "
        "(o.coins_key = s.coins_key AND o.account_id < s.account_id))) + 1 "
        "FROM stats s WHERE s.account_id = ?1 AND s.round = ?2");
    select.Bind(1, accountId).Bind(2, round);
    // No row means the account has uploaded nothing in this round, even if it has statistics from
    // an earlier one.
    if (!select.Step()) {
        return std::nullopt;
    }
    return std::make_pair(select.Int(5), LeaderboardEntry{select.Int(0), select.Text(1), select.Text(2),
                                                          select.Text(3), select.Text(4)});
}

std::vector<OutboxMessage> GameStore::Outbox(const std::optional<std::string>& email) {
    // The parameter appears twice but is bound once. When it is NULL the first test holds for
    // every row and the whole outbox is listed; otherwise only mail to that email. Ordering by id
    // keeps the sequence stable.
    auto select = _db.Prepare(
        "SELECT id, email, subject, body, code, created_at FROM outbox "
        "WHERE ?1 IS NULL OR email = ?1 ORDER BY id");
    select.Bind(1, email);
    std::vector<OutboxMessage> messages;
    while (select.Step()) {
        messages.push_back(OutboxMessage{select.Int(0), select.Text(1), select.Text(2), select.Text(3),
                                         select.Text(4), select.Int(5)});
    }
    return messages;
}

}  // namespace Brisko::Localnet
