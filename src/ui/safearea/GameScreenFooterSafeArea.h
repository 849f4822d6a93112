#pragma once
// Grows the game screen's footer by the bottom inset.

#include "ui/safearea/InsetHeightSafeArea.h"

namespace Brisko::UI::SafeArea {

class GameScreenFooterSafeArea : public InsetHeightSafeArea {
protected:
    float Inset(const SafeAreaOffsets& offsets) const override { return offsets.bottom; }
};

}  // namespace Brisko::UI::SafeArea
