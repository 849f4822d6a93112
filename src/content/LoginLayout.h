#pragma once
// The login screen's look, authored in data/ui/login.json: card and row sizes, spacing, palette and font
// sizes. A missing file or a faulty value keeps the built-in default for that value; each problem is logged
// with the file, the path inside it and what is wrong.

#include "engine/base/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

struct LoginLayout {
    static constexpr std::string_view File = "ui/login.json";

    float cardWidth = 480;
    float cardHeight = 600;
    float cardRadius = 24;
    // Distance from a card's top edge to its first row, and between rows.
    float cardTop = 110;
    float spacing = 18;
    float rowWidth = 440;
    float rowHeight = 56;
    float rowRadius = 14;
    float buttonHeight = 64;

    Engine::Color card = Engine::Color::FromRGBA8(0xFF, 0xF6, 0xE6);
    Engine::Color field = Engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    Engine::Color fieldBorder = Engine::Color::FromRGBA8(0xEE, 0xD9, 0xB8);
    Engine::Color action = Engine::Color::FromRGBA8(0xFF, 0x7A, 0x2F);
    Engine::Color actionText = Engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    Engine::Color link = Engine::Color::FromRGBA8(0xC8, 0x55, 0x1E);
    Engine::Color text = Engine::Color::FromRGBA8(0x3B, 0x24, 0x14);
    Engine::Color placeholder = Engine::Color::FromRGBA8(0x9B, 0x7E, 0x63);
    Engine::Color shade = Engine::Color::FromRGBA8(0x1C, 0x10, 0x2A, 0xB0);
    Engine::Color hint = Engine::Color::FromRGBA8(0xFF, 0xF6, 0xE6);

    float titleSize = 34;
    float fieldSize = 22;
    float buttonSize = 24;
    float hintSize = 20;
    float walletSize = 18;

    static LoginLayout FromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads File through Engine::Assets.
    static LoginLayout Load();
};

}  // namespace Brisko::Content
