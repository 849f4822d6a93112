#pragma once
// Scripted input for headless runs and the screenshot harness: what happens on which frame.
// One action per line; '#' starts a comment. Frames count from 0 (the first PumpEvents).
//
//   frame 10 tap 270 480        press at frame 10, release at frame 11 (mouse: touch finger 0 + button 0)
//   frame 12 down 100 200 [id]  a finger goes down; no id (or 0) is the mouse, ids 1+ are touch fingers
//   frame 13 move 120 220 [id]
//   frame 14 up 120 220 [id]
//   frame 15 scroll 0 -1        mouse wheel
//   frame 20 back               the back key (Escape)
//   frame 21 text Hello wörld   typed text (the rest of the line, UTF-8)
//   frame 22 key paste [shift]  backspace delete left right home end enter tab selectall copy cut paste
//   frame 30 screenshot out.png capture the frame presented at frame 30
//   frame 40 quit               ask the application to quit
//   origin top-left             coordinates that follow are measured from the top (as read off a PNG);
//   origin bottom-left          the default: the engine's convention, y up
//
// Lines that do not parse are logged with their line number and skipped.

#include "engine/base/Math.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Display;

class InputScript {
public:
    enum class Kind { Down, Move, Up, Scroll, Back, Text, Key, Screenshot, Quit };

    struct Action {
        int frame = 0;
        Kind kind = Kind::Down;
        Vector2 position;  // Down, Move, Up; Scroll: the delta
        bool fromTop = false;
        int finger = 0;
        std::string text;  // Text; Screenshot: the path
        Key key = Key::None;
        bool shift = false;
    };

    static InputScript Parse(std::string_view text, std::string_view nameForLog = "input script");
    // An unreadable file logs an error and gives an empty script.
    static InputScript Load(const std::filesystem::path& path);

    const std::vector<Action>& Actions() const { return _actions; }
    // Adds an action after those already on its frame.
    void Add(Action action);
    bool Empty() const { return _actions.empty(); }
    // The last frame any action happens on (-1 when empty).
    int LastFrame() const;

    // Feeds the actions of one frame into the input state (and the quit request into the display).
    void Apply(int frame, Input& input, Display& display) const;
    // Paths to capture once the given frame is presented.
    std::vector<std::string> ScreenshotsAt(int frame) const;

private:
    std::vector<Action> _actions;
};

}  // namespace Engine
