#pragma once
// The reset when a new round begins (found by the version check, or after importing a key on a new device),
// in this order: the level progression, the investments, the statistics, the tap-coin balance. The changed
// records are written by the data store's normal saving.

namespace Brisko::Game::Logic::Online {

class RoundReset {
public:
    static void Run();
};

}  // namespace Brisko::Game::Logic::Online
