/*
 * Fills one struct with the texts, sizes and colours of the four popups, a section of the file for
 * each. The struct starts out with the defaults of its types and every entry is read into its own
 * field, so an absent file or section leaves the matching defaults standing. The sections do not
 * depend on each other, and each passes its frame through a shared helper before its own entries.
 */
#include "content/ProgressPopupsLayout.h"

namespace Brisko::Content {

namespace {

// The path is the section's name and goes to the reader along with the key, since keys such as
// `title` recur in all four sections.
void ReadFrame(CanvasDataReader& reader, const nlohmann::json& object, const std::string& path,
               ProgressPopupFrame& frame) {
    reader.ReadText(object, "title", path, frame.title);
    // The last two arguments bound the value. Defaults are not passed through the reader, so a
    // changed default has to be kept inside these bounds by hand; 1500 and the reinvest popup's
    // 760 both lie within 200 to 1920.
    reader.ReadNumber(object, "sheetHeight", path, frame.sheetHeight, 200, 1920);
    reader.ReadNumber(object, "titleHeight", path, frame.titleHeight, 40, 600);
    reader.ReadNumber(object, "padding", path, frame.padding, 0, 200);
}

}  // namespace

ProgressPopupsLayout ProgressPopupsLayout::Load(std::string_view file) {
    ProgressPopupsLayout layout;
    CanvasDataReader reader{std::string(file)};
    const std::optional<nlohmann::json> root = reader.ReadRoot();
    // Without a root the caller still gets a complete layout, made up of defaults.
    if (!root) {
        return layout;
    }
    // The pointer leads into `root`, which has to stay alive until the last section is read.
    if (const nlohmann::json* invest = reader.Object(*root, "invest", "")) {
        InvestPopupLayout& l = layout.invest;
        ReadFrame(reader, *invest, "invest", l.frame);
        reader.ReadNumber(*invest, "rowHeight", "invest", l.rowHeight, 120, 600);
        reader.ReadNumber(*invest, "rowSpacing", "invest", l.rowSpacing, 0, 200);
        reader.ReadNumber(*invest, "imageSize", "invest", l.imageSize, 40, 400);
        reader.ReadText(*invest, "buyLabel", "invest", l.buyLabel);
        reader.ReadText(*invest, "doneLabel", "invest", l.doneLabel);
        reader.ReadText(*invest, "nextCaption", "invest", l.nextCaption);
        reader.ReadText(*invest, "fallbackIcon", "invest", l.fallbackIcon);
    }
    if (const nlohmann::json* room = reader.Object(*root, "room", "")) {
        RoomPopupLayout& l = layout.room;
        ReadFrame(reader, *room, "room", l.frame);
        reader.ReadNumber(*room, "cellHeight", "room", l.cellHeight, 120, 800);
        reader.ReadNumber(*room, "cellSpacing", "room", l.cellSpacing, 0, 200);
        reader.ReadText(*room, "buyLabel", "room", l.buyLabel);
        reader.ReadText(*room, "switchLabel", "room", l.switchLabel);
        reader.ReadText(*room, "selectedLabel", "room", l.selectedLabel);
        reader.ReadText(*room, "cannotAffordLabel", "room", l.cannotAffordLabel);
        reader.ReadText(*room, "reinvestLabel", "room", l.reinvestLabel);
        reader.ReadText(*room, "reinvestNote", "room", l.reinvestNote);
        reader.ReadText(*room, "fallbackIcon", "room", l.fallbackIcon);
    }
    if (const nlohmann::json* level = reader.Object(*root, "level", "")) {
        LevelPopupLayout& l = layout.level;
        ReadFrame(reader, *level, "level", l.frame);
        reader.ReadNumber(*level, "cardHeight", "level", l.cardHeight, 100, 600);
        reader.ReadNumber(*level, "cardSpacing", "level", l.cardSpacing, 0, 200);
        reader.ReadColor(*level, "defaultForeground", "level", l.defaultForeground);
        reader.ReadColor(*level, "selectedForeground", "level", l.selectedForeground);
        reader.ReadColor(*level, "defaultName", "level", l.defaultName);
        reader.ReadColor(*level, "selectedName", "level", l.selectedName);
        reader.ReadText(*level, "fallbackIcon", "level", l.fallbackIcon);
    }
    // This section has defaults of its own for the frame, with a sheet of 760 where the others
    // start at 1500.
    if (const nlohmann::json* reinvest = reader.Object(*root, "reinvest", "")) {
        ReinvestPopupLayout& l = layout.reinvest;
        ReadFrame(reader, *reinvest, "reinvest", l.frame);
        reader.ReadText(*reinvest, "text", "reinvest", l.text);
        reader.ReadText(*reinvest, "confirmLabel", "reinvest", l.confirmLabel);
    }
    return layout;
}

}  // namespace Brisko::Content
