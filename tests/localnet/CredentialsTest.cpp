// Credential checks: stored hashes are argon2id at OWASP's cost, older hashes are renewed at the next good
// login, a verified pair is remembered for a few minutes by the server's clock, and only requests that may
// hash wait in the slow lane.

#include "LocalnetFixture.h"

#include "localnet/GameServer.h"
#include "localnet/PasswordHash.h"

#include <sodium.h>

#include <atomic>
#include <future>

namespace Brisko::Localnet::Testing {
namespace {

// Login sends operation 500 through the running server, so each call meets the same store, clock
// and remembered pairs as a real request. The reply is "1" for an accepted pair and "2" for a
// refused one.
class Credentials : public LocalnetTest {
protected:
    std::string Login(const std::string& email, const std::string& password) {
        return ConAH({{"get", "500"}, {"username", email}, {"password", password}});
    }
};

TEST_F(Credentials, StoredHashesAreArgon2idAtOwaspCostAndOlderOnesAreRenewed) {
    CreateAccount("new@example.com", "pw", "d1");
    // A reference to the store behind the running server, so the test reads what the server wrote
    // and can plant an account that registration would not make.
    GameStore& store = _server->Admin().Store();
    // The prefix fixes the algorithm, its version and the cost: 19456 KiB (19 MiB) of memory, two
    // passes, one lane. Salt and hash follow it and differ for each account.
    EXPECT_TRUE(
        store.FindAccount("new@example.com")->passwordHash.starts_with("$argon2id$v=19$m=19456,t=2,p=1$"));

    // An account stored with libsodium's interactive limits (64 MiB), as before.
    char legacy[crypto_pwhash_STRBYTES];
    // The 6 is the length of "old pw" without its closing zero. The result is zero-terminated text
    // that fits the buffer, and its m= value differs from 19456, which marks the hash as due for
    // renewal.
    ASSERT_EQ(crypto_pwhash_str(legacy, "old pw", 6, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    // Written straight to the store, because registering would hash the password at the present
    // cost and leave nothing to renew.
    ASSERT_TRUE(store.CreateAccount({"old@example.com", legacy, "d2", "", 0, 0}));
    // The wrong password must come first: once a good login has replaced the hash, nothing could
    // show that a failed one leaves it alone.
    EXPECT_EQ(Login("old@example.com", "wrong"), "2");
    EXPECT_EQ(store.FindAccount("old@example.com")->passwordHash, legacy)
        << "a wrong password renews nothing";
    EXPECT_EQ(Login("old@example.com", "old pw"), "1");
    const std::string renewed = store.FindAccount("old@example.com")->passwordHash;
    EXPECT_TRUE(renewed.starts_with("$argon2id$v=19$m=19456,t=2,p=1$")) << renewed;
    // Checked without the server, so a remembered pair cannot hide a renewed hash that was made
    // from the wrong text.
    EXPECT_TRUE(PasswordHash::Verify(renewed, "old pw"));
    // A full lifetime later the remembered pair has lapsed, so the next login has to be checked
    // against the renewed hash.
    _now += CredentialCache::LifetimeSeconds;
    EXPECT_EQ(Login("old@example.com", "old pw"), "1");
}

TEST_F(Credentials, AVerifiedPairIsRememberedForFiveMinutesAndWrongPasswordsNever) {
    CreateAccount("p@example.com", "secret", "d1");
    struct Step {
        const char* what;
        std::string password;
        std::int64_t advance;
        std::string reply;
        std::uint64_t hashes;
    };
    // The steps share one clock and one memory, so their order matters. With a lifetime of L
    // seconds the good logins fall at 0, 0, 60, L-1, L and L. The hit at L-1 does not prolong the
    // entry: at L the password is hashed again. The wrong guesses at 60 cost one hash each and do
    // not push out the good pair.
    const Step steps[] = {
        // Creating the account checked nothing for login yet.
        {"first login", "secret", 0, "1", 1},
        {"again", "secret", 0, "1", 0},
        {"a minute later", "secret", 60, "1", 0},
        {"wrong password", "Secret", 0, "2", 1},
        {"wrong again", "Secret", 0, "2", 1},
        {"just before five minutes", "secret", CredentialCache::LifetimeSeconds - 61, "1", 0},
        {"five minutes after the check", "secret", 1, "1", 1},
        {"right after that", "secret", 0, "1", 0},
    };
    for (const Step& step : steps) {
        _now += step.advance;
        // The counter only grows, so the cost of a login is the difference around it.
        const std::uint64_t before = PasswordHash::Computed();
        EXPECT_EQ(Login("p@example.com", step.password), step.reply) << step.what;
        EXPECT_EQ(PasswordHash::Computed() - before, step.hashes) << step.what;
    }
    // Every credentialed request uses the same memory.
    const std::uint64_t before = PasswordHash::Computed();
    // The last step left the pair remembered. Other operations and another spelling of the address
    // must find it too; their replies do not matter here, only that no hash is computed.
    for (const char* get : {"200", "299", "297"}) {
        ConAH({{"get", get}, {"username", "P@Example.com"}, {"password", "secret"}});
    }
    EXPECT_EQ(PasswordHash::Computed(), before);
}

TEST_F(Credentials, OnlyRequestsThatMayHashGoToTheSlowLane) {
    CreateAccount("lane@example.com", "pw", "d1");
    // A second GameServer is built over the same data file so that Lane can be called directly. It
    // sees the account but starts with no remembered pair. Each object is built from earlier ones,
    // and reverse destruction keeps db alive longest.
    Database db(_server->Options().DatabaseFile());
    GameStore store(db, [this] { return _now.load(); });
    Ledger ledger(db);
    ChainNode node(ledger);
    std::string error;
    auto shop = ShopDesk::Create(db, store, ledger, node, {}, error);
    GameServer game(store, ledger, *shop);
    auto form = [](const Fields& fields) { return FormData::Encode(fields); };
    // Not remembered while the first table runs; the Handle call below makes the name true.
    const Fields cached = {{"get", "500"}, {"username", "lane@example.com"}, {"password", "pw"}};
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        HttpLane lane;
    };
    // A body that cannot be parsed or names an unknown operation is quick, as it is refused
    // without hashing. Registration and verification are slow even with no password field in the
    // form.
    const Case before[] = {
        {"version check", "/connect/versions.php", "get=35", HttpLane::Quick},
        {"payment check", "/connect/pms_AH.php", "hash=00&get=525", HttpLane::Quick},
        {"unknown operation", "/connect/conAH.php", "get=1", HttpLane::Quick},
        {"broken form", "/connect/conAH.php", "get=%zz", HttpLane::Quick},
        {"registration", "/connect/conAH.php", form({{"get", "206"}, {"username", "x@example.com"}}),
         HttpLane::Slow},
        {"verification", "/connect/conAH.php", form({{"get", "207"}, {"username", "x@example.com"}}),
         HttpLane::Slow},
        {"login not checked yet", "/connect/conAH.php", form(cached), HttpLane::Slow},
    };
    for (const Case& c : before) {
        EXPECT_EQ(game.Lane(c.path, c.body), c.lane) << c.what;
    }
    // The check has to go through this same object, since the lane depends on what it remembers.
    // Handle takes the bare script name, Lane the whole path.
    ASSERT_EQ(game.Handle("conAH.php", form(cached)).body, "1");
    EXPECT_EQ(game.Lane("/connect/conAH.php", form(cached)), HttpLane::Quick);
    EXPECT_EQ(game.Lane("/connect/conAH.php",
                        form({{"get", "299"}, {"username", "LANE@example.com"}, {"password", "pw"}})),
              HttpLane::Quick);
    // Knowing the address is not enough: another password for it still has to be hashed.
    EXPECT_EQ(game.Lane("/connect/conAH.php",
                        form({{"get", "500"}, {"username", "lane@example.com"}, {"password", "other"}})),
              HttpLane::Slow);
}

// A flood of wrong passwords keeps the slow lane busy (some are told it is busy); version checks and a
// player whose password was checked already are answered all along.
class CredentialFlood : public LocalnetTest {
protected:
    void Tune(LocalnetOptions& options) override {
        options.http.slowWorkers = 1;
        options.http.queueCapacity = 4;
    }
};

TEST_F(CredentialFlood, PasswordFreeAndRememberedRequestsAreNotHeldUpByHashing) {
    CreateAccount("known@example.com", "pw", "d1");
    // Has to come before the flood. Otherwise the logins below would not be remembered and would
    // queue behind the guesses.
    ASSERT_EQ(ConAH({{"get", "500"}, {"username", "known@example.com"}, {"password", "pw"}}), "1");
    std::atomic<bool> flooding{true};
    std::vector<std::future<void>> flood;
    for (int i = 0; i < 8; ++i) {
        // The async policy gives each sender its own thread at once; a deferred one would not
        // start before get(). Replies are ignored because a guess may be refused or told the
        // server is busy.
        flood.push_back(std::async(std::launch::async, [&] {
            while (flooding) {
                PostForm("conAH.php",
                         {{"get", "500"}, {"username", "known@example.com"}, {"password", "guess"}});
            }
        }));
    }
    // These checks are EXPECT on purpose: an ASSERT would return with flooding still true, and the
    // futures' destructors would wait forever for the senders.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;0");
        EXPECT_EQ(ConAH({{"get", "500"}, {"username", "known@example.com"}, {"password", "pw"}}), "1");
    }
    // Must be cleared before the waits below, or the senders never leave their loops.
    flooding = false;
    for (auto& f : flood) {
        f.get();
    }
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
