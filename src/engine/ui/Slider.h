#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle that grows from the left and a handle
// at the value. Pressing or dragging on it moves the value to the pointer.

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Event<float> OnValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // The range is kept ordered; the value is clamped into it.
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises OnValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace Engine::UI
