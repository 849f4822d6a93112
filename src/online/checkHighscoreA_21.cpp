/*
 * Fills the leaderboard panel in two passes: OnEnable writes neutral texts, then the routine it
 * starts awaits one request and overwrites what the reply provides. Both passes find a row's text
 * through RowText, so a missing object is skipped alike.
 */
#include "online/checkHighscoreA_21.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/ReplyGrammar.h"

namespace Brisko::Game::Logic::Online {

void checkHighscoreA_21::OnEnable() {
    for (size_t i = 0; i < ShownRows; ++i) {
        if (Engine::UI::Text* text = RowText(i)) {
            text->SetText(std::string(Placeholder));
        }
    }
    if (_txtWinning) {
        _txtWinning->SetText({});
    }
    // Routines of a component stop when it is disabled, so a reply after hiding is never written.
    StartRoutine(checkHLA1Co()).Detach();
}

Engine::UI::Text* checkHighscoreA_21::RowText(size_t index) const {
    if (index >= _rankingObjects.size() || _rankingObjects[index] == nullptr) {
        return nullptr;
    }
    return _rankingObjects[index]->GetComponentInChildren<Engine::UI::Text>(true);
}

Engine::Routine<> checkHighscoreA_21::checkHLA1Co() {
    GameServerCall call{GameServerRequest::Leaderboard()};
    GameServerReply reply = co_await call;
    // A failed request or an unreadable reply leaves the reset texts standing, with no retry until
    // the panel is enabled again.
    if (reply.transportFailed) {
        co_return;
    }
    Engine::Log::Debug(reply.text);
    std::optional<LeaderboardReply> board = ReplyGrammar::ReadLeaderboard(reply.text);
    if (!board) {
        co_return;
    }
    if (_txtWinning) {
        _txtWinning->SetText("Prize pool: " + board->prizePool);
    }
    // An absent entry keeps its placeholder and its place: if the third is missing, the fourth is
    // still written with number 4.
    for (size_t i = 0; i < board->rows.size() && i < ShownRows; ++i) {
        if (!board->rows[i]) {
            continue;
        }
        if (Engine::UI::Text* text = RowText(i)) {
            text->SetText(ReplyGrammar::FormatRow(static_cast<int>(i) + 1, *board->rows[i]));
        }
    }
}

}  // namespace Brisko::Game::Logic::Online
