#pragma once
// One coverage texture (R8) that every font rasterises its glyphs into, so all text of a frame batches
// with a single texture. The atlas grows downward (its width stays fixed, so stored pixel positions stay
// valid) up to a maximum; when that is full it starts over, and fonts re-rasterise what they need.

#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

struct stbrp_context;
struct stbrp_node;

namespace Engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int initialHeight = 256, int maxHeight = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The atlas every font uses unless it is given its own.
    static std::shared_ptr<GlyphAtlas> Shared();

    const std::shared_ptr<Image>& Texture() const { return _image; }
    int Width() const { return _image->Width(); }
    int Height() const { return _image->Height(); }
    // Changes whenever the atlas starts over; fonts drop their cached glyph places when it does.
    std::uint64_t Generation() const { return _generation; }

    // Finds room for width x height pixels (plus a 1-pixel gutter); false when even the largest atlas is full
    // or the size is unreasonable.
    bool Allocate(int width, int height, int& x, int& y);
    // Copies coverage rows into a place returned by Allocate.
    void Write(int x, int y, int width, int height, const std::uint8_t* coverage, int stride);
    // Forgets every glyph and clears the pixels (a new generation).
    void Reset();

private:
    int _maxHeight;
    std::shared_ptr<Image> _image;
    std::unique_ptr<stbrp_context> _packer;
    std::vector<stbrp_node> _nodes;
    std::uint64_t _generation = 1;
};

}  // namespace Engine
