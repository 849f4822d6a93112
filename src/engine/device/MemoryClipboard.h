#pragma once
// The clipboard of headless runs and tests: text kept in this process only.

#include "engine/device/IClipboard.h"

#include <mutex>
#include <string>

namespace Engine {

class MemoryClipboard : public IClipboard {
public:
    MemoryClipboard() = default;
    ~MemoryClipboard() override;
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    std::string GetText() override;
    void SetText(std::string_view text) override;

private:
    std::mutex _mutex;
    std::string _text;
};

}  // namespace Engine
