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
    std::string perSecond = "/s";
    // The picture of an investment whose own the content does not have.
    std::string fallbackIcon = "invest";
};

struct ProgressPopupsLayout {
    static constexpr std::string_view File = "ui/progress-popups.json";

    InvestPopupLayout invest;

    static ProgressPopupsLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
