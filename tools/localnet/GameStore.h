#pragma once
// The game server's data: accounts, pending registrations and their mailed codes, statistics for the
// leaderboard, and the server's switches (round, maintenance, prize pool, forced "pending" replies).
// Each method is one unit of work on the calling thread's connection.

#include "localnet/Database.h"
#include "localnet/UnixTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Localnet {

struct AccountRecord {
    std::int64_t id = 0;
    std::string email;
    std::string passwordHash;
    std::string ident;
    std::optional<std::string> address;
};

struct PendingRegistration {
    std::string email;
    std::string passwordHash;
    std::string ident;
    std::string code;
    std::int64_t failedAttempts = 0;
    std::int64_t createdAt = 0;
};

struct OutboxMessage {
    std::int64_t id = 0;
    std::string email;
    std::string subject;
    std::string body;
    std::string code;
    std::int64_t createdAt = 0;
};

// The uploaded texts, already checked by the game server (coins normalised).
struct PlayerStats {
    std::string totalTaps;
    std::string sessionTaps;
    std::string totalTime;
    std::string sessionTime;
    std::string packages;
    std::string reinvests;
    std::string coins;
};

// A leaderboard row as it is shown (every field checked or cleaned when it was stored).
struct LeaderboardEntry {
    std::int64_t accountId = 0;
    std::string player;
    std::string coins;
    std::string totalTaps;
    std::string totalTime;
};

// A confirmed purchase: the transaction that paid for it, the price it covered (whole tokens), and the
// owner's share the server paid for it, or why none was paid.
struct PurchaseRecord {
    std::string hash;
    std::string token;
    std::int64_t paid = 0;
    std::int64_t price = 0;
    std::optional<std::string> shareHash;
    std::string shareNote;
    std::int64_t createdAt = 0;
};

enum class RegisterOutcome { Stored, EmailTaken, DeviceTaken, PendingElsewhere };

// Wrong verification codes counted since a moment.
struct WrongCodeCounts {
    std::int64_t byEmail = 0;
    std::int64_t byDevice = 0;
};
enum class BindOutcome { Bound, AlreadyBound, AddressTaken, NoAccount };

class GameStore {
public:
    explicit GameStore(Database& db, UnixClock clock = UnixTimeSeconds) : _db(db), _clock(std::move(clock)) {}

    std::int64_t Now() const { return _clock(); }

    std::int64_t Round();
    void SetRound(std::int64_t round);
    std::int64_t RoundMarker();
    void SetRoundMarker(std::int64_t marker);
    bool Maintenance();
    void SetMaintenance(bool on);
    std::string PrizePool();
    void SetPrizePool(const std::string& text);
    // Forced "pending" replies left; ForcedPendingForever for no end.
    static constexpr std::int64_t ForcedPendingForever = -1;
    std::int64_t ForcedPending();
    void SetForcedPending(std::int64_t count);
    // Takes one forced "pending" reply when any are left.
    bool ConsumeForcedPending();

    bool HasPurchase(const std::string& hash);
    void RecordPurchase(const PurchaseRecord& purchase);
    std::optional<PurchaseRecord> FindPurchase(const std::string& hash);

    std::optional<AccountRecord> FindAccount(const std::string& email);
    // Stores the pending registration and its mail in one step. It replaces one of the same address only
    // when that one came from the same device or was made at or before `staleUntil`; registrations made
    // then are forgotten.
    RegisterOutcome StorePending(const PendingRegistration& pending, const OutboxMessage& mail,
                                 std::int64_t staleUntil);
    std::optional<PendingRegistration> FindPending(const std::string& email);
    // Counts a wrong code against the pending registration's code, its address and its device, and forgets
    // wrong codes entered at or before `forgetUntil`.
    void RecordWrongCode(const PendingRegistration& pending, std::int64_t forgetUntil);
    // Wrong codes entered after `after`.
    WrongCodeCounts WrongCodes(const std::string& email, const std::string& ident, std::int64_t after);
    // Turns the pending registration into an account; false when the address was taken meanwhile.
    bool CreateAccount(const PendingRegistration& pending);

    // Replaces the account's password hash if it is still `current`; false when it changed meanwhile.
    bool UpdatePasswordHash(std::int64_t accountId, const std::string& current, const std::string& renewed);
    BindOutcome BindAddress(std::int64_t accountId, const std::string& address);
    void SaveStats(const AccountRecord& account, std::int64_t round, const PlayerStats& stats);
    // The best `limit` players of the round by coins, best first.
    std::vector<LeaderboardEntry> Leaderboard(std::int64_t round, std::int64_t limit);
    // The account's rank (from 1, in the leaderboard's order) and entry in the round; nothing without
    // statistics there.
    std::optional<std::pair<std::int64_t, LeaderboardEntry>> LeaderboardPlace(std::int64_t round,
                                                                              std::int64_t accountId);
    std::vector<OutboxMessage> Outbox(const std::optional<std::string>& email);

private:
    std::optional<std::string> Setting(const char* key);
    void SetSetting(const char* key, const std::string& value);
    std::int64_t IntSetting(const char* key, std::int64_t fallback);

    Database& _db;
    UnixClock _clock;
};

}  // namespace Brisko::Localnet
