#pragma once
// Builds the popup that carries the progress to another device (opened from the settings popup) from the
// theme and data/ui/extras.json, and gives its view the game's side: the progress code, its file in the
// data folder, the import and closing the game afterwards.

#include "content/ExtrasLayout.h"
#include "content/Theme.h"

#include <filesystem>

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class ProgressTransferPopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class ProgressTransferPopupBuilder {
public:
    static constexpr const char* CanvasPartName = "ProgressTransferPopup";

    // Adds the popup to the canvas of every later main-scene load.
    static void Register();

    // `file`: where the code is saved and read (the data folder's ProgressTransfer::FileName).
    static UI::Popups::ProgressTransferPopupView* Build(Engine::RectTransform* popups, const Theme& theme,
                                                        const TransferPopupLayout& layout,
                                                        const std::filesystem::path& file);
};

}  // namespace Brisko::Content
