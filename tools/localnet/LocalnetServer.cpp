#include "localnet/LocalnetServer.h"

#include "engine/base/Log.h"
#include "localnet/ChainApi.h"
#include "localnet/ChainNode.h"
#include "localnet/GameServer.h"

#include <httplib.h>

#include <chrono>

namespace Brisko::Localnet {

namespace {

constexpr const char* TextType = "text/plain; charset=utf-8";
constexpr const char* JsonType = "application/json; charset=utf-8";

void Configure(httplib::Server& server) {
    // SO_REUSEADDR only: a restart may reuse a port in TIME_WAIT, but a second live server on the same
    // port must fail (the library's default, SO_REUSEPORT, would let two share it silently).
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(LocalnetServer::MaxRequestBytes);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_max_count(100);
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                if (ep) {
                    std::rethrow_exception(ep);
                }
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Engine::Log::ErrorFormat("Request {0} failed: {1}", req.path, what);
            res.status = 500;
            res.set_content("internal error", TextType);
        });
}

}  // namespace

LocalnetServer::LocalnetServer(LocalnetOptions options) : _options(std::move(options)) {}

LocalnetServer::~LocalnetServer() {
    Stop();
}

bool LocalnetServer::Start() {
    if (_running) {
        return true;
    }
    if (!LocalnetOptions::IsLoopbackHost(_options.host)) {
        Engine::Log::ErrorFormat("brisko-localnet binds loopback only; refusing host {0}", _options.host);
        return false;
    }
    try {
        std::string error;
        if (!_options.PrepareDataDir(error)) {
            Engine::Log::Error(error);
            return false;
        }
        _db = std::make_unique<Database>(_options.DatabaseFile());
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Unable to open the data file: {0}", e.what());
        return false;
    }
    _store = std::make_unique<GameStore>(*_db);
    _ledger = std::make_unique<Ledger>(*_db);
    _admin = std::make_unique<LocalnetAdmin>(*_store, *_ledger);
    _game = std::make_unique<GameServer>(*_store, *_ledger, _options.shopAddress);
    _api = std::make_unique<ChainApi>(*_ledger);
    _node = std::make_unique<ChainNode>(*_ledger);

    _gameHttp = std::make_unique<httplib::Server>();
    _apiHttp = std::make_unique<httplib::Server>();
    _nodeHttp = std::make_unique<httplib::Server>();
    for (httplib::Server* server : {_gameHttp.get(), _apiHttp.get(), _nodeHttp.get()}) {
        Configure(*server);
    }

    for (const char* script : {"versions.php", "conAH.php", "pms_AH.php"}) {
        _gameHttp->Post(std::string("/connect/") + script,
                        [this, script](const httplib::Request& req, httplib::Response& res) {
                            TextReply reply = _game->Handle(script, req.body);
                            res.status = reply.status;
                            res.set_content(reply.body, TextType);
                        });
    }

    auto sendJson = [](httplib::Response& res, const JsonReply& reply) {
        res.status = reply.status;
        res.set_content(reply.body, JsonType);
    };
    _apiHttp->Get(R"(/address/([^/]*))",
                  [this, sendJson](const httplib::Request& req, httplib::Response& res) {
                      sendJson(res, _api->GetAccount(req.matches[1].str()));
                  });
    _apiHttp->Get(R"(/assets/([^/]*))",
                  [this, sendJson](const httplib::Request& req, httplib::Response& res) {
                      sendJson(res, _api->GetAsset(req.matches[1].str()));
                  });
    _nodeHttp->Post("/transaction/send",
                    [this, sendJson](const httplib::Request& req, httplib::Response& res) {
                        sendJson(res, _node->Send(req.body));
                    });
    _nodeHttp->Post("/transaction/decode",
                    [this, sendJson](const httplib::Request& req, httplib::Response& res) {
                        sendJson(res, _node->Decode(req.body));
                    });
    _nodeHttp->Post("/transaction/broadcast",
                    [this, sendJson](const httplib::Request& req, httplib::Response& res) {
                        sendJson(res, _node->Broadcast(req.body));
                    });

    if (!Listen(*_gameHttp, _options.gamePort, _gamePort, "game server") ||
        !Listen(*_apiHttp, _options.apiPort, _apiPort, "chain API") ||
        !Listen(*_nodeHttp, _options.nodePort, _nodePort, "chain node")) {
        Stop();
        return false;
    }
    for (httplib::Server* server : {_gameHttp.get(), _apiHttp.get(), _nodeHttp.get()}) {
        _threads.emplace_back([server] { server->listen_after_bind(); });
    }
    // stop() only takes effect once a listener runs; wait for all three so Stop() never misses one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (httplib::Server* server : {_gameHttp.get(), _apiHttp.get(), _nodeHttp.get()}) {
        while (!server->is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                Engine::Log::Error("brisko-localnet listeners did not start");
                Stop();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    _running = true;
    Engine::Log::DebugFormat(
        "brisko-localnet on {0}: game server {1}, chain API {2}, chain node {3}; data {4}", _options.host,
        _gamePort, _apiPort, _nodePort, _options.DatabaseFile().string());
    return true;
}

bool LocalnetServer::Listen(httplib::Server& server, int requestedPort, int& chosenPort, const char* name) {
    if (requestedPort < 0 || requestedPort > 65535) {
        Engine::Log::ErrorFormat("Invalid port {0} for the {1}", requestedPort, name);
        return false;
    }
    if (requestedPort == 0) {
        chosenPort = server.bind_to_any_port(_options.host);
    } else {
        chosenPort = server.bind_to_port(_options.host, requestedPort) ? requestedPort : -1;
    }
    if (chosenPort <= 0) {
        Engine::Log::ErrorFormat("Unable to bind the {0} to {1}:{2}", name, _options.host, requestedPort);
        chosenPort = 0;
        return false;
    }
    return true;
}

void LocalnetServer::Stop() {
    for (httplib::Server* server : {_gameHttp.get(), _apiHttp.get(), _nodeHttp.get()}) {
        if (server != nullptr) {
            server->stop();
        }
    }
    for (std::thread& thread : _threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    _threads.clear();
    _running = false;
}

}  // namespace Brisko::Localnet
