/*
 * Checks text editing at two levels: the edit buffer alone, and an input field inside a running
 * scene. The buffer cases sit in a table, and one parameterized test runs them and compares text,
 * caret and anchor. The field tests share a fixture that builds a field with a label, a
 * placeholder and an in-memory clipboard. Input reaches the field either through the runtime's
 * input, which takes effect on the next Step, or directly through ProcessText and ProcessKey,
 * whose text changes are read at once.
 */
#include "UiTestCanvas.h"

#include "engine/device/MemoryClipboard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditBuffer.h"

#include <functional>
#include <vector>

namespace Engine {
namespace {

using UI::ContentType;
using UI::TextEditBuffer;

// One row of the table. Caret and anchor count code points and are equal when nothing is selected.
// A limit of 0 sets no cap on the text.
struct EditCase {
    const char* name;
    ContentType type;
    int limit;
    std::function<void(TextEditBuffer&)> edit;
    std::string expectedText;
    int expectedCaret;
    int expectedAnchor;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// Edits start from an empty buffer. Filters drop single characters instead of refusing the whole
// string: "-12-3a4" becomes -1234, and in "3.14.15,9" the first point uses up the one separator,
// so the later point and the comma go. Filtering comes before the limit: "ab\ncdef" with limit 4
// gives abcd, where cutting first would leave abc.
const EditCase kEdits[] = {
    {"typing appends", ContentType::Standard, 0, [](TextEditBuffer& b) { b.Insert("abc"); }, "abc", 3, 3},
    {"typing at the caret", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abc");
         b.MoveLeft(false);
         b.MoveLeft(false);
         b.Insert("X");
     },
     "aXbc", 2, 2},
    {"backspace", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abc");
         b.Backspace();
     },
     "ab", 2, 2},
    {"backspace at the start does nothing", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abc");
         b.MoveHome(false);
         b.Backspace();
     },
     "abc", 0, 0},
    {"delete after home", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abc");
         b.MoveHome(false);
         b.Delete();
     },
     "bc", 0, 0},
    {"typing replaces the selection", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("hello");
         b.Select(1, 4);
         b.Insert("i");
     },
     "hio", 2, 2},
    {"backspace removes the selection", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("hello");
         b.SelectAll();
         b.Backspace();
     },
     "", 0, 0},
    {"shift extends, a plain arrow collapses", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abcd");
         b.MoveHome(false);
         b.MoveRight(true);
         b.MoveRight(true);
         // The selection runs from 0 to 2 here. A plain Right drops it at its right edge, so the
         // caret stays at 2 instead of moving on to 3.
         b.MoveRight(false);
     },
     "abcd", 2, 2},
    {"shift selection from the end", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("abcd");
         b.MoveLeft(true);
         b.MoveLeft(true);
     },
     "abcd", 2, 4},
    {"code points, not bytes", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         b.Insert("w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC");
         // The text is 8 code points in 13 bytes. One Backspace must remove the last code point
         // with its three bytes, leaving 7.
         b.Backspace();
     },
     "w\xC3\xB6rld \xE6\x97\xA5", 7, 7},
    {"bytes that are not UTF-8 are dropped", ContentType::Standard, 0,
     [](TextEditBuffer& b) {
         // The literal is split because the hex escape would otherwise take the following b as one
         // more digit.
         b.Insert(
             "a\xFF\xFE"
             "b\xC3");
     },
     "ab", 2, 2},
    {"control characters and line breaks are dropped", ContentType::Standard, 0,
     [](TextEditBuffer& b) { b.Insert("a\nb\tc\x7F\r"); }, "abc", 3, 3},
    {"the limit cuts typing", ContentType::Standard, 5, [](TextEditBuffer& b) { b.Insert("abcdefg"); },
     "abcde", 5, 5},
    {"the limit counts the replaced selection", ContentType::Standard, 3,
     [](TextEditBuffer& b) {
         b.Insert("abc");
         b.Select(0, 1);
         // Three characters less the selected one leave room for one under the limit of 3, so only
         // X goes in.
         b.Insert("XYZ");
     },
     "Xbc", 1, 1},
    {"e-mail: no spaces, one at sign", ContentType::EmailAddress, 0,
     [](TextEditBuffer& b) { b.Insert("a b@c@d.io"); }, "ab@cd.io", 8, 8},
    {"e-mail: an at sign may replace the selected one", ContentType::EmailAddress, 0,
     [](TextEditBuffer& b) {
         b.Insert("me@x.io");
         b.Select(2, 3);
         // The at sign about to be replaced must not count towards the one allowed, or this insert
         // would be rejected.
         b.Insert("@");
     },
     "me@x.io", 3, 3},
    {"integer: digits and a leading minus", ContentType::IntegerNumber, 0,
     [](TextEditBuffer& b) { b.Insert("-12-3a4"); }, "-1234", 5, 5},
    {"decimal: one separator", ContentType::DecimalNumber, 0,
     [](TextEditBuffer& b) { b.Insert("3.14.15,9"); }, "3.14159", 7, 7},
    {"set text is filtered too and puts the caret at the end", ContentType::Standard, 4,
     [](TextEditBuffer& b) { b.SetText("ab\ncdef"); }, "abcd", 4, 4},
    {"a rejected insert keeps the selection", ContentType::IntegerNumber, 0,
     [](TextEditBuffer& b) {
         b.Insert("123");
         b.Select(0, 2);
         // Nothing of the insert passes the filter, so the selected text must survive too.
         // Select(0, 2) put the anchor at 0 and the caret at 2, and both stay.
         b.Insert("x");
     },
     "123", 2, 0},
};

class TextEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextEditing, EditsGiveTheExpectedTextAndCaret) {
    const EditCase& c = GetParam();
    TextEditBuffer buffer;
    buffer.SetContentType(c.type);
    buffer.SetCharacterLimit(c.limit);
    c.edit(buffer);
    EXPECT_EQ(buffer.Text(), c.expectedText);
    EXPECT_EQ(buffer.Caret(), c.expectedCaret);
    EXPECT_EQ(buffer.Anchor(), c.expectedAnchor);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "e-mail: no spaces"
// turns into "e_mail__no_spaces". Case names must still differ after that. The cast matters
// because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, TextEditing, ::testing::ValuesIn(kEdits), [](const auto& testInfo) {
    std::string n = testInfo.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

TEST(TextEditing, AHugePasteStopsAtTheMaximumLength) {
    TextEditBuffer buffer;
    // No character limit is set, so the cut has to come from the buffer's own maximum.
    buffer.Insert(std::string(100000, 'x'));
    EXPECT_EQ(buffer.Length(), TextEditBuffer::MaxLength);
}

// The canvas takes a reference to the runtime, so runtime must stay declared before ui: members
// are constructed in that order.
struct FieldFixture : ::testing::Test {
    Runtime runtime;
    UiTestCanvas ui{runtime};
    UI::InputField* field = nullptr;
    UI::Text* label = nullptr;
    RectTransform* placeholder = nullptr;
    MemoryClipboard clipboard;
    std::vector<std::string> changes;

    void SetUp() override {
        // The field covers x 20 to 520 and y 400 to 480. The text below is stretched over it and
        // 40 narrower, so it spans x 40 to 500. The pointer positions in the tests depend on these
        // numbers.
        RectTransform* rt = ui.Add("field", nullptr, {0, 0}, {0, 0}, {0, 0}, {20, 400}, {500, 80});
        field = rt->GetGameObject()->AddComponent<UI::InputField>();
        RectTransform* textRt = ui.Add("text", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}, false);
        label = textRt->GetGameObject()->AddComponent<UI::Text>();
        label->SetFontSize(30);
        label->SetAlignment(UI::TextAnchor::MiddleLeft);
        label->SetHorizontalOverflow(UI::HorizontalWrapMode::Overflow);
        placeholder = ui.Add("placeholder", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}, false);
        auto* hint = placeholder->GetGameObject()->AddComponent<UI::Text>();
        hint->SetText("E-mail");
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->SetClipboard(&clipboard);
        field->OnValueChanged.Add([this](const std::string& text) { changes.push_back(text); });
    }
    // Press and release get a frame each, so the field sees them as two separate events.
    void TapField() {
        runtime.GetInput().PressTouch(0, {400, 440});
        runtime.Step(0.016);
        runtime.GetInput().ReleaseTouch(0, {400, 440});
        runtime.Step(0.016);
    }
};

TEST_F(FieldFixture, TappingFocusesAndTypedTextArrives) {
    EXPECT_TRUE(placeholder->GetGameObject()->ActiveSelf());
    // This text must be discarded, not kept waiting: after the tap the field holds just the newly
    // typed word.
    runtime.GetInput().AddText("ignored while unfocused");
    runtime.Step(0.016);
    EXPECT_EQ(field->GetText(), "");

    TapField();
    EXPECT_TRUE(field->IsFocused());
    runtime.GetInput().AddText("racc\xC3\xB6on");
    runtime.Step(0.016);
    EXPECT_EQ(field->GetText(), "racc\xC3\xB6on");
    EXPECT_EQ(label->GetText(), "racc\xC3\xB6on");
    EXPECT_FALSE(placeholder->GetGameObject()->ActiveSelf());
    runtime.GetInput().PressKey(Key::Backspace);
    runtime.Step(0.016);
    EXPECT_EQ(field->GetText(), "racc\xC3\xB6o");
    // Exactly two notifications, one per edit. Neither gaining focus nor the ignored text may add
    // one.
    EXPECT_EQ(changes, (std::vector<std::string>{"racc\xC3\xB6on", "racc\xC3\xB6o"}));

    // A tap elsewhere ends the editing.
    std::string ended;
    field->OnEndEdit.Add([&](const std::string& text) { ended = text; });
    // This point lies well below the field, whose lower edge is at y 400.
    runtime.GetInput().PressTouch(0, {300, 100});
    runtime.Step(0.016);
    runtime.GetInput().ReleaseTouch(0, {300, 100});
    runtime.Step(0.016);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "racc\xC3\xB6o");
}

