/*
 * Decides whether a URL may be requested, by letting libcurl parse it and then judging the scheme
 * and host that came out. The result carries the parser's own rendering of the URL, so the string
 * that was judged is the one to request. An empty refusal is the sole sign of approval: url and
 * host can be filled in on a refused result too.
 */
#include "engine/net/HttpUrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Engine {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, so each char passes through unsigned char
    // first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct UrlHandle {
    CURLU* handle = curl_url();
    ~UrlHandle() { curl_url_cleanup(handle); }
    // Copies the part out so that libcurl's allocation can be freed here; an absent part and an
    // error both give an empty string.
    std::string Part(CURLUPart part) const {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || value == nullptr) {
            return {};
        }
        std::string text(value);
        curl_free(value);
        return text;
    }
};

}  // namespace

bool HttpUrlPolicy::IsLoopbackHost(std::string_view host) {
    if (Lower(host) == "localhost") {
        return true;
    }
    if (host == "[::1]" || host == "::1") {
        return true;
    }
    // Only the plain dotted-quad form: inet_pton refuses octal, hex and shortened forms such as "127.1".
    std::string text(host);
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) == 1) {
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    return false;
}

HttpUrlPolicy::Checked HttpUrlPolicy::Check(const std::string& url) {
    Checked checked;
    UrlHandle parsed;
    if (parsed.handle == nullptr) {
        checked.refusal = "unable to parse URLs (libcurl not loaded, or out of memory)";
        return checked;
    }
    // The explicit length 5 keeps the leading NUL in the search set. A NUL inside the URL would
    // otherwise cut it short at c_str() below.
    if (url.empty() || url.find_first_of(std::string_view("\0\r\n \t", 5)) != std::string::npos) {
        checked.refusal = "malformed URL";
        return checked;
    }
    if (curl_url_set(parsed.handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        checked.refusal = "malformed URL";
        return checked;
    }
    const std::string scheme = Lower(parsed.Part(CURLUPART_SCHEME));
    checked.host = parsed.Part(CURLUPART_HOST);
    checked.url = parsed.Part(CURLUPART_URL);
    if (checked.host.empty()) {
        checked.refusal = "URL without a host";
        return checked;
    }
    if (scheme == "https") {
        return checked;
    }
    if (scheme != "http") {
        checked.refusal = "unsupported scheme \"" + scheme + "\"";
        return checked;
    }
    checked.plainHttp = true;
    if (!IsLoopbackHost(checked.host)) {
        checked.refusal = "plain http to non-loopback host " + checked.host;
    }
    return checked;
}

}  // namespace Engine
