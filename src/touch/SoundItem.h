#pragma once
// One entry of the sounds table: the clip (by asset name) played for a sound type.

#include "engine/json/FieldTable.h"
#include "touch/SoundType.h"

#include <string>

namespace Brisko::Game::Logic::Sound {

struct SoundItem {
    SoundType soundType = SoundType::ButtonTap;
    std::string audioClip;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("soundType", &SoundItem::soundType).Required(),
                                 Engine::JsonField("audioClip", &SoundItem::audioClip).Required());
    }
};

}  // namespace Brisko::Game::Logic::Sound
