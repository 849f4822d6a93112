#include "engine/display/Display.h"

namespace Engine {

void Display::SetSize(int width, int height) {
    _width = width;
    _height = height;
    _safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    _orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace Engine
