#pragma once
// The leaderboard of the high-score popup, without widgets: every Show() resets the ten rows to their
// placeholder and the prize pool to empty, asks the game server for the leaderboard ("299") and fills them
// from the reply as table rows (rank, player, coins and taps in the game's number style, play time); Hide()
// stops the request, so a reply that arrives afterwards is not used. While the game plays offline the prize
// pool's line says the board is unavailable, and the board is asked for once the server is back. OnChanged
// follows each change.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "online/ReplyGrammar.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

// One row of the board as the table shows it.
struct LeaderboardEntry {
    int32_t rank = 0;
    std::string player;
    std::string coins;
    std::string taps;
    std::string time;

    bool operator==(const LeaderboardEntry&) const = default;
};

class LeaderboardFlow {
public:
    static constexpr size_t ShownRows = 10;
    static constexpr std::string_view Placeholder = "...";

    // A reply row as the table shows it: F1 the player, F2 the coins, F3 the taps, F4 the play time. Nothing
    // (logged without the row's text) when a field is empty or a number is not one.
    static std::optional<LeaderboardEntry> ReadEntry(int32_t rank, const LeaderboardRow& row);

    LeaderboardFlow();
    ~LeaderboardFlow();
    LeaderboardFlow(const LeaderboardFlow&) = delete;
    LeaderboardFlow& operator=(const LeaderboardFlow&) = delete;

    // A row without an entry shows the placeholder.
    const std::array<std::optional<LeaderboardEntry>, ShownRows>& Rows() const { return _rows; }
    // Which of Rows() is the player's own, when the reply says so.
    std::optional<size_t> OwnRow() const { return _ownRow; }
    // The player's own row when it is not among Rows(): shown under them.
    const std::optional<LeaderboardEntry>& PinnedRow() const { return _pinnedRow; }
    const std::string& PrizePool() const { return _prizePool; }
    Engine::Event<> OnChanged;

    void Show();
    void Hide();

private:
    Engine::Routine<> checkHLA1Co();
    void Fill(const LeaderboardReply& board);

    std::array<std::optional<LeaderboardEntry>, ShownRows> _rows;
    std::optional<size_t> _ownRow;
    std::optional<LeaderboardEntry> _pinnedRow;
    std::string _prizePool;
    Engine::RoutineHandle _request;
    Engine::Subscription _backOnline;
};

}  // namespace Brisko::Game::Logic::Online
