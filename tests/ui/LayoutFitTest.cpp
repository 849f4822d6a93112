// Every screen and popup laid out on phones from small to tall, with a notch and a gesture bar, and in a
// landscape desktop window: no text needs more room than its box gives it, no two
// texts of one view are drawn over each other, every button a player can reach lies inside the safe area, and
// the buttons of a scrolled list lie across inside its clip.
#include "economy/EconomyTestSupport.h"

#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/Login.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UICanvas.h"
#include "ui/views/UIMediator.h"
#include "ui/views/View.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace Brisko;
using UI::Views::Popup;
using UI::Views::Screen;
using Popups = UI::Views::PopupManager<Screen, Popup>;

namespace {

// One display in pixels. The notch is taken off the top and the gesture bar off the bottom; with
// both at 0 the whole screen is the safe area.
struct ScreenShape {
    int width;
    int height;
    int notch = 0;
    int gestureBar = 0;
};

std::string PathOf(const Engine::GameObject* object) {
    std::string path = object->Name();
    for (const Engine::Transform* t = object->GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject()->Name() + "/" + path;
    }
    return path;
}

// The nearest component of type T above the object (the object itself not counted), or null.
template <class T>
T* Above(const Engine::GameObject* object) {
    for (const Engine::Transform* t = object->GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
        if (T* found = t->GetGameObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Rectangles that do not meet give a width or height of 0, not a negative one: spans 0..10 and
// 20..30 give x 20 and width max(0, 10 - 20) = 0. Callers must therefore test the size, as the
// position then means nothing.
Engine::Rect Intersection(const Engine::Rect& a, const Engine::Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Where the glyphs of a text are drawn on screen, in pixels: its block of lines placed in its box by its
// alignment, cut by the clip of a scrolled list it is in.
Engine::Rect InkOnScreen(const Engine::UI::Text& text) {
    // The box is in the text's own units and the screen rectangle in pixels; sizes are measured in
    // the first and turned into pixels only at the end, by scale.
    const Engine::Rect box = text.GetRectTransform()->GetRect();
    const Engine::Rect screen = text.GetRectTransform()->ScreenRect();
    const bool wraps = text.HorizontalOverflow() == Engine::UI::HorizontalWrapMode::Wrap;
    float width = text.PreferredWidth();
    size_t lines = 1;
    if (wraps) {
        width = 0;
        const Engine::Font* font = text.GetFont();
        for (const std::string& line : text.Lines(box.width)) {
            width = std::max(width, font != nullptr ? font->MeasureText(line, text.FontSize()) : 0.0f);
        }
        lines = text.Lines(box.width).size();
    }
    // Ink is held to the box: what sticks out of it is reported by the size test in Check(), and
    // does not count here as drawn over a neighbour.
    width = std::min(width, box.width);
    const float height = std::min(text.BlockHeight(lines), box.height);
    // The alignment values are read as three rows of three, from upper left to lower right, so
    // their order matters: value 5 gives 5 % 3 = 2, across 1 (right), and 5 / 3 = 1, up 0.5
    // (middle). The division by 3 has to be done on whole numbers, before the cast.
    const int anchor = static_cast<int>(text.Alignment());
    const float across = static_cast<float>(anchor % 3) / 2;  // 0 left, 0.5 centre, 1 right
    const float up = 1 - static_cast<float>(anchor / 3) / 2;  // 1 upper, 0.5 middle, 0 lower
    // Taken from the width and used for the height too, so it expects the same scale both ways. A
    // box of no width gets 1 instead of a division by zero.
    const float scale = box.width > 0 ? screen.width / box.width : 1;
    // The free space is shared out by the alignment: a text 80 wide, centred in a box of 200 at
    // scale 2, starts (200 - 80) * 0.5 * 2 = 120 pixels from the left and is 160 wide. Y grows
    // upwards, which is why an upper text gets all the free height below it.
    Engine::Rect ink{screen.x + (box.width - width) * across * scale,
                     screen.y + (box.height - height) * up * scale, width * scale, height * scale};
    // Text scrolled wholly out of its list comes out with no size, and Check() then leaves it out
    // of the overlap test.
    if (const auto* mask = Above<Engine::UI::RectMask2D>(text.GetGameObject())) {
        ink = Intersection(ink, mask->GetGameObject()->GetComponent<Engine::RectTransform>()->ScreenRect());
    }
    return ink;
}

class LayoutFitTest : public Testing::EconomyTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    // Runs before the test body calls Boot(), so the views are laid out for this shape from the
    // start.
    LayoutFitTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
        const ScreenShape shape = GetParam();
        Engine::Display& display = runtime->GetDisplay();
        display.SetSize(shape.width, shape.height);
        // For 540 x 960 with a notch of 80 and a bar of 64 the safe area starts at y 64 and is 816
        // high, ending at 880.
        display.SetSafeArea(Engine::Rect(0, static_cast<float>(shape.gestureBar),
                                         static_cast<float>(shape.width),
                                         static_cast<float>(shape.height - shape.notch - shape.gestureBar)));
    }

    // Problems of what is on screen now, as "<view>: <object path>: <problem>".
    void Check(const std::string& view) {
        // Adds to the problems list instead of failing, so one run can name the faults of several
        // views; the test looks at the list once, at its end.
        const Engine::Rect safe = runtime->GetDisplay().SafeArea();
        Engine::GameObject* canvas = UI::Views::UICanvas::Instance()->GetGameObject();
        struct Inked {
            const Engine::UI::Text* text;
            const UI::Views::View* view;
            Engine::Rect ink;
        };
        std::vector<Inked> inked;
        for (Engine::UI::Text* text : canvas->GetComponentsInChildren<Engine::UI::Text>()) {
            if (text->GetText().empty()) {
                continue;
            }
            const Engine::Rect ink = InkOnScreen(*text);
            if (ink.width > 0 && ink.height > 0) {
                const auto* owner = Above<UI::Views::View>(text->GetGameObject());
                for (const Inked& other : inked) {
                    // A pixel's overlap is rounding; more is one text drawn over another.
                    const Engine::Rect both = Intersection(ink, other.ink);
                    // Only texts with the same nearest view are compared: a popup is meant to
                    // cover the texts of the screen behind it.
                    if (other.view == owner && both.width > 1 && both.height > 1) {
                        problems.push_back(fmt::format("{0}: {1}: \"{2}\" is drawn over {3}: \"{4}\"", view,
                                                       PathOf(text->GetGameObject()), text->GetText(),
                                                       PathOf(other.text->GetGameObject()),
                                                       other.text->GetText()));
                    }
                }
                inked.push_back({text, owner, ink});
            }
            // This test uses the uncut box in the text's own units, so it also covers texts
            // scrolled out of a list's clip.
            const Engine::Rect box = text->GetRectTransform()->GetRect();
            const bool wraps = text->HorizontalOverflow() == Engine::UI::HorizontalWrapMode::Wrap;
            // A wrapping text is judged by its height alone, since it breaks its lines to the
            // box's width; the 0 keeps the width test out of it, and the message shows the box's
            // width in its place.
            const float width = wraps ? 0 : text->PreferredWidth();
            const float height = text->BlockHeight(wraps ? text->Lines(box.width).size() : 1);
            if (width > box.width + 1 || height > box.height + 1) {
                problems.push_back(
                    fmt::format("{0}: {1}: \"{2}\" needs {3:.0f}x{4:.0f} in a {5:.0f}x{6:.0f} box", view,
                                PathOf(text->GetGameObject()), text->GetText(), std::max(width, box.width),
                                height, box.width, box.height));
            }
        }
        for (Engine::UI::Button* button : canvas->GetComponentsInChildren<Engine::UI::Button>()) {
            const Engine::Rect r = button->GetRectTransform()->ScreenRect();
            // Rows of a scrolled list may lie above or below its clip, as the list scrolls them in; across
            // they must lie inside it.
            if (const auto* mask = Above<Engine::UI::RectMask2D>(button->GetGameObject())) {
                const Engine::Rect clip =
                    mask->GetGameObject()->GetComponent<Engine::RectTransform>()->ScreenRect();
                if (r.x < clip.x - 1 || r.x + r.width > clip.x + clip.width + 1) {
                    problems.push_back(
                        fmt::format("{0}: {1}: button at x {2:.0f}..{3:.0f} is cut by its list's clip at x "
                                    "{4:.0f}..{5:.0f}",
                                    view, PathOf(button->GetGameObject()), r.x, r.x + r.width, clip.x,
                                    clip.x + clip.width));
                }
                // Skips the safe area test: a row waiting above or below the clip may well lie
                // outside it.
                continue;
            }
            if (r.x < safe.x - 1 || r.y < safe.y - 1 || r.x + r.width > safe.x + safe.width + 1 ||
                r.y + r.height > safe.y + safe.height + 1) {
                problems.push_back(
                    fmt::format("{0}: {1}: button at ({2:.0f}, {3:.0f}) {4:.0f}x{5:.0f} leaves the "
                                "safe area ({6:.0f}, {7:.0f}) {8:.0f}x{9:.0f}",
                                view, PathOf(button->GetGameObject()), r.x, r.y, r.width, r.height, safe.x,
                                safe.y, safe.width, safe.height));
            }
        }
    }

    std::vector<std::string> problems;
};

TEST_P(LayoutFitTest, EveryViewFitsTheScreen) {
    Boot();
    Run(1);
    Check("main menu");
    auto* menu = dynamic_cast<UI::Screens::MainMenuScreenView*>(
        UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    menu->StartGameButton()->Press();
    Run(1);
    Check("log-in");
    // Every card of the log-in panel, with a message in the info line.
    auto* login = menu->GetGameObject()->GetComponentInChildren<UI::Screens::Login>();
    ASSERT_NE(login, nullptr);
    login->openLogin();
    login->TryLogin();
    Run(1);
    Check("log-in form with its error");
    login->openRegistration();
    Run(1);
    Check("registration");
    const UI::Screens::Login::Parts& parts = login->GetParts();
    // Long values go straight into the labels, so the cards can be checked filled without an
    // account being made.
    parts.txtAddress->SetText(
        UI::Screens::Login::Grouped("Address:\nzrv1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"));
    parts.txtPK->SetText(UI::Screens::Login::Grouped(
        "Private Key:\n9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"));
    // Exactly one of the six cards is left active each time. The chooser, log-in and registration
    // cards are in the inner list only to be switched off.
    for (Engine::GameObject* card : {parts.pImport.Get(), parts.pAddress.Get(), parts.pVerify.Get()}) {
        for (Engine::GameObject* other : {parts.chooser.Get(), parts.pLogin.Get(), parts.pImport.Get(),
                                          parts.pAddress.Get(), parts.pReg.Get(), parts.pVerify.Get()}) {
            other->SetActive(other == card);
        }
        Run(1);
        Check(card->Name() + " card");
    }

    UI::Views::UIMediator::Instance()->ShowGameScreen();
    Run(2);
    Check("game screen");
    for (const Popup popup : {Popup::Room, Popup::Skins, Popup::Level, Popup::Invest, Popup::Shop,
                              Popup::Statistic, Popup::HScore, Popup::Reinvest, Popup::WelcomeBack,
                              Popup::Settings, Popup::Goals, Popup::Transfer}) {
        Popups::Instance().OpenPopup(popup, true);
        Run(1);
        Check(UI::Views::EnumName(popup) + " popup");
        // Closed and given a second before the next one opens, so that two popups are not checked
        // together.
        Popups::Instance().CloseAllPopups();
        Run(1);
    }
    std::string all;
    for (const std::string& problem : problems) {
        all += problem + "\n";
    }
    EXPECT_TRUE(problems.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutFitTest,
                         ::testing::Values(ScreenShape{360, 640}, ScreenShape{540, 960},
                                           ScreenShape{1440, 3200}, ScreenShape{960, 540},
                                           ScreenShape{540, 960, 80, 64}),
                         [](const auto& shape) {
                             // Test names must be unique within a suite and 540x960 is listed
                             // twice, so the notch has to show in the name. Only letters, digits
                             // and underscores may be used in it.
                             return fmt::format("{0}x{1}{2}", shape.param.width, shape.param.height,
                                                shape.param.notch > 0 ? "WithNotch" : "");
                         });

}  // namespace
