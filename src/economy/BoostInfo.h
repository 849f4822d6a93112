#pragma once
// The persisted description of one boost instance. The boost object holds it and changes it in place, so
// the BoostsData record that lists it is written with the change.

#include "economy/BoostDurationType.h"
#include "economy/BoostType.h"
#include "engine/base/DateTime.h"
#include "engine/json/FieldTable.h"

#include <string>

namespace Brisko::Game::Logic::Boosts {

class BoostInfo {
public:
    // Type 0, Forever, 0 hours, no end text, not started.
    BoostInfo() = default;
    BoostInfo(Boosts::BoostType boostType, Boosts::BoostDurationType durationType, float durationHours)
        : _boostType(boostType), _durationType(durationType), _durationHours(durationHours) {}

    Boosts::BoostType BoostType() const { return _boostType; }
    void SetBoostType(Boosts::BoostType value) { _boostType = value; }
    Boosts::BoostDurationType DurationType() const { return _durationType; }
    void SetDurationType(Boosts::BoostDurationType value) { _durationType = value; }
    float DurationHours() const { return _durationHours; }
    void SetDurationHours(float value) { _durationHours = value; }

    // The end moment, kept only as "yyyyMMddHHmmss" text (whole seconds). Empty text reads as the minimum
    // date-time; text that does not parse is logged and reads as the minimum date-time too.
    Engine::DateTime EndDateTime() const;
    void SetEndDateTime(const Engine::DateTime& value);
    const std::string& EndDateTimeText() const { return _endDateTime; }
    void SetEndDateTimeText(std::string text) { _endDateTime = std::move(text); }

    bool HasStarted() const { return _hasStarted; }
    void SetHasStarted(bool value) { _hasStarted = value; }

    // An entry of the BoostsData record.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_boostType", &BoostInfo::_boostType),
                                 Engine::JsonField("_durationType", &BoostInfo::_durationType),
                                 Engine::JsonField("_durationHours", &BoostInfo::_durationHours),
                                 Engine::JsonField("_endDateTime", &BoostInfo::_endDateTime),
                                 Engine::JsonField("_hasStarted", &BoostInfo::_hasStarted));
    }

private:
    Boosts::BoostType _boostType = Boosts::BoostType::TapX2;
    Boosts::BoostDurationType _durationType = Boosts::BoostDurationType::Forever;
    float _durationHours = 0;
    std::string _endDateTime;
    bool _hasStarted = false;
};

}  // namespace Brisko::Game::Logic::Boosts
