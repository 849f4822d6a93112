#pragma once
// Children one below the other, top to bottom.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine::UI {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine::UI
