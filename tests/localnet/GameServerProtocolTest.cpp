/*
 * Sends the game's form requests to a running server over HTTP and pins the short text replies,
 * from registration and login to balances, statistics and the leaderboard. Forms go through ConAH
 * and Game, while Admin() supplies mailed codes, mints tokens and sets the round between requests.
 * What a refusal looks like depends on the operation: "0", "2" or "99". Steps within a test build
 * on the state left by earlier ones, so their order matters. The last two tests build
 * LocalnetServer themselves to see which hosts it accepts and how a taken port is reported.
 */
#include "LocalnetFixture.h"

#include "engine/base/Log.h"
#include "localnet/GameServer.h"

#include <future>

namespace Brisko::Localnet::Testing {
namespace {

using GameServerProtocol = LocalnetTest;

// Builds a fresh list on each call, so callers can append further fields such as zrvwA without
// touching another request.
Fields Credentials(const std::string& get, const std::string& email, const std::string& password) {
    return {{"get", get}, {"username", email}, {"password", password}};
}

TEST_F(GameServerProtocol, RegisterVerifyLoginBindAndReadBalances) {
    // Opened before the first request, so it sees the mailed code and can show at the end that no
    // request leaked the password.
    Engine::LogCapture log;
    const std::string email = "Player@Example.com";
    const std::string password = "hunter2 with spaces";

    EXPECT_EQ(ConAH({{"get", "206"}, {"username", email}, {"password", password}, {"ident", "device-1"}}),
              "1");
    auto outbox = _server->Admin().Outbox(email);
    ASSERT_EQ(outbox.size(), 1u);
    const std::string code = outbox[0].code;
    ASSERT_EQ(code.size(), 6u);
    // The code is compared as text, so its digits matter one by one and leading zeros count.
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_TRUE(log.ContainsText(code)) << "the code goes to the log";
    EXPECT_NE(outbox[0].body.find(code), std::string::npos);

    // Not an account before the code is confirmed.
    EXPECT_EQ(ConAH(Credentials("500", email, password)), "2");
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", password}, {"v", code}}), "1");

    EXPECT_EQ(ConAH(Credentials("500", email, password)), "1");
    EXPECT_EQ(ConAH(Credentials("500", "player@example.com", password)), "1")
        << "e-mail case does not matter";
    EXPECT_EQ(ConAH(Credentials("500", email, "wrong")), "2");
    EXPECT_EQ(ConAH(Credentials("500", email, "")), "2");
    // An unknown address gets the same reply as a wrong password, so the reply does not tell
    // whether an account exists.
    EXPECT_EQ(ConAH(Credentials("500", "nobody@example.com", password)), "2");

    // For operation 200 "0" means that no address is bound yet; a wrong password gives "2"
    // instead.
    EXPECT_EQ(ConAH(Credentials("200", email, password)), "0");
    TestKey player;
    Fields bind = Credentials("201", email, password);
    bind.emplace_back("zrvwA", player.address);
    EXPECT_EQ(ConAH(bind), "1");
    EXPECT_EQ(ConAH(Credentials("200", email, password)), player.address);
    EXPECT_EQ(ConAH(bind), "1") << "binding the same address again is harmless";
    TestKey other;
    Fields rebind = Credentials("201", email, password);
    rebind.emplace_back("zrvwA", other.address);
    EXPECT_EQ(ConAH(rebind), "0") << "an account is bound once";
    // A refused rebind must also leave the first address in place, which the "0" alone does not
    // show.
    EXPECT_EQ(ConAH(Credentials("200", email, password)), player.address);

    Fields balances = Credentials("297", email, password);
    balances.emplace_back("zrvwA", player.address);
    // The first number is whole ZVQ, the second is RUXO with three decimal places and no dot. Zero
    // RUXO is therefore written "0000": one digit and three places.
    EXPECT_EQ(ConAH(balances), "0;0000");
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "120").ok);
    ASSERT_TRUE(_server->Admin().Mint(player.address, "RUXO-3EX7", "5").ok);
    EXPECT_EQ(ConAH(balances), "120;5000");
    // The balances are now 120.99999999 ZVQ and 5.25 RUXO, giving 120 and 5250.
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "0.99999999").ok);
    ASSERT_TRUE(_server->Admin().Mint(player.address, "RUXO-3EX7", "0.25").ok);
    EXPECT_EQ(ConAH(balances), "120;5250") << "whole ZVQ rounded down; RUXO with three extra digits";

    // Operation 291 gives the same two balances and adds the round marker, which is 0 until the
    // admin sets it.
    Fields round = Credentials("291", email, password);
    round.emplace_back("zrvwA", player.address);
    EXPECT_EQ(ConAH(round), "120;5250;0");
    ASSERT_TRUE(_server->Admin().SetRoundMarker(4).ok);
    EXPECT_EQ(ConAH(round), "120;5250;4");

    // Checked last so that it covers every request above, the refused logins included.
    EXPECT_FALSE(log.ContainsText(password)) << "passwords never reach the log";
}

