#pragma once
// The main menu's texts and placements (data/ui/main-menu.json), in canvas units of the reference layout.
// Missing or bad entries keep the defaults below (logged).

#include "content/CanvasBox.h"

#include <string>
#include <string_view>

namespace Brisko::Content {

struct MainMenuTextElement {
    std::string text;
    CanvasBox box;

    // The text and the box's members in one object.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("text", &MainMenuTextElement::text),
                                 Engine::JsonEmbed(&MainMenuTextElement::box));
    }
};

struct MainMenuLayout {
    static constexpr std::string_view File = "ui/main-menu.json";

    MainMenuTextElement title{"Brisko", {{0.5f, 1}, {0.5f, 1}, {0, -250}, {1000, 200}}};
    MainMenuTextElement tagline{"Tap. Earn. Get cosy.", {{0.5f, 1}, {0.5f, 1}, {0, -460}, {1000, 60}}};
    // The soft light in the middle of the sky.
    MainMenuTextElement startButton{"Start", {{0.5f, 0}, {0.5f, 0}, {0, 430}, {720, 160}}};
    MainMenuTextElement footnote{"Your progress is saved on this device.",
                                 {{0.5f, 0}, {0.5f, 0}, {0, 300}, {1000, 50}}};
    MainMenuTextElement version{"v0.1 · Corvalo Multiverse", {{0.5f, 0}, {0.5f, 0}, {0, 140}, {1000, 40}}};
    // Above the start button: what went wrong with the saved data, when something did.
    CanvasBox notice{{0.5f, 0}, {0.5f, 0}, {0, 650}, {960, 110}};
    CanvasBox loginPanel{{0.5f, 0}, {0.5f, 0}, {0, 120}, {960, 1350}};
    // Inside the panel: the hint line at its top and the form below it.
    CanvasBox loginHint{{0.5f, 1}, {0.5f, 1}, {0, -172}, {820, 116}};
    CanvasBox loginForm{{0.5f, 0}, {0.5f, 0}, {0, 0}, {960, 1350}};

    static constexpr auto JsonFields() {
        using L = MainMenuLayout;
        return Engine::JsonTable(
            Engine::JsonField("title", &L::title), Engine::JsonField("tagline", &L::tagline),
            Engine::JsonField("startButton", &L::startButton), Engine::JsonField("footnote", &L::footnote),
            Engine::JsonField("version", &L::version), Engine::JsonField("notice", &L::notice),
            Engine::JsonField("loginPanel", &L::loginPanel), Engine::JsonField("loginHint", &L::loginHint),
            Engine::JsonField("loginForm", &L::loginForm));
    }

    static MainMenuLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
