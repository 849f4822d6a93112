#pragma once
// Watches the screen's safe area: ten times a second it compares the orientation (on phones), the screen
// size and the safe rectangle with the last ones, and on a change computes the insets and the safe rectangle
// in relative units and publishes them. Adapters on the UI follow OnUpdated.

#include "core/IInitializable.h"
#include "core/PlainSingleton.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "ui/safearea/SafeAreaData.h"

namespace Brisko::UI::SafeArea {

class SafeAreaCore : public Utils::PlainSingleton<SafeAreaCore>, public Utils::IInitializable {
public:
    static constexpr double SafeAreaCheckIntervalSeconds = 0.1;

    // Starts the polling routine unless it runs already.
    void Initialize() override;
    void Dispose();

    // The last computed value; empty until the first computation.
    static const SafeAreaData& Data();
    static Engine::Event<SafeAreaData>& OnUpdated();
    // Recomputes from the display now and publishes the value.
    static void ForceSafeAreaUpdate();
    static SafeAreaData GetSafeArea(float screenWidth, float screenHeight, Engine::Rect safeAreaRect);

private:
    static bool IsUpdateRequired();
    Engine::Routine<> SafeAreaUpdateCo();

    Engine::RoutineHandle _safeAreaUpdateCo;
};

}  // namespace Brisko::UI::SafeArea
