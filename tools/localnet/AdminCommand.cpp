/*
 * Turns a command line into either a running local server or one operation on its data file. The
 * arguments are first split into a command, plain words and options; "serve" then starts the
 * server and blocks until a stop signal, while the other commands open the database directly,
 * without talking to a server process. Output and errors go to the streams the caller passes in,
 * and the result is meant as an exit status: 0 for success, 1 when the work itself fails, 2 when
 * the command line or the settings file is rejected.
 */
#include "localnet/AdminCommand.h"

#include "engine/base/Log.h"
#include "localnet/LocalnetAdmin.h"
#include "localnet/LocalnetServer.h"
#include "localnet/TokenAmount.h"

#include <pthread.h>
#include <csignal>
#include <ctime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace Brisko::Localnet {

namespace {

// Accepts a text only if all of it is one decimal integer. from_chars skips no spaces and takes no
// plus sign, so " 5", "+5" and "12x" are refused while "-3" is accepted. A number too large for 64
// bits sets ec and is refused as well.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Formats seconds since 1970 as UTC, so 0 gives 1970-01-01T00:00:00Z. gmtime_r fills the local tm
// and not a shared static one.
std::string UtcTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The command is empty if no plain word was given. Options are keyed by their full name with the
// leading dashes, e.g. "--data-dir".
struct Parsed {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool help = false;
};

// Options take a value ("--data-dir DIR" or "--data-dir=DIR"); --help takes none.
std::optional<Parsed> Parse(const std::vector<std::string>& args, std::ostream& err) {
    // An option must be listed here to be accepted. One that concerns only the server also belongs
    // in the list in AdminCommand::Run, or the admin commands would silently ignore it.
    static const char* const Known[] = {"--game-port",    "--api-port", "--node-port", "--data-dir",
                                        "--shop-address", "--host",     "--settings"};
    Parsed parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Parsing goes on after the help flag, so an unknown option later in the line still makes
        // the whole parse fail.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        // Only a double dash marks an option. A word such as "-1" therefore stays an ordinary
        // argument and can reach ParseInteger as a negative number.
        if (arg.rfind("--", 0) == 0) {
            std::string name = arg;
            std::optional<std::string> value;
            // Splits at the first equals sign, so "--data-dir=a=b" has the value "a=b", and
            // "--data-dir=" has an empty value, which is not the same as a missing one.
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            bool known = false;
            for (const char* k : Known) {
                known = known || name == k;
            }
            if (!known) {
                err << "Unknown option " << name << "\n";
                return std::nullopt;
            }
            if (!value) {
                if (i + 1 >= args.size()) {
                    err << "Option " << name << " needs a value\n";
                    return std::nullopt;
                }
                // Takes the next argument whatever it looks like, even one that starts with
                // dashes. Advancing i keeps the loop from reading it again as a word of its own.
                value = args[++i];
            }
            // When an option is repeated, the last value wins.
            parsed.options[name] = *value;
            continue;
        }
        // The first plain word is the command, wherever it stands, so options may come before it.
        if (parsed.command.empty()) {
            parsed.command = arg;
        } else {
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

// Leaves port untouched and succeeds when the option is absent, which keeps the default from
// LocalnetOptions. It returns false only after it has written an error.
bool ReadPort(const Parsed& parsed, const char* name, int& port, std::ostream& err) {
    auto it = parsed.options.find(name);
    if (it == parsed.options.end()) {
        return true;
    }
    auto value = ParseInteger(it->second);
    // The range is checked on the 64-bit value before it is narrowed to int; 70000 is refused, and
    // 0 is allowed as the request for a free port.
    if (!value || *value < 0 || *value > 65535) {
        err << "Invalid port for " << name << ": " << it->second << "\n";
        return false;
    }
    port = static_cast<int>(*value);
    return true;
}

// The server's own settings file:
//   {"shop": {"toAddress", "toAddressOwner", "privateKey"}, "buyer": {"toAddress", "toAddressOwner",
//   "price"}}
bool ReadSettings(const std::string& path, LocalnetOptions& options, std::ostream& err) {
    // Copies the file's values straight into options as it goes. After a failure some of them may
    // already be set, so the caller must give up and not use options.
    std::ifstream file(path);
    if (!file) {
        err << "Unable to read the settings file " << path << "\n";
        return false;
    }
    // With exceptions switched off, malformed JSON gives a discarded value. That is not an object,
    // so the check below reports it.
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    // Always returns false, so that a caller can report a problem and leave in one statement.
    const auto fail = [&](const std::string& problem) {
        err << path << ": " << problem << "\n";
        return false;
    };
    if (!settings.is_object()) {
        return fail("expected a JSON object");
    }
    using Texts = std::map<std::string, std::optional<std::string>*>;
    // Maps each accepted name to the option it fills. A new text setting needs only an entry here;
    // the pointers refer to the caller's options, which outlive this call.
    const std::map<std::string, Texts> sections = {
        {"shop",
         {{"toAddress", &options.shopAddress},
          {"toAddressOwner", &options.shopOwnerAddress},
          {"privateKey", &options.shopKeyHex}}},
        {"buyer", {{"toAddress", &options.buyerAddress}, {"toAddressOwner", &options.buyerOwnerAddress}}}};
    // Unknown sections and members are errors, so a misspelt name is reported by its name and does
    // not quietly leave a default in place.
    for (const auto& [key, value] : settings.items()) {
        auto section = sections.find(key);
        if (section == sections.end()) {
            return fail("unknown member " + key);
        }
        if (!value.is_object()) {
            return fail(key + ": expected an object");
        }
        for (const auto& [name, member] : value.items()) {
            const std::string where = key + "." + name;
            // The price is a number and so does not fit the table of texts; it has to be handled
            // before the lookup, which would call it unknown.
            if (key == "buyer" && name == "price") {
                // Refuses 2.5 and a quoted "5" alike. Neither is rounded or converted.
                if (!member.is_number_integer()) {
                    return fail(where + ": expected whole ZVQ");
                }
                options.buyerPrice = member.get<std::int64_t>();
                continue;
            }
            auto text = section->second.find(name);
            if (text == section->second.end()) {
                return fail(key + ": unknown member " + name);
            }
            if (!member.is_string()) {
                return fail(where + ": expected a text");
            }
            *text->second = member.get<std::string>();
        }
    }
    return true;
}

// Takes its own copy of the options and fills it in layers: defaults, then ports, then the
// settings file, then the remaining command-line options. It returns only when the server could
// not be started or has been stopped.
int Serve(const Parsed& parsed, LocalnetOptions options, std::ostream& out, std::ostream& err) {
    if (!ReadPort(parsed, "--game-port", options.gamePort, err) ||
        !ReadPort(parsed, "--api-port", options.apiPort, err) ||
        !ReadPort(parsed, "--node-port", options.nodePort, err)) {
        return 2;
    }
    if (auto it = parsed.options.find("--settings");
        it != parsed.options.end() && !ReadSettings(it->second, options, err)) {
        return 2;
    }
    // Applied after the settings file, so an address on the command line replaces the one from the
    // file.
    if (auto it = parsed.options.find("--shop-address"); it != parsed.options.end()) {
        options.shopAddress = it->second;
    }
    if (auto it = parsed.options.find("--host"); it != parsed.options.end()) {
        options.host = it->second;
    }
    // Block the stop signals before any server thread exists, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // New threads inherit this mask, which is why it has to be set before the server is
    // constructed and started. A signal that arrives during start-up stays pending and is picked
    // up by sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    LocalnetServer server(options);
    if (!server.Start()) {
        err << "brisko-localnet could not start (see the log above)\n";
        return 1;
    }
    // The ports are asked of the server, since an option of 0 does not tell which port was taken.
    // The flush lets a program reading this through a pipe see the addresses now; otherwise they
    // could sit in the buffer while sigwait blocks.
    out << "game server: http://" << options.host << ":" << server.GamePort() << "/connect/\n"
        << "chain API: http://" << options.host << ":" << server.ApiPort() << "\n"
        << "chain node: http://" << options.host << ":" << server.NodePort() << "\n"
        << "data: " << options.DatabaseFile().string() << "\n"
        << std::flush;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    Engine::Log::DebugFormat("brisko-localnet stopping on signal {0}", signal);
    server.Stop();
    // Written only after Stop has returned, so a reader can take it as the end of the shutdown.
    out << "stopped\n" << std::flush;
    return 0;
}

// Messages come from transaction data: show control characters escaped, not raw on the terminal.
std::string Printable(const std::string& text) {
    // The quote and the backslash are escaped too, because the result is printed between quotes: a
    // line feed becomes \x0a and a quote \x22. Bytes from 128 up pass unchanged, which keeps UTF-8
    // text readable.
    std::string out;
    for (char c : text) {
        // Plain char may be signed. Without the cast, a UTF-8 byte such as 0xC3 could be negative
        // and would count as less than 32.
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Prints one record as one line of tab-separated fields. The "to" field repeats for each transfer,
// and message and reason appear only if they are not empty, so a reader must go by the field names
// and not by position.
void PrintTransaction(const TransactionRecord& record, Ledger& ledger, std::ostream& out) {
    // Amounts are stored in a token's smallest unit and need its precision to be shown. For a
    // token the ledger does not know, the precision is taken as 0, so the raw number of units
    // appears.
    auto format = [&](std::int64_t amount, const std::string& token) {
        auto info = ledger.FindToken(token);
        return TokenAmount::Format(amount, info ? info->precision : 0) + " " + token;
    };
    out << record.tx.hash << "\t" << record.status << "\tblock " << record.block << "\t"
        << UtcTime(record.createdAt) << "\tfrom " << record.tx.sender << "\tnonce " << record.tx.nonce
        << "\tfee " << format(record.tx.feeAmount, record.tx.feeToken);
    for (const TransferRecord& transfer : record.tx.transfers) {
        out << "\tto " << transfer.receiver << " " << format(transfer.amount, transfer.token);
    }
    if (!record.tx.message.empty()) {
        out << "\tmessage \"" << Printable(record.tx.message) << "\"";
    }
    if (!record.reason.empty()) {
        out << "\treason \"" << Printable(record.reason) << "\"";
    }
    out << "\n";
}

// The data file's size on disk (with its write-ahead log) and the rows of every table.
void PrintStats(Database& db, std::ostream& out) {
    // Uses the overload that reports through ec and does not throw. A missing file counts as 0
    // bytes, which is normal for the log when SQLite has none at the moment.
    auto size = [](const std::filesystem::path& file) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        return ec ? std::uintmax_t{0} : bytes;
    };
    const std::filesystem::path& file = db.File();
    // SQLite names the write-ahead log after the data file with "-wal" appended.
    out << "data file " << file.string() << "\n"
        << "size " << size(file) << " bytes, write-ahead log " << size(file.string() + "-wal") << " bytes\n";
    std::vector<std::string> tables;
    // Names are collected first and counted afterwards, so the counting loop does not run inside
    // the schema query. The schema also lists internal tables such as sqlite_sequence where they
    // exist.
    auto names = db.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    while (names.Step()) {
        tables.push_back(names.Text(0));
    }
    for (const std::string& table : tables) {
        // The names come from the schema itself; quoted as identifiers all the same.
        auto count = db.Prepare("SELECT COUNT(*) FROM \"" + table + "\"");
        out << table << " " << (count.Step() ? count.Int(0) : 0) << "\n";
    }
}

// Runs one command against the data file. The command name is checked before the data folder is
// prepared, so a misspelt command does not touch the disk. The number of arguments is checked in
// each branch, after the database has been opened.
int Admin(const Parsed& parsed, const LocalnetOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& command = parsed.command;
    const auto& args = parsed.positional;
    auto needs = [&](size_t min, size_t max) {
        if (args.size() < min || args.size() > max) {
            err << "Wrong number of arguments for " << command << "\n" << AdminCommand::Usage();
            return false;
        }
        return true;
    };
    // Each name needs a branch below. The exception is "balance", which is whatever remains at the
    // end, so a name added here without a branch would be run as a balance query.
    static const char* const Commands[] = {"mint",          "set-round",  "set-round-marker", "maintenance",
                                           "force-pending", "prize-pool", "outbox",           "transactions",
                                           "balance",       "stats"};
    bool known = false;
    for (const char* c : Commands) {
        known = known || command == c;
    }
    if (!known) {
        err << "Unknown command " << command << "\n" << AdminCommand::Usage();
        return 2;
    }

    std::string error;
    if (!options.PrepareDataDir(error)) {
        err << error << "\n";
        return 1;
    }
    std::unique_ptr<Database> db;
    // The constructor reports a file it cannot open by throwing; here that becomes an error line
    // and status 1.
    try {
        db = std::make_unique<Database>(options.DatabaseFile());
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    // The store and the ledger work on the same database object. Being declared after db, they are
    // destroyed before it.
    GameStore store(*db);
    Ledger ledger(*db);
    LocalnetAdmin admin(store, ledger);

    // Maps a result to a stream and an exit status: success goes to out with 0, a refusal to err
    // with 1.
    auto report = [&](const AdminResult& result) {
        (result.ok ? out : err) << result.message << "\n";
        return result.ok ? 0 : 1;
    };
    auto integerArgument = [&](const std::string& text) -> std::optional<std::int64_t> {
        auto value = ParseInteger(text);
        if (!value) {
            err << "Not an integer: " << text << "\n";
        }
        return value;
    };

    if (command == "mint") {
        if (!needs(3, 3)) {
            return 2;
        }
        // The amount is passed on as text, because turning 2.5 into units depends on the token.
        return report(admin.Mint(args[0], args[1], args[2]));
    }
    // Must come before the integer branch below, which would refuse "always" as not an integer.
    // Other forms of force-pending fall through to that branch.
    if (command == "force-pending" && args.size() == 1 && args[0] == "always") {
        return report(admin.SetForcedPendingForever());
    }
    if (command == "set-round" || command == "set-round-marker" || command == "force-pending") {
        if (!needs(1, 1)) {
            return 2;
        }
        auto value = integerArgument(args[0]);
        if (!value) {
            return 2;
        }
        if (command == "set-round") {
            return report(admin.SetRound(*value));
        }
        if (command == "set-round-marker") {
            return report(admin.SetRoundMarker(*value));
        }
        return report(admin.SetForcedPending(*value));
    }
    if (command == "maintenance") {
        // The count is tested first, so args[0] is read only when it exists.
        if (!needs(1, 1) || (args[0] != "on" && args[0] != "off")) {
            err << "Usage: brisko-localnet maintenance on|off\n";
            return 2;
        }
        return report(admin.SetMaintenance(args[0] == "on"));
    }
    if (command == "prize-pool") {
        if (!needs(1, 1)) {
            return 2;
        }
        return report(admin.SetPrizePool(args[0]));
    }
    if (command == "outbox") {
        if (!needs(0, 1)) {
            return 2;
        }
        // Without an argument the filter is empty and is passed as nullopt, not as an empty
        // address.
        for (const OutboxMessage& message :
             admin.Outbox(args.empty() ? std::nullopt : std::optional(args[0]))) {
            out << UtcTime(message.createdAt) << "\t" << message.email << "\t" << message.code << "\t"
                << message.subject << "\n";
        }
        return 0;
    }
    if (command == "transactions") {
        if (!needs(0, 0)) {
            return 2;
        }
        for (const TransactionRecord& record : admin.Transactions()) {
            PrintTransaction(record, ledger, out);
        }
        return 0;
    }
    if (command == "stats") {
        if (!needs(0, 0)) {
            return 2;
        }
        PrintStats(*db, out);
        return 0;
    }
    // balance <address>
    if (!needs(1, 1)) {
        return 2;
    }
    // Doubles as the check of the address: no nonce means the address was not valid, so the loop
    // below runs only for a valid one.
    auto nonce = admin.Nonce(args[0]);
    if (!nonce) {
        err << "Invalid address " << args[0] << "\n";
        return 1;
    }
    out << "nonce " << *nonce << "\n";
    // Goes through the tokens the ledger knows, not those the address holds, so a token without a
    // balance is still listed.
    for (const TokenInfo& token : ledger.Tokens()) {
        out << token.id << " "
            << TokenAmount::Format(admin.Balance(args[0], token.id).value_or(0), token.precision) << "\n";
    }
    return 0;
}

}  // namespace

// Goes to out when help was asked for and to err after a mistake. The default ports and folder are
// written out by hand in this text, so a change to the real defaults must be repeated here.
std::string AdminCommand::Usage() {
    return "Usage: brisko-localnet <command> [options]\n"
           "\n"
           "  serve [--game-port N] [--api-port N] [--node-port N] [--data-dir DIR] [--shop-address ADDR]\n"
           "        [--settings FILE]\n"
           "        Serve the game server (default port 18780), the chain API (18781) and the chain node\n"
           "        (18782) on 127.0.0.1 until SIGTERM or SIGINT. Port 0 picks a free port. The settings\n"
           "        file names the shop: {\"shop\": {\"toAddress\", \"toAddressOwner\", \"privateKey\"}};\n"
           "        with the owner and the key the server pays the owner's share of each purchase.\n"
           "  mint <address> <token> <amount>   Add tokens (ZRV, ZVQ-2U7V, RUXO-3EX7) to an address;\n"
           "                                    the amount is in tokens, e.g. 166 or 2.5.\n"
           "  set-round <n>                     Set the round the version check reports.\n"
           "  set-round-marker <n>              Set the round marker of the balance-and-round reply.\n"
           "  maintenance on|off                Switch the version check to maintenance.\n"
           "  force-pending <n>|always          Answer the next n (or every) payment confirmations\n"
           "                                    \"pending\"; 0 ends it.\n"
           "  prize-pool <text>                 Set the leaderboard's prize-pool text.\n"
           "  outbox [email]                    Show the mailed verification codes.\n"
           "  transactions                      List the transactions the node applied or refused.\n"
           "  balance <address>                 Show an address's nonce and balances.\n"
           "  stats                             Show the data file's size and the rows of each table.\n"
           "\n"
           "Every command accepts --data-dir DIR (default $XDG_DATA_HOME/brisko-localnet or\n"
           "~/.local/share/brisko-localnet). Admin commands work on the data file while serve runs.\n";
}

// Settles everything that needs no server or database first: parse errors, help, a missing command
// and the data folder. Only then does it hand over to Serve or Admin, which share the options
// built here.
int AdminCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = Parse(args, err);
    if (!parsed) {
        err << Usage();
        return 2;
    }
    // Help wins over whatever command was given, so "mint --help" prints the usage without
    // checking mint's arguments.
    if (parsed->help || parsed->command == "help") {
        out << Usage();
        return 0;
    }
    if (parsed->command.empty()) {
        err << Usage();
        return 2;
    }
    LocalnetOptions options;
    if (auto it = parsed->options.find("--data-dir"); it != parsed->options.end()) {
        // Reached by "--data-dir=" or an empty argument, for instance from an unset shell
        // variable. Refusing it keeps such a slip from being taken as a choice of folder.
        if (it->second.empty()) {
            err << "--data-dir needs a folder\n";
            return 2;
        }
        options.dataDir = it->second;
    }
    if (parsed->command == "serve") {
        if (!parsed->positional.empty()) {
            err << "serve takes no arguments\n" << Usage();
            return 2;
        }
        return Serve(*parsed, options, out, err);
    }
    // An admin command refuses these options because it would otherwise ignore them without a
    // word. "--data-dir" is the one known option left out, as it applies to both kinds of command.
    for (const char* serveOnly :
         {"--game-port", "--api-port", "--node-port", "--shop-address", "--host", "--settings"}) {
        if (parsed->options.count(serveOnly) != 0) {
            err << serveOnly << " applies to serve only\n";
            return 2;
        }
    }
    return Admin(*parsed, options, out, err);
}

}  // namespace Brisko::Localnet
