#pragma once
// A stable identifier of this installation: 128 random bits as 32 lower-case hexadecimal characters,
// created once and kept in <dataDir>/device.id.

#include <filesystem>
#include <string>

namespace Engine {

class DeviceId {
public:
    // The stored identifier, creating it on first use. A damaged file is replaced (logged); when the
    // folder cannot be written the fresh identifier is returned without being kept (logged).
    static std::string Get(const std::filesystem::path& dataDir);

    static bool IsValid(const std::string& id);
};

}  // namespace Engine
