// brisko: the game. For now the headless boot; the windowed game joins with the UI.
//   brisko --headless [--seconds N] [--data-dir DIR] [--fixed-step]

#include "HeadlessSession.h"
#include "engine/device/DataPaths.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

void Usage(std::ostream& out) {
    out << "usage: brisko --headless [--seconds N] [--data-dir DIR] [--fixed-step]\n"
           "  --headless     boot without a window and print the balances and statistics\n"
           "  --seconds N    run N seconds before quitting normally (default 5; 0 = until Ctrl+C)\n"
           "  --data-dir DIR keep the game's store in DIR (default: the user data folder)\n"
           "  --fixed-step   run the seconds as fast as possible on a fixed frame step\n";
}

}  // namespace

int main(int argc, char** argv) {
    Brisko::App::HeadlessOptions options;
    bool headless = false;
    bool dataDirGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            std::string_view value = argv[++i];
            double seconds = -1;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || ptr != value.data() + value.size() || seconds < 0) {
                std::cerr << "brisko: --seconds needs a number of seconds, not \"" << value << "\"\n";
                return 2;
            }
            options.seconds = seconds;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
            dataDirGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else {
            std::cerr << "brisko: unknown option \"" << arg << "\"\n";
            Usage(std::cerr);
            return 2;
        }
    }
    if (!headless) {
        std::cerr << "brisko: the windowed game is not built yet; running the headless boot\n";
    }
    if (!dataDirGiven) {
        options.dataDir = Engine::DataPaths::UserDataDir();
    }
    return Brisko::App::RunHeadless(options, std::cout);
}
