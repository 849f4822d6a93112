// The house world of the main scene, drawn through the real window backend (SDL's offscreen driver): the
// furnished room fills the middle of the picture under the dusk sky. The picture is kept under
// <build>/artifacts/render/house.png for a person to look at.
#include "GameWindow.h"
#include "engine/scene/GameObject.h"
#include "ui/views/UICanvas.h"

#include <gtest/gtest.h>

namespace {

TEST(HouseRenderTest, MainSceneDrawsTheFurnishedRoom) {
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    const auto room = [](Engine::Color c) { return !Engine::Testing::SkyLike(c); };
    // The main menu after boot shows the room through its middle, under the title.
    const auto menu = game.Capture("main-menu-room.png");
    ASSERT_TRUE(menu);
    EXPECT_GT(Engine::Testing::ShareOf(*menu, 200, 420, 340, 560, 8, room), 0.9f)
        << "the menu covers the room";
    // The world alone.
    ASSERT_NE(Brisko::UI::Views::UICanvas::Instance(), nullptr);
    Brisko::UI::Views::UICanvas::Instance()->GetGameObject()->SetActive(false);
    game.Steps(1);
    const auto image = game.Capture("house.png");
    ASSERT_TRUE(image);
    ASSERT_GT(image->Width(), 0);

    // The dusk sky at the corners; the room (floor and walls) in the middle.
    const int w = image->Width();
    const int h = image->Height();
    EXPECT_TRUE(Engine::Testing::SkyLike(image->GetPixel(2, 2)));
    EXPECT_TRUE(Engine::Testing::SkyLike(image->GetPixel(w - 3, h - 3)));
    EXPECT_GT(Engine::Testing::ShareOf(*image, w * 3 / 10, h * 2 / 5, w * 7 / 10, h * 3 / 5, 8, room), 0.9f)
        << "the middle of the picture shows mostly sky";
}

}  // namespace
