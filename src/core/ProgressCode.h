#pragma once
// The text form of a player's progress, to carry it to another device: "BRISKO.1.<data>.<check>", where 1 is
// the format's version, <data> the progress as deflated JSON in URL-safe base64 and <check> the first 16
// bytes of SHA-256 over everything before it (game, version and data), also in URL-safe base64. White space
// anywhere in a code is ignored, so a code wrapped by a mail program or a text field still reads.

#include "engine/json/JsonReader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Storage {

class ProgressCode {
public:
    static constexpr std::string_view Game = "BRISKO";
    static constexpr int Version = 1;
    // Far beyond any real progress (thousands of boosts deflate to a few dozen KB): a longer text is not
    // read.
    static constexpr size_t MaxCodeLength = 1024 * 1024;
    // Nor inflated beyond this.
    static constexpr size_t MaxDataBytes = 16 * 1024 * 1024;

    enum class Problem { None, Empty, Foreign, Newer, Damaged, Oversized, Malformed };

    struct Decoded {
        Problem problem = Problem::None;
        // What was wrong, for the log (the player reads Message()).
        std::string detail;
        Engine::Json data;
    };

    // `data` is a JSON object.
    static std::string Encode(const Engine::Json& data);
    static Decoded Decode(std::string_view code);
    // What the player is told; `detail` is added where it helps (what a malformed code holds wrong).
    static std::string Message(Problem problem, const std::string& detail = {});
};

}  // namespace Brisko::Game::Logic::Storage
