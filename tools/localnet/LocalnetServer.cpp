/*
 * Runs the game server, chain API and chain node as three listeners of one HttpServer over a
 * shared database. Start builds the store, the ledger and the services on top of them, binds the
 * three ports and only then starts serving. Each request goes to the routing method of its
 * listener, which checks path and method and hands the body or id to a service; the service's
 * reply is turned into an HttpReply. Unknown paths give 404, known ones with the wrong method 405.
 * Stop takes down the HTTP side only.
 */
#include "localnet/LocalnetServer.h"

#include "engine/base/Log.h"
#include "localnet/ChainApi.h"
#include "localnet/ChainNode.h"
#include "localnet/GameServer.h"
#include "localnet/ShopDesk.h"

#include <algorithm>

namespace Brisko::Localnet {

namespace {

constexpr const char* JsonType = "application/json; charset=utf-8";

HttpReply Text(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpReply JsonHttp(const JsonReply& reply) {
    HttpReply out;
    out.status = reply.status;
    out.contentType = JsonType;
    out.body = reply.body;
    return out;
}

// The known path with the wrong method is 405, anything else unknown 404.
HttpReply NotRouted(bool knownPath) {
    return knownPath ? Text(405, "method not allowed") : Text(404, "not found");
}

}  // namespace

LocalnetServer::LocalnetServer(LocalnetOptions options) : _options(std::move(options)) {}

// Stops the listeners while the services that their handlers point to still exist.
LocalnetServer::~LocalnetServer() {
    Stop();
}

// Calling it on a running server does nothing and reports success. Each failure is logged and
// returns false with _running still false.
bool LocalnetServer::Start() {
    if (_running) {
        return true;
    }
    // Checked first, so a refused host leaves no data folder or file behind.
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
    // The order matters: each object takes references to ones made before it, starting from the
    // database. Store and ledger share one clock, so their times agree.
    _store = std::make_unique<GameStore>(*_db, _options.clock);
    _ledger = std::make_unique<Ledger>(*_db, _options.clock);
    _admin = std::make_unique<LocalnetAdmin>(*_store, *_ledger);
    _api = std::make_unique<ChainApi>(*_ledger);
    _node = std::make_unique<ChainNode>(*_ledger);
    std::string shopError;
    _shop =
        ShopDesk::Create(*_db, *_store, *_ledger, *_node,
                         ShopSettings{_options.shopAddress, _options.shopOwnerAddress, _options.shopKeyHex,
                                      _options.buyerAddress, _options.buyerPrice, _options.buyerOwnerAddress},
                         shopError);
    // No listener exists yet at this point, so there is nothing to stop.
    if (!_shop) {
        Engine::Log::Error(shopError);
        return false;
    }
    _game = std::make_unique<GameServer>(*_store, *_ledger, *_shop);

    _http = std::make_unique<HttpServer>(_options.http);
    // The handlers capture this and use _game, _api and _node, which must therefore exist before
    // serving starts. Only the game listener supplies the first function, answered by
    // GameServer::Lane; the other two pass none.
    HttpHandler game{[this](const HttpRequest& request) { return _game->Lane(request.path, request.body); },
                     [this](const HttpRequest& request) { return GameRequest(request); }};
    HttpHandler api{nullptr, [this](const HttpRequest& request) { return ApiRequest(request); }};
    HttpHandler node{nullptr, [this](const HttpRequest& request) { return NodeRequest(request); }};
    // Binding stops at the first failure, and Stop then drops the ports already bound, so the
    // server never runs with only some of its listeners.
    if (!Listen(_options.gamePort, _gamePort, "game server", MaxFormBytes, std::move(game)) ||
        !Listen(_options.apiPort, _apiPort, "chain API", MaxFormBytes, std::move(api)) ||
        !Listen(_options.nodePort, _nodePort, "chain node", MaxRequestBytes, std::move(node))) {
        Stop();
        return false;
    }
    _http->Start();
    _running = true;
    Engine::Log::DebugFormat(
        "brisko-localnet on {0}: game server {1}, chain API {2}, chain node {3}; data {4}", _options.host,
        _gamePort, _apiPort, _nodePort, _options.DatabaseFile().string());
    return true;
}

bool LocalnetServer::Listen(int requestedPort, int& chosenPort, const char* name, size_t maxBodyBytes,
                            HttpHandler handler) {
    HttpLimits limits = _options.limits;
    // The options can lower a listener's body cap but not raise it: with a listener maximum of
    // 4000, a configured 1000 gives 1000 and a configured 8000 gives 4000.
    limits.maxBodyBytes = std::min(limits.maxBodyBytes, maxBodyBytes);
    std::string error;
    std::optional<int> port = _http->Listen(_options.host, requestedPort, limits, std::move(handler), error);
    if (!port) {
        Engine::Log::ErrorFormat("Unable to bind the {0} to {1}:{2}: {3}", name, _options.host, requestedPort,
                                 error);
        chosenPort = 0;
        return false;
    }
    // Differs from the requested port when that was 0 and a free one was picked.
    chosenPort = *port;
    return true;
}

HttpReply LocalnetServer::GameRequest(const HttpRequest& request) {
    constexpr std::string_view Prefix = "/connect/";
    const std::string_view path = request.path;
    for (const char* script : {"versions.php", "conAH.php", "pms_AH.php"}) {
        // The prefix test comes first because the second substr would throw on a path shorter than
        // the prefix. The script name must match to the end and in its case.
        if (path.substr(0, Prefix.size()) == Prefix && path.substr(Prefix.size()) == script) {
            if (request.method != "POST") {
                return NotRouted(true);
            }
            TextReply reply = _game->Handle(script, request.body);
            return Text(reply.status, std::move(reply.body));
        }
    }
    return NotRouted(false);
}

HttpReply LocalnetServer::ApiRequest(const HttpRequest& request) {
    const std::string_view path = request.path;
    for (std::string_view prefix : {"/address/", "/assets/"}) {
        // The rest of the path must be a single segment: "/address/abc" matches, while
        // "/address/abc/nonce" gives 404 for any method. The prefix is compared first, so the
        // search starts within the path.
        if (path.substr(0, prefix.size()) != prefix ||
            path.find('/', prefix.size()) != std::string_view::npos) {
            continue;
        }
        if (request.method != "GET") {
            return NotRouted(true);
        }
        const std::string id(path.substr(prefix.size()));
        return JsonHttp(prefix == "/address/" ? _api->GetAccount(id) : _api->GetAsset(id));
    }
    return NotRouted(false);
}

HttpReply LocalnetServer::NodeRequest(const HttpRequest& request) {
    const std::string_view path = request.path;
    using Call = JsonReply (ChainNode::*)(std::string_view);
    // Holds member function pointers, so a new POST route with the same signature needs only
    // another row. Paths are compared whole, and a trailing slash gives 404.
    const std::pair<std::string_view, Call> routes[] = {{"/transaction/send", &ChainNode::Send},
                                                        {"/transaction/decode", &ChainNode::Decode},
                                                        {"/transaction/broadcast", &ChainNode::Broadcast}};
    for (const auto& [route, call] : routes) {
        if (path == route) {
            // The node is dereferenced first because unique_ptr has no ->* operator.
            return request.method == "POST" ? JsonHttp(((*_node).*call)(request.body)) : NotRouted(true);
        }
    }
    return NotRouted(false);
}

// Can be called repeatedly, and before _http was ever created, as the destructor does after an
// early failure in Start. The database, the store and the ledger stay in place.
void LocalnetServer::Stop() {
    if (_http) {
        _http->Stop();
        _http.reset();
    }
    _running = false;
}

}  // namespace Brisko::Localnet
