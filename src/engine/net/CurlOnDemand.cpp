// libcurl's functions for the game's programs, loading the system's libcurl at the first call: a boot that
// sends nothing never maps libcurl and the dozen libraries it pulls in (TLS, HTTP/2, IDN, LDAP, Kerberos,
// SSH...), which are most of a headless boot's resident memory otherwise.
//
// Linked as objects into brisko and brisko-headless only, with --as-needed, so their references to curl_*
// bind here and libcurl drops out of their needed libraries; every other program links libcurl itself.
// Built with hidden visibility: these definitions are never exported, so the loaded libcurl's calls to its
// own functions still reach its own.
//
// When libcurl cannot be loaded, the error is logged once and every call fails the way libcurl reports
// a failure (a null handle, an error code), which the callers already handle: requests fail, nothing else.

// The type-checking macros of curl.h would rename the definitions below.
#define CURL_DISABLE_TYPECHECK
#include "engine/base/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace Engine {

namespace {

constexpr const char* LibraryName = "libcurl.so.4";

struct CurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_escape) easy_escape;
    decltype(&::curl_free) free;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_set) url_set;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr && missing.empty()) {
        missing = name;
    }
    return function != nullptr;
}

// Null when libcurl cannot be loaded or lacks a function (logged).
const CurlApi* LoadCurl() {
    // Local: the library's own calls resolve inside it; it stays loaded for the process's life.
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        Log::ErrorFormat("HttpClient: unable to load {0} ({1}); requests fail", LibraryName,
                         error != nullptr ? error : "unknown error");
        return nullptr;
    }
    static CurlApi api{};
    std::string missing;
    Find(library, "curl_global_init", api.global_init, missing);
    Find(library, "curl_easy_init", api.easy_init, missing);
    Find(library, "curl_easy_cleanup", api.easy_cleanup, missing);
    Find(library, "curl_easy_setopt", api.easy_setopt, missing);
    Find(library, "curl_easy_getinfo", api.easy_getinfo, missing);
    Find(library, "curl_easy_perform", api.easy_perform, missing);
    Find(library, "curl_easy_strerror", api.easy_strerror, missing);
    Find(library, "curl_easy_escape", api.easy_escape, missing);
    Find(library, "curl_free", api.free, missing);
    Find(library, "curl_slist_append", api.slist_append, missing);
    Find(library, "curl_slist_free_all", api.slist_free_all, missing);
    Find(library, "curl_multi_init", api.multi_init, missing);
    Find(library, "curl_multi_cleanup", api.multi_cleanup, missing);
    Find(library, "curl_multi_setopt", api.multi_setopt, missing);
    Find(library, "curl_multi_add_handle", api.multi_add_handle, missing);
    Find(library, "curl_multi_remove_handle", api.multi_remove_handle, missing);
    Find(library, "curl_multi_perform", api.multi_perform, missing);
    Find(library, "curl_multi_info_read", api.multi_info_read, missing);
    Find(library, "curl_multi_poll", api.multi_poll, missing);
    Find(library, "curl_multi_wakeup", api.multi_wakeup, missing);
    Find(library, "curl_url", api.url, missing);
    Find(library, "curl_url_cleanup", api.url_cleanup, missing);
    Find(library, "curl_url_get", api.url_get, missing);
    Find(library, "curl_url_set", api.url_set, missing);
    if (!missing.empty()) {
        Log::ErrorFormat("HttpClient: {0} has no {1} (too old a libcurl); requests fail", LibraryName,
                         missing);
        return nullptr;
    }
    Log::DebugFormat("HttpClient: {0} loaded at its first use", LibraryName);
    return &api;
}

const CurlApi* Curl() {
    static const CurlApi* const api = LoadCurl();
    return api;
}

// Options and infos carry their argument's type in their number.
union OptionValue {
    long number;
    void* object;
    void (*function)();
    curl_off_t offset;
};

OptionValue TakeOption(int option, va_list& arguments) {
    OptionValue value{};
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        value.number = va_arg(arguments, long);
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        value.object = va_arg(arguments, void*);
    } else if (option < CURLOPTTYPE_OFF_T) {
        value.function = va_arg(arguments, void (*)());
    } else if (option < CURLOPTTYPE_BLOB) {
        value.offset = va_arg(arguments, curl_off_t);
    } else {
        value.object = va_arg(arguments, void*);
    }
    return value;
}

template <typename Result, typename Handle, typename Option>
Result SetOption(Result (*set)(Handle*, Option, ...), Handle* handle, Option option, va_list& arguments) {
    const OptionValue value = TakeOption(static_cast<int>(option), arguments);
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        return set(handle, option, value.number);
    }
    if (option < CURLOPTTYPE_FUNCTIONPOINT || option >= CURLOPTTYPE_BLOB) {
        return set(handle, option, value.object);
    }
    if (option < CURLOPTTYPE_OFF_T) {
        return set(handle, option, value.function);
    }
    return set(handle, option, value.offset);
}

}  // namespace

}  // namespace Engine

using Engine::Curl;

extern "C" {

CURLcode curl_global_init(long flags) {
    return Curl() != nullptr ? Curl()->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    return Curl() != nullptr ? Curl()->easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    if (Curl() != nullptr) {
        Curl()->easy_cleanup(handle);
    }
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (Curl() == nullptr) {
        return CURLE_FAILED_INIT;
    }
    va_list arguments;
    va_start(arguments, option);
    const CURLcode result = Engine::SetOption(Curl()->easy_setopt, handle, option, arguments);
    va_end(arguments);
    return result;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (Curl() == nullptr) {
        return CURLE_FAILED_INIT;
    }
    // Every info is read through a pointer.
    va_list arguments;
    va_start(arguments, info);
    void* out = va_arg(arguments, void*);
    va_end(arguments);
    return Curl()->easy_getinfo(handle, info, out);
}

CURLcode curl_easy_perform(CURL* handle) {
    return Curl() != nullptr ? Curl()->easy_perform(handle) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code) {
    return Curl() != nullptr ? Curl()->easy_strerror(code) : "libcurl could not be loaded";
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    return Curl() != nullptr ? Curl()->easy_escape(handle, text, length) : nullptr;
}

void curl_free(void* pointer) {
    if (Curl() != nullptr) {
        Curl()->free(pointer);
    }
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Curl() != nullptr ? Curl()->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Curl() != nullptr) {
        Curl()->slist_free_all(list);
    }
}

CURLM* curl_multi_init() {
    return Curl() != nullptr ? Curl()->multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Curl() != nullptr ? Curl()->multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    if (Curl() == nullptr) {
        return CURLM_BAD_HANDLE;
    }
    va_list arguments;
    va_start(arguments, option);
    const CURLMcode result = Engine::SetOption(Curl()->multi_setopt, multi, option, arguments);
    va_end(arguments);
    return result;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return Curl() != nullptr ? Curl()->multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return Curl() != nullptr ? Curl()->multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Curl() != nullptr ? Curl()->multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return Curl() != nullptr ? Curl()->multi_info_read(multi, left) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
    return Curl() != nullptr ? Curl()->multi_poll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    return Curl() != nullptr ? Curl()->multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

CURLU* curl_url() {
    return Curl() != nullptr ? Curl()->url() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    if (Curl() != nullptr) {
        Curl()->url_cleanup(url);
    }
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** text, unsigned int flags) {
    return Curl() != nullptr ? Curl()->url_get(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
    return Curl() != nullptr ? Curl()->url_set(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
