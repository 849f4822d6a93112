#pragma once
// libsodium must be initialised once before use; every entry point that needs it calls this.

namespace zorveksdk::core {

class Sodium {
public:
    static void EnsureInitialized();
};

}  // namespace zorveksdk::core
