/*
 * Checks a rendering pixel by pixel against a stored PNG and leaves pictures on disk to explain
 * the outcome. The actual picture is written before any comparison, so every return path leaves it
 * behind. A golden that is missing, unreadable or of another size ends the check early; otherwise
 * one pass over the pixels both counts the differences and paints the diff.
 */
#include "render/GoldenImage.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine::Testing {

GoldenResult CompareWithGolden(const Image& actual, const std::string& name, int channelTolerance,
                               double maxDifferentFraction) {
    const std::filesystem::path artifacts = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    const std::filesystem::path goldenPath =
        std::filesystem::path(BRISKO_SOURCE_DIR) / "tests" / "render" / "golden" / (name + ".png");
    const std::filesystem::path actualPath = artifacts / (name + ".png");
    const std::filesystem::path diffPath = artifacts / (name + "-diff.png");
    actual.WritePng(actualPath);
    // A diff left by an earlier failing run would mislead after a pass, so it goes first; the
    // error code keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(diffPath, ec);

    const char* update = std::getenv("BRISKO_UPDATE_GOLDEN");
    const bool updating = update != nullptr && std::string(update) == "1";
    std::ifstream in(goldenPath, std::ios::binary);
    if (!in) {
        actual.WritePng(goldenPath);
        return {false,
                fmt::format("golden image {} was missing; wrote the current rendering there. Look at it "
                            "and, if it is right, commit it (the next run compares against it).",
                            goldenPath.string())};
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto golden = Image::Decode(bytes, goldenPath.string());
    // The loop below indexes both pictures with the actual width, so equal sizes must be
    // established here.
    if (!golden || golden->Width() != actual.Width() || golden->Height() != actual.Height()) {
        if (updating) {
            actual.WritePng(goldenPath);
        }
        return {false,
                fmt::format("golden image {} is unreadable or of another size than the actual {} ({}x{})",
                            goldenPath.string(), actualPath.string(), actual.Width(), actual.Height())};
    }
    Image diff(actual.Width(), actual.Height());
    size_t different = 0;
    int worst = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const std::uint8_t* a = actual.Data() + (static_cast<size_t>(y) * actual.Width() + x) * 4;
            const std::uint8_t* g = golden->Data() + (static_cast<size_t>(y) * actual.Width() + x) * 4;
            // The largest gap of the four channels, alpha included, decides: with tolerance 6,
            // gaps of 2, 7, 0 and 0 give 7 and count, while a largest gap of 6 does not.
            int d = 0;
            for (int c = 0; c < 4; ++c) {
                d = std::max(d, std::abs(int(a[c]) - int(g[c])));
            }
            worst = std::max(worst, d);
            const bool off = d > channelTolerance;
            different += off;
            // The diff shows the golden faintly, with differing pixels in red.
            const float grey = (g[0] + g[1] + g[2]) / (3.0f * 255.0f) * 0.3f;
            diff.SetPixel(x, y, off ? Color(1, 0, 0) : Color(grey, grey, grey));
        }
    }
    const double fraction =
        static_cast<double>(different) / (static_cast<double>(actual.Width()) * actual.Height());
    // At 540x960 there are 518400 pixels, so the default fraction of 0.001 lets 518 differ and
    // fails at 519.
    if (fraction <= maxDifferentFraction) {
        return {true, {}};
    }
    diff.WritePng(diffPath);
    // An update run still reports failure after rewriting the golden; the next run compares
    // against the new one.
    if (updating) {
        actual.WritePng(goldenPath);
    }
    return {false,
            fmt::format("{} differs from {}: {} pixels ({:.3f}%) off by more than {} (worst {}); see {}",
                        actualPath.string(), goldenPath.string(), different, fraction * 100, channelTolerance,
                        worst, diffPath.string())};
}

}  // namespace Engine::Testing
