/*
 * Turns records into JSON text in the runtime's preference store and back, and reads and writes
 * single values beside them. Each call goes through Store(), which makes sure a store exists. A
 * record that also implements KeepsRows spreads over several keys: its JSON text under the main
 * key and its rows handled by its own ReadRows and WriteRows. Save is Write plus a flush, so a
 * caller with several records can call Write for each and flush once.
 */
#include "core/AppPrefs.h"

#include "core/EntryRows.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <exception>

namespace Brisko::Game::Logic::Storage {

Engine::PreferenceStore& AppPrefs::Store() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // The in-memory store is installed in the runtime, so later calls find it and the warning is
    // not repeated.
    if (runtime.Prefs() == nullptr) {
        Engine::Log::Warning("AppPrefs: no preference store is open; records are kept in memory only");
        runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::OpenInMemory()));
    }
    return *runtime.Prefs();
}

bool AppPrefs::Load(Data& record, std::string_view key) {
    std::optional<std::string> text = Store().GetString(key);
    if (!text) {
        return false;
    }
    // Json::parse throws on malformed text; catching it here turns a damaged record into a false
    // result, which Get passes on as nullptr.
    try {
        Json json = Json::parse(*text);
        // JSON null (or any non-object) holds no record.
        if (!json.is_object()) {
            Engine::Log::WarningFormat("AppPrefs: Unable to deserialize object of type {0}", key);
            return false;
        }
        record.ReadJson(json);
        // Rows are read after the JSON members, and only for records that implement KeepsRows; an
        // exception from them also ends in the handler below.
        if (auto* rows = dynamic_cast<KeepsRows*>(&record)) {
            rows->ReadRows(Store(), key);
        }
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        Engine::Log::WarningFormat("AppPrefs: Unable to deserialize object of type {0}", key);
        return false;
    }
}

std::string AppPrefs::ToJsonText(const Data& record) {
    Json json = Json::object();
    record.WriteJson(json);
    return json.dump();
}

void AppPrefs::Write(std::string_view key, const Data& record) {
    Engine::PreferenceStore& store = Store();
    store.SetString(key, ToJsonText(record));
    if (const auto* rows = dynamic_cast<const KeepsRows*>(&record)) {
        rows->WriteRows(store, key);
    }
}

void AppPrefs::Save(std::string_view key, const Data& record) {
    Write(key, record);
    Store().Flush();
}

void AppPrefs::Remove(std::string_view key) {
    Engine::PreferenceStore& store = Store();
    if (store.HasKey(key)) {
        // The main key is the test for the whole record: without it, rows left under the prefix
        // stay and nothing is flushed. The slash keeps the prefix exact, so removing "Foo" deletes
        // "Foo/1" but not "Foobar".
        store.DeleteKey(key);
        // With the rows the record keeps beside its text.
        for (const std::string& row : store.KeysWithPrefix(std::string(key) + "/")) {
            store.DeleteKey(row);
        }
        store.Flush();
    }
}

float AppPrefs::GetFloat(std::string_view key) {
    // The optional tells a stored 0, returned silently, from an absent key, which is logged.
    if (std::optional<float> value = Store().GetFloat(key)) {
        return *value;
    }
    Engine::Log::ErrorFormat("AppPrefs: Unable to load float value by key {0}", key);
    return 0;
}

int32_t AppPrefs::GetInt(std::string_view key) {
    if (std::optional<int32_t> value = Store().GetInt(key)) {
        return *value;
    }
    Engine::Log::ErrorFormat("AppPrefs: Unable to load int value by key {0}", key);
    return 0;
}

std::string AppPrefs::GetString(std::string_view key) {
    if (std::optional<std::string> value = Store().GetString(key)) {
        return *value;
    }
    Engine::Log::ErrorFormat("AppPrefs: Unable to load string value by key {0}", key);
    return {};
}

void AppPrefs::SaveFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    Store().Flush();
}

void AppPrefs::SaveInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
    Store().Flush();
}

void AppPrefs::SaveString(std::string_view key, std::string_view text) {
    Store().SetString(key, text);
    Store().Flush();
}

bool AppPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void AppPrefs::Clear(std::string_view key) {
    // Remove does nothing for an absent key, so the check here is what makes a wrong key visible.
    if (!HasKey(key)) {
        Engine::Log::ErrorFormat("AppPrefs: Unable to find key \"{0}\" to remove it", key);
        return;
    }
    Remove(key);
}

void AppPrefs::ClearWithWarning(std::string_view key) {
    if (!HasKey(key)) {
        Engine::Log::WarningFormat("AppPrefs: Unable to find key \"{0}\" to remove it", key);
        return;
    }
    Remove(key);
}

void AppPrefs::ClearAll() {
    Store().DeleteAll();
}

void AppPrefs::Flush() {
    Store().Flush();
}

}  // namespace Brisko::Game::Logic::Storage
