#pragma once
// The goals: how far each is (from the records that keep the counts), which are ready, and the claim, which
// pays the reward and marks the goal claimed in one action, so a kill keeps both or neither.

#include "core/PlainSingleton.h"
#include "economy/GoalsConfig.h"
#include "economy/GoalsData.h"
#include "engine/base/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::Game::Logic::Goals {

class GoalsController : public Utils::PlainSingleton<GoalsController> {
public:
    GoalsController() = default;

    void Initialize(const GoalsConfig& config);
    void Dispose();

    const GoalsConfig& Config() const { return *_config; }
    // The goal's count now (not above its target).
    std::int64_t Progress(const GoalConfig& goal) const;
    bool IsClaimed(const GoalConfig& goal) const;
    bool IsReady(const GoalConfig& goal) const { return !IsClaimed(goal) && Progress(goal) >= goal.target; }
    // Goals ready to be claimed.
    int ReadyCount() const;
    // Pays the reward once; false (logged) when the goal is not ready or was claimed.
    bool Claim(const std::string& id);
    // After a claim.
    Engine::Event<>& OnClaimed() { return _onClaimed; }

private:
    static const GoalsConfig& Empty();

    const GoalsConfig* _config = &Empty();
    std::shared_ptr<GoalsData> _data;
    Engine::Event<> _onClaimed;
};

}  // namespace Brisko::Game::Logic::Goals
