#pragma once
// Sends game-server requests over the engine's HTTP client: form posts to the script below the configured
// base URL, every field URL-encoded in order, ended by the settings' timeouts. A routine awaits the reply:
//
//   GameServerReply reply = co_await GameServerCall{GameServerRequest::Login()};
//   if (reply.transportFailed) { ...show the failure message... }
//
// A request fails (transportFailed) on a network error, a timeout, a refused URL, or an HTTP status of 400
// and above; a failed request never yields a reply text.

#include "engine/net/HttpResponse.h"
#include "engine/net/WaitForHttp.h"
#include "online/GameServerRequest.h"

#include <coroutine>
#include <memory>
#include <string>

namespace Engine {
class HttpClient;
class HttpOperation;
}  // namespace Engine

namespace Brisko::Game::Logic::Online {

struct GameServerReply {
    bool transportFailed = true;
    // The reply body; empty when the request failed.
    std::string text;
    Engine::HttpResponse response;
};

class GameServer {
public:
    // The runtime's HTTP client; a runtime without one gets a client with the settings' limits.
    static Engine::HttpClient& Client();
    // Starts the POST; the operation completes on the main thread.
    static std::shared_ptr<Engine::HttpOperation> Post(const GameServerRequest& request);
    // How a finished operation reads as a reply (logs a failure with the operation code).
    static GameServerReply ToReply(const std::string& operation, const Engine::HttpResponse& response);
};

// Awaitable: starts the request when constructed, resumes the routine with the reply.
class GameServerCall {
public:
    explicit GameServerCall(const GameServerRequest& request);

    bool await_ready() const { return _wait.await_ready(); }
    void await_suspend(std::coroutine_handle<> handle) const { _wait.await_suspend(handle); }
    GameServerReply await_resume() const { return GameServer::ToReply(_operation, _wait.await_resume()); }

private:
    std::string _operation;
    Engine::WaitForHttp _wait;
};

}  // namespace Brisko::Game::Logic::Online
