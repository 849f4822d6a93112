#pragma once
// Base of every boost. A time-limited boost fixes its end time at its first activation and then checks it
// once a second; when it has passed, the boost raises OnFinished and deactivates itself.

#include "economy/BoostInfo.h"
#include "engine/base/Event.h"
#include "engine/base/TimeSpan.h"
#include "engine/routine/Routine.h"

#include <memory>

namespace Brisko::Game::Logic::Boosts {

class Boost : public std::enable_shared_from_this<Boost> {
public:
    static constexpr double UpdateInterval = 1.0;

    explicit Boost(std::shared_ptr<BoostInfo> data);
    virtual ~Boost();
    Boost(const Boost&) = delete;
    Boost& operator=(const Boost&) = delete;

    // The persisted description this boost changes in place.
    const std::shared_ptr<BoostInfo>& Data() const { return _data; }
    // Updated while a time-limited boost ticks.
    Engine::TimeSpan TimeLeft() const { return _timeLeft; }
    Engine::Event<Boost*>& OnFinished() { return _onFinished; }

    // The object must be owned by a shared_ptr: a ticking boost keeps itself alive until its routine ends.
    virtual void Activate();
    virtual void Deactivate();

    // One shared boost that adds nothing, over a default BoostInfo.
    static const std::shared_ptr<Boost>& Empty();

protected:
    void StopTick();
    // True once the end time was found passed (the boost has raised OnFinished).
    bool HasFinished() const { return _finished; }

private:
    static Engine::Routine<> TickCo(std::shared_ptr<Boost> self);
    bool IsValid() const;

    std::shared_ptr<BoostInfo> _data;
    Engine::TimeSpan _timeLeft;
    Engine::RoutineHandle _tickCo;
    Engine::Event<Boost*> _onFinished;
    bool _finished = false;
};

}  // namespace Brisko::Game::Logic::Boosts
