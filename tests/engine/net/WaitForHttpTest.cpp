/*
 * Awaits HTTP operations from routines against a real server on the loopback address. Requests
 * take real time while frames advance only when stepped, so StepUntil keeps doing both until a
 * reply shows up. The fixture starts the server and gives the runtime its client; each test starts
 * WaitFor on an operation and inspects the Waiter it fills. The cases cover a reply in a later
 * frame, an operation already done, a null operation and a stopped routine.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WaitForHttp.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using Engine::HttpClient;
using Engine::HttpResponse;
using Engine::HttpStatus;
using Engine::Routine;
using Engine::Runtime;
using Engine::WaitForHttp;
using Engine::Testing::LoopbackServer;

namespace {

// Steps frames of the headless runtime while real time passes, until the condition holds.
bool StepUntil(Runtime& runtime, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = 10s) {
    // The deadline is measured in real time, whereas each step adds 0.02 s of engine time. The 1
    // ms sleep leaves the network threads time to work, so engine time can run up to about twenty
    // times faster than the clock.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        runtime.Step(0.02);
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// An empty response means the routine has not come back from its wait.
struct Waiter {
    std::optional<HttpResponse> response;
    long long resumedFrame = -1;
    long long startedFrame = -1;
    bool onMainThread = false;
};

// The waiter is held by reference and must outlive the routine. The response is stored last, so
// once it is present the other fields are filled in too.
Routine<> WaitFor(std::shared_ptr<Engine::HttpOperation> operation, Waiter& waiter,
                  std::thread::id mainThread) {
    waiter.startedFrame = Engine::Time::FrameCount();
    HttpResponse response = co_await WaitForHttp{std::move(operation)};
    waiter.resumedFrame = Engine::Time::FrameCount();
    waiter.onMainThread = std::this_thread::get_id() == mainThread;
    waiter.response = std::move(response);
}

class WaitForHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Http().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("got " + request.body, "text/plain");
        });
        _server.Http().Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
            _slowCalls++;
            // Counts this handler as held, which is what WaitHeld sees, and keeps the reply back
            // until Release or for five seconds at most.
            _server.Hold(5s);
            response.set_content("late", "text/plain");
        });
        // Comes after both Post calls, because handlers have to be registered before the server
        // listens.
        ASSERT_TRUE(_server.Start());
        _runtime.SetHttp(std::make_shared<HttpClient>());
    }

    LoopbackServer _server;
    std::atomic<int> _slowCalls{0};
    // Declared last so it goes first: its HTTP client closes the kept-alive connections the server would wait
    // on.
    Runtime _runtime;
};

}  // namespace

// The form field is encoded as get=35, so the echo handler answers "got get=35". The strict frame
// comparison rules out a resume within the frame that began the wait.
TEST_F(WaitForHttpTest, ResumesOnTheMainThreadInALaterFrameWithTheResponse) {
    Waiter waiter;
    _runtime.Step(0.02);
    auto op = _runtime.Http()->PostForm(_server.Url("/echo"), {{"get", "35"}});
    _runtime.Routines().Start(WaitFor(op, waiter, std::this_thread::get_id())).Detach();
    EXPECT_FALSE(waiter.response.has_value());
    ASSERT_TRUE(StepUntil(_runtime, [&] { return waiter.response.has_value(); }));
    EXPECT_EQ(waiter.response->status, HttpStatus::Completed);
    EXPECT_EQ(waiter.response->code, 200);
    EXPECT_EQ(waiter.response->body, "got get=35");
    EXPECT_GT(waiter.resumedFrame, waiter.startedFrame);
    EXPECT_TRUE(waiter.onMainThread);
}

// The operation finishes before any routine waits on it. No step follows Start, so the response
// has to be there by the time Start returns.
TEST_F(WaitForHttpTest, AnOperationThatIsAlreadyDoneResumesAtOnce) {
    auto op = _runtime.Http()->PostForm(_server.Url("/echo"), {{"a", "1"}});
    ASSERT_TRUE(StepUntil(_runtime, [&] { return op->IsDone(); }));
    Waiter waiter;
    _runtime.Routines().Start(WaitFor(op, waiter, std::this_thread::get_id())).Detach();
    ASSERT_TRUE(waiter.response.has_value());
    EXPECT_EQ(waiter.response->body, "got a=1");
}

// A null operation must not leave the routine suspended: it gets a Refused response, which also
// counts as a network error, so callers can handle it like any other failed request.
TEST_F(WaitForHttpTest, NoOperationResumesAtOnceAsRefused) {
    Waiter waiter;
    _runtime.Routines().Start(WaitFor(nullptr, waiter, std::this_thread::get_id())).Detach();
    ASSERT_TRUE(waiter.response.has_value());
    EXPECT_EQ(waiter.response->status, HttpStatus::Refused);
    EXPECT_TRUE(waiter.response->IsNetworkError());
}

// WaitHeld makes sure the request has reached the handler, so the stop hits one that is truly
// under way. The test keeps its own pointer to the operation to read its status afterwards, and no
// frame is stepped first, so the cancellation must take effect within Stop.
TEST_F(WaitForHttpTest, StoppingTheRoutineCancelsTheRequestAndTheReplyIsNeverUsed) {
    Waiter waiter;
    auto op = _runtime.Http()->PostForm(_server.Url("/slow"), {});
    auto handle = _runtime.Routines().Start(WaitFor(op, waiter, std::this_thread::get_id()));
    ASSERT_TRUE(_server.WaitHeld(1));
    handle.Stop();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Response().status, HttpStatus::Cancelled);
    // Released only after the status checks, so the late reply cannot affect them. The 20 frames
    // then give it a chance to reach the waiter, which must stay empty.
    _server.Release();
    _runtime.RunFrames(20, 0.02);
    EXPECT_FALSE(waiter.response.has_value());
}
