#pragma once
// The goals whose rewards were claimed, by id; each goal pays once.

#include "core/Data.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Goals {

// Holds claimed ids in a list whose saved form is described by JsonFields, while SetClaimed keeps
// the ids unique.
class GoalsData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "GoalsData";

    bool IsClaimed(const std::string& id) const;
    void SetClaimed(const std::string& id);

    static constexpr auto JsonFields() {
        // The quoted name is the key in the saved JSON; renaming it would leave earlier claims
        // unread.
        return Engine::JsonTable(Engine::JsonField("_claimed", &GoalsData::_claimed));
    }

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    std::vector<std::string> _claimed;
};

}  // namespace Brisko::Game::Logic::Goals
