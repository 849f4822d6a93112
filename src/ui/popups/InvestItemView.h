#pragma once
// One row of the invest popup: an investment's picture and title, its level as a progress bar and a counter,
// the income now and after the next level, and the button that buys the next level. While the row is
// active its buy button is enabled exactly when the next level can be paid, checked every second.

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
        Engine::UI::Image* investImage = nullptr;
        Engine::UI::Image* doneImage = nullptr;
        Engine::UI::Text* nameLabel = nullptr;
        Engine::UI::Slider* slider = nullptr;
        Engine::UI::Text* sliderProgressLabel = nullptr;
        Engine::UI::Button* buyButton = nullptr;
        Engine::UI::Text* costLabel = nullptr;
        Engine::GameObject* nextIncomeContainer = nullptr;
        Engine::UI::Text* currentIncomeLabel = nullptr;
        Engine::UI::Text* nextIncomeLabel = nullptr;
    };
    void SetParts(const Parts& parts);

    // Shows the investment; it must outlive the row (the configuration does).
    void Init(const Game::Logic::PassiveEarning::InvestmentItem& investmentItem);
    const Game::Logic::PassiveEarning::InvestmentItem* InvestmentItem() const { return _investmentItem; }

    Engine::UI::Image* DoneImage() const { return _doneImage.Get(); }
    Engine::UI::Text* NameLabel() const { return _nameLabel.Get(); }
    Engine::UI::Slider* ProgressBar() const { return _slider.Get(); }
    Engine::UI::Text* SliderProgressLabel() const { return _sliderProgressLabel.Get(); }
    Engine::UI::Button* BuyButton() const { return _buyButton.Get(); }
    Engine::UI::Text* CostLabel() const { return _costLabel.Get(); }
    Engine::GameObject* NextIncomeContainer() const { return _nextIncomeContainer.Get(); }
    Engine::UI::Text* CurrentIncomeLabel() const { return _currentIncomeLabel.Get(); }
    Engine::UI::Text* NextIncomeLabel() const { return _nextIncomeLabel.Get(); }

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

    Engine::Ref<Engine::UI::Image> _investImage;
    Engine::Ref<Engine::UI::Image> _doneImage;
    Engine::Ref<Engine::UI::Text> _nameLabel;
    Engine::Ref<Engine::UI::Slider> _slider;
    Engine::Ref<Engine::UI::Text> _sliderProgressLabel;
    Engine::Ref<Engine::UI::Button> _buyButton;
    Engine::Ref<Engine::UI::Text> _costLabel;
    Engine::Ref<Engine::GameObject> _nextIncomeContainer;
    Engine::Ref<Engine::UI::Text> _currentIncomeLabel;
    Engine::Ref<Engine::UI::Text> _nextIncomeLabel;
    const Game::Logic::PassiveEarning::InvestmentItem* _investmentItem = nullptr;
    Engine::RoutineHandle _checkBuyStateCo;
    Engine::ListenerId _buyListener = 0;
};

}  // namespace Brisko::UI::Popups
