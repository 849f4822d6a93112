#pragma once
// The texts and placements of the settings popup and the welcome-back receipt (data/ui/extras.json), in
// canvas units of the reference layout. Missing or bad members keep the defaults below (logged).

#include "content/CanvasBox.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

struct SettingsPopupLayout {
    std::string title = "Settings";
    float sheetHeight = 1524;
    float rowHeight = 130;
    float rowGap = 16;
    // The control at each row's right end.
    float controlWidth = 330;
    std::string sound = "Sound";
    std::string volume = "Volume";
    std::string notation = "Numbers";
    std::string reducedMotion = "Reduced motion";
    std::string textSize = "Text size";
    std::string smoothEdges = "Smooth edges";
    std::string transfer = "Your progress";
    std::string transferOpen = "Carry";
    std::string on = "On";
    std::string off = "Off";
    std::string shortNotation = "1.2K";
    std::string scientificNotation = "1.23e3";
    std::string engineeringNotation = "12.3e3";
    // The account's rows and the wallet key's panel.
    std::string walletKey = "Wallet key";
    std::string show = "Show";
    std::string account = "Account";
    std::string logOut = "Log out";
    std::string walletPrompt = "Enter your account password to show your wallet key.";
    std::string password = "Password";
    std::string reveal = "Show key";
    std::string back = "Back";

    static constexpr auto JsonFields() {
        using L = SettingsPopupLayout;
        return Engine::JsonTable(
            Engine::JsonField("title", &L::title),
            Engine::JsonField("sheetHeight", &L::sheetHeight).Range(400, 1900),
            Engine::JsonField("rowHeight", &L::rowHeight).Range(60, 300),
            Engine::JsonField("rowGap", &L::rowGap).Range(0, 100),
            Engine::JsonField("controlWidth", &L::controlWidth).Range(120, 600),
            Engine::JsonField("sound", &L::sound), Engine::JsonField("volume", &L::volume),
            Engine::JsonField("notation", &L::notation),
            Engine::JsonField("reducedMotion", &L::reducedMotion),
            Engine::JsonField("textSize", &L::textSize), Engine::JsonField("smoothEdges", &L::smoothEdges),
            Engine::JsonField("transfer", &L::transfer), Engine::JsonField("transferOpen", &L::transferOpen),
            Engine::JsonField("on", &L::on), Engine::JsonField("off", &L::off),
            Engine::JsonField("shortNotation", &L::shortNotation),
            Engine::JsonField("scientificNotation", &L::scientificNotation),
            Engine::JsonField("engineeringNotation", &L::engineeringNotation),
            Engine::JsonField("walletKey", &L::walletKey), Engine::JsonField("show", &L::show),
            Engine::JsonField("account", &L::account), Engine::JsonField("logOut", &L::logOut),
            Engine::JsonField("walletPrompt", &L::walletPrompt), Engine::JsonField("password", &L::password),
            Engine::JsonField("reveal", &L::reveal), Engine::JsonField("back", &L::back));
    }
};

// The receipt under the welcome-back amount: one row per line (the time bonus, each investment), the
// boosts that ran out and the limit on the hours counted in a note below.
struct WelcomeBackReceiptLayout {
    // Rows built; more lines than rows share the last row.
    int rows = 5;
    float rowHeight = 58;
    std::string timeBonus = "Time bonus";
    std::string earlier = "Waiting from before";
    std::string others = "Other investments";
    // {0}: the boosts' names.
    std::string endedBoosts = "Ran out while away: {0}";
    // {0}: the hours counted, {1}: the time away.
    std::string limit = "Investments earn for {0} at most; you were away {1}";
    // The boosts by type name, as the receipt calls them (a type not listed is shown by its type name).
    struct BoostName {
        std::string type;
        std::string name;

        static constexpr auto JsonFields() {
            return Engine::JsonTable(Engine::JsonField("type", &BoostName::type).Required(),
                                     Engine::JsonField("name", &BoostName::name).Required());
        }
    };
    std::vector<BoostName> boostNames{{"TapX2", "Double Taps"},
                                      {"TapX30", "Mega Taps"},
                                      {"TouchHold", "Hold to Earn"},
                                      {"InvestmentsX30", "Investments x30"},
                                      {"InvestmentsX600", "Investments x600"}};

    static constexpr auto JsonFields() {
        using L = WelcomeBackReceiptLayout;
        return Engine::JsonTable(
            Engine::JsonField("rows", &L::rows).Range(1, 12),
            Engine::JsonField("rowHeight", &L::rowHeight).Range(30, 200),
            Engine::JsonField("timeBonus", &L::timeBonus), Engine::JsonField("earlier", &L::earlier),
            Engine::JsonField("others", &L::others), Engine::JsonField("endedBoosts", &L::endedBoosts),
            Engine::JsonField("limit", &L::limit), Engine::JsonField("boostNames", &L::boostNames));
    }
};

// The goals popup: a list of cards, each a goal's title, progress bar and count, reward and claim button.
struct GoalsPopupLayout {
    std::string title = "Goals";
    float sheetHeight = 1500;
    float rowHeight = 170;
    std::string claim = "Claim";
    std::string claimed = "Done";

