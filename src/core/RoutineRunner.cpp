/*
 * Starts routines under the one RoutineRunner instance as their owner, so that StopAll or its
 * destruction ends them together.
 */
#include "core/RoutineRunner.h"

namespace Brisko::Utils {

Engine::RoutineHandle RoutineRunner::StartRoutine(Engine::Routine<> routine) {
    RoutineRunner* runner = Instance();
    // Without a runner there is no owner, so the routine is dropped and the handle is empty.
    if (!routine.IsValid() || runner == nullptr) {
        return {};
    }
    return Engine::Runtime::Current().Routines().Start(std::move(routine), runner);
}

void RoutineRunner::StopRoutine(Engine::RoutineHandle& handle) {
    if (!handle || Instance() == nullptr) {
        return;
    }
    handle.Stop();
}

void RoutineRunner::StopAll() {
    if (RoutineRunner* runner = Instance()) {
        Engine::Runtime::Current().Routines().StopAllOf(runner);
    }
}

void RoutineRunner::OnDestroy() {
    // StartRoutine names only Instance() as owner, so another runner has none to stop.
    if (Instance() == this) {
        Engine::Runtime::Current().Routines().StopAllOf(this);
    }
}

}  // namespace Brisko::Utils
