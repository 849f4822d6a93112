#pragma once
// Which URLs the HTTP client may request: https anywhere, plain http only to this machine.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class HttpUrlPolicy {
public:
    struct Checked {
        std::string url;   // normalised, as it is handed to libcurl
        std::string host;  // as written in the URL ("[::1]" keeps its brackets)
        bool plainHttp = false;
        std::string refusal;  // empty when allowed
    };

    static Checked Check(const std::string& url);
    // 127.0.0.0/8 in dotted-quad form, ::1, and "localhost".
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace Engine
