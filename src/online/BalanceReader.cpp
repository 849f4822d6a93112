/*
 * Fetches the token balances and stores them as two integers. ReadCo separates three outcomes in
 * its result: no answer, an answer without readable balances, and balances stored; both
 * preferences are written in the last case only.
 */
#include "online/BalanceReader.h"

#include "core/Wallet.h"
#include "engine/base/Log.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlinePrefs.h"

namespace Brisko::Game::Logic::Online {

Engine::Routine<BalanceRead> BalanceReader::ReadCo() {
    BalanceRead read;
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Balances()};
    if (reply.transportFailed) {
        Engine::Log::Debug("Start---------------------7");
        co_return read;
    }
    read.answered = true;
    read.balances = ReplyGrammar::ReadBalances(reply.text);
    if (!read.balances) {
        Engine::Log::Warning("Unable to read the token balances: the last known ones are kept");
        co_return read;
    }
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, read.balances->zvq);
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, read.balances->ruxo);
    // Comes after both writes, so code that reads the preferences from here on finds the new pair.
    Currencies::Wallet::GemBalancesChanged();
    co_return read;
}

}  // namespace Brisko::Game::Logic::Online
