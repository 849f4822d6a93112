/*
 * Builds a popup with two pages on one sheet: one shows the progress code and takes one in, the
 * other asks for confirmation before an import. Register hooks the build into the canvas, and
 * Build stacks the rows of each page through Page, collecting the widgets the view will drive in a
 * Parts value. GameServices wraps the ProgressTransfer calls and the quitting in lambdas, so the
 * view gets its texts, file access and import from outside. The view is attached last and handed
 * the widgets, the services and the texts.
 */
#include "content/ProgressTransferPopupBuilder.h"

#include "content/CanvasBuilder.h"
#include "content/ProgressTransfer.h"
#include "content/ThemeWidgets.h"
#include "core/GameCore.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/ProgressTransferPopupView.h"

#include <fmt/format.h>

#include <string>

namespace Brisko::Content {

namespace {

using Engine::RectTransform;
using Engine::UI::TextAnchor;
using View = UI::Popups::ProgressTransferPopupView;

// Sets both the height of the summary card and the number of labels on it.
// ProgressSummary::Lines() is documented with five texts (coins, room, investments, play time,
// boosts), so a text added there needs a row here too.
constexpr size_t SummaryLines = 5;

// Rows stacked down a page from the sheet's title band, each as wide as the sheet's inside.
struct Page {
    RectTransform* rect;
    const Theme& theme;
    float width;
    // Distance from the sheet's top edge down to the next row. It grows downward and is negated
    // for the row's position; Build also moves it by hand to add space or to reuse a row's place.
    float top = 170;

    // Places a row at `top`, then moves `top` past it. On a new page a row of height 56 with the
    // default gap sits at -170 and leaves `top` at 246.
    RectTransform* Next(const std::string& name, float height, float gap = 20) {
        RectTransform* row =
            ThemeWidgets::Rect(rect, name, {{0.5f, 1}, {0.5f, 1}, {0, -top}, {width, height}});
        top += height + gap;
        return row;
    }
    // Takes a whole row but returns the label inside it, so a caller that keeps the result can
    // change the text later.
    Engine::UI::Text* Text(const std::string& name, float height, const std::string& text,
                           const ThemeTextStyle& style, Engine::Color color) {
        return ThemeWidgets::Label(Next(name, height), "Label",
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, height}}, text, style, color,
                                   TextAnchor::MiddleLeft);
    }
    // Buttons side by side across the page, `labels.size()` of them.
    std::vector<Engine::UI::Button*> Buttons(const std::string& name,
                                             std::vector<std::pair<const char*, std::string>> labels,
                                             bool primary) {
        // At least one label is needed: the width below divides by the count, and `size() - 1`
        // would wrap around at zero.
        RectTransform* row = Next(name, 116, 30);
        const float gap = 24;
        // With a width of 924 and three labels, each button is (924 - 48) / 3 = 292 wide and the
        // centres fall at -316, 0 and 316.
        const float each =
            (width - gap * static_cast<float>(labels.size() - 1)) / static_cast<float>(labels.size());
        std::vector<Engine::UI::Button*> buttons;
        for (size_t i = 0; i < labels.size(); ++i) {
            const float x = -width / 2 + each / 2 + static_cast<float>(i) * (each + gap);
            // With `primary` false only the first button gets the accent colours, so the main
            // action of the row has to come first in `labels`.
            buttons.push_back(ThemeWidgets::Button(
                row, labels[i].first, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {each, 116}}, labels[i].second,
                theme, primary || i == 0 ? theme.palette.primary : theme.palette.surfaceDark,
                primary || i == 0 ? theme.palette.primaryEdge : theme.palette.surfaceDark, theme.type.label));
        }
        return buttons;
    }
};

