#pragma once
// How canvas units map to screen pixels. "Scale with screen size" makes a layout authored for a reference
// resolution (a 1080x1920 phone) fill any window the same way, matching its width, its height, or a
// blend of both in log space.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _scaleMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    // 0: match the width, 1: match the height.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = Clamp01(match); }
    // A screen narrower than the reference's aspect (a tall phone) still gets the whole reference width:
    // rows authored for it fit, and the extra height goes to what stretches.
    bool KeepsReferenceWidth() const { return _keepReferenceWidth; }
    void SetKeepReferenceWidth(bool keep) { _keepReferenceWidth = keep; }
    // Pixels per canvas unit in the constant mode.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }

    // Pixels per canvas unit for a screen of this size (always positive and finite).
    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
    bool _keepReferenceWidth = false;
    float _scaleFactor = 1;
};

}  // namespace Engine
