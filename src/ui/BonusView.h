#pragma once
// A reward pop-up in the room: texts that face the camera, rise from the opened package and go. The rise
// runs on the pop-up itself; the pop-up destroys itself once it is over (or ends with its scene).

#include "core/EasingCurve.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/world/Camera.h"
#include "engine/world/TextMesh.h"

#include <string>
#include <vector>

namespace Brisko::UI::Bonuses {

class BonusView : public Engine::Component {
public:
    // Rises by heightDistance over `time` seconds, eased by the curve (held within the end points).
    void Animate(float heightDistance, float time, const Utils::EasingCurve& animCurve);
    bool IsAnimating() const { return _animCo.IsRunning(); }

protected:
    void LateUpdate() override;
    // The labels that fade out over the last part of the rise.
    virtual std::vector<Engine::TextMesh*> Labels() const = 0;

private:
    Engine::Routine<> AnimCo(float heightDistance, float time, Utils::EasingCurve curve);
    void Fade(float t, const std::vector<float>& fullAlpha);

    Engine::RoutineHandle _animCo;
    Engine::Ref<Engine::Camera> _camera;
    bool _cameraLooked = false;
};

class TextBonusView : public BonusView {
public:
    void SetLabels(Engine::TextMesh* title);
    void Init(const std::string& text);
    Engine::TextMesh* TitleLabel() const { return _titleLabel.Get(); }

protected:
    std::vector<Engine::TextMesh*> Labels() const override;

private:
    Engine::Ref<Engine::TextMesh> _titleLabel;
};

class GemsBonusView : public BonusView {
public:
    void SetLabels(Engine::TextMesh* title, Engine::TextMesh* gemsCount);
    void Init(int gemsAmount, const std::string& text);
    Engine::TextMesh* TitleLabel() const { return _titleLabel.Get(); }
    Engine::TextMesh* GemsCountLabel() const { return _gemsCountLabel.Get(); }

protected:
    std::vector<Engine::TextMesh*> Labels() const override;

private:
    Engine::Ref<Engine::TextMesh> _titleLabel;
    Engine::Ref<Engine::TextMesh> _gemsCountLabel;
};

}  // namespace Brisko::UI::Bonuses
