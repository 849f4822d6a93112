/*
 * Turns a text script into a list of input actions and replays them frame by frame. Parse reads
 * one action per line, logs and skips what it cannot read, and finally sorts by frame; Add inserts
 * so that this order holds, and LastFrame relies on it. Apply feeds one frame's actions into the
 * input state and the display, leaving screenshots alone, since ScreenshotsAt hands those paths
 * out separately.
 */
#include "engine/backend/headless/InputScript.h"

#include "engine/base/Log.h"
#include "engine/display/Display.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Engine {

namespace {

const std::pair<const char*, Key> KeyNames[] = {
    {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"left", Key::Left},   {"right", Key::Right},
    {"home", Key::Home},           {"end", Key::End},       {"enter", Key::Enter}, {"tab", Key::Tab},
    {"selectall", Key::SelectAll}, {"copy", Key::Copy},     {"cut", Key::Cut},     {"paste", Key::Paste},
};

// The whole word has to be a number: "12px" stops before the end and is refused, as are "inf" and
// "nan", which from_chars itself accepts. The result does not depend on the locale.
bool ParseFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view nameForLog) {
    InputScript script;
    // Origin lines change this for the lines after them only; each action carries its own copy, so
    // one script can mix both conventions.
    bool fromTop = false;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The comment is cut before anything else looks at the line, so typed text and screenshot
        // paths cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words),
                                   std::istream_iterator<std::string>()};
        if (w.empty()) {
            continue;
        }
        const auto fail = [&](const char* why) {
            Log::ErrorFormat("{0}:{1}: {2}: \"{3}\"", nameForLog, lineNumber, why, line);
        };
        if (w[0] == "origin") {
            if (w.size() == 2 && (w[1] == "top-left" || w[1] == "bottom-left")) {
                fromTop = w[1] == "top-left";
            } else {
                fail("expected \"origin top-left\" or \"origin bottom-left\"");
            }
            continue;
        }
        Action a;
        a.fromTop = fromTop;
        // The size test comes first, which makes w[1] here and w[2] below valid to read.
        if (w.size() < 3 || w[0] != "frame" || !ParseInt(w[1], a.frame) || a.frame < 0) {
            fail("expected \"frame <number> <action>\"");
            continue;
        }
        const std::string& verb = w[2];
        // Words after the verb: "frame 12 down 100 200 1" has six words, so args is 3 and the
        // finger is w[5].
        const size_t args = w.size() - 3;
        const auto point = [&](Vector2& out) {
            return args >= 2 && ParseFloat(w[3], out.x) && ParseFloat(w[4], out.y);
        };
        if (verb == "tap") {
            if (args != 2 || !point(a.position)) {
                fail("expected \"tap <x> <y>\"");
                continue;
            }
            // One tap becomes two actions: "frame 10 tap 270 480" gives Down on frame 10 and Up on
            // frame 11 at the same point. The game thus sees the press held for a frame.
            a.kind = Kind::Down;
            script._actions.push_back(a);
            a.kind = Kind::Up;
            a.frame += 1;
            script._actions.push_back(a);
        } else if (verb == "down" || verb == "move" || verb == "up") {
            if ((args != 2 && args != 3) || !point(a.position) ||
                (args == 3 && (!ParseInt(w[5], a.finger) || a.finger < 0))) {
                fail("expected \"<down|move|up> <x> <y> [finger]\"");
                continue;
            }
            a.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            script._actions.push_back(a);
        } else if (verb == "scroll") {
            if (args != 2 || !point(a.position)) {
                fail("expected \"scroll <dx> <dy>\"");
                continue;
            }
            a.kind = Kind::Scroll;
            script._actions.push_back(a);
        } else if (verb == "back" || verb == "quit") {
            if (args != 0) {
                fail("unexpected words after the action");
                continue;
            }
            a.kind = verb == "back" ? Kind::Back : Kind::Quit;
            script._actions.push_back(a);
        } else if (verb == "text" || verb == "screenshot") {
            // The rest of the line, as written (after one space).
            const size_t at = line.find(verb, line.find(w[1]) + w[1].size()) + verb.size();
            // Taken from the raw line, since splitting into words would lose repeated spaces. The
            // search for the verb starts after the frame number, and a line that ends with the
            // verb gives an empty string.
            std::string rest = at < line.size() ? line.substr(at + 1) : std::string();
            if (verb == "screenshot") {
                // A path of blanks only ends up empty: the first erase removes everything, and the
                // second then starts at npos + 1, which is 0. The '\r' comes from CRLF files, as
                // Load reads in binary and getline splits at '\n' alone.
                rest.erase(0, rest.find_first_not_of(" \t"));
                rest.erase(rest.find_last_not_of(" \t\r") + 1);
            }
            if (rest.empty()) {
                fail(verb == "text" ? "expected \"text <characters>\"" : "expected \"screenshot <path>\"");
                continue;
            }
            a.kind = verb == "text" ? Kind::Text : Kind::Screenshot;
            a.text = rest;
            script._actions.push_back(a);
        } else if (verb == "key") {
            // With no key name the search is skipped and the end iterator stands for "not found",
            // so w[3] is never read past the list.
            auto it = args >= 1 ? std::find_if(std::begin(KeyNames), std::end(KeyNames),
                                               [&](const auto& k) { return w[3] == k.first; })
                                : std::end(KeyNames);
            if (it == std::end(KeyNames) || args > 2 || (args == 2 && w[4] != "shift")) {
                fail("expected \"key <name> [shift]\"");
                continue;
            }
            a.kind = Kind::Key;
            a.key = it->second;
            a.shift = args == 2;
            script._actions.push_back(a);
        } else {
            fail("unknown action");
        }
    }
    // Lines may come in any order, and a tap adds an action one frame ahead. Stability keeps
    // script order within a frame: after "frame 10 tap" and then "frame 11 down", the tap's Up is
    // still applied before the new Down.
    std::stable_sort(script._actions.begin(), script._actions.end(),
                     [](const Action& x, const Action& y) { return x.frame < y.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::ErrorFormat("Input script: unable to read \"{0}\"", path.string());
        return {};
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, path.filename().string());
}

