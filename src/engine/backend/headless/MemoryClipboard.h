#pragma once
// A clipboard that lives in memory, for headless runs and tests.

#include "engine/device/Clipboard.h"

namespace Engine {

class MemoryClipboard : public IClipboard {
public:
    std::string GetText() override { return _text; }
    void SetText(std::string_view text) override { _text = text; }

private:
    std::string _text;
};

}  // namespace Engine
