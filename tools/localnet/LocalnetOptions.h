#pragma once

#include "localnet/HttpServer.h"
#include "localnet/UnixTime.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Brisko::Localnet {

struct LocalnetOptions {
    static constexpr int DefaultGamePort = 18780;
    static constexpr int DefaultApiPort = 18781;
    static constexpr int DefaultNodePort = 18782;
    static constexpr const char* DatabaseFileName = "localnet.sqlite3";

    // Only loopback addresses are accepted; the stand-in servers are for one machine.
    std::string host = "127.0.0.1";
    // 0 picks a free port; the chosen ports are reported by the server after Start().
    int gamePort = DefaultGamePort;
    int apiPort = DefaultApiPort;
    int nodePort = DefaultNodePort;
    std::filesystem::path dataDir = DefaultDataDir();
    // Receiver of shop payments; "525" answers "success" only for payments to it. The key's address when
    // only the key is given.
    std::optional<std::string> shopAddress;
    // With both, the server pays the owner's share of each confirmed purchase from the shop account (the
    // account of this private key, 64 hexadecimal characters) to the owner.
    std::optional<std::string> shopOwnerAddress;
    std::optional<std::string> shopKeyHex;
    // Buyer's receiving address with its one price (whole ZVQ including the fee), and the owner its share
    // goes to (paid with the shop account's key).
    std::optional<std::string> buyerAddress;
    std::optional<std::int64_t> buyerPrice;
    std::optional<std::string> buyerOwnerAddress;
    // Threads and queues of the listeners, and the deadlines and caps of every request (the body cap is
    // each listener's own).
    HttpServerOptions http;
    HttpLimits limits;
    // Stored times and everything that expires go by this clock.
    UnixClock clock = UnixTimeSeconds;

    // $XDG_DATA_HOME/brisko-localnet, else ~/.local/share/brisko-localnet.
    static std::filesystem::path DefaultDataDir();
    static bool IsLoopbackHost(const std::string& host);
    std::filesystem::path DatabaseFile() const { return dataDir / DatabaseFileName; }
    // Creates the data folder when missing, for its owner only (the file holds password hashes).
    // An existing folder keeps its permissions. False with `error` set when it cannot be made.
    bool PrepareDataDir(std::string& error) const;
};

}  // namespace Brisko::Localnet
