/*
 * Switches the main menu between two states: the menu nodes with the saved-data notice, and the
 * log-in panel that replaces them. OnEnable puts up the menu state first and then decides whether
 * the panel must cover it at once. A login request from the online session is kept in _loginWanted
 * until ShowLoginPanel consumes it, so it survives the time the view is inactive. ShowNotice
 * rebuilds the notice text on each call and remembers whether the current state wants it visible.
 */
#include "ui/screens/MainMenuScreenView.h"

#include "core/DataStorage.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "online/OnlineSession.h"
#include "ui/views/UIMediator.h"

#include <algorithm>

namespace Brisko::UI::Screens {

MainMenuScreenView::MainMenuScreenView() : ScreenView(true) {
    // Subscribed here and not in OnEnable, so a request is heard while the view is inactive too.
    // The flag is set before the branch: an active view shows the panel now, otherwise the
    // mediator brings the menu up and OnEnable finds the flag.
    _loginWantedSubscription = Game::Logic::Online::OnlineSession::OnLoginWanted().Subscribe([this] {
        _loginWanted = true;
        if (Engine::GameObject* object = GetGameObject(); object != nullptr && object->ActiveInHierarchy()) {
            ShowLoginPanel();
        } else if (Views::UIMediator* mediator = Views::UIMediator::Instance()) {
            mediator->ShowMainMenuScreen();
        }
    });
}

void MainMenuScreenView::SetHideByLogin(std::vector<Engine::GameObject*> nodes) {
    hideByLogin.clear();
    for (Engine::GameObject* node : nodes) {
        hideByLogin.emplace_back(node);
    }
    // A short list is logged but still stored; SetHideByLoginActive copes with fewer than two
    // nodes.
    if (hideByLogin.size() < 2) {
        Engine::Log::Error("MainMenuScreenView: hideByLogin needs two nodes");
    }
}

void MainMenuScreenView::OnEnable() {
    if (Engine::UI::Button* button = _startGameButton.Get()) {
        Subscribe(button->OnClick, [this] { StartGameButtonClickCallback(); });
    }
    if (Engine::UI::Button* button = _settingsButton.Get()) {
        Subscribe(button->OnClick, [] {
            if (Views::UIMediator* mediator = Views::UIMediator::Instance()) {
                mediator->OpenSettingsPopup();
            }
        });
    }
    SetHideByLoginActive(true);
    ShowNotice(true);
    // The event's value is ignored. Passing _noticeShown back in refreshes the text without
    // uncovering the notice while the log-in panel is up.
    Subscribe(Game::Logic::Storage::DataStorage::OnSaveStateChanged(),
              [this](bool) { ShowNotice(_noticeShown); });
    if (Engine::GameObject* login = loginScreen.Get()) {
        login->SetActive(false);
    }
    const bool firstStart = !_started;
    _started = true;
    // A kept login opens the panel on the first enable only; later enables need a pending request.
    if (_loginWanted || (firstStart && Game::Logic::Online::OnlineSession::HasKeptLogin())) {
        ShowLoginPanel();
    }
}

void MainMenuScreenView::ShowLoginPanel() {
    _loginWanted = false;
    SetHideByLoginActive(false);
    ShowNotice(false);
    if (Engine::GameObject* login = loginScreen.Get()) {
        login->SetActive(true);
    }
}

// The button must not be null, as it is used unchecked.
void MainMenuScreenView::SetCloseLoginButton(Engine::UI::Button* button) {
    _closeLoginClicked = button->OnClick.Subscribe([this] { HideLoginPanel(); });
}

void MainMenuScreenView::HideLoginPanel() {
    if (Engine::GameObject* login = loginScreen.Get()) {
        login->SetActive(false);
    }
    SetHideByLoginActive(true);
    ShowNotice(true);
}

// Only this path writes the hint; a panel opened by the session leaves that text as it was.
void MainMenuScreenView::StartGameButtonClickCallback() {
    ShowLoginPanel();
    if (Engine::UI::Text* hint = txtLogHint.Get()) {
        hint->SetText(LogInHint);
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
    // Stored before the box is looked up, because the save-state handler passes this value back
    // in.
    _noticeShown = visible;
    Engine::GameObject* box = _notice.Get();
    if (box == nullptr) {
        return;
    }
    const Engine::PreferenceStore* store = Engine::Runtime::Current().Prefs();
    std::string notice = Game::Logic::Storage::DataStorage::Notice();
    if (store != nullptr && store->SecretsUnreadable()) {
        notice += (notice.empty() ? "" : "\n") + std::string(SecretsUnreadableNotice);
    }
    if (Engine::UI::Text* text = _noticeText.Get()) {
        text->SetText(notice);
        // Grows upwards for what does not fit the authored height (several notices at once).
        if (auto* rect = box->GetComponent<Engine::RectTransform>()) {
            // Zero means not measured yet. The height is read once, before the first resize;
            // reading it later would take a grown box for the authored one, and it could never
            // shrink again.
            if (_noticeHeight == 0) {
                _noticeHeight = rect->SizeDelta().y;
            }
            const float needed = text->BlockHeight(text->Lines(rect->SizeDelta().x).size()) + NoticePadding;
            // With an authored height of 60, a text block of 70 needs 70 + 24 = 94 and the box
            // grows to 94; a block of 30 needs 54 and the box stays at 60.
            rect->SetSizeDelta({rect->SizeDelta().x, std::max(_noticeHeight, needed)});
        }
    }
    box->SetActive(visible && !notice.empty());
}

void MainMenuScreenView::openGameScene() {
    if (Views::UIMediator* mediator = Views::UIMediator::Instance()) {
        mediator->ShowGameScreen();
    } else {
        Engine::Log::Error("MainMenuScreenView: no UIMediator to show the game screen");
    }
}

}  // namespace Brisko::UI::Screens
