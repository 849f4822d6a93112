// zorvek: keys, addresses, bech32, signing, derivation and account look-ups on the Zorvek chain.
// Every command prints one result line on standard output. Bad input gives one line on standard error
// and exit status 2; a failed network call gives exit status 1. Private keys and mnemonics are never
// echoed; "-" in their place reads them from standard input, away from the process list.

#include "zorveksdk/core/Address.h"
#include "zorveksdk/core/Diagnostics.h"
#include "zorveksdk/core/Exceptions/CannotCreateAddressException.h"
#include "zorveksdk/core/Exceptions/CannotDeriveKeysException.h"
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/crypto/Bech32Engine.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"
#include "zorveksdk/provider/NetworkConfig.h"
#include "zorveksdk/provider/NetworkSettings.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zorveksdk::core::Wallet;
using zorveksdk::provider::Helper::StringExtensions;

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// A relative path. The summary of the account command repeats it as text, so the two must change
// together.
const char* DefaultSettings = "data/settings/localnet.json";

// PrintCommandHelp adds the full stop after the summary, so summaries are written without one.
struct Command {
    const char* usage;
    const char* summary;
};

// main accepts only names found here, and Run must then have a branch for each, because a name it
// does not test for falls through to the account command. The map is ordered, so the main help
// lists commands alphabetically.
const std::map<std::string, Command> Commands = {
    {"address", {"zorvek address -|<private-key-hex>", "the bech32 address of a private key"}},
    {"pubkey", {"zorvek pubkey -|<private-key-hex>", "the public key of a private key, lower-case hex"}},
    {"sign",
     {"zorvek sign -|<private-key-hex> <data-hex>",
      "the Ed25519 signature of the decoded bytes, lower-case hex"}},
    {"derive",
     {"zorvek derive -|\"<mnemonic>\" <index>",
      "the private key of account <index> (path m/44'/690'/0'/0'/<index>') of a BIP-39 mnemonic, lower-case "
      "hex"}},
    {"bech32",
     {"zorvek bech32 encode <hrp> <data-hex>\n       zorvek bech32 decode <text>",
      "encode bytes as bech32 text, or decode a text to \"<hrp> <data-hex>\""}},
    {"account",
     {"zorvek account <bech32> [--network MainNet|TestNet|DevNet] [--settings FILE]",
      "the account's JSON from the chain API; the settings file defaults to data/settings/localnet.json"}},
};

// A failure that ends the command with one line on standard error.
struct Failure {
    // Becomes the exit status of the process when main catches the failure.
    int status;
    std::string message;
};

// Throwing, with [[noreturn]], lets functions that return a value end in a call to this one
// without a return statement. Failure does not derive from std::exception, so handlers for that
// type do not intercept it on the way to main.
[[noreturn]] void Usage(const std::string& message) {
    throw Failure{ExitUsage, message};
}

void PrintMainHelp() {
    std::cout << "Usage: zorvek <command> [arguments]\n\nCommands:\n";
    for (const auto& [name, command] : Commands) {
        // Pads names to a column of 10: "sign" gets 6 spaces, "address" 3. A name longer than 10
        // characters would make the unsigned subtraction wrap round to a huge count, and the
        // string constructor would throw.
        std::cout << "  " << name << std::string(10 - name.size(), ' ') << command.summary << "\n";
    }
    std::cout
        << "\nGive a private key or mnemonic as \"-\" to read it from standard input (without echo at a\n"
           "terminal); on the command line it would show in the shell history and the process list.\n"
           "Run \"zorvek <command> --help\" for the arguments of a command.\n";
}

void PrintCommandHelp(const std::string& name) {
    // at() throws for an unknown name, so main looks the name up before calling this.
    const auto& command = Commands.at(name);
    std::cout << "Usage: " << command.usage << "\n\n" << command.summary << ".\n";
}

// Looks at every position, so a help flag wins even where another argument is expected: "account
// --settings -h" prints the help.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

// The count covers what follows the name, without the command itself. A two-word name such as
// "bech32 encode" still gives a working hint, since --help is recognised after any argument.
void ExpectCount(const std::string& name, const std::vector<std::string>& args, std::size_t count) {
    if (args.size() != count) {
        Usage(name + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
              "; see zorvek " + name + " --help");
    }
}

// The terminal's settings while a secret is typed without echo, put back even on Ctrl+C.
termios g_savedTerminal{};
// Nonzero only while echo is off. The signal handler reads it, hence the type that may be shared
// between a handler and the code it interrupts.
volatile std::sig_atomic_t g_echoOff = 0;

