#pragma once
// The play statistics, refreshed every second from the first frame of the popup's life to its destruction
// (shown or hidden), and the save-and-close action: upload the score to the game server and quit once the
// server has saved it. Otherwise the game keeps running and the popup says why.

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/ScoreUpload.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Popups {

class StatisticPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    static constexpr float ViewUpdateInterval = 1.0f;

    StatisticPopupView() : PopupView(false) {}

    // The popup of the current runtime once it is created; nullptr before and after its life.
    static StatisticPopupView* Instance();

    Views::Popup Popup() const override { return Views::Popup::Statistic; }

    // Starts the score upload on this popup (nothing without a statistics record). Hiding the popup
    // before the reply stops it; calling again sends a new request.
    void saveAndClose();

    // Authoring, before the view is created. The save button is bound to saveAndClose().
    struct Labels {
        Engine::UI::Text* totalTaps = nullptr;
        Engine::UI::Text* gameTaps = nullptr;
        Engine::UI::Text* totalTime = nullptr;
        Engine::UI::Text* gameTime = nullptr;
        Engine::UI::Text* openBox = nullptr;
        Engine::UI::Text* reinvests = nullptr;
    };
    void SetLabels(const Labels& labels);
    void SetSaveAndCloseButton(Engine::UI::Button* button) { _saveAndCloseButton = button; }
    // What save-and-close does; while the popup is open after a refusal, why the score was not saved.
    void SetNoteLabel(Engine::UI::Text* label);
    Labels GetLabels() const;
    Engine::UI::Button* SaveAndCloseButton() const { return _saveAndCloseButton.Get(); }
    Engine::UI::Text* NoteLabel() const { return _noteLabel.Get(); }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine<> UpdateCo();
    Engine::Routine<> SaveAndCloseCo(Game::Logic::Online::ScoreUpload::ScoreTexts texts);
    void UpdateView();

    Engine::Ref<Engine::UI::Text> _totalTapsLabel;
    Engine::Ref<Engine::UI::Text> _gameTapsLabel;
    Engine::Ref<Engine::UI::Text> _totalTimeLabel;
    Engine::Ref<Engine::UI::Text> _gameTimeLabel;
    Engine::Ref<Engine::UI::Text> _openBoxLabel;
    Engine::Ref<Engine::UI::Text> _reinvestsLabel;
    Engine::RoutineHandle _updateCo;
    Engine::Ref<Engine::UI::Button> _saveAndCloseButton;
    Engine::Ref<Engine::UI::Text> _noteLabel;
    std::string _note;
};

}  // namespace Brisko::UI::Popups