TEST_F(FieldFixture, PasteCopyAndCutGoThroughTheClipboard) {
    TapField();
    clipboard.SetText("raccoon@corvalo.io\n");
    field->ProcessKey(Key::Paste, false);
    // The line break at the end of the clipboard text is filtered out on the way in.
    EXPECT_EQ(field->GetText(), "raccoon@corvalo.io");
    field->ProcessKey(Key::SelectAll, false);
    field->ProcessKey(Key::Cut, false);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(clipboard.GetText(), "raccoon@corvalo.io");
    field->ProcessText("ab");
    // The second argument is the shift state. The caret moves from 2 to 1 with the anchor left
    // behind, which selects "b".
    field->ProcessKey(Key::Left, true);
    field->ProcessKey(Key::Copy, false);
    EXPECT_EQ(clipboard.GetText(), "b");
}

TEST_F(FieldFixture, PasswordsShowBulletsAndNeverLeaveTheField) {
    field->SetContentType(ContentType::Password);
    TapField();
    field->ProcessText("s3cr\xC3\xABt");
    EXPECT_EQ(field->GetText(), "s3cr\xC3\xABt");
    std::string bullets;
    // One bullet stands for one code point: the password has six of them in seven bytes.
    for (int i = 0; i < 6; ++i) {
        bullets += "\xE2\x80\xA2";
    }
    EXPECT_EQ(field->DisplayText(), bullets);
    EXPECT_EQ(label->GetText(), bullets);
    clipboard.SetText("untouched");
    field->ProcessKey(Key::SelectAll, false);
    field->ProcessKey(Key::Copy, false);
    field->ProcessKey(Key::Cut, false);
    EXPECT_EQ(clipboard.GetText(), "untouched");
    EXPECT_EQ(field->GetText(), "s3cr\xC3\xABt");
    // Pasting into a password field is fine.
    field->ProcessKey(Key::Paste, false);
    // The selection from SelectAll outlived the refused copy and cut, so the paste replaces the
    // whole password.
    EXPECT_EQ(field->GetText(), "untouched");
}

TEST_F(FieldFixture, EnterSubmitsAndEndsEditing) {
    std::string submitted;
    field->OnSubmit.Add([&](const std::string& text) { submitted = text; });
    TapField();
    field->ProcessText("hi");
    runtime.GetInput().PressKey(Key::Enter);
    runtime.Step(0.016);
    EXPECT_EQ(submitted, "hi");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(FieldFixture, TheCaretLandsWhereThePointerPresses) {
    field->SetText("abcdef");
    // Press at the text's left edge: caret before the first character.
    runtime.GetInput().PressTouch(0, {41, 440});
    runtime.Step(0.016);
    // SetText leaves the caret at the end, at 6, so a 0 here can only come from the press.
    EXPECT_EQ(field->Buffer().Caret(), 0);
    // Drag to the right end: selects everything.
    runtime.GetInput().MoveTouch(0, {480, 440});
    runtime.Step(0.016);
    runtime.GetInput().ReleaseTouch(0, {480, 440});
    runtime.Step(0.016);
    EXPECT_EQ(field->Buffer().SelectionStart(), 0);
    EXPECT_EQ(field->Buffer().SelectionEnd(), 6);
    // The label must receive the selection as well, not just the buffer.
    EXPECT_TRUE(label->GetEditing().selectionEnd == 6);
}

TEST_F(FieldFixture, LongTextScrollsToKeepTheCaretVisible) {
    TapField();
    // The label is 460 wide, so 80 letters would fit only at 5.75 units or less apiece, far too
    // narrow for font size 30.
    field->ProcessText(std::string(80, 'm'));
    runtime.Step(0.016);
    EXPECT_GT(label->ScrollOffset(), 0);
    const float width = label->GetRectTransform()->GetRect().width;
    // The caret's offset is measured from the start of the text. Taking off the scroll gives its
    // place inside the label.
    EXPECT_LE(label->CaretOffset(field->Buffer().Caret()) - label->ScrollOffset(), width);
    field->ProcessKey(Key::Home, false);
    runtime.Step(0.016);
    EXPECT_EQ(label->ScrollOffset(), 0);
}

TEST_F(FieldFixture, AFieldThatIsNotInteractableIgnoresEverything) {
    field->SetInteractable(false);
    TapField();
    EXPECT_FALSE(field->IsFocused());
    field->ProcessText("x");
    EXPECT_EQ(field->GetText(), "");
}

}  // namespace
}  // namespace Engine
