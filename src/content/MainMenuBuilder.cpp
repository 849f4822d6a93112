#include "content/MainMenuBuilder.h"

#include "content/ThemeWidgets.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/safearea/SafeArea.h"
#include "ui/screens/MainMenuScreenView.h"

namespace Brisko::Content {

namespace {

struct LoginScreenParts {
    Engine::GameObject* screen = nullptr;
    Engine::UI::Text* hint = nullptr;
};

// The log-in screen (the "LoginScreen" prefab of the account subsystem) over the safe area. It is authored in
// its own units, so a container of 1/scale of the area, scaled up by `scale`, lays it out at the menu's size.
LoginScreenParts BuildLoginScreen(Engine::RectTransform* safe, const Theme& theme, const MainMenuLayout& layout) {
    const float half = 0.5f / layout.loginScale;
    Engine::RectTransform* area = Engine::UI::CreateRect("LoginArea", safe);
    area->SetAnchors({0.5f - half, 0.5f - half}, {0.5f + half, 0.5f + half});
    area->SetSizeDelta({0, 0});
    area->SetLocalScale({layout.loginScale, layout.loginScale, 1});
    LoginScreenParts parts;
    if (Engine::Prefabs::Exists(MainMenuBuilder::LoginScreenPrefab)) {
        parts.screen = Engine::Prefabs::Instantiate(MainMenuBuilder::LoginScreenPrefab, area);
    }
    if (parts.screen == nullptr) {
        Engine::Log::Error("Main menu: no \"LoginScreen\" prefab; the start button uncovers an empty log-in screen");
        parts.screen = ThemeWidgets::Fill(area, std::string(MainMenuBuilder::LoginScreenPrefab))->GetGameObject();
    }
    // The hint line above the log-in form is the screen's own "txtLogHint".
    for (Engine::UI::Text* text : parts.screen->GetComponentsInChildren<Engine::UI::Text>(true)) {
        if (text->GetGameObject()->Name() == MainMenuBuilder::LoginHintName) {
            parts.hint = text;
            break;
        }
    }
    if (parts.hint == nullptr) {
        auto* rect = parts.screen->GetComponent<Engine::RectTransform>();
        parts.hint = ThemeWidgets::Label(rect, std::string(MainMenuBuilder::LoginHintName), {{0.5f, 1}, {0.5f, 1}, {0, -40}, {500, 60}},
                                         "", theme.type.small, theme.palette.textOnDark);
    }
    return parts;
}

}  // namespace

MainMenuParts MainMenuBuilder::Build(Engine::RectTransform* screens, const Theme& theme,
                                     const MainMenuLayout& layout) {
    const ThemePalette& palette = theme.palette;
    Engine::RectTransform* root = ThemeWidgets::Fill(screens, "MainMenuScreen");
    root->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    ThemeWidgets::Sky(root, theme);
    // The sky runs under the notch and the gesture bar; everything else keeps inside the safe area.
    Engine::RectTransform* safe = ThemeWidgets::Fill(root, "SafeArea");
    safe->GetGameObject()->AddComponent<UI::SafeArea::SafeArea>();

    Engine::RectTransform* glow = ThemeWidgets::Rect(safe, "Glow", layout.glow);
    auto* glowImage = glow->GetGameObject()->AddComponent<Engine::UI::Image>();
    // Only the wide blur of an invisible disc: light without an edge.
    glowImage->SetColor({palette.glow.r, palette.glow.g, palette.glow.b, 0.0f});
    glowImage->SetPill(true);
    glowImage->SetShadow({{0, 0}, 300, {palette.glow.r, palette.glow.g, palette.glow.b, 0.14f}});
    glowImage->SetRaycastTarget(false);

    Engine::UI::Text* title = ThemeWidgets::Label(safe, "Title", layout.title.box, layout.title.text,
                                                  theme.type.logo, palette.coin);
    title->SetTextShadow(palette.coinEdge, theme.logoEdgeOffset);
    ThemeWidgets::Label(safe, "Tagline", layout.tagline.box, layout.tagline.text, theme.type.body,
                        palette.mutedOnDark);

    Engine::UI::Button* start =
        ThemeWidgets::Button(safe, "StartButton", layout.startButton.box, layout.startButton.text, theme,
                             palette.primary, palette.primaryEdge, theme.type.title);
    Engine::UI::Text* footnote = ThemeWidgets::Label(
        safe, "Footnote", layout.footnote.box, layout.footnote.text, theme.type.small, palette.mutedOnDark);
    ThemeWidgets::Label(safe, "Version", layout.version.box, layout.version.text, theme.type.small,
                        {palette.mutedOnDark.r, palette.mutedOnDark.g, palette.mutedOnDark.b, 0.7f});

    LoginScreenParts login = BuildLoginScreen(safe, theme, layout);
    auto* view = root->GetGameObject()->AddComponent<UI::Screens::MainMenuScreenView>();
    view->SetStartGameButton(start);
    view->SetLoginScreen(login.screen);
    view->SetHideByLogin({start->GetGameObject(), footnote->GetGameObject()});
    view->SetLogHint(login.hint);
    return {view, login.screen};
}

}  // namespace Brisko::Content
