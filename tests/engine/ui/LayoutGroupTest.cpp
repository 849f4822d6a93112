/*
 * Checks where layout groups put their children and what sizes they report to their parents. Two
 * tables drive parameterized tests, one for rows and columns and one for grids: a test builds a
 * panel from the case, adds children, runs the layout and compares screen rectangles. The
 * remaining tests build small trees by hand for content fitting, nesting, wrapped text, ignored
 * elements and degenerate values. Rectangles are x, y, width, height with y growing upwards, so a
 * column's first child has the highest y. Layout or a frame step must run before a rectangle is
 * read.
 */
#include "UiTestCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace Engine {
namespace {

using UI::TextAnchor;

// The three sizes go straight to the LayoutElement setters, where -1 leaves a value unset.
struct ChildSpec {
    float minSize = -1, preferred = -1, flexible = -1;  // along the group's axis, through a LayoutElement
    Vector2 ownSize{0, 0};                              // sizeDelta, used when the group leaves sizes alone
};

// Main is the direction in which the group stacks its children and cross is the other one, so
// controlMain means height in a column and width in a row. The padding lists its two horizontal
// values first, then the two vertical ones.
struct StackCase {
    const char* name;
    bool vertical;
    Vector2 panel;
    UI::RectOffset padding;
    float spacing;
    bool controlMain, controlCross, expandMain, expandCross;
    TextAnchor alignment;
    std::vector<ChildSpec> children;
    std::vector<Rect> expected;  // relative to the panel's bottom-left corner
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

// In the second case 600 less 40 padding and 10 spacing leaves 550. The children prefer 230, so
// the spare 320 is split in three and 100 grows to 206.667. Weights 1 and 3 share 390 as 97.5 and
// 292.5 on top of 100 apiece. In the squeezed row 140 lies 40 percent of the way from the minimum
// total 100 to the preferred 200, so a child gets 50 + 0.4 * 50 = 70. The centred column is 240
// high in 560, which leaves 160 above it, plus 20 padding: its top is at 420.
const StackCase kStacks[] = {
    {"column of preferred heights",
     true,
     {400, 600},
     {10, 10, 20, 20},
     5,
     true,
     true,
     false,
     true,
     TextAnchor::UpperLeft,
     {{-1, 100}, {-1, 50}, {-1, 80}},
     {{10, 480, 380, 100}, {10, 425, 380, 50}, {10, 340, 380, 80}}},
    {"column sharing the spare height",
     true,
     {400, 600},
     {10, 10, 20, 20},
     5,
     true,
     true,
     true,
     true,
     TextAnchor::UpperLeft,
     {{-1, 100}, {-1, 50}, {-1, 80}},
     {{10, 373.333f, 380, 206.667f}, {10, 211.667f, 380, 156.667f}, {10, 20, 380, 186.667f}}},
    {"column of fixed sizes centred",
     true,
     {400, 600},
     {10, 10, 20, 20},
     5,
     false,
     true,
     false,
     true,
     TextAnchor::MiddleCenter,
     {{-1, -1, -1, {0, 100}}, {-1, -1, -1, {0, 50}}, {-1, -1, -1, {0, 80}}},
     {{10, 320, 380, 100}, {10, 265, 380, 50}, {10, 180, 380, 80}}},
    {"column keeping widths, aligned right",
     true,
     {400, 300},
     {0, 0, 0, 0},
     0,
     true,
     false,
     false,
     false,
     TextAnchor::UpperRight,
     {{-1, 100, -1, {120, 0}}, {-1, 50, -1, {200, 0}}},
     {{280, 200, 120, 100}, {200, 150, 200, 50}}},
    {"row of preferred widths",
     false,
     {600, 100},
     {0, 0, 0, 0},
     10,
     true,
     true,
     false,
     true,
     TextAnchor::UpperLeft,
     {{-1, 100}, {-1, 200}},
     {{0, 0, 100, 100}, {110, 0, 200, 100}}},
    {"row split by flexible weights",
     false,
     {600, 100},
     {0, 0, 0, 0},
     10,
     true,
     true,
     false,
     true,
     TextAnchor::UpperLeft,
     {{-1, 100, 1}, {-1, 100, 3}},
     {{0, 0, 197.5f, 100}, {207.5f, 0, 392.5f, 100}}},
    {"row squeezed between minimum and preferred",
     false,
     {150, 100},
     {0, 0, 0, 0},
     10,
     true,
     true,
     false,
     true,
     TextAnchor::UpperLeft,
     {{50, 100}, {50, 100}},
     {{0, 0, 70, 100}, {80, 0, 70, 100}}},
    {"row centred with padding",
     false,
     {600, 100},
     {20, 20, 10, 10},
     10,
     true,
     true,
     false,
     true,
     TextAnchor::MiddleCenter,
     {{-1, 100}, {-1, 100}},
     {{195, 10, 100, 80}, {305, 10, 100, 80}}},
    {"row of fixed sizes at the bottom",
     false,
     {600, 100},
     {0, 0, 0, 0},
     0,
     false,
     false,
     false,
     false,
     TextAnchor::LowerLeft,
     {{-1, -1, -1, {50, 30}}, {-1, -1, -1, {80, 60}}},
     {{0, 0, 50, 30}, {50, 0, 80, 60}}},
};

class StackLayout : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackLayout, ChildrenGetTheExpectedRectangles) {
    const StackCase& c = GetParam();
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel(c.panel);
    // The shared base class has the setters for both directions, so the configuration below is
    // written once.
    UI::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (c.vertical) {
        group = panel->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>();
    } else {
        group = panel->GetGameObject()->AddComponent<UI::HorizontalLayoutGroup>();
    }
    group->SetPadding(c.padding);
    group->SetSpacing(c.spacing);
    group->SetChildAlignment(c.alignment);
    // Translates main and cross into height and width. Swapping a pair here would make a case test
    // the wrong axis.
    if (c.vertical) {
        group->SetChildControlHeight(c.controlMain);
        group->SetChildControlWidth(c.controlCross);
        group->SetChildForceExpandHeight(c.expandMain);
        group->SetChildForceExpandWidth(c.expandCross);
    } else {
        group->SetChildControlWidth(c.controlMain);
        group->SetChildControlHeight(c.controlCross);
        group->SetChildForceExpandWidth(c.expandMain);
        group->SetChildForceExpandHeight(c.expandCross);
    }
    std::vector<RectTransform*> children;
    for (const ChildSpec& spec : c.children) {
        // The anchors meet in the panel's centre, so ownSize is the child's real size. The child
        // also starts away from its expected place, which means a group that did nothing would
        // fail the case.
        RectTransform* child =
            ui.Add("child", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, spec.ownSize);
        auto* element = child->GetGameObject()->AddComponent<UI::LayoutElement>();
        if (c.vertical) {
            element->SetMinHeight(spec.minSize);
            element->SetPreferredHeight(spec.preferred);
            element->SetFlexibleHeight(spec.flexible);
        } else {
            element->SetMinWidth(spec.minSize);
            element->SetPreferredWidth(spec.preferred);
            element->SetFlexibleWidth(spec.flexible);
        }
        children.push_back(child);
    }
    ui.Layout();
    // An assertion that stops the test, because the loop below indexes expected by child.
    ASSERT_EQ(children.size(), c.expected.size());
    for (size_t i = 0; i < children.size(); ++i) {
        // Screen and panel coordinates can be compared directly because the panel's lower left
        // corner is at the screen origin.
        EXPECT_TRUE(RectNear(children[i]->ScreenRect(), c.expected[i])) << "child " << i;
    }
}

// Replaces characters that GoogleTest does not accept in test names, such as the spaces and commas
// of the case names.
INSTANTIATE_TEST_SUITE_P(Table, StackLayout, ::testing::ValuesIn(kStacks), [](const auto& testInfo) {
    std::string n = testInfo.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

// The expected rectangles are listed in the order the cells are added, not by their position on
// screen.
struct GridCase {
    const char* name;
    UI::GridLayoutGroup::Constraint constraint;
    int constraintCount;
    UI::GridLayoutGroup::Corner corner;
    UI::GridLayoutGroup::StartAxis axis;
    TextAnchor alignment;
    int count;
    std::vector<Rect> expected;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

using Grid = UI::GridLayoutGroup;

// The panel is 400 by 300, with cells of 100 by 50 and gaps of 10. Three columns take 320 and a
// fourth would need 430, so the flexible case wraps after three. Two columns take 210, and
// centring them leaves (400 - 210) / 2 = 95 on the left. Start corner and alignment are
// independent: in the last case the block stays at the upper left, x 0 to 210, while filling
// begins in the block's own lower right cell at 110, 190.
const GridCase kGrids[] = {
    {"flexible rows from the top left",
     Grid::Constraint::Flexible,
     1,
     Grid::Corner::UpperLeft,
     Grid::StartAxis::Horizontal,
     TextAnchor::UpperLeft,
     5,
     {{0, 250, 100, 50}, {110, 250, 100, 50}, {220, 250, 100, 50}, {0, 190, 100, 50}, {110, 190, 100, 50}}},
    {"two columns centred",
     Grid::Constraint::FixedColumnCount,
     2,
     Grid::Corner::UpperLeft,
     Grid::StartAxis::Horizontal,
     TextAnchor::UpperCenter,
     3,
     {{95, 250, 100, 50}, {205, 250, 100, 50}, {95, 190, 100, 50}}},
    {"two rows filled column by column",
     Grid::Constraint::FixedRowCount,
     2,
     Grid::Corner::UpperLeft,
     Grid::StartAxis::Vertical,
     TextAnchor::UpperLeft,
     3,
     {{0, 250, 100, 50}, {0, 190, 100, 50}, {110, 250, 100, 50}}},
    {"from the lower right",
     Grid::Constraint::FixedColumnCount,
     2,
     Grid::Corner::LowerRight,
     Grid::StartAxis::Horizontal,
     TextAnchor::UpperLeft,
     3,
     {{110, 190, 100, 50}, {0, 190, 100, 50}, {110, 250, 100, 50}}},
};

class GridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, CellsAreFilledInOrder) {
    const GridCase& c = GetParam();
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel({400, 300});
    auto* grid = panel->GetGameObject()->AddComponent<Grid>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.constraintCount);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < c.count; ++i) {
        // Cells start at 10 by 10, so the expected 100 by 50 shows that the grid overrides their
        // own size.
        cells.push_back(ui.Add("cell", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
    }
    ui.Layout();
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(RectNear(cells[i]->ScreenRect(), c.expected[i])) << "cell " << i;
    }
    // The grid asks for the room its rows need.
    const int rows = c.constraint == Grid::Constraint::FixedRowCount ? c.constraintCount
                     : c.constraint == Grid::Constraint::FixedColumnCount
                         ? (c.count + c.constraintCount - 1) / c.constraintCount
                         : 2;
    // A row takes 50 plus a gap of 10, and the last row has no gap after it: two rows need 110.
    // For fixed columns the row count is rounded up, so three cells in two columns make (3 + 2 -
    // 1) / 2 = 2. The flexible case has its two rows written in by hand, from five cells in three
    // columns.
    EXPECT_NEAR(UI::LayoutUtility::GetPreferredHeight(panel), rows * 60.0f - 10, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, GridLayout, ::testing::ValuesIn(kGrids), [](const auto& testInfo) {
    std::string n = testInfo.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

TEST(LayoutGroups, ContentSizeFitterGrowsAListWithItsRows) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    // Anchored along the canvas's top edge with the pivot at the top, so the list keeps the full
    // width and grows downwards.
    RectTransform* list = ui.Add("list", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, false);
    auto* column = list->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetPadding({0, 0, 5, 5});
    column->SetChildForceExpandHeight(false);
    list->GetGameObject()->AddComponent<UI::ContentSizeFitter>()->SetVerticalFit(
        UI::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i) {
        // Rows are created with no size, so both their width and their height have to come from
        // the column.
        RectTransform* row = ui.Add("row", list, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
        row->GetGameObject()->AddComponent<UI::LayoutElement>()->SetPreferredHeight(100);
        rows.push_back(row);
    }
    ui.Layout();
    // Four rows of 100, three gaps of 10 and 10 of padding make 440. The last row ends 5 above the
    // list's lower edge, hence 435.
    EXPECT_TRUE(RectNear(list->ScreenRect(), {0, 960 - 440, 540, 440}));
    EXPECT_TRUE(RectNear(rows[3]->ScreenRect(), {0, 960 - 435, 540, 100}));

    // Hiding a row is noticed without anyone marking the layout: the list shrinks on the next frame.
    rows[1]->GetGameObject()->SetActive(false);
    runtime.Step(0.016);
    // Three rows and two gaps are left: 300 + 20 + 10 = 330. The third row moves up into the
    // second place, from 115 to 215 below the top.
    EXPECT_TRUE(RectNear(list->ScreenRect(), {0, 960 - 330, 540, 330}));
    EXPECT_TRUE(RectNear(rows[2]->ScreenRect(), {0, 960 - 215, 540, 100}));
}

TEST(LayoutGroups, NestedGroupsReportTheirSizesUpwards) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel({500, 400});
    auto* column = panel->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    RectTransform* row = ui.Add("row", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, false);
    auto* rowGroup = row->GetGameObject()->AddComponent<UI::HorizontalLayoutGroup>();
    rowGroup->SetChildForceExpandWidth(false);
    // Otherwise the row reports a flexible height and the column gives it all the spare room.
    rowGroup->SetChildForceExpandHeight(false);
    rowGroup->SetPadding({0, 0, 10, 10});
    // The heights differ so that the result tells the tallest cell, 70 + 20 = 90, from the sum of
    // both, which would give 130.
    for (float h : {40.0f, 70.0f}) {
        RectTransform* cell = ui.Add("cell", row, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
        auto* element = cell->GetGameObject()->AddComponent<UI::LayoutElement>();
        element->SetPreferredHeight(h);
        element->SetPreferredWidth(100);
    }
    ui.Layout();
    // The row is as tall as its tallest cell plus its padding.
    EXPECT_TRUE(RectNear(row->ScreenRect(), {0, 400 - 90, 500, 90}));
}

// The label's height depends on its width: the column has to settle the width at 300 before it can
// ask how many lines the text needs.
TEST(LayoutGroups, WrappedTextIsAsTallAsItsLines) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel({300, 600});
    auto* column = panel->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    RectTransform* label = ui.Add("label", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, false);
    auto* text = label->GetGameObject()->AddComponent<UI::Text>();
    text->SetFontSize(20);
    text->SetText("Double coins for every tap, for a whole hour, starting now");
    ui.Layout();
    const size_t lines = text->Lines(300).size();
    // With a single line the height check below would pass even if wrapping were ignored.
    EXPECT_GT(lines, 1u);
    EXPECT_NEAR(label->Size().y, text->BlockHeight(lines), 1e-3f);
    EXPECT_NEAR(label->Size().x, 300, 1e-3f);
    // Unwrapped, the preferred width is the whole line.
    EXPECT_GT(text->PreferredWidth(), 300);
}

TEST(LayoutGroups, IgnoredElementsKeepTheirOwnPlace) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel({200, 300});
    panel->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    RectTransform* badge = ui.Add("badge", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    badge->GetGameObject()->AddComponent<UI::LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* row = ui.Add("row", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    row->GetGameObject()->AddComponent<UI::LayoutElement>()->SetPreferredHeight(50);
    ui.Layout();
    // The badge is centred on the panel's upper right corner at 200, 300, so half of its 20 units
    // hang outside on either axis.
    EXPECT_TRUE(RectNear(badge->ScreenRect(), {190, 290, 20, 20}));
    // The row sits right at the top although the badge was added first, so the ignored child takes
    // up neither a slot nor spacing.
    EXPECT_TRUE(RectNear(row->ScreenRect(), {0, 250, 200, 50}));
}

TEST(LayoutGroups, EmptyGroupsAndOddValuesDoNotBreak) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Panel({0, 0});
    panel->GetGameObject()->AddComponent<UI::VerticalLayoutGroup>();
    RectTransform* gridPanel = ui.Panel({100, 100});
    auto* grid = gridPanel->GetGameObject()->AddComponent<Grid>();
    // Zero cell sizes and a zero count are values that working out rows and columns could trip
    // over. The count is raised to 1 when it is set.
    grid->SetCellSize({0, 0});
    grid->SetConstraintCount(0);
    EXPECT_EQ(grid->ConstraintCount(), 1);
    ui.Add("cell", gridPanel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    ui.Layout();
    EXPECT_EQ(UI::LayoutUtility::GetPreferredHeight(panel), 0);
    // The layout has to settle: a flag still set here would mean the pass left work behind.
    EXPECT_FALSE(UI::UISystem::Instance().LayoutDirty());
}

}  // namespace
}  // namespace Engine
