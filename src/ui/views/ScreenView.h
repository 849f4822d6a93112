#pragma once
// A full screen, registered with the screen navigator of its enum under its Screen value when it is created.

#include "ui/views/View.h"

namespace Brisko::UI::Views {

template <class S>
class ScreenNavigator;

template <class S>
class ScreenView : public View {
public:
    virtual S Screen() const = 0;

protected:
    using View::View;

    // Runs after the view has unregistered on destruction.
    virtual void OnScreenDestroy() {}

    void OnAwake() override;
    void OnDestroy() override;
};

}  // namespace Brisko::UI::Views

#include "ui/views/ScreenNavigator.h"

namespace Brisko::UI::Views {

template <class S>
void ScreenView<S>::OnAwake() {
    ScreenNavigator<S>::Instance().RegisterScreen(Screen(), this);
}

template <class S>
void ScreenView<S>::OnDestroy() {
    View::OnDestroy();
    ScreenNavigator<S>& navigator = ScreenNavigator<S>::Instance();
    // A duplicate that was refused at registration must not take the registered view's place away.
    if (navigator.RegisteredScreen(Screen()) == this) {
        navigator.UnregisterScreen(Screen());
    }
    OnScreenDestroy();
}

}  // namespace Brisko::UI::Views
