/*
 * Supplies one random identifier per data folder, reading it back from a file on later calls. Get
 * first makes sure the folder exists, then reads the file, and creates it when it is missing or
 * replaces it when the content is not valid. Storage errors are logged and do not stop the caller,
 * who still receives a fresh identifier, though one that will differ next time.
 */
#include "engine/device/DeviceId.h"

#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/device/PrivateFile.h"
#include "engine/device/SecureRandom.h"

#include <array>

namespace Engine {

namespace {

constexpr size_t IdBytes = 16;
const char* const FileName = "device.id";

std::string NewId() {
    std::array<uint8_t, IdBytes> raw{};
    SecureRandom::Fill(raw);
    return Hex::Encode(raw);
}

// The span only borrows the characters, so the string must outlive it.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool DeviceId::IsValid(const std::string& id) {
    return Hex::IsLowerHex(id, IdBytes * 2);
}

std::string DeviceId::Get(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / FileName;
    std::string error;
    if (!PrivateFile::CreateDirectories(dataDir, error)) {
        std::string id = NewId();
        Log::ErrorFormat("DeviceId: {0}; the device identifier is not kept", error);
        return id;
    }
    // Two tries: a concurrent first start may create the file between our read and our create.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A valid file needs 32 characters plus perhaps a line end, so 256 bytes leave ample room.
        // TooLong comes back with its bytes cleared, so it fails validation below and is replaced
        // like other damaged content.
        PrivateFile::Contents contents = PrivateFile::Read(file, 256);
        if (contents.result == PrivateFile::Result::Ok || contents.result == PrivateFile::Result::TooLong) {
            std::string id(contents.bytes.begin(), contents.bytes.end());
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) {
                id.pop_back();
            }
            if (IsValid(id)) {
                return id;
            }
            std::string fresh = NewId();
            if (PrivateFile::Replace(file, Bytes(fresh), error) != PrivateFile::Result::Ok) {
                Log::ErrorFormat("DeviceId: {0} holds no valid identifier and cannot be replaced: {1}",
                                 file.string(), error);
            } else {
                Log::ErrorFormat("DeviceId: {0} held no valid identifier; a new one was created",
                                 file.string());
            }
            return fresh;
        }
        // The file may exist but be unreadable for now, so it is left alone rather than
        // overwritten with a new identifier.
        if (contents.result != PrivateFile::Result::Missing) {
            Log::ErrorFormat("DeviceId: {0}; the device identifier is not kept", contents.error);
            return NewId();
        }
        std::string fresh = NewId();
        PrivateFile::Result created = PrivateFile::CreateExclusive(file, Bytes(fresh), error);
        if (created == PrivateFile::Result::Ok) {
            return fresh;
        }
        // The remaining result, AlreadyExists, goes round again: the next read picks up the
        // identifier the other process stored, and the fresh one is dropped.
        if (created == PrivateFile::Result::Failed) {
            Log::ErrorFormat("DeviceId: {0}; the device identifier is not kept", error);
            return fresh;
        }
    }
    Log::ErrorFormat("DeviceId: unable to read {0}; the device identifier is not kept", file.string());
    return NewId();
}

}  // namespace Engine
