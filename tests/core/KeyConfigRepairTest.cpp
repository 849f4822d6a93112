#include "core/ScriptableKeyConfigSerializable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brisko::Game::Logic::Storage;

namespace {

struct Item : KeyConfigData {
    using KeyConfigData::KeyConfigData;
};
using List = ScriptableKeyConfigSerializable<Item>;

std::vector<std::shared_ptr<Item>> Items(std::initializer_list<const char*> keys) {
    std::vector<std::shared_ptr<Item>> items;
    for (const char* key : keys) {
        items.push_back(std::make_shared<Item>(key));
    }
    return items;
}

std::vector<std::string> Keys(const List& list) {
    std::vector<std::string> keys;
    for (const auto& item : list.ItemsData()) {
        keys.push_back(item->Key());
    }
    return keys;
}

}  // namespace

// A first load knows no earlier keys: a repeated key falls back to "", and once "" is taken the item goes.
TEST(KeyConfigRepair, FirstLoadTable) {
    struct Case {
        std::initializer_list<const char*> keys;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}},          {{"a", "b", "a"}, {"a", "b", ""}},
        {{"a", "b", "a", "a"}, {"a", "b", ""}},      {{"", "a", "a"}, {"", "a"}},
        {{"x", "x", "y", "x", "y"}, {"x", "", "y"}}, {{}, {}},
    };
    for (const Case& c : cases) {
        List list;
        list.Load(Items(c.keys));
        EXPECT_EQ(Keys(list), c.expected);
        EXPECT_EQ(list.DataValues().size(), c.expected.size());
    }
}

// On a later load a duplicate takes back the key it had before; if that is taken too it is dropped.
TEST(KeyConfigRepair, ReloadRestoresThePreviousKey) {
    auto items = Items({"a", "b", "c"});
    List list;
    list.Load(items);
    // The designer gives the third item the first item's key.
    items[2]->SetKey("a");
    list.Load(items);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "b", "c"}));

    // Previous key taken by another item as well: dropped.
    items[1]->SetKey("c");
    items[2]->SetKey("a");
    list.Load(items);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.ItemsData()[1].get(), items[1].get());
}

TEST(KeyConfigRepair, NullItemsAreSkipped) {
    List list;
    list.Load({nullptr, std::make_shared<Item>("k")});
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"k"}));
}
