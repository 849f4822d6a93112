/*
 * Keeps the game screen's labels, badges and buttons in step with the wallet, the tap space and
 * the other controllers. OnEnable subscribes to their change events and reads several current
 * values by hand, while Start fills in the balances. A coroutine started in OnEnable samples the
 * wallet to work out the earning rate and refreshes the goals badge on the way. Button presses go
 * through one table that pairs a button with a mediator method. A widget that was not set is
 * skipped, so its updates are simply dropped.
 */
#include "ui/screens/GameScreenView.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/PlayerSettings.h"
#include "core/Wallet.h"
#include "economy/GoalsController.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/base/Log.h"
#include "online/OnlineSession.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"
#include "ui/views/UIMediator.h"

#include <string>

namespace Brisko::UI::Screens {

namespace {

using Game::Logic::Currencies::Wallet;
using Game::Logic::Touch::GameTouchSpace;
using Game::Logic::Touch::TouchEarningController;
using Game::Logic::Touch::TouchEarningState;
using Game::Logic::WelcomeBack::WelcomeBackBonusController;

// Asked anew at every tap event and not cached, so a change of state between two events counts
// from the next one.
bool IsHoldState() {
    return TouchEarningController::Instance().State() == TouchEarningState::Hold;
}

// The mediator of the scene, or nullptr (logged): a button pressed without one does nothing.
Views::UIMediator* Mediator() {
    Views::UIMediator* mediator = Views::UIMediator::Instance();
    if (mediator == nullptr) {
        Engine::Log::Error("GameScreenView: no UIMediator to open a popup");
    }
    return mediator;
}

}  // namespace

void GameScreenView::SetLabel(const Engine::Ref<Engine::UI::Text>& label, std::string text) {
    if (Engine::UI::Text* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

void GameScreenView::SetAmountLabel(const Engine::Ref<Engine::UI::Text>& label, Engine::Decimal amount) {
    SetLabel(label, Utils::Helpers::FormatAmount(amount));
}

// The format has to be stored before the callback runs, because the callback reads it. The default
// Decimal passed here is not greater than itself, so the button starts hidden until OnEnable
// brings the real amount.
void GameScreenView::SetWelcomeBackButton(Engine::UI::Button* button, std::string format) {
    _welcomeBackButton = button;
    _welcomeBackFormat = std::move(format);
    WelcomeBackCallback(Engine::Decimal());
}

void GameScreenView::OnEnable() {
    ScreenView::OnEnable();
    // Before the main scene's work area exists nobody has tapped yet.
    const GameTouchSpace* touchSpace = GameTouchSpace::Instance();
    SetLabel(_tapPerSecondLabel, std::to_string(touchSpace != nullptr ? touchSpace->TapsPerSecond() : 0));

    Subscribe(Wallet::OnTapCoinsAmountUpdated(),
              [this](Engine::Decimal v) { TapCoinsAmountUpdatedCallback(v); });
    Subscribe(Wallet::OnGemsAmountUpdated(), [this](Engine::Decimal v) { GemsAmountUpdatedCallback(v); });
    Subscribe(GameTouchSpace::OnTapsPerSecondUpdate(), [this](int n) { TapsPerSecondUpdateCallback(n); });
    Subscribe(GameTouchSpace::OnTapBegan(), [this] { TapBeganCallback(); });
    Subscribe(GameTouchSpace::OnTapEnded(), [this] { TapEndedCallback(); });
    auto& welcomeBack = WelcomeBackBonusController::Instance();
    Subscribe(welcomeBack.OnTapCoinsChanged(), [this](Engine::Decimal v) { WelcomeBackCallback(v); });
    // Shows the amount already waiting, without needing a change event first.
    WelcomeBackCallback(welcomeBack.GetTapCoins());
    Subscribe(Game::Logic::Storage::DataStorage::OnSaveStateChanged(),
              [this](bool saved) { SaveStateChangedCallback(saved); });
    SaveStateChangedCallback(Game::Logic::Storage::DataStorage::IsSaved());
    Subscribe(Game::Logic::Online::OnlineSession::OnOfflineChanged(),
              [this](bool offline) { ShowOfflineMark(offline); });
    ShowOfflineMark(Game::Logic::Online::OnlineSession::Offline());
    SubscribeButtons();
    // A new number notation shows at once.
    Subscribe(Game::Logic::Settings::PlayerSettings::OnChanged(), [this] { ShowBalances(); });
    Subscribe(Game::Logic::Goals::GoalsController::Instance().OnClaimed(), [this] { ShowGoalsBadge(); });
    ShowGoalsBadge();

    // A handle left from an earlier run is stopped before it is overwritten: afterwards nothing
    // here could stop that loop, and two loops would write the same label.
    StopRoutine(_tapCoinsEarningSpeedUpdateCo);
    _tapCoinsEarningSpeedUpdateCo =
        StartRoutine(TapCoinsEarningSpeedUpdateCo(EarningSpeedUpdateIntervalSeconds));
}

void GameScreenView::Start() {
    ScreenView::Start();
    ShowBalances();
}

// Runs on enable, after a claim and on every pass of the earning-speed loop. The loop is what
// catches a goal that becomes ready while the screen is up, since nothing here subscribes to that
// moment.
void GameScreenView::ShowGoalsBadge() {
    if (Engine::GameObject* badge = _goalsBadge.Get()) {
        badge->SetActive(Game::Logic::Goals::GoalsController::Instance().ReadyCount() > 0);
    }
}

// Reads the wallet itself and not an event's value, so it can be called whenever the texts must be
// formatted again.
void GameScreenView::ShowBalances() {
    SetAmountLabel(_tapCoinsLabel, Wallet::TapCoins());
    SetAmountLabel(_gemsLabel, Wallet::Gems());
    SetAmountLabel(_gemsRuxoLabel, Wallet::GemsRuxo());
}

void GameScreenView::OnVisibilityStateChanged(bool visible) {
    ScreenView::OnVisibilityStateChanged(visible);
    // The popup comes up every time the screen turns visible while a bonus is available, not just
    // the first time.
    if (visible && WelcomeBackBonusController::Instance().IsAvailable()) {
        if (Views::UIMediator* mediator = Mediator()) {
            mediator->OpenWelcomeBackPopup();
        }
    }
}

void GameScreenView::OnDisable() {
    StopRoutine(_tapCoinsEarningSpeedUpdateCo);
    _tapCoinsEarningSpeedUpdateCo = {};
    ScreenView::OnDisable();
}

void GameScreenView::SaveStateChangedCallback(bool saved) {
    if (Engine::UI::Text* text = _saveNotice.Get()) {
        text->SetText(Game::Logic::Storage::DataStorage::CannotSaveNotice);
        // The parent is switched, not the text, so the whole box goes with it; the text must
        // therefore sit under a parent object.
        text->GetGameObject()->Parent()->SetActive(!saved);
    }
}

void GameScreenView::ShowOfflineMark(bool offline) {
    if (Engine::GameObject* mark = _offlineMark.Get()) {
        mark->SetActive(offline);
    }
}

void GameScreenView::SubscribeButtons() {
    using Open = void (Views::UIMediator::*)();
    // The size must equal the number of rows. Spare entries would hold null pointers that the loop
    // below dereferences, and extra rows do not compile.
    const std::array<std::pair<const Engine::Ref<Engine::UI::Button>*, Open>, 11> buttons{{
        {&_roomButton, &Views::UIMediator::OpenRoomPopup},
        {&_shopButton, &Views::UIMediator::OpenShopPopup},
        {&_skinButton, &Views::UIMediator::OpenSkinsPopup},
        {&_levelButton, &Views::UIMediator::OpenLevelPopup},
        {&_statisticButton, &Views::UIMediator::OpenStatisticPopup},
        {&_closeButton, &Views::UIMediator::OpenStatisticPopup},
        {&_investButton, &Views::UIMediator::OpenInvestPopup},
        {&_HscoreButton, &Views::UIMediator::OpenHScorePopup},
        {&_welcomeBackButton, &Views::UIMediator::OpenWelcomeBackPopup},
        {&_settingsButton, &Views::UIMediator::OpenSettingsPopup},
        {&_goalsButton, &Views::UIMediator::OpenGoalsPopup},
    }};
    for (const auto& [ref, open] : buttons) {
        if (Engine::UI::Button* button = ref->Get()) {
            // Captures the method pointer by value, because the table is gone by the time of a
            // click. The mediator is looked up at the click, so it need not exist yet when the
            // screen is enabled.
            Subscribe(button->OnClick, [open] {
                if (Views::UIMediator* mediator = Mediator()) {
                    (mediator->*open)();
                }
            });
        }
    }
}

void GameScreenView::TapCoinsAmountUpdatedCallback(Engine::Decimal amount) {
    SetAmountLabel(_tapCoinsLabel, amount);
}

void GameScreenView::GemsAmountUpdatedCallback(Engine::Decimal amount) {
    SetAmountLabel(_gemsLabel, amount);
    // Any token change: the RUXO balance may have moved too.
    SetAmountLabel(_gemsRuxoLabel, Wallet::GemsRuxo());
}

void GameScreenView::WelcomeBackCallback(Engine::Decimal amount) {
    Engine::UI::Button* button = _welcomeBackButton.Get();
    if (button == nullptr) {
        return;
    }
    button->GetGameObject()->SetActive(amount > Engine::Decimal());
    if (auto* label = button->GetGameObject()->GetComponentInChildren<Engine::UI::Text>(true)) {
        // Works on a copy, since the replacement uses up the placeholder and the next amount needs
        // it again. With "Bonus {0}!" and an amount formatted as "250" the label reads "Bonus
        // 250!". Only the first {0} is replaced, and a format without one is shown unchanged.
        std::string text = _welcomeBackFormat;
        if (const size_t at = text.find("{0}"); at != std::string::npos) {
            text.replace(at, 3, Utils::Helpers::FormatAmount(amount));
        }
        label->SetText(std::move(text));
    }
}

void GameScreenView::TapsPerSecondUpdateCallback(int tapsPerSecond) {
    // While holding, the label shows the hold rate the finger earns at instead.
    if (!IsHoldState()) {
        SetLabel(_tapPerSecondLabel, std::to_string(tapsPerSecond));
    }
}

// Outside the hold state the label is left to TapsPerSecondUpdateCallback.
void GameScreenView::TapBeganCallback() {
    if (IsHoldState()) {
        SetLabel(_tapPerSecondLabel,
                 std::to_string(TouchEarningController::Instance().TapsPerHoldPerSecond()));
    }
}

// While holding, TapsPerSecondUpdateCallback writes nothing, so without this the hold rate would
// stay on the label after the finger lifts.
void GameScreenView::TapEndedCallback() {
    if (IsHoldState()) {
        SetLabel(_tapPerSecondLabel, "0");
    }
}

// Loops until its handle is stopped. The interval is also the divisor, so it must not be zero, and
// the first speed appears only after one full interval.
Engine::Routine<> GameScreenView::TapCoinsEarningSpeedUpdateCo(float interval) {
    const Engine::Decimal seconds = Engine::Decimal::FromFloat(interval);
    while (true) {
        // Both samples are taken right after the previous pass ends, with no wait in between, so
        // the measured spans join up and no gain falls between two of them.
        const Engine::Decimal previous = Wallet::TapCoins();
        const Engine::Decimal previousBonuses = Wallet::BonusTapCoinsReceived();
        co_await Engine::WaitForSeconds{interval};
        ShowGoalsBadge();
        // One-off bonuses (a claimed welcome-back bonus, a drone's coins) are not a rate of earning.
        const Engine::Decimal bonuses = Wallet::BonusTapCoinsReceived() - previousBonuses;
        // From 1000 to 1150 coins with 100 of them bonuses in one second gives (1150 - 1000 - 100)
        // / 1 = 50. From 1000 to 900 without bonuses gives -100, which is shown as 0.
        const Engine::Decimal speed = (Wallet::TapCoins() - previous - bonuses) / seconds;
        // A second in which the balance fell (a purchase) shows 0, whatever else was earned in it.
        SetLabel(_tapCoinsEarningSpeedLabel,
                 Utils::Helpers::FormatRate(speed > Engine::Decimal() ? speed : Engine::Decimal()));
    }
}

}  // namespace Brisko::UI::Screens
