// Accounts hold against others: a pending registration is neither replaced nor dropped from another device,
// wrong verification codes are limited per code and, over an hour, per address and per device whoever
// sends them, "201" binds only an address without a history on the ledger, and texts are valid UTF-8.

#include "LocalnetFixture.h"

#include "localnet/GameServer.h"

namespace Brisko::Localnet::Testing {
namespace {

using AccountAbuse = LocalnetTest;

Fields Register(const std::string& email, const std::string& password, const std::string& device) {
    return {{"get", "206"}, {"username", email}, {"password", password}, {"ident", device}};
}

Fields Verify(const std::string& email, const std::string& password, const std::string& code) {
    return {{"get", "207"}, {"username", email}, {"password", password}, {"v", code}};
}

std::string WrongCode(const std::string& code) {
    return code == "000000" ? "000001" : "000000";
}

TEST_F(AccountAbuse, APendingRegistrationIsNeitherReplacedNorDroppedFromAnotherDevice) {
    const std::string email = "victim@example.com";
    ASSERT_EQ(ConAH(Register(email, "victim pw", "victim-phone")), "1");
    const std::string code = _server->Admin().Outbox(email).back().code;

    struct Attempt {
        const char* what;
        Fields fields;
        std::string reply;
    };
    const Attempt attempts[] = {
        {"a new code for another device", Register(email, "attacker pw", "attacker-phone"), "0"},
        {"a new code with the same password from another device",
         Register(email, "victim pw", "attacker-phone"), "0"},
        {"the code with another password", Verify(email, "attacker pw", code), "0"},
    };
    for (const Attempt& attempt : attempts) {
        EXPECT_EQ(ConAH(attempt.fields), attempt.reply) << attempt.what;
    }
    EXPECT_EQ(_server->Admin().Outbox(email).size(), 1u) << "no code went anywhere else";
    // Five wrong codes void the code, but the registration stays the victim's: another device still gets
    // no code, and the victim's phone gets a new one that works.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ConAH(Verify(email, "victim pw", WrongCode(code))), "0");
    }
    EXPECT_EQ(ConAH(Verify(email, "victim pw", code)), "0") << "the code is void after five wrong tries";
    EXPECT_EQ(ConAH(Register(email, "attacker pw", "attacker-phone")), "0");
    ASSERT_EQ(ConAH(Register(email, "victim pw", "victim-phone")), "1");
    EXPECT_EQ(ConAH(Verify(email, "victim pw", _server->Admin().Outbox(email).back().code)), "1");
    EXPECT_EQ(ConAH({{"get", "500"}, {"username", email}, {"password", "victim pw"}}), "1");
}

TEST_F(AccountAbuse, AnUnconfirmedCodeExpiresAndThenAnyDeviceMayRegister) {
    const std::string email = "late@example.com";
    ASSERT_EQ(ConAH(Register(email, "first", "first-phone")), "1");
    const std::string firstCode = _server->Admin().Outbox(email).back().code;
    _now += GameServer::CodeLifetimeSeconds - 1;
    EXPECT_EQ(ConAH(Register(email, "second", "second-phone")), "0");
    _now += 1;
    EXPECT_EQ(ConAH(Verify(email, "first", firstCode)), "0") << "an hour old";
    ASSERT_EQ(ConAH(Register(email, "second", "second-phone")), "1");
    EXPECT_EQ(ConAH(Verify(email, "second", _server->Admin().Outbox(email).back().code)), "1");
}

// Asking for new codes does not buy new guesses: wrong codes are counted per address and per device over
// an hour, so all million codes take years to try.
TEST_F(AccountAbuse, WrongCodesAreLimitedPerAddressAndPerDeviceOverAnHour) {
    auto guessFiveTimes = [&](const std::string& email, const std::string& device) {
        EXPECT_EQ(ConAH(Register(email, "pw", device)), "1") << email;
        const std::string code = _server->Admin().Outbox(email).back().code;
        for (int i = 0; i < GameServer::MaxWrongTriesPerCode; ++i) {
            EXPECT_EQ(ConAH(Verify(email, "pw", WrongCode(code))), "0");
        }
    };
    auto rightCode = [&](const std::string& email, const std::string& device) {
        EXPECT_EQ(ConAH(Register(email, "pw", device)), "1") << email;
        return ConAH(Verify(email, "pw", _server->Admin().Outbox(email).back().code));
    };

    // One address, ten wrong codes over two codes: the third code is not even checked.
    guessFiveTimes("target@example.com", "phone-1");
    guessFiveTimes("target@example.com", "phone-1");
    EXPECT_EQ(rightCode("target@example.com", "phone-1"), "0");
    // One device, twenty wrong codes over four addresses: its fifth address is not checked either.
    for (int i = 0; i < 4; ++i) {
        guessFiveTimes("many" + std::to_string(i) + "@example.com", "phone-2");
    }
    EXPECT_EQ(rightCode("fresh@example.com", "phone-2"), "0");
    EXPECT_EQ(rightCode("bystander@example.com", "phone-3"), "1") << "others are not held up";

    _now += GameServer::WrongCodeWindowSeconds;
    EXPECT_EQ(rightCode("target@example.com", "phone-1"), "1");
    EXPECT_EQ(rightCode("fresh@example.com", "phone-2"), "1");
}

TEST_F(AccountAbuse, OnlyAnAddressWithoutAHistoryCanBeBound) {
    TestKey paid;
    ASSERT_TRUE(_server->Admin().Mint(paid.address, "ZVQ-2U7V", "1").ok);
    TestKey spent;
    ASSERT_TRUE(_server->Admin().Mint(spent.address, "ZVQ-2U7V", "100").ok);
    ASSERT_EQ(Envelope(Transfer(spent, paid.address, 100'000'000, "ZVQ-2U7V", 0))["code"], "successful");
    TestKey refused;
    ASSERT_EQ(Envelope(Transfer(refused, paid.address, 1, "ZVQ-2U7V", 0))["code"], "insufficient_funds");
    TestKey receivedOnly;
    ASSERT_EQ(Envelope(Transfer(spent, receivedOnly.address, 1, "ZVQ-2U7V", 1))["code"], "successful");
    TestKey fresh;
    struct Case {
        const char* what;
        std::string address;
        std::string reply;
    };
    const Case cases[] = {
        {"minted to", paid.address, "0"},
        {"sent from", spent.address, "0"},
        {"signed a refused broadcast", refused.address, "0"},
        {"received a transfer", receivedOnly.address, "0"},
        {"never seen", fresh.address, "1"},
        {"the same again", fresh.address, "1"},
    };
    CreateAccount("binder@example.com", "pw", "binder-phone");
    for (const Case& c : cases) {
        EXPECT_EQ(ConAH({{"get", "201"},
                         {"username", "binder@example.com"},
                         {"password", "pw"},
                         {"zrvwA", c.address}}),
                  c.reply)
            << c.what;
    }
    // Bound, the address keeps working for its account whatever happens on it since.
    ASSERT_TRUE(_server->Admin().Mint(fresh.address, "ZVQ-2U7V", "5").ok);
    EXPECT_EQ(ConAH({{"get", "201"},
                     {"username", "binder@example.com"},
                     {"password", "pw"},
                     {"zrvwA", fresh.address}}),
              "1");
}

TEST_F(AccountAbuse, RegistrationTextsMustBeValidUtf8) {
    struct Case {
        const char* what;
        Fields fields;
        std::string reply;
    };
    const Case cases[] = {
        {"a stray byte in the address", Register("bad\xff@example.com", "pw", "d1"), "0"},
        {"an overlong slash", Register("bad\xc0\xaf@example.com", "pw", "d2"), "0"},
        {"a surrogate", Register("bad\xed\xa0\x80@example.com", "pw", "d3"), "0"},
        {"a cut character", Register("bad\xc3@example.com", "pw", "d4"), "0"},
        {"a broken password", Register("pw@example.com", "p\xffw", "d5"), "0"},
        {"a broken device", Register("device@example.com", "pw", "d\xff"), "0"},
        {"a control character in the device", Register("device@example.com", "pw", "d\x01"), "0"},
        {"letters beyond ASCII", Register("\xc3\xa9l\xc3\xa8ve@example.com", "p\xc3\xa4ss", "d6"), "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConAH(c.fields), c.reply) << c.what;
    }
    // The leaderboard shows two whole characters of such a name.
    const std::string email = "\xc3\xa9l\xc3\xa8ve@example.com";
    ASSERT_EQ(ConAH(Verify(email, "p\xc3\xa4ss", _server->Admin().Outbox(email).back().code)), "1");
    ASSERT_EQ(ConAH({{"get", "298"},
                     {"username", email},
                     {"password", "p\xc3\xa4ss"},
                     {"tt", "1"},
                     {"tcr", "1"},
                     {"timeT", "0h 1m 0s"},
                     {"timeR", "0h 0m 1s"},
                     {"openP", "0"},
                     {"reinvest", "0"},
                     {"coins", "5"}}),
              "1");
    const std::string board = ConAH({{"get", "299"}, {"username", email}, {"password", "p\xc3\xa4ss"}});
    EXPECT_NE(board.find(",\xc3\xa9l***@example.com,5,"), std::string::npos) << board;
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
