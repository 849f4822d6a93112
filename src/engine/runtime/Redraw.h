#pragma once
// How the window learns that it must draw again. A frame is drawn only after something shown has changed,
// and only the pixels that differ are drawn (docs/architecture.md, "Drawing only what changed"). The engine
// marks its own changes: transforms, components enabled or disabled (objects shown, hidden, created,
// destroyed), UI graphics and canvas groups, mesh renderers, lights, cameras, world texts, live particles,
// display changes. Game code that only uses these never marks anything itself.
//
// Code that draws from state the engine does not see (a Graphic whose Draw reads the clock, pixels written
// into an image in place) marks it here:
//   Changed: a one-off change (a text, a colour, a sprite); drawn within 1 / IdleFramesPerSecond seconds, at
//            once while the player touches the screen;
//   Moving:  something moves this frame; call it every frame it moves, and the window draws every frame.

#include <cstdint>
#include <utility>

namespace Engine::Redraw {

// Which part of the frame a change is in; only that part is rebuilt.
enum Layer : std::uint8_t { World = 1, Ui = 2, Everything = World | Ui };

// The rate of frames drawn for changes that do not move (ticking counters).
inline constexpr double IdleFramesPerSecond = 10;

void Changed(Layer layer);
void Moving(Layer layer);

// Assigns and marks the change when the value differs; returns whether it did.
template <class T, class U>
bool Assign(T& field, U&& value, Layer layer) {
    if (field == value) {
        return false;
    }
    field = std::forward<U>(value);
    Changed(layer);
    return true;
}

}  // namespace Engine::Redraw
