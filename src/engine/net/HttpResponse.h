#pragma once
// How an HTTP request ended: its status, the reply code and body, or what went wrong.

#include <string>

namespace Engine {

enum class HttpStatus {
    Pending,
    Completed,         // a reply arrived (any HTTP status code)
    ConnectionFailed,  // host not found or connection refused
    Timeout,
    TooLarge,  // the reply exceeded HttpSettings::maxReplyBytes
    Refused,   // bad URL or header, or plain http to a non-loopback host; never sent
    Cancelled,
    Failed  // any other transport failure, TLS verification included
};

const char* HttpStatusName(HttpStatus status);

struct HttpResponse {
    HttpStatus status = HttpStatus::Pending;
    long code = 0;  // HTTP status code when a reply arrived
    std::string body;
    std::string error;  // what went wrong, for the log; empty on Completed

    // The request ended without a reply.
    bool IsNetworkError() const { return status != HttpStatus::Completed && status != HttpStatus::Pending; }
    // A reply arrived with a 4xx or 5xx status code.
    bool IsHttpError() const { return status == HttpStatus::Completed && code >= 400; }
};

}  // namespace Engine
