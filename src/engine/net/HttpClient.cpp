/*
 * Turns GET, form and JSON calls into operations that finish at a later dispatch. The public
 * methods build header lines and a body, then Send gives the request an id, records its operation
 * in _pending and hands it to the worker. DispatchCompletions matches finished ids against
 * _pending, so an id that was cancelled finds no entry. A refused request takes the same way back,
 * with its reason in the response.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/HttpUrlPolicy.h"
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>
#include <sodium.h>

#include <cassert>
#include <cstring>
#include <mutex>

namespace Engine {

namespace {

// Worker and PostForm can each be the first to need libcurl. A failure is logged once and not
// retried, since call_once counts the lambda as done.
void InitializeCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("HttpClient: unable to initialise libcurl");
        }
    });
}

// The explicit length 3 keeps the NUL in the searched set. A CR or LF inside a header would start
// another header line.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Growing to the capacity, which does not reallocate, lets the zeroing also reach bytes past the
// current size.
void Wipe(std::string& text) {
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

// Appends the percent-encoded text; form values may be passwords, so libcurl's copy is wiped before release.
bool AppendEscaped(CURL* escaper, const std::string& text, std::string& out) {
    if (text.empty()) {
        return true;
    }
    char* escaped = curl_easy_escape(escaper, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        return false;
    }
    const size_t length = std::strlen(escaped);
    out.append(escaped, length);
    sodium_memzero(escaped, length);
    curl_free(escaped);
    return true;
}

}  // namespace

// libcurl and the network thread are set up at the first request: a run that sends nothing never loads
// libcurl (the game's programs load it on demand) nor starts the thread.
HttpClient::HttpClient(HttpSettings settings) : _settings(std::move(settings)) {}

// The worker goes first. The map is then emptied before any operation is touched, because dropping
// callbacks can run destructors that cancel other operations, and CancelOperation must not alter
// the map being walked. MarkCancelled also clears each operation's client pointer, so one still
// held by a caller cannot reach this object.
HttpClient::~HttpClient() {
    _worker.reset();
    std::unordered_map<uint64_t, std::shared_ptr<HttpOperation>> pending;
    pending.swap(_pending);
    for (auto& [id, operation] : pending) {
        operation->MarkCancelled();
    }
    if (_escaper != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(_escaper));
    }
}

HttpWorker& HttpClient::Worker() {
    if (!_worker) {
        InitializeCurl();
        _worker = std::make_unique<HttpWorker>(_settings);
    }
    return *_worker;
}

std::shared_ptr<HttpOperation> HttpClient::Get(std::string url,
                                               std::vector<std::pair<std::string, std::string>> headers) {
    std::vector<std::string> lines;
    std::string refusal;
    for (const auto& [name, value] : headers) {
        // A colon in the name would move the split: "A:B" with value "c" gives "A:B: c", read as
        // header "A".
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            refusal = "bad header \"" + name + "\"";
            break;
        }
        lines.push_back(name + ": " + value);
    }
    return Send(std::move(url), false, {}, std::move(lines), std::move(refusal));
}

std::shared_ptr<HttpOperation> HttpClient::PostForm(std::string url,
                                                    std::vector<std::pair<std::string, std::string>> fields) {
    std::string body;
    if (_escaper == nullptr) {
        InitializeCurl();
        _escaper = curl_easy_init();
    }
    auto* escaper = static_cast<CURL*>(_escaper);
    bool ok = escaper != nullptr;
    // Fields {"a", "1 2"} and {"b", ""} give "a=1%202&b=". A failed escape ends the loop, and the
    // partial body is wiped below.
    for (size_t i = 0; ok && i < fields.size(); ++i) {
        if (i > 0) {
            body += '&';
        }
        ok = AppendEscaped(escaper, fields[i].first, body);
        body += '=';
        ok = ok && AppendEscaped(escaper, fields[i].second, body);
    }
    for (auto& [name, value] : fields) {
        Wipe(value);
    }
    if (!ok) {
        Wipe(body);
        return Send(std::move(url), true, {}, {}, "unable to encode the form fields");
    }
    return Send(std::move(url), true, std::move(body), {"Content-Type: application/x-www-form-urlencoded"});
}

std::shared_ptr<HttpOperation> HttpClient::PostJson(std::string url, std::string json) {
    return Send(std::move(url), true, std::move(json), {"Content-Type: application/json"});
}

std::shared_ptr<HttpOperation> HttpClient::Send(std::string url, bool post, std::string body,
                                                std::vector<std::string> headers, std::string refusal) {
    const uint64_t id = _nextId++;
    auto operation = std::make_shared<HttpOperation>(HttpOperation::Key{}, this, id);
    _pending.emplace(id, operation);

    HttpUrlPolicy::Checked checked = HttpUrlPolicy::Check(url);
    // The caller's refusal replaces the one from the URL check.
    if (!refusal.empty()) {
        checked.refusal = std::move(refusal);
    }
    // Needed even for a refused request, whose completion goes through the worker's queue.
    HttpWorker& worker = Worker();
    if (checked.refusal.empty() && !worker.IsRunning()) {
        checked.refusal = "the network thread is not running";
    }
    if (!checked.refusal.empty()) {
        Log::ErrorFormat("HttpClient: request refused: {0}", checked.refusal);
        HttpResponse refused;
        refused.status = HttpStatus::Refused;
        refused.error = checked.refusal;
        Wipe(body);
        // Completed through the queue like any other request, so it too is done only after a dispatch.
        worker.Post({id, std::move(refused)});
        return operation;
    }
    HttpWorker::Request request;
    request.id = id;
    request.url = std::move(checked.url);
    request.plainHttp = checked.plainHttp;
    request.post = post;
    request.body = std::move(body);
    // libcurl otherwise waits for a "100 Continue" before sending a larger body.
    headers.emplace_back("Expect:");
    request.headers = std::move(headers);
    worker.Submit(std::move(request));
    return operation;
}

void HttpClient::DispatchCompletions() {
    if (!_worker) {
        return;
    }
    for (HttpWorker::Completion& completion : _worker->TakeCompletions()) {
        auto it = _pending.find(completion.id);
        if (it == _pending.end()) {
            // Cancelled after the transfer had finished.
            continue;
        }
        // Taken out of the map before the callbacks run: they may send new requests, and an
        // insertion can invalidate the iterator. The local pointer keeps the operation alive until
        // Complete returns.
        std::shared_ptr<HttpOperation> operation = std::move(it->second);
        _pending.erase(it);
        operation->Complete(std::move(completion.response));
    }
}

void HttpClient::CancelOperation(uint64_t id) {
    // The worker is told only if the id was still pending.
    if (_pending.erase(id) > 0 && _worker) {
        _worker->Cancel(id);
    }
}

}  // namespace Engine
