#pragma once
// Builds the game screen from the theme and its layout file: a header with the balances and rates, the room
// showing through the middle, and a footer with the eight round buttons. The screen's root draws nothing, so
// taps between header and footer reach the house.

#include "content/EffectsConfig.h"
#include "content/GameScreenLayout.h"
#include "content/Theme.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::Screens {
class GameScreenView;
}

namespace Brisko::Content {

class GameScreenBuilder {
public:
    static constexpr const char* CanvasPartName = "GameScreen";

    // Adds the game screen to the canvas of every later main-scene load in this runtime.
    static void Register();

    // Under `screens`, a full-screen view node (hidden); call while the scene is being built. The icons of
    // the layout file are registered first when they are not yet. The room shows each paying touch and the
    // coin balance pops as `effects` says.
    static UI::Screens::GameScreenView* Build(Engine::RectTransform* screens, const Theme& theme,
                                              const GameScreenLayout& layout,
                                              const EffectsConfig& effects = {});
};

}  // namespace Brisko::Content