TEST_F(GameServerProtocol, CredentialedRequestsRefuseWrongPasswords) {
    CreateAccount("a@example.com", "secret", "dev-a");
    TestKey key;
    struct Case {
        std::string get;
        std::string reply;
    };
    // Each operation has its own refusal, and the client has to know which one it asked for. "0"
    // from 299 also means that there are no statistics, while 297 and 291 use "99", which cannot
    // be taken for a pair of balances.
    const Case cases[] = {{"500", "2"},  {"200", "2"}, {"201", "2"}, {"297", "99"},
                          {"291", "99"}, {"298", "2"}, {"299", "0"}};
    for (const Case& c : cases) {
        Fields fields = Credentials(c.get, "a@example.com", "not-the-password");
        // The address is valid, so 201 has only the password to object to. It answers "2" for that
        // and "0" for an address it will not bind.
        fields.emplace_back("zrvwA", key.address);
        EXPECT_EQ(ConAH(fields), c.reply) << "get " << c.get;
    }
    // Balances without a bound address cannot be given.
    Fields balances = Credentials("297", "a@example.com", "secret");
    balances.emplace_back("zrvwA", key.address);
    EXPECT_EQ(ConAH(balances), "99");
}

TEST_F(GameServerProtocol, RegistrationRefusals) {
    CreateAccount("taken@example.com", "pw", "device-taken");
    struct Case {
        const char* what;
        Fields fields;
    };
    // Each row is meant to break one rule. The first pairs a taken address, in other letter case,
    // with a new device; the second pairs a new address with a taken device, so neither refusal
    // can hide the other.
    const Case cases[] = {
        {"address already registered",
         {{"get", "206"}, {"username", "TAKEN@example.com"}, {"password", "x"}, {"ident", "new-device"}}},
        {"device already registered",
         {{"get", "206"}, {"username", "fresh@example.com"}, {"password", "x"}, {"ident", "device-taken"}}},
        {"no @", {{"get", "206"}, {"username", "fresh.example.com"}, {"password", "x"}, {"ident", "d"}}},
        {"empty password",
         {{"get", "206"}, {"username", "fresh@example.com"}, {"password", ""}, {"ident", "d"}}},
        {"no device", {{"get", "206"}, {"username", "fresh@example.com"}, {"password", "x"}}},
        {"space in address",
         {{"get", "206"}, {"username", "a b@example.com"}, {"password", "x"}, {"ident", "d"}}},
        {"oversized password",
         {{"get", "206"},
          {"username", "big@example.com"},
          {"password", std::string(5000, 'p')},
          {"ident", "d"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConAH(c.fields), "0") << c.what;
    }
    // Several rows used this address. An empty outbox shows that they were refused before any code
    // was mailed, not just answered with "0".
    EXPECT_EQ(_server->Admin().Outbox("fresh@example.com").size(), 0u);
}

TEST_F(GameServerProtocol, VerificationNeedsTheCodeAndThePasswordAndGivesUpAfterFiveTries) {
    const std::string email = "v@example.com";
    ASSERT_EQ(ConAH({{"get", "206"}, {"username", email}, {"password", "pw"}, {"ident", "dv"}}), "1");
    const std::string code = _server->Admin().Outbox(email).back().code;
    // The real code could happen to be "000000", so the wrong one is chosen to differ from it in
    // either case.
    const std::string wrong = code == "000000" ? "000001" : "000000";

    // The five requests from here on use up the tries: a wrong password with the right code, a
    // code one digit too long, a wrong code, an empty one, and a wrong one again. Had any of them
    // not counted, the right code in the sixth request would still be accepted.
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "other"}, {"v", code}}), "0");
    // Starts with the right six digits, so a comparison that stops at the code's length would let
    // it through.
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", code + "0"}}), "0");
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", wrong}}), "0");
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", ""}}), "0");
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", wrong}}), "0");
    // Five wrong tries void the code: even the right one no longer works.
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", code}}), "0");

    // Registering again mails a new code that works.
    ASSERT_EQ(ConAH({{"get", "206"}, {"username", email}, {"password", "pw"}, {"ident", "dv"}}), "1");
    auto outbox = _server->Admin().Outbox(email);
    // The outbox keeps the old mail, so the new code is the second entry. Its success also shows
    // that the count of tries started afresh.
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", "pw"}, {"v", outbox[1].code}}), "1");
    EXPECT_EQ(ConAH(Credentials("500", email, "pw")), "1");
}

