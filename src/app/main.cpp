// brisko: the game. In a window by default; --headless boots the same game without one.
//   brisko [--data-dir DIR] [--log-level L] [--frames N --screenshot out.png --script input.txt --window ...]
//   brisko --headless [--seconds N] [--data-dir DIR] [--log-level L] [--fixed-step]
//   brisko --export FILE | --import FILE [--data-dir DIR]
// The same file is the main() of brisko-headless, built without the window backend (BRISKO_WINDOW unset),
// which always runs headless.

#include "app/HeadlessSession.h"
#include "app/ProgressCommands.h"
#include "engine/base/Log.h"
#include "engine/device/DataPaths.h"

#ifdef BRISKO_WINDOW
#include "app/WindowedSession.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/display/DisplaySettings.h"

#include <unistd.h>
#endif

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Together with NoWindow these are the codes main picks itself. SessionSummary uses 1 and 4 for a
// run that ended badly, so a calling script can tell a mistyped option from a run that could not
// save.
constexpr int BadUsage = 2;
// The same value as WindowedSession::NoWindow, so a missing display and a window that fails to
// open end with one code.
constexpr int NoWindow = 3;

// A release build keeps debug lines (replies, addresses, the device id) out of the log unless asked.
#ifdef BRISKO_RELEASE_BUILD
constexpr Engine::LogLevel DefaultLogLevel = Engine::LogLevel::Warning;
#else
constexpr Engine::LogLevel DefaultLogLevel = Engine::LogLevel::Debug;
#endif
using Engine::LogLevelName;

// The caller picks the stream: asked-for help goes to standard output with exit code 0, while a
// usage mistake prints the same text to standard error and ends with BadUsage. The default level
// is taken from DefaultLogLevel, so the text follows the build.
void Usage(std::ostream& out) {
    out << "usage: brisko [--data-dir DIR] [--log-level L] [--frames N] [--screenshot FILE.png] [--script "
           "FILE]\n"
           "              [--window] [--size WxH] [--notch PX] [--gesture-bar PX]\n"
           "       brisko --headless [--seconds N] [--data-dir DIR] [--log-level L] [--fixed-step]\n"
           "       brisko --export FILE | --import FILE [--data-dir DIR]\n"
           "  (no option)    play in a window (size from data/settings/display.json, resizable); closing it\n"
           "                 saves everything\n"
           "  --data-dir DIR keep the game's store and log in DIR (default: the user data folder)\n"
           "  --frames N     scripted run: quit after N frames, on SDL's offscreen driver unless --window\n"
           "  --screenshot F write the last frame of a scripted run to F (PNG)\n"
           "  --script F     scripted input (taps, drags, keys, text) by frame\n"
           "  --size WxH     the window's size in pixels; with --notch PX and --gesture-bar PX the\n"
           "                 simulated phone insets (a game in a window, or the scripted run's picture)\n"
           "  --headless     boot without a window and print the balances and statistics\n"
           "  --seconds N    headless: run N seconds before quitting normally (default 5; 0 = until Ctrl+C)\n"
           "  --fixed-step   headless: run the seconds as fast as possible on a fixed frame step\n"
           "  --log-level L  the least level written to the log: debug, warning or error (default: "
        << LogLevelName(DefaultLogLevel)
        << ")\n"
           "  --export FILE  write the progress (coins, room, investments, boosts, goals, statistics; never "
           "the\n"
           "                 account, password, wallet key or settings) to FILE as a progress code\n"
           "  --import FILE  replace the progress by the code in FILE, after a backup of the store into\n"
           "                 DIR/backups (run it while the game is closed)\n"
           "                 exit codes: 4 not saved or not backed up, 5 FILE holds no code this game can\n"
           "                 import, 6 FILE cannot be read or written or DIR holds no saved game; nothing\n"
           "                 is changed in any of these\n";
}

#ifdef BRISKO_WINDOW
void OfferHeadless(std::ostream& err) {
    err << "brisko: no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "play without a window: make play-headless (or brisko --headless)\n";
}

