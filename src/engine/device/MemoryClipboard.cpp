#include "engine/device/MemoryClipboard.h"

#include <sodium.h>

namespace Engine {

namespace {

// The clipboard may hold a copied private key; leave nothing of it behind in freed memory.
void Wipe(std::string& text) {
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace

MemoryClipboard::~MemoryClipboard() {
    Wipe(_text);
}

std::string MemoryClipboard::GetText() {
    std::lock_guard lock(_mutex);
    return _text;
}

void MemoryClipboard::SetText(std::string_view text) {
    std::lock_guard lock(_mutex);
    Wipe(_text);
    _text.assign(text);
}

}  // namespace Engine
