/*
 * Looks up the canvas and the camera once, when the singleton initializes.
 */
#include "ui/views/UICanvas.h"

#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"

namespace Brisko::UI::Views {

void UICanvas::OnSingletonInitialized() {
    SceneSingleton<UICanvas>::OnSingletonInitialized();
    _canvas = GetComponent<Engine::Canvas>();
    // Without a Canvas the recorded size keeps its default, and initialization still goes on to
    // the camera.
    if (Engine::Canvas* canvas = _canvas.Get()) {
        _canvasRectSize = canvas->RectSize();
    } else {
        Engine::Log::Error("UICanvas needs a Canvas on its object; the UI animations will not slide");
    }
    if (!_uiCamera) {
        _uiCamera = Engine::Camera::Main();
    }
}

}  // namespace Brisko::UI::Views
