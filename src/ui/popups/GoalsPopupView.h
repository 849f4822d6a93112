#pragma once
// The goals list: each authored goal with its progress bar and count, its reward and a claim button that is
// enabled while the goal is reached and not yet claimed. Refreshed when shown, every second while open, and
// after each claim.

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class GoalsPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    struct Row {
        Engine::Ref<Engine::GameObject> row;
        Engine::Ref<Engine::UI::Text> title;
        Engine::Ref<Engine::UI::Slider> progress;
        Engine::Ref<Engine::UI::Text> count;
        Engine::Ref<Engine::UI::Text> reward;
        Engine::Ref<Engine::UI::Button> claimButton;
    };
    struct Texts {
        std::string claim = "Claim";
        std::string claimed = "Done";
    };

    GoalsPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Goals; }

    // Authoring, before the view is created: rows for the goals in order (rows past the last goal hide).
    void SetRows(std::vector<Row> rows) { _rows = std::move(rows); }
    void SetTexts(Texts texts) { _texts = std::move(texts); }
    const std::vector<Row>& Rows() const { return _rows; }

    // Shows every goal as it stands now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    Engine::Routine<> RefreshCo();

    std::vector<Row> _rows;
    Texts _texts;
    Engine::RoutineHandle _refreshCo;
};

}  // namespace Brisko::UI::Popups
