#pragma once
// The texts and placements of the progress popups over the game screen (data/ui/progress-popups.json), in
// canvas units of the reference layout. Missing or bad entries keep the defaults below (logged).

#include "content/CanvasBox.h"

#include <string>
#include <string_view>

namespace Brisko::Content {

// What every list popup has: a cream sheet rising from the bottom edge, its title and a list area.
struct ProgressPopupFrame {
    std::string title;
    // Below the game screen's header; the sheet runs under the gesture bar.
    float sheetHeight = 1500;
    float titleHeight = 150;
    float padding = 36;
};

struct InvestPopupLayout {
    ProgressPopupFrame frame{"Invest"};
    float rowHeight = 210;
    float rowSpacing = 20;
    float imageSize = 150;
    std::string buyLabel = "Buy";
    std::string doneLabel = "DONE";
    std::string nextCaption = "next";
    // The picture of an investment whose own the content does not have.
    std::string fallbackIcon = "invest";
};

struct RoomPopupLayout {
    ProgressPopupFrame frame{"Room"};
    // Two cells a row.
    float cellHeight = 360;
    float cellSpacing = 24;
    std::string buyLabel = "Buy";
    std::string switchLabel = "Switch";
    std::string selectedLabel = "Selected";
    std::string cannotAffordLabel = "Not enough coins";
    std::string reinvestLabel = "Reinvest";
    std::string reinvestNote = "Reset the room, keep a bonus on your income forever";
    // The picture of a furnishing whose own preview the content does not have.
    std::string fallbackIcon = "room";
};

struct LevelPopupLayout {
    ProgressPopupFrame frame{"Levels"};
    float cardHeight = 220;
    float cardSpacing = 20;
    Engine::Color defaultForeground = Engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    Engine::Color selectedForeground = Engine::Color::FromRGBA8(0xE3, 0xF7, 0xEA);
    Engine::Color defaultName = Engine::Color::FromRGBA8(0x3A, 0x27, 0x18);
    Engine::Color selectedName = Engine::Color::FromRGBA8(0x1E, 0x8A, 0x48);
    // The picture of a level whose room has no preview in the content.
    std::string fallbackIcon = "level";
};

struct ReinvestPopupLayout {
    ProgressPopupFrame frame{"Reinvest", 760, 150, 36};
    std::string text =
        "Start the room over from its first level.\nEvery reinvestment adds a bonus to your income "
        "for good.";
    std::string confirmLabel = "Reinvest";
};

struct ProgressPopupsLayout {
    static constexpr std::string_view File = "ui/progress-popups.json";

    InvestPopupLayout invest;
    RoomPopupLayout room;
    LevelPopupLayout level;
    ReinvestPopupLayout reinvest;

    static ProgressPopupsLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
