#pragma once
// The chain library's own small HTTP client over libcurl, and its replies.

#include "zorveksdk/provider/HttpOptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorveksdk::provider {

struct HttpResponse {
    long Status = 0;
    std::string Body;
};

// The library's own small HTTP client over libcurl: one exchange per call, safe to use from several
// threads at once. TLS peers and host names are always verified; plain http is accepted only for
// loopback hosts; redirects are not followed. Failures throw HttpException.
class HttpClient {
public:
    // Request paths are resolved against the base address as relative references.
    HttpClient(std::optional<std::string> baseAddress, HttpOptions options);

    HttpResponse Get(std::string_view relativePath) const;
    // The body is sent as UTF-8 with the content type application/json.
    HttpResponse PostJson(std::string_view relativePath, std::string_view body) const;

    const std::optional<std::string>& BaseAddress() const { return _baseAddress; }
    const HttpOptions& Options() const { return _options; }

    // The absolute URL of a path; HttpException when it cannot be formed or is not allowed.
    std::string ResolveUrl(std::string_view relativePath) const;
    // An https URL, or an http URL whose host is loopback (127.0.0.0/8, ::1, localhost).
    static bool IsAllowedUrl(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
    // One path segment with every character outside the unreserved set percent-encoded.
    static std::string EscapeSegment(std::string_view segment);

private:
    HttpResponse Perform(const std::string& url, const std::string_view* postBody) const;

    std::optional<std::string> _baseAddress;
    HttpOptions _options;
};

}  // namespace zorveksdk::provider
