/*
 * Binds one row to an investment and refreshes it at two speeds. UpdateView redraws level, incomes
 * and price when the item is set or a level is bought, while CheckBuyState touches only the button
 * and the tag and is repeated by a routine, as what the player can afford changes without the row
 * being told. That routine is started on the shared RoutineRunner and uses this row, so it has to
 * be stopped when the row is disabled or destroyed. It can start before Init, which is why
 * CheckBuyState accepts a row with no item.
 */
#include "ui/popups/InvestItemView.h"

#include "core/Helpers.h"
#include "core/Price.h"
#include "core/RoutineRunner.h"
#include "economy/BestValue.h"
#include "economy/InvestmentItem.h"
#include "economy/PassiveEarningController.h"
#include "engine/ui/Sprites.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

namespace {

using Game::Logic::PassiveEarning::PassiveEarningController;

void SetText(const Engine::Ref<Engine::UI::Text>& label, std::string text) {
    if (Engine::UI::Text* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

// Takes null, so callers can pass the result of Get() straight on. References to a GameObject come
// through here, while references to components use the overload below.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

template <class T>
void SetActive(const Engine::Ref<T>& component, bool active) {
    if (T* target = component.Get()) {
        SetActive(target->GetGameObject(), active);
    }
}

// Incomes are authored as floats; they are shown as the Decimal the money arithmetic uses.
std::string Income(float coinsPerSecond) {
    return Utils::Helpers::FormatRate(Engine::Decimal::FromFloat(coinsPerSecond));
}

}  // namespace

void InvestItemView::Init(const Game::Logic::PassiveEarning::InvestmentItem& investmentItem) {
    // Stored before UpdateView runs, because CheckBuyState at its end reads the member and not the
    // argument.
    _investmentItem = &investmentItem;
    // The whole of the item's picture; one the content does not have keeps the template's.
    if (Engine::UI::Image* image = _parts.investImage.Get();
        image != nullptr && !investmentItem.image.empty() && Engine::UI::Sprites::Has(investmentItem.image)) {
        if (Engine::UI::Sprite sprite =
                Utils::Helpers::CreateSprite(Engine::UI::Sprites::Get(investmentItem.image));
            sprite.Valid()) {
            image->SetSprite(std::move(sprite));
        }
    }
    SetText(_parts.nameLabel, investmentItem.title);
    if (Engine::UI::Slider* slider = _parts.slider.Get()) {
        slider->SetWholeNumbers(true);
        // Only the lower end is set here; UpdateView replaces the upper end with the number of
        // levels.
        slider->SetRange(0, slider->MaxValue());
        slider->SetInteractable(false);
    }
    UpdateView(investmentItem);
}

void InvestItemView::UpdateView(const Game::Logic::PassiveEarning::InvestmentItem& item) {
    const PassiveEarningController& controller = PassiveEarningController::Instance();
    const int current = controller.GetCurrentLevel(item);
    const int count = controller.GetLevelsCount(item);
    if (Engine::UI::Slider* slider = _parts.slider.Get()) {
        // The range goes first so that the value is placed on the new scale: level 3 of 10 fills
        // three tenths of the bar.
        slider->SetRange(0, static_cast<float>(count));
        slider->SetValueWithoutNotify(static_cast<float>(current));
    }
    SetText(_parts.currentIncomeLabel, Income(controller.GetEarningSpeed(item)));
    if (controller.IsNextLevelExists(item)) {
        SetActive(_parts.nextIncomeContainer.Get(), true);
        SetText(_parts.nextIncomeLabel, Income(controller.GetNextEraningSpeed(item)));
    } else {
        SetActive(_parts.nextIncomeContainer.Get(), false);
    }
    Game::Logic::Currencies::Price price;
    // The price is read only if the call succeeds; with no next level the label falls back to 0.
    SetText(_parts.costLabel, controller.TryGetNextLevelPrice(item, price)
                                  ? Utils::Helpers::FormatAmount(price.Amount())
                                  : "0");
    SetText(_parts.sliderProgressLabel, fmt::format("{0}/{1}", current, count));
    const bool done = controller.AllLevelsOpened(item);
    SetActive(_parts.doneImage, done);
    SetActive(_parts.buyButton, !done);
    // A purchase can change both what is affordable and which investment is the best buy. This row
    // is checked at once; other active rows follow at their own next tick.
    CheckBuyState();
}

void InvestItemView::CheckBuyState() {
    if (Engine::UI::Button* button = _parts.buyButton.Get();
        button != nullptr && _investmentItem != nullptr) {
        button->SetInteractable(PassiveEarningController::Instance().CanBuyNextLevel(*_investmentItem));
    }
    // The tag is decided by comparing addresses, so both sides must point at the same
    // configuration object. The null test keeps a row without an item from matching a null result.
    SetActive(
        _parts.bestValueTag.Get(),
        _investmentItem != nullptr && Game::Logic::PassiveEarning::BestValueInvestment() == _investmentItem);
}

void InvestItemView::BuyButtonClickCallback() {
    // A refused purchase leaves the row as it stands.
    if (_investmentItem != nullptr && PassiveEarningController::Instance().Buy(*_investmentItem)) {
        UpdateView(*_investmentItem);
    }
}

void InvestItemView::OnEnable() {
    if (Engine::UI::Button* button = _parts.buyButton.Get()) {
        Subscribe(button->OnClick, [this] { BuyButtonClickCallback(); });
    }
    // Any earlier routine is ended first, as overwriting its handle would leave it running with
    // nothing to stop it by.
    StopCheckBuyState();
    _checkBuyStateCo = Utils::RoutineRunner::StartRoutine(CheckBuyStateCo());
}

void InvestItemView::OnDisable() {
    StopCheckBuyState();
}

void InvestItemView::OnDestroy() {
    StopCheckBuyState();
}

void InvestItemView::StopCheckBuyState() {
    Utils::RoutineRunner::StopRoutine(_checkBuyStateCo);
    // The handle is emptied so that a second call, such as OnDestroy after OnDisable, does not
    // pass on the old routine again.
    _checkBuyStateCo = {};
}

Engine::Routine<> InvestItemView::CheckBuyStateCo() {
    while (true) {
        // Checking before waiting makes the button and the tag right as soon as the routine first
        // runs, not a second later.
        CheckBuyState();
        co_await Engine::WaitForSeconds{CheckbuyStateIntervalSeconds};
    }
}

}  // namespace Brisko::UI::Popups
