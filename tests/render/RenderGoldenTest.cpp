/*
 * Draws the shared test canvas through the SDL backend without a visible window, then holds the
 * result to a golden picture and a limit on draw calls.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/assets/Assets.h"
#include "render/GoldenImage.h"
#include "render/TestCanvas.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

SdlBackendOptions Offscreen(int width = 540, int height = 960) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    // Anchored at the source tree, so the data is found whatever the working directory.
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    return options;
}

TEST(RenderGoldenTest, TestCanvasMatchesItsGolden) {
    auto backend = SdlBackend::Create(Offscreen());
    ASSERT_TRUE(backend);
    RenderList frame;
    Testing::BuildTestCanvas(frame, backend->DrawableWidth(), backend->DrawableHeight());
    auto image = backend->RenderToImage(frame);
    // Checked before the comparison, which would store a picture of the wrong size if the golden
    // were missing.
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);
    const auto result = Testing::CompareWithGolden(*image, "test-canvas");
    EXPECT_TRUE(result.passed) << result.message;
    // The whole canvas, 3D pass included, stays within a handful of draw calls.
    EXPECT_LT(backend->Stats().drawCalls, 20);
}

}  // namespace
}  // namespace Engine
