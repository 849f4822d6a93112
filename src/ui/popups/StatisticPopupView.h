#pragma once
// The play statistics, refreshed every second from the first frame of the popup's life to its destruction
// (shown or hidden), and the save-and-close action: upload the score to the game server and, once it has
// answered, quit. A failed upload leaves the game running.

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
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
    Labels GetLabels() const;
    Engine::UI::Button* SaveAndCloseButton() const { return _saveAndCloseButton.Get(); }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine<> UpdateCo();
    void UpdateView();

    Engine::Ref<Engine::UI::Text> _totalTapsLabel;
    Engine::Ref<Engine::UI::Text> _gameTapsLabel;
    Engine::Ref<Engine::UI::Text> _totalTimeLabel;
    Engine::Ref<Engine::UI::Text> _gameTimeLabel;
    Engine::Ref<Engine::UI::Text> _openBoxLabel;
    Engine::Ref<Engine::UI::Text> _reinvestsLabel;
    Engine::RoutineHandle _updateCo;
    Engine::Ref<Engine::UI::Button> _saveAndCloseButton;
    Engine::ListenerId _saveListener = 0;
};

}  // namespace Brisko::UI::Popups