Engine::UI::InputField* CodeField(RectTransform* row, const Theme& theme, const std::string& placeholder,
                                  float width, float height) {
    auto* background = row->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(theme.palette.surfaceRaised);
    background->SetCornerRadius(theme.radii.medium);
    background->SetBorder(3, theme.palette.outline);
    auto* field = row->GetGameObject()->AddComponent<Engine::UI::InputField>();
    field->SetTargetImage(background);
    // 48 narrower than the field leaves 24 units on either side. Typed text and placeholder share
    // this box, so both start at the same place.
    const CanvasBox inside{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width - 48, height}};
    Engine::UI::Text* text = ThemeWidgets::Label(row, "Text", inside, "", theme.type.caption,
                                                 theme.palette.text, TextAnchor::MiddleLeft);
    // A code is one long run of characters; overflowing keeps it on a single line instead of
    // wrapping it out of the field's height.
    text->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);
    field->SetTextComponent(text);
    field->SetPlaceholder(ThemeWidgets::Label(row, "Placeholder", inside, placeholder, theme.type.caption,
                                              theme.palette.textMuted, TextAnchor::MiddleLeft));
    field->SetCaretColor(theme.palette.text);
    return field;
}

// The lambdas outlive this call inside the view, so they capture the layout and the path by value,
// not by reference.
View::Services GameServices(const TransferPopupLayout& layout, const std::filesystem::path& file) {
    View::Services services;
    services.exportCode = [] { return ProgressTransfer::Export(); };
    // Returns the text to show in both cases: the error when writing failed, otherwise the saved
    // message with the path filled in.
    services.saveFile = [layout, file](const std::string& code) {
        std::string error;
        if (!ProgressTransfer::WriteFile(file, code, error)) {
            Engine::Log::ErrorFormat("ProgressTransfer: {0}", error);
            return error;
        }
        // The pattern comes from the layout at run time, so fmt cannot check it while compiling; a
        // malformed one throws here.
        return fmt::format(fmt::runtime(layout.saved), file.string());
    };
    services.readFile = [layout, file](std::string& message) -> std::optional<std::string> {
        // The error_code overload does not throw when the check itself fails; that case counts as
        // a missing file. Checking first gives a missing file the layout's own wording rather than
        // ReadFile's error.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            message = fmt::format(fmt::runtime(layout.noFile), file.string());
            return std::nullopt;
        }
        std::string error;
        std::optional<std::string> text = ProgressTransfer::ReadFile(file, error);
        if (!text) {
            message = error;
        }
        return text;
    };
    // Only reads the code, so it can run before the player confirms. `message` is set only when
    // the code is refused.
    services.inspect = [](const std::string& code,
                          std::string& message) -> std::optional<std::vector<std::string>> {
        const ProgressTransfer::Contents contents = ProgressTransfer::Read(code);
        if (!contents.error.empty()) {
            message = contents.error;
            return std::nullopt;
        }
        return contents.summary.Lines();
    };
    // Unlike the calls above, `message` is set on success too, since the result then tells where
    // the earlier progress was kept.
    services.import = [](const std::string& code, std::string& message) {
        const ProgressTransfer::Result result = ProgressTransfer::Import(code);
        message = result.message;
        return result.imported;
    };
    // Without a GameCore instance the display is asked to quit directly, so the button still
    // works.
    services.quit = [] {
        if (Game::Logic::Core::GameCore* core = Game::Logic::Core::GameCore::Instance()) {
            core->Quit();
        } else {
            Engine::Runtime::Current().GetDisplay().Quit();
        }
    };
    return services;
}

}  // namespace

void ProgressTransferPopupBuilder::Register() {
    if (!CanvasBuilder::FirstRegistration<ProgressTransferPopupBuilder>()) {
        return;
    }
    // The layout and the data folder are looked up when a canvas is built, not at registration.
    CanvasBuilder::AddCanvasPart(CanvasPartName, [](CanvasBuildContext& context) {
        Build(context.popups, context.theme, ExtrasLayout::Load().transfer,
              Engine::Runtime::Current().Options().dataDir / ProgressTransfer::FileName);
    });
}

