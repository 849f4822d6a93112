/*
 * Assembles three popups as trees of rectangles, labels and buttons, ready for their views to
 * fill. Register hooks one callback into the canvas build; it loads the layout and runs the three
 * build methods in turn. Each method gets its sheet from Frame, places content at distances
 * measured from the sheet's top or bottom edge, then adds the view to the popup's root and hands
 * it the widgets it needs. Amounts and ranking cells start as placeholders. Where a scrolling list
 * shares the sheet with parts fixed at the bottom, the height of those parts decides where the
 * list ends.
 */
#include "content/InfoPopupsBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/EarningsChartBuilder.h"
#include "content/GameScreenWidgets.h"
#include "content/ThemeWidgets.h"
#include "content/WelcomeBackReceiptBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/StatisticPopupView.h"
#include "ui/popups/WelcomeBackPopupView.h"
#include "ui/popups/checkHighscoreA_21.h"
#include "ui/popups/hscorePopupView.h"

#include <string>
#include <vector>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;

using Widgets = GameScreenWidgets;

// The statistic popup's note above its button.
constexpr float NoteGap = 16;
// Used twice in BuildStatisticPopup, for the note's own rectangle and for the space kept free
// under the list, so both change together.
constexpr float NoteHeight = 80;

// The sheet options are passed by position, so their order has to follow the fields of the
// structure that ThemeWidgets::Popup takes.
PopupFrame Frame(RectTransform* popups, const char* name, const Theme& theme, const InfoPopupFrame& frame) {
    return ThemeWidgets::Popup(
        popups, name, theme,
        {frame.title, frame.sheetHeight, frame.titleHeight, frame.padding, frame.centered});
}

// A white card, its top `top` below its parent's top.
RectTransform* Panel(RectTransform* parent, std::string name, const Theme& theme, float top, float width,
                     float height) {
    // The anchor and pivot are both the top centre, and y grows upwards, so a distance down from
    // the top is negative.
    RectTransform* rect =
        ThemeWidgets::Rect(parent, std::move(name), {{0.5f, 1}, {0.5f, 1}, {0, -top}, {width, height}});
    ThemeWidgets::Card(rect, theme);
    return rect;
}

// A wide button at the bottom of the sheet.
// Across the sheet's inner width, or the share [from, to] of it (two buttons side by side).
Engine::UI::Button* BottomButton(const PopupFrame& frame, const InfoPopupFrame& layout, const Theme& theme,
                                 std::string name, std::string label, Engine::Color face, Engine::Color edge,
                                 float from = 0, float to = 1) {
    // A sheet that is not centred lifts the button by the large corner radius as well: with
    // padding 40 and radius 48 the button starts at 108, against 60 on a centred sheet.
    const float bottom = layout.padding + (layout.centered ? 0 : theme.radii.large) + 20;
    // Each button that shares the row gives up 12, half on each side. With an inner width of 600,
    // the share 0 to 0.45 gives width 258 centred at -165, and 0.45 to 1 gives 318 at 135. They
    // end at -36 and begin at -24, which leaves 12 between them.
    const float gap = from > 0 || to < 1 ? 12.0f : 0.0f;
    const float width = frame.innerWidth * (to - from) - gap;
    const float x = frame.innerWidth * ((from + to) / 2 - 0.5f);
    Engine::UI::Button* button =
        ThemeWidgets::Button(frame.sheet, std::move(name), {{0.5f, 0}, {0.5f, 0}, {x, bottom}, {width, 130}},
                             std::move(label), theme, face, edge, theme.type.heading);
    // With the pivot on the lower edge, the button's y is the height of that edge above the
    // sheet's bottom. BuildStatisticPopup relies on this when it adds y and height to find the
    // button's top.
    button->GetRectTransform()->SetPivot({0.5f, 0});
    return button;
}

// A rectangle over all of `parent`.
void Stretch(RectTransform* rect) {
    // The offsets are distances from the anchors, so zero offsets on corner-to-corner anchors make
    // the rectangle follow its parent's size. Labels created with an empty rectangle get their
    // real size here.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

// A band across the sheet between its side paddings, `height` tall, `edge` from its top (or bottom) edge.
RectTransform* Band(RectTransform* sheet, std::string name, float padding, float edge, float height,
                    bool fromTop) {
    RectTransform* band = Engine::UI::CreateRect(std::move(name), sheet);
    const float y = fromTop ? 1.0f : 0.0f;
    band->SetAnchors({0, y}, {1, y});
    band->SetPivot({0.5f, y});
    // Offsets run upwards from the anchored edge. For edge 100 and height 50 the band lies from
    // -150 to -100 when measured from the top, and from 100 to 150 when measured from the bottom.
    band->SetOffsetMin({padding, fromTop ? -edge - height : edge});
    band->SetOffsetMax({-padding, fromTop ? -edge : edge + height});
    return band;
}

}  // namespace

