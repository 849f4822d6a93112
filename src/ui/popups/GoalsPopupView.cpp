/*
 * Fills the authored rows from the goals configuration by position, so row i shows goal i and its
 * button claims goal i. A claim, the popup becoming visible and the one-second loop all lead to
 * Refresh, which reads the controller again and caches nothing about the goals. A change of
 * progress made elsewhere therefore shows up at the next tick without any event.
 */
#include "ui/popups/GoalsPopupView.h"

#include "core/Helpers.h"
#include "economy/GoalsController.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

using Game::Logic::Goals::GoalConfig;
using Game::Logic::Goals::GoalsController;

void GoalsPopupView::OnEnable() {
    PopupView::OnEnable();
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (Engine::UI::Button* button = _rows[i].claimButton.Get()) {
            // The handler keeps the row's index and looks the goal up when pressed, so a row
            // without a goal claims nothing.
            Subscribe(button->OnClick, [this, i] {
                const auto& goals = GoalsController::Instance().Config().goals;
                if (i < goals.size()) {
                    GoalsController::Instance().Claim(goals[i].id);
                }
                Refresh();
            });
        }
    }
    // An earlier loop is stopped first, so that enabling the popup again does not leave two of
    // them refreshing.
    StopRoutine(_refreshCo);
    _refreshCo = StartRoutine(RefreshCo());
}

void GoalsPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    if (visible) {
        Refresh();
    }
}

Engine::Routine<> GoalsPopupView::RefreshCo() {
    while (true) {
        // The wait comes first because OnVisibilityStateChanged already draws at the moment of
        // showing. While the popup is hidden the loop keeps ticking but skips the work.
        co_await Engine::WaitForSeconds{1.0f};
        if (IsVisible()) {
            Refresh();
        }
    }
}

void GoalsPopupView::Refresh() {
    const GoalsController& goals = GoalsController::Instance();
    const std::vector<GoalConfig>& list = goals.Config().goals;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const Row& row = _rows[i];
        const bool shown = i < list.size();
        if (Engine::GameObject* object = row.row.Get()) {
            object->SetActive(shown);
        }
        // Such a row has no entry in the list, so the lookup below would read past its end.
        if (!shown) {
            continue;
        }
        const GoalConfig& goal = list[i];
        const std::int64_t progress = goals.Progress(goal);
        if (Engine::UI::Text* title = row.title.Get()) {
            title->SetText(goal.title);
        }
        if (Engine::UI::Slider* slider = row.progress.Get()) {
            slider->SetRange(0, 1);
            // Both numbers become floats before the division, since whole numbers would give 0
            // until the target is reached: 3 of 4 fills 0.75 of the bar.
            slider->SetValueWithoutNotify(static_cast<float>(progress) / static_cast<float>(goal.target));
        }
        if (Engine::UI::Text* count = row.count.Get()) {
            count->SetText(fmt::format(
                "{0}/{1}", Utils::Helpers::FormatAmount(Engine::Decimal(static_cast<long long>(progress))),
                Utils::Helpers::FormatAmount(Engine::Decimal(static_cast<long long>(goal.target)))));
        }
        if (Engine::UI::Text* reward = row.reward.Get()) {
            std::string text;
            if (goal.rewardCoins > 0) {
                text = "+" + Utils::Helpers::FormatAmount(
                                 Engine::Decimal(static_cast<long long>(goal.rewardCoins)));
            }
            if (goal.rewardBoost) {
                // The separator appears only after a coin amount: coins and a boost read as the
                // amount, a plus sign and the boost's name, while a boost alone shows just its
                // name.
                text += (text.empty() ? "" : " + ") + goal.rewardBoost->Name();
            }
            reward->SetText(std::move(text));
        }
        if (Engine::UI::Button* button = row.claimButton.Get()) {
            const bool claimed = goals.IsClaimed(goal);
            button->SetInteractable(goals.IsReady(goal));
            if (Engine::UI::Text* label = button->Label()) {
                // A goal not reached yet has the claim text too; only a claimed one changes its
                // label.
                label->SetText(claimed ? _texts.claimed : _texts.claim);
            }
        }
    }
}

}  // namespace Brisko::UI::Popups