// The window build maps SDL, GL and audio libraries it has no use for without a window (about 60 of them,
// 7 MiB resident); brisko-headless beside it has none. Returns only when that program cannot be started.
void HandOverToHeadless(char** argv) {
    // With an error_code read_symlink reports failure instead of throwing. The function then just
    // returns and the caller runs headless in this process.
    std::error_code ec;
    // The link names the running binary itself; argv[0] may be a bare name that the shell found
    // through PATH, which says nothing about its folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return;
    }
    const std::filesystem::path headless = self.parent_path() / "brisko-headless";
    // On success execv replaces this process and never comes back, so the lines after the call in
    // main run only as the fallback. The arguments are passed on unchanged, --headless included,
    // and the other program parses them again from the start.
    if (::access(headless.c_str(), X_OK) == 0) {
        ::execv(headless.c_str(), argv);
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Taken before the options are parsed, so that the startup line counts this work too.
    const auto processStart = std::chrono::steady_clock::now();
    Brisko::App::HeadlessOptions options;
    bool headless = false;
    bool dataDirGiven = false;
    // Remembers the last option that only the headless run knows, so that an error can name it. It
    // points into argv, which lives as long as the program.
    const char* headlessOnly = nullptr;
    std::optional<Brisko::App::TransferCommand> transfer;
    std::filesystem::path transferFile;
    Engine::LogLevel logLevel = DefaultLogLevel;
    // Everything that is not the application's own goes to the window backend's harness.
    std::vector<const char*> harness{argv[0]};
    // An option with a value matches only if another argument follows, and ++i then consumes that
    // value. Given last, as in "brisko --seconds", it matches no branch of its own and ends up in
    // the harness list.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
            headlessOnly = argv[i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            // Must be noted before ++i, or the message would name the value instead of the option.
            headlessOnly = argv[i];
            std::string_view value = argv[++i];
            double seconds = -1;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The whole text has to be a number: "5s" reads as 5 but stops at the "s", so ptr is
            // not at the end and it is refused. "-1" reads fully and fails the sign test; "0"
            // passes.
            if (ec != std::errc() || ptr != value.data() + value.size() || seconds < 0) {
                std::cerr << "brisko: --seconds needs a number of seconds, not \"" << value << "\"\n";
                return BadUsage;
            }
            options.seconds = seconds;
        } else if (arg == "--log-level" && i + 1 < argc) {
            std::optional<Engine::LogLevel> level = Engine::Log::LevelNamed(argv[++i]);
            if (!level) {
                std::cerr << "brisko: --log-level is debug, warning or error, not \"" << argv[i] << "\"\n";
                return BadUsage;
            }
            logLevel = *level;
        } else if ((arg == "--export" || arg == "--import") && i + 1 < argc) {
            // A second transfer option is refused even if it repeats the first, since there is
            // room for one command and one file.
            if (transfer) {
                std::cerr << "brisko: give one of --export and --import\n";
                return BadUsage;
            }
            transfer = arg == "--export" ? Brisko::App::TransferCommand::Export
                                         : Brisko::App::TransferCommand::Import;
            transferFile = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
            // Export, import and the headless run test this flag to choose the default folder. The
            // window gets the path itself and takes an empty one as the default.
            dataDirGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help ends the program at once: options before it have been checked already, those
            // after it are not looked at.
            Usage(std::cout);
            return 0;
        } else {
            // Values of harness options land here as entries of their own: "--frames 60" makes the
            // list argv[0], "--frames", "60".
            harness.push_back(argv[i]);
        }
    }

    // Set after the loop, so the last --log-level wins, and before a transfer or a session starts,
    // so the level holds for what they log.
    Engine::Log::SetMinimumLevel(logLevel);
    if (transfer) {
        // The list holds argv[0] from the start, so a size above 1 means at least one argument was
        // not recognised here.
        if (harness.size() > 1 || headlessOnly != nullptr) {
            std::cerr << "brisko: --export and --import take only --data-dir and --log-level\n";
            return BadUsage;
        }
        return Brisko::App::RunTransfer(*transfer, transferFile,
                                        dataDirGiven ? options.dataDir : Engine::DataPaths::UserDataDir(),
                                        std::cout, std::cerr);
    }

    // Shared by both builds. It captures by reference, so it sees the options as the loop left
    // them.
    auto runHeadless = [&] {
        if (harness.size() > 1) {
            std::cerr << "brisko: \"" << harness[1] << "\" is not an option of the headless run\n";
            Usage(std::cerr);
            return BadUsage;
        }
        if (!dataDirGiven) {
            options.dataDir = Engine::DataPaths::UserDataDir();
        }
        return Brisko::App::RunHeadless(options, std::cout);
    };

#ifdef BRISKO_WINDOW
    // The hand-over comes before the option check and before any store or window is opened, so
    // nothing is half done when the process is replaced.
    if (headless) {
        HandOverToHeadless(argv);
        return runHeadless();
    }
    // The window build refuses these options instead of ignoring them, so nobody waits for a
    // --seconds limit that would not apply.
    if (headlessOnly != nullptr) {
        std::cerr << "brisko: " << headlessOnly << " is an option of the headless run (add --headless)\n";
        return BadUsage;
    }
    Brisko::App::WindowedOptions windowed;
    windowed.processStart = processStart;
    // Left empty when no folder was given: WindowedSession::Open then picks it, because on phones
    // only the backend knows the place.
    windowed.dataDir = options.dataDir;
    // The window's size and simulated phone insets come from the settings; the harness options override them.
    const Engine::DisplaySettings display = Engine::DisplaySettings::Load();
    windowed.backend.width = display.width;
    windowed.backend.height = display.height;
    windowed.backend.simulateNotch = display.simulateNotch;
    windowed.backend.gestureBar = display.gestureBar;
    // With no harness arguments the parse is skipped and the display settings above stand as they
    // are.
    if (harness.size() > 1 && !Engine::HarnessArguments::Parse(static_cast<int>(harness.size()),
                                                               harness.data(), windowed.backend)) {
        Usage(std::cerr);
        return BadUsage;
    }
    // An offscreen run needs no display, so it skips this test. Checking before the session exists
    // means that no log file or store is opened for a window that cannot come up.
    if (!windowed.backend.offscreen && !Engine::SdlBackend::DisplayAvailable()) {
        OfferHeadless(std::cerr);
        return NoWindow;
    }
    Brisko::App::WindowedSession session(std::move(windowed), std::cout);
    // A display can be there and the window still fail, for example when the GL context is
    // refused; the exit code is the same as without a display.
    if (!session.Open()) {
        std::cerr << "brisko: the game window could not be opened (see the error above); "
                     "play without a window: make play-headless (or brisko --headless)\n";
        return NoWindow;
    }
    // The exit code is worked out before the session is destroyed; its destructor then takes down
    // the runtime first and the log file last.
    return session.Run();
#else
    (void)processStart;
    (void)headless;
    (void)headlessOnly;
    // This build has only one way to run, so --headless is accepted without effect. That lets the
    // window build hand over its arguments untouched.
    return runHeadless();
#endif
}
