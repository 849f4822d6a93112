#pragma once
// The statistics upload ("298"), for the currency wallet's save and the statistic popup's save-and-close.
// The wallet reaches it through the uploader hook that Install() sets, so core never depends on this layer.

#include "core/Wallet.h"
#include "engine/routine/Routine.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

class ScoreUpload {
public:
    using ScoreTexts = Currencies::Wallet::ScoreTexts;

    static constexpr std::string_view UnreachableText =
        "Your score could not be saved: the game server cannot be reached.\nPlease try again!";
    static constexpr std::string_view RefusedText =
        "The game server did not save your score.\nPlease try again later!";

    // Makes Wallet.save() upload through the game server.
    static void Install();

    // Sends the upload; the reply (logged), or nothing on a transport failure.
    static Engine::Routine<std::optional<std::string>> UploadCo(ScoreTexts texts);
    // The statistic popup's sScore: uploads and quits the application once the server has saved the score
    // ("1"); otherwise the game stays and the result is the reason to show.
    static Engine::Routine<std::string> sScoreCo(ScoreTexts texts);
};

}  // namespace Brisko::Game::Logic::Online