void InfoPopupsBuilder::Register() {
    // Only the first call registers; a repeated one would add the same popups to the canvas twice.
    if (!CanvasBuilder::FirstRegistration<InfoPopupsBuilder>()) {
        return;
    }
    // The layout is loaded inside the callback, so it is read when a canvas is built and not at
    // registration.
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        const InfoPopupsLayout layout = InfoPopupsLayout::Load();
        BuildWelcomeBackPopup(context.popups, context.theme, layout.welcomeBack);
        BuildStatisticPopup(context.popups, context.theme, layout.statistic);
        BuildHighScorePopup(context.popups, context.theme, layout.highScore);
    });
}

UI::Popups::WelcomeBackPopupView* InfoPopupsBuilder::BuildWelcomeBackPopup(
    RectTransform* popups, const Theme& theme, const WelcomeBackPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const PopupFrame frame = Frame(popups, "WelcomeBackPopup", theme, layout.frame);
    // The content is stacked by fixed distances from here: text at 0 to 100, the amount panel at
    // 120 to 320, the receipt from 340. A change to one height means moving what lies below it.
    const float top = layout.frame.titleHeight;
    Engine::UI::Text* text =
        ThemeWidgets::Label(frame.sheet, "Text", {{0.5f, 1}, {0.5f, 1}, {0, -top}, {frame.innerWidth, 100}},
                            layout.text, theme.type.body, palette.textMuted);
    text->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);

    // The amount in a white panel with the coin before it.
    RectTransform* panel = Panel(frame.sheet, "Amount", theme, top + 120, frame.innerWidth, 200);
    // The coin covers 40 to 170 from the panel's left edge. The amount starts at 200, and its
    // width of innerWidth - 240 leaves 40 free on the right.
    Widgets::Icon(panel, "Coin", "coin", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {130, 130}});
    Engine::UI::Text* earn = ThemeWidgets::Label(
        panel, "EarnLabel", {{0, 0.5f}, {0, 0.5f}, {200, 0}, {frame.innerWidth - 240, 160}}, "0",
        theme.type.numberLarge, palette.text, TextAnchor::MiddleLeft);

    // What the amount is made of, under it.
    UI::Popups::WelcomeBackPopupView::Receipt receipt = WelcomeBackReceiptBuilder::Build(
        frame.sheet, theme, top + 340, frame.innerWidth, ExtrasLayout::Load().receipt);

    // The plain claim beside the doubled one, which stands out.
    Engine::UI::Button* claim = BottomButton(frame, layout.frame, theme, "ClaimButton", layout.claimLabel,
                                             palette.primary, palette.primaryEdge, 0, 0.45f);
    // Takes the remaining 55 percent of the row, so its starting share has to equal the claim
    // button's end.
    Engine::UI::Button* getDouble =
        BottomButton(frame, layout.frame, theme, "GetDoubleButton", layout.doubleLabel, palette.success,
                     palette.successEdge, 0.45f, 1);
    // Added to the popup's root once the widgets exist, since the setters below take pointers to
    // them.
    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::WelcomeBackPopupView>();
    view->SetCloseButton(frame.closeButton);
    view->SetEarnLabel(earn);
    view->SetClaimButton(claim);
    // The receipt is moved into the view and must not be used here afterwards.
    view->SetReceipt(std::move(receipt));
    view->SetGetDoubleButton(getDouble);
    return view;
}

