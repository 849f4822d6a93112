/*
 * Assembles the small pieces out of RectTransforms and components. Icon and RoundButton take a
 * rect from ThemeWidgets and let Shape put the Image on it; RoundButton then calls Icon for the
 * picture and adds the Button and its click sound to the object that carries the face. The raycast
 * flag given to Shape decides what a tap lands on: the round face takes it, the icon above it lets
 * it through.
 */
#include "content/GameScreenWidgets.h"

#include "content/GameScreenLayout.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "touch/ButtonClickSound.h"

namespace Brisko::Content {

void GameScreenWidgets::EnsureIcons() {
    // One name stands for both sets: once "coin" is registered, neither file is loaded again. That
    // name has to come from one of the two, or each call would load both anew.
    if (!Engine::UI::Sprites::Has("coin")) {
        Engine::UI::Sprites::LoadIcons(GameScreenLayout::File);
        Engine::UI::Sprites::LoadIcons(ItemIconsFile);
    }
}

Engine::UI::Image* GameScreenWidgets::Shape(Engine::RectTransform* rect, Engine::Color color, bool raycast) {
    auto* image = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Engine::UI::Image* GameScreenWidgets::Icon(Engine::RectTransform* parent, std::string name,
                                           const std::string& sprite, const CanvasBox& box) {
    Engine::UI::Image* icon =
        Shape(ThemeWidgets::Rect(parent, std::move(name), box), Engine::Color::White(), false);
    icon->SetSprite(sprite);
    icon->SetPreserveAspect(true);
    return icon;
}

Engine::UI::Button* GameScreenWidgets::RoundButton(Engine::RectTransform* parent, std::string name,
                                                   const CanvasBox& box, const std::string& icon,
                                                   const Theme& theme, Engine::Color face,
                                                   Engine::Color edge) {
    Engine::RectTransform* rect = ThemeWidgets::Rect(parent, std::move(name), box);
    Engine::UI::Image* image = Shape(rect, face, true);
    image->SetPill(true);
    image->SetLip(theme.button.lip, edge);
    image->SetGloss(theme.button.gloss);
    image->SetShadow(theme.button.shadow);
    Engine::RectTransform* content = ThemeWidgets::Fill(rect, "Content");
    // Only the width counts, as the box is taken to be square: a 108 wide button gets an icon of
    // 75.6.
    const float iconSize = box.size.x * 0.7f;
    Icon(content, "Icon", icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {iconSize, iconSize}});
    auto* button = rect->GetGameObject()->AddComponent<Engine::UI::Button>();
    rect->GetGameObject()->AddComponent<Game::Logic::Sound::ButtonClickSound>();
    button->SetTargetImage(image);
    button->SetContent(content);
    const ThemePalette& palette = theme.palette;
    // Repeats the face, edge and lip given to the image above; keep the two in step, or the
    // button's resting look differs from the image as first set up.
    const Engine::UI::SelectableLook normal{face, edge, theme.button.lip, 0, true, {}};
    // A press keeps the colours and changes only the lip and the sink.
    const Engine::UI::SelectableLook pressed{face, edge, theme.button.pressedLip, theme.button.pressedSink,
                                             true, {}};
    const Engine::UI::SelectableLook disabled{
        palette.disabled, palette.disabledEdge, theme.button.lip, 0, false, {}};
    button->SetLooks(normal, pressed, disabled);
    button->SetTransition(Engine::UI::Selectable::Transition::Looks);
    return button;
}

}  // namespace Brisko::Content
