// The house world of the main scene, drawn through the real window backend (SDL's offscreen driver): the
// furnished room fills the middle of the picture in its authored colours. The picture is kept under
// <build>/artifacts/render/house.png for a person to look at.
#include "GameWindow.h"
#include "engine/scene/GameObject.h"
#include "ui/views/UICanvas.h"

#include <gtest/gtest.h>

namespace {

using Engine::Testing::Near;

TEST(HouseRenderTest, MainSceneDrawsTheFurnishedRoom) {
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    // The world alone: the main menu's canvas would cover the room.
    ASSERT_NE(Brisko::UI::Views::UICanvas::Instance(), nullptr);
    Brisko::UI::Views::UICanvas::Instance()->GetGameObject()->SetActive(false);
    game.Steps(1);
    const auto image = game.Capture("house.png");
    ASSERT_TRUE(image);
    ASSERT_GT(image->Width(), 0);

    // The world's background colour at the top corner; the room (floor and walls) in the middle.
    const Engine::Color background = Engine::Color::FromRGBA8(0xF3, 0xDC, 0xC2);
    EXPECT_TRUE(Near(image->GetPixel(2, 2), background, 0.03f));
    int roomPixels = 0;
    int samples = 0;
    for (int y = image->Height() * 3 / 10; y < image->Height() * 7 / 10; y += 8) {
        for (int x = image->Width() / 4; x < image->Width() * 3 / 4; x += 8) {
            ++samples;
            if (!Near(image->GetPixel(x, y), background, 0.03f)) {
                ++roomPixels;
            }
        }
    }
    EXPECT_GT(roomPixels, samples / 2) << "the middle of the picture shows mostly background";
}

}  // namespace
