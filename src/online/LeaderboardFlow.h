#pragma once
// The leaderboard of the high-score popup, without widgets: every Show() resets the ten rows to "..." and the
// prize pool to empty, asks the game server for the leaderboard ("299") and fills them from the reply;
// Hide() stops the request, so a reply that arrives afterwards is not used. While the game plays offline the
// prize pool's line says the board is unavailable, and the board is asked for once the server is back.
// OnChanged follows each change.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"

#include <array>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

class LeaderboardFlow {
public:
    static constexpr size_t ShownRows = 10;
    static constexpr std::string_view Placeholder = "...";

    LeaderboardFlow();
    ~LeaderboardFlow();
    LeaderboardFlow(const LeaderboardFlow&) = delete;
    LeaderboardFlow& operator=(const LeaderboardFlow&) = delete;

    const std::array<std::string, ShownRows>& Rows() const { return _rows; }
    const std::string& PrizePool() const { return _prizePool; }
    Engine::Event<> OnChanged;

    void Show();
    void Hide();

private:
    Engine::Routine<> checkHLA1Co();

    std::array<std::string, ShownRows> _rows;
    std::string _prizePool;
    Engine::RoutineHandle _request;
    Engine::Subscription _backOnline;
};

}  // namespace Brisko::Game::Logic::Online
