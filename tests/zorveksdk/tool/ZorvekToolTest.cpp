/*
 * Runs built command-line programs as child processes and compares their exit status and output
 * with fixed expectations. The tests go through a spawn helper that redirects the three standard
 * streams to files in a scratch folder, waits for the child and reads the files back. The account
 * tests also start an HTTP server inside the test process, write a settings file that points at
 * it, and let the child connect over the loopback address. Exit status 0 means success, 2 rejected
 * input and 1 a failed request. The tests exist only when the build defines ZORVEK_TOOL, and the
 * real-chain test needs ZORVEK_LOCALNET as well.
 */
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/provider/Dto/AccountDto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"
#include "zorveksdk/provider/LoopbackServer.h"

#ifdef ZORVEK_LOCALNET
#include "localnet/LocalnetServer.h"
#endif

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef ZORVEK_TOOL

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a finished child left behind. The status stays -1 when the child could not be started or
// was ended by a signal, which no normal exit status (0 to 255) can equal.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch folder for one test, removed afterwards.
class ScratchDir {
public:
    // The process id keeps test processes running side by side apart. The object's address keeps
    // apart folders that exist at the same time in one process, such as a test's own folder and
    // the one RunProgram makes.
    ScratchDir() {
        _path = fs::temp_directory_path() / ("zorvek-tool-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(_path);
    }
    ~ScratchDir() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Runs a built program with the arguments, the given standard input and working folder.
ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = "", const fs::path& cwd = {}) {
    // Lives until the return, after both output files have been read. Files instead of pipes mean
    // that a child with much output cannot block on a full pipe while the parent sits in waitpid.
    ScratchDir scratch;
    fs::path in = scratch.Path() / "in", out = scratch.Path() / "out", err = scratch.Path() / "err";
    // The temporary stream is closed at the end of this statement, so the whole input is on disk
    // before the child opens it.
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added, before the program starts.
    // Standard input always comes from the file, so a child that reads it meets end of file
    // instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Added after the three opens, so those paths are still resolved from the test's own folder.
    // An empty cwd leaves the child in that folder.
    if (!cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }
    // By convention the first argument is the program itself. The strings are copied because argv
    // needs writable char pointers; the vector must not change once the pointers below are taken.
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) {
        argv.push_back(arg.data());
    }
    // The argument array ends with a null pointer, which is how the child's argument count is
    // found.
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolResult result;
    // posix_spawn returns an error number, not -1, so 0 is the only success. After a failure pid
    // is not a child to wait for.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // The output files are complete only once the child has ended, so the wait must come
        // before they are read.
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

// ZORVEK_TOOL is a macro from the build that holds the path of the program under test.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "",
                   const fs::path& cwd = {}) {
    return RunProgram(ZORVEK_TOOL, args, input, cwd);
}

// A published test key: 64 hexadecimal digits for 32 bytes. Changing it invalidates the expected
// public key, address and signature below.
const std::string Key = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
// A well-known BIP-39 test phrase of twelve words. The last word carries the checksum, so
// replacing a single word usually makes the phrase invalid.
const std::string Mnemonic =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

// Compares the complete standard output, including the final newline. The rows pair a key given as
// an argument with the same key read through "-", which must give the same result whether the
// input ends in a line feed, in CR LF or in nothing. Ed25519 signatures are deterministic, so a
// signature can be compared as fixed text. The upper-case bech32 row must come back with a
// lower-case prefix.
TEST(ZorvekTool, PrintsOneResultLine) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    // RFC 8032 section 7.1 TEST 1 (key, public key) and TEST 2's message 72 signed with TEST 1's key.
    const Case cases[] = {
        {{"pubkey", Key}, "", "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\n"},
        {{"address", Key}, "", "zrv16adfsqvzky9t042tlmfujeq88g8wzuhnm2nzxfd0qgdx3ac82ydqhak87w\n"},
        {{"address", "-"}, Key + "\n", "zrv16adfsqvzky9t042tlmfujeq88g8wzuhnm2nzxfd0qgdx3ac82ydqhak87w\n"},
        {{"pubkey", "-"}, Key + "\r\n", "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\n"},
        {{"sign", "-", ""},
         Key,
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25"
         "bf5f0595bbe24"
         "655141438e7a100b\n"},
        {{"sign", Key, ""},
         "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25"
         "bf5f0595bbe24"
         "655141438e7a100b\n"},
        {{"derive", Mnemonic, "0"}, "", "8734062c1158f26a3ca8a4a0da87b527a7c168653f7f4c77045e5cf571497d9d\n"},
        {{"derive", "-", "1"},
         Mnemonic + "\n",
         "c579c0e28077debed12568b04d25e792fb6577bdff5fbd19ee09ab6ad7c1953b\n"},
        {{"bech32", "encode", "zrv", std::string(64, '0')},
         "",
         "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw\n"},
        {{"bech32", "decode", "ZRV1QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQWY9ZAW"},
         "",
         "zrv " + std::string(64, '0') + "\n"},
        // BIP-173 valid vector.
        {{"bech32", "decode", "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw"},
         "",
         "abcdef 00443214c74254b635cf84653a56d7c675be77df\n"},
    };
    for (const auto& c : cases) {
        // The command name and the child's error text go into the failure message, because the
        // line number alone does not tell which row failed.
        auto result = RunTool(c.args, c.input);
        EXPECT_EQ(result.status, 0) << c.args[0] << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[0];
        EXPECT_EQ(result.err, "") << c.args[0];
    }
}

