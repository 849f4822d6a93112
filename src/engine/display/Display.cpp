/*
 * Applies size, safe area and edge smoothing changes and passes them to Redraw.
 */
#include "engine/display/Display.h"

#include "engine/runtime/Redraw.h"

namespace Engine {

void Display::SetSize(int width, int height) {
    if (width != _width || height != _height) {
        Redraw::Changed(Redraw::Everything);
    }
    _width = width;
    _height = height;
    _safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // A square counts as portrait, while 960 by 540 gives LandscapeLeft. An orientation set
    // explicitly must follow SetSize, or it is overwritten.
    _orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Display::SetSafeArea(Rect safeArea) {
    Redraw::Assign(_safeArea, safeArea, Redraw::Everything);
}

void Display::SetSmoothEdges(bool on) {
    Redraw::Assign(_smoothEdges, on, Redraw::Everything);
}

}  // namespace Engine
