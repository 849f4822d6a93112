/*
 * Creates the starting progress and converts it to and from JSON. NewSave fills the fields of a
 * fresh record, while WriteJson and ReadJson pass each field under a fixed key. All three touch
 * the fields directly and bypass the setters, so the change check in Set plays no part in creating
 * or loading a record.
 */
#include "economy/ProgressionData.h"

#include "core/JsonFields.h"
#include "economy/LevelsOrderConfig.h"

namespace Brisko::Game::Logic::Levels {

std::shared_ptr<ProgressionData> ProgressionData::NewSave(const LevelsOrderConfig& levels) {
    auto data = std::make_shared<ProgressionData>();
    // With no level configured there is nothing to own, so the zeros from the field initializers
    // stay. Beds, lamps, shelves and posters start at 0 in either case.
    if (levels.LastLevel() > 0) {
        data->_roomsLevelRaised = 1;
        data->_roomsLevelSelected = 1;
        data->_workspacesLevelRaised = 1;
        data->_workspacesLevelSelected = 1;
    }
    return data;
}

// The keys are the saved format, spelling included ("_shelfs..."): renaming one here or in
// ReadJson alone would separate existing saves from their field.
void ProgressionData::WriteJson(Storage::Json& json) const {
    json["_roomsLevelRaised"] = _roomsLevelRaised;
    json["_roomsLevelSelected"] = _roomsLevelSelected;
    json["_workspacesLevelRaised"] = _workspacesLevelRaised;
    json["_workspacesLevelSelected"] = _workspacesLevelSelected;
    json["_bedsLevelRaised"] = _bedsLevelRaised;
    json["_bedsLevelSelected"] = _bedsLevelSelected;
    json["_lampsLevelRaised"] = _lampsLevelRaised;
    json["_lampsLevelSelected"] = _lampsLevelSelected;
    json["_shelfsLevelRaised"] = _shelfsLevelRaised;
    json["_shelfsLevelSelected"] = _shelfsLevelSelected;
    json["_postersLevelRaised"] = _postersLevelRaised;
    json["_postersLevelSelected"] = _postersLevelSelected;
}

// Has to name the same keys as WriteJson; a field added to only one of the two would not survive a
// save and load.
void ProgressionData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::Read(json, "_roomsLevelRaised", _roomsLevelRaised);
    Storage::JsonFields::Read(json, "_roomsLevelSelected", _roomsLevelSelected);
    Storage::JsonFields::Read(json, "_workspacesLevelRaised", _workspacesLevelRaised);
    Storage::JsonFields::Read(json, "_workspacesLevelSelected", _workspacesLevelSelected);
    Storage::JsonFields::Read(json, "_bedsLevelRaised", _bedsLevelRaised);
    Storage::JsonFields::Read(json, "_bedsLevelSelected", _bedsLevelSelected);
    Storage::JsonFields::Read(json, "_lampsLevelRaised", _lampsLevelRaised);
    Storage::JsonFields::Read(json, "_lampsLevelSelected", _lampsLevelSelected);
    Storage::JsonFields::Read(json, "_shelfsLevelRaised", _shelfsLevelRaised);
    Storage::JsonFields::Read(json, "_shelfsLevelSelected", _shelfsLevelSelected);
    Storage::JsonFields::Read(json, "_postersLevelRaised", _postersLevelRaised);
    Storage::JsonFields::Read(json, "_postersLevelSelected", _postersLevelSelected);
}

}  // namespace Brisko::Game::Logic::Levels
