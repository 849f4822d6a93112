#include "online/LeaderboardFlow.h"

#include "core/Helpers.h"
#include "engine/base/Decimal.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlineSession.h"

namespace Brisko::Game::Logic::Online {

std::optional<LeaderboardEntry> LeaderboardFlow::ReadEntry(int32_t rank, const LeaderboardRow& row) {
    const std::string& player = row.fields[0];
    const std::optional<Engine::Decimal> coins = Engine::Decimal::TryParse(row.fields[1]);
    const std::optional<Engine::Decimal> taps = Engine::Decimal::TryParse(row.fields[2]);
    const std::string& time = row.fields[3];
    // Rows hold players' names: the warning says what is wrong, not what was sent.
    const char* problem = player.empty() ? "no player"
                          : !coins       ? "the coins are not a number"
                          : !taps        ? "the taps are not a number"
                          : time.empty() ? "no play time"
                                         : nullptr;
    if (problem != nullptr) {
        Engine::Log::WarningFormat("Unable to show leaderboard row {0}: {1}", rank, problem);
        return std::nullopt;
    }
    return LeaderboardEntry{rank, player, Utils::Helpers::FormatAmount(*coins),
                            Utils::Helpers::FormatAmount(*taps), time};
}

LeaderboardFlow::LeaderboardFlow() = default;

LeaderboardFlow::~LeaderboardFlow() {
    _request.Stop();
}

void LeaderboardFlow::Show() {
    _request.Stop();
    _rows.fill(std::nullopt);
    _ownRow.reset();
    _pinnedRow.reset();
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
    // Asks from the next frame on: a panel shown and hidden within one frame (popups are built shown, then
    // hidden) sends nothing, so a start that opens no popup sends no request.
    co_await Engine::NextFrame{};
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Leaderboard()};
    if (reply.transportFailed) {
        co_return;
    }
    Engine::Log::Debug(reply.text);
    if (std::optional<LeaderboardReply> board = ReplyGrammar::ReadLeaderboard(reply.text)) {
        Fill(*board);
        OnChanged.Invoke();
    }
}

void LeaderboardFlow::Fill(const LeaderboardReply& board) {
    _prizePool = "Prize pool: " + board.prizePool;
    for (size_t i = 0; i < board.rows.size() && i < ShownRows; ++i) {
        if (board.rows[i]) {
            _rows[i] = ReadEntry(static_cast<int32_t>(i) + 1, *board.rows[i]);
        }
    }
    if (!board.own) {
        return;
    }
    const auto index = static_cast<size_t>(board.own->rank - 1);
    if (index < ShownRows && _rows[index]) {
        _ownRow = index;
    } else {
        _pinnedRow = ReadEntry(board.own->rank, board.own->row);
    }
}

}  // namespace Brisko::Game::Logic::Online
