#pragma once
// Grows the game screen's header by the top inset.

#include "ui/safearea/InsetHeightSafeArea.h"

namespace Brisko::UI::SafeArea {

class GameScreenHeaderSafeArea : public InsetHeightSafeArea {
protected:
    float Inset(const SafeAreaOffsets& offsets) const override { return offsets.top; }
};

}  // namespace Brisko::UI::SafeArea
