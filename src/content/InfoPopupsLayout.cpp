/*
 * Builds the layout of three popups from one JSON file. Load starts with a default-constructed
 * layout and writes over it field by field, one block per popup, so a section the reader does not
 * hand back leaves that popup wholly on its defaults. ReadFrame fills the part the three have in
 * common, and each block then reads its own texts and sizes.
 */
#include "content/InfoPopupsLayout.h"

#include "content/CanvasDataReader.h"

#include <optional>

namespace Brisko::Content {

namespace {

// Writes into a frame that already holds its popup's own defaults, such as a sheet height of 1120
// for welcome-back and 1600 for the statistics.
void ReadFrame(CanvasDataReader& reader, const nlohmann::json& object, const std::string& path,
               InfoPopupFrame& frame) {
    reader.ReadText(object, "title", path, frame.title);
    reader.ReadNumber(object, "sheetHeight", path, frame.sheetHeight, 200, 1920);
    reader.ReadNumber(object, "titleHeight", path, frame.titleHeight, 40, 600);
    reader.ReadNumber(object, "padding", path, frame.padding, 0, 200);
    reader.ReadBool(object, "centered", path, frame.centered);
}

}  // namespace

InfoPopupsLayout InfoPopupsLayout::Load(std::string_view file) {
    InfoPopupsLayout layout;
    CanvasDataReader reader{std::string(file)};
    const std::optional<nlohmann::json> root = reader.ReadRoot();
    if (!root) {
        return layout;
    }
    if (const nlohmann::json* welcome = reader.Object(*root, "welcomeBack", "")) {
        WelcomeBackPopupLayout& l = layout.welcomeBack;
        ReadFrame(reader, *welcome, "welcomeBack", l.frame);
        reader.ReadText(*welcome, "text", "welcomeBack", l.text);
        reader.ReadText(*welcome, "claimLabel", "welcomeBack", l.claimLabel);
        reader.ReadText(*welcome, "doubleLabel", "welcomeBack", l.doubleLabel);
    }
    if (const nlohmann::json* statistic = reader.Object(*root, "statistic", "")) {
        StatisticPopupLayout& l = layout.statistic;
        ReadFrame(reader, *statistic, "statistic", l.frame);
        reader.ReadNumber(*statistic, "rowHeight", "statistic", l.rowHeight, 40, 300);
        reader.ReadText(*statistic, "saveLabel", "statistic", l.saveLabel);
        reader.ReadText(*statistic, "note", "statistic", l.note);
        if (const auto captions = statistic->find("captions"); captions != statistic->end()) {
            // Captions belong to values by position, so a list of the wrong length is dropped
            // whole: five texts leave all six defaults. A missing list is not reported.
            if (!captions->is_array() || captions->size() != l.captions.size()) {
                reader.Problem("statistic.captions", "is not a list of six texts");
            } else {
                for (size_t i = 0; i < l.captions.size(); ++i) {
                    // A bad element costs only itself: a number at index 2 keeps that caption's
                    // default and is reported under statistic.captions.2.
                    if ((*captions)[i].is_string()) {
                        l.captions[i] = (*captions)[i].get<std::string>();
                    } else {
                        reader.Problem("statistic.captions." + std::to_string(i), "is not a text");
                    }
                }
            }
        }
    }
    if (const nlohmann::json* high = reader.Object(*root, "highScore", "")) {
        HighScorePopupLayout& l = layout.highScore;
        ReadFrame(reader, *high, "highScore", l.frame);
        reader.ReadNumber(*high, "rowHeight", "highScore", l.rowHeight, 40, 300);
    }
    return layout;
}

}  // namespace Brisko::Content
