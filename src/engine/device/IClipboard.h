#pragma once
// The system clipboard, as far as the game needs it: plain text in and out.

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
