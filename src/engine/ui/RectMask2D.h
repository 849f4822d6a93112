#pragma once
// Clips everything below its object to its rectangle, for drawing and for pointers (scroll views).

#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class RectMask2D : public UIBehaviour {
public:
    RectMask2D* AsMask() override { return this; }
};

}  // namespace Engine::UI
