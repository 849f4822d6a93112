#pragma once
// The engine's HTTP client: libcurl's multi interface on one worker thread. Requests return an operation at
// once; DispatchCompletions (the runtime calls it at the start of every frame, on the main thread) completes
// the finished ones and runs their callbacks, so all game logic stays on the main thread.
// TLS is always verified; plain http is allowed only to loopback hosts; redirects are not followed.

#include "engine/net/HttpOperation.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class HttpWorker;

class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();  // stops the worker, cancels what is pending
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpOperation> Get(std::string url,
                                       std::vector<std::pair<std::string, std::string>> headers = {});
    // Every field name and value URL-encoded (curl_easy_escape), in order.
    std::shared_ptr<HttpOperation> PostForm(std::string url,
                                            std::vector<std::pair<std::string, std::string>> fields);
    std::shared_ptr<HttpOperation> PostJson(std::string url, std::string json);
    // Main thread, once per frame: runs the completion callbacks of finished operations, in completion order.
    void DispatchCompletions();
    size_t PendingCount() const { return _pending.size(); }

    const HttpSettings& Settings() const { return _settings; }

private:
    friend class HttpOperation;
    // A non-empty refusal completes the operation as Refused without sending anything.
    std::shared_ptr<HttpOperation> Send(std::string url, bool post, std::string body,
                                        std::vector<std::string> headers, std::string refusal = {});
    void CancelOperation(uint64_t id);
    HttpWorker& Worker();  // started at the first request

    const HttpSettings _settings;
    std::unique_ptr<HttpWorker> _worker;  // null until the first request
    std::unordered_map<uint64_t, std::shared_ptr<HttpOperation>> _pending;
    uint64_t _nextId = 1;
    void* _escaper = nullptr;  // CURL* used for URL-encoding on the main thread, made at the first form
};

}  // namespace Engine