    static constexpr auto JsonFields() {
        using L = GoalsPopupLayout;
        return Engine::JsonTable(Engine::JsonField("title", &L::title),
                                 Engine::JsonField("sheetHeight", &L::sheetHeight).Range(400, 1900),
                                 Engine::JsonField("rowHeight", &L::rowHeight).Range(80, 400),
                                 Engine::JsonField("claim", &L::claim),
                                 Engine::JsonField("claimed", &L::claimed));
    }
};

// Carrying the progress to another device (opened from the settings popup): the code and its file, a code to
// import, and the confirmation of what it holds.
struct TransferPopupLayout {
    std::string title = "Your progress";
    float sheetHeight = 1300;
    std::string exportHeading = "Your progress as a code";
    std::string exportHint =
        "Copy it or save it as a file, and import it on another device. It holds no password and no key.";
    std::string copy = "Copy";
    std::string saveFile = "Save file";
    std::string importHeading = "Import a code";
    std::string placeholder = "Paste a code here";
    std::string paste = "Paste";
    std::string readFile = "Read file";
    std::string import = "Import";
    std::string confirmTitle = "Import this progress?";
    std::string note =
        "The progress on this device is backed up, then replaced by this one. The game then closes: start it "
        "again to play on.";
    std::string confirm = "Import";
    std::string back = "Back";
    std::string closeGame = "Close the game";
    std::string copied = "The code is copied.";
    std::string nothingToPaste = "There is no text to paste.";
    // {0}: the file.
    std::string saved = "Saved as {0}";
    std::string noFile = "There is no file {0} yet: save one there first, or put one there.";
    // {0}: why the code cannot be imported.
    std::string refused = "{0} Nothing was changed.";

    static constexpr auto JsonFields() {
        using L = TransferPopupLayout;
        return Engine::JsonTable(
            Engine::JsonField("title", &L::title),
            Engine::JsonField("sheetHeight", &L::sheetHeight).Range(1100, 1900),
            Engine::JsonField("exportHeading", &L::exportHeading),
            Engine::JsonField("exportHint", &L::exportHint), Engine::JsonField("copy", &L::copy),
            Engine::JsonField("saveFile", &L::saveFile),
            Engine::JsonField("importHeading", &L::importHeading),
            Engine::JsonField("placeholder", &L::placeholder), Engine::JsonField("paste", &L::paste),
            Engine::JsonField("readFile", &L::readFile), Engine::JsonField("import", &L::import),
            Engine::JsonField("confirmTitle", &L::confirmTitle), Engine::JsonField("note", &L::note),
            Engine::JsonField("confirm", &L::confirm), Engine::JsonField("back", &L::back),
            Engine::JsonField("closeGame", &L::closeGame), Engine::JsonField("copied", &L::copied),
            Engine::JsonField("nothingToPaste", &L::nothingToPaste), Engine::JsonField("saved", &L::saved),
            Engine::JsonField("noFile", &L::noFile), Engine::JsonField("refused", &L::refused));
    }
};

// A round button at the room's top right corner (the settings gear, the goals).
struct SettingsButtonLayout {
    // From the room's top right corner to the button's.
    Engine::Vector2 position{-28, -28};
    float size = 104;
    std::string icon = "settings";

    static constexpr auto JsonFields() {
        using L = SettingsButtonLayout;
        return Engine::JsonTable(Engine::JsonField("position", &L::position),
                                 Engine::JsonField("size", &L::size).Range(40, 300),
                                 Engine::JsonField("icon", &L::icon));
    }
};

// The mark in the game screen's header while the game plays offline: an icon and a short word in a pill.
struct OfflineMarkLayout {
    CanvasBox box{{0.5f, 1}, {0.5f, 1}, {0, -36}, {236, 72}};
    std::string text = "Offline";
    std::string icon = "offline";

    static constexpr auto JsonFields() {
        using L = OfflineMarkLayout;
        return Engine::JsonTable(Engine::JsonEmbed(&L::box), Engine::JsonField("text", &L::text),
                                 Engine::JsonField("icon", &L::icon));
    }
};

struct ExtrasLayout {
    static constexpr std::string_view File = "ui/extras.json";

    SettingsButtonLayout settingsButton;
    SettingsPopupLayout settings;
    WelcomeBackReceiptLayout receipt;
    // The tag on the invest popup's row whose next level pays back soonest.
    std::string bestValueTag = "Best value";
    GoalsPopupLayout goals;
    // The goals button under the gear; its badge shows while a goal is ready.
    SettingsButtonLayout goalsButton{{-28, -156}, 104, "goals"};
    OfflineMarkLayout offlineMark;
    TransferPopupLayout transfer;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("settingsButton", &ExtrasLayout::settingsButton),
                                 Engine::JsonField("settings", &ExtrasLayout::settings),
                                 Engine::JsonField("receipt", &ExtrasLayout::receipt),
                                 Engine::JsonField("bestValueTag", &ExtrasLayout::bestValueTag),
                                 Engine::JsonField("goals", &ExtrasLayout::goals),
                                 Engine::JsonField("goalsButton", &ExtrasLayout::goalsButton),
                                 Engine::JsonField("offlineMark", &ExtrasLayout::offlineMark),
                                 Engine::JsonField("transfer", &ExtrasLayout::transfer));
    }

    // The icons of the file ("icons", in the game screen's icon form), once per runtime.
    static void EnsureIcons();

    static ExtrasLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
