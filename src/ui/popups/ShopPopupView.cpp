/*
 * Makes the item views through a factory once, in Start, and afterwards only shows or hides them
 * as the shop's availability changes. _itemViews joins the two sides: CreateItems fills it with
 * pairs of item data and view, and UpdateItems finds the views there again. Each enabling brings
 * visibility and hint up to date itself, since the events report only later changes, and then
 * starts the balance polling. OnDestroy takes the item objects down with the popup.
 */
#include "ui/popups/ShopPopupView.h"

#include "engine/scene/GameObject.h"
#include "online/OnlineSession.h"
#include "ui/popups/ShopItemFactory.h"
#include "ui/popups/ShopItemView.h"

namespace Brisko::UI::Popups {

using Game::Logic::Shop::ShopController;
using Game::Logic::Shop::ShopItemData;
using Game::Logic::Shop::ShopItems;
using Game::Logic::Shop::ShopPurchase;

ShopItemView* ShopPopupView::ItemView(const ShopItemData& data) const {
    for (const auto& [key, view] : _itemViews) {
        // Items match by address, not by content, so an equal copy of the data finds no view.
        if (key == &data) {
            return view.Get();
        }
    }
    return nullptr;
}

std::vector<ShopItemView*> ShopPopupView::ItemViews() const {
    std::vector<ShopItemView*> views;
    for (const auto& entry : _itemViews) {
        if (ShopItemView* view = entry.second.Get()) {
            views.push_back(view);
        }
    }
    return views;
}

void ShopPopupView::OnAwake() {
    PopupView::OnAwake();
    _itemViews.clear();
}

void ShopPopupView::Start() {
    PopupView::Start();
    CreateItems();
    // An update that ran before the views existed found nothing to switch, so the fresh views get
    // their visibility here.
    UpdateItems(ShopController::Instance().Items());
}

void ShopPopupView::OnEnable() {
    PopupView::OnEnable();
    ShopController& shop = ShopController::Instance();
    UpdateItems(shop.Items());
    Subscribe(shop.OnShopUpdated(), [this](const ShopItems& items) { UpdateItems(items); });
    Subscribe(shop.OnPurchaseChanged(), [this](const ShopPurchase& purchase) { ShowHint(purchase.message); });
    Subscribe(shop.OnBalancesUnread(), [this] { ShowHint(std::string(ShopController::BalanceUnreadText)); });
    const ShopPurchase* latest = shop.LatestPurchase();
    ShowHint(latest != nullptr ? latest->message : std::string());
    // Offline, the hint says why nothing can be bought with tokens; balances are read once the server is
    // back.
    const auto showOffline = [this](bool offline) {
        ShowHint(offline ? std::string(Game::Logic::Online::OnlineSession::ShopOfflineText) : std::string());
        // Being back online reads the balances at once instead of waiting out the rest of the 30
        // seconds.
        if (!offline) {
            ShopController::Instance().RefreshBalances();
        }
    };
    Subscribe(Game::Logic::Online::OnlineSession::OnOfflineChanged(), showOffline);
    // The event reports changes only, so a popup opened while already offline applies that state
    // itself. This comes after the purchase message above and replaces it.
    if (Game::Logic::Online::OnlineSession::Offline()) {
        showOffline(true);
    }
    StartRoutine(RefreshBalancesCo()).Detach();
}

Engine::Routine<> ShopPopupView::RefreshBalancesCo() {
    while (true) {
        ShopController::Instance().RefreshBalances();
        co_await Engine::WaitForSeconds{BalanceRefreshSeconds};
    }
}

void ShopPopupView::OnDestroy() {
    for (const auto& entry : _itemViews) {
        if (ShopItemView* view = entry.second.Get()) {
            Engine::GameObject::Destroy(view->GetGameObject());
        }
    }
    _itemViews.clear();
    PopupView::OnDestroy();
}

void ShopPopupView::CreateItems() {
    ShopItemFactory* factory = ShopItemFactory::Instance();
    if (factory == nullptr) {
        return;
    }
    for (const auto& [data, state] : ShopController::Instance().Items()) {
        if (data == nullptr) {
            continue;
        }
        // An item the factory makes no view for is skipped; ItemView then returns nullptr for it
        // and UpdateItems passes over it.
        if (ShopItemView* view = factory->Create(data->ItemViewType())) {
            view->SetData(data);
            _itemViews.emplace_back(data.get(), view);
        }
    }
}

void ShopPopupView::UpdateItems(const ShopItems& items) {
    for (const auto& [data, state] : items) {
        if (data == nullptr) {
            continue;
        }
        if (ShopItemView* view = ItemView(*data)) {
            if (state.isAvailable) {
                view->SetVisible();
            } else {
                view->SetInvisible();
            }
        }
    }
}

void ShopPopupView::ShowHint(const std::string& text) {
    if (Engine::UI::Text* label = _hintLabel.Get()) {
        label->SetText(text);
        // An empty text hides the label's whole object, so no blank hint remains.
        label->GetGameObject()->SetActive(!text.empty());
    }
}

}  // namespace Brisko::UI::Popups
