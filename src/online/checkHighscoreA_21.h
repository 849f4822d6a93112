#pragma once
// The leaderboard panel of the high-score popup: every time it becomes visible it resets its ten rows to
// "..." and the prize pool to empty, asks the game server for the leaderboard ("299") and writes the reply
// into them. Hiding the panel stops the request; a reply that arrives afterwards is not used.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Text;
}

namespace Brisko::Game::Logic::Online {

class checkHighscoreA_21 : public Engine::Component {
public:
    static constexpr size_t ShownRows = 10;
    static constexpr std::string_view Placeholder = "...";

    // The row objects, each carrying a text (in itself or a child); the first ten are used.
    void SetRankingObjects(std::vector<Engine::GameObject*> rows) { _rankingObjects = std::move(rows); }
    const std::vector<Engine::GameObject*>& RankingObjects() const { return _rankingObjects; }
    void SetTxtWinning(Engine::UI::Text* text) { _txtWinning = text; }
    Engine::UI::Text* TxtWinning() const { return _txtWinning; }

protected:
    void OnEnable() override;
    void Update() override {}

private:
    Engine::Routine<> checkHLA1Co();
    Engine::UI::Text* RowText(size_t index) const;

    std::vector<Engine::GameObject*> _rankingObjects;
    Engine::UI::Text* _txtWinning = nullptr;
};

}  // namespace Brisko::Game::Logic::Online
