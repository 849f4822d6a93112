/*
 * Exercises the localnet's command line at three distances: AdminCommand::Run called in the test's
 * own process, the same commands run beside a live server, and the built binary started as a child
 * process. The data folder is the state they share: a command writes there, and a store or server
 * opened on the same folder must see the change, and the other way round. RunAdmin serves the
 * in-process tests by catching exit code and both output streams. The child's output comes through
 * a pipe that ReadUntil drains, since the ports it picked are known only from its banner.
 */
#include "LocalnetFixture.h"

#include "localnet/AdminCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace Brisko::Localnet::Testing {
namespace {

// The outcome of one command. The exit code starts at -1, which none of the tests expects.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the command in this process with string streams in place of the console, so its work is
// done when the call returns. `args` holds no program name: it starts with the command or an
// option.
RunResult RunAdmin(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    RunResult result;
    result.exitCode = AdminCommand::Run(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Starts from a data folder that does not exist yet: the first mint has to create "d" inside the
// temporary folder.
TEST(LocalnetAdminCommands, WorkOnTheDataFile) {
    TempDir dir;
    const std::string data = "--data-dir=" + (dir.Path() / "d").string();
    TestKey key;

    RunResult mint = RunAdmin({"mint", key.address, "ZVQ-2U7V", "166", data});
    EXPECT_EQ(mint.exitCode, 0) << mint.err;
    EXPECT_NE(mint.out.find("166.00000000"), std::string::npos) << mint.out;
    // Here the option comes before the command and its value is a separate argument; the other
    // calls use the `--data-dir=` form. The nonce is still 0 because a mint is no transaction of
    // the account.
    RunResult balance = RunAdmin({"--data-dir", (dir.Path() / "d").string(), "balance", key.address});
    EXPECT_EQ(balance.exitCode, 0) << balance.err;
    EXPECT_NE(balance.out.find("ZVQ-2U7V 166.00000000"), std::string::npos) << balance.out;
    EXPECT_NE(balance.out.find("nonce 0"), std::string::npos) << balance.out;

    EXPECT_EQ(RunAdmin({"set-round", "4", data}).exitCode, 0);
    EXPECT_EQ(RunAdmin({"maintenance", "on", data}).exitCode, 0);
    EXPECT_EQ(RunAdmin({"force-pending", "3", data}).exitCode, 0);
    EXPECT_EQ(RunAdmin({"prize-pool", "1 ZVQ", data}).exitCode, 0);
    EXPECT_EQ(RunAdmin({"outbox", data}).exitCode, 0);
    EXPECT_EQ(RunAdmin({"transactions", data}).exitCode, 0);

    // Reads the settings back from the database file. The store then stays open while another
    // command switches maintenance off, so Maintenance() must not answer with a value remembered
    // from opening.
    Database db(dir.Path() / "d" / LocalnetOptions::DatabaseFileName);
    GameStore store(db);
    EXPECT_EQ(store.Round(), 4);
    EXPECT_TRUE(store.Maintenance());
    EXPECT_EQ(store.ForcedPending(), 3);
    EXPECT_EQ(store.PrizePool(), "1 ZVQ");
    EXPECT_EQ(RunAdmin({"maintenance", "off", data}).exitCode, 0);
    EXPECT_FALSE(store.Maintenance());

    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Code 2 stands for a command line that does not parse, code 1 for a well-formed request
    // refused for its value. "three" is no number, so set-round gives 2, while "-2" is one and
    // gives 1. The amount 0.000000001 has nine decimals where ZVQ-2U7V has eight, so it gives 1.
    // An option that belongs to serve, such as --game-port, is a usage error with mint.
    const Case cases[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"mint", "--help"}, 0},
        {{"frobnicate", data}, 2},
        {{"mint", key.address, "ZVQ-2U7V", data}, 2},
        {{"mint", key.address, "NOPE", "1", data}, 1},
        {{"mint", "zrv1bad", "ZVQ-2U7V", "1", data}, 1},
        {{"mint", key.address, "ZVQ-2U7V", "-1", data}, 1},
        {{"mint", key.address, "ZVQ-2U7V", "0.000000001", data}, 1},
        {{"set-round", "three", data}, 2},
        {{"set-round", "-2", data}, 1},
        {{"maintenance", "maybe", data}, 2},
        {{"prize-pool", "a;b", data}, 1},
        {{"outbox", "a", "b", data}, 2},
        {{"serve", "extra", data}, 2},
        {{"serve", "--game-port", "70000", data}, 2},
        {{"mint", key.address, "ZRV", "1", "--game-port", "1", data}, 2},
        {{"--unknown", data}, 2},
        {{"outbox", "--data-dir"}, 2},
    };
    for (const Case& c : cases) {
        RunResult result = RunAdmin(c.args);
        std::string joined;
        for (const std::string& a : c.args) {
            joined += a + " ";
        }
        EXPECT_EQ(result.exitCode, c.exitCode) << joined << "\n" << result.err;
        // A command that fails must also say why on the error stream.
        if (c.exitCode != 0) {
            EXPECT_FALSE(result.err.empty()) << joined;
        }
    }
    EXPECT_NE(RunAdmin({"--help"}).out.find("serve [--game-port N]"), std::string::npos);

    // A folder it creates is its owner's only; an existing folder keeps its permissions.
    namespace fs = std::filesystem;
    // The mask with perms::all keeps the nine permission bits and drops the set-id and sticky
    // bits.
    EXPECT_EQ(fs::status(dir.Path() / "d").permissions() & fs::perms::all, fs::perms::owner_all);
    // The existing folder becomes 0750 and must stay so, while the database file the command
    // creates in it is still readable and writable by its owner alone.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(RunAdmin({"outbox", "--data-dir", dir.Path().string()}).exitCode, 0);
    EXPECT_EQ(fs::status(dir.Path()).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(fs::status(dir.Path() / LocalnetOptions::DatabaseFileName).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(RunAdmin({"outbox", "--data-dir", (dir.Path() / LocalnetOptions::DatabaseFileName).string()})
                  .exitCode,
              1)
        << "a data folder that is a file";
}

// Checks both directions without a restart: the command sees the code the server stored, and the
// server answers with the round the command set.
TEST(LocalnetAdminCommands, SeeAndChangeARunningServer) {
    TempDir dir;
    LocalnetOptions options;
    // Port 0 lets the system choose free ports; GamePort() tells the chosen one after Start().
    options.gamePort = options.apiPort = options.nodePort = 0;
    options.dataDir = dir.Path();
    LocalnetServer server(options);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.GamePort());
    auto res = client.Post(
        "/connect/conAH.php",
        FormData::Encode(
            {{"get", "206"}, {"username", "cli@example.com"}, {"password", "pw"}, {"ident", "d"}}),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->body, "1");

    const std::string data = "--data-dir=" + dir.Path().string();
    // The address was registered in lower case, so this also checks that the outbox filter ignores
    // case.
    RunResult outbox = RunAdmin({"outbox", "CLI@example.com", data});
    EXPECT_EQ(outbox.exitCode, 0);
    EXPECT_NE(outbox.out.find("cli@example.com\t" + server.Admin().Outbox("cli@example.com").at(0).code),
              std::string::npos)
        << outbox.out;

    EXPECT_EQ(RunAdmin({"set-round", "9", data}).exitCode, 0);
    auto version = client.Post("/connect/versions.php", "get=35", "application/x-www-form-urlencoded");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, "0.0.1;9");
}

using LocalnetListing = LocalnetTest;

// Sends a transfer through the node's HTTP protocol step by step: send builds it, decode gives the
// hash to sign, broadcast applies it.
TEST_F(LocalnetListing, TransactionsShowTransfersFeesAndEscapedMessages) {
    TestKey player;
    // 100 RUXO cover exactly the 76 sent and the fee of 24, so the balance ends at 0.
    ASSERT_TRUE(_server->Admin().Mint(player.address, "RUXO-3EX7", "100").ok);
    Json request;
    request["type"] = 0;
    request["sender"] = player.address;
    request["nonce"] = 0;
    // A line break and an escape byte in the message: printed raw they would split the listing's
    // line or steer the terminal.
    request["data"] = Json::array({ChainReply::Base64(Bytes{'o', 'k', '\n', '\x1b'})});
    request["contracts"] =
        Json::array({{{"receiver", _shop.address}, {"amount", 76'000}, {"kda", "RUXO-3EX7"}}});
    request["kdaFee"] = "RUXO-3EX7";
    Json tx = Envelope(NodePost("/transaction/send", request.dump()))["data"]["result"];
    std::string hash = Envelope(NodePost("/transaction/decode", tx.dump()))["data"]["tx"]["hash"];
    tx["signature"].push_back(player.SignHashBase64(hash));
    Json body;
    body["tx"] = tx;
    ASSERT_EQ(Envelope(NodePost("/transaction/broadcast", body.dump()))["code"], "successful");
    EXPECT_EQ(_server->Admin().Balance(player.address, "RUXO-3EX7"), 0) << "76 RUXO and the 24 RUXO fee";

    RunResult listing = RunAdmin({"transactions", "--data-dir", (_dir.Path() / "data").string()});
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    EXPECT_NE(listing.out.find(hash + "\tapplied\tblock 1"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("to " + _shop.address + " 76.000 RUXO-3EX7"), std::string::npos)
        << listing.out;
    EXPECT_NE(listing.out.find("fee 24.000 RUXO-3EX7"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("message \"ok\\x0a\\x1b\""), std::string::npos) << listing.out;
}

// Returns what arrived until the marker, the end of the stream or the timeout, so callers must
// check for the marker themselves. The whole text is searched each time, which finds a marker
// split over two reads. The descriptor must be non-blocking, or read() could wait past the
// deadline.
std::string ReadUntil(int fd, const std::string& marker, std::chrono::seconds timeout) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (text.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return text;
}

// Serve runs in the test's own process here, so settings it accepted would start a server instead
// of returning 2.
TEST(LocalnetAdminCommands, ServeRefusesSettingsItCannotUse) {
    TempDir dir;
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "{", "expected a JSON object"},
        {"an unknown section", R"({"shops": {}})", "unknown member shops"},
        {"an unknown shop member", R"({"shop": {"key": "00"}})", "shop: unknown member key"},
        {"a number for a text", R"({"shop": {"toAddress": 5}})", "shop.toAddress: expected a text"},
        {"a text for Buyer's price", R"({"buyer": {"price": "400"}})", "buyer.price: expected whole ZVQ"},
    };
    for (const Case& c : cases) {
        const auto path = dir.Path() / "settings.json";
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before serve reads it. Opening it again truncates the previous case's text.
        std::ofstream(path) << c.text;
        RunResult result =
            RunAdmin({"serve", "--settings", path.string(), "--data-dir", dir.Path().string()});
        EXPECT_EQ(result.exitCode, 2) << c.what;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
    }
    RunResult missing = RunAdmin({"serve", "--settings", (dir.Path() / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Unable to read the settings file"), std::string::npos) << missing.err;
}

// The built program with the repository's server settings: serve on free ports, answer a request, stop
// cleanly on SIGTERM.
TEST(LocalnetProgram, ServesAndStopsOnSigterm) {
    TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child writes its standard output into the pipe; the copy made by dup2 stays open when
    // both original descriptors are closed.
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string dataDir = dir.Path().string();
        const std::string settings = std::string(BRISKO_SOURCE_DIR) + "/tools/localnet/server-settings.json";
        execl(BRISKO_LOCALNET_BINARY, BRISKO_LOCALNET_BINARY, "serve", "--game-port", "0", "--api-port", "0",
              "--node-port", "0", "--data-dir", dataDir.c_str(), "--settings", settings.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the exit handlers and destructors the child
        // inherited from the test program.
        _exit(127);
    }
    // While the parent held this end open, read() would never report the end of the stream after
    // the child exits.
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    std::string banner = ReadUntil(pipeFds[0], "data: ", std::chrono::seconds(20));
    std::smatch game;
    std::smatch api;
    ASSERT_TRUE(
        std::regex_search(banner, game, std::regex(R"(game server: http://127\.0\.0\.1:(\d+)/connect/)")))
        << banner;
    ASSERT_TRUE(std::regex_search(banner, api, std::regex(R"(chain API: http://127\.0\.0\.1:(\d+))")))
        << banner;

    httplib::Client client("127.0.0.1", std::stoi(game[1].str()));
    auto version = client.Post("/connect/versions.php", "get=35", "application/x-www-form-urlencoded");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, "0.0.1;0");
    httplib::Client chain("127.0.0.1", std::stoi(api[1].str()));
    auto asset = chain.Get("/assets/ZVQ-2U7V");
    ASSERT_TRUE(asset);
    EXPECT_NE(asset->body.find("\"code\":\"successful\""), std::string::npos);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so a server that hangs cannot
    // block the test past the deadline.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The blocking wait after SIGKILL reaps the child, so none is left behind.
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "brisko-localnet did not stop on SIGTERM";
    }
    // False if the signal itself ended the process: the program has to handle SIGTERM and exit by
    // itself.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The pipe keeps what the child wrote before it exited, so its last words can be read after
    // the wait.
    std::string tail = ReadUntil(pipeFds[0], "stopped", std::chrono::seconds(2));
    EXPECT_NE(tail.find("stopped"), std::string::npos);
    close(pipeFds[0]);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / LocalnetOptions::DatabaseFileName));
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