TEST_F(GameServerProtocol, ANewRegistrationFromTheSameDeviceReplacesAnUnconfirmedOne) {
    ASSERT_EQ(ConAH({{"get", "206"}, {"username", "typo@exmple.com"}, {"password", "pw"}, {"ident", "d"}}),
              "1");
    // Kept before the second registration. Using the code that was right for this address makes
    // its later refusal mean that the registration is gone, not that the code was mistyped.
    const std::string oldCode = _server->Admin().Outbox("typo@exmple.com").back().code;
    ASSERT_EQ(ConAH({{"get", "206"}, {"username", "typo@example.com"}, {"password", "pw"}, {"ident", "d"}}),
              "1");
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", "typo@exmple.com"}, {"password", "pw"}, {"v", oldCode}}),
              "0");
    const std::string code = _server->Admin().Outbox("typo@example.com").back().code;
    // The same device may confirm the corrected address, so the abandoned registration no longer
    // holds on to it.
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", "typo@example.com"}, {"password", "pw"}, {"v", code}}),
              "1");
}

TEST_F(GameServerProtocol, BindRefusesInvalidAndForeignAddresses) {
    CreateAccount("one@example.com", "pw", "d1");
    CreateAccount("two@example.com", "pw", "d2");
    TestKey key;
    std::string upper = key.address;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(toupper(c)); });
    std::string broken = key.address;
    // Always changes the character, so the checksum fails while length and prefix stay right.
    broken[10] = broken[10] == 'q' ? 'p' : 'q';
    // The last entry is the address with small letters up to position 20 and capitals after it.
    // Either case alone would be accepted, the mixture is not.
    const std::string invalid[] = {"",
                                   "0",
                                   "zrv1",
                                   broken,
                                   "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
                                   key.address.substr(0, 20) + upper.substr(20)};
    for (const std::string& address : invalid) {
        Fields fields = Credentials("201", "one@example.com", "pw");
        fields.emplace_back("zrvwA", address);
        EXPECT_EQ(ConAH(fields), "0") << address;
    }
    // The refused tries must have left the account unbound, since an account binds once and this
    // request would otherwise fail.
    Fields fields = Credentials("201", "one@example.com", "pw");
    fields.emplace_back("zrvwA", upper);
    EXPECT_EQ(ConAH(fields), "1") << "an upper-case address is the same address";
    // The reply is in lower case although capitals were sent, so addresses are kept in one form.
    // That is also what lets the next request recognise the same key under another account.
    EXPECT_EQ(ConAH(Credentials("200", "one@example.com", "pw")), key.address);
    Fields second = Credentials("201", "two@example.com", "pw");
    second.emplace_back("zrvwA", key.address);
    EXPECT_EQ(ConAH(second), "0") << "an address belongs to one account";
}

