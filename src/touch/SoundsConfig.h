#pragma once
// The sounds table: which clip plays for each sound type.

#include "engine/json/FieldTable.h"
#include "touch/SoundItem.h"

#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Sound {

class SoundsConfig {
public:
    SoundsConfig() = default;
    explicit SoundsConfig(std::vector<SoundItem> sounds) : _sounds(std::move(sounds)) {}

    const std::vector<SoundItem>& Sounds() const { return _sounds; }

    // A sound with a problem is left out.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("sounds", &SoundsConfig::_sounds)
                                     .Required()
                                     .Problem("expected a list of sounds")
                                     .BadEntries(Engine::JsonBadEntries::LeaveOut));
    }

private:
    std::vector<SoundItem> _sounds;
};

}  // namespace Brisko::Game::Logic::Sound
