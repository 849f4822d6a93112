/*
 * Checks how touches turn into button clicks, states and looks, using a test canvas on a live
 * Runtime. A table of single-finger gestures is replayed first, one test per row; the fixture
 * tests after it build the same button and cover listeners, disabling, looks, scrolling, two
 * fingers and destruction. Touches are written into the runtime's Input, and their effect is read
 * only after a Step.
 */
#include "UiTestCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace Engine {
namespace {

// One pointer gesture: where it goes down, where it moves (one frame each), where it comes up.
struct Gesture {
    // Also becomes the test's name, so it must stay unique after every character that is not a
    // letter or digit has turned into an underscore.
    const char* name;
    Vector2 down;
    std::vector<Vector2> moves;
    Vector2 up;
    // Press and release both reach the input before a single Step; moves are then skipped.
    bool sameFrame = false;
    int expectedClicks;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const Gesture& c, std::ostream* os) {
    *os << c.name;
}

// The button covers (100..300, 100..200).
const Gesture kGestures[] = {
    {"tap on the button", {150, 150}, {}, {150, 150}, false, 1},
    {"press and release in one frame", {150, 150}, {}, {150, 150}, true, 1},
    {"small wobble stays a click", {150, 150}, {{154, 152}, {151, 149}}, {152, 150}, false, 1},
    {"press leaves the button", {150, 150}, {{350, 150}}, {350, 150}, false, 0},
    {"press leaves and comes back", {150, 150}, {{350, 150}, {200, 150}}, {200, 150}, false, 1},
    {"press elsewhere, release on it", {350, 150}, {{150, 150}}, {150, 150}, false, 0},
    {"tap beside it", {90, 150}, {}, {90, 150}, false, 0},
};

class ButtonGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(ButtonGesture, ClicksOnlyWhenPressedAndReleasedOnIt) {
    const Gesture& g = GetParam();
    Runtime runtime;
    UiTestCanvas ui(runtime);
    // With the first three pairs at zero, (100, 100) is the corner nearest the origin and the size
    // (200, 100) carries the button to (300, 200).
    RectTransform* rt = ui.Add("button", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    auto* button = rt->GetGameObject()->AddComponent<UI::Button>();
    button->SetTargetImage(rt->GetGameObject()->GetComponent<UI::Image>());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });

    Input& input = runtime.GetInput();
    input.PressTouch(0, g.down);
    if (!g.sameFrame) {
        runtime.Step(0.016);
        // A frame per move lets the button see each position in turn. In "press leaves and comes
        // back" it sees x = 350, beyond its edge at 300, and then 200, inside again, which still
        // counts as one click.
        for (Vector2 p : g.moves) {
            input.MoveTouch(0, p);
            runtime.Step(0.016);
        }
    }
    input.ReleaseTouch(0, g.up);
    runtime.Step(0.016);
    // One frame more than the release needs, so a late or repeated click would be counted too.
    runtime.Step(0.016);
    EXPECT_EQ(clicks, g.expectedClicks);
    EXPECT_EQ(button->CurrentState(), UI::Selectable::SelectionState::Normal);
}

// GoogleTest takes only letters, digits and underscores in these names: "tap beside it" becomes
// "tap_beside_it". The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, ButtonGesture, ::testing::ValuesIn(kGestures), [](const auto& testInfo) {
    std::string n = testInfo.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

struct ButtonFixture : ::testing::Test {
    Runtime runtime;
    // Declared after the runtime it is built on, so it is also destroyed before it.
    UiTestCanvas ui{runtime};
    RectTransform* rt = nullptr;
    UI::Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        rt = ui.Add("button", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        button = rt->GetGameObject()->AddComponent<UI::Button>();
        button->SetTargetImage(rt->GetGameObject()->GetComponent<UI::Image>());
    }
    // Takes two frames, one with the finger down and one with it up, so the click has been
    // delivered by the time this returns.
    void Tap(Vector2 p) {
        runtime.GetInput().PressTouch(0, p);
        runtime.Step(0.016);
        runtime.GetInput().ReleaseTouch(0, p);
        runtime.Step(0.016);
    }
};

