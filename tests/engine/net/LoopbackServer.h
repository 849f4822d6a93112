#pragma once
// A real cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for the length of a test.
// Handlers that must outlast a client's patience wait on Hold() until the test releases them.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Testing {

class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : _server(std::move(server)) {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Http() { return *_server; }

    // Binds and starts listening; handlers must be registered before.
    bool Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            return false;
        }
        _thread = std::thread([this] { _server->listen_after_bind(); });
        for (int i = 0; i < 2000 && !_server->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return _server->is_running();
    }

    void Stop() {
        Release();
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }

    int Port() const { return _port; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Blocks the calling handler until Release() or the server stops (at most the given time).
    void Hold(std::chrono::milliseconds atMost = std::chrono::seconds(30)) {
        std::unique_lock lock(_mutex);
        ++_held;
        _changed.notify_all();
        _changed.wait_for(lock, atMost, [this] { return _released; });
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    // Waits until the given number of handlers are held.
    bool WaitHeld(int count, std::chrono::milliseconds atMost = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, atMost, [&] { return _held >= count; });
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    int _held = 0;
    bool _released = false;
};

}  // namespace Engine::Testing
