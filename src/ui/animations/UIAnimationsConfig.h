#pragma once
// The game's animation tables: the main-menu-to-game fade and the popups' slides over the game screen.

namespace Brisko::UI::Animations {

class UIAnimationsConfig {
public:
    // Fills both maps; UIAnimationSystem runs it once per runtime before its first operation.
    static void Initialize();

private:
    static void ScreensTransitionAnimationsSetup();
    static void PopupAnimationsSetup();
};

}  // namespace Brisko::UI::Animations
