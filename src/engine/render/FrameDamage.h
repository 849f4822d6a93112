#pragma once
// The pixels that differ between two frames, as a few rectangles of the drawable surface (pixels, origin
// bottom-left). The window draws only these and keeps the rest of the previous frame; when nothing differs
// the frame is not drawn at all.

#include "engine/base/Math.h"

#include <deque>
#include <vector>

namespace Engine {

class RenderList;

class FrameDamage {
public:
    // More rectangles than this are merged: every rectangle costs one more pass over the frame.
    static constexpr size_t MaxRects = 4;

    static FrameDamage Full() {
        FrameDamage d;
        d._full = true;
        return d;
    }

    bool IsFull() const { return _full; }
    bool Empty() const { return !_full && _rects.empty(); }
    // Disjoint-ish rectangles, whole pixels, inside the surface (empty when full).
    const std::vector<Rect>& Rects() const { return _rects; }

    // Adds an area (any size, any place); it is widened to whole pixels and clipped to `surface`. A damage
    // that covers most of the surface becomes full.
    void Add(Rect area, Vector2 surface);

private:
    bool _full = false;
    std::vector<Rect> _rects;
};

// The areas that changed in the last few frames presented, for windows whose back buffer still holds an older
// frame when the next one begins (EGL's buffer age): what must be copied to bring it up to date.
class DamageHistory {
public:
    static constexpr size_t Depth = 4;

    // The areas to copy into a back buffer holding the frame presented `age` frames ago (1: the last one) so
    // that it shows the frame whose changed areas are `now`; the whole surface when `age` is 0 (unknown) or
    // older than the history. Records `now` as the latest frame's change.
    std::vector<Rect> Repair(int age, const std::vector<Rect>& now, Vector2 surface);
    // Forgets everything (the window was re-created): the next repair copies everything.
    void Clear() { _frames.clear(); }

private:
    std::deque<std::vector<Rect>> _frames;  // newest first
};

// What differs between `before` and `after` on a surface of this size. Items are matched in order: the
// longest common beginning and end of both frames are the same items, what lies between them is gone or new
// (or, when both middles hold as many items, the same items changed); a changed item damages where it was and
// where it is. Moves of less than `tolerance` pixels count as no change, so a slow drift is drawn once it has
// gone that far from the frame last drawn. Cameras, lights and the clear colour that differ damage
// everything.
FrameDamage CompareFrames(const RenderList& before, const RenderList& after, Vector2 surface,
                          float tolerance = 0.25f);

}  // namespace Engine