TEST_F(GameServerProtocol, VersionCheckReportsRoundAndMaintenance) {
    // The reply is the version, a semicolon and the round, which starts at 0.
    EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;0");
    ASSERT_TRUE(_server->Admin().SetRound(3).ok);
    EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;3");
    ASSERT_TRUE(_server->Admin().SetMaintenance(true).ok);
    std::string reply = Game("versions.php", {{"get", "35"}});
    // During maintenance the reply has no semicolon, and that is how it differs from the usual
    // pair. The wording itself is left open.
    EXPECT_EQ(reply.find(';'), std::string::npos) << reply;
    ASSERT_TRUE(_server->Admin().SetMaintenance(false).ok);
    // Ending maintenance brings back round 3, so switching it on did not disturb the round.
    EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;3");
    // A negative round is refused by the admin call itself and never reaches the version reply.
    EXPECT_FALSE(_server->Admin().SetRound(-1).ok);
}

TEST_F(GameServerProtocol, UnknownOperationsAndMalformedFormsGetTheFailureReply) {
    struct Case {
        std::string script;
        std::string body;
    };
    // Operations belong to a script: 35 is known to versions.php but not to conAH.php, and 500 the
    // other way round. The last body is nothing but separators and so names no operation.
    const Case cases[] = {
        {"conAH.php", "get=12345"},
        {"conAH.php", ""},
        {"conAH.php", "get=35"},
        {"conAH.php", "get=%zz"},
        {"conAH.php", "get=50%"},
        {"versions.php", "get=500"},
        {"versions.php", ""},
        {"pms_AH.php", "get=35"},
        {"conAH.php", "get=500&username=%"},
        {"conAH.php", std::string(2000, '&')},
    };
    // Bodies are posted raw, because the form helper would escape them and the broken escapes
    // would never arrive.
    httplib::Client client("127.0.0.1", _server->GamePort());
    for (const Case& c : cases) {
        auto res = client.Post(("/connect/" + c.script).c_str(), c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << c.body;
        // A failed operation is still HTTP 200, with the failure in the body. Only an unknown
        // script or a wrong method, tested below, gets an HTTP error.
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "0") << c.script << " " << c.body;
    }
    auto notFound = client.Post("/connect/other.php", "get=35", "application/x-www-form-urlencoded");
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->status, 404);
    auto get = client.Get("/connect/versions.php");
    ASSERT_TRUE(get);
    EXPECT_GE(get->status, 400);
}

TEST_F(GameServerProtocol, StatisticsUploadChecksEveryField) {
    CreateAccount("s@example.com", "pw", "ds");
    Fields good = Credentials("298", "s@example.com", "pw");
    // These values sit at the edges of what is accepted: tt takes the largest unsigned 64-bit
    // number, tcr may be negative, and coins may use a comma as its decimal sign.
    Fields values = {{"tt", "18446744073709551615"}, {"tcr", "-3"},  {"timeT", "1d 1h 1m 1s"},
                     {"timeR", "0h 0m 0s"},          {"openP", "0"}, {"reinvest", "2"},
                     {"coins", "1234,5678"}};
    good.insert(good.end(), values.begin(), values.end());
    EXPECT_EQ(ConAH(good), "1");

    struct Case {
        std::string field;
        std::string value;
    };
    // The numbers 18446744073709551616 and 9223372036854775808 are each one above the largest
    // unsigned and signed 64-bit value. A semicolon in timeT would break the leaderboard, whose
    // rows are split at semicolons. Coins need digits after the sign and allow only one.
    const Case bad[] = {
        {"tt", "-1"},
        {"tt", "18446744073709551616"},
        {"tt", ""},
        {"tcr", "1.5"},
        {"openP", "x"},
        {"reinvest", "9223372036854775808"},
        {"timeT", ""},
        {"timeT", "1h;2m"},
        {"timeR", std::string(65, 's')},
        {"coins", "1.2.3"},
        {"coins", "12a"},
        {"coins", ""},
        {"coins", "1,"},
        {"coins", "1e5"},
    };
    for (const Case& c : bad) {
        // Starts from the accepted upload each time, so exactly one field is wrong in a request
        // and the "0" belongs to it.
        Fields fields = good;
        // Bound by reference, so the assignment changes the request itself and not a copy.
        for (auto& [name, value] : fields) {
            if (name == c.field) {
                value = c.value;
            }
        }
        EXPECT_EQ(ConAH(fields), "0") << c.field << "=" << c.value;
    }
}

