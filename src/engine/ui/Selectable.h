#pragma once
// Base of the interactive widgets: the interactable flag (also switched off by a CanvasGroup above), the
// pressed state (a pointer is down on it and still over it), and how each state looks. Looks either tint
// the target image, or restyle it (face colour, lip, sink, shadow) as the game's chunky buttons do, and
// lower the content (label, icon) with the face.

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

// One state's appearance of a restyled button.
struct SelectableLook {
    Color face = Color::White();
    Color lip = Color::Clear();
    float lipHeight = 0;
    float sink = 0;
    bool shadow = true;
    // The label's colour in this state (alpha 0: leave it).
    Color label = Color::Clear();
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, Looks };
    enum class SelectionState { Normal, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and every CanvasGroup above allows it.
    bool IsInteractable() const;

    Image* TargetImage() const { return _targetImage.Get(); }
    void SetTargetImage(Image* image);
    // Moved down by the look's sink while pressed.
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    Text* Label() const { return _label.Get(); }
    void SetLabel(Text* label) { _label = label; }

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition);
    // Tints used by the ColorTint transition.
    void SetTints(Color normal, Color pressed, Color disabled);
    void SetLooks(const SelectableLook& normal, const SelectableLook& pressed,
                  const SelectableLook& disabled);
    const SelectableLook& Look(SelectionState state) const { return _looks[static_cast<int>(state)]; }

    SelectionState CurrentState() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

    // Applies the look of the current state now (the widget does it each frame anyway).
    void RefreshLook();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyState(SelectionState state);

    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    Ref<Image> _targetImage;
    Ref<RectTransform> _content;
    Ref<Text> _label;
    Transition _transition = Transition::ColorTint;
    Color _tints[3] = {Color::White(), Color(0.78f, 0.78f, 0.78f, 1), Color(0.78f, 0.78f, 0.78f, 0.5f)};
    SelectableLook _looks[3];
    bool _applied = false;
    SelectionState _appliedState = SelectionState::Normal;
    float _appliedSink = 0;
};

}  // namespace Engine::UI
