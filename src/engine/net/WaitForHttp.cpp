#include "engine/net/WaitForHttp.h"

#include "engine/routine/Routine.h"

namespace Engine {

WaitForHttp::WaitForHttp(std::shared_ptr<HttpOperation> operation) : _operation(std::move(operation)) {}

WaitForHttp::~WaitForHttp() {
    // Still running here means the waiting routine was stopped: nobody is left to read the reply.
    if (_operation && !_operation->IsDone()) {
        _operation->Cancel();
    }
}

bool WaitForHttp::await_ready() const {
    return !_operation || _operation->IsDone();
}

void WaitForHttp::await_suspend(std::coroutine_handle<> handle) const {
    std::shared_ptr<HttpOperation> operation = _operation;
    WaitUntil{[operation] { return operation->IsDone(); }}.await_suspend(handle);
}

HttpResponse WaitForHttp::await_resume() const {
    if (!_operation) {
        HttpResponse refused;
        refused.status = HttpStatus::Refused;
        refused.error = "no HTTP client";
        return refused;
    }
    return _operation->Response();
}

}  // namespace Engine