TEST_F(ButtonFixture, ListenersAreAddedAndRemoved) {
    int first = 0, second = 0;
    const ListenerId a = button->OnClick.Add([&] { ++first; });
    button->OnClick.Add([&] { ++second; });
    Tap({150, 150});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Removal by id takes out that listener alone: the next tap leaves first at 1 and brings
    // second to 2.
    EXPECT_TRUE(button->OnClick.Remove(a));
    Tap({150, 150});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(ButtonFixture, DisabledButtonsAndDisabledGroupsDoNotClick) {
    button->OnClick.Add([&] { ++clicks; });
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentState(), UI::Selectable::SelectionState::Disabled);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    // The button's own flag is true again here, so the Disabled state below comes from the group
    // alone. Both must allow interaction before a tap clicks.
    auto* group = ui.root->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), UI::Selectable::SelectionState::Disabled);
    group->SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    rt->GetGameObject()->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, LooksFollowThePressedAndDisabledStates) {
    UI::SelectableLook normal{Color(1, 0.48f, 0.24f), Color(0.79f, 0.31f, 0.06f), 8, 0, true};
    // Against the normal look, the pressed one takes 6 off the lip (8 to 2) and adds 6 to the sink
    // (0 to 6). The checks below read these numbers back from the image.
    UI::SelectableLook pressed{Color(1, 0.48f, 0.24f), Color(0.79f, 0.31f, 0.06f), 2, 6, true};
    UI::SelectableLook disabled{Color(0.85f, 0.82f, 0.78f), Color(0.7f, 0.67f, 0.63f), 8, 0, false};
    // Anchored to all four sides of the button with no extra size, so its anchored position starts
    // at (0, 0) and shows nothing but the shift that the button applies.
    RectTransform* content = ui.Add("content", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    button->SetContent(content);
    // The normal look is applied at once; no Step comes before the checks.
    button->SetLooks(normal, pressed, disabled);
    UI::Image* image = rt->GetGameObject()->GetComponent<UI::Image>();
    EXPECT_EQ(image->LipHeight(), 8);
    EXPECT_EQ(image->Sink(), 0);

    runtime.GetInput().PressTouch(0, {150, 150});
    runtime.Step(0.016);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->LipHeight(), 2);
    EXPECT_EQ(image->Sink(), 6);
    // The content goes down with the face: y points up, so a sink of 6 gives -6.
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, -6));

    // Sliding off the button lifts it again while the finger stays down.
    runtime.GetInput().MoveTouch(0, {400, 150});
    runtime.Step(0.016);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->Sink(), 0);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 0));
    runtime.GetInput().ReleaseTouch(0, {400, 150});
    runtime.Step(0.016);

    button->SetInteractable(false);
    EXPECT_FALSE(image->ShadowVisible());
    EXPECT_EQ(image->GetColor(), disabled.face);
}

TEST_F(ButtonFixture, ADragThatScrollsAListDoesNotClickTheRowUnderIt) {
    // The viewport spans y 300 to 500 and the row hangs from its top, covering 400 to 500. The
    // content is 600 high in a view of 200, which leaves room to scroll.
    RectTransform* viewport = ui.Add("viewport", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 300}, {300, 200});
    auto* scroll = viewport->GetGameObject()->AddComponent<UI::ScrollRect>();
    RectTransform* content = ui.Add("content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}, false);
    scroll->SetContent(content);
    RectTransform* rowRt = ui.Add("row", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    auto* row = rowRt->GetGameObject()->AddComponent<UI::Button>();
    row->OnClick.Add([&] { ++clicks; });

    Input& input = runtime.GetInput();
    input.PressTouch(0, {150, 450});
    runtime.Step(0.016);
    // Thirty units are enough to start a drag, while the wobble of about four in the gesture table
    // stays a click. The finger is still over the row at 480, so it is the drag that ends the
    // press, not leaving the row.
    input.MoveTouch(0, {150, 480});
    runtime.Step(0.016);
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(row->IsPressed());
    // Back to the starting point, so the release lands on the row where the press began and must
    // still not click.
    input.MoveTouch(0, {150, 450});
    runtime.Step(0.016);
    input.ReleaseTouch(0, {150, 450});
    runtime.Step(0.016);
    EXPECT_EQ(clicks, 0);

    // A plain tap on the row still clicks it.
    Tap({150, 450});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, TwoFingersPressTwoButtonsIndependently) {
    RectTransform* otherRt = ui.Add("other", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 300}, {200, 100});
    auto* other = otherRt->GetGameObject()->AddComponent<UI::Button>();
    int otherClicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    other->OnClick.Add([&] { ++otherClicks; });
    Input& input = runtime.GetInput();
    input.PressTouch(1, {150, 150});
    input.PressTouch(2, {150, 350});
    runtime.Step(0.016);
    // Released in the opposite order to the presses: each release clicks the button its own finger
    // pressed and leaves the other press waiting.
    input.ReleaseTouch(2, {150, 350});
    runtime.Step(0.016);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    input.ReleaseTouch(1, {150, 150});
    runtime.Step(0.016);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, AListenerThatDestroysTheButtonIsSafe) {
    button->OnClick.Add([&] {
        ++clicks;
        // Destruction waits for the end of the frame, so the button and this listener outlive the
        // call that is running. Afterwards rt and button dangle, which is why the rest of the test
        // reads only the click count.
        GameObject::Destroy(rt->GetGameObject());
    });
    Tap({150, 150});
    runtime.Step(0.016);
    EXPECT_EQ(clicks, 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine
