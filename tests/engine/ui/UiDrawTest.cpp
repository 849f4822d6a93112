/*
 * Checks what the UI system writes into a RenderList: the kinds of items, their order, opacity,
 * clips and pixel geometry. Each test builds a small canvas, calls UISystem's Draw and reads the
 * list back, without stepping frames. Draw appends to the list it is given, so a test that draws
 * twice into one list either counts on from the earlier items or starts a fresh list. Items are
 * held in order in UiItems, while their details sit in separate arrays for rounded rectangles,
 * images, text runs, glyphs and clips, each with its own indices.
 */
#include "UiTestCanvas.h"

#include "engine/base/Log.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Engine {
namespace {

// Reduces a list to its item kinds in drawing order, so a whole frame can be compared with one
// expected sequence.
std::vector<UiItemKind> Kinds(const RenderList& list) {
    std::vector<UiItemKind> kinds;
    for (const UiItem& item : list.UiItems()) {
        kinds.push_back(item.kind);
    }
    return kinds;
}

using K = UiItemKind;

TEST(UiDraw, CanvasIsEmittedInHierarchyOrderWithClipsAndGroupOpacity) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* sheet = ui.Add("sheet", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    sheet->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* list = ui.Add("list", sheet, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {200, 100});
    // The mask clips the list's children, not the list itself: its own rectangle comes before
    // PushClip in the expected sequence.
    list->GetGameObject()->AddComponent<UI::RectMask2D>();
    RectTransform* row = ui.Add("row", list, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50});
    row->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Made without an image, so the label adds a single Text item.
    RectTransform* label = ui.Add("label", row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    label->GetGameObject()->AddComponent<UI::Text>()->SetText("Lamp");
    ui.Add("after", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});

    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    EXPECT_EQ(Kinds(frame), (std::vector<K>{K::RoundedRect, K::RoundedRect, K::PushClip, K::RoundedRect,
                                            K::Text, K::PopClip, K::RoundedRect}));
    const auto& items = frame.UiItems();
    // Group opacities multiply down the tree: the sheet has 0.5, the row and its label 0.5 * 0.5 =
    // 0.25. "after" is outside both groups and stays at 1.
    EXPECT_FLOAT_EQ(items[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(items[3].opacity, 0.25f);
    EXPECT_FLOAT_EQ(items[4].opacity, 0.25f);
    EXPECT_FLOAT_EQ(items[6].opacity, 1.0f);
    ASSERT_EQ(frame.Clips().size(), 1u);
    EXPECT_TRUE(RectNear(frame.Clips()[0], {10, 10, 200, 100}));
    // Index 2 is the row, after the sheet and the list. It keeps its full 300 width; the clip, not
    // the geometry, cuts it to 200.
    EXPECT_TRUE(RectNear(frame.RoundedRects()[2].rect, {10, 10, 300, 50}));
}

TEST(UiDraw, HiddenAndTransparentSubtreesDrawNothing) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* a = ui.Add("a", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    ui.Add("a child", a, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    RectTransform* b = ui.Add("b", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    ui.Add("b child", b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // Two ways to hide a subtree: an inactive object and a group with zero opacity. Neither the
    // parents nor their children may leave an item.
    a->GetGameObject()->SetActive(false);
    b->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    EXPECT_TRUE(frame.UiItems().empty());
    ui.canvas->SetEnabled(false);
    // Makes "a" drawable again, so the list can stay empty only because the canvas is disabled.
    a->GetGameObject()->SetActive(true);
    UI::UISystem::Instance().Draw(frame);
    EXPECT_TRUE(frame.UiItems().empty());
}

TEST(UiDraw, ImagesScaleTheirLookWithTheCanvas) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    // The window is 540 x 960, so the scale is 0.5 and the lengths given to the image below come
    // out halved in pixels.
    ui.root->GetGameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    RectTransform* rt = ui.Add("button", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 128});
    auto* image = rt->GetGameObject()->GetComponent<UI::Image>();
    image->SetColor(Color(1, 0.48f, 0.24f));
    image->SetCornerRadius(28);
    image->SetLip(8, Color(0.79f, 0.31f, 0.04f));
    image->SetShadow({{0, -8}, 16, Color(0.1f, 0.06f, 0.16f, 0.35f)});
    image->SetBorder(4, Color::White());
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    ASSERT_EQ(frame.RoundedRects().size(), 2u);
    const RoundedRect& slab = frame.RoundedRects()[0];
    const RoundedRect& face = frame.RoundedRects()[1];
    EXPECT_TRUE(RectNear(slab.rect, {50, 50, 200, 64}));
    // The lip of 8 units is 4 pixels: the face starts 4 above the slab's bottom and is 64 - 4 = 60
    // high, while the slab keeps the full 64.
    EXPECT_TRUE(RectNear(face.rect, {50, 54, 200, 60}));
    EXPECT_FLOAT_EQ(face.radii.topLeft, 14);
    EXPECT_FLOAT_EQ(face.borderWidth, 2);
    // The shadow goes under the lip, not under the face as well.
    EXPECT_TRUE(slab.shadow.Visible());
    EXPECT_FLOAT_EQ(slab.shadow.offset.y, -4);
    EXPECT_FALSE(face.shadow.Visible());

    // A sink of 6 units lowers the top by 3 pixels, from 114 to 111. The lip shrinks to 1 pixel,
    // so the face starts at 51 and keeps its height: 64 - 3 - 1 = 60.
    image->SetSink(6);
    image->SetLip(2, Color(0.79f, 0.31f, 0.04f));
    UI::UISystem::Instance().Draw(frame);
    // The second draw was added to the same list, so its slab and face are items 2 and 3.
    EXPECT_TRUE(RectNear(frame.RoundedRects()[2].rect, {50, 50, 200, 61}));
    EXPECT_TRUE(RectNear(frame.RoundedRects()[3].rect, {50, 51, 200, 60}));
}

TEST(UiDraw, AMissingSpriteIsReportedOnceAndLeavesAGap) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    LogCapture log;
    RectTransform* rt = ui.Add("icon", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 64});
    rt->GetGameObject()->GetComponent<UI::Image>()->SetSprite("no-such-icon");
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    // Drawn twice on purpose: the warning must not repeat on each frame.
    UI::UISystem::Instance().Draw(frame);
    EXPECT_TRUE(frame.UiItems().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sprite \"no-such-icon\" is not registered; drawing without it"),
              1u);

    // Registered later, it shows up.
    UI::IconDescription icon;
    icon.name = "no-such-icon";
    icon.width = icon.height = 16;
    icon.shapes.push_back({UI::IconShape::Kind::Circle, {8, 8, 6}, Color::White()});
    // The image's sprite is not set again; the next draw must find the icon by the name it already
    // holds.
    UI::Sprites::RegisterIcon(icon);
    UI::UISystem::Instance().Draw(frame);
    EXPECT_EQ(Kinds(frame), std::vector<K>{K::Image});
}

// A picture cut from a texture draws that part of it and wants its size; an invalid one leaves a gap, and
// a name set afterwards takes over.
TEST(UiDraw, ACutSpriteDrawsItsPartOfTheTexture) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* rt = ui.Add("picture", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 64});
    auto* image = rt->GetGameObject()->GetComponent<UI::Image>();
    auto texture = std::make_shared<Image>(64, 32);
    // The part is given in texture pixels. Divided by the texture's 64 x 32 it becomes uv: 16 /
    // 64, 8 / 32, 32 / 64 and 16 / 32.
    image->SetSprite(UI::Sprite{texture, Rect(16, 8, 32, 16)});
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 32);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 16);
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    ASSERT_EQ(frame.Images().size(), 1u);
    EXPECT_EQ(frame.Images()[0].image, texture);
    EXPECT_TRUE(RectNear(frame.Images()[0].uv, {0.25f, 0.25f, 0.5f, 0.5f}));

    // 40 + 32 = 72 is more than the width of 64, so the picture is invalid and asks for no width.
    image->SetSprite(UI::Sprite{texture, Rect(40, 0, 32, 16)});  // past the texture's right edge
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 0);
    RenderList gap;
    UI::UISystem::Instance().Draw(gap);
    EXPECT_TRUE(gap.Images().empty());

    UI::IconDescription icon;
    icon.name = "dot";
    icon.width = icon.height = 16;
    icon.shapes.push_back({UI::IconShape::Kind::Circle, {8, 8, 6}, Color::White()});
    UI::Sprites::RegisterIcon(icon);
    image->SetSprite("dot");
    // Setting a name must clear the cut picture, or the old texture could still be drawn.
    EXPECT_EQ(image->Picture().texture, nullptr);
    RenderList named;
    UI::UISystem::Instance().Draw(named);
    ASSERT_EQ(named.Images().size(), 1u);
    EXPECT_TRUE(RectNear(named.Images()[0].uv, {0, 0, 1, 1}));
}