View* ProgressTransferPopupBuilder::Build(RectTransform* popups, const Theme& theme,
                                          const TransferPopupLayout& layout,
                                          const std::filesystem::path& file) {
    const PopupFrame frame =
        ThemeWidgets::Popup(popups, "ProgressTransferPopup", theme, {layout.title, layout.sheetHeight});
    const ThemePalette& palette = theme.palette;
    View::Parts parts;
    parts.statusColor = palette.successEdge;
    parts.problemColor = palette.dangerEdge;

    Page codePage{ThemeWidgets::Fill(frame.sheet, "CodePage"), theme, frame.innerWidth};
    parts.codePage = codePage.rect->GetGameObject();
    codePage.Text("ExportHeading", 56, layout.exportHeading, theme.type.heading, palette.text);
    codePage.Text("ExportHint", 90, layout.exportHint, theme.type.caption, palette.textMuted);
    RectTransform* codeCard = codePage.Next("Code", 100);
    ThemeWidgets::Card(codeCard, theme);
    parts.code = ThemeWidgets::Label(codeCard, "Label",
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {frame.innerWidth - 48, 100}}, "",
                                     theme.type.caption, palette.text, TextAnchor::MiddleLeft);
    // The buttons come back in the order of their labels, and the indices below rely on it.
    auto exportButtons = codePage.Buttons(
        "ExportButtons", {{"CopyButton", layout.copy}, {"SaveFileButton", layout.saveFile}}, true);
    parts.copyButton = exportButtons[0];
    parts.saveFileButton = exportButtons[1];
    // Together with the row's own gap of 30 this puts 50 units between the export and import
    // halves.
    codePage.top += 20;
    codePage.Text("ImportHeading", 56, layout.importHeading, theme.type.heading, palette.text);
    parts.importField =
        CodeField(codePage.Next("ImportField", 110), theme, layout.placeholder, frame.innerWidth, 110);
    auto importButtons = codePage.Buttons(
        "ImportButtons",
        {{"ImportButton", layout.import}, {"PasteButton", layout.paste}, {"ReadFileButton", layout.readFile}},
        false);
    parts.importButton = importButtons[0];
    parts.pasteButton = importButtons[1];
    parts.readFileButton = importButtons[2];
    // The lowest row of this page: it starts at 994 and ends at 1124, which the layout's sheet
    // height has to hold.
    parts.status = codePage.Text("Status", 130, "", theme.type.caption, palette.successEdge);

    Page confirmPage{ThemeWidgets::Fill(frame.sheet, "ConfirmPage"), theme, frame.innerWidth};
    parts.confirmPage = confirmPage.rect->GetGameObject();
    confirmPage.Text("ConfirmTitle", 60, layout.confirmTitle, theme.type.heading, palette.text);
    // Five lines of 70 plus 20 of padding above and below give 390; the last line starts at -300
    // and ends at -370.
    RectTransform* card = confirmPage.Next("Summary", 40 + 70 * static_cast<float>(SummaryLines));
    ThemeWidgets::Card(card, theme);
    for (size_t i = 0; i < SummaryLines; ++i) {
        parts.summary.push_back(ThemeWidgets::Label(
            card, "Line" + std::to_string(i),
            {{0.5f, 1}, {0.5f, 1}, {0, -20 - 70 * static_cast<float>(i)}, {frame.innerWidth - 60, 70}}, "",
            theme.type.body, palette.text, TextAnchor::MiddleLeft));
    }
    parts.note = confirmPage.Text("Note", 150, layout.note, theme.type.caption, palette.textMuted);
    // Remembered so that the close button can take the same row as the confirm and back buttons.
    // They would overlap if shown together, hence it starts inactive.
    const float buttonsTop = confirmPage.top;
    auto confirmButtons = confirmPage.Buttons(
        "ConfirmButtons", {{"ConfirmButton", layout.confirm}, {"BackButton", layout.back}}, false);
    parts.confirmButton = confirmButtons[0];
    parts.backButton = confirmButtons[1];
    confirmPage.top = buttonsTop;
    parts.closeGameButton =
        confirmPage.Buttons("CloseGame", {{"CloseGameButton", layout.closeGame}}, true)[0];
    parts.closeGameButton->GetGameObject()->SetActive(false);
    // Both pages fill the same sheet, so only the code page starts visible.
    confirmPage.rect->GetGameObject()->SetActive(false);

    auto* view = frame.root->GetGameObject()->AddComponent<View>();
    view->SetCloseButton(frame.closeButton);
    // `parts` is moved from here and must not be used afterwards.
    view->SetParts(std::move(parts));
    view->SetServices(GameServices(layout, file));
    // The texts are matched by position, so their order must follow the fields of the view's own
    // type.
    view->SetTexts({layout.copied, layout.nothingToPaste, layout.note, layout.refused});
    return view;
}

}  // namespace Brisko::Content
