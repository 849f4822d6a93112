#pragma once
// A keyed list that keeps its keys unique every time it is loaded: a repeated key falls back to the key the
// item had at the previous load, else to the empty key, and an item for which both are taken is dropped.

#include "core/ScriptableKeyConfig.h"
#include "engine/json/FieldTable.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

protected:
    // The items as a configuration file lists them, under "itemsData" (`problem` when that is no list). An
    // item with a problem is left out; a key used twice is said, and Load repairs it.
    static constexpr auto ItemsField(std::string_view problem) {
        using S = ScriptableKeyConfigSerializable;
        return Engine::JsonProperty<S>("itemsData", &S::ItemsData, &S::Load)
            .Required()
            .Problem(problem)
            .BadEntries(Engine::JsonBadEntries::LeaveOut)
            .EachEntry(&S::KeyUsedOnce);
    }

private:
    static bool KeyUsedOnce(const std::vector<Item>& before, const Item& item, const Engine::JsonScope& at) {
        for (const Item& other : before) {
            if (other->Key() == item->Key()) {
                at.Warning("key", "\"" + item->Key() + "\" is used twice; the later item's key is repaired");
                break;
            }
        }
        return true;
    }

    std::map<const T*, std::string> _dataValues;
};

}  // namespace Brisko::Game::Logic::Storage
