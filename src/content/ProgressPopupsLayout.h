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

    static constexpr auto JsonFields() {
        using F = ProgressPopupFrame;
        return Engine::JsonTable(Engine::JsonField("title", &F::title),
                                 Engine::JsonField("sheetHeight", &F::sheetHeight).Range(200, 1920),
                                 Engine::JsonField("titleHeight", &F::titleHeight).Range(40, 600),
                                 Engine::JsonField("padding", &F::padding).Range(0, 200));
    }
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

    static constexpr auto JsonFields() {
        using L = InvestPopupLayout;
        return Engine::JsonTable(
            Engine::JsonEmbed(&L::frame), Engine::JsonField("rowHeight", &L::rowHeight).Range(120, 600),
            Engine::JsonField("rowSpacing", &L::rowSpacing).Range(0, 200),
            Engine::JsonField("imageSize", &L::imageSize).Range(40, 400),
            Engine::JsonField("buyLabel", &L::buyLabel), Engine::JsonField("doneLabel", &L::doneLabel),
            Engine::JsonField("nextCaption", &L::nextCaption),
            Engine::JsonField("fallbackIcon", &L::fallbackIcon));
    }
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

    static constexpr auto JsonFields() {
        using L = RoomPopupLayout;
        return Engine::JsonTable(
            Engine::JsonEmbed(&L::frame), Engine::JsonField("cellHeight", &L::cellHeight).Range(120, 800),
            Engine::JsonField("cellSpacing", &L::cellSpacing).Range(0, 200),
            Engine::JsonField("buyLabel", &L::buyLabel), Engine::JsonField("switchLabel", &L::switchLabel),
            Engine::JsonField("selectedLabel", &L::selectedLabel),
            Engine::JsonField("cannotAffordLabel", &L::cannotAffordLabel),
            Engine::JsonField("reinvestLabel", &L::reinvestLabel),
            Engine::JsonField("reinvestNote", &L::reinvestNote),
            Engine::JsonField("fallbackIcon", &L::fallbackIcon));
    }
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

    static constexpr auto JsonFields() {
        using L = LevelPopupLayout;
        return Engine::JsonTable(Engine::JsonEmbed(&L::frame),
                                 Engine::JsonField("cardHeight", &L::cardHeight).Range(100, 600),
                                 Engine::JsonField("cardSpacing", &L::cardSpacing).Range(0, 200),
                                 Engine::JsonField("defaultForeground", &L::defaultForeground),
                                 Engine::JsonField("selectedForeground", &L::selectedForeground),
                                 Engine::JsonField("defaultName", &L::defaultName),
                                 Engine::JsonField("selectedName", &L::selectedName),
                                 Engine::JsonField("fallbackIcon", &L::fallbackIcon));
    }
};

struct ReinvestPopupLayout {
    ProgressPopupFrame frame{"Reinvest", 760, 150, 36};
    std::string text =
        "Start the room over from its first level.\nEvery reinvestment adds a bonus to your income "
        "for good.";
    std::string confirmLabel = "Reinvest";

    static constexpr auto JsonFields() {
        using L = ReinvestPopupLayout;
        return Engine::JsonTable(Engine::JsonEmbed(&L::frame), Engine::JsonField("text", &L::text),
                                 Engine::JsonField("confirmLabel", &L::confirmLabel));
    }
};

struct ProgressPopupsLayout {
    static constexpr std::string_view File = "ui/progress-popups.json";

    InvestPopupLayout invest;
    RoomPopupLayout room;
    LevelPopupLayout level;
    ReinvestPopupLayout reinvest;

    static constexpr auto JsonFields() {
        using L = ProgressPopupsLayout;
        return Engine::JsonTable(Engine::JsonField("invest", &L::invest), Engine::JsonField("room", &L::room),
                                 Engine::JsonField("level", &L::level),
                                 Engine::JsonField("reinvest", &L::reinvest));
    }

    static ProgressPopupsLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
