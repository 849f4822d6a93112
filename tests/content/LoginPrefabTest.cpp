/*
 * Builds the login screen from its prefab and checks that its panels, fields, buttons and texts
 * are there and connected. The fixture makes a canvas, registers the prefab, instantiates it below
 * the canvas and steps the runtime once, so the screen has started before a test looks at it. The
 * first test reads the parts that the Login component holds and presses buttons found by name to
 * move between the panels. The second starts a new runtime and checks that registering the game
 * scenes registers the prefab as well.
 */
#include "content/LoginPrefab.h"

#include "content/GameScenes.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/screens/Login.h"

#include <gtest/gtest.h>

#include <string>

namespace Brisko::Content {
namespace {

using UI::Screens::Login;

// Looks through inactive objects too, since the panels start hidden and their buttons with them.
// The first match wins, and an unknown name gives null, so callers check the result before
// pressing.
Engine::UI::Button* FindButton(Engine::GameObject* root, const std::string& name) {
    for (Engine::UI::Button* button : root->GetComponentsInChildren<Engine::UI::Button>(true)) {
        if (button->GetGameObject()->Name() == name) {
            return button;
        }
    }
    return nullptr;
}

class LoginPrefabTest : public ::testing::Test {
protected:
    LoginPrefabTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        Engine::RectTransform* canvas = Engine::UI::CreateRect("Canvas", nullptr);
        canvas->GetGameObject()->AddComponent<Engine::Canvas>();
        // Instantiate finds the prefab by its name, so the registration has to come first.
        LoginPrefab::Register();
        screen = Engine::Prefabs::Instantiate(LoginPrefab::Name, canvas);
        runtime.Step(0.02);
    }

    // The order of the members matters: the log is made before the runtime and destroyed after it,
    // so it also catches what the runtime reports while starting and ending. The screen pointer
    // refers to an object of the scene and owns nothing.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::GameObject* screen = nullptr;
};

TEST_F(LoginPrefabTest, EveryViewOfTheLoginIsBuiltAndWired) {
    ASSERT_NE(screen, nullptr);
    Login* login = screen->GetComponentInChildren<Login>();
    ASSERT_NE(login, nullptr);
    const auto& v = login->GetParts();
    for (const auto& panel : {v.pLogin, v.pImport, v.pAddress, v.pReg, v.pVerify}) {
        // The parts are handles that can be empty, so each is checked before it is used.
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->ActiveSelf()) << panel->Name() << " starts hidden";
    }
    for (const auto& field :
         {v.ifEmail, v.ifPass, v.ifPK, v.ifEmailReg, v.ifPassReg, v.ifPassRegConf, v.ifVeri}) {
        ASSERT_TRUE(field);
        EXPECT_NE(field->TextComponent(), nullptr);
    }
    EXPECT_EQ(v.ifPass->GetContentType(), Engine::UI::ContentType::Password);
    EXPECT_EQ(v.ifPassReg->GetContentType(), Engine::UI::ContentType::Password);
    EXPECT_EQ(v.ifPassRegConf->GetContentType(), Engine::UI::ContentType::Password);
    for (const auto& button : {v.btnLogin, v.bReg, v.bVerify}) {
        EXPECT_TRUE(button);
    }
    for (const auto& text : {v.txtLogHint, v.txtLogHint1, v.txtLogHintImport, v.txtAddress, v.txtPK}) {
        EXPECT_TRUE(text);
    }

    // The ways between the panels; the two ways in show only while no panel is open.
    struct Case {
        std::string button;
        Engine::GameObject* shown;
    };
    // This button is not pressed in the test; having at least one listener is the proof that it is
    // wired.
    ASSERT_NE(FindButton(screen, "btnShowRegister"), nullptr);
    EXPECT_GT(FindButton(screen, "btnShowRegister")->OnClick.Count(), 0u);
    EXPECT_TRUE(v.chooser->ActiveSelf());
    const std::vector<Case> cases = {
        {"btnShowLogin", v.pLogin.Get()},
        {"btnToRegister", v.pReg.Get()},
        {"btnToLogin", v.pLogin.Get()},
    };
    // The order of the cases counts, as each press starts from the panel the one before left open:
    // login, on to registration, then back to login.
    for (const Case& c : cases) {
        Engine::UI::Button* button = FindButton(screen, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->Press();
        EXPECT_TRUE(c.shown->ActiveSelf()) << c.button;
        EXPECT_FALSE(v.chooser->ActiveSelf()) << c.button;
    }
    // The address panel only opens after a bound wallet (the flow's tests); its controls are wired.
    for (const char* name : {"btnCopyAddress", "btnCopyPK", "btnPlay", "btnCloseAddress"}) {
        ASSERT_NE(FindButton(screen, name), nullptr) << name;
        EXPECT_GT(FindButton(screen, name)->OnClick.Count(), 0u) << name;
    }
    // Quitting leaves a request on the display instead of ending the process, so the test can go
    // on and read it.
    FindButton(screen, "btnQuit")->Press();
    EXPECT_TRUE(runtime.GetDisplay().QuitRequested());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST_F(LoginPrefabTest, TheGameScenesRegisterTheLoginScreen) {
    // A new runtime starts without prefabs, although the fixture has already registered this one.
    // The check after RegisterGameScenes therefore cannot pass on the fixture's registration.
    Engine::Runtime fresh;
    EXPECT_FALSE(Engine::Prefabs::Exists(LoginPrefab::Name));
    RegisterGameScenes(fresh);
    EXPECT_TRUE(Engine::Prefabs::Exists(LoginPrefab::Name));
}

}  // namespace
}  // namespace Brisko::Content
