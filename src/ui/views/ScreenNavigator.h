#pragma once
// Switches between the full screens named by S, with the animated transitions of the UI animation system.
// One navigator per S and runtime, created on the first read of Instance().

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "ui/animations/UIAnimationSystem.h"
#include "ui/views/ScreenView.h"

#include <map>
#include <memory>

namespace Brisko::UI::Views {

template <class S>
class ScreenNavigator {
public:
    static ScreenNavigator& Instance() {
        auto& slot = Engine::RuntimeLocal<InstanceSlot>();
        if (!slot.instance) {
            slot.instance.reset(new ScreenNavigator());
        }
        return *slot.instance;
    }

    Engine::Event<S> OnStartShowing;
    Engine::Event<S> OnHidden;
    Engine::Event<S> OnStartHiding;
    Engine::Event<S> OnShown;

    void RegisterScreen(S screen, ScreenView<S>* screenView) {
        if (_screens.contains(screen)) {
            Engine::Log::ErrorFormat("Unable to register screen \"{0}\", cuz it has already registered",
                                     EnumName(screen));
            return;
        }
        _screens.emplace(screen, screenView);
    }

    // The view that was registered, or nullptr.
    ScreenView<S>* UnregisterScreen(S screen) {
        auto it = _screens.find(screen);
        if (it == _screens.end()) {
            Engine::Log::WarningFormat("Unable to unregister screen \"{0}\", cuz it hasn't registered yet",
                                       EnumName(screen));
            return nullptr;
        }
        ScreenView<S>* view = it->second;
        _screens.erase(it);
        return view;
    }

    // The view registered under `screen`, or nullptr (no log).
    ScreenView<S>* RegisteredScreen(S screen) const {
        auto it = _screens.find(screen);
        return it == _screens.end() ? nullptr : it->second;
    }

    ScreenView<S>* CurrentScreenView() const { return _currentScreenView.Get(); }

    void GoToScreen(S targetScreen) {
        auto it = _screens.find(targetScreen);
        if (it == _screens.end()) {
            Engine::Log::WarningFormat("Unable to show screen \"{0}\", cuz it hasn't registered yet",
                                       EnumName(targetScreen));
            return;
        }
        ScreenView<S>* targetScreenView = it->second;
        targetScreenView->SetVisible();
        OnStartShowing.Invoke(targetScreen);
        ScreenView<S>* previousScreenView = _currentScreenView.Get();
        if (previousScreenView == nullptr) {
            _currentScreenView = targetScreenView;
            OnShown.Invoke(targetScreen);
            return;
        }
        OnStartHiding.Invoke(previousScreenView->Screen());
        // Views are scene objects: the completions run later and must find them gone rather than dangling.
        Engine::Ref<ScreenView<S>> previous(previousScreenView);
        Engine::Ref<ScreenView<S>> target(targetScreenView);
        const S previousScreen = previousScreenView->Screen();
        auto hidePrevious = [this, previous, previousScreen] {
            if (ScreenView<S>* view = previous.Get()) {
                view->SetInvisible();
            }
            OnHidden.Invoke(previousScreen);
        };
        auto onShowScreenCompleted = [this, target] {
            if (ScreenView<S>* view = target.Get()) {
                OnShown.Invoke(view->Screen());
            }
        };
        Animations::UIAnimationSystem::AnimateScreenTransition<S>(
            previousScreenView, targetScreenView, hidePrevious, onShowScreenCompleted, hidePrevious);
        _currentScreenView = targetScreenView;
        // Matters only when the transition has just hidden the target (it was the current screen).
        targetScreenView->SetVisible();
    }

private:
    struct InstanceSlot {
        std::unique_ptr<ScreenNavigator> instance;
    };

    ScreenNavigator() = default;

    std::map<S, ScreenView<S>*> _screens;
    Engine::Ref<ScreenView<S>> _currentScreenView;
};

}  // namespace Brisko::UI::Views
