/*
 * Keeps the statistics labels filled and runs the save-and-close upload. OnAwake registers the
 * popup in a slot of the current runtime and hands UpdateCo to the shared runner, which repeats
 * UpdateView at a fixed interval; OnDestroy undoes both. The save button leads through
 * saveAndClose to SaveAndCloseCo, which runs on the popup itself, waits for the upload and writes
 * a returned reason into the note label. _note holds that label's authored text, which replaces an
 * old reason on the next opening or attempt.
 */
#include "ui/popups/StatisticPopupView.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "engine/runtime/Runtime.h"
#include "online/ScoreUpload.h"

#include <string>

namespace Brisko::UI::Popups {

namespace {

using Game::Logic::Statistics::StatisticData;

struct InstanceSlot {
    StatisticPopupView* instance = nullptr;
};

void Write(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.Get()) {
        l->SetText(text);
    }
}

}  // namespace

StatisticPopupView* StatisticPopupView::Instance() {
    return Engine::RuntimeLocal<InstanceSlot>().instance;
}

void StatisticPopupView::SetLabels(const Labels& labels) {
    _totalTapsLabel = labels.totalTaps;
    _gameTapsLabel = labels.gameTaps;
    _totalTimeLabel = labels.totalTime;
    _gameTimeLabel = labels.gameTime;
    _openBoxLabel = labels.openBox;
    _reinvestsLabel = labels.reinvests;
}

StatisticPopupView::Labels StatisticPopupView::GetLabels() const {
    return {_totalTapsLabel.Get(), _gameTapsLabel.Get(), _totalTimeLabel.Get(),
            _gameTimeLabel.Get(),  _openBoxLabel.Get(),  _reinvestsLabel.Get()};
}

void StatisticPopupView::OnAwake() {
    Engine::RuntimeLocal<InstanceSlot>().instance = this;
    PopupView::OnAwake();
    // The runner, not the popup, runs it: the labels stay current while the popup is hidden.
    if (!_updateCo.IsRunning()) {
        _updateCo = Utils::RoutineRunner::StartRoutine(UpdateCo());
    }
}

void StatisticPopupView::SetNoteLabel(Engine::UI::Text* label) {
    _noteLabel = label;
    // Taken from the label at this moment, so the text must be in place before the label is handed
    // over.
    _note = label != nullptr ? label->GetText() : std::string();
}

void StatisticPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _saveAndCloseButton.Get()) {
        Subscribe(button->OnClick, [this] { saveAndClose(); });
    }
    Write(_noteLabel, _note);
}

void StatisticPopupView::OnDestroy() {
    // UpdateCo works on this object but is run by the runner, so it has to stop before the popup
    // is gone.
    Utils::RoutineRunner::StopRoutine(_updateCo);
    _updateCo = {};
    // Cleared only when it still points here; a newer popup that has registered meanwhile keeps
    // its entry.
    if (InstanceSlot& slot = Engine::RuntimeLocal<InstanceSlot>(); slot.instance == this) {
        slot.instance = nullptr;
    }
    PopupView::OnDestroy();
}

Engine::Routine<> StatisticPopupView::UpdateCo() {
    while (true) {
        UpdateView();
        co_await Engine::WaitForSeconds{ViewUpdateInterval};
    }
}

void StatisticPopupView::UpdateView() {
    const auto statistics = Game::Logic::Storage::DataStorage::Get<StatisticData>();
    // Until there is a record the labels keep their text, and the next pass asks for it again.
    if (!statistics) {
        return;
    }
    Write(_totalTapsLabel, std::to_string(statistics->TotalTaps()));
    Write(_gameTapsLabel, std::to_string(statistics->CurrentSessionTaps()));
    Write(_totalTimeLabel, Utils::Helpers::GetFormattedTime(statistics->TotalPlayTime()));
    Write(_gameTimeLabel, Utils::Helpers::GetFormattedTime(statistics->CurrentSessionPlayTime()));
    Write(_openBoxLabel, std::to_string(statistics->DroppedPackages()));
    Write(_reinvestsLabel, std::to_string(statistics->ReinvestsCount()));
}

void StatisticPopupView::saveAndClose() {
    Write(_noteLabel, _note);
    StartRoutine(SaveAndCloseCo(Game::Logic::Currencies::Wallet::GetScoreTexts())).Detach();
}

// The texts are passed by value, so they live on in the coroutine's frame after saveAndClose has
// returned.
Engine::Routine<> StatisticPopupView::SaveAndCloseCo(Game::Logic::Online::ScoreUpload::ScoreTexts texts) {
    Engine::Routine<std::string> upload = Game::Logic::Online::ScoreUpload::sScoreCo(std::move(texts));
    const std::string reason = co_await upload;
    if (!reason.empty()) {
        Write(_noteLabel, reason);
    }
}

}  // namespace Brisko::UI::Popups
