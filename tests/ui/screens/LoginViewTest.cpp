/*
 * Builds the login prefab under a canvas and drives it through its widgets, checking that typed
 * text and presses arrive in the flow object and that the flow's state comes back as panels,
 * hints, field texts and button states. Each test starts its own stub server and points the game
 * at it before a panel is opened. Replies come in while frames are stepped, so their effects are
 * waited for, while local checks are asserted right after the press.
 */
#include "ui/screens/Login.h"

#include "content/LoginPrefab.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "online/OnlineTest.h"
#include "online/StubGameServer.h"

#include <gtest/gtest.h>

namespace Brisko::Testing {
namespace {

using Game::Logic::Online::LoginButton;
using Game::Logic::Online::LoginField;
using Game::Logic::Online::LoginPanel;

// The login screen as the game builds it, over the test server: its widgets follow the login flow, and what
// the player types and presses reaches it. The flow itself is tested on its own (LoginFlowTest).
class LoginViewTest : public OnlineTest {
protected:
    LoginViewTest() {
        Engine::RectTransform* canvas = Engine::UI::CreateRect("Canvas", nullptr);
        canvas->GetGameObject()->AddComponent<Engine::Canvas>();
        login = Content::LoginPrefab::Build(canvas)->GetComponentInChildren<UI::Screens::Login>();
        login->Flow().SetClipboard(&clipboard);
        runtime->Step(FrameSeconds);
    }
    const UI::Screens::Login::Parts& P() const { return login->GetParts(); }

    UI::Screens::Login* login = nullptr;
};

TEST_F(LoginViewTest, TypingAndPressingReachTheFlowAndTheWidgetsShowWhatItHolds) {
    StubGameServer stub;
    stub.On("35", "0.0.1;0");
    stub.On("500", "2");
    UseGameServer(stub.BaseUrl());
    login->openLogin();
    EXPECT_TRUE(P().pLogin->ActiveSelf());
    EXPECT_FALSE(P().pReg->ActiveSelf());

    P().ifEmail->SetText("player@example.com");
    P().ifPass->SetText("wrong");
    EXPECT_EQ(login->Flow().Field(LoginField::Email), "player@example.com");
    P().btnLogin->Press();
    EXPECT_FALSE(P().btnLogin->Interactable());
    // The stub's "2" for request "500" ends up as this hint. A timeout stops the test here, since
    // the button can only be expected back once the reply is in.
    ASSERT_TRUE(StepUntil([&] { return P().txtLogHint->GetText() == "Wrong Password or Email address!"; }));
    EXPECT_TRUE(P().btnLogin->Interactable());

    // A field the flow empties is emptied on screen; the key's field too, which the flow never hands back.
    login->openRegistration();
    EXPECT_TRUE(P().pReg->ActiveSelf());
    P().ifEmailReg->SetText("no-at-sign");
    P().bReg->Press();
    EXPECT_EQ(P().txtLogHint1->GetText(), "Please check your Email address!");
    EXPECT_EQ(P().ifEmailReg->GetText(), "");
    // 64 characters, none of them a hexadecimal digit. The hint only has to say something; its
    // wording is left open.
    P().ifPK->SetText(std::string(64, 'z'));
    login->importPK();
    EXPECT_EQ(P().ifPK->GetText(), "");
    EXPECT_NE(P().txtLogHintImport->GetText(), "");
}

TEST_F(LoginViewTest, LeavingTheScreenDuringARequestLeavesItsButtonUsable) {
    StubGameServer stub;
    stub.SetMode(StubGameServer::Mode::Hang);
    UseGameServer(stub.BaseUrl());
    login->openLogin();
    P().ifEmail->SetText("player@example.com");
    P().ifPass->SetText("pw");
    P().btnLogin->Press();
    StepFor(0.2);
    // The lock has to be in place in both the widget and the flow before leaving, or finding the
    // button usable afterwards would prove nothing.
    ASSERT_FALSE(P().btnLogin->Interactable());
    ASSERT_FALSE(login->Flow().Interactable(LoginButton::Login));

    login->GetGameObject()->SetActive(false);
    runtime->Step(FrameSeconds);
    login->GetGameObject()->SetActive(true);
    runtime->Step(FrameSeconds);
    EXPECT_TRUE(P().btnLogin->Interactable());
    EXPECT_TRUE(P().bReg->Interactable());
    EXPECT_TRUE(P().bVerify->Interactable());
    EXPECT_EQ(login->Flow().Panel(), LoginPanel::Login);
    EXPECT_TRUE(P().pLogin->ActiveSelf());
}

}  // namespace
}  // namespace Brisko::Testing