UI::Popups::StatisticPopupView* InfoPopupsBuilder::BuildStatisticPopup(RectTransform* popups,
                                                                       const Theme& theme,
                                                                       const StatisticPopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const PopupFrame frame = Frame(popups, "StatisticPopup", theme, layout.frame);
    // Built before the list, because the list's lower end is worked out from this button's
    // position and size.
    Engine::UI::Button* save = BottomButton(frame, layout.frame, theme, "SaveAndCloseButton",
                                            layout.saveLabel, palette.primary, palette.primaryEdge);
    // The rows and the chart scroll between the title and the note above the button, so a short screen
    // (landscape) keeps all of them in reach.
    const RectTransform* saveRect = save->GetRectTransform();
    // A button at y 60 and 130 tall gives 60 + 130 + 16 + 80 = 286 as the top of the note; the
    // list then stops 8 higher, at 294.
    const float noteTop = saveRect->AnchoredPosition().y + saveRect->SizeDelta().y + NoteGap + NoteHeight;
    RectTransform* list = ThemeWidgets::ScrollList(frame.sheet, "Content", layout.frame.titleHeight,
                                                   noteTop + 8, layout.frame.padding);
    ThemeWidgets::Column(list, 14);
    std::vector<Engine::UI::Text*> values;
    for (size_t i = 0; i < layout.captions.size(); ++i) {
        RectTransform* row = Engine::UI::CreateRect("Row" + std::to_string(i), list);
        ThemeWidgets::Card(row, theme);
        auto* element = row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
        // Equal minimum and preferred heights ask the column for the same height whether or not
        // space is short.
        element->SetMinHeight(layout.rowHeight);
        element->SetPreferredHeight(layout.rowHeight);
        // The caption and the value share the row without overlapping. At an inner width of 600
        // the caption runs from 30 to 390, and the value from 390 to 570.
        const float half = frame.innerWidth / 2;
        ThemeWidgets::Label(row, "Caption", {{0, 0.5f}, {0, 0.5f}, {30, 0}, {half + 60, layout.rowHeight}},
                            layout.captions[i], theme.type.body, palette.text, TextAnchor::MiddleLeft);
        values.push_back(ThemeWidgets::Label(row, "Value",
                                             {{1, 0.5f}, {1, 0.5f}, {-30, 0}, {half - 120, layout.rowHeight}},
                                             "0", theme.type.number, palette.text, TextAnchor::MiddleRight));
    }
    // Goes into the same column after the rows, so it scrolls with them and comes last.
    EarningsChartBuilder::Build(list, theme, frame.innerWidth, layout.chart);
    // The note belongs to the button: it says what pressing it does, or why the score was not saved.
    Engine::UI::Text* note =
        ThemeWidgets::Label(save->GetRectTransform(), "Note",
                            {{0.5f, 1}, {0.5f, 0}, {0, NoteGap}, {frame.innerWidth, NoteHeight}}, layout.note,
                            theme.type.small, palette.textMuted);
    // Bottom alignment keeps a one-line note next to the button instead of floating in the middle
    // of its 80 units.
    note->SetAlignment(TextAnchor::LowerCenter);

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::StatisticPopupView>();
    view->SetCloseButton(frame.closeButton);
    // The labels are passed by position in caption order, so the layout needs at least six
    // captions, in the order the view expects.
    view->SetLabels({values[0], values[1], values[2], values[3], values[4], values[5]});
    view->SetSaveAndCloseButton(save);
    view->SetNoteLabel(note);
    return view;
}

