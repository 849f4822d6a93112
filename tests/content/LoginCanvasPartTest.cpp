#include "core/GameTestSupport.h"

#include "content/GameScenes.h"
#include "core/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/screens/Login.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/ScreenNavigator.h"

namespace Brisko::Testing {
namespace {

using UI::Screens::MainMenuScreenView;
using UI::Views::Screen;

class LoginCanvasPartTest : public GameTest {
protected:
    LoginCanvasPartTest() { Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data"); }

    void Boot() {
        Content::RegisterGameScenes(*runtime, std::make_shared<Content::GlobalConfig>());
        runtime->Scenes().LoadScene(static_cast<int>(Game::Logic::Core::Scene::Boot));
        runtime->Step(0.0);
        runtime->Step(0.0);
        runtime->Step();
    }
};

TEST_F(LoginCanvasPartTest, TheMainMenusLogInPanelHoldsTheLoginFormAndSharesItsHint) {
    Boot();
    auto* menu =
        dynamic_cast<MainMenuScreenView*>(UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    UI::Screens::Login* login = menu->LoginScreen()->GetComponentInChildren<UI::Screens::Login>(true);
    ASSERT_NE(login, nullptr);

    menu->StartGameButton()->Press();
    runtime->Step();
    const auto& v = login->GetParts();
    ASSERT_TRUE(v.txtLogHint);
    EXPECT_EQ(v.txtLogHint->GetGameObject()->Name(), "LogHint");
    EXPECT_EQ(v.txtLogHint->GetText(), MainMenuScreenView::LogInHint);
    // The login's start has run: its forms wait for the player's choice.
    EXPECT_FALSE(v.pLogin->ActiveSelf());
    EXPECT_TRUE(v.btnLogin->Interactable());
    login->openLogin();
    EXPECT_TRUE(v.pLogin->ActiveInHierarchy());
    EXPECT_FALSE(log.ContainsText("ui/login.json"));
    EXPECT_FALSE(log.ContainsText("settings/localnet.json"));
}

}  // namespace
}  // namespace Brisko::Testing
