#include "ui/screens/MainMenuScreenView.h"

#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "ui/views/UIMediator.h"

namespace Brisko::UI::Screens {

void MainMenuScreenView::SetHideByLogin(std::vector<Engine::GameObject*> nodes) {
    hideByLogin.clear();
    for (Engine::GameObject* node : nodes) {
        hideByLogin.emplace_back(node);
    }
    if (hideByLogin.size() < 2) {
        Engine::Log::Error("MainMenuScreenView: hideByLogin needs two nodes");
    }
}

void MainMenuScreenView::OnEnable() {
    if (Engine::UI::Button* button = _startGameButton.Get()) {
        Subscribe(button->OnClick, [this] { StartGameButtonClickCallback(); });
    }
    SetHideByLoginActive(true);
    ShowNotice(true);
    if (Engine::GameObject* login = loginScreen.Get()) {
        login->SetActive(false);
    }
}

void MainMenuScreenView::StartGameButtonClickCallback() {
    SetHideByLoginActive(false);
    ShowNotice(false);
    if (Engine::UI::Text* hint = txtLogHint.Get()) {
        hint->SetText(LogInHint);
    }
    if (Engine::GameObject* login = loginScreen.Get()) {
        login->SetActive(true);
    }
}

void MainMenuScreenView::SetHideByLoginActive(bool active) {
    for (size_t i = 0; i < hideByLogin.size() && i < 2; ++i) {
        if (Engine::GameObject* node = hideByLogin[i].Get()) {
            node->SetActive(active);
        }
    }
}

void MainMenuScreenView::ShowNotice(bool visible) {
    Engine::GameObject* box = _notice.Get();
    if (box == nullptr) {
        return;
    }
    const Engine::PreferenceStore* store = Engine::Runtime::Current().Prefs();
    const bool unreadable = store != nullptr && store->SecretsUnreadable();
    if (Engine::UI::Text* text = _noticeText.Get()) {
        text->SetText(unreadable ? SecretsUnreadableNotice : "");
    }
    box->SetActive(visible && unreadable);
}

void MainMenuScreenView::openGameScene() {
    if (Views::UIMediator* mediator = Views::UIMediator::Instance()) {
        mediator->ShowGameScreen();
    } else {
        Engine::Log::Error("MainMenuScreenView: no UIMediator to show the game screen");
    }
}

}  // namespace Brisko::UI::Screens
