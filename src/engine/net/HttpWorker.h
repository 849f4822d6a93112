#pragma once
// The HTTP client's one background thread: runs every transfer on a libcurl multi handle and queues the
// finished ones back. Only this thread touches the transfers' curl handles.

#include "engine/net/HttpResponse.h"
#include "engine/net/HttpSettings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

class HttpWorker {
public:
    struct Request {
        uint64_t id = 0;
        std::string url;
        bool plainHttp = false;
        bool post = false;
        std::string body;
        std::vector<std::string> headers;  // "Name: value"
    };
    struct Completion {
        uint64_t id = 0;
        HttpResponse response;
    };

    explicit HttpWorker(HttpSettings settings);
    // Stops the thread and drops every transfer still running.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // False when the thread could not be started (the request is then not taken).
    bool IsRunning() const { return _multi != nullptr; }
    void Submit(Request request);
    void Cancel(uint64_t id);
    // Queues a completion that needs no transfer (a refused request), keeping completion order.
    void Post(Completion completion);
    std::vector<Completion> TakeCompletions();

private:
    struct Transfer;
    void Run();
    std::unique_ptr<Transfer> Start(Request request);
    HttpResponse Finish(Transfer& transfer, int result);

    const HttpSettings _settings;
    void* _multi = nullptr;  // CURLM*

    std::mutex _mutex;
    bool _stopping = false;
    std::vector<Request> _incoming;
    std::unordered_set<uint64_t> _cancels;
    std::vector<Completion> _completions;

    // Worker thread only.
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> _active;
    std::thread _thread;
};

}  // namespace Engine
