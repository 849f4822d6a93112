/*
 * Fills the welcome-back popup each time it becomes visible and pays the bonus out on a click.
 * OnVisibilityStateChanged writes the total and calls ShowReceipt, which spreads the receipt's
 * lines over a fixed set of authored rows and puts remarks about ended boosts and the time limit
 * into one note. Both claim handlers go to the bonus controller first and then close the popup.
 */
#include "ui/popups/WelcomeBackPopupView.h"

#include "core/Helpers.h"
#include "economy/PassiveEarningController.h"
#include "economy/WelcomeBackBonusController.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

using Game::Logic::PassiveEarning::PassiveEarningController;
using Game::Logic::WelcomeBack::WelcomeBackBonusController;

void WelcomeBackPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _claimButton.Get()) {
        Subscribe(button->OnClick, [this] { ClaimClickCallback(); });
    }
    if (Engine::UI::Button* button = _getDoubleButton.Get()) {
        Subscribe(button->OnClick, [this] { OnGetDoubleClickedCallback(); });
    }
}

void WelcomeBackPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    if (!visible) {
        return;
    }
    if (Engine::UI::Text* label = _earnLabel.Get()) {
        label->SetText(Utils::Helpers::FormatAmount(WelcomeBackBonusController::Instance().GetTapCoins()));
    }
    ShowReceipt();
}

void WelcomeBackPopupView::ShowReceipt() {
    using Game::Logic::WelcomeBack::OfflineReceiptData;
    using Game::Logic::WelcomeBack::OfflineReceiptLine;
    const OfflineReceiptData* receipt = WelcomeBackBonusController::Instance().Receipt();
    const std::vector<OfflineReceiptLine> none;
    // A missing receipt counts as one without lines, so the rows are hidden. The empty vector is a
    // named local because this reference must stay valid to the end of the method.
    const std::vector<OfflineReceiptLine>& lines = receipt != nullptr ? receipt->lines : none;
    const ReceiptTexts& texts = _receipt.texts;
    const auto caption = [&texts](const OfflineReceiptLine& line) {
        switch (line.kind) {
            case OfflineReceiptLine::Kind::TimeBonus:
                return texts.timeBonus;
            case OfflineReceiptLine::Kind::Earlier:
                return texts.earlier;
            case OfflineReceiptLine::Kind::Investment:
                break;
        }
        // An investment's title is looked up by the line's key; a key that matches no item is
        // shown as it is.
        for (const auto& item : PassiveEarningController::Instance().Investments().ItemsData()) {
            if (item && item->Key() == line.key) {
                return item->title;
            }
        }
        return line.key;
    };
    const size_t rows = _receipt.rows.size();
    // More lines than rows: the last row adds up the rest.
    const bool folded = lines.size() > rows;
    for (size_t i = 0; i < rows; ++i) {
        const ReceiptRow& row = _receipt.rows[i];
        const bool shown = i < lines.size();
        if (Engine::GameObject* object = row.row.Get()) {
            object->SetActive(shown);
        }
        // A row may lack one of its texts; it is still shown or hidden, just not written.
        if (!shown || !row.caption || !row.amount) {
            continue;
        }
        Engine::Decimal amount = lines[i].Amount();
        std::string text = caption(lines[i]);
        if (folded && i + 1 == rows) {
            text = texts.others;
            for (size_t j = i + 1; j < lines.size(); ++j) {
                amount += lines[j].Amount();
            }
        }
        row.caption->SetText(std::move(text));
        row.amount->SetText("+" + Utils::Helpers::FormatAmount(amount));
    }

    std::vector<std::string> notes;
    if (receipt != nullptr && !receipt->endedBoosts.empty()) {
        std::string names;
        for (const std::string& type : receipt->endedBoosts) {
            std::string name = type;
            // A boost type without an entry in boostNames appears under its type name.
            for (const auto& [known, shown] : texts.boostNames) {
                if (known == type) {
                    name = shown;
                }
            }
            if (names.find(name) == std::string::npos) {
                names += (names.empty() ? "" : ", ") + name;
            }
        }
        // The template is an authored string, not a compile-time constant, so fmt parses it here,
        // at run time; a malformed one throws.
        notes.push_back(fmt::format(fmt::runtime(texts.endedBoosts), names));
    }
    // The limit is mentioned only when it cut something off: 7200 counted of 10800 seconds away
    // gives the note, equal values give none.
    if (receipt != nullptr && receipt->countedSeconds < receipt->awaySeconds) {
        const auto time = [](int64_t seconds) {
            return Utils::Helpers::GetFormattedTime(
                Engine::TimeSpan::FromSeconds(static_cast<double>(seconds)));
        };
        notes.push_back(fmt::format(fmt::runtime(texts.limit), time(receipt->countedSeconds),
                                    time(receipt->awaySeconds)));
    }
    if (Engine::UI::Text* note = _receipt.note.Get()) {
        std::string text;
        for (const std::string& line : notes) {
            text += (text.empty() ? "" : "\n") + line;
        }
        // Written even when there are no notes, which clears the text of an earlier showing.
        note->SetText(std::move(text));
    }
}

void WelcomeBackPopupView::ClaimClickCallback() {
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    ClosePopup();
}

void WelcomeBackPopupView::OnGetDoubleClickedCallback() {
    WelcomeBackBonusController::Instance().ReceiveDoubleEarnings();
    ClosePopup();
}

}  // namespace Brisko::UI::Popups
