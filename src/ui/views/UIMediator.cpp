/*
 * Forwards named requests to the screen navigator and the popup manager, which do the actual work.
 * The constructor fetches both and records the new object in a per-runtime slot, where Instance()
 * later finds it. The popup requests all pass through the private OpenPopup, so the way popups
 * open is decided in one place.
 */
#include "ui/views/UIMediator.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"

namespace Brisko::UI::Views {

namespace {

struct MediatorSlot {
    Engine::Ref<UIMediator> instance;
};

}  // namespace

// A mediator built later in the same runtime takes over the slot from an earlier one.
UIMediator::UIMediator()
    : _screenNavigator(&ScreenNavigator<Screen>::Instance()),
      _popupManager(&PopupManager<Screen, Popup>::Instance()) {
    Engine::RuntimeLocal<MediatorSlot>().instance = this;
}

UIMediator::~UIMediator() = default;

UIMediator* UIMediator::Instance() {
    // Without a current runtime there is no slot to read, so the caller gets nullptr.
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->Local<MediatorSlot>().instance.Get() : nullptr;
}

// If the screen is not registered, GoToScreen logs a warning and the current screen stays.
void UIMediator::ShowMainMenuScreen() {
    _screenNavigator->GoToScreen(Screen::MainMenu);
}
void UIMediator::ShowGameScreen() {
    _screenNavigator->GoToScreen(Screen::Game);
}
void UIMediator::OpenShopPopup() {
    OpenPopup(Popup::Shop);
}
void UIMediator::OpenRoomPopup() {
    OpenPopup(Popup::Room);
}
void UIMediator::OpenSkinsPopup() {
    OpenPopup(Popup::Skins);
}
void UIMediator::OpenLevelPopup() {
    OpenPopup(Popup::Level);
}
void UIMediator::OpenStatisticPopup() {
    OpenPopup(Popup::Statistic);
}
void UIMediator::OpenReinvestPopup() {
    OpenPopup(Popup::Reinvest);
}
void UIMediator::OpenWelcomeBackPopup() {
    OpenPopup(Popup::WelcomeBack);
}
void UIMediator::OpenInvestPopup() {
    OpenPopup(Popup::Invest);
}
void UIMediator::OpenHScorePopup() {
    OpenPopup(Popup::HScore);
}

void UIMediator::OpenSettingsPopup() {
    OpenPopup(Popup::Settings);
}

void UIMediator::OpenGoalsPopup() {
    OpenPopup(Popup::Goals);
}

void UIMediator::OpenTransferPopup() {
    OpenPopup(Popup::Transfer);
}

void UIMediator::OpenPopup(Popup popup) {
    _popupManager->OpenPopup(popup, true);
}

}  // namespace Brisko::UI::Views
