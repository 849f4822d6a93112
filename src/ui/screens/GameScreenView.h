#pragma once
// The playing screen over the room: the balances, the taps per second and the coins gained per second, and
// the eight buttons that open the popups through the mediator. Its subscriptions live exactly as long as
// its node is active.

#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/Screen.h"
#include "ui/views/ScreenView.h"

#include <array>
#include <string>

namespace Brisko::UI::Screens {

class GameScreenView : public Views::ScreenView<Views::Screen> {
public:
    static constexpr float EarningSpeedUpdateIntervalSeconds = 1.0f;

    // The game screen starts hidden; the log-in shows it.
    GameScreenView() : ScreenView(false) {}

    Views::Screen Screen() const override { return Views::Screen::Game; }

    // Authoring, before the view is created.
    void SetRoomButton(Engine::UI::Button* button) { _roomButton = button; }
    void SetSkinButton(Engine::UI::Button* button) { _skinButton = button; }
    void SetShopButton(Engine::UI::Button* button) { _shopButton = button; }
    void SetLevelButton(Engine::UI::Button* button) { _levelButton = button; }
    void SetStatisticButton(Engine::UI::Button* button) { _statisticButton = button; }
    void SetCloseButton(Engine::UI::Button* button) { _closeButton = button; }
    void SetInvestButton(Engine::UI::Button* button) { _investButton = button; }
    void SetHscoreButton(Engine::UI::Button* button) { _HscoreButton = button; }
    void SetSettingsButton(Engine::UI::Button* button) { _settingsButton = button; }
    // Opens the goals; `badge` shows while a goal is ready to claim.
    void SetGoalsButton(Engine::UI::Button* button, Engine::GameObject* badge) {
        _goalsButton = button;
        _goalsBadge = badge;
    }
    // Shown while a welcome-back bonus waits, its label `format` with the amount for {0}; opens the sheet.
    void SetWelcomeBackButton(Engine::UI::Button* button, std::string format);
    void SetTapPerSecondLabel(Engine::UI::Text* label) { _tapPerSecondLabel = label; }
    void SetTapCoinsEarningSpeedLabel(Engine::UI::Text* label) { _tapCoinsEarningSpeedLabel = label; }
    void SetTapCoinsLabel(Engine::UI::Text* label) { _tapCoinsLabel = label; }
    void SetGemsLabel(Engine::UI::Text* label) { _gemsLabel = label; }
    void SetGemsRuxoLabel(Engine::UI::Text* label) { _gemsRuxoLabel = label; }
    // The box (the text's parent) that says saving fails, shown while it does.
    void SetSaveNotice(Engine::UI::Text* text) { _saveNotice = text; }
    // Shown while the game plays offline.
    void SetOfflineMark(Engine::GameObject* mark) { _offlineMark = mark; }

    Engine::UI::Button* RoomButton() const { return _roomButton.Get(); }
    Engine::UI::Button* SkinButton() const { return _skinButton.Get(); }
    Engine::UI::Button* ShopButton() const { return _shopButton.Get(); }
    Engine::UI::Button* LevelButton() const { return _levelButton.Get(); }
    Engine::UI::Button* StatisticButton() const { return _statisticButton.Get(); }
    Engine::UI::Button* CloseButton() const { return _closeButton.Get(); }
    Engine::UI::Button* InvestButton() const { return _investButton.Get(); }
    Engine::UI::Button* HscoreButton() const { return _HscoreButton.Get(); }
    Engine::UI::Button* SettingsButton() const { return _settingsButton.Get(); }
    Engine::UI::Button* GoalsButton() const { return _goalsButton.Get(); }
    Engine::GameObject* GoalsBadge() const { return _goalsBadge.Get(); }
    Engine::UI::Button* WelcomeBackButton() const { return _welcomeBackButton.Get(); }
    Engine::UI::Text* TapPerSecondLabel() const { return _tapPerSecondLabel.Get(); }
    Engine::UI::Text* TapCoinsEarningSpeedLabel() const { return _tapCoinsEarningSpeedLabel.Get(); }
    Engine::UI::Text* TapCoinsLabel() const { return _tapCoinsLabel.Get(); }
    Engine::UI::Text* GemsLabel() const { return _gemsLabel.Get(); }
    Engine::UI::Text* GemsRuxoLabel() const { return _gemsRuxoLabel.Get(); }
    Engine::UI::Text* SaveNotice() const { return _saveNotice.Get(); }
    Engine::GameObject* OfflineMark() const { return _offlineMark.Get(); }
    bool IsEarningSpeedRunning() const { return _tapCoinsEarningSpeedUpdateCo.IsRunning(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    void TapCoinsAmountUpdatedCallback(Engine::Decimal amount);
    void GemsAmountUpdatedCallback(Engine::Decimal amount);
    void TapsPerSecondUpdateCallback(int tapsPerSecond);
    void TapBeganCallback();
    void TapEndedCallback();
    void SaveStateChangedCallback(bool saved);
    void ShowOfflineMark(bool offline);
    void WelcomeBackCallback(Engine::Decimal amount);
    void ShowBalances();
    void ShowGoalsBadge();
    // Each screen button opens its popup while the screen is enabled.
    void SubscribeButtons();
    Engine::Routine<> TapCoinsEarningSpeedUpdateCo(float interval);

    static void SetLabel(const Engine::Ref<Engine::UI::Text>& label, std::string text);
    static void SetAmountLabel(const Engine::Ref<Engine::UI::Text>& label, Engine::Decimal amount);

    Engine::Ref<Engine::UI::Button> _roomButton;
    Engine::Ref<Engine::UI::Button> _skinButton;
    Engine::Ref<Engine::UI::Button> _shopButton;
    Engine::Ref<Engine::UI::Button> _levelButton;
    Engine::Ref<Engine::UI::Button> _statisticButton;
    Engine::Ref<Engine::UI::Button> _closeButton;
    Engine::Ref<Engine::UI::Button> _investButton;
    Engine::Ref<Engine::UI::Button> _HscoreButton;
    Engine::Ref<Engine::UI::Button> _settingsButton;
    Engine::Ref<Engine::UI::Button> _goalsButton;
    Engine::Ref<Engine::GameObject> _goalsBadge;
    Engine::Ref<Engine::UI::Button> _welcomeBackButton;
    std::string _welcomeBackFormat;
    Engine::Ref<Engine::UI::Text> _tapPerSecondLabel;
    Engine::Ref<Engine::UI::Text> _tapCoinsEarningSpeedLabel;
    Engine::Ref<Engine::UI::Text> _tapCoinsLabel;
    Engine::Ref<Engine::UI::Text> _gemsLabel;
    Engine::Ref<Engine::UI::Text> _gemsRuxoLabel;
    Engine::Ref<Engine::UI::Text> _saveNotice;
    Engine::Ref<Engine::GameObject> _offlineMark;
    Engine::RoutineHandle _tapCoinsEarningSpeedUpdateCo;
};

}  // namespace Brisko::UI::Screens
