/*
 * Runs HTTP transfers on one background thread and hands their results back through a queue.
 * Submit and Cancel leave work in mutex-guarded containers and wake the thread; Run swaps these
 * out, starts or drops transfers, lets libcurl make progress and posts a completion for each
 * transfer that ends by itself. The owner collects those with TakeCompletions. The transfers in
 * _active belong to the worker thread and need no lock. A null _multi means the worker never
 * started, and Submit and Cancel then do nothing.
 */
#include "engine/net/HttpWorker.h"

#include "engine/base/Log.h"

#include <curl/curl.h>
#include <sodium.h>

#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// Rounds up because 0 has a special meaning to libcurl: 0.0004 s becomes 1 ms, not "no limit set".
// The negated comparison also sends NaN to 0, and the cap keeps the result within a 32-bit long.
long Milliseconds(double seconds) {
    if (!(seconds > 0)) {
        return 0;
    }
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2.0e9 ? 2000000000L : static_cast<long>(ms);
}

// Growing to the full capacity first also covers bytes left behind by earlier, longer contents. It
// stays in the same buffer, since resizing up to the capacity never reallocates.
void Wipe(std::string& text) {
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace

// Everything one request needs while libcurl works on it. It lives on the heap and must not move,
// because libcurl holds pointers to it, its error buffer and its body.
struct HttpWorker::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Request bodies carry passwords: kept here for libcurl to read, wiped when the transfer ends.
    std::string body;
    std::string reply;
    size_t maxReplyBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, as it still refers to the header list and the body. It must
    // already be off the multi handle by then.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
        Wipe(body);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Accepted chunks never take reply past the cap, so the subtraction cannot wrap. With a
        // cap of 100 and 90 bytes held, 10 more fit and 11 abort the transfer.
        if (n > self->maxReplyBytes - self->reply.size()) {
            self->tooLarge = true;
            // Any count other than n makes libcurl abort the transfer.
            return 0;
        }
        self->reply.append(data, n);
        return n;
    }
};

HttpWorker::HttpWorker(HttpSettings settings) : _settings(std::move(settings)) {
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        Log::Error("HttpClient: unable to create the transfer handle; requests fail");
        return;
    }
    _multi = multi;
    // Like a browser: a few connections per host, reused; further requests wait their turn instead of
    // flooding a small server with connections it can only park.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    // Started last, when every member is initialised and _multi is set, since Run reads them at
    // once.
    try {
        _thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        Log::ErrorFormat("HttpClient: unable to start the network thread: {0}; requests fail", e.what());
        curl_multi_cleanup(multi);
        // Makes IsRunning return false and keeps the destructor from joining a thread that does
        // not exist.
        _multi = nullptr;
    }
}

HttpWorker::~HttpWorker() {
    if (_multi == nullptr) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Without the wakeup the join could wait for the poll in Run to time out. The multi handle is
    // freed after the join because Run uses it until it returns.
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
    _thread.join();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpWorker::Submit(Request request) {
    if (_multi == nullptr) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(request));
    }
    // curl_multi_wakeup is the one multi call that libcurl allows from another thread while the
    // handle is in use.
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

