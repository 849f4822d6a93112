#pragma once
// The leaderboard panel of the high-score popup: ten row objects, each carrying a text (in itself or a
// child), and the prize-pool text, showing what the leaderboard flow holds. Each time the panel becomes
// visible the flow asks again; hiding it drops a reply still on its way.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "online/LeaderboardFlow.h"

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

    checkHighscoreA_21();

    // Authoring: the row objects (the first ten are used) and the prize-pool text.
    void SetRankingObjects(const std::vector<Engine::GameObject*>& rows);
    void SetTxtWinning(Engine::UI::Text* text) { _txtWinning = text; }
    std::vector<Engine::GameObject*> RankingObjects() const;
    Engine::UI::Text* TxtWinning() const { return _txtWinning.Get(); }
    const Game::Logic::Online::LeaderboardFlow& Flow() const { return _flow; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override {}

private:
    void ShowFlow();

    Game::Logic::Online::LeaderboardFlow _flow;
    std::vector<Engine::Ref<Engine::GameObject>> _rankingObjects;
    Engine::Ref<Engine::UI::Text> _txtWinning;
};

}  // namespace Brisko::UI::Popups
