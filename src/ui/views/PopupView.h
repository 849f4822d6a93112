#pragma once
// A popup over the screens, registered with the popup manager of (S, P) under its Popup value when it is
// created. While visible, its close button and (when enabled) the device back key close it.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "touch/InputService.h"
#include "ui/views/View.h"

namespace Brisko::UI::Views {

template <class S, class P>
class PopupManager;

template <class S, class P>
class PopupView : public View {
public:
    virtual P Popup() const = 0;

    // Authoring, before the view is created.
    void SetCloseButton(Engine::UI::Button* closeButton) { _closeButton = closeButton; }
    void SetBackButtonActive(bool active) { _backButtonActive = active; }
    Engine::UI::Button* CloseButton() const { return _closeButton.Get(); }
    bool BackButtonActive() const { return _backButtonActive; }

protected:
    using View::View;

    void ClosePopup();

    void OnAwake() override;
    void OnVisibilityStateChanged(bool visible) override;
    void OnDestroy() override;

private:
    void SubscribeInput();
    void UnsubscribeInput();

    Engine::Ref<Engine::UI::Button> _closeButton;
    bool _backButtonActive = true;
    // While visible.
    Engine::Subscription _backButtonSubscription;
    Engine::Subscription _closeButtonSubscription;
};

}  // namespace Brisko::UI::Views

#include "ui/views/PopupManager.h"

namespace Brisko::UI::Views {

template <class S, class P>
void PopupView<S, P>::ClosePopup() {
    PopupManager<S, P>::Instance().ClosePopup(Popup());
}

template <class S, class P>
void PopupView<S, P>::OnAwake() {
    PopupManager<S, P>::Instance().RegisterPopup(Popup(), this);
}

template <class S, class P>
void PopupView<S, P>::OnVisibilityStateChanged(bool visible) {
    View::OnVisibilityStateChanged(visible);
    if (visible) {
        SubscribeInput();
    } else {
        UnsubscribeInput();
    }
}

template <class S, class P>
void PopupView<S, P>::SubscribeInput() {
    if (_backButtonActive && !_backButtonSubscription.IsSubscribed()) {
        _backButtonSubscription =
            Game::Logic::Input::InputService::OnBackButtonPressed().Subscribe([this] { ClosePopup(); });
    }
    if (Engine::UI::Button* button = _closeButton.Get();
        button != nullptr && !_closeButtonSubscription.IsSubscribed()) {
        _closeButtonSubscription = button->OnClick.Subscribe([this] { ClosePopup(); });
    }
}

template <class S, class P>
void PopupView<S, P>::UnsubscribeInput() {
    _backButtonSubscription = {};
    _closeButtonSubscription = {};
}

template <class S, class P>
void PopupView<S, P>::OnDestroy() {
    View::OnDestroy();
    PopupManager<S, P>& manager = PopupManager<S, P>::Instance();
    // A duplicate that was refused at registration must not take the registered view's place away.
    if (manager.RegisteredPopup(Popup()) == this) {
        manager.UnregisterPopup(Popup());
    }
    UnsubscribeInput();
}

}  // namespace Brisko::UI::Views
