#include "ui/popups/SettingsPopupView.h"

#include <fmt/format.h>
#include <algorithm>

namespace Brisko::UI::Popups {

using Game::Logic::Settings::NumberNotation;
using Game::Logic::Settings::PlayerSettings;
using Game::Logic::Settings::PlayerSettingsValues;

namespace {

void SetButtonText(const Engine::Ref<Engine::UI::Button>& button, std::string text) {
    if (Engine::UI::Button* b = button.Get(); b != nullptr && b->Label() != nullptr) {
        b->Label()->SetText(std::move(text));
    }
}

}  // namespace

void SettingsPopupView::OnEnable() {
    PopupView::OnEnable();
    const auto on = [this](const Engine::Ref<Engine::UI::Button>& ref, auto change) {
        if (Engine::UI::Button* button = ref.Get()) {
            Subscribe(button->OnClick, [this, change] { Change(change); });
        }
    };
    on(_parts.soundButton, [](PlayerSettingsValues& v) { v.soundOn = !v.soundOn; });
    on(_parts.volumeDownButton, [](PlayerSettingsValues& v) {
        v.volumePercent = std::max(0, v.volumePercent - PlayerSettings::VolumeStep);
    });
    on(_parts.volumeUpButton, [](PlayerSettingsValues& v) {
        v.volumePercent = std::min(100, v.volumePercent + PlayerSettings::VolumeStep);
    });
    on(_parts.notationButton, [](PlayerSettingsValues& v) {
        v.notation = static_cast<NumberNotation>((static_cast<int>(v.notation) + 1) % 3);
    });
    on(_parts.reducedMotionButton, [](PlayerSettingsValues& v) { v.reducedMotion = !v.reducedMotion; });
    on(_parts.textSizeButton, [](PlayerSettingsValues& v) {
        const auto& sizes = PlayerSettings::TextSizes;
        const auto at = std::find(sizes.begin(), sizes.end(), v.textSizePercent);
        v.textSizePercent = at == sizes.end() || at + 1 == sizes.end() ? sizes.front() : *(at + 1);
    });
    on(_parts.smoothEdgesButton, [](PlayerSettingsValues& v) { v.smoothEdges = !v.smoothEdges; });
    Subscribe(PlayerSettings::OnChanged(), [this] { Show(); });
    Show();
}

void SettingsPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    if (visible) {
        Show();
    }
}

template <class ChangeFn>
void SettingsPopupView::Change(ChangeFn change) {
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
    SetButtonText(_parts.notationButton, _texts.notations[static_cast<size_t>(v.notation) % 3]);
    SetButtonText(_parts.reducedMotionButton, v.reducedMotion ? _texts.on : _texts.off);
    SetButtonText(_parts.textSizeButton, fmt::format("{0}%", v.textSizePercent));
    SetButtonText(_parts.smoothEdgesButton, v.smoothEdges ? _texts.on : _texts.off);
    if (Engine::UI::Button* down = _parts.volumeDownButton.Get()) {
        down->SetInteractable(v.soundOn && v.volumePercent > 0);
    }
    if (Engine::UI::Button* up = _parts.volumeUpButton.Get()) {
        up->SetInteractable(v.soundOn && v.volumePercent < 100);
    }
}

}  // namespace Brisko::UI::Popups
