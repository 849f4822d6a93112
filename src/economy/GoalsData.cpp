#include "economy/GoalsData.h"

#include <algorithm>

namespace Brisko::Game::Logic::Goals {

bool GoalsData::IsClaimed(const std::string& id) const {
    return std::find(_claimed.begin(), _claimed.end(), id) != _claimed.end();
}

void GoalsData::SetClaimed(const std::string& id) {
    if (!IsClaimed(id)) {
        _claimed.push_back(id);
        MarkDirty();
    }
}

}  // namespace Brisko::Game::Logic::Goals
