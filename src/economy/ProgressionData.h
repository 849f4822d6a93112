/*
 * Keeps two numbers for each of six kinds of furnishing, so a player can own a higher level than
 * the one on show. Callers read through the plain getters and write through setters that share
 * Set, which decides whether the record needs saving. The storage side uses TypeName, WriteJson
 * and ReadJson. A new kind needs its two fields, their accessors and a line for each field in both
 * JSON methods.
 */
#pragma once
// The furnishing progress: per kind, the level bought last and the level in place (0 = none).

#include "core/Data.h"

#include <cstdint>
#include <memory>

namespace Brisko::Game::Logic::Levels {

// A forward declaration is enough, as NewSave only takes a reference; the source file includes the
// full type.
class LevelsOrderConfig;

class ProgressionData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "ProgressionData";

    // Room 1 and workplace 1 bought and in place, when any level is configured; otherwise all 0.
    static std::shared_ptr<ProgressionData> NewSave(const LevelsOrderConfig& levels);

    int32_t RoomsLevelRaised() const { return _roomsLevelRaised; }
    // Like the other setters, this stores the value as given. It neither checks the range nor
    // moves the matching Selected level, so a caller that buys and places a level sets both.
    void SetRoomsLevelRaised(int32_t value) { Set(_roomsLevelRaised, value); }
    int32_t RoomsLevelSelected() const { return _roomsLevelSelected; }
    void SetRoomsLevelSelected(int32_t value) { Set(_roomsLevelSelected, value); }
    int32_t WorkspacesLevelRaised() const { return _workspacesLevelRaised; }
    void SetWorkspacesLevelRaised(int32_t value) { Set(_workspacesLevelRaised, value); }
    int32_t WorkspacesLevelSelected() const { return _workspacesLevelSelected; }
    void SetWorkspacesLevelSelected(int32_t value) { Set(_workspacesLevelSelected, value); }
    int32_t BedsLevelRaised() const { return _bedsLevelRaised; }
    void SetBedsLevelRaised(int32_t value) { Set(_bedsLevelRaised, value); }
    int32_t BedsLevelSelected() const { return _bedsLevelSelected; }
    void SetBedsLevelSelected(int32_t value) { Set(_bedsLevelSelected, value); }
    int32_t LampsLevelRaised() const { return _lampsLevelRaised; }
    void SetLampsLevelRaised(int32_t value) { Set(_lampsLevelRaised, value); }
    int32_t LampsLevelSelected() const { return _lampsLevelSelected; }
    void SetLampsLevelSelected(int32_t value) { Set(_lampsLevelSelected, value); }
    int32_t ShelfsLevelRaised() const { return _shelfsLevelRaised; }
    void SetShelfsLevelRaised(int32_t value) { Set(_shelfsLevelRaised, value); }
    int32_t ShelfsLevelSelected() const { return _shelfsLevelSelected; }
    void SetShelfsLevelSelected(int32_t value) { Set(_shelfsLevelSelected, value); }
    int32_t PostersLevelRaised() const { return _postersLevelRaised; }
    void SetPostersLevelRaised(int32_t value) { Set(_postersLevelRaised, value); }
    int32_t PostersLevelSelected() const { return _postersLevelSelected; }
    void SetPostersLevelSelected(int32_t value) { Set(_postersLevelSelected, value); }

    // The same text as StoreKey, so the two cannot drift apart.
    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    // Marks the record dirty only when the value changes.
    void Set(int32_t& field, int32_t value) {
        // Writing 3 over 3 leaves the record as it was; writing 4 over 3 stores it and marks it
        // dirty. The field comes in by reference, so one helper serves all the setters.
        if (field != value) {
            field = value;
            MarkDirty();
        }
    }

    // The zeros are the state of a record that has neither been loaded nor set up by NewSave.
    int32_t _roomsLevelRaised = 0;
    int32_t _roomsLevelSelected = 0;
    int32_t _workspacesLevelRaised = 0;
    int32_t _workspacesLevelSelected = 0;
    int32_t _bedsLevelRaised = 0;
    int32_t _bedsLevelSelected = 0;
    int32_t _lampsLevelRaised = 0;
    int32_t _lampsLevelSelected = 0;
    int32_t _shelfsLevelRaised = 0;
    int32_t _shelfsLevelSelected = 0;
    int32_t _postersLevelRaised = 0;
    int32_t _postersLevelSelected = 0;
};

}  // namespace Brisko::Game::Logic::Levels
