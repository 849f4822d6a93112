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

    float cardWidth = 860;
    float cardHeight = 1120;
    float cardRadius = 40;
    // Distance from a card's top edge to its first row, and between rows.
    float cardTop = 96;
    float spacing = 20;
    float rowWidth = 800;
    float rowHeight = 96;
    float rowRadius = 26;
    float buttonHeight = 104;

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

    float titleSize = 60;
    float fieldSize = 40;
    float buttonSize = 44;
    float hintSize = 32;
    float walletSize = 30;

    static LoginLayout FromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads File through Engine::Assets.
    static LoginLayout Load();
};

}  // namespace Brisko::Content