// The id may be waiting, running, finished or unknown; the last two have no effect. A completion
// already queued is still delivered, so the caller must be ready to ignore it.
void HttpWorker::Cancel(uint64_t id) {
    if (_multi == nullptr) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _cancels.insert(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

// Called from both sides, so it takes the lock itself; the mutex is not recursive and the caller
// must not hold it.
void HttpWorker::Post(Completion completion) {
    std::lock_guard lock(_mutex);
    _completions.push_back(std::move(completion));
}

std::vector<HttpWorker::Completion> HttpWorker::TakeCompletions() {
    std::lock_guard lock(_mutex);
    std::vector<Completion> taken;
    taken.swap(_completions);
    return taken;
}

// Builds a configured transfer without starting it. Null means that libcurl could not allocate a
// handle or a header; whatever was built so far is freed by Transfer's destructor.
std::unique_ptr<HttpWorker::Transfer> HttpWorker::Start(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = request.id;
    transfer->maxReplyBytes = _settings.maxReplyBytes;
    transfer->body = std::move(request.body);
    // Moving a short string copies its characters and may leave them in the source, so the source
    // is wiped as well.
    Wipe(request.body);
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return nullptr;
    }
    transfer->easy = easy;
    // Lets Run get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps libcurl from using signals for timeouts, which does not work reliably in a
    // multi-threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect could lead anywhere, plain http included; the caller sees the 3xx reply instead.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_settings.caBundlePath.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, _settings.caBundlePath.c_str());
    }
    if (request.plainHttp) {
        // Plain http goes to this machine only; a proxy from the environment would carry it off it.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(_settings.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(_settings.totalTimeoutSeconds));
    // Refuses early when the announced length is over the cap; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    for (const std::string& header : request.headers) {
        // On failure the append returns null and leaves the old list intact, so the list is
        // overwritten only after the check.
        curl_slist* grown = curl_slist_append(transfer->headers, header.c_str());
        if (grown == nullptr) {
            return nullptr;
        }
        transfer->headers = grown;
    }
    if (request.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so body must stay unchanged until the
        // transfer is over. The explicit size lets it contain NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    return transfer;
}

// Must run before the transfer is erased, as it reads the easy handle and the error buffer and
// moves the reply out.
HttpResponse HttpWorker::Finish(Transfer& transfer, int result) {
    HttpResponse response;
    const auto code = static_cast<CURLcode>(result);
    long httpCode = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &httpCode);
    const std::string detail =
        transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        response.status = HttpStatus::Completed;
        response.code = httpCode;
        response.body = std::move(transfer.reply);
        return response;
    }
    // Can be set on a failure too, for example 200 when the connection broke in the middle of the
    // body; status decides the outcome, not code.
    response.code = httpCode;
    // Checked before the switch because an abort by Write arrives as a general write error, which
    // would end up as Failed.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.status = HttpStatus::TooLarge;
        response.error = "reply larger than " + std::to_string(_settings.maxReplyBytes) + " bytes";
        return response;
    }
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            response.status = HttpStatus::ConnectionFailed;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            response.status = HttpStatus::Timeout;
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            response.status = HttpStatus::Refused;
            break;
        default:
            response.status = HttpStatus::Failed;
            break;
    }
    response.error = detail;
    return response;
}

void HttpWorker::Run() {
    auto* multi = static_cast<CURLM*>(_multi);
    for (;;) {
        std::vector<Request> incoming;
        std::unordered_set<uint64_t> cancels;
        {
            // The lock covers just the swaps, so Submit and Cancel never wait for network work.
            std::lock_guard lock(_mutex);
            if (_stopping) {
                break;
            }
            incoming.swap(_incoming);
            cancels.swap(_cancels);
        }
        for (Request& request : incoming) {
            // Submitted and cancelled within the same round: the request is never started and gets
            // no completion.
            if (cancels.erase(request.id) > 0) {
                Wipe(request.body);
                continue;
            }
            // Saved first because the request is moved into Start.
            const uint64_t id = request.id;
            std::unique_ptr<Transfer> transfer = Start(std::move(request));
            if (!transfer || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                HttpResponse failed;
                failed.status = HttpStatus::Failed;
                failed.error = "unable to set up the transfer";
                Post({id, std::move(failed)});
                continue;
            }
            _active.emplace(id, std::move(transfer));
        }
        // The ids left over belong to earlier rounds. A running transfer is dropped without a
        // completion; an id no longer active is skipped.
        for (uint64_t id : cancels) {
            auto it = _active.find(id);
            if (it != _active.end()) {
                curl_multi_remove_handle(multi, it->second->easy);
                _active.erase(it);
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Copied now because removing the handle invalidates message.
            const int result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (transfer == nullptr) {
                continue;
            }
            const uint64_t id = transfer->id;
            Post({id, Finish(*transfer, result)});
            _active.erase(id);
        }
        // Sleeps until a socket is ready, a timeout is due, or the main thread calls curl_multi_wakeup.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before the transfers' destructors clean them up.
    for (auto& [id, transfer] : _active) {
        curl_multi_remove_handle(multi, transfer->easy);
    }
    _active.clear();
}

}  // namespace Engine
