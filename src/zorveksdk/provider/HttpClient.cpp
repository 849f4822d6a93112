/*
 * Turns a relative path into an absolute URL, checks it, and runs one blocking libcurl transfer
 * whose reply is gathered in memory. Get and PostJson both go through ResolveUrl before Perform,
 * and that order matters: ResolveUrl initialises libcurl and applies the URL rules, while Perform
 * does neither. Each transfer has its own handle and buffer, so the once-flag is the only state
 * that calls change together. An HTTP error status is returned as an ordinary reply; exceptions
 * are kept for requests that could not be completed.
 */
#include "zorveksdk/provider/HttpClient.h"

#include "zorveksdk/provider/HttpException.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zorveksdk::provider {

namespace {

// Concurrent first callers wait here until the one initialisation is done; later calls pass
// straight through.
void EnsureCurlInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct HeaderDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The text is allocated by libcurl, so it is copied and then released with curl_free, not with
// delete or free.
std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string value(text);
    curl_free(text);
    return value;
}

struct ReplyBuffer {
    std::string body;
    std::size_t limit = 0;
    bool overflow = false;
};

// Called by libcurl for each piece of the body, which may arrive in many pieces. With a limit of
// 10 and 8 bytes held, a piece of 3 is refused whole, since 11 > 10; a piece of 2 still fits.
std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<ReplyBuffer*>(user);
    std::size_t length = size * count;
    if (reply->body.size() + length > reply->limit) {
        // The flag tells Perform why the transfer ended, as libcurl itself reports only a write
        // error.
        reply->overflow = true;
        // Returning less than given makes libcurl end the transfer.
        return 0;
    }
    reply->body.append(data, length);
    return length;
}

}  // namespace

// libcurl is initialised at the first request: a program may load it only then.
HttpClient::HttpClient(std::optional<std::string> baseAddress, HttpOptions options)
    : _baseAddress(std::move(baseAddress)), _options(options) {}

bool HttpClient::IsLoopbackHost(std::string_view host) {
    std::string lower(host);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // IPv6 loopback is matched as text, with or without brackets; a longer spelling such as
    // 0:0:0:0:0:0:0:1 is not recognised.
    if (lower == "localhost" || lower == "[::1]" || lower == "::1") {
        return true;
    }
    in_addr address{};
    // inet_pton takes only the full four-part decimal form, so "127.1" is not an address here and
    // yields false.
    if (inet_pton(AF_INET, lower.c_str(), &address) == 1) {
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    return false;
}

// Read without libcurl, as settings are checked when they are read, before any request. Stricter than
// libcurl's parser, never looser: an http URL names its host plainly (no user part), so the host read here is
// the one libcurl connects to; an https URL may go anywhere, and libcurl refuses it at its request if it
// does not parse.
bool HttpClient::IsAllowedUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    std::string scheme(url.substr(0, schemeEnd));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // Spaces, control characters and DEL are refused anywhere in the URL, for https as well. The
    // cast keeps bytes from 0x80 up from counting as negative where char is signed.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            return false;
        }
    }
    const std::string_view rest = url.substr(schemeEnd + 3);
    // When no delimiter follows, find_first_of gives npos and the authority is the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (authority.empty()) {
        return false;
    }
    if (scheme == "https") {
        return true;
    }
    if (scheme != "http" || authority.find('@') != std::string_view::npos) {
        return false;
    }
    // host, [IPv6] or name, then an optional :port
    const size_t hostEnd = authority.front() == '[' ? authority.find(']') + 1 : authority.find(':');
    // Zero has two causes: a '[' without its ']', where npos + 1 wraps to 0, or an authority that
    // starts with ':' and so has no host. A name without a port gives npos instead, and substr
    // then takes it all.
    if (hostEnd == 0) {
        return false;
    }
    const std::string_view host = authority.substr(0, hostEnd);
    const std::string_view port = hostEnd < authority.size() ? authority.substr(hostEnd) : std::string_view();
    // The port text still holds its colon, so 6 characters means at most five digits. "[::1]:8080"
    // splits at 5 into "[::1]" and ":8080"; "[::1]8080" fails because the remainder does not start
    // with ':'.
    if (!port.empty() && (port.front() != ':' || port.size() > 6 ||
                          port.find_first_not_of("0123456789", 1) != std::string_view::npos)) {
        return false;
    }
    return IsLoopbackHost(host);
}

