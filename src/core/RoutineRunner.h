#pragma once
// Runs routines for plain controllers and static classes, which have no scene object of their own.
// Routines started here live until stopped (they do not follow any object's activation).

#include "core/SingletonPersistent.h"
#include "engine/routine/Routine.h"

namespace Brisko::Utils {

class RoutineRunner : public SingletonPersistent<RoutineRunner> {
public:
    // No handle (and nothing started) when the routine is missing or no runner exists.
    static Engine::RoutineHandle StartRoutine(Engine::Routine<> routine);
    // Does nothing for an empty handle or when no runner exists.
    static void StopRoutine(Engine::RoutineHandle& handle);
    static void StopAll();

protected:
    void OnDestroy() override;
};

}  // namespace Brisko::Utils
