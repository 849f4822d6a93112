/*
 * Moves a pop-up upwards frame by frame, fades its texts near the end and then destroys its
 * object, while a separate late update keeps it turned to the camera. The base class drives the
 * motion and asks the derived view for its labels. Labels have to be set before the texts are
 * filled in and the rise starts, because missing ones are silently skipped.
 */
#include "ui/BonusView.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Brisko::UI::Bonuses {

namespace {

// The share of the rise at whose end the texts have faded out.
constexpr float FadeFrom = 0.7f;

// Keeps the given order and leaves out empty references. Fade relies on that order to match labels
// with their saved alphas.
template <class Ref>
std::vector<Engine::TextMesh*> Live(std::initializer_list<const Ref*> refs) {
    std::vector<Engine::TextMesh*> labels;
    for (const Ref* ref : refs) {
        if (Engine::TextMesh* label = ref->Get()) {
            labels.push_back(label);
        }
    }
    return labels;
}

}  // namespace

void BonusView::Animate(float heightDistance, float time, const Utils::EasingCurve& animCurve) {
    _animCo = StartRoutine(AnimCo(heightDistance, time, animCurve));
}

// The curve is taken by value because the routine runs on over many frames, after the caller's
// reference may have gone.
Engine::Routine<> BonusView::AnimCo(float heightDistance, float time, Utils::EasingCurve curve) {
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 start = transform->LocalPosition();
    const Engine::Vector3 end = start + Engine::Vector3{0, heightDistance, 0};
    float t = 0;
    std::vector<float> fullAlpha;
    for (const Engine::TextMesh* label : Labels()) {
        fullAlpha.push_back(label->GetColor().a);
    }
    // A zero time ends at once rather than dividing by it.
    const float duration = time > 0 ? time : 0;
    // With a time of 2 and frames of 0.5 seconds, t runs 0.25, 0.5, 0.75, 1, 1.25; the value 1
    // still passes the test, so one more step follows.
    while (!(t > 1)) {
        // Without a duration t jumps to 2: one step with the texts fully faded, one frame's wait,
        // then the end.
        t = duration > 0 ? t + Engine::Time::DeltaTime() / duration : 2;
        // The clamp stops a curve that overshoots from carrying the pop-up past either end.
        const float a = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
        transform->SetLocalPosition(start + (end - start) * a);
        Fade(t, fullAlpha);
        co_await Engine::NextFrame{};
    }
    Engine::GameObject::Destroy(GetGameObject());
}

void BonusView::Fade(float t, const std::vector<float>& fullAlpha) {
    // Up to t = 0.7 the share is 1; at 0.85 it is 0.15 / 0.3 = 0.5, and from 1 on it is 0.
    const float share = std::clamp((1 - t) / (1 - FadeFrom), 0.0f, 1.0f);
    const std::vector<Engine::TextMesh*> labels = Labels();
    for (size_t i = 0; i < labels.size() && i < fullAlpha.size(); ++i) {
        Engine::Color c = labels[i]->GetColor();
        // Scales the alpha saved at the start, not the current one, which would shrink again with
        // each frame.
        c.a = fullAlpha[i] * share;
        labels[i]->SetColor(c);
    }
}

void BonusView::LateUpdate() {
    // The main camera is looked up once, even if none is found; a pop-up without one keeps its
    // rotation.
    if (!_cameraLooked) {
        _camera = Engine::Camera::Main();
        _cameraLooked = true;
    }
    if (Engine::Camera* camera = _camera.Get()) {
        GetTransform()->LookAt(camera->GetTransform()->Position());
    }
}

void TextBonusView::SetLabels(Engine::TextMesh* title) {
    _titleLabel = title;
}

void TextBonusView::Init(const std::string& text) {
    if (_titleLabel) {
        _titleLabel->SetText(text);
    }
}

std::vector<Engine::TextMesh*> TextBonusView::Labels() const {
    return Live({&_titleLabel});
}

void GemsBonusView::SetLabels(Engine::TextMesh* title, Engine::TextMesh* gemsCount) {
    _titleLabel = title;
    _gemsCountLabel = gemsCount;
}

void GemsBonusView::Init(int gemsAmount, const std::string& text) {
    if (_titleLabel) {
        _titleLabel->SetText(text);
    }
    if (_gemsCountLabel) {
        _gemsCountLabel->SetText("+" + std::to_string(gemsAmount));
    }
}

std::vector<Engine::TextMesh*> GemsBonusView::Labels() const {
    return Live({&_titleLabel, &_gemsCountLabel});
}

}  // namespace Brisko::UI::Bonuses
