/*
 * Lays out the receipt as a card of caption and amount rows with a wrapped note below, and reports
 * the height it all takes. Callers use Height to size the sheet and Build to fill it, so both must
 * add up the same parts. Captions, amounts and note start empty; Build returns pointers to them
 * along with the layout's texts, for the popup's view to fill in.
 */
#include "content/WelcomeBackReceiptBuilder.h"

#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Brisko::Content {

namespace {

constexpr float CardPadding = 12;
// Includes the gap of 8 between card and note, so the note itself is 76 high.
constexpr float NoteHeight = 84;

}  // namespace

// Four rows of 50 give 200 + 24 + 84 = 308. Build ends at the same depth: the card is 224 high,
// the note starts at 232 and is 76 high.
float WelcomeBackReceiptBuilder::Height(const WelcomeBackReceiptLayout& layout) {
    return static_cast<float>(layout.rows) * layout.rowHeight + 2 * CardPadding + NoteHeight;
}

UI::Popups::WelcomeBackPopupView::Receipt WelcomeBackReceiptBuilder::Build(
    Engine::RectTransform* sheet, const Theme& theme, float top, float width,
    const WelcomeBackReceiptLayout& layout) {
    using Engine::UI::TextAnchor;
    const ThemePalette& palette = theme.palette;
    const float cardHeight = static_cast<float>(layout.rows) * layout.rowHeight + 2 * CardPadding;
    Engine::RectTransform* card =
        ThemeWidgets::Rect(sheet, "Receipt", {{0.5f, 1}, {0.5f, 1}, {0, -top}, {width, cardHeight}});
    ThemeWidgets::Card(card, theme);
    UI::Popups::WelcomeBackPopupView::Receipt receipt;
    for (int i = 0; i < layout.rows; ++i) {
        const float rowTop = CardPadding + static_cast<float>(i) * layout.rowHeight;
        // The row is centred and 60 narrower than the card, which leaves 30 free on each side.
        Engine::RectTransform* row =
            ThemeWidgets::Rect(card, "Line" + std::to_string(i),
                               {{0.5f, 1}, {0.5f, 1}, {0, -rowTop}, {width - 60, layout.rowHeight}});
        Engine::UI::Text* caption = ThemeWidgets::Label(
            row, "Caption", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {width * 0.6f, layout.rowHeight}}, "",
            theme.type.body, palette.text, TextAnchor::MiddleLeft);
        // Caption and amount together fill the row: at a width of 900 they take 540 and 300, the
        // row's 840. Changing one share means changing the other, or the two overlap.
        Engine::UI::Text* amount = ThemeWidgets::Label(
            row, "Amount", {{1, 0.5f}, {1, 0.5f}, {0, 0}, {width * 0.4f - 60, layout.rowHeight}}, "",
            {theme.type.body.size, true}, palette.successEdge, TextAnchor::MiddleRight);
        receipt.rows.push_back({row->GetGameObject(), caption, amount});
    }
    Engine::UI::Text* note = ThemeWidgets::Label(
        sheet, "ReceiptNote", {{0.5f, 1}, {0.5f, 1}, {0, -(top + cardHeight + 8)}, {width, NoteHeight - 8}},
        "", theme.type.small, palette.textMuted);
    note->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    receipt.note = note;
    UI::Popups::WelcomeBackPopupView::ReceiptTexts& texts = receipt.texts;
    texts.timeBonus = layout.timeBonus;
    texts.earlier = layout.earlier;
    texts.others = layout.others;
    texts.endedBoosts = layout.endedBoosts;
    texts.limit = layout.limit;
    for (const auto& boost : layout.boostNames) {
        texts.boostNames.emplace_back(boost.type, boost.name);
    }
    return receipt;
}

}  // namespace Brisko::Content
