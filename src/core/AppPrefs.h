#pragma once
// Typed access to the preference store: records as JSON under their type name, and single values.
// Every write (Save..., Clear...) is flushed to disk at once, except ClearAll.

#include "core/Data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class PreferenceStore;
}

namespace Brisko::Game::Logic::Storage {

class AppPrefs {
public:
    // The runtime's store. Without one (a bare test runtime) an in-memory store is installed, with a warning.
    static Engine::PreferenceStore& Store();

    // The record stored under its type name (or `key`), or nullptr when absent or unreadable. An unreadable
    // text logs the failure and then "AppPrefs: Unable to deserialize object of type <key>". A member that
    // cannot be read is logged with its key and takes its default; the rest of the record is kept.
    template <class T>
    static std::shared_ptr<T> Get() {
        return Get<T>(T::StoreKey);
    }
    template <class T>
    static std::shared_ptr<T> Get(std::string_view key) {
        auto record = std::make_shared<T>();
        if (!Load(*record, key)) {
            return nullptr;
        }
        return record;
    }
    // Reads the JSON under `key` into `record`; false (record untouched) when absent or not a JSON object.
    static bool Load(Data& record, std::string_view key);
    static bool Load(Data& record) { return Load(record, record.TypeName()); }

    static void Save(const Data& record) { Save(record.TypeName(), record); }
    static void Save(std::string_view key, const Data& record);
    // With no record the key is removed instead.
    template <class T>
    static void Save(const std::shared_ptr<T>& record) {
        if (record) {
            Save(*record);
        } else {
            Remove(T::StoreKey);
        }
    }
    // Writes without flushing; the saving round flushes once for all records.
    static void Write(std::string_view key, const Data& record);
    static std::string ToJsonText(const Data& record);

    // Absent keys log "AppPrefs: Unable to load ... value by key <key>" and give 0, 0 or no text.
    static float GetFloat(std::string_view key);
    static int32_t GetInt(std::string_view key);
    static std::string GetString(std::string_view key);
    static void SaveFloat(std::string_view key, float value);
    static void SaveInt(std::string_view key, int32_t value);
    static void SaveString(std::string_view key, std::string_view text);

    template <class T>
    static bool IsExists() {
        return HasKey(T::StoreKey);
    }
    static bool HasKey(std::string_view key);

    // A missing key logs "AppPrefs: Unable to find key \"<key>\" to remove it" (an error here, a warning
    // from Clear<T>()).
    static void Clear(std::string_view key);
    template <class T>
    static void Clear() {
        ClearWithWarning(T::StoreKey);
    }
    static void ClearWithWarning(std::string_view key);
    static void ClearAll();
    static void Flush();

private:
    static void Remove(std::string_view key);
};

}  // namespace Brisko::Game::Logic::Storage
