#include "content/MainMenuBuilder.h"

#include "content/ExtrasLayout.h"
#include "content/GameScreenWidgets.h"
#include "content/LoginPrefab.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/safearea/PanelFitSafeArea.h"
#include "ui/safearea/SafeArea.h"
#include "ui/screens/MainMenuScreenView.h"

namespace Brisko::Content {

MainMenuParts MainMenuBuilder::Build(Engine::RectTransform* screens, const Theme& theme,
                                     const MainMenuLayout& layout) {
    const ThemePalette& palette = theme.palette;
    Engine::RectTransform* root = ThemeWidgets::Fill(screens, "MainMenuScreen");
    root->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    // The room under its dusk sky shows through the whole menu; the clear backdrop takes the touches, so taps
    // on the menu earn nothing.
    GameScreenWidgets::Shape(ThemeWidgets::Fill(root, "Backdrop"), Engine::Color::Clear(), true);
    Engine::RectTransform* safe = ThemeWidgets::Fill(root, "SafeArea");
    safe->GetGameObject()->AddComponent<UI::SafeArea::SafeArea>();

    Engine::UI::Text* title = ThemeWidgets::Label(safe, "Title", layout.title.box, layout.title.text,
                                                  theme.type.logo, palette.coin);
    title->SetTextShadow(palette.coinEdge, theme.logoEdgeOffset);
    Engine::UI::Text* tagline = ThemeWidgets::Label(safe, "Tagline", layout.tagline.box, layout.tagline.text,
                                                    theme.type.body, palette.mutedOnDark);

    Engine::UI::Button* start =
        ThemeWidgets::Button(safe, "StartButton", layout.startButton.box, layout.startButton.text, theme,
                             palette.primary, palette.primaryEdge, theme.type.title);
    Engine::UI::Text* footnote = ThemeWidgets::Label(
        safe, "Footnote", layout.footnote.box, layout.footnote.text, theme.type.small, palette.mutedOnDark);
    ThemeWidgets::Label(safe, "Version", layout.version.box, layout.version.text, theme.type.small,
                        {palette.mutedOnDark.r, palette.mutedOnDark.g, palette.mutedOnDark.b, 0.7f});

    Engine::UI::Text* noticeText = ThemeWidgets::Notice(safe, "Notice", layout.notice, theme);

    Engine::UI::Image* panel = ThemeWidgets::Sheet(safe, "LoginScreen", layout.loginPanel, theme);
    Engine::RectTransform* panelRect = panel->GetRectTransform();
    // Under the title where the screen has room for it, else over the whole safe height (landscape).
    panelRect->GetGameObject()->AddComponent<UI::SafeArea::PanelFitSafeArea>()->SetFit(
        {layout.loginPanel.position.y, 24, 0.7f}, {title->GetRectTransform(), tagline->GetRectTransform()});
    // The form's cards come first, so the info line and the close button show over them.
    Engine::RectTransform* form = ThemeWidgets::Rect(panelRect, "LoginForm", layout.loginForm);
    Engine::UI::Text* hint = LoginPrefab::InfoLine(panelRect, layout.loginHint);
    Engine::UI::Button* close = LoginPrefab::CloseButton(panelRect, "CloseButton");

    // The same gear as on the game screen, at the same corner (over the log-in panel).
    const ExtrasLayout extras = ExtrasLayout::Load();
    ExtrasLayout::EnsureIcons();
    const SettingsButtonLayout& gear = extras.settingsButton;
    Engine::UI::Button* settings = GameScreenWidgets::RoundButton(
        safe, "SettingsButton", {{1, 1}, {1, 1}, gear.position, {gear.size, gear.size}}, gear.icon, theme,
        palette.surface, palette.outline);

    auto* view = root->GetGameObject()->AddComponent<UI::Screens::MainMenuScreenView>();
    view->SetStartGameButton(start);
    view->SetSettingsButton(settings);
    view->SetLoginScreen(panelRect->GetGameObject());
    view->SetHideByLogin({start->GetGameObject(), footnote->GetGameObject()});
    view->SetLogHint(hint);
    view->SetCloseLoginButton(close);
    view->SetNotice(noticeText->GetGameObject()->Parent(), noticeText);
    return {view, form};
}

}  // namespace Brisko::Content