// An outlined label draws its shadow and its edge grown by the outline, then the text itself.
TEST(UiDraw, TextOutlineAndShadowFollowTheGrownShape) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* rt = ui.Add("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 100}, false);
    auto* text = rt->GetGameObject()->AddComponent<UI::Text>();
    text->SetFontSize(40);
    text->SetText("+5");
    const Color fill(1, 0.9f, 0.5f), edge(0.2f, 0.1f, 0), shade(0, 0, 0, 0.5f);
    text->SetColor(fill);
    text->SetTextShadow(shade, {0, -3});
    text->SetTextOutline(edge, 3);
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    // One run for each layer, back to front, so that the text ends up on top.
    ASSERT_EQ(frame.TextRuns().size(), 3u);
    EXPECT_EQ(frame.TextRuns()[0].color, shade);
    EXPECT_EQ(frame.TextRuns()[1].color, edge);
    EXPECT_EQ(frame.TextRuns()[2].color, fill);
    const Rect shadow = frame.Glyphs()[frame.TextRuns()[0].firstGlyph].screen;
    const Rect outline = frame.Glyphs()[frame.TextRuns()[1].firstGlyph].screen;
    const Rect glyph = frame.Glyphs()[frame.TextRuns()[2].firstGlyph].screen;
    // The outline adds 3 on every side, so the quad's corner moves by 3 and its size grows by 6.
    EXPECT_TRUE(RectNear(outline, {glyph.x - 3, glyph.y - 3, glyph.width + 6, glyph.height + 6}));
    // The shadow copies the outlined shape rather than the bare glyph, moved 3 down since y points
    // up.
    EXPECT_TRUE(RectNear(shadow, {outline.x, outline.y - 3, outline.width, outline.height}));

    // A fully transparent outline counts as none whatever its width, which leaves the shadow and
    // the text.
    text->SetTextOutline(Color::Clear(), 3);
    RenderList plain;
    UI::UISystem::Instance().Draw(plain);
    EXPECT_EQ(plain.TextRuns().size(), 2u);
}

TEST(UiDraw, TextAlignsInItsRectangleAndDropsLinesThatDoNotFit) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* rt = ui.Add("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}, false);
    auto* text = rt->GetGameObject()->AddComponent<UI::Text>();
    text->SetFontSize(40);
    text->SetText("one\ntwo\nthree\nfour");
    RenderList frame;
    UI::UISystem::Instance().Draw(frame);
    // 100 units fit two lines of a 40-unit font.
    EXPECT_EQ(frame.TextRuns().size(), 2u);
    text->SetVerticalOverflow(UI::VerticalWrapMode::Overflow);
    UI::UISystem::Instance().Draw(frame);
    // The first draw's two runs are still in the list; with overflow allowed, the second adds all
    // four lines.
    EXPECT_EQ(frame.TextRuns().size(), 2u + 4u);

    // Centred text is centred: its glyphs' bounds straddle the rectangle's middle.
    text->SetText("Start");
    text->SetAlignment(UI::TextAnchor::MiddleCenter);
    RenderList centred;
    UI::UISystem::Instance().Draw(centred);
    // Start beyond any real position, so the first glyph replaces both bounds.
    float x0 = 1e9f, x1 = -1e9f;
    for (const GlyphQuad& g : centred.Glyphs()) {
        x0 = std::min(x0, g.screen.XMin());
        x1 = std::max(x1, g.screen.XMax());
    }
    // The rectangle runs from 100 to 300. The margin of 3 allows for glyph quads that are not
    // symmetrical about the text's advance width.
    EXPECT_NEAR((x0 + x1) / 2, 200, 3);

    // Bad UTF-8 and an empty string draw without trouble.
    text->SetText("\xFF\xFE\xC3");
    // Nothing is checked after this draw; it has only to return.
    UI::UISystem::Instance().Draw(centred);
    text->SetText("");
    RenderList empty;
    UI::UISystem::Instance().Draw(empty);
    EXPECT_TRUE(empty.UiItems().empty());
}

}  // namespace
}  // namespace Engine
