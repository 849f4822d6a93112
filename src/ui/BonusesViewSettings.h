#pragma once
// Tuning of the reward pop-ups that rise from an opened package.

#include "core/EasingCurve.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Prefab.h"

namespace Brisko::UI::Bonuses {

class BonusesViewSettings {
public:
    const Engine::Prefab& GemsBonusPrefab() const { return _gemsBonusPrefab; }
    const Engine::Prefab& TextBonusPrefab() const { return _textBonusPrefab; }
    // Rise distance in world units.
    float MoveAnimHeight() const { return _moveAnimHeight; }
    // How far above the pivot a pop-up starts.
    float MoveAnimHeightOffset() const { return _moveAnimHeightOffset; }
    // Rise duration in seconds.
    float MoveAnimTime() const { return _moveAnimTime; }
    // Maps the elapsed fraction to the rise fraction.
    const Brisko::Utils::EasingCurve& MoveAnimCurve() const { return _moveAnimCurve; }

    static constexpr auto JsonFields() {
        using B = BonusesViewSettings;
        return Engine::JsonTable(
            Engine::JsonField("gemsBonusPrefab", &B::_gemsBonusPrefab),
            Engine::JsonField("textBonusPrefab", &B::_textBonusPrefab),
            Engine::JsonField("moveAnimHeight", &B::_moveAnimHeight),
            Engine::JsonField("moveAnimHeightOffset", &B::_moveAnimHeightOffset),
            Engine::JsonField("moveAnimTime", &B::_moveAnimTime).Range(0.001, 3600),
            Engine::JsonField<Brisko::Utils::EasingCurveKind>("moveAnimCurve", &B::_moveAnimCurve));
    }

private:
    Engine::Prefab _gemsBonusPrefab;
    Engine::Prefab _textBonusPrefab;
    float _moveAnimHeight = 1.0f;
    float _moveAnimHeightOffset = 0.25f;
    float _moveAnimTime = 1.0f;
    Brisko::Utils::EasingCurve _moveAnimCurve;
};

}  // namespace Brisko::UI::Bonuses
