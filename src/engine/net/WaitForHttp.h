#pragma once
// Lets a routine wait for an HTTP request and read its response where it left off:
//
//   Engine::HttpResponse response = co_await Engine::WaitForHttp{http.PostForm(url, fields)};
//
// The routine resumes on the main thread in the routine phase of the frame whose network phase completed the
// request (never inside the frame that started it). A routine stopped while it waits cancels the request, so
// a reply that arrives afterwards is never used.

#include "engine/net/HttpOperation.h"
#include "engine/net/HttpResponse.h"

#include <coroutine>
#include <memory>

namespace Engine {

class WaitForHttp {
public:
    // A null operation (no HTTP client to send with) resumes at once with a Refused response.
    explicit WaitForHttp(std::shared_ptr<HttpOperation> operation);
    ~WaitForHttp();
    WaitForHttp(const WaitForHttp&) = delete;
    WaitForHttp& operator=(const WaitForHttp&) = delete;

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> handle) const;
    HttpResponse await_resume() const;

private:
    std::shared_ptr<HttpOperation> _operation;
};

}  // namespace Engine
