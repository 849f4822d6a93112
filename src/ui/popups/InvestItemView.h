#pragma once
// One row of the invest popup: an investment's picture and title, its level as a progress bar and a counter,
// the income now and after the next level, and the button that buys the next level. While the row is
// active its buy button is enabled exactly when the next level can be paid, and its "best value" tag shown
// exactly when its next level is the best buy, checked every second.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Brisko::Game::Logic::PassiveEarning {
class InvestmentItem;
}

namespace Brisko::UI::Popups {

class InvestItemView : public Engine::Component {
public:
    static constexpr float CheckbuyStateIntervalSeconds = 1.0f;

    // Authoring, before the component is created.
    struct Parts {
        Engine::Ref<Engine::UI::Image> investImage;
        Engine::Ref<Engine::UI::Image> doneImage;
        Engine::Ref<Engine::UI::Text> nameLabel;
        Engine::Ref<Engine::UI::Slider> slider;
        Engine::Ref<Engine::UI::Text> sliderProgressLabel;
        Engine::Ref<Engine::UI::Button> buyButton;
        Engine::Ref<Engine::UI::Text> costLabel;
        Engine::Ref<Engine::GameObject> nextIncomeContainer;
        Engine::Ref<Engine::UI::Text> currentIncomeLabel;
        Engine::Ref<Engine::UI::Text> nextIncomeLabel;
        // Shown on the row whose next level pays its price back soonest.
        Engine::Ref<Engine::GameObject> bestValueTag;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // Shows the investment; it must outlive the row (the configuration does).
    void Init(const Game::Logic::PassiveEarning::InvestmentItem& investmentItem);
    const Game::Logic::PassiveEarning::InvestmentItem* InvestmentItem() const { return _investmentItem; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateView(const Game::Logic::PassiveEarning::InvestmentItem& item);
    void CheckBuyState();
    void BuyButtonClickCallback();
    void StopCheckBuyState();
    Engine::Routine<> CheckBuyStateCo();

    Parts _parts;
    const Game::Logic::PassiveEarning::InvestmentItem* _investmentItem = nullptr;
    Engine::RoutineHandle _checkBuyStateCo;
};

}  // namespace Brisko::UI::Popups