// Each row gives the exact error text for arguments the tool must refuse. No row supplies standard
// input, which is what the "-" rows rely on to get the complaint about a missing key or mnemonic.
TEST(ZorvekTool, BadInputGivesOneErrorLineAndNoSecret) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // 6 + 58 = 64 characters, the length of a real key, so only the non-hexadecimal letters can be
    // the reason for the refusal. The word is easy to search for in the error text afterwards.
    const std::string badKey = "secret" + std::string(58, '0');
    // Several rows sit just beside a valid input: "abc" has three digits, "00" is one byte, and
    // the failing checksum row differs from a valid address only in its last character. LocalNet
    // and Moon expect different texts, since the first is a name the tool knows but does not
    // accept here.
    const Case cases[] = {
        {{}, "zorvek: no command; see zorvek --help\n"},
        {{"address", "-"}, "zorvek: no private key on standard input\n"},
        {{"derive", "-", "0"}, "zorvek: no mnemonic on standard input\n"},
        {{"frobnicate"}, "zorvek: unknown command \"frobnicate\"; see zorvek --help\n"},
        {{"address"}, "zorvek: address takes 1 argument; see zorvek address --help\n"},
        {{"address", badKey},
         "zorvek: invalid private key: Hexadecimal text contains a character that is not a hexadecimal "
         "digit\n"},
        {{"address", "00"},
         "zorvek: invalid private key: An Ed25519 private key has at least 32 bytes, not 1\n"},
        {{"sign", Key, "abc"}, "zorvek: invalid data: Hexadecimal text has an odd number of digits\n"},
        {{"derive", Mnemonic, "-1"},
         "zorvek: invalid index \"-1\": expected a whole number from 0 to 2147483647\n"},
        {{"derive", "abandon abandon abandon", "0"},
         "zorvek: cannot derive keys: The mnemonic is not a valid BIP-39 mnemonic\n"},
        {{"bech32", "decode", "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zax"},
         "zorvek: invalid bech32 text: Checksum invalid\n"},
        {{"bech32", "decode", "Zrv1qq"}, "zorvek: invalid bech32 text: mixed case address\n"},
        {{"bech32", "encode", "", "00"}, "zorvek: cannot encode: invalid prefix\n"},
        {{"bech32", "shuffle"}, "zorvek: unknown bech32 operation \"shuffle\"; see zorvek bech32 --help\n"},
        {{"account", "nonsense"}, "zorvek: Cannot create address from nonsense\n"},
        {{"account", "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw", "--network",
          "LocalNet", "--settings", BRISKO_SOURCE_DIR "/data/settings/localnet.json"},
         "zorvek: network LocalNet cannot be used: expected MainNet, TestNet or DevNet\n"},
        {{"account", "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw", "--network", "Moon"},
         "zorvek: unknown network \"Moon\": expected MainNet, TestNet or DevNet\n"},
        {{"account", "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw", "--settings",
          "/nonexistent.json"},
         "zorvek: Cannot read settings file /nonexistent.json\n"},
    };
    for (const auto& c : cases) {
        auto result = RunTool(c.args);
        // The message shows the error text and not c.args[0] as in the test above: the first row
        // has no arguments, so that element would not exist.
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        // Checked for every row, but it has its force in the badKey row, where a tool that echoed
        // the key would be caught.
        EXPECT_EQ(result.err.find("secret"), std::string::npos);
    }
}

TEST(ZorvekTool, HelpForEachCommand) {
    for (const char* command : {"address", "pubkey", "sign", "derive", "bech32", "account"}) {
        auto result = RunTool({command, "--help"});
        EXPECT_EQ(result.status, 0) << command;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // The text after the command name is free to change.
        EXPECT_EQ(result.out.rfind(std::string("Usage: zorvek ") + command, 0), 0u) << result.out;
    }
    auto main = RunTool({"--help"});
    EXPECT_EQ(main.status, 0);
    EXPECT_NE(main.out.find("Commands:"), std::string::npos);
}

