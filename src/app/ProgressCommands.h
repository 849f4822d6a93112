#pragma once
// brisko-headless --export FILE / --import FILE: the player's progress as a progress code in a file, and
// back, on the store of a data folder, for scripts and support. The game must not be running on that folder.

#include <filesystem>
#include <iosfwd>

namespace Brisko::App {

// Exit codes beside 0 (done) and 2 (bad usage).
constexpr int TransferNotSaved = 4;    // the store cannot be saved or backed up: nothing was imported
constexpr int TransferRefused = 5;     // the file holds no code this game can import: nothing changed
constexpr int TransferFileFailed = 6;  // the file cannot be read or written, or there is no saved game

enum class TransferCommand { Export, Import };

// Returns the process exit code; one line on `out` says what was done, one on `err` what failed.
int RunTransfer(TransferCommand command, const std::filesystem::path& file,
                const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace Brisko::App
