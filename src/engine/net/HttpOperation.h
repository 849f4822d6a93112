#pragma once
// One HTTP request as its caller sees it. Everything here runs on the main thread: the operation turns done
// only inside HttpClient::DispatchCompletions (or at once on Cancel), never behind the game's back.

#include "engine/net/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class HttpClient;

class HttpOperation {
    struct Key {
        explicit Key() = default;
    };

public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpOperation(Key, HttpClient* client, uint64_t id);
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    bool IsDone() const { return _done; }
    // Status Pending until done.
    const HttpResponse& Response() const { return _response; }
    // Runs when the operation completes (in DispatchCompletions); at once when it is already done and was not
    // cancelled. Several callbacks run in the order they were added.
    void OnCompleted(Callback callback);
    // Gives up on the request: the operation is done at once with status Cancelled and its callbacks are
    // dropped without running, so a caller that is going away is never called back. No-op when done.
    void Cancel();

private:
    friend class HttpClient;
    void Complete(HttpResponse response);
    void MarkCancelled();

    HttpClient* _client;
    uint64_t _id;
    bool _done = false;
    bool _cancelled = false;
    HttpResponse _response;
    std::vector<Callback> _callbacks;
};

}  // namespace Engine
