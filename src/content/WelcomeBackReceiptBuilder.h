#pragma once
// Builds the welcome-back popup's receipt (data/ui/extras.json "receipt"): rows of what the waiting amount
// is made of, in a white card, and a note under it.

#include "content/ExtrasLayout.h"
#include "content/Theme.h"
#include "ui/popups/WelcomeBackPopupView.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::Content {

class WelcomeBackReceiptBuilder {
public:
    // The card's height with its note, for the sheet around it.
    static float Height(const WelcomeBackReceiptLayout& layout);
    // Under `sheet`, its top `top` below the sheet's top, `width` wide.
    static UI::Popups::WelcomeBackPopupView::Receipt Build(Engine::RectTransform* sheet, const Theme& theme,
                                                           float top, float width,
                                                           const WelcomeBackReceiptLayout& layout);
};

}  // namespace Brisko::Content
