#pragma once
// Base of every UI component. While enabled it is listed on its RectTransform (so drawing, raycasts and
// layout need no type lookups per frame) and changes mark the canvas layout for a rebuild.
// Derived classes that override OnEnable/OnDisable call the base first.

#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
class CanvasGroup;
class Canvas;
}  // namespace Engine

namespace Engine::UI {

class Graphic;
class ILayoutElement;
class ILayoutController;
class RectMask2D;

class UIBehaviour : public Component {
public:
    RectTransform* GetRectTransform() const;

    // What this component is, for the per-object lists on the RectTransform.
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual ILayoutElement* AsLayoutElement() { return nullptr; }
    virtual ILayoutController* AsLayoutController() { return nullptr; }
    virtual CanvasGroup* AsCanvasGroup() { return nullptr; }
    virtual RectMask2D* AsMask() { return nullptr; }
    virtual Canvas* AsCanvas() { return nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Something that changes sizes changed: rebuild the layout before the next draw.
    void SetLayoutDirty() const;

private:
    RectTransform* _registeredOn = nullptr;
};

}  // namespace Engine::UI