// Works byte by byte, so a UTF-8 character becomes several escapes. "a.b/c" gives "a%2Eb%2Fc".
// Pass raw text once only: a '%' already present becomes "%25".
std::string HttpClient::EscapeSegment(std::string_view segment) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : segment) {
        auto code = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '~';
        // Dots are escaped too, so "." and ".." cannot climb out of the path.
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += Digits[code >> 4];
            escaped += Digits[code & 0x0F];
        }
    }
    return escaped;
}

std::string HttpClient::ResolveUrl(std::string_view relativePath) const {
    if (!_baseAddress) {
        throw HttpException("No base address to send \"" + std::string(relativePath) + "\" to");
    }
    EnsureCurlInitialized();
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, _baseAddress->c_str(), 0) != CURLUE_OK) {
        throw HttpException("Base address is not a URL: " + *_baseAddress);
    }
    // A base without a path ("https://host") resolves "address/x" to "https://host/address/x".
    if (curl_url_set(handle.get(), CURLUPART_URL, std::string(relativePath).c_str(), 0) != CURLUE_OK) {
        throw HttpException("Cannot form a URL from " + *_baseAddress + " and " + std::string(relativePath));
    }
    auto url = UrlPart(handle.get(), CURLUPART_URL);
    if (!url) {
        throw HttpException("Cannot form a URL from " + *_baseAddress + " and " + std::string(relativePath));
    }
    // The check is made on the resolved URL, not on the base, because an absolute URL passed as
    // the path replaces the base altogether.
    if (!IsAllowedUrl(*url)) {
        throw HttpException("Refusing " + *url + ": only https, or http to a loopback host, is allowed");
    }
    return *url;
}

HttpResponse HttpClient::Get(std::string_view relativePath) const {
    return Perform(ResolveUrl(relativePath), nullptr);
}

HttpResponse HttpClient::PostJson(std::string_view relativePath, std::string_view body) const {
    return Perform(ResolveUrl(relativePath), &body);
}

// A null postBody means GET. Otherwise the viewed bytes must outlive the call, as libcurl reads
// them in place during the transfer.
HttpResponse HttpClient::Perform(const std::string& url, const std::string_view* postBody) const {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        throw HttpException("Cannot start an HTTP request");
    }
    CURL* handle = curl.get();
    ReplyBuffer reply;
    reply.limit = _options.MaxReplyBytes;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect target would not have passed IsAllowedUrl. A 3xx reply therefore comes back to
    // the caller with its own status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_options.CaBundlePath.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, _options.CaBundlePath.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.ConnectTimeout.count()));
    // This limit includes the connection time. To libcurl a zero here means no limit at all.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.TotalTimeout.count()));
    // Lets libcurl refuse a reply by its announced length; WriteReply covers replies that announce
    // none.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.MaxReplyBytes));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "zorveksdk");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);

    curl_slist* headerList = curl_slist_append(nullptr, "Accept: application/json");
    if (postBody != nullptr) {
        headerList = curl_slist_append(headerList, "Content-Type: application/json");
        // No "Expect: 100-continue" round trip before the body.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postBody->data());
        // The size is given explicitly because a string_view need not end in a null character.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    // libcurl keeps only the pointer to this list, so the owner must live until the transfer is
    // over.
    std::unique_ptr<curl_slist, HeaderDeleter> headers(headerList);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    CURLcode result = curl_easy_perform(handle);
    // Tested before the general failure, since an overflow also makes the result an error and
    // would otherwise be reported as a failed write.
    if (reply.overflow || result == CURLE_FILESIZE_EXCEEDED) {
        throw HttpException("Reply from " + url + " is larger than " +
                            std::to_string(_options.MaxReplyBytes) + " bytes");
    }
    if (result != CURLE_OK) {
        // The buffer holds the more specific message when libcurl wrote one; the generic text for
        // the code is the fallback.
        std::string detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        throw HttpException("HTTP request to " + url + " failed: " + detail);
    }
    HttpResponse response;
    // No option makes libcurl fail on 4xx or 5xx, so callers must look at Status themselves.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
    response.Body = std::move(reply.body);
    return response;
}

}  // namespace zorveksdk::provider
