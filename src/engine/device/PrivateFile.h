#pragma once
// Small files only this user may read (device key, device id), written so that a killed process never
// leaves a half-written file behind: the bytes go to a temporary file that is linked or renamed into place.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class PrivateFile {
public:
    enum class Result { Ok, Missing, AlreadyExists, TooLong, Failed };

    struct Contents {
        Result result = Result::Failed;
        std::vector<uint8_t> bytes;
        unsigned mode = 0;  // permission bits of the file
        bool ownedByUser = false;
        bool regularFile = false;
        std::string error;
    };

    // Creates the file with mode 0600 only if it does not exist yet (Ok, AlreadyExists or Failed).
    static Result CreateExclusive(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                  std::string& error);
    // Writes the file with mode 0600, replacing any previous one atomically.
    static Result Replace(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                          std::string& error);
    // Reads at most maxBytes (a longer file is TooLong); a symbolic link is not followed.
    static Contents Read(const std::filesystem::path& file, size_t maxBytes);
    // Creates the folder and its missing parents with mode 0700.
    static bool CreateDirectories(const std::filesystem::path& dir, std::string& error);
};

}  // namespace Engine
