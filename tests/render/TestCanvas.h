#pragma once
// The frame the golden-image tests draw: the mock-ups' palette on rounded sheets and buttons with lips and
// shadows, text in both fonts, pictures, a clipped list, group opacity and a small lit 3D scene.

#include "engine/render/RenderList.h"

namespace Engine::Testing {

struct Palette {
    static constexpr Color SkyTop = Color::FromRGBA8(0x2A, 0x1F, 0x3D);
    static constexpr Color SkyBottom = Color::FromRGBA8(0x6E, 0x44, 0x70);
    static constexpr Color SurfaceDark = Color::FromRGBA8(0x3B, 0x2C, 0x57);
    static constexpr Color Surface = Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    static constexpr Color Raised = Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    static constexpr Color Outline = Color::FromRGBA8(0xEB, 0xD3, 0xB2);
    static constexpr Color Primary = Color::FromRGBA8(0xFF, 0x7A, 0x3D);
    static constexpr Color PrimaryEdge = Color::FromRGBA8(0xC9, 0x50, 0x1D);
    static constexpr Color Coin = Color::FromRGBA8(0xFF, 0xC2, 0x33);
    static constexpr Color CoinEdge = Color::FromRGBA8(0xCF, 0x8A, 0x0A);
    static constexpr Color Zvq = Color::FromRGBA8(0x8E, 0x5C, 0xFF);
    static constexpr Color ZvqEdge = Color::FromRGBA8(0x5A, 0x2F, 0xC7);
    static constexpr Color Ruxo = Color::FromRGBA8(0x2F, 0xA8, 0xF5);
    static constexpr Color Success = Color::FromRGBA8(0x34, 0xC2, 0x6A);
    static constexpr Color SuccessEdge = Color::FromRGBA8(0x1E, 0x8A, 0x48);
    static constexpr Color Danger = Color::FromRGBA8(0xEF, 0x46, 0x59);
    static constexpr Color Text = Color::FromRGBA8(0x3A, 0x27, 0x18);
    static constexpr Color TextMuted = Color::FromRGBA8(0x8F, 0x7A, 0x68);
    static constexpr Color MutedOnDark = Color::FromRGBA8(0xBB, 0xA9, 0xDA);
    static constexpr Color Glow = Color::FromRGBA8(0xFF, 0xB4, 0x5E);
    static constexpr Color Shadow = Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.45f);
};

// Needs the fonts below Assets' root. width x height is the surface the frame is for.
void BuildTestCanvas(RenderList& list, int width, int height);

// Where the clipped list is, for checks on the clipping.
constexpr Rect TestCanvasClip{48, 96, 444, 150};

}  // namespace Engine::Testing
