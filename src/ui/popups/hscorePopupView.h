#pragma once
// The high-score popup: its authored content around the leaderboard panel, which fetches the ranking each
// time the popup is shown. Nothing beyond what every popup does.

#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Popups {

class hscorePopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    hscorePopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::HScore; }
};

}  // namespace Brisko::UI::Popups
