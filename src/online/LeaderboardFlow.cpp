#include "online/LeaderboardFlow.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlineSession.h"
#include "online/ReplyGrammar.h"

namespace Brisko::Game::Logic::Online {

LeaderboardFlow::LeaderboardFlow() {
    _rows.fill(std::string(Placeholder));
}

LeaderboardFlow::~LeaderboardFlow() {
    _request.Stop();
}

void LeaderboardFlow::Show() {
    _request.Stop();
    _rows.fill(std::string(Placeholder));
    _prizePool.clear();
    // Offline, the board says so and asks again once the server is back.
    _backOnline = OnlineSession::OnOfflineChanged().Subscribe([this](bool offline) {
        if (!offline) {
            Show();
        }
    });
    if (OnlineSession::Offline()) {
        _prizePool = std::string(OnlineSession::LeaderboardOfflineText);
        OnChanged.Invoke();
        return;
    }
    OnChanged.Invoke();
    _request = Engine::Runtime::Current().Routines().Start(checkHLA1Co(), this);
}

void LeaderboardFlow::Hide() {
    _request.Stop();
    _backOnline = {};
}

Engine::Routine<> LeaderboardFlow::checkHLA1Co() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Leaderboard()};
    if (reply.transportFailed) {
        co_return;
    }
    Engine::Log::Debug(reply.text);
    std::optional<LeaderboardReply> board = ReplyGrammar::ReadLeaderboard(reply.text);
    if (!board) {
        co_return;
    }
    _prizePool = "Prize pool: " + board->prizePool;
    for (size_t i = 0; i < board->rows.size() && i < ShownRows; ++i) {
        if (board->rows[i]) {
            _rows[i] = ReplyGrammar::FormatRow(static_cast<int>(i) + 1, *board->rows[i]);
        }
    }
    OnChanged.Invoke();
}

}  // namespace Brisko::Game::Logic::Online
