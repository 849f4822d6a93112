#pragma once
// The view framework on a real headless runtime: a full-screen canvas (540 x 960 units, scale 1) with
// UICanvas and UIMediator, the RoutineRunner, and screen and popup views that record their visibility
// changes. Frames are 1/60 s of game time.

#include "core/RoutineRunner.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "touch/InputService.h"
#include "ui/views/PopupView.h"
#include "ui/views/ScreenView.h"
#include "ui/views/UICanvas.h"
#include "ui/views/UIMediator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Brisko::Testing {

using UI::Views::Popup;
using UI::Views::Screen;

class TestScreenView : public UI::Views::ScreenView<Screen> {
public:
    TestScreenView(UI::Views::Screen screen, bool visible) : ScreenView(visible), _screen(screen) {}
    UI::Views::Screen Screen() const override { return _screen; }

    std::vector<bool> visibilityChanges;
    std::function<void()> onBecameVisible;
    std::function<void()> onScreenDestroy;

protected:
    void OnVisibilityStateChanged(bool visible) override {
        ScreenView::OnVisibilityStateChanged(visible);
        visibilityChanges.push_back(visible);
        if (visible && onBecameVisible) {
            onBecameVisible();
        }
    }
    void OnScreenDestroy() override {
        if (onScreenDestroy) {
            onScreenDestroy();
        }
    }

private:
    UI::Views::Screen _screen;
};

class TestPopupView : public UI::Views::PopupView<Screen, Popup> {
public:
    TestPopupView(UI::Views::Popup popup, bool visible) : PopupView(visible), _popup(popup) {}
    UI::Views::Popup Popup() const override { return _popup; }
    void Close() { ClosePopup(); }

private:
    UI::Views::Popup _popup;
};

class ViewsTest : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;
    static constexpr float CanvasWidth = 540;
    static constexpr float CanvasHeight = 960;

    ViewsTest() {
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{{}, Frame});
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Utils::RoutineRunner>();
        // Raises the back key's event from the frame's input, as on GameCore's object in the game.
        services->AddComponent<Game::Logic::Input::InputService>();
        canvasRoot = Engine::UI::CreateRect("Canvas", nullptr);
        canvasRoot->GetGameObject()->AddComponent<Engine::Canvas>();
        uiCanvas = canvasRoot->GetGameObject()->AddComponent<UI::Views::UICanvas>();
        mediator = canvasRoot->GetGameObject()->AddComponent<UI::Views::UIMediator>();
        // The first frame has no duration; from the second on every frame lasts 1/60 s, and an animation
        // started between frames takes the last frame's time for its first step.
        runtime->Step();
        runtime->Step();
        // Without GameCore the input service reports its empty configuration; that is not under test here.
        log.Clear();
    }

    // A full-screen view node: rectangle, group opacity and the view, authored before it is created.
    template <class TView, class... Args>
    TView* AddView(const char* name, Args&&... args) {
        runtime->BeginBuild();
        Engine::RectTransform* rect = Engine::UI::CreateRect(name, canvasRoot);
        rect->Stretch();
        rect->GetGameObject()->AddComponent<Engine::CanvasGroup>();
        rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        auto* view = rect->GetGameObject()->AddComponent<TView>(std::forward<Args>(args)...);
        runtime->EndBuild();
        return view;
    }
    TestScreenView* AddScreen(Screen screen, bool visible) {
        return AddView<TestScreenView>("Screen", screen, visible);
    }
    TestPopupView* AddPopup(Popup popup, bool visible = false, Engine::UI::Button** closeButton = nullptr) {
        runtime->BeginBuild();
        Engine::RectTransform* rect = Engine::UI::CreateRect("Popup", canvasRoot);
        rect->Stretch();
        rect->GetGameObject()->AddComponent<Engine::CanvasGroup>();
        auto* view = rect->GetGameObject()->AddComponent<TestPopupView>(popup, visible);
        if (closeButton != nullptr) {
            Engine::RectTransform* button = Engine::UI::CreateRect("Close", rect);
            button->GetGameObject()->AddComponent<Engine::UI::Image>();
            *closeButton = button->GetGameObject()->AddComponent<Engine::UI::Button>();
            view->SetCloseButton(*closeButton);
        }
        runtime->EndBuild();
        return view;
    }

    // The main menu (current, visible) and the game screen (hidden), as the game starts.
    void AddBothScreens() {
        mainMenu = AddScreen(Screen::MainMenu, true);
        game = AddScreen(Screen::Game, false);
        mediator->ShowMainMenuScreen();
    }
    // The game screen is current and every transition has ended.
    void EnterGame() {
        AddBothScreens();
        mediator->ShowGameScreen();
        Frames(40);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->Step();
        }
    }
    void PressBack() {
        runtime->GetInput().PressBackKey();
        runtime->Step();
    }

    static Engine::Vector2 Position(const UI::Views::View* view) {
        const Engine::Vector3 p = view->Root()->LocalPosition();
        return {p.x, p.y};
    }
    static float Alpha(const UI::Views::View* view) { return view->GroupOpacity()->Alpha(); }
    static bool NodeActive(const UI::Views::View* view) {
        return view->Root()->GetGameObject()->ActiveSelf();
    }

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::RectTransform* canvasRoot = nullptr;
    UI::Views::UICanvas* uiCanvas = nullptr;
    UI::Views::UIMediator* mediator = nullptr;
    TestScreenView* mainMenu = nullptr;
    TestScreenView* game = nullptr;
};

}  // namespace Brisko::Testing
