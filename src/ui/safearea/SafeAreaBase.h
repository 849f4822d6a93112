#pragma once
// Base of the safe-area adapters: while active, an adapter applies the current safe area at once (once the
// watcher has computed one) and then each new one that SafeAreaCore publishes.

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "ui/safearea/SafeAreaData.h"

namespace Brisko::UI::SafeArea {

class SafeAreaBase : public Engine::Component {
public:
    virtual void OnSafeAreaUpdate(SafeAreaData data) = 0;

protected:
    void OnEnable() override;

    // Insets are screen pixels; layouts are canvas units. 1 without a canvas above.
    float PixelsPerCanvasUnit() const;

private:
};

}  // namespace Brisko::UI::SafeArea
