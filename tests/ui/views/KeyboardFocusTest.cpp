/*
 * Walks the keyboard focus over the game screen and through one popup, with key presses fed into
 * the runtime's input and a frame run after each so that the focus component can react. The test
 * is one continuous path: every step starts from the focus the previous one left, so adding or
 * removing a press shifts all that follows.
 */
#include "ui/popups/InfoPopupsTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "ui/views/KeyboardFocus.h"

#include <vector>

using namespace Brisko;
using Engine::Key;
using UI::Views::KeyboardFocus;
using UI::Views::Popup;

namespace {

struct KeyboardFocusTest : Testing::InfoPopupsTest {
    // Looked up afresh on the mediator's object at each call; null when the component is missing,
    // which the test rules out before using it.
    KeyboardFocus* Focus() {
        return UI::Views::UIMediator::Instance()->GetGameObject()->GetComponent<KeyboardFocus>();
    }
    void Press(Key key, bool shift = false) {
        runtime->GetInput().PressKey(key, shift);
        Frame();
    }
    Engine::UI::Selectable* Focused() { return Focus()->Focused(); }
};

// Tab walks the game screen's buttons in reading order and wraps, Shift+Tab walks back; the ring is drawn
// on the focused button. Enter presses it; in the popup it opened, Tab stays inside the popup, and Escape
// (the back key) closes it.
TEST_F(KeyboardFocusTest, TabMovesTheRingEnterPressesEscapeCloses) {
    Boot();
    ShowGameScreen();
    auto* screen = GameScreen();
    ASSERT_NE(Focus(), nullptr);
    // The expected reading order. Candidates() must return exactly this list, and the Tab presses
    // must then visit it element by element.
    const std::vector<Engine::UI::Selectable*> order = {
        screen->SettingsButton(), screen->GoalsButton(), screen->RoomButton(),   screen->SkinButton(),
        screen->ShopButton(),     screen->LevelButton(), screen->InvestButton(), screen->StatisticButton(),
        screen->HscoreButton(),   screen->CloseButton()};
    EXPECT_EQ(KeyboardFocus::Candidates(), order);
    for (Engine::UI::Selectable* expected : order) {
        Press(Key::Tab);
        EXPECT_EQ(Focused(), expected);
        ASSERT_NE(Focus()->RingObject(), nullptr);
        EXPECT_TRUE(Focus()->RingObject()->ActiveInHierarchy());
        EXPECT_EQ(Focus()->RingObject()->GetTransform()->Parent(), expected->GetRectTransform());
    }
    Press(Key::Tab);
    EXPECT_EQ(Focused(), order.front());
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), order.back());
    // Three steps back from CloseButton, the last of ten: HscoreButton, StatisticButton,
    // InvestButton.
    Press(Key::Tab, true);
    Press(Key::Tab, true);
    Press(Key::Tab, true);
    ASSERT_EQ(Focused(), screen->InvestButton());

    Press(Key::Enter);
    Run(0.5);
    ASSERT_TRUE(IsOpen(Popup::Invest));
    Press(Key::Tab);
    auto* popup = Popups::Instance().RegisteredPopup(Popup::Invest);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(Focused()->GetTransform()->IsChildOf(popup->GetTransform()));
    EXPECT_EQ(Focused(), popup->CloseButton());

    runtime->GetInput().PressBackKey();
    Run(0.5);
    EXPECT_FALSE(IsOpen(Popup::Invest));
    // Closing the popup clears the focus; it does not return to the InvestButton that opened it.
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Focus()->RingObject()->ActiveSelf());
}

}  // namespace
