/*
 * Follows simulated window insets from the backend options through a running runtime into the safe
 * area's offsets and anchors.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "core/RoutineRunner.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "ui/safearea/SafeAreaCore.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Brisko::UI::SafeArea::SafeAreaCore;
using Brisko::UI::SafeArea::SafeAreaOffsets;

// The window's simulated notch and gesture bar reach the game's safe area through the display.
TEST(SafeAreaWindowTest, SimulatedInsetsOfTheWindowBecomeTheSafeArea) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    options.simulateNotch = 60;
    options.gestureBar = 32;
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend);
    // The runtime takes over the backend here, so the null check has to come before the move.
    Runtime runtime({}, std::move(backend));
    runtime.GetDisplay().SetTargetFrameRate(0);
    GameObject::Create("Runner")->AddComponent<Brisko::Utils::RoutineRunner>();
    runtime.Step();
    SafeAreaCore::Instance().Initialize();
    EXPECT_EQ(SafeAreaCore::Data().offsets, (SafeAreaOffsets{60, 32, 0, 0}));
    // Anchors are fractions of the 960 high window measured from the bottom: the bar's 32 gives
    // 32/960, and the notch's 60 leaves 900/960.
    EXPECT_FLOAT_EQ(SafeAreaCore::Data().anchorMin.y, 32.0f / 960.0f);
    EXPECT_FLOAT_EQ(SafeAreaCore::Data().anchorMax.y, 900.0f / 960.0f);
    SafeAreaCore::Instance().Dispose();
}

}  // namespace
}  // namespace Engine
