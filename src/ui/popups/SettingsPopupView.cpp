/*
 * Connects the settings rows to PlayerSettings and runs the wallet key panel. A settings button
 * edits a copy of the current values and hands it to PlayerSettings; the rows are redrawn from the
 * stored values when OnChanged fires, so this view keeps no settings of its own. The wallet panel
 * is separate: a typed password goes through a routine whose handle is kept in _reveal, and
 * closing the panel stops that routine and empties its texts. Both closing the popup and opening
 * the panel go through the same clearing step.
 */
#include "ui/popups/SettingsPopupView.h"

#include "online/OnlineSession.h"
#include "online/SecretText.h"
#include "ui/screens/Login.h"
#include "ui/views/UIMediator.h"

#include <fmt/format.h>
#include <algorithm>

namespace Brisko::UI::Popups {

using Game::Logic::Online::OnlineSession;
using Game::Logic::Settings::NumberNotation;
using Game::Logic::Settings::PlayerSettings;
using Game::Logic::Settings::PlayerSettingsValues;

namespace {

// Does nothing for a missing button or one without a label, so a layout may leave out rows.
void SetButtonText(const Engine::Ref<Engine::UI::Button>& button, std::string text) {
    if (Engine::UI::Button* b = button.Get(); b != nullptr && b->Label() != nullptr) {
        b->Label()->SetText(std::move(text));
    }
}

void Write(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* t = label.Get()) {
        t->SetText(text);
    }
}

}  // namespace

void SettingsPopupView::OnEnable() {
    PopupView::OnEnable();
    // Binds a button to one edit of the values. The edit is captured by copy because it runs at
    // click time, long after this call has returned.
    const auto on = [this](const Engine::Ref<Engine::UI::Button>& ref, auto change) {
        if (Engine::UI::Button* button = ref.Get()) {
            Subscribe(button->OnClick, [this, change] { Change(change); });
        }
    };
    on(_parts.soundButton, [](PlayerSettingsValues& v) { v.soundOn = !v.soundOn; });
    on(_parts.volumeDownButton, [](PlayerSettingsValues& v) {
        // Stops at 0 even when less than a full step is left; the volume-up button has the
        // matching stop at 100.
        v.volumePercent = std::max(0, v.volumePercent - PlayerSettings::VolumeStep);
    });
    on(_parts.volumeUpButton, [](PlayerSettingsValues& v) {
        v.volumePercent = std::min(100, v.volumePercent + PlayerSettings::VolumeStep);
    });
    on(_parts.notationButton, [](PlayerSettingsValues& v) {
        // Cycles through the three notations: 0 becomes 1, 1 becomes 2, and 2 becomes (2 + 1) % 3
        // = 0. A fourth notation would need a new modulus here and in Show, and another entry in
        // the notations array.
        v.notation = static_cast<NumberNotation>((static_cast<int>(v.notation) + 1) % 3);
    });
    on(_parts.reducedMotionButton, [](PlayerSettingsValues& v) { v.reducedMotion = !v.reducedMotion; });
    on(_parts.textSizeButton, [](PlayerSettingsValues& v) {
        const auto& sizes = PlayerSettings::TextSizes;
        const auto at = std::find(sizes.begin(), sizes.end(), v.textSizePercent);
        // Takes the next size in the table and wraps from the last to the first. A stored size
        // that is not in the table also goes to the first; the end() test has to come before at +
        // 1, which is not valid on the end iterator.
        v.textSizePercent = at == sizes.end() || at + 1 == sizes.end() ? sizes.front() : *(at + 1);
    });
    on(_parts.smoothEdgesButton, [](PlayerSettingsValues& v) { v.smoothEdges = !v.smoothEdges; });
    Subscribe(PlayerSettings::OnChanged(), [this] { Show(); });
    // For buttons that run a method of this view instead of editing a setting, so their clicks do
    // not pass through Change.
    const auto click = [this](const Engine::Ref<Engine::UI::Button>& ref,
                              void (SettingsPopupView::*action)()) {
        if (Engine::UI::Button* button = ref.Get()) {
            Subscribe(button->OnClick, [this, action] { (this->*action)(); });
        }
    };
    if (Engine::UI::Button* transfer = _parts.transferButton.Get()) {
        Subscribe(transfer->OnClick, [] { Views::UIMediator::Instance()->OpenTransferPopup(); });
    }
    click(_parts.walletKeyButton, &SettingsPopupView::OpenWalletPanel);
    click(_parts.revealButton, &SettingsPopupView::RevealWalletKey);
    click(_parts.backButton, &SettingsPopupView::CloseWalletPanel);
    click(_parts.logOutButton, &SettingsPopupView::LogOut);
    // Starts with the panel hidden and its texts empty, whatever the authored layout contains.
    CloseWalletPanel();
    Show();
}

void SettingsPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    if (visible) {
        Show();
    } else {
        CloseWalletPanel();
    }
}

void SettingsPopupView::OpenWalletPanel() {
    // Clears whatever an earlier opening left, including a check still running, before the panel
    // is shown.
    CloseWalletPanel();
    if (Engine::GameObject* panel = _parts.walletPanel.Get()) {
        panel->SetActive(true);
    }
}

void SettingsPopupView::CloseWalletPanel() {
    // The routine is stopped before the texts are emptied; otherwise a check that finished later
    // could write the key into the panel after it was cleared.
    _reveal.Stop();
    if (Engine::UI::InputField* field = _parts.passwordField.Get()) {
        field->SetText("");
    }
    for (const auto* text : {&_parts.walletMessage, &_parts.walletAddress, &_parts.walletKey}) {
        Write(*text, "");
    }
    if (Engine::GameObject* panel = _parts.walletPanel.Get()) {
        panel->SetActive(false);
    }
}

// Starts one check at a time: a click while the routine is running is ignored and leaves the field
// as it is.
void SettingsPopupView::RevealWalletKey() {
    Engine::UI::InputField* field = _parts.passwordField.Get();
    if (field == nullptr || _reveal.IsRunning()) {
        return;
    }
    std::string password = field->GetText();
    // The field is emptied as soon as its text is taken, so the password does not stay in it while
    // the check runs.
    field->SetText("");
    Write(_parts.walletAddress, "");
    Write(_parts.walletKey, "");
    // An empty password gets the wrong-password text at once, without starting a routine.
    if (password.empty()) {
        Write(_parts.walletMessage, std::string(OnlineSession::WrongPasswordText));
        return;
    }
    Write(_parts.walletMessage, "");
    _reveal = StartRoutine(RevealCo(std::move(password)));
}

Engine::Routine<> SettingsPopupView::RevealCo(std::string password) {
    Engine::Routine<Game::Logic::Online::WalletKeyReveal> check =
        OnlineSession::RevealWalletKeyCo(std::move(password));
    // Execution pauses here until the check ends; the panel's labels stay empty meanwhile, since
    // RevealWalletKey cleared them.
    Game::Logic::Online::WalletKeyReveal reveal = co_await check;
    Write(_parts.walletMessage, reveal.message);
    // An empty message means success. On a failure only the reason is written, and the address and
    // key labels stay empty.
    if (reveal.message.empty()) {
        Write(_parts.walletAddress, Screens::Login::Grouped("Address:\n" + reveal.address));
        Write(_parts.walletKey, Screens::Login::Grouped(
                                    "Private Key:\n" + std::string(Game::Logic::Online::AsText(reveal.key))));
    }
}

void SettingsPopupView::LogOut() {
    if (!OnlineSession::HasKeptLogin()) {
        return;
    }
    ClosePopup();
    OnlineSession::LogOut();
}

template <class ChangeFn>
void SettingsPopupView::Change(ChangeFn change) {
    // Edits a copy, so the stored values change only through Set.
    PlayerSettingsValues values = PlayerSettings::Current();
    change(values);
    PlayerSettings::Set(values);
}

void SettingsPopupView::Show() {
    const PlayerSettingsValues& v = PlayerSettings::Current();
    SetButtonText(_parts.soundButton, v.soundOn ? _texts.on : _texts.off);
    if (Engine::UI::Text* label = _parts.volumeLabel.Get()) {
        label->SetText(fmt::format("{0}%", v.volumePercent));
    }
    // The modulus keeps the index within the three texts: notation 1 shows "1.23e3" by default.
    SetButtonText(_parts.notationButton, _texts.notations[static_cast<size_t>(v.notation) % 3]);
    SetButtonText(_parts.reducedMotionButton, v.reducedMotion ? _texts.on : _texts.off);
    SetButtonText(_parts.textSizeButton, fmt::format("{0}%", v.textSizePercent));
    SetButtonText(_parts.smoothEdgesButton, v.smoothEdges ? _texts.on : _texts.off);
    if (Engine::UI::Button* down = _parts.volumeDownButton.Get()) {
        // With the sound off both volume buttons are disabled; with it on, each is disabled only
        // at its own end, so at 0 only up works and at 100 only down.
        down->SetInteractable(v.soundOn && v.volumePercent > 0);
    }
    if (Engine::UI::Button* up = _parts.volumeUpButton.Get()) {
        up->SetInteractable(v.soundOn && v.volumePercent < 100);
    }
    if (Engine::UI::Button* logOut = _parts.logOutButton.Get()) {
        logOut->SetInteractable(OnlineSession::HasKeptLogin());
    }
}

}  // namespace Brisko::UI::Popups
