#pragma once
// Tells a returning player what the room earned while the game was closed, with a receipt of what the
// amount is made of; the claim button pays it out, the doubled claim pays twice as much, and either closes
// the popup. Closing it otherwise leaves the bonus unclaimed.

#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisko::UI::Popups {

class WelcomeBackPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    // One line of the receipt: what it pays for and how much.
    struct ReceiptRow {
        Engine::Ref<Engine::GameObject> row;
        Engine::Ref<Engine::UI::Text> caption;
        Engine::Ref<Engine::UI::Text> amount;
    };
    struct ReceiptTexts {
        std::string timeBonus = "Time bonus";
        std::string earlier = "Waiting from before";
        std::string others = "Other investments";
        std::string endedBoosts = "Ran out while away: {0}";
        std::string limit = "Investments earn for {0} at most; you were away {1}";
        // Boost type name -> shown name.
        std::vector<std::pair<std::string, std::string>> boostNames;
    };
    struct Receipt {
        std::vector<ReceiptRow> rows;
        Engine::Ref<Engine::UI::Text> note;
        ReceiptTexts texts;
    };

    WelcomeBackPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::WelcomeBack; }

    // Authoring, before the view is created.
    void SetEarnLabel(Engine::UI::Text* label) { _earnLabel = label; }
    void SetClaimButton(Engine::UI::Button* button) { _claimButton = button; }
    void SetGetDoubleButton(Engine::UI::Button* button) { _getDoubleButton = button; }
    void SetReceipt(Receipt receipt) { _receipt = std::move(receipt); }
    const Receipt& GetReceipt() const { return _receipt; }
    Engine::UI::Text* EarnLabel() const { return _earnLabel.Get(); }
    Engine::UI::Button* ClaimButton() const { return _claimButton.Get(); }
    Engine::UI::Button* GetDoubleButton() const { return _getDoubleButton.Get(); }

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    void ClaimClickCallback();
    void ShowReceipt();
    void OnGetDoubleClickedCallback();

    Engine::Ref<Engine::UI::Text> _earnLabel;
    Engine::Ref<Engine::UI::Button> _claimButton;
    Engine::Ref<Engine::UI::Button> _getDoubleButton;
    Receipt _receipt;
};

}  // namespace Brisko::UI::Popups
