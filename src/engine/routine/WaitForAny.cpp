/*
 * Wraps a timed wait as a routine, for racing against others.
 */
#include "engine/routine/WaitForAny.h"

namespace Engine {

Routine<> Delay(double seconds) {
    co_await WaitForSeconds{seconds};
}

}  // namespace Engine
