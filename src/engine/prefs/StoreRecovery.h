#pragma once
// What opening the preference store found wrong with its file and how it healed it, for the game to tell
// the player.

#include "engine/base/DateTime.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

struct StoreRecovery {
    enum class Outcome {
        // Damaged, but every row read back: nothing was lost.
        Repaired,
        // Some rows read back; the ones that did not came from the backup saved at `restoredFrom` (none when
        // there was no backup: they are lost).
        Salvaged,
        // Nothing could be read: the backup saved at `restoredFrom` took its place.
        Restored,
        // The file is whole but its latest changes are gone (the write-ahead log was lost, or the machine
        // lost power): the progress is as it was saved at `restoredFrom`.
        LatestLost,
        // Nothing could be read and there was no backup: a fresh store.
        Lost,
    };

    Outcome outcome = Outcome::Repaired;
    // What was wrong, for the log.
    std::string reason;
    // When the progress the store now holds was saved; MinValue when that is not known.
    DateTime restoredFrom = DateTime::MinValue;
    // The rows read back from the damaged file.
    size_t salvagedRows = 0;
    // Where the damaged file was kept (empty when nothing was moved aside).
    std::filesystem::path keptAs;
};

}  // namespace Engine
