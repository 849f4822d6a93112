#pragma once
// The main scene's UI canvas. It records the canvas size once, when it initializes: the screen and popup
// slides move by that width or height, and do not follow later changes of the window.

#include "core/SingletonPersistent.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"

namespace Brisko::UI::Views {

class UICanvas : public Utils::SceneSingleton<UICanvas> {
public:
    Engine::Camera* UICamera() const { return _uiCamera.Get(); }
    Engine::Canvas* Canvas() const { return _canvas.Get(); }
    // Width and height of the canvas rectangle in canvas units, as taken at initialization.
    Engine::Vector2 CanvasRectSize() const { return _canvasRectSize; }

    // Authoring: the camera that renders the UI (the scene's main camera when unset).
    void SetUICamera(Engine::Camera* camera) { _uiCamera = camera; }

protected:
    void OnSingletonInitialized() override;

private:
    Engine::Ref<Engine::Camera> _uiCamera;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Vector2 _canvasRectSize;
};

}  // namespace Brisko::UI::Views
