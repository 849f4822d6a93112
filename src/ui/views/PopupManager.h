#pragma once
// Opens and closes the popups named by P over the screens named by S, with the animations of the UI animation
// system. A popup counts as open from its opening until its closing starts (not until its hide animation
// ends). One manager per (S, P) and runtime, created on the first read of Instance().

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "ui/animations/UIAnimationSystem.h"
#include "ui/views/PopupView.h"
#include "ui/views/ScreenNavigator.h"

#include <map>
#include <memory>
#include <optional>

namespace Brisko::UI::Views {

template <class S, class P>
class PopupManager {
public:
    static PopupManager& Instance() {
        auto& slot = Engine::RuntimeLocal<InstanceSlot>();
        if (!slot.instance) {
            slot.instance.reset(new PopupManager());
        }
        return *slot.instance;
    }

    void RegisterPopup(P popup, PopupView<S, P>* popupView) {
        if (_registeredPopups.contains(popup)) {
            Engine::Log::ErrorFormat("Unable to register popup \"{0}\", cuz it has already registered",
                                     EnumName(popup));
            return;
        }
        _registeredPopups.emplace(popup, popupView);
    }

    // The view that was registered, or nullptr.
    PopupView<S, P>* UnregisterPopup(P popup) {
        auto it = _registeredPopups.find(popup);
        if (it == _registeredPopups.end()) {
            Engine::Log::ErrorFormat("Unable to unregister popup \"{0}\", cuz it hasn't registered yet",
                                     EnumName(popup));
            return nullptr;
        }
        PopupView<S, P>* view = it->second;
        _registeredPopups.erase(it);
        // A destroyed popup no longer counts as open.
        _openedPopups.erase(popup);
        return view;
    }

    // The view registered under `popup`, or nullptr (no log).
    PopupView<S, P>* RegisteredPopup(P popup) const {
        auto it = _registeredPopups.find(popup);
        return it == _registeredPopups.end() ? nullptr : it->second;
    }

    bool IsOpened(P popup) const { return _openedPopups.contains(popup); }
    // The open popup (at most one is open at a time), or nullptr.
    PopupView<S, P>* OpenedPopup() const {
        return _openedPopups.empty() ? nullptr : _openedPopups.begin()->second;
    }

    void OpenPopup(P popup, bool closeOtherPopups) {
        auto it = _registeredPopups.find(popup);
        if (it == _registeredPopups.end()) {
            Engine::Log::ErrorFormat("Unable to open popup \"{0}\", cuz it hasn't registered yet",
                                     EnumName(popup));
            return;
        }
        if (_openedPopups.contains(popup)) {
            Engine::Log::ErrorFormat("Popup \"{0}\" has already opened", EnumName(popup));
            return;
        }
        if (closeOtherPopups) {
            CloseAllPopups();
        }
        PopupView<S, P>* view = it->second;
        _openedPopups.emplace(popup, view);
        view->SetVisible();
        if (const std::optional<S> screen = CurrentScreen()) {
            Animations::UIAnimationSystem::AnimatePopupShowing<S, P>(view, *screen, nullptr, nullptr);
        }
    }

    void ClosePopup(P popup) {
        auto it = _openedPopups.find(popup);
        if (it == _openedPopups.end()) {
            Engine::Log::WarningFormat("Unable to close popup \"{0}\", cuz it hasn't opened yet",
                                       EnumName(popup));
            return;
        }
        Engine::Ref<PopupView<S, P>> view(it->second);
        _openedPopups.erase(it);
        auto hide = [view] {
            if (PopupView<S, P>* popupView = view.Get()) {
                popupView->SetInvisible();
            }
        };
        if (const std::optional<S> screen = CurrentScreen()) {
            Animations::UIAnimationSystem::AnimatePopupClosing<S, P>(view.Get(), *screen, hide, hide);
        } else {
            hide();
        }
    }

    void CloseAllPopups() {
        // Copied: hiding runs the views' handlers, which may open or close popups.
        const auto opened = _openedPopups;
        _openedPopups.clear();
        for (const auto& [popup, view] : opened) {
            view->SetInvisible();
        }
    }

private:
    struct InstanceSlot {
        std::unique_ptr<PopupManager> instance;
    };

    PopupManager() = default;

    // Popups appear over a screen; before any screen was shown there is none to animate for.
    static std::optional<S> CurrentScreen() {
        if (ScreenView<S>* current = ScreenNavigator<S>::Instance().CurrentScreenView()) {
            return current->Screen();
        }
        return std::nullopt;
    }

    std::map<P, PopupView<S, P>*> _registeredPopups;
    std::map<P, PopupView<S, P>*> _openedPopups;
};

}  // namespace Brisko::UI::Views
