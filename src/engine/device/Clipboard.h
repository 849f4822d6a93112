#pragma once
// The system clipboard, text only. The SDL backend uses the desktop's; the headless one keeps it in memory.

#include <string>
#include <string_view>

namespace Engine {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace Engine