// Twelve players with different coins: the reply lists all twelve, best first, in the grammar
// P;R1;...;R12; with five comma-separated fields per row.
TEST_F(GameServerProtocol, LeaderboardWithTwelveRowsAndWithNone) {
    // The viewer never uploads statistics, so twelve rows later means that only the players are
    // listed.
    CreateAccount("viewer@example.com", "pw", "dview");
    EXPECT_EQ(ConAH(Credentials("299", "viewer@example.com", "pw")), "0") << "no statistics yet";

    // Deliberately out of order and hard to sort as text, where "5" would come after "42". It also
    // has a negative amount, a comma as decimal sign, and two amounts that differ by a tenth at
    // one million.
    const std::string coins[12] = {"5",  "120.5", "99",        "1000000", "0",   "7,25",
                                   "-1", "42",    "1000000.1", "3",       "250", "11"};
    std::vector<std::future<void>> work;
    for (int i = 0; i < 12; ++i) {
        // The index is captured by value because the loop goes on changing it. The coins are
        // captured by reference and must outlive the tasks, which the waits below ensure.
        work.push_back(std::async(std::launch::async, [this, i, &coins] {
            const std::string email = "p" + std::to_string(i) + "@example.com";
            CreateAccount(email, "pw" + std::to_string(i), "device" + std::to_string(i));
            Fields upload = Credentials("298", email, "pw" + std::to_string(i));
            Fields values = {{"tt", std::to_string(100 + i)},
                             {"tcr", "1"},
                             {"timeT", "0h 1m 0s"},
                             {"timeR", "0h 0m 1s"},
                             {"openP", "0"},
                             {"reinvest", "0"},
                             {"coins", coins[i]}};
            upload.insert(upload.end(), values.begin(), values.end());
            EXPECT_EQ(ConAH(upload), "1");
        }));
        // At most four players run at once. Twelve make three full groups, so the loop after this
        // one finds nothing to wait for; it matters once the number is not a multiple of four.
        // get() also passes on an exception thrown in a task.
        if (work.size() == 4) {
            for (auto& w : work) {
                w.get();
            }
            work.clear();
        }
    }
    for (auto& w : work) {
        w.get();
    }
    // The comma in the prize text does no harm, because the reply is split at semicolons first and
    // the prize field is not split again.
    ASSERT_TRUE(_server->Admin().SetPrizePool("5,000 ZVQ").ok);

    std::string reply = ConAH(Credentials("299", "viewer@example.com", "pw"));
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.back(), ';');
    std::vector<std::string> fields;
    size_t start = 0;
    // Each turn takes the text before a semicolon and moves just past it.
    for (size_t semi; (semi = reply.find(';', start)) != std::string::npos; start = semi + 1) {
        fields.push_back(reply.substr(start, semi - start));
    }
    // Adds what follows the last semicolon, which is empty. Prize, twelve rows and this tail make
    // the 14 fields.
    fields.push_back(reply.substr(start));
    ASSERT_EQ(fields.size(), 14u) << reply;
    EXPECT_EQ(fields[0], "5,000 ZVQ");
    EXPECT_EQ(fields[13], "");
    const std::string expectedOrder[12] = {"1000000.1", "1000000", "250", "120.5", "99", "42",
                                           "11",        "7.25",    "5",   "3",     "0",  "-1"};
    for (int r = 0; r < 12; ++r) {
        std::vector<std::string> row;
        size_t s = 0;
        // The same splitting at commas. Field r + 1 is used because field 0 holds the prize.
        for (size_t comma; (comma = fields[r + 1].find(',', s)) != std::string::npos; s = comma + 1) {
            row.push_back(fields[r + 1].substr(s, comma - s));
        }
        row.push_back(fields[r + 1].substr(s));
        ASSERT_EQ(row.size(), 5u) << fields[r + 1];
        // Coins are the third value. The upload "7,25" has to come back as "7.25", or its comma
        // would add a sixth value to the row.
        EXPECT_EQ(row[2], expectedOrder[r]) << "rank " << r + 1;
        // The e-mail is shown masked, so other players see the domain but not the full address.
        EXPECT_NE(row[1].find("***@example.com"), std::string::npos) << row[1];
    }

    // A new round starts an empty leaderboard.
    ASSERT_TRUE(_server->Admin().SetRound(1).ok);
    EXPECT_EQ(ConAH(Credentials("299", "viewer@example.com", "pw")), "0");
}

