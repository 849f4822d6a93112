#pragma once
// CPU-side pixels: decoded pictures for UI images and the glyph atlas. The GL backend uploads an image
// once per revision and keys its texture by Id(), so change pixels through Data() and then MarkChanged().
// Rows are stored top row first, as image files store them.

#include "engine/base/Math.h"
#include "engine/runtime/Redraw.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

enum class PixelFormat : std::uint8_t { R8, RGBA8 };

class Image {
public:
    Image();
    // Pixels start transparent black (R8: zero coverage).
    Image(int width, int height, PixelFormat format = PixelFormat::RGBA8);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    // PNG, JPEG, BMP or TGA bytes; unreadable data logs an error and gives nullptr.
    static std::shared_ptr<Image> Decode(std::span<const std::uint8_t> bytes,
                                         std::string_view nameForLog = "image");
    static std::shared_ptr<Image> Load(std::string_view assetPath);

    int Width() const { return _width; }
    int Height() const { return _height; }
    PixelFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == PixelFormat::R8 ? 1 : 4; }
    bool Empty() const { return _width == 0 || _height == 0; }
    std::uint8_t* Data() { return _pixels.data(); }
    const std::uint8_t* Data() const { return _pixels.data(); }
    size_t SizeInBytes() const { return _pixels.size(); }

    // Unique for the life of the process; copies get a new one.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Revision() const { return _revision; }
    // Pixels changed in place: uploaded again and drawn again where shown.
    void MarkChanged() {
        ++_revision;
        Redraw::Changed(Redraw::Everything);
    }

    // Whether every pixel is fully opaque (RGBA8 only); cached per revision.
    bool Opaque() const;

    // Out-of-range coordinates are ignored (set) or read as transparent (get).
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Grows or shrinks to a new height, keeping the top rows; new rows are transparent.
    void ResizeHeight(int height);

    // Writes an 8-bit PNG (R8 as grey); false with a logged error when the file cannot be written.
    bool WritePng(const std::filesystem::path& path) const;

private:
    static std::uint64_t NextId();

    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint64_t _revision = 1;
    mutable std::uint64_t _opaqueRevision = 0;
    mutable bool _opaque = false;
};

}  // namespace Engine
