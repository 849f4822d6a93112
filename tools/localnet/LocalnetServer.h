#pragma once
// brisko-localnet in one object: the game server, the chain API and the chain node, each on its own
// loopback listener, over one SQLite data file. Tests start it on port 0 and read the chosen ports.

#include "localnet/Database.h"
#include "localnet/GameStore.h"
#include "localnet/HttpServer.h"
#include "localnet/Ledger.h"
#include "localnet/LocalnetAdmin.h"
#include "localnet/LocalnetOptions.h"

#include <memory>

namespace Brisko::Localnet {

class GameServer;
class ChainApi;
class ChainNode;
class ShopDesk;

class LocalnetServer {
public:
    // Body caps: the game server's forms are small; a transaction with twenty contracts and messages is not.
    static constexpr size_t MaxFormBytes = 64 * 1024;
    static constexpr size_t MaxRequestBytes = 1 << 20;

    explicit LocalnetServer(LocalnetOptions options);
    ~LocalnetServer();
    LocalnetServer(const LocalnetServer&) = delete;
    LocalnetServer& operator=(const LocalnetServer&) = delete;

    // Opens the data file and starts the three listeners; false (with a logged error) when the host is
    // not loopback, the data file cannot be opened, the owner's share settings are unusable or a port
    // cannot be bound.
    bool Start();
    // Stops the listeners and waits for their threads; safe to call twice.
    void Stop();
    bool Running() const { return _running; }

    int GamePort() const { return _gamePort; }
    int ApiPort() const { return _apiPort; }
    int NodePort() const { return _nodePort; }
    const LocalnetOptions& Options() const { return _options; }

    // Direct admin access while running (after Start()).
    LocalnetAdmin& Admin() { return *_admin; }

private:
    bool Listen(int requestedPort, int& chosenPort, const char* name, size_t maxBodyBytes,
                HttpHandler handler);
    HttpReply GameRequest(const HttpRequest& request);
    HttpReply ApiRequest(const HttpRequest& request);
    HttpReply NodeRequest(const HttpRequest& request);

    LocalnetOptions _options;
    std::unique_ptr<Database> _db;
    std::unique_ptr<GameStore> _store;
    std::unique_ptr<Ledger> _ledger;
    std::unique_ptr<LocalnetAdmin> _admin;
    std::unique_ptr<GameServer> _game;
    std::unique_ptr<ChainApi> _api;
    std::unique_ptr<ChainNode> _node;
    std::unique_ptr<ShopDesk> _shop;
    std::unique_ptr<HttpServer> _http;
    int _gamePort = 0;
    int _apiPort = 0;
    int _nodePort = 0;
    bool _running = false;
};

}  // namespace Brisko::Localnet