// Puts the terminal back if needed, then restores the default action and raises the signal again,
// so the process really dies of it and the parent shell sees that instead of an ordinary exit.
extern "C" void RestoreEchoAndQuit(int signal) {
    if (g_echoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reads one line of standard input for "-" (typed without echo at a terminal); the line never appears in
// any output.
std::string SecretArgument(const std::string& arg, const std::string& what) {
    // A value given directly comes back unchanged; the trimming and the check for an empty line
    // apply only to standard input.
    if (arg != "-") {
        return arg;
    }
    // With a pipe or a file there is no prompt and no change of settings. At a terminal the
    // current settings must be saved first, as both the normal path and the signal handler restore
    // from them.
    if (::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0) {
        // The prompt goes to standard error so that standard output carries nothing but the
        // result.
        std::cerr << what << ": " << std::flush;
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        std::signal(SIGINT, RestoreEchoAndQuit);
        std::signal(SIGTERM, RestoreEchoAndQuit);
        // TCSAFLUSH also discards unread input, so keys pressed before the prompt do not become
        // part of the secret. The flag stays 0 if the change fails, and then nothing is restored
        // later.
        g_echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
    }
    std::string line;
    std::getline(std::cin, line);
    if (g_echoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
        // The user's Enter was not echoed, so the cursor is still on the prompt's line.
        std::cerr << "\n";
    }
    // getline strips only the line feed; input with CRLF endings would otherwise leave a carriage
    // return at the end of the secret.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // Also reached at end of input, where getline fails and leaves the line empty.
    if (line.empty()) {
        Usage("no " + what + " on standard input");
    }
    return line;
}

// Wipes its own copy of the key both when the wallet is built and when the key is rejected. The
// wallet outlives that copy, so this relies on Wallet not holding on to the view it is given.
Wallet LoadWallet(const std::string& arg) {
    std::string key = SecretArgument(arg, "private key");
    try {
        Wallet wallet{std::string_view(key)};
        // sodium_memzero is used because a plain memset on a string about to be destroyed may be
        // optimised away.
        sodium_memzero(key.data(), key.size());
        return wallet;
    } catch (const std::invalid_argument& error) {
        sodium_memzero(key.data(), key.size());
        Usage(std::string("invalid private key: ") + error.what());
    }
}

zorveksdk::Bytes HexArgument(const std::string& what, const std::string& hex) {
    try {
        return StringExtensions::FromHex(hex);
    } catch (const std::invalid_argument& error) {
        Usage("invalid " + what + ": " + error.what());
    }
}

// Runs a bech32 operation and returns the engine's diagnostic text of a refusal.
template <class F>
std::string WithDiagnostics(F&& operation) {
    // Each message overwrites the one before, so the last one reported is returned; it stays empty
    // if the engine says nothing, and callers then supply their own wording.
    std::string diagnostic;
    auto previous =
        zorveksdk::core::Diagnostics::SetSink([&](std::string_view message) { diagnostic = message; });
    operation();
    zorveksdk::core::Diagnostics::SetSink(previous);
    return diagnostic;
}

std::string RunBech32(const std::vector<std::string>& args) {
    if (args.empty()) {
        Usage("bech32 needs \"encode\" or \"decode\"; see zorvek bech32 --help");
    }
    if (args[0] == "encode") {
        // args[0] is the operation itself, so only the arguments after it are counted.
        ExpectCount("bech32 encode", {args.begin() + 1, args.end()}, 2);
        auto data = HexArgument("data", args[2]);
        std::string text;
        std::string diagnostic =
            WithDiagnostics([&] { text = zorveksdk::crypto::Bech32Engine::Encode(args[1], data); });
        // Bech32 text contains at least the separator "1", so an empty result can only mean a
        // refusal.
        if (text.empty()) {
            Usage("cannot encode: " + (diagnostic.empty() ? std::string("invalid input") : diagnostic));
        }
        return text;
    }
    if (args[0] == "decode") {
        ExpectCount("bech32 decode", {args.begin() + 1, args.end()}, 1);
        std::optional<std::string> hrp;
        std::optional<zorveksdk::Bytes> data;
        std::string diagnostic =
            WithDiagnostics([&] { zorveksdk::crypto::Bech32Engine::Decode(args[1], hrp, data); });
        if (!hrp || !data) {
            Usage("invalid bech32 text: " + (diagnostic.empty() ? std::string("cannot decode") : diagnostic));
        }
        // Same order as the arguments of encode, so the output can be passed back to it.
        return *hrp + " " + StringExtensions::ToHex(*data);
    }
    Usage("unknown bech32 operation \"" + args[0] + "\"; see zorvek bech32 --help");
}

std::string RunDerive(const std::vector<std::string>& args) {
    ExpectCount("derive", args, 2);
    int index = 0;
    try {
        std::size_t used = 0;
        long long parsed = std::stoll(args[1], &used);
        // stoll stops at the first character it cannot use: "12abc" parses as 12 with used at 2,
        // but the size is 5, so it is refused. The upper limit is 2^31 - 1, which keeps the cast
        // to int lossless.
        if (used != args[1].size() || parsed < 0 || parsed > 2147483647) {
            throw std::out_of_range("index");
        }
        // Text without digits and numbers too large for long long make stoll throw
        // invalid_argument or out_of_range. Both derive from logic_error, as does the exception
        // thrown above, so one handler covers every bad index.
        index = static_cast<int>(parsed);
    } catch (const std::logic_error&) {
        Usage("invalid index \"" + args[1] + "\": expected a whole number from 0 to 2147483647");
    }
    // Read only after the index has passed, so nobody types a mnemonic just to learn that the
    // index was wrong.
    std::string mnemonic = SecretArgument(args[0], "mnemonic");
    try {
        Wallet wallet = Wallet::DeriveFromMnemonic(mnemonic, index);
        sodium_memzero(mnemonic.data(), mnemonic.size());
        return StringExtensions::ToHex(wallet.GetPrivateKey().View());
    } catch (const zorveksdk::core::Exceptions::CannotDeriveKeysException& error) {
        sodium_memzero(mnemonic.data(), mnemonic.size());
        std::string reason = error.what();
        try {
            // The inner exception can be inspected only by rethrowing it. Its text replaces the
            // outer message; with no inner exception the outer one stands.
            if (error.InnerException()) {
                std::rethrow_exception(error.InnerException());
            }
        } catch (const std::exception& inner) {
            reason = inner.what();
        }
        Usage("cannot derive keys: " + reason);
    }
}

std::string RunAccount(const std::vector<std::string>& args) {
    std::optional<std::string> address;
    std::string networkName = "MainNet";
    std::string settingsFile = DefaultSettings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--network" || args[i] == "--settings") {
            // The next argument is taken as the value whatever it looks like, and a repeated
            // option overrides the earlier one.
            if (i + 1 >= args.size()) {
                Usage(args[i] + " needs a value; see zorvek account --help");
            }
            (args[i] == "--network" ? networkName : settingsFile) = args[i + 1];
            ++i;
        } else if (args[i].rfind("--", 0) == 0) {
            // rfind with position 0 can match only at the start, so this tests for a leading "--".
            Usage("unknown option " + args[i] + "; see zorvek account --help");
        } else if (address) {
            Usage("account takes one address; see zorvek account --help");
        } else {
            address = args[i];
        }
    }
    if (!address) {
        Usage("account needs an address; see zorvek account --help");
    }
    try {
        // The result is dropped; the call is there to reject a malformed address before settings
        // are loaded or a request is made.
        zorveksdk::core::Address::FromBech32(*address);
    } catch (const zorveksdk::core::Exceptions::CannotCreateAddressException& error) {
        Usage(error.what());
    }
    auto network = zorveksdk::provider::ParseNetwork(networkName);
    if (!network) {
        Usage("unknown network \"" + networkName + "\": expected MainNet, TestNet or DevNet");
    }
    // Optional so that it can be filled inside the try block and still be used after it.
    std::optional<zorveksdk::provider::NetworkConfig> config;
    try {
        config.emplace(*network, zorveksdk::provider::NetworkSettings::FromFile(settingsFile));
    } catch (const std::out_of_range&) {
        Usage("network " + networkName + " cannot be used: expected MainNet, TestNet or DevNet");
    } catch (const std::invalid_argument& error) {
        Usage(error.what());
    }
    zorveksdk::provider::ZorvekProvider provider(config);
    try {
        return provider.GetAccount(*address).get().String();
    } catch (const std::exception& error) {
        throw Failure{ExitFailed, error.what()};
    }
}

