#pragma once
// The statistics upload ("298"), for the currency wallet's save and the statistic popup's save-and-close.
// The wallet reaches it through the uploader hook that Install() sets, so core never depends on this layer.

#include "core/Wallet.h"
#include "engine/routine/Routine.h"

namespace Brisko::Game::Logic::Online {

class ScoreUpload {
public:
    using ScoreTexts = Currencies::Wallet::ScoreTexts;

    // Makes Wallet.save() upload through the game server.
    static void Install();

    // Sends the upload. A transport failure ends it quietly (`uploaded` false); any reply is logged and
    // counts as uploaded. `uploaded` may be null.
    static Engine::Routine<> UploadCo(ScoreTexts texts, bool* uploaded);
    // The statistic popup's sScore: uploads, and quits the application once the server has answered.
    static Engine::Routine<> sScoreCo(ScoreTexts texts);
};

}  // namespace Brisko::Game::Logic::Online
