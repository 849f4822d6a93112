#pragma once
// The shop popup: one view per shop item, made on its first shown frame and kept until it is destroyed;
// only their visibility follows what the shop offers now. Below them, the message of the purchase that
// changed last. While open it has the token balances read when it opens and every 30 seconds.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "online/ShopController.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <utility>
#include <vector>

namespace Brisko::UI::Popups {

class ShopItemView;

class ShopPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    static constexpr double BalanceRefreshSeconds = 30;

    ShopPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Shop; }

    // Authoring, before the view is created: where the shop's message shows (optional).
    void SetHintLabel(Engine::UI::Text* label) { _hintLabel = label; }

    Engine::UI::Text* HintLabel() const { return _hintLabel.Get(); }
    // The view of an item, or nullptr when it has none.
    ShopItemView* ItemView(const Game::Logic::Shop::ShopItemData& data) const;
    // Every item view, in the shop's order.
    std::vector<ShopItemView*> ItemViews() const;

protected:
    void OnAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CreateItems();
    void UpdateItems(const Game::Logic::Shop::ShopItems& items);
    void ShowHint(const std::string& text);
    Engine::Routine<> RefreshBalancesCo();

    Engine::Ref<Engine::UI::Text> _hintLabel;
    std::vector<std::pair<const Game::Logic::Shop::ShopItemData*, Engine::Ref<ShopItemView>>> _itemViews;
};

}  // namespace Brisko::UI::Popups