// Returns the text instead of printing it. main has already checked the name, which is why the
// last line needs no test.
std::string Run(const std::string& name, const std::vector<std::string>& args) {
    if (name == "address") {
        ExpectCount(name, args, 1);
        return LoadWallet(args[0]).GetAccount().Address().Bech32();
    }
    if (name == "pubkey") {
        ExpectCount(name, args, 1);
        return StringExtensions::ToHex(LoadWallet(args[0]).GetPublicKey());
    }
    if (name == "sign") {
        ExpectCount(name, args, 2);
        // Decoded before the key is loaded, so bad hex is reported without prompting for a secret.
        auto data = HexArgument("data", args[1]);
        return LoadWallet(args[0]).Sign(data);
    }
    if (name == "derive") {
        return RunDerive(args);
    }
    if (name == "bech32") {
        return RunBech32(args);
    }
    return RunAccount(args);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "zorvek: no command; see zorvek --help\n";
        return ExitUsage;
    }
    std::string name = args.front();
    args.erase(args.begin());
    if (name == "--help" || name == "-h" || name == "help") {
        PrintMainHelp();
        return ExitOk;
    }
    // Comes before the help check, so PrintCommandHelp and Run see only names from the table.
    if (Commands.find(name) == Commands.end()) {
        std::cerr << "zorvek: unknown command \"" << name << "\"; see zorvek --help\n";
        return ExitUsage;
    }
    // Checked before Run, so asking for help never reads a secret or contacts the network.
    if (WantsHelp(args)) {
        PrintCommandHelp(name);
        return ExitOk;
    }
    try {
        // Run finishes before its result is written, so a command that fails leaves standard
        // output empty.
        std::cout << Run(name, args) << "\n";
        return ExitOk;
    } catch (const Failure& failure) {
        std::cerr << "zorvek: " << failure.message << "\n";
        return failure.status;
    } catch (const std::exception& error) {
        std::cerr << "zorvek: " << error.what() << "\n";
        return ExitFailed;
    }
}
