#include "economy/ProgressionData.h"

#include "economy/LevelsOrderConfig.h"

namespace Brisko::Game::Logic::Levels {

std::shared_ptr<ProgressionData> ProgressionData::NewSave(const LevelsOrderConfig& levels) {
    auto data = std::make_shared<ProgressionData>();
    if (levels.LastLevel() > 0) {
        data->_roomsLevelRaised = 1;
        data->_roomsLevelSelected = 1;
        data->_workspacesLevelRaised = 1;
        data->_workspacesLevelSelected = 1;
    }
    return data;
}

}  // namespace Brisko::Game::Logic::Levels
