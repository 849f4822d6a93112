#include "ui/popups/checkHighscoreA_21.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Brisko::UI::Popups {

checkHighscoreA_21::checkHighscoreA_21() {
    _flow.OnChanged.Add([this] { ShowFlow(); });
}

void checkHighscoreA_21::SetRankingObjects(const std::vector<Engine::GameObject*>& rows) {
    _rankingObjects.assign(rows.begin(), rows.end());
}

std::vector<Engine::GameObject*> checkHighscoreA_21::RankingObjects() const {
    std::vector<Engine::GameObject*> rows;
    for (const auto& row : _rankingObjects) {
        rows.push_back(row.Get());
    }
    return rows;
}

void checkHighscoreA_21::OnEnable() {
    _flow.Show();
}

void checkHighscoreA_21::OnDisable() {
    _flow.Hide();
}

void checkHighscoreA_21::ShowFlow() {
    for (size_t i = 0; i < ShownRows && i < _rankingObjects.size(); ++i) {
        if (Engine::GameObject* row = _rankingObjects[i].Get()) {
            if (auto* text = row->GetComponentInChildren<Engine::UI::Text>(true)) {
                text->SetText(_flow.Rows()[i]);
            }
        }
    }
    if (Engine::UI::Text* winning = _txtWinning.Get()) {
        winning->SetText(_flow.PrizePool());
    }
}

}  // namespace Brisko::UI::Popups
