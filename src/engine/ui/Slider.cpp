/*
 * Maps pointer positions to a value in a range and shows that value by moving the anchors of a
 * fill and a handle. All changes of the value pass through Set, which clamps, stores, updates the
 * visuals and then tells the listeners. Presses and drags meet in UpdateDrag, which turns the
 * pointer into a fraction of the track and hands it to SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine::UI {

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        return;
    }
    _minValue = std::min(minValue, maxValue);
    _maxValue = std::max(minValue, maxValue);
    // Setting the old value again pulls it into the new range: with value 8, SetRange(5, 0) gives
    // 0..5 and value 5, and listeners hear of it.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::ClampValue(float value) const {
    // NaN and both infinities become the minimum, so they never reach the anchors.
    if (!std::isfinite(value)) {
        value = _minValue;
    }
    value = std::clamp(value, _minValue, _maxValue);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    const bool changed = clamped != _value;
    // Stored before the event is raised, so a listener that reads Value() sees the new value.
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) {
        OnValueChanged.Invoke(_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    return _maxValue > _minValue ? (_value - _minValue) / (_maxValue - _minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Lerp(_minValue, _maxValue, Clamp01(std::isfinite(normalized) ? normalized : 0.0f)));
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchors({0, fill->AnchorMin().y}, {t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchors({t, handle->AnchorMin().y}, {t, handle->AnchorMax().y});
    }
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    // The handle moves inside its parent (the handle's slide area), or else the slider itself.
    RectTransform* area = GetRectTransform();
    if (RectTransform* handle = _handleRect.Get();
        handle != nullptr && handle->ParentRectTransform() != nullptr) {
        area = handle->ParentRectTransform();
    } else if (RectTransform* fill = _fillRect.Get();
               fill != nullptr && fill->ParentRectTransform() != nullptr) {
        area = fill->ParentRectTransform();
    }
    if (area == nullptr) {
        return;
    }
    const Rect rect = area->GetRect();
    if (rect.width <= 0) {
        return;
    }
    const Vector2 local = area->ScreenToLocalPoint(screenPoint);
    // With rect.x -100 and width 200, a local x of 50 gives 0.75. Points beyond the ends are
    // clamped by SetNormalizedValue.
    SetNormalizedValue((local.x - rect.x) / rect.width);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData.position);
    }
}

}  // namespace Engine::UI
