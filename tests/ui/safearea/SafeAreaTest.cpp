/*
 * Checks how a screen's safe rectangle becomes edge insets and relative anchors, when a new value
 * is announced, and how the layout adapters apply it. SafeAreaCore holds one shared value:
 * Initialize computes it and starts the polling, changes go out through OnUpdated, and Dispose
 * stops the polling. A test sets the display, runs frames until a poll has passed or forces an
 * update, then reads the event count or the adapter's layout. An adapter made before Initialize
 * waits for the first value; one made later has it as soon as it is built.
 */
#include "ui/ViewsTestSupport.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "ui/safearea/GameScreenFooterSafeArea.h"
#include "ui/safearea/GameScreenHeaderSafeArea.h"
#include "ui/safearea/PopupContentSafeArea.h"
#include "ui/safearea/SafeArea.h"
#include "ui/safearea/SafeAreaCore.h"

namespace Brisko::Testing {
namespace {

using namespace UI::SafeArea;
using Engine::Rect;
using Engine::Vector2;

class SafeAreaTest : public ViewsTest {
protected:
    // The listener is added before a test calls Initialize, so the first announcement is counted
    // too.
    SafeAreaTest() {
        SafeAreaCore::OnUpdated().Add([this](const SafeAreaData&) { ++updates; });
    }
    Engine::Display& Display() { return runtime->GetDisplay(); }
    // A 60 px notch and a 64 px gesture bar on the 540 x 960 screen.
    void SetPhoneInsets() { Display().SetSafeArea(Rect(0, 64, 540, 836)); }

    // Builds a stretched child with the adapter on it; a null parent means the canvas root. The
    // author callback runs after the adapter is added but before EndBuild, so edges or a minimum
    // height set there are in place when the build ends.
    template <class T>
    T* AddAdapter(const char* name, Engine::RectTransform* parent = nullptr,
                  std::function<void(Engine::GameObject*, T*)> author = nullptr) {
        runtime->BeginBuild();
        Engine::RectTransform* rect = Engine::UI::CreateRect(name, parent != nullptr ? parent : canvasRoot);
        rect->Stretch();
        T* adapter = rect->GetGameObject()->AddComponent<T>();
        if (author) {
            author(rect->GetGameObject(), adapter);
        }
        runtime->EndBuild();
        return adapter;
    }

