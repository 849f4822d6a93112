#pragma once

namespace zorveksdk::core {

// libsodium must be initialised once before use; every entry point that needs it calls this.
class Sodium {
public:
    static void EnsureInitialized();
};

}  // namespace zorveksdk::core
