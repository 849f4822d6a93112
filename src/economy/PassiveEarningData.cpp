#include "economy/PassiveEarningData.h"

#include "core/JsonFields.h"

namespace Brisko::Game::Logic::PassiveEarning {

std::vector<std::shared_ptr<InvestmentItemData>>& PassiveEarningData::Investments() {
    MarkDirty();
    return _investments;
}

void PassiveEarningData::WriteJson(Storage::Json& json) const {
    Storage::Json list = Storage::Json::array();
    for (const auto& item : _investments) {
        Storage::Json entry;
        entry["key"] = item->key;
        entry["levelsCount"] = item->levelsCount;
        entry["currentLevel"] = item->currentLevel;
        list.push_back(std::move(entry));
    }
    json["_investments"] = std::move(list);
}

void PassiveEarningData::ReadJson(const Storage::Json& json) {
    namespace Fields = Storage::JsonFields;
    const Storage::Json* list = Fields::Member(json, "_investments");
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        Fields::WrongKind("_investments", "a list");
    }
    std::vector<std::shared_ptr<InvestmentItemData>> items;
    for (const Storage::Json& entry : *list) {
        if (!entry.is_object()) {
            Fields::WrongKind("_investments", "a list of objects");
        }
        auto item = std::make_shared<InvestmentItemData>();
        Fields::Read(entry, "key", item->key);
        Fields::Read(entry, "levelsCount", item->levelsCount);
        Fields::Read(entry, "currentLevel", item->currentLevel);
        items.push_back(std::move(item));
    }
    _investments = std::move(items);
}

}  // namespace Brisko::Game::Logic::PassiveEarning
