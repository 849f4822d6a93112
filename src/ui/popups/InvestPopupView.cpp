/*
 * Creates a row for each investment and hands it its item, keeping plain pointers to both, so the
 * configuration has to outlive the rows.
 */
#include "ui/popups/InvestPopupView.h"

#include "economy/InvestmentsConfig.h"
#include "economy/PassiveEarningController.h"
#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/InvestItemView.h"

namespace Brisko::UI::Popups {

void InvestPopupView::Start() {
    PopupView::Start();
    _items.clear();
    _investmentsConfig = &Game::Logic::PassiveEarning::PassiveEarningController::Instance().Investments();
    for (const auto& item : _investmentsConfig->ItemsData()) {
        Engine::GameObject* row = Engine::Prefabs::Instantiate(_investItemPrefab, _investItemsContent.Get());
        InvestItemView* view = row != nullptr ? row->GetComponent<InvestItemView>() : nullptr;
        if (view == nullptr) {
            Engine::Log::ErrorFormat("InvestPopupView: the row prefab \"{0}\" has no InvestItemView",
                                     _investItemPrefab);
            // A prefab without the component still produced an object, which would otherwise stay
            // in the list as an unfilled row. The remaining investments still get theirs.
            if (row != nullptr) {
                Engine::GameObject::Destroy(row);
            }
            continue;
        }
        _items.emplace(item.get(), view);
        view->Init(*item);
    }
}

}  // namespace Brisko::UI::Popups