UI::Popups::hscorePopupView* InfoPopupsBuilder::BuildHighScorePopup(RectTransform* popups, const Theme& theme,
                                                                    const HighScorePopupLayout& layout) {
    Widgets::EnsureIcons();
    const ThemePalette& palette = theme.palette;
    const InfoPopupFrame& sheet = layout.frame;
    const PopupFrame frame = Frame(popups, "HighScorePopup", theme, sheet);
    const float pad = sheet.padding;
    const float prizeHeight = 80;
    // The sheet's lower part is stacked upwards: padding, prize band, spacing, own row, spacing,
    // list. With padding 40 and spacing 10 the own row starts at 130; a row height of 90 then ends
    // the list at 230.
    const float pinnedBottom = pad + prizeHeight + layout.rowSpacing;

    // The cells of a row (or of the header) at the columns' shares of its width, in column order.
    const auto cells = [&](RectTransform* row, const std::array<std::string, 5>& texts, bool header) {
        // Alignment and style are matched to the columns by index. The header shares the
        // alignment, so its titles line up with the values, but uses one style and a muted colour
        // throughout.
        const TextAnchor align[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, TextAnchor::MiddleRight,
                                    TextAnchor::MiddleRight, TextAnchor::MiddleRight};
        const ThemeTextStyle style[] = {{theme.type.caption.size, true},
                                        theme.type.body,
                                        theme.type.label,
                                        theme.type.caption,
                                        theme.type.caption};
        for (size_t i = 0; i < texts.size(); ++i) {
            // columnEnds holds the right end of each column but the last, which runs to the full
            // width. Ends beginning 0.12, 0.5 put column 0 at 0 to 0.12 and column 1 at 0.12 to
            // 0.5. Five columns need at least four ends.
            const float from = i == 0 ? 0 : layout.columnEnds[i - 1];
            const float to = i < layout.columnEnds.size() ? layout.columnEnds[i] : 1;
            RectTransform* cell = Engine::UI::CreateRect(layout.columns[i], row);
            cell->SetAnchors({from, 0}, {to, 1});
            // The outer sides keep 24 free and the inner ones 8, which leaves 16 between
            // neighbouring cells.
            cell->SetOffsetMin({i == 0 ? 24.0f : 8.0f, 0});
            cell->SetOffsetMax({i + 1 == texts.size() ? -24.0f : -8.0f, 0});
            Engine::UI::Text* text = ThemeWidgets::Label(cell, "Text", {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                                         texts[i], header ? theme.type.tab : style[i],
                                                         header ? palette.textMuted : palette.text, align[i]);
            Stretch(text->GetRectTransform());
            // A text too long for its cell runs past the edge instead of breaking into a second
            // line.
            text->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);
        }
    };
    // Only the second cell shows the placeholder; the three entries not listed here are empty
    // strings.
    const std::array<std::string, 5> placeholder{"",
                                                 std::string(UI::Popups::checkHighscoreA_21::Placeholder)};

    RectTransform* header = Band(frame.sheet, "Header", pad, sheet.titleHeight, layout.headerHeight, true);
    cells(header, layout.columns, true);

    // The panel is a child of the popup, so it becomes active (and asks for the ranking) with it.
    RectTransform* list =
        ThemeWidgets::ScrollList(frame.sheet, "Leaderboard", sheet.titleHeight + layout.headerHeight,
                                 pinnedBottom + layout.rowHeight + layout.rowSpacing, pad);
    // The spacing between rows is the same one used above and below the own row, so the own row
    // looks like a continuation of the list.
    ThemeWidgets::Column(list, layout.rowSpacing);
    std::vector<Engine::GameObject*> rows;
    // The number of rows is fixed at build time by the panel's own constant, so what is built and
    // what the panel expects to fill stay equal.
    for (size_t i = 0; i < UI::Popups::checkHighscoreA_21::ShownRows; ++i) {
        RectTransform* row = Engine::UI::CreateRect("Row" + std::to_string(i), list);
        auto* element = row->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
        element->SetMinHeight(layout.rowHeight);
        element->SetPreferredHeight(layout.rowHeight);
        ThemeWidgets::Card(row, theme);
        cells(row, placeholder, false);
        rows.push_back(row->GetGameObject());
    }
    RectTransform* pinned = Band(frame.sheet, "OwnRow", pad, pinnedBottom, layout.rowHeight, false);
    // The border sets this row apart from the ranking rows, which get the plain card.
    ThemeWidgets::Card(pinned, theme)->SetBorder(3, palette.coinEdge);
    cells(pinned, placeholder, false);
    // Hidden to begin with, so its placeholder does not show before there is an own rank to
    // display.
    pinned->GetGameObject()->SetActive(false);

    RectTransform* prizeBand = Band(frame.sheet, "PrizePool", pad, pad, prizeHeight, false);
    Engine::UI::Text* prize = ThemeWidgets::Label(prizeBand, "Text", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, "",
                                                  theme.type.heading, palette.successEdge);
    // The label was created without a size and takes the prize band's here.
    Stretch(prize->GetRectTransform());

    auto* panel =
        list->ParentRectTransform()->GetGameObject()->AddComponent<UI::Popups::checkHighscoreA_21>();
    // The rows are handed over in list order, top to bottom, and the local vector is not used
    // after the move.
    panel->SetRankingObjects(std::move(rows));
    panel->SetPinnedRow(pinned->GetGameObject());
    panel->SetTxtWinning(prize);
    // The order counts: the ordinary row colour first, then the one for the player's own row.
    panel->SetRowColors({palette.surfaceRaised, layout.ownRowColor});

    auto* view = frame.root->GetGameObject()->AddComponent<UI::Popups::hscorePopupView>();
    view->SetCloseButton(frame.closeButton);
    return view;
}

}  // namespace Brisko::Content
