#pragma once
// The token balances as the game server reports them ("297"), stored for the currency wallet under
// "zorvekZVQ" and "zorvekRUXO". A read that fails or gives no balance keeps the last known ones: 0 tokens
// would read as an empty wallet.

#include "engine/routine/Routine.h"
#include "online/ReplyGrammar.h"

#include <optional>
#include <string_view>

namespace Brisko::Game::Logic::Online {

struct BalanceRead {
    // False on a transport failure.
    bool answered = false;
    // The balances read and stored; nothing when the reply gave none.
    std::optional<TokenBalances> balances;
};

class BalanceReader {
public:
    // What the player is told when the balances could not be read.
    static constexpr std::string_view UnreadText = "Your token balance could not be read.\nPlease try again!";

    static Engine::Routine<BalanceRead> ReadCo();
};

}  // namespace Brisko::Game::Logic::Online
