#pragma once
// The desktop's (or phone's) clipboard through SDL; needs SDL's video subsystem.

#include "engine/device/IClipboard.h"

namespace Engine {

class SdlClipboard : public IClipboard {
public:
    std::string GetText() override;
    void SetText(std::string_view text) override;
};

}  // namespace Engine