// The handler echoes the address from the request path, so the printed address shows which path
// was asked for. The reply has a field the tool must drop ("extra") and lacks two that it must
// print as 0 ("frozenBalance" and "allowance").
TEST(ZorvekTool, AccountReadsTheChainApiFromTheSettings) {
    zorveksdk::testing::LoopbackServer server;
    server.Get(R"(/address/(.*))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(R"({"data":{"account":{"address":")" + std::string(request.matches[1]) +
                                 R"(","nonce":3,"balance":42,"extra":1}},"error":"","code":"successful"})",
                             "application/json");
    });
    server.Start();
    ScratchDir dir;
    fs::create_directories(dir.Path() / "data/settings");
    // Written after the server has started because it embeds the server's address. Only MainNet
    // leads to that server, so the first run succeeds only if the tool picks MainNet when no
    // network is named.
    std::ofstream(dir.Path() / "data/settings/localnet.json")
        << R"({"chain":{"networks":{"MainNet":{"api":")" << server.BaseUrl() << R"(","node":")"
        << server.BaseUrl() << R"(","explorer":")" << server.BaseUrl()
        << R"(/"},"TestNet":{"api":"http://127.0.0.1:1","node":"http://127.0.0.1:1","explorer":"http://127.0.0.1:1/"}}}})";
    const std::string address = "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw";

    // The default settings file, relative to the working folder.
    auto result = RunTool({"account", address}, "", dir.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, R"({"address":")" + address +
                              R"(","nonce":3,"balance":42,"frozenBalance":0,"allowance":0})"
                              "\n");

    // An explicit settings file and network: TestNet points at a closed port.
    auto failed = RunTool({"account", address, "--network", "TestNet", "--settings",
                           (dir.Path() / "data/settings/localnet.json").string()});
    // A failed request gives 1, which sets it apart from the 2 for rejected input.
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    // Only the start of the message is compared. What follows "failed" is not pinned down here.
    EXPECT_EQ(
        failed.err.rfind("zorvek: HTTP request to http://127.0.0.1:1/address/" + address + " failed", 0), 0u)
        << failed.err;
}

#ifdef ZORVEK_LOCALNET
// Token ids are dictionary keys of the account record: they come back from the chain, through the tool and
// through the library again exactly as the chain wrote them.
TEST(ZorvekTool, AccountKeepsTheCaseOfTokenIdsFromARealLocalChain) {
    ScratchDir dir;
    Brisko::Localnet::LocalnetOptions options;
    // Port 0 asks for a free port, so the test does not collide with a running server. The real
    // port is read back through ApiPort() once the server is up.
    options.gamePort = 0;
    options.apiPort = 0;
    options.nodePort = 0;
    options.dataDir = dir.Path() / "localnet";
    Brisko::Localnet::LocalnetServer server(options);
    ASSERT_TRUE(server.Start());
    const std::string address =
        zorveksdk::core::Wallet(std::string_view(Key)).GetAccount().Address().Bech32();
    // The same amount is minted in two tokens of different precision. 166 tokens become 166 x 10^8
    // = 16600000000 units at precision 8 and 166 x 10^3 = 166000 units at precision 3, the figures
    // expected below.
    for (const char* token : {"ZVQ-2U7V", "RUXO-3EX7"}) {
        auto minted = server.Admin().Mint(address, token, "166");
        ASSERT_TRUE(minted.ok) << minted.message;
    }
    const std::string api = "http://127.0.0.1:" + std::to_string(server.ApiPort());
    const fs::path settings = dir.Path() / "localnet.json";
    std::ofstream(settings) << R"({"chain":{"networks":{"MainNet":{"api":")" << api << R"(","node":")" << api
                            << R"(","explorer":")" << api << R"(/"}}}})";

    auto result = RunTool({"account", address, "--settings", settings.string()});
#ifdef ZORVEK_EXAMPLE_READ_ACCOUNT
    // The library's own example reads the same account.
    auto example = RunProgram(ZORVEK_EXAMPLE_READ_ACCOUNT, {address, settings.string()});
    EXPECT_EQ(example.status, 0) << example.err;
    EXPECT_NE(example.out.find("token   ZVQ-2U7V: 16600000000 (precision 8)\n"), std::string::npos)
        << example.out;
    EXPECT_NE(example.out.find("token   RUXO-3EX7: 166000 (precision 3)\n"), std::string::npos)
        << example.out;
#endif
    // Stopped once both programs have run and before the next ASSERT, which leaves the test at
    // once when it fails.
    server.Stop();
    ASSERT_EQ(result.status, 0) << result.err;
    // Parsed only after the status check, because parse throws on text that is not JSON.
    const auto printed = nlohmann::json::parse(result.out);
    ASSERT_TRUE(printed.contains("assets")) << result.out;
    EXPECT_EQ(printed["assets"]["ZVQ-2U7V"]["assetId"], "ZVQ-2U7V") << result.out;
    EXPECT_EQ(printed["assets"]["ZVQ-2U7V"]["balance"], 16600000000LL);
    EXPECT_EQ(printed["assets"]["RUXO-3EX7"]["balance"], 166000);
    // Together with the lookups above this shows that neither id was added a second time in
    // another spelling.
    EXPECT_EQ(printed["assets"].size(), 2u);

    using zorveksdk::provider::Helper::JsonSerializerWrapper;
    // Closes the circle: the tool's output is read into the library's own type, and writing that
    // out again must give the same text byte for byte, apart from the newline the tool adds.
    const auto account = JsonSerializerWrapper::Deserialize<zorveksdk::provider::Dto::AccountDto>(result.out);
    ASSERT_TRUE(account.Assets.has_value());
    EXPECT_EQ(account.Assets->count("ZVQ-2U7V"), 1u);
    EXPECT_EQ(account.String() + "\n", result.out);
}
#endif

}  // namespace

#endif
