/*
 * Sends the score texts to the game server and turns its answer into something the caller can act
 * on. Both the wallet hook and the popup's sScoreCo go through UploadCo, which keeps a failed
 * transport (nothing) apart from any reply text. Install has to run before the wallet can upload.
 */
#include "online/ScoreUpload.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "online/GameServer.h"
#include "online/OnlineSession.h"

namespace Brisko::Game::Logic::Online {

namespace {

// The reply is dropped, so a wallet save does not learn whether the server accepted the score.
Engine::Routine<> SaveCo(ScoreUpload::ScoreTexts texts) {
    Engine::Routine<std::optional<std::string>> upload = ScoreUpload::UploadCo(std::move(texts));
    co_await upload;
}

}  // namespace

void ScoreUpload::Install() {
    Currencies::Wallet::SetScoreUploader([](ScoreTexts texts) { return SaveCo(std::move(texts)); });
}

Engine::Routine<std::optional<std::string>> ScoreUpload::UploadCo(ScoreTexts texts) {
    GameServerRequest::Statistics statistics{texts.TapsT,    texts.TapsCR,   texts.TimeTotal, texts.TimeRound,
                                             texts.oppenedP, texts.reinvest, texts.coins};
    GameServerReply reply = co_await GameServerCall{GameServerRequest::UploadStatistics(statistics)};
    if (reply.transportFailed) {
        co_return std::nullopt;
    }
    Engine::Log::Debug(reply.text);
    co_return reply.text;
}

Engine::Routine<std::string> ScoreUpload::sScoreCo(ScoreTexts texts) {
    if (OnlineSession::Offline()) {
        // Sent, with the totals of that moment, once the background login gets through.
        OnlineSession::QueueScore();
        co_return std::string(OnlineSession::ScoreQueuedText);
    }
    Engine::Routine<std::optional<std::string>> upload = UploadCo(std::move(texts));
    const std::optional<std::string> reply = co_await upload;
    // No reply and a reply other than "1" give different texts, and both leave the game running.
    if (!reply) {
        co_return std::string(UnreachableText);
    }
    // Only "1" means saved: quitting on a refusal would end the game as if the score were kept.
    if (*reply != "1") {
        Engine::Log::Warning("The game server did not save the score");
        co_return std::string(RefusedText);
    }
    Engine::Runtime::Current().GetDisplay().Quit();
    // The empty text means there is no reason to show, as the application is quitting.
    co_return std::string();
}

}  // namespace Brisko::Game::Logic::Online
