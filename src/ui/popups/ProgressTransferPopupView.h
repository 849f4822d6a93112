#pragma once
// Carry your progress: the code of the progress now (copied, or written to a file), and a code to import
// (typed, pasted or read from that file). Importing first shows what the code holds and asks; after an import
// the game must start again, so the popup then only offers to close the game (closing it does too).

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class ProgressTransferPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    struct Parts {
        // The first page: the code of now, and the code to import.
        Engine::Ref<Engine::GameObject> codePage;
        Engine::Ref<Engine::UI::Text> code;
        Engine::Ref<Engine::UI::Button> copyButton;
        Engine::Ref<Engine::UI::Button> saveFileButton;
        Engine::Ref<Engine::UI::InputField> importField;
        Engine::Ref<Engine::UI::Button> pasteButton;
        Engine::Ref<Engine::UI::Button> readFileButton;
        Engine::Ref<Engine::UI::Button> importButton;
        Engine::Ref<Engine::UI::Text> status;
        Engine::Color statusColor;
        Engine::Color problemColor;
        // The confirmation: what the code holds, and what importing does.
        Engine::Ref<Engine::GameObject> confirmPage;
        std::vector<Engine::Ref<Engine::UI::Text>> summary;
        Engine::Ref<Engine::UI::Text> note;
        Engine::Ref<Engine::UI::Button> confirmButton;
        Engine::Ref<Engine::UI::Button> backButton;
        Engine::Ref<Engine::UI::Button> closeGameButton;
    };
    // The game's side of it (the composition root knows the store, the files and the application).
    struct Services {
        std::function<std::string()> exportCode;
        // Writes the code to the file; what the player is told.
        std::function<std::string(const std::string& code)> saveFile;
        // The file's text, or none with `message` set.
        std::function<std::optional<std::string>(std::string& message)> readFile;
        // The lines of what the code holds, or none with `message` set (why it cannot be imported).
        std::function<std::optional<std::vector<std::string>>(const std::string& code, std::string& message)>
            inspect;
        // Whether it was imported; `message` says what happened.
        std::function<bool(const std::string& code, std::string& message)> import;
        std::function<void()> quit;
    };
    struct Texts {
        std::string copied = "The code is copied.";
        std::string nothingToPaste = "There is no text to paste.";
        std::string note = "Importing replaces the progress on this device; it is backed up first.";
        std::string refused = "{0} Nothing was changed.";
    };

    ProgressTransferPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Transfer; }

    // Authoring, before the view is created.
    void SetParts(Parts parts) { _parts = std::move(parts); }
    void SetServices(Services services) { _services = std::move(services); }
    void SetTexts(Texts texts) { _texts = std::move(texts); }
    const Parts& GetParts() const { return _parts; }
    // The whole code shown on the first page (the label shows its start).
    const std::string& Code() const { return _code; }

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    void ShowCodePage(const std::string& status, bool problem = false);
    void Confirm();
    void Import();
    void ShowButtons(bool imported);

    Parts _parts;
    Services _services;
    Texts _texts;
    std::string _code;
    std::string _pending;
    bool _imported = false;
};

}  // namespace Brisko::UI::Popups
