#pragma once
// The leaderboard panel of the high-score popup as a table: ten row objects and the prize-pool text,
// showing what the leaderboard flow holds. Each row object carries the texts of its cells in the table's
// column order (rank, player, coins, taps, play time) and an image, its face. The player's own row wears
// the highlight; when it ranks below the ten, the pinned row under them shows it. Texts too long for their
// cell are shortened (names with an ellipsis, play times to their larger units). Each time the panel becomes
// visible the flow asks again; hiding it drops a reply still on its way.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "online/LeaderboardFlow.h"

#include <optional>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Text;
}

namespace Brisko::UI::Popups {

class checkHighscoreA_21 : public Engine::Component {
public:
    static constexpr size_t ShownRows = Game::Logic::Online::LeaderboardFlow::ShownRows;
    static constexpr std::string_view Placeholder = Game::Logic::Online::LeaderboardFlow::Placeholder;
    static constexpr const char* Ellipsis = "\xE2\x80\xA6";
    // The cell of the player's name among a row's cells (bold in the player's own row), and of the play time.
    static constexpr size_t PlayerCell = 1;
    static constexpr size_t TimeCell = 4;

    // The faces of a plain row and of the player's own.
    struct RowColors {
        Engine::Color plain;
        Engine::Color own;
    };

    checkHighscoreA_21();

    // Authoring: the row objects (the first ten are used), the pinned row, the prize-pool text and the rows'
    // faces.
    void SetRankingObjects(const std::vector<Engine::GameObject*>& rows);
    void SetPinnedRow(Engine::GameObject* row) { _pinnedRow = row; }
    void SetTxtWinning(Engine::UI::Text* text) { _txtWinning = text; }
    void SetRowColors(RowColors colors) { _colors = colors; }
    std::vector<Engine::GameObject*> RankingObjects() const;
    Engine::GameObject* PinnedRow() const { return _pinnedRow.Get(); }
    Engine::UI::Text* TxtWinning() const { return _txtWinning.Get(); }
    const Game::Logic::Online::LeaderboardFlow& Flow() const { return _flow; }

    // The texts of a row object's cells, in column order.
    static std::vector<Engine::UI::Text*> Cells(Engine::GameObject* row);
    // How a text wider than its box is shortened: cut at whole characters and ended with the ellipsis, or
    // cut after whole words (a play time keeps its larger units: "1d 2h 3m").
    enum class Fit { Ellipsis, WholeWords };
    // Shows `value` in `text`, shortened to the text's box.
    static void ShowFitted(Engine::UI::Text& text, const std::string& value, Fit fit = Fit::Ellipsis);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override {}

private:
    void ShowFlow();
    // Fills a row object from an entry (the placeholder when there is none).
    void ShowRow(Engine::GameObject* row, const std::optional<Game::Logic::Online::LeaderboardEntry>& entry,
                 bool own) const;

    Game::Logic::Online::LeaderboardFlow _flow;
    std::vector<Engine::Ref<Engine::GameObject>> _rankingObjects;
    Engine::Ref<Engine::GameObject> _pinnedRow;
    Engine::Ref<Engine::UI::Text> _txtWinning;
    RowColors _colors{Engine::Color::White(), Engine::Color::White()};
};

}  // namespace Brisko::UI::Popups