TEST_F(GameServerProtocol, DataSurvivesARestart) {
    CreateAccount("keep@example.com", "pw", "dk");
    ASSERT_TRUE(_server->Admin().SetRound(7).ok);
    // Starts the server again over what the first one stored, so the account and round 7 must come
    // from the data file.
    StartServer();
    EXPECT_EQ(ConAH(Credentials("500", "keep@example.com", "pw")), "1");
    EXPECT_EQ(Game("versions.php", {{"get", "35"}}), "0.0.1;7");
}

TEST(LocalnetServerStart, RefusesHostsOtherThanLoopback) {
    Engine::LogCapture log;
    TempDir dir;
    // All interfaces, a private network address, the IPv6 wildcard, a host name and an empty host:
    // none may be opened.
    for (const char* host : {"0.0.0.0", "192.168.1.10", "::", "example.com", ""}) {
        LocalnetOptions options;
        options.host = host;
        // Port 0 lets the system pick a free port, so a taken port cannot be the reason for the
        // refusal.
        options.gamePort = options.apiPort = options.nodePort = 0;
        options.dataDir = dir.Path();
        LocalnetServer server(options);
        EXPECT_FALSE(server.Start()) << host;
    }
    // Makes sure the start failed because of the host, as Start returns only false.
    EXPECT_TRUE(log.ContainsText("binds loopback only"));
    struct Case {
        const char* host;
        bool loopback;
    };
    // All of 127.x.x.x counts as loopback, not just 127.0.0.1. Names are not accepted, even
    // localhost, and neither is an IPv4 loopback address in its IPv6-mapped form.
    const Case cases[] = {{"127.0.0.1", true},  {"127.1.2.3", true},  {"::1", true},
                          {"128.0.0.1", false}, {"localhost", false}, {"::ffff:127.0.0.1", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LocalnetOptions::IsLoopbackHost(c.host), c.loopback) << c.host;
    }
}

TEST(LocalnetServerStart, ReportsAPortThatIsTaken) {
    Engine::LogCapture log;
    TempDir dir;
    LocalnetOptions first;
    first.gamePort = first.apiPort = first.nodePort = 0;
    first.dataDir = dir.Path();
    LocalnetServer running(first);
    ASSERT_TRUE(running.Start());
    LocalnetOptions second = first;
    // The first server asked for port 0, so the port it really got is read after Start. The other
    // two stay 0, which leaves the game port as the only possible clash.
    second.gamePort = running.GamePort();
    LocalnetServer clash(second);
    EXPECT_FALSE(clash.Start());
    // Both servers also share a data directory, so the message is what shows that the port was the
    // obstacle.
    EXPECT_TRUE(log.ContainsText("Unable to bind the game server"));
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
