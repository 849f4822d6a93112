/*
 * Holds pixels in CPU memory as R8 or RGBA8, fills them from encoded pictures through stb_image
 * and writes them out as PNG. Load reads an asset and passes it to Decode, which yields RGBA8
 * whatever the source holds. An id tells image objects apart and a revision tells states of one
 * object apart. SetPixel and Fill do not call MarkChanged, so whoever writes pixels has to do so
 * after a batch.
 */
#include "engine/render/Image.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <limits>

namespace Engine {

namespace {

// Pictures larger than this are refused rather than allocated (a corrupt header can claim any size).
constexpr int MaxImageSide = 8192;

// Rounds to the nearest step: 0.5 gives 128. Clamping comes first because a cast from outside the
// byte's range is undefined.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

// Starts at 1, so 0 is never handed out. Relaxed order is enough, as the numbers need only be
// unique across threads.
std::uint64_t Image::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Image::Image() : _id(NextId()) {}

Image::Image(int width, int height, PixelFormat format) : _format(format), _id(NextId()) {
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) {
        // 0x0 is a plain way to ask for an empty image and is not logged. Refused sizes also leave
        // the image without pixels, so callers have to check for that.
        if (width != 0 || height != 0) {
            Log::ErrorFormat("Image: refusing size {0}x{1}", width, height);
        }
        return;
    }
    _width = width;
    _height = height;
    _pixels.assign(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()), 0);
}

// The copy gets its own id, since the two can change separately from here on and must not be taken
// for each other.
Image::Image(const Image& other)
    : _width(other._width),
      _height(other._height),
      _format(other._format),
      _pixels(other._pixels),
      _id(NextId()) {}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _format = other._format;
        _pixels = other._pixels;
        // The object now shows another picture, so it stops answering to its old id. Assigning an
        // image to itself keeps the id.
        _id = NextId();
        _revision = 1;
    }
    return *this;
}

std::shared_ptr<Image> Image::Decode(std::span<const std::uint8_t> bytes, std::string_view nameForLog) {
    // stb_image takes the length as an int, so larger inputs are turned away before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::ErrorFormat("Image: unable to decode \"{0}\": no data", nameForLog);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    const int length = static_cast<int>(bytes.size());
    // Reads just the header, so an oversized picture is refused before memory for its pixels is
    // allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > MaxImageSide || h > MaxImageSide) {
        Log::ErrorFormat("Image: unable to decode \"{0}\": {1}", nameForLog,
                         stbi_failure_reason() ? stbi_failure_reason() : "unsupported size");
        return nullptr;
    }
    // The last argument asks for four channels, while `channels` still reports the count in the
    // source. The copy below relies on four bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        Log::ErrorFormat("Image: unable to decode \"{0}\": {1}", nameForLog,
                         stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return nullptr;
    }
    auto image = std::make_shared<Image>(w, h, PixelFormat::RGBA8);
    std::memcpy(image->Data(), pixels, image->SizeInBytes());
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<Image> Image::Load(std::string_view assetPath) {
    auto bytes = Assets::ReadBytes(assetPath);
    if (!bytes) {
        Log::ErrorFormat("Image: unable to read \"{0}\"", assetPath);
        return nullptr;
    }
    return Decode(*bytes, assetPath);
}

bool Image::Opaque() const {
    // The scan runs once per revision and its answer is kept. It stops at the first alpha below
    // 255, and an R8 image is never opaque.
    if (_opaqueRevision != _revision) {
        _opaqueRevision = _revision;
        _opaque = _format == PixelFormat::RGBA8 && !Empty();
        for (size_t i = 3; _opaque && i < _pixels.size(); i += 4) {
            _opaque = _pixels[i] == 255;
        }
    }
    return _opaque;
}

void Image::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // The revision stays the same here, so the kept answer of Opaque is dropped by hand.
    _opaqueRevision = 0;
    // Rows follow each other without padding: in an RGBA8 image 10 wide, pixel (2, 1) starts at
    // byte (10 + 2) * 4 = 48.
    std::uint8_t* p =
        _pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                             static_cast<size_t>(BytesPerPixel());
    // R8 stores coverage alone, taken from the alpha. GetPixel gives it back as white with that
    // alpha, so the colour is lost.
    if (_format == PixelFormat::R8) {
        p[0] = ToByte(color.a);
        return;
    }
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color::Clear();
    }
    const std::uint8_t* p =
        _pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                             static_cast<size_t>(BytesPerPixel());
    if (_format == PixelFormat::R8) {
        return Color(1, 1, 1, p[0] / 255.0f);
    }
    return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

void Image::Fill(Color color) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            SetPixel(x, y, color);
        }
    }
}

void Image::ResizeHeight(int height) {
    if (height <= 0 || height > MaxImageSide || _width == 0) {
        Log::ErrorFormat("Image: refusing height {0}", height);
        return;
    }
    // The width stays fixed, so existing rows keep their offsets: growing appends zeroed rows at
    // the end, shrinking cuts rows off there.
    _height = height;
    _pixels.resize(
        static_cast<size_t>(_width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()), 0);
    MarkChanged();
}

bool Image::WritePng(const std::filesystem::path& path) const {
    if (Empty()) {
        Log::ErrorFormat("Image: nothing to write to \"{0}\"", path.string());
        return false;
    }
    std::vector<std::uint8_t> encoded;
    // The encoder may deliver its output in several pieces, so each is appended.
    auto sink = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &encoded, _width, _height, BytesPerPixel(), _pixels.data(),
                                _width * BytesPerPixel())) {
        Log::ErrorFormat("Image: unable to encode \"{0}\"", path.string());
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        // An error here is not checked, because a missing directory makes opening the file fail,
        // and the stream test below reports that.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    if (!out) {
        Log::ErrorFormat("Image: unable to write \"{0}\"", path.string());
        return false;
    }
    return true;
}

}  // namespace Engine
