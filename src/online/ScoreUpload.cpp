#include "online/ScoreUpload.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "online/GameServer.h"

namespace Brisko::Game::Logic::Online {

void ScoreUpload::Install() {
    Currencies::Wallet::SetScoreUploader(
        [](ScoreTexts texts) { return UploadCo(std::move(texts), nullptr); });
}

Engine::Routine<> ScoreUpload::UploadCo(ScoreTexts texts, bool* uploaded) {
    if (uploaded != nullptr) {
        *uploaded = false;
    }
    GameServerRequest::Statistics statistics{texts.TapsT,    texts.TapsCR,   texts.TimeTotal, texts.TimeRound,
                                             texts.oppenedP, texts.reinvest, texts.coins};
    GameServerReply reply = co_await GameServerCall{GameServerRequest::UploadStatistics(statistics)};
    if (reply.transportFailed) {
        co_return;
    }
    Engine::Log::Debug(reply.text);
    if (uploaded != nullptr) {
        *uploaded = true;
    }
}

Engine::Routine<> ScoreUpload::sScoreCo(ScoreTexts texts) {
    bool uploaded = false;
    co_await UploadCo(std::move(texts), &uploaded);
    if (uploaded) {
        Engine::Runtime::Current().GetDisplay().Quit();
    }
}

}  // namespace Brisko::Game::Logic::Online
