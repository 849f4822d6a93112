/*
 * Gives a test its network peers on the loopback interface: an HTTP server that answers and logs,
 * a socket that stays mute, and an address with no listener behind it. A test registers handlers
 * on the HTTP server, starts it, points a client at its base URL and later reads back the logged
 * requests. Handlers run on httplib's threads while the test runs on its own, so the log is shared
 * state behind a mutex.
 */
#pragma once
// A real HTTP server on 127.0.0.1 with a free port, running on its own thread for one test.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorveksdk::testing {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
    };

    LoopbackServer() = default;

    // Stopping makes listen_after_bind return, which lets the join finish. The joinable check
    // covers a server that was never started.
    ~LoopbackServer() {
        _server.stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    // For settings that have to be in place before Start, such as the task queue. Handlers
    // registered directly on it bypass the log.
    httplib::Server& Server() { return _server; }

    // Handlers that also record the request (with its body) before they answer.
    void Get(const std::string& pattern, httplib::Server::Handler handler) {
        _server.Get(pattern, Recording(std::move(handler)));
    }
    void Post(const std::string& pattern, httplib::Server::Handler handler) {
        _server.Post(pattern, Recording(std::move(handler)));
    }

    // Call after the handlers are set.
    void Start() {
        // Binding on the calling thread fixes the port before the listener thread exists, so
        // BaseUrl is valid once Start returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int Port() const { return _port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // Returns a copy made under the lock, so the caller can walk it while handlers go on
    // appending.
    std::vector<Request> Requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    httplib::Server::Handler Recording(httplib::Server::Handler handler) {
        return [this, handler = std::move(handler)](const httplib::Request& request,
                                                    httplib::Response& response) {
            {
                // The lock ends before the handler runs, so slow handlers can overlap.
                std::lock_guard lock(_mutex);
                _requests.push_back(
                    {request.method, request.path, request.get_header_value("Content-Type"), request.body});
            }
            handler(request, response);
        };
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::vector<Request> _requests;
};

// A socket that accepts connections into its backlog but never reads or answers.
class SilentServer {
public:
    SilentServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system for a free one, and getsockname reads back its choice.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(_socket, 16);
        socklen_t length = sizeof(address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(_socket); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    int _socket = -1;
    int _port = 0;
};

// A port on which nothing listens: bound once to learn a free number, then closed.
inline std::string ClosedPortUrl() {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    ::close(sock);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace zorveksdk::testing
