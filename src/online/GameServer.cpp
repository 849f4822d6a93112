/*
 * Turns a GameServerRequest into a form post and its outcome into a GameServerReply.
 * GameServerCall posts on construction and, when the routine resumes, passes the response through
 * ToReply, which decides whether it counts as failed.
 */
#include "online/GameServer.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "online/OnlineSettings.h"

namespace Brisko::Game::Logic::Online {

Engine::HttpClient& GameServer::Client() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Created on first use with the settings of that moment; a client the runtime already has is
    // used unchanged.
    if (runtime.Http() == nullptr) {
        runtime.SetHttp(std::make_shared<Engine::HttpClient>(OnlineSettings::Current().Http()));
    }
    return *runtime.Http();
}

std::shared_ptr<Engine::HttpOperation> GameServer::Post(const GameServerRequest& request) {
    std::string url = OnlineSettings::Current().ScriptUrl(request.Script());
    if (url.empty()) {
        Engine::Log::ErrorFormat("Game server request {0} not sent: no game server is configured",
                                 request.Operation());
        return nullptr;
    }
    return Client().PostForm(std::move(url), request.FormFields());
}

GameServerReply GameServer::ToReply(const std::string& operation, const Engine::HttpResponse& response) {
    // A reply starts out as failed, and only the path past both checks clears that, so an early
    // return needs no flag of its own. The raw response is kept on failure too.
    GameServerReply reply;
    reply.response = response;
    if (response.IsNetworkError()) {
        Engine::Log::WarningFormat("Game server request {0} failed: {1} {2}", operation,
                                   Engine::HttpStatusName(response.status), response.error);
        return reply;
    }
    if (response.IsHttpError()) {
        Engine::Log::WarningFormat("Game server request {0} failed: HTTP status {1}", operation,
                                   response.code);
        return reply;
    }
    reply.transportFailed = false;
    reply.text = response.body;
    return reply;
}

// Copies the operation code because ToReply needs it for its log lines after the request object
// may be gone.
GameServerCall::GameServerCall(const GameServerRequest& request)
    : _operation(request.Operation()), _wait(GameServer::Post(request)) {}

}  // namespace Brisko::Game::Logic::Online
