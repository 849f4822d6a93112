#pragma once
// A real boot without a window: the preference store in the data folder, the boot scene with GameCore, the
// main scene, N seconds of session clock and statistics, then a normal quit (which saves) and a summary.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace Brisko::App {

struct HeadlessOptions {
    std::filesystem::path dataDir;
    // Seconds to run before quitting normally; 0 runs until SIGINT/SIGTERM.
    double seconds = 5;
    // Run as fast as possible on a fixed 1/60 s step instead of the real clock.
    bool fixedStep = false;
};

// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options, std::ostream& out);

}  // namespace Brisko::App
