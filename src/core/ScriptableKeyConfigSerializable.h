#pragma once
// A keyed list that keeps its keys unique every time it is loaded: a repeated key falls back to the key the
// item had at the previous load, else to the empty key, and an item for which both are taken is dropped.

#include "core/ScriptableKeyConfig.h"

#include <map>
#include <set>
#include <string>

namespace Brisko::Game::Logic::Storage {

template <class T>
class ScriptableKeyConfigSerializable : public ScriptableKeyConfig<T> {
public:
    using typename ScriptableKeyConfig<T>::Item;

    ScriptableKeyConfigSerializable() = default;
    explicit ScriptableKeyConfigSerializable(std::vector<Item> items)
        : ScriptableKeyConfig<T>(std::move(items)) {
        OnLoaded();
    }

    // Replaces the items (a fresh load of the asset) and repairs the keys.
    void Load(std::vector<Item> items) {
        this->SetItemsData(std::move(items));
        OnLoaded();
    }

    // The repair; the loader calls it after reading the items.
    void OnLoaded() {
        std::set<std::string> usedKeys;
        std::map<const T*, std::string> newValues;
        std::vector<Item> kept;
        for (const Item& item : this->ItemsData()) {
            if (!item) {
                continue;
            }
            if (usedKeys.count(item->Key()) != 0) {
                auto previous = _dataValues.find(item.get());
                std::string fallback = previous != _dataValues.end() ? previous->second : std::string();
                if (usedKeys.count(fallback) != 0) {
                    continue;
                }
                item->SetKey(fallback);
            }
            usedKeys.insert(item->Key());
            newValues[item.get()] = item->Key();
            kept.push_back(item);
        }
        _dataValues = std::move(newValues);
        this->SetItemsData(std::move(kept));
    }

    // The key each item had when last loaded (not persisted).
    const std::map<const T*, std::string>& DataValues() const { return _dataValues; }

private:
    std::map<const T*, std::string> _dataValues;
};

}  // namespace Brisko::Game::Logic::Storage
