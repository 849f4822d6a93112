#pragma once
// The login screen's look, authored in data/ui/login.json: card and row sizes, spacing, palette and font
// sizes. A missing file or a faulty value keeps the built-in default for that value; each problem is logged
// with the file, the path inside it and what is wrong.

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

struct LoginLayout {
    static constexpr std::string_view File = "ui/login.json";

    // The standalone screen's card; in the main menu the cards fill the log-in panel.
    float cardWidth = 960;
    float cardHeight = 1350;
    float cardRadius = 48;
    // The band of a card's bold title (the close button beside it), with a rule under it; the info line
    // below it, whose box is `infoHeight` tall, `infoTop` from the card's top.
    float titleHeight = 150;
    float infoTop = 172;
    float infoHeight = 116;
    // Distance from a card's top edge to its first row, and between rows.
    float cardTop = 312;
    float spacing = 20;
    float rowWidth = 800;
    float rowHeight = 96;
    float rowRadius = 26;
    float buttonHeight = 104;
    // A field's label above it.
    float labelHeight = 40;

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
    Engine::Color info = Engine::Color::FromRGBA8(0xFF, 0xE4, 0xC4);

    float titleSize = 60;
    float fieldSize = 40;
    float buttonSize = 44;
    float hintSize = 32;
    float walletSize = 30;
    float labelSize = 28;
    float noteSize = 24;

    static constexpr auto JsonFields() {
        using L = LoginLayout;
        using Engine::JsonField;
        using Engine::JsonGroup;
        // Sizes in canvas units.
        constexpr auto Size = [](std::string_view name, float L::*member) {
            return JsonField(name, member).Range(0, 10000);
        };
        return Engine::JsonTable(
            JsonGroup("card", Size("width", &L::cardWidth), Size("height", &L::cardHeight),
                      Size("radius", &L::cardRadius), Size("titleHeight", &L::titleHeight),
                      Size("infoTop", &L::infoTop), Size("infoHeight", &L::infoHeight),
                      Size("top", &L::cardTop), Size("spacing", &L::spacing)),
            JsonGroup("row", Size("width", &L::rowWidth), Size("height", &L::rowHeight),
                      Size("radius", &L::rowRadius), Size("buttonHeight", &L::buttonHeight),
                      Size("labelHeight", &L::labelHeight)),
            JsonGroup("colors", JsonField("card", &L::card), JsonField("field", &L::field),
                      JsonField("fieldBorder", &L::fieldBorder), JsonField("action", &L::action),
                      JsonField("actionText", &L::actionText), JsonField("link", &L::link),
                      JsonField("text", &L::text), JsonField("placeholder", &L::placeholder),
                      JsonField("shade", &L::shade), JsonField("hint", &L::hint),
                      JsonField("info", &L::info)),
            JsonGroup("fontSizes", Size("title", &L::titleSize), Size("field", &L::fieldSize),
                      Size("button", &L::buttonSize), Size("hint", &L::hintSize),
                      Size("wallet", &L::walletSize), Size("label", &L::labelSize),
                      Size("note", &L::noteSize)));
    }

    static LoginLayout FromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads File through Engine::Assets.
    static LoginLayout Load();
};

}  // namespace Brisko::Content