    int updates = 0;
};

TEST_F(SafeAreaTest, GetSafeAreaGivesInsetsAndRelativeAnchors) {
    struct Case {
        const char* name;
        float width, height;
        Rect safe;
        SafeAreaOffsets offsets;
        Vector2 anchorMin, anchorMax;
    };
    // Rectangles are x, y, width, height with y measured from the bottom; offsets are top, bottom,
    // left, right. For the notch, top is 960 - 64 - 836 = 60 and the upper anchor is (64 + 836) /
    // 960. A screen side of zero or less yields all zeros instead of a division.
    const Case cases[] = {
        {"no insets", 540, 960, {0, 0, 540, 960}, {0, 0, 0, 0}, {0, 0}, {1, 1}},
        {"notch and gesture bar",
         540,
         960,
         {0, 64, 540, 836},
         {60, 64, 0, 0},
         {0, 64.0f / 960},
         {1, 900.0f / 960}},
        {"landscape cut-outs",
         960,
         540,
         {40, 20, 880, 520},
         {0, 20, 40, 40},
         {40.0f / 960, 20.0f / 540},
         {920.0f / 960, 1}},
        {"zero width", 0, 960, {0, 0, 0, 960}, {}, {0, 0}, {0, 0}},
        {"negative height", 540, -1, {0, 0, 540, 0}, {}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SafeAreaData data = SafeAreaCore::GetSafeArea(c.width, c.height, c.safe);
        EXPECT_EQ(data.offsets, c.offsets);
        EXPECT_NEAR(data.anchorMin.x, c.anchorMin.x, 1e-6f);
        EXPECT_NEAR(data.anchorMin.y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(data.anchorMax.x, c.anchorMax.x, 1e-6f);
        EXPECT_NEAR(data.anchorMax.y, c.anchorMax.y, 1e-6f);
    }
}

TEST_F(SafeAreaTest, TextFormsShowThreeDecimalsAndBothAnchors) {
    const SafeAreaData data = SafeAreaCore::GetSafeArea(540, 960, Rect(0, 64, 540, 836));
    EXPECT_EQ(data.offsets.ToString(), "top: 60.000, bottom: 64.000, left: 0.000, right: 0.000");
    EXPECT_EQ(
        data.ToString(),
        "offsets: top: 60.000, bottom: 64.000, left: 0.000, right: 0.000\n anchor min: (0, 0.06666667) \n "
        "anchor max: (1, 0.9375)");
    EXPECT_EQ(SafeAreaData::empty, SafeAreaData{});
}

TEST_F(SafeAreaTest, FirstPollPublishesAndLaterPollsOnlyOnChange) {
    EXPECT_EQ(SafeAreaCore::Data(), SafeAreaData::empty);
    SafeAreaCore::Instance().Initialize();
    // A repeated call must not announce the value again.
    SafeAreaCore::Instance().Initialize();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(SafeAreaCore::Data().anchorMax, Vector2(1, 1));
    // Sixty frames are about ten polls, none of which finds a change.
    Frames(60);
    EXPECT_EQ(updates, 1);

    SetPhoneInsets();
    // Within one poll interval (0.1 s = 6 frames, plus the frame the wait ends on).
    Frames(7);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(SafeAreaCore::Data().offsets, (SafeAreaOffsets{60, 64, 0, 0}));

    Display().SetSize(600, 960);
    Frames(7);
    EXPECT_EQ(updates, 3);

    // The polling stops here, so thirty frames, five intervals, pass without the changed size
    // being announced.
    SafeAreaCore::Instance().Dispose();
    Display().SetSize(540, 960);
    Frames(30);
    EXPECT_EQ(updates, 3);
}

TEST_F(SafeAreaTest, OrientationCountsOnlyOnMobileDevices) {
    SafeAreaCore::Instance().Initialize();
    ASSERT_EQ(updates, 1);
    // Twelve frames are two poll intervals, and off a mobile device the rotation does not count as
    // a change.
    Display().SetOrientation(Engine::ScreenOrientation::LandscapeLeft);
    Frames(12);
    EXPECT_EQ(updates, 1);

    Display().SetMobile(true);
    // The first look at the orientation on a phone differs from "none".
    Frames(7);
    EXPECT_EQ(updates, 2);
    Display().SetOrientation(Engine::ScreenOrientation::Portrait);
    Frames(7);
    EXPECT_EQ(updates, 3);
    Frames(30);
    EXPECT_EQ(updates, 3);
}

TEST_F(SafeAreaTest, ZeroSizedScreenGivesTheEmptyValueWithoutAnEvent) {
    SafeAreaCore::Instance().Initialize();
    ASSERT_EQ(updates, 1);
    Display().SetSize(0, 0);
    // Recomputes at once, without waiting for a poll. The stored value becomes empty but no event
    // goes out, so listeners are not told to lay out for a screen without size.
    SafeAreaCore::ForceSafeAreaUpdate();
    EXPECT_EQ(SafeAreaCore::Data(), SafeAreaData::empty);
    Frames(20);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(SafeAreaCore::Data(), SafeAreaData::empty);
}

TEST_F(SafeAreaTest, AdapterMadeBeforeTheFirstComputationKeepsItsLayoutUntilTheFirstValue) {
    SetPhoneInsets();
    SafeArea* adapter = AddAdapter<SafeArea>("Safe");
    auto* rect = adapter->GetGameObject()->GetComponent<Engine::RectTransform>();
    // The insets are already set, yet the stretched anchors stay: applying the empty value, whose
    // anchors are all zero, would collapse them into one corner.
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    SafeAreaCore::Instance().Initialize();
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 64.0f / 960);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 900.0f / 960);
}

TEST_F(SafeAreaTest, SafeAreaPinsTheChosenEdgesAndLeavesTheOthersAtTheScreenEdges) {
    SetPhoneInsets();
    SafeAreaCore::Instance().Initialize();
    struct Case {
        const char* name;
        bool top, bottom, left, right;
        Vector2 anchorMin, anchorMax;
    };
    // An edge left out keeps its screen anchor, 0 or 1. The left and right insets are zero here,
    // so x is the same in every case.
    const Case cases[] = {
        {"all edges", true, true, true, true, {0, 64.0f / 960}, {1, 900.0f / 960}},
        {"top only", true, false, false, false, {0, 0}, {1, 900.0f / 960}},
        {"bottom only", false, true, false, false, {0, 64.0f / 960}, {1, 1}},
        {"none", false, false, false, false, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeArea* adapter = AddAdapter<SafeArea>("Safe", nullptr, [&c](Engine::GameObject*, SafeArea* a) {
            a->SetEdges(c.top, c.bottom, c.left, c.right);
        });
        auto* rect = adapter->GetGameObject()->GetComponent<Engine::RectTransform>();
        EXPECT_NEAR(rect->AnchorMin().y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(rect->AnchorMax().y, c.anchorMax.y, 1e-6f);
        EXPECT_EQ(rect->AnchorMin().x, c.anchorMin.x);
        EXPECT_EQ(rect->AnchorMax().x, c.anchorMax.x);
    }
}

TEST_F(SafeAreaTest, WithoutInsetsEveryAdapterLeavesTheLayoutAsAuthored) {
    SafeAreaCore::Instance().Initialize();
    SafeArea* safe = AddAdapter<SafeArea>("Safe");
    auto* header = AddAdapter<GameScreenHeaderSafeArea>(
        "Header", nullptr, [](Engine::GameObject* o, GameScreenHeaderSafeArea*) {
            o->AddComponent<Engine::UI::LayoutElement>()->SetMinHeight(200);
        });
    auto* rect = safe->GetGameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(header->GetGameObject()->GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 200);
}

TEST_F(SafeAreaTest, HeaderAndFooterGrowByTheirInsetAndNeverAccumulate) {
    SetPhoneInsets();
    SafeAreaCore::Instance().Initialize();
    // The generic second parameter lets one author serve both adapter types.
    auto author = [](Engine::GameObject* o, auto*) {
        o->AddComponent<Engine::UI::LayoutElement>()->SetMinHeight(200);
    };
    auto* header = AddAdapter<GameScreenHeaderSafeArea>("Header", nullptr, author);
    auto* footer = AddAdapter<GameScreenFooterSafeArea>("Footer", nullptr, author);
    auto minHeight = [](Engine::Component* c) {
        return c->GetGameObject()->GetComponent<Engine::UI::LayoutElement>()->MinHeight();
    };
    // The base stays at the authored 200, to which the inset is added: 200 + 60 for the header and
    // 200 + 64 for the footer.
    EXPECT_EQ(header->BaseYSize(), 200);
    EXPECT_EQ(minHeight(header), 260);
    EXPECT_EQ(minHeight(footer), 264);
    // Rotations and repeated updates re-apply from the base.
    SafeAreaCore::ForceSafeAreaUpdate();
    SafeAreaCore::ForceSafeAreaUpdate();
    EXPECT_EQ(minHeight(header), 260);
    // Both insets are now 30, as 960 - 30 - 900 = 30 at the top. Adding to the last height instead
    // of the base would give 290 and 294.
    Display().SetSafeArea(Rect(0, 30, 540, 900));
    Frames(7);
    EXPECT_EQ(minHeight(header), 230);
    EXPECT_EQ(minHeight(footer), 230);
}

TEST_F(SafeAreaTest, InsetsAreConvertedFromPixelsToCanvasUnits) {
    // A 1080 x 1920 layout on the 540 x 960 screen: one canvas unit is half a pixel.
    canvasRoot->GetGameObject()->AddComponent<Engine::CanvasScaler>();
    Frames(1);
    SetPhoneInsets();
    SafeAreaCore::Instance().Initialize();
    auto* header = AddAdapter<GameScreenHeaderSafeArea>("Header", nullptr, [](Engine::GameObject* o, auto*) {
        o->AddComponent<Engine::UI::LayoutElement>()->SetMinHeight(200);
    });
    // 60 pixels at half a pixel per unit are 120 units, and 200 + 120 = 320.
    EXPECT_EQ(header->GetGameObject()->GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 320);
}

TEST_F(SafeAreaTest, PopupContentIsLiftedByTheBottomInsetOverItsHeightEachTimeItIsShown) {
    SetPhoneInsets();
    SafeAreaCore::Instance().Initialize();
    Engine::RectTransform* popup = Engine::UI::CreateRect("Popup", canvasRoot);
    popup->Stretch();
    auto* adapter = AddAdapter<PopupContentSafeArea>("Content", popup, [](Engine::GameObject* o, auto*) {
        auto* rect = o->GetComponent<Engine::RectTransform>();
        // With both y anchors at the bottom edge, the content is 400 high by its size delta alone.
        // The uneven x anchors let the test see that the lift leaves them as they were.
        rect->SetAnchors({0.25f, 0}, {0.75f, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetSizeDelta({0, 400});
    });
    auto* content = adapter->GetGameObject()->GetComponent<Engine::RectTransform>();
    // The lift is 64 / 400 = 0.16. Only the lower anchor moves, so the height afterwards is no
    // longer the 400 it was divided by.
    EXPECT_FLOAT_EQ(content->AnchorMin().y, 64.0f / 400);
    EXPECT_EQ(content->AnchorMin().x, 0.25f);
    EXPECT_EQ(content->AnchorMax(), Vector2(0.75f, 0));

    // Shown again: the inset is divided by the height the content has now (the last lift changed it).
    const float heightNow = content->Size().y;
    popup->GetGameObject()->SetActive(false);
    popup->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(content->AnchorMin().y, 64.0f / heightNow);

    // While hidden it does not follow; shown, it takes the current value at once.
    popup->GetGameObject()->SetActive(false);
    // Without insets the lift is 0 over whatever height the content has, so the last check can
    // compare exactly.
    Display().SetSafeArea(Rect(0, 0, 540, 960));
    Frames(7);
    EXPECT_NE(content->AnchorMin().y, 0.0f);
    popup->GetGameObject()->SetActive(true);
    EXPECT_EQ(content->AnchorMin().y, 0.0f);
}

}  // namespace
}  // namespace Brisko::Testing
