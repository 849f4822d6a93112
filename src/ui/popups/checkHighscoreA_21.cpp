/*
 * Fills a ranking table from the leaderboard flow. Enabling or disabling the component shows or
 * hides the flow, and the flow's OnChanged leads back to ShowFlow, which redraws the rows, the
 * pinned row and the prize text from what the flow then holds. Each cell passes through
 * ShowFitted, which measures the text against its box, so the layout has to be up to date before
 * rows are filled.
 */
#include "ui/popups/checkHighscoreA_21.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <string>

namespace Brisko::UI::Popups {

namespace {

using Game::Logic::Online::LeaderboardEntry;

// Byte offsets where the UTF-8 code points of `text` start (0 first), and its end.
std::vector<size_t> CodePointStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx; any other byte starts a code point. "aé" (61
        // C3 A9) gives 0, 1, 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

// 0, the ends of the words of `text` before each space, and its end.
std::vector<size_t> WordEnds(const std::string& text) {
    std::vector<size_t> ends{0};
    for (size_t i = 1; i < text.size(); ++i) {
        // Looking at the previous character makes a run of spaces count as one end: "1d 2h" gives
        // 0, 2, 5.
        if (text[i] == ' ' && text[i - 1] != ' ') {
            ends.push_back(i);
        }
    }
    ends.push_back(text.size());
    return ends;
}

}  // namespace

checkHighscoreA_21::checkHighscoreA_21() {
    // Added once for the object's life, not on each enable, so reopening the panel does not redraw
    // twice per change.
    _flow.OnChanged.Add([this] { ShowFlow(); });
}

void checkHighscoreA_21::SetRankingObjects(const std::vector<Engine::GameObject*>& rows) {
    _rankingObjects.assign(rows.begin(), rows.end());
}

std::vector<Engine::GameObject*> checkHighscoreA_21::RankingObjects() const {
    std::vector<Engine::GameObject*> rows;
    for (const auto& row : _rankingObjects) {
        rows.push_back(row.Get());
    }
    return rows;
}

std::vector<Engine::UI::Text*> checkHighscoreA_21::Cells(Engine::GameObject* row) {
    return row->GetComponentsInChildren<Engine::UI::Text>(true);
}

void checkHighscoreA_21::ShowFitted(Engine::UI::Text& text, const std::string& value, Fit fit) {
    text.SetText(value);
    const float width = text.GetRectTransform()->GetRect().width;
    // A box not laid out yet has no width to fit to.
    if (width <= 0 || text.PreferredWidth() <= width) {
        return;
    }
    // The longest start that fits: whole words, or whole characters with the ellipsis after them.
    std::vector<size_t> ends = fit == Fit::WholeWords ? WordEnds(value) : CodePointStarts(value);
    const char* tail = fit == Fit::WholeWords ? "" : Ellipsis;
    // Binary search that relies on a longer start being wider. The cut at `tooMany` is known not
    // to fit; index 0 is accepted unmeasured, so a box too narrow for anything ends with no words,
    // or with the ellipsis alone. With ten ends the first try is index 4, then 6 if that fits or 2
    // if not.
    size_t fits = 0;
    size_t tooMany = ends.size() - 1;
    while (fits + 1 < tooMany) {
        const size_t middle = (fits + tooMany) / 2;
        text.SetText(value.substr(0, ends[middle]) + tail);
        (text.PreferredWidth() <= width ? fits : tooMany) = middle;
    }
    // The last try measured may have been too wide, so the best cut is set again.
    text.SetText(value.substr(0, ends[fits]) + tail);
}

void checkHighscoreA_21::OnEnable() {
    _flow.Show();
}

void checkHighscoreA_21::OnDisable() {
    _flow.Hide();
}

void checkHighscoreA_21::ShowRow(Engine::GameObject* row, const std::optional<LeaderboardEntry>& entry,
                                 bool own) const {
    if (auto* face = row->GetComponent<Engine::UI::Image>()) {
        face->SetColor(own ? _colors.own : _colors.plain);
    }
    const std::vector<Engine::UI::Text*> cells = Cells(row);
    const std::string values[] = {entry ? "#" + std::to_string(entry->rank) : "",
                                  entry ? entry->player : std::string(Placeholder), entry ? entry->coins : "",
                                  entry ? entry->taps : "", entry ? entry->time : ""};
    // Bounded by both counts: a row with fewer texts shows its first columns, and surplus texts
    // stay untouched.
    for (size_t i = 0; i < cells.size() && i < std::size(values); ++i) {
        if (i == PlayerCell) {
            // Set before fitting, because bold changes the width that ShowFitted measures.
            cells[i]->SetFontStyle(own ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular);
        }
        ShowFitted(*cells[i], values[i], i == TimeCell ? Fit::WholeWords : Fit::Ellipsis);
    }
}

void checkHighscoreA_21::ShowFlow() {
    // The cells' widths come from the layout; a reply may arrive before the first one.
    Engine::UI::UISystem::Instance().UpdateLayout();
    for (size_t i = 0; i < ShownRows && i < _rankingObjects.size(); ++i) {
        if (Engine::GameObject* row = _rankingObjects[i].Get()) {
            ShowRow(row, _flow.Rows()[i], _flow.OwnRow() == i);
        }
    }
    if (Engine::GameObject* pinned = _pinnedRow.Get()) {
        pinned->SetActive(_flow.PinnedRow().has_value());
        if (_flow.PinnedRow()) {
            ShowRow(pinned, _flow.PinnedRow(), true);
        }
    }
    if (Engine::UI::Text* winning = _txtWinning.Get()) {
        winning->SetText(_flow.PrizePool());
    }
}

}  // namespace Brisko::UI::Popups
