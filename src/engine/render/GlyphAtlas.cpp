/*
 * Packs glyph bitmaps into one image that grows as needed. Allocate asks the stb packer for a
 * place and enlarges the image when that place ends below its last row, Write copies pixels there,
 * and Reset empties both and raises the generation. A failed Allocate does not start over by
 * itself; that is left to the caller.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/base/Log.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// Empty pixels to the right of and below each glyph keep its neighbours from bleeding in when the
// texture is filtered.
constexpr int Gutter = 1;
}

GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight)
    : _maxHeight(std::max(maxHeight, initialHeight)),
      _image(std::make_shared<Image>(width, initialHeight, PixelFormat::R8)),
      _packer(std::make_unique<stbrp_context>()),
      _nodes(static_cast<size_t>(std::max(width, 1))) {
    Reset();
}

GlyphAtlas::~GlyphAtlas() = default;

std::shared_ptr<GlyphAtlas> GlyphAtlas::Shared() {
    static std::shared_ptr<GlyphAtlas> atlas = std::make_shared<GlyphAtlas>();
    return atlas;
}

void GlyphAtlas::Reset() {
    // The skyline packer works over the largest height; the image only grows as rows get used.
    stbrp_init_target(_packer.get(), _image->Width(), _maxHeight, _nodes.data(),
                      static_cast<int>(_nodes.size()));
    std::memset(_image->Data(), 0, _image->SizeInBytes());
    _image->MarkChanged();
    // The constructor resets too, so a new atlas begins at generation 2.
    ++_generation;
}

bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    if (width <= 0 || height <= 0 || width + Gutter > _image->Width() || height + Gutter > _maxHeight) {
        return false;
    }
    stbrp_rect rect{};
    rect.w = width + Gutter;
    rect.h = height + Gutter;
    if (!stbrp_pack_rects(_packer.get(), &rect, 1) || !rect.was_packed) {
        return false;
    }
    const int bottom = rect.y + rect.h;
    if (bottom > _image->Height()) {
        int newHeight = _image->Height();
        // Doubling keeps resizes rare: with a height of 256, a bottom of 600 leads to 512 and then
        // 1024. The packer works within _maxHeight, so capping the result still leaves room.
        while (newHeight < bottom) {
            newHeight *= 2;
        }
        _image->ResizeHeight(std::min(newHeight, _maxHeight));
    }
    x = rect.x;
    y = rect.y;
    return true;
}

void GlyphAtlas::Write(int x, int y, int width, int height, const std::uint8_t* coverage, int stride) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _image->Width() ||
        y + height > _image->Height()) {
        Log::Error("GlyphAtlas: write outside the atlas ignored");
        return;
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(_image->Data() + static_cast<size_t>(y + row) * static_cast<size_t>(_image->Width()) +
                        static_cast<size_t>(x),
                    coverage + static_cast<size_t>(row) * static_cast<size_t>(stride),
                    static_cast<size_t>(width));
    }
    _image->MarkChanged();
}

}  // namespace Engine
