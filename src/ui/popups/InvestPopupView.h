#pragma once
// The invest popup: one row per configured investment, in the configuration's order, built on the first
// frame after the popup is first shown and kept for as long as the popup lives.

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <map>
#include <string>

namespace Brisko::Game::Logic::PassiveEarning {
class InvestmentItem;
class InvestmentsConfig;
}  // namespace Brisko::Game::Logic::PassiveEarning

namespace Brisko::UI::Popups {

class InvestItemView;

class InvestPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    InvestPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Invest; }

    // Authoring, before the view is created: the prefab of a row (an InvestItemView at its root) and where
    // the rows go.
    void SetInvestItemPrefab(std::string prefab) { _investItemPrefab = std::move(prefab); }
    void SetInvestItemsContent(Engine::RectTransform* content) { _investItemsContent = content; }

    // The rows by investment, in no particular order (empty until the first shown frame).
    const std::map<const Game::Logic::PassiveEarning::InvestmentItem*, InvestItemView*>& Items() const {
        return _items;
    }

protected:
    void Start() override;

private:
    std::string _investItemPrefab;
    Engine::Ref<Engine::RectTransform> _investItemsContent;
    const Game::Logic::PassiveEarning::InvestmentsConfig* _investmentsConfig = nullptr;
    std::map<const Game::Logic::PassiveEarning::InvestmentItem*, InvestItemView*> _items;
};

}  // namespace Brisko::UI::Popups
