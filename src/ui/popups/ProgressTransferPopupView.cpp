/*
 * Carries the player's progress out and in as a text code, with the real work done by the
 * callbacks in _services. Becoming visible exports a fresh code and opens the code page; Confirm
 * inspects the text of the import field and shows a summary; Import then applies it. _pending
 * holds the inspected text between those two steps, so what is imported is exactly what was
 * summarised. After a successful import _imported stays set, and both the close button and hiding
 * the popup quit the game.
 */
#include "ui/popups/ProgressTransferPopupView.h"

#include "engine/device/IClipboard.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

namespace {

// Gives null when there is no backend, so callers have to test the result.
Engine::IClipboard* Clipboard() {
    Engine::IBackend* backend = Engine::Runtime::Current().Backend();
    return backend != nullptr ? &backend->Clipboard() : nullptr;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.Get()) {
        l->SetText(text);
    }
}

// The start of a code, which is too long to show whole.
std::string Shortened(const std::string& code) {
    // A code of 30 characters is shown whole; one of 31 shows its first 30 and the total. Copying
    // and saving use the full _code.
    constexpr size_t Shown = 30;
    return code.size() <= Shown ? code
                                : fmt::format("{0}... ({1} characters)", code.substr(0, Shown), code.size());
}

}  // namespace

void ProgressTransferPopupView::OnEnable() {
    PopupView::OnEnable();
    const auto on = [this](const Engine::Ref<Engine::UI::Button>& ref, std::function<void()> action) {
        if (Engine::UI::Button* button = ref.Get()) {
            Subscribe(button->OnClick, std::move(action));
        }
    };
    on(_parts.copyButton, [this] {
        if (Engine::IClipboard* clipboard = Clipboard()) {
            clipboard->SetText(_code);
        }
        ShowCodePage(_texts.copied);
    });
    on(_parts.saveFileButton, [this] { ShowCodePage(_services.saveFile(_code)); });
    on(_parts.pasteButton, [this] {
        Engine::IClipboard* clipboard = Clipboard();
        // A missing clipboard is treated like an empty one and gives the same message.
        const std::string text = clipboard != nullptr ? clipboard->GetText() : std::string();
        if (text.empty()) {
            ShowCodePage(_texts.nothingToPaste, true);
        } else if (Engine::UI::InputField* field = _parts.importField.Get()) {
            // Pasting only fills the field. Nothing is inspected until the import button is
            // pressed.
            field->SetText(text);
            ShowCodePage("");
        }
    });
    on(_parts.readFileButton, [this] {
        std::string message;
        // Without a text the field keeps what it had. The message is judged separately: any
        // message counts as a problem, and an empty one clears the status.
        if (std::optional<std::string> text = _services.readFile(message)) {
            if (Engine::UI::InputField* field = _parts.importField.Get()) {
                field->SetText(*text);
            }
        }
        ShowCodePage(message, !message.empty());
    });
    on(_parts.importButton, [this] { Confirm(); });
    on(_parts.backButton, [this] { ShowCodePage(""); });
    on(_parts.confirmButton, [this] { Import(); });
    on(_parts.closeGameButton, [this] { _services.quit(); });
}

void ProgressTransferPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    // After an import no new code is exported and the page is not reset, so the final note and the
    // close button stay in place.
    if (visible && !_imported) {
        _code = _services.exportCode();
        SetText(_parts.code, Shortened(_code));
        if (Engine::UI::InputField* field = _parts.importField.Get()) {
            field->SetTextWithoutNotify("");
        }
        ShowCodePage("");
    } else if (!visible && _imported) {
        // The scene still holds the progress of before, which must not be played on.
        _services.quit();
    }
}

void ProgressTransferPopupView::ShowCodePage(const std::string& status, bool problem) {
    SetActive(_parts.codePage, true);
    SetActive(_parts.confirmPage, false);
    SetText(_parts.status, status);
    if (Engine::UI::Text* label = _parts.status.Get()) {
        label->SetColor(problem ? _parts.problemColor : _parts.statusColor);
    }
}

void ProgressTransferPopupView::Confirm() {
    Engine::UI::InputField* field = _parts.importField.Get();
    // Copied here because Import works from this member and does not read the field again.
    _pending = field != nullptr ? field->GetText() : std::string();
    std::string message;
    const std::optional<std::vector<std::string>> lines = _services.inspect(_pending, message);
    if (!lines) {
        // The pattern is a configured text and not a literal, so it is parsed at run time; its {0}
        // receives the reason.
        ShowCodePage(fmt::format(fmt::runtime(_texts.refused), message), true);
        return;
    }
    SetActive(_parts.codePage, false);
    SetActive(_parts.confirmPage, true);
    for (size_t i = 0; i < _parts.summary.size(); ++i) {
        // Labels beyond the last line are blanked, or they would keep text from an earlier
        // summary. Lines beyond the last label are not shown.
        SetText(_parts.summary[i], i < lines->size() ? (*lines)[i] : std::string());
    }
    SetText(_parts.note, _texts.note);
    ShowButtons(false);
}

void ProgressTransferPopupView::ShowButtons(bool imported) {
    const auto show = [](const Engine::Ref<Engine::UI::Button>& button, bool active) {
        if (Engine::UI::Button* b = button.Get()) {
            b->GetGameObject()->SetActive(active);
        }
    };
    // Before the import the player can confirm or go back; afterwards only closing the game is
    // offered.
    show(_parts.confirmButton, !imported);
    show(_parts.backButton, !imported);
    show(_parts.closeGameButton, imported);
}

void ProgressTransferPopupView::Import() {
    std::string message;
    // A failed import returns to the code page with the reason and leaves _imported unset, so the
    // player can try again and hiding the popup does not quit.
    if (!_services.import(_pending, message)) {
        ShowCodePage(message, true);
        return;
    }
    _imported = true;
    SetText(_parts.note, message);
    ShowButtons(true);
}

}  // namespace Brisko::UI::Popups
