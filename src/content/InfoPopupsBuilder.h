#pragma once
// Builds the welcome-back, statistic and high-score popups over the game screen from the theme and
// data/ui/info-popups.json: each a cream sheet with its title and a close button. The high-score popup
// holds the leaderboard panel, which fills its rows each time the popup is shown.

#include "content/InfoPopupsLayout.h"
#include "content/Theme.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class StatisticPopupView;
class WelcomeBackPopupView;
class hscorePopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class InfoPopupsBuilder {
public:
    static constexpr const char* CanvasPartName = "InfoPopups";

    // Adds the popups to the canvas of every later main-scene load.
    static void Register();

    // Under `popups`; call while the scene is being built (the views are created after).
    static UI::Popups::WelcomeBackPopupView* BuildWelcomeBackPopup(Engine::RectTransform* popups,
                                                                   const Theme& theme,
                                                                   const WelcomeBackPopupLayout& layout);
    static UI::Popups::StatisticPopupView* BuildStatisticPopup(Engine::RectTransform* popups,
                                                               const Theme& theme,
                                                               const StatisticPopupLayout& layout);
    static UI::Popups::hscorePopupView* BuildHighScorePopup(Engine::RectTransform* popups, const Theme& theme,
                                                            const HighScorePopupLayout& layout);
};

}  // namespace Brisko::Content
