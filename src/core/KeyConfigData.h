#pragma once
// Base of an item of a keyed configuration list: the text key that identifies it in saved data.

#include "engine/json/FieldTable.h"

#include <string>
#include <string_view>
#include <utility>

namespace Brisko::Game::Logic::Storage {

class KeyConfigData {
public:
    KeyConfigData() = default;
    explicit KeyConfigData(std::string key) : _key(std::move(key)) {}
    virtual ~KeyConfigData() = default;

    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }

    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonProperty<KeyConfigData>("key", &KeyConfigData::Key, &KeyConfigData::SetKey)
                .Required());
    }

private:
    std::string _key;
};

}  // namespace Brisko::Game::Logic::Storage
