// The end of a frame with a backend that draws: the render target starts empty every frame (nothing of the
// previous frame is drawn again), and OnFramePresented follows each present.

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Draws one rectangle per frame into whatever the frame already holds.
class OneRect : public ISystem {
public:
    void Render(RenderList& frame) override { frame.DrawRect(Rect(0, 0, 10, 10), Color::White()); }
};

TEST(RuntimeFrameTest, TheRenderTargetIsClearedEveryFrameAndEachPresentIsAnnounced) {
    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend& backend = *owned;
    Runtime runtime({}, std::move(owned));
    RenderList frame;
    OneRect system;
    runtime.AddSystem(&system);
    int presented = 0;
    size_t itemsAtPresent = 0;
    runtime.OnFramePresented.Add([&] {
        ++presented;
        itemsAtPresent = backend.LastFrame().uiItems;
    });

    runtime.Step();
    EXPECT_EQ(presented, 0) << "no render target, nothing presented";

    runtime.SetRenderTarget(&frame);
    for (int i = 0; i < 3; ++i) {
        runtime.Step();
    }
    EXPECT_EQ(presented, 3);
    EXPECT_EQ(backend.PresentedFrames(), 3);
    EXPECT_EQ(itemsAtPresent, 1u);
    runtime.RemoveSystem(&system);
}

}  // namespace
}  // namespace Engine
