#include "economy/Boost.h"

#include "core/RoutineRunner.h"
#include "economy/EmptyBoost.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Game::Logic::Boosts {

namespace {

struct EmptyBoostSlot {
    std::shared_ptr<Boost> boost = std::make_shared<EmptyBoost>(std::make_shared<BoostInfo>());
};

}  // namespace

Boost::Boost(std::shared_ptr<BoostInfo> data)
    : _data(data ? std::move(data) : std::make_shared<BoostInfo>()) {}

Boost::~Boost() = default;

const std::shared_ptr<Boost>& Boost::Empty() {
    return Engine::RuntimeLocal<EmptyBoostSlot>().boost;
}

void Boost::Activate() {
    if (_data->DurationType() != BoostDurationType::TimeLimit) {
        return;
    }
    // A loaded boost keeps the end time fixed at its first activation, so its clock ran while the game was
    // closed.
    if (!_data->HasStarted()) {
        _data->SetEndDateTime(Engine::DateTime::Now().AddHours(static_cast<double>(_data->DurationHours())));
        _data->SetHasStarted(true);
    }
    StopTick();
    _tickCo = Utils::RoutineRunner::StartRoutine(TickCo(shared_from_this()));
}

void Boost::Deactivate() {
    StopTick();
}

void Boost::StopTick() {
    Utils::RoutineRunner::StopRoutine(_tickCo);
    _tickCo = {};
}

bool Boost::IsValid() const {
    return Engine::DateTime::Now() < _data->EndDateTime();
}

Engine::Routine<> Boost::TickCo(std::shared_ptr<Boost> self) {
    while (self->IsValid()) {
        co_await Engine::WaitForSeconds{UpdateInterval};
        const Engine::TimeSpan left = self->_data->EndDateTime() - Engine::DateTime::Now();
        self->_timeLeft = left.Ticks() < 0 ? Engine::TimeSpan() : left;
    }
    // The routine is ending on its own: let go of the handle first, so Deactivate does not stop (and
    // destroy) the frame that is running it.
    self->_tickCo.Detach();
    self->_finished = true;
    self->_onFinished.Invoke(self.get());
    self->Deactivate();
}

}  // namespace Brisko::Game::Logic::Boosts