void InputScript::Add(Action action) {
    // upper_bound finds the first action of a later frame, so the new one lands behind those of
    // its own frame and the list stays sorted.
    auto at = std::upper_bound(_actions.begin(), _actions.end(), action.frame,
                               [](int frame, const Action& a) { return frame < a.frame; });
    _actions.insert(at, std::move(action));
}

int InputScript::LastFrame() const {
    return _actions.empty() ? -1 : _actions.back().frame;
}

void InputScript::Apply(int frame, Input& input, Display& display) const {
    for (const Action& a : _actions) {
        if (a.frame != frame) {
            continue;
        }
        Vector2 p = a.position;
        if (a.fromTop) {
            // Flipped here and not in Parse, because the height is known only once a display
            // exists. With a height of 960, y = 100 from the top becomes 860.
            p.y = static_cast<float>(display.Height()) - p.y;
        }
        // The mouse is touch finger 0 plus the mouse buttons, as the SDL backend feeds it.
        const bool mouse = a.finger == 0;
        switch (a.kind) {
            case Kind::Down:
                input.PressTouch(a.finger, p);
                if (mouse) {
                    input.PressMouse(0, p);
                }
                break;
            case Kind::Move:
                input.MoveTouch(a.finger, p);
                if (mouse) {
                    input.MoveMouse(p);
                }
                break;
            case Kind::Up:
                input.ReleaseTouch(a.finger, p);
                if (mouse) {
                    input.ReleaseMouse(0, p);
                }
                break;
            case Kind::Scroll:
                // Uses the raw delta, not p: a scroll amount has no origin, so flipping it by the
                // display height would turn it into nonsense.
                input.Scroll(a.position);
                break;
            case Kind::Back:
                input.PressBackKey();
                break;
            case Kind::Text:
                input.AddText(a.text);
                break;
            case Kind::Key:
                input.PressKey(a.key, a.shift);
                break;
            case Kind::Quit:
                display.Quit();
                break;
            case Kind::Screenshot:
                break;
        }
    }
}

std::vector<std::string> InputScript::ScreenshotsAt(int frame) const {
    std::vector<std::string> paths;
    for (const Action& a : _actions) {
        if (a.frame == frame && a.kind == Kind::Screenshot) {
            paths.push_back(a.text);
        }
    }
    return paths;
}

}  // namespace Engine
