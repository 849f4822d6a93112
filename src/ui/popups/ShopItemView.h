#pragma once
// One item of the shop popup: its title, description, picture and price with the currency's picture, and a
// buy button that starts the purchase. While shown it checks every second whether the price can be paid.
// While its purchase waits for the game server's confirmation, the item says so and its button checks again.
// While the game plays offline the button is not interactable.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/ShopController.h"
#include "online/ShopItemData.h"
#include "ui/views/View.h"

#include <memory>
#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class ShopItemView : public Views::View {
public:
    static constexpr double CanBuyCheckingInterval = 1.0;
    static constexpr std::string_view WaitingDescription = "Waiting for confirmation.\nTap to check again.";
    static constexpr std::string_view CheckAgainLabel = "Check";

    // Authoring, before the view is created. The labels and the item picture are optional.
    struct Parts {
        Engine::Ref<Engine::UI::Text> titleLabel;
        Engine::Ref<Engine::UI::Text> descriptionLabel;
        Engine::Ref<Engine::UI::Text> priceLabel;
        Engine::Ref<Engine::UI::Image> icon;
        Engine::Ref<Engine::UI::Image> iconCurr;
        Engine::Ref<Engine::UI::Button> buyButton;
        // Currency pictures (sprite names); the second is the pet's.
        std::vector<std::string> currIcons;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // Shows an item, which the shop keeps alive for the run.
    void SetData(std::shared_ptr<const Game::Logic::Shop::ShopItemData> data);

    const Game::Logic::Shop::ShopItemData* Data() const { return _data.get(); }
    bool IsCheckingCanBuy() const { return _canBuyCheckingCo.IsRunning(); }
    // Whether its purchase waits for the game server.
    bool IsWaiting() const { return _waiting; }

protected:
    virtual void InitItem();
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPurchase(const Game::Logic::Shop::ShopPurchase* purchase);
    void CheckBuyButtonInteractable();
    void BuyButtonClickCallback();
    void StopCanBuyChecking();
    Engine::Routine<> CanBuyCheckingCo();

    Parts _parts;
    std::shared_ptr<const Game::Logic::Shop::ShopItemData> _data;
    Engine::RoutineHandle _canBuyCheckingCo;
    bool _waiting = false;
};

}  // namespace Brisko::UI::Popups
