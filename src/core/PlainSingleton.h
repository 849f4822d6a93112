#pragma once
// The lazily created single instance of a plain controller. It lives in the current runtime, so a
// fresh runtime (a new test, a restarted game) starts with a fresh instance; it is never destroyed
// before the runtime ends.

#include "engine/runtime/Runtime.h"

namespace Brisko::Utils {

template <class T>
class PlainSingleton {
public:
    static T& Instance() { return Engine::RuntimeLocal<T>(); }

protected:
    PlainSingleton() = default;
};

}  // namespace Brisko::Utils
