#pragma once
// Carrying the player's progress to another device: the progress records as a progress code (a text, or a
// file holding it), and back. Only the progress travels: never the account, its password or session, the
// wallet's key, the device key or the settings. An import reads each record the game knows through its own
// field table and refuses the whole code at the first problem; it backs the current store up first and
// replaces the progress in one commit, so a killed process keeps the old progress or the new, never a mix.

#include "core/Data.h"
#include "engine/base/Decimal.h"
#include "engine/base/TimeSpan.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brisko::Content {

// What a code holds, as the confirmation shows it.
struct ProgressSummary {
    Engine::Decimal coins;
    int32_t roomLevel = 0;
    // The levels bought of every other furnishing kind, added up.
    int32_t furnishingLevels = 0;
    int32_t investmentsOwned = 0;
    int32_t investmentLevels = 0;
    Engine::TimeSpan playTime;
    int32_t boosts = 0;

    // "Coins: 1.24K", "Room: level 6, furnishings: 14 levels" (or "Room: not furnished yet"),
    // "Investments: 3 owned, 12 levels",
    // "Play time: 3h 12m 5s", "Boosts: 2".
    std::vector<std::string> Lines() const;
};

class ProgressTransfer {
public:
    // The file an export writes and an import reads, in the game's data folder.
    static constexpr const char* FileName = "brisko-progress.txt";

    // The current progress (changes not yet saved included) as a code.
    static std::string Export();

    struct Contents {
        // Empty when the code can be imported; else what the player is told.
        std::string error;
        ProgressSummary summary;
        // The records read from the code, by store key.
        std::vector<std::pair<std::string, std::shared_ptr<Game::Logic::Storage::Data>>> records;
    };
    // Reads a code without changing anything.
    static Contents Read(std::string_view code);

    struct Result {
        bool imported = false;
        // What the player is told (why nothing was imported, or where the earlier progress was kept).
        std::string message;
        std::filesystem::path backup;
    };
    // Backs the store up and replaces the progress by the code's; refused codes change nothing. Afterwards
    // the records are read again from the store, so a running game must start again (the scene's
    // controllers still hold the old progress) and nothing else is saved in this run.
    static Result Import(std::string_view code);

    // The code written to `file` (replacing it whole), or false with `error` set.
    static bool WriteFile(const std::filesystem::path& file, const std::string& code, std::string& error);
    // The text of `file`, or none with `error` set (a missing file, or one far too long to be a code).
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace Brisko::Content
