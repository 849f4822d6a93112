#pragma once
// A game server that misbehaves on purpose, for the transport failures and replies the real one never shows:
// it answers each operation (the form's `get`) with a set text, an HTTP error status, or not at all (until
// the test ends); operations without a rule of their own follow the default one. It records the last request
// so a test can check the exact form that was sent.

#include "engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

namespace Brisko::Testing {

class StubGameServer {
public:
    enum class Mode { Answer, Status500, Status404, Hang };

    struct Request {
        std::string path;
        std::string body;
        std::string contentType;
    };

    StubGameServer() {
        // One request per connection: a kept-alive connection would hold up the server's stop.
        _server.Http().set_keep_alive_max_count(1);
        _server.Http().Post(R"(/connect/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Rule rule;
            {
                std::lock_guard lock(_mutex);
                _last = {req.path, req.body, req.get_header_value("Content-Type")};
                auto found = _rules.find(req.get_param_value("get"));
                rule = found != _rules.end() ? found->second : _default;
            }
            switch (rule.mode) {
                case Mode::Answer:
                    res.set_content(rule.answer, "text/plain");
                    break;
                case Mode::Status500:
                    res.status = 500;
                    res.set_content("internal error", "text/plain");
                    break;
                case Mode::Status404:
                    res.status = 404;
                    break;
                case Mode::Hang:
                    _server.Hold();
                    break;
            }
        });
        _server.Start();
    }

    std::string BaseUrl() const { return _server.Url("/"); }
    // The default rule.
    void SetMode(Mode mode) {
        std::lock_guard lock(_mutex);
        _default.mode = mode;
    }
    void SetAnswer(std::string answer) {
        std::lock_guard lock(_mutex);
        _default = {Mode::Answer, std::move(answer)};
    }
    // The rule of one operation.
    void On(const std::string& get, std::string answer) {
        std::lock_guard lock(_mutex);
        _rules[get] = {Mode::Answer, std::move(answer)};
    }
    void On(const std::string& get, Mode mode) {
        std::lock_guard lock(_mutex);
        _rules[get] = {mode, ""};
    }
    Request Last() {
        std::lock_guard lock(_mutex);
        return _last;
    }

    // A loopback URL on which nothing listens.
    static std::string ClosedPortUrl() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }

private:
    struct Rule {
        Mode mode = Mode::Answer;
        std::string answer = "ok";
    };

    Engine::Testing::LoopbackServer _server;
    std::mutex _mutex;
    Rule _default;
    std::map<std::string, Rule> _rules;
    Request _last;
};

}  // namespace Brisko::Testing
