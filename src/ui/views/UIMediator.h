#pragma once
// The one object through which the game asks for a screen or a popup. Every popup it opens closes the other
// open popups first, so at most one popup is open at a time.

#include "engine/scene/Component.h"
#include "ui/views/Popup.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Views {

template <class S>
class ScreenNavigator;
template <class S, class P>
class PopupManager;

class UIMediator : public Engine::Component {
public:
    UIMediator();
    ~UIMediator() override;

    // The mediator of the main scene, or nullptr when there is none (or it was destroyed).
    static UIMediator* Instance();

    void ShowMainMenuScreen();
    void ShowGameScreen();
    void OpenShopPopup();
    void OpenRoomPopup();
    void OpenSkinsPopup();
    void OpenLevelPopup();
    void OpenStatisticPopup();
    void OpenReinvestPopup();
    void OpenWelcomeBackPopup();
    void OpenInvestPopup();
    void OpenHScorePopup();
    void OpenSettingsPopup();
    void OpenGoalsPopup();
    void OpenTransferPopup();

private:
    void OpenPopup(Popup popup);

    ScreenNavigator<Screen>* _screenNavigator;
    PopupManager<Screen, Popup>* _popupManager;
};

}  // namespace Brisko::UI::Views
