#pragma once
// A record's long list kept as rows of its own, one entry each under "<record key>/<8-digit id>", so that a
// saving round writes only the entries added or changed since the previous round and deletes the removed
// ones, whatever the length of the list. Ids grow in the order entries are added: the rows in key order are
// the list in its order.

#include "core/Data.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Brisko::Game::Logic::Storage {

// A record that keeps a long list in rows of its own under "<key>/": AppPrefs writes what changed of them and
// reads them back beside the record's text.
class KeepsRows {
public:
    virtual void WriteRows(Engine::PreferenceStore& store, std::string_view key) const = 0;
    virtual void ReadRows(const Engine::PreferenceStore& store, std::string_view key) = 0;

protected:
    ~KeepsRows() = default;
};

template <class T>
class EntryRows {
public:
    using Entries = std::vector<std::shared_ptr<T>>;

    // The record tells of every change to its list (entries are known by identity).
    void Added(const T* entry) {
        _ids[entry] = ++_lastId;
        _changed.insert(entry);
    }
    void Changed(const T* entry) {
        if (_ids.contains(entry)) {
            _changed.insert(entry);
        }
    }
    void Removed(const T* entry) {
        if (auto it = _ids.find(entry); it != _ids.end()) {
            _removed.push_back(it->second);
            _changed.erase(entry);
            _ids.erase(it);
        }
    }

    // Puts what changed since the previous write into the store (the caller flushes). A list that was never
    // read from the store first deletes the rows it does not know of (left by a record that was replaced).
    template <class WriteEntry>
    void Write(Engine::PreferenceStore& store, std::string_view key, WriteEntry&& writeEntry) const {
        for (const std::string& row : _orphans) {
            store.DeleteKey(row);
        }
        _orphans.clear();
        if (!_read) {
            for (const std::string& row : store.KeysWithPrefix(Prefix(key))) {
                store.DeleteKey(row);
            }
            _read = true;
        }
        for (uint32_t id : _removed) {
            store.DeleteKey(RowKey(key, id));
        }
        _removed.clear();
        for (const T* entry : _changed) {
            Json json = Json::object();
            writeEntry(*entry, json);
            store.SetString(RowKey(key, _ids.at(entry)), json.dump());
        }
        _changed.clear();
    }

    // The entries stored under `key`, in their order. A row that cannot be read is logged and deleted by the
    // next write; `readEntry` gives the entry of a JSON object (and may throw std::exception).
    template <class ReadEntry>
    Entries Read(const Engine::PreferenceStore& store, std::string_view key, ReadEntry&& readEntry) {
        *this = {};
        _read = true;
        Entries entries;
        for (const std::string& row : store.KeysWithPrefix(Prefix(key))) {
            const std::optional<uint32_t> id = IdOf(row, key);
            std::shared_ptr<T> entry;
            try {
                if (std::optional<std::string> text = store.GetString(row); text && id) {
                    if (Json json = Json::parse(*text); json.is_object()) {
                        entry = readEntry(json);
                    }
                }
            } catch (const std::exception& e) {
                Engine::Log::Error(e.what());
            }
            if (!entry) {
                Engine::Log::ErrorFormat("AppPrefs: {0}: not a stored entry; it is dropped", row);
                _orphans.push_back(row);
                continue;
            }
            _ids[entry.get()] = *id;
            _lastId = std::max(_lastId, *id);
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // Rows that could not be read, deleted by the next write.
    bool HasOrphans() const { return !_orphans.empty(); }

private:
    static std::string Prefix(std::string_view key) { return std::string(key) + "/"; }
    static std::string RowKey(std::string_view key, uint32_t id) {
        return fmt::format("{0}/{1:08}", key, id);
    }
    static std::optional<uint32_t> IdOf(std::string_view row, std::string_view key) {
        const std::string_view digits = row.substr(key.size() + 1);
        if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        return static_cast<uint32_t>(std::stoul(std::string(digits)));
    }

    std::unordered_map<const T*, uint32_t> _ids;
    uint32_t _lastId = 0;
    // Bookkeeping of what the store holds, kept by a record's const write.
    mutable std::unordered_set<const T*> _changed;
    mutable std::vector<uint32_t> _removed;
    mutable std::vector<std::string> _orphans;
    mutable bool _read = false;
};

}  // namespace Brisko::Game::Logic::Storage
