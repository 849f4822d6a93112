#pragma once
// The stand-in's HTTP/1.1 listeners. A few I/O threads accept and read every connection without blocking
// (Boost.Beast over Asio), so slow or idle clients cost a socket, never a worker. Each request has a cap
// on its head and its body (by length or chunked) and deadlines: for its first byte while the connection
// idles, for the rest of its head, for its body and for the reply. A complete request goes to a bounded
// queue of workers in one of two lanes, so requests that hash passwords never hold up those that do not;
// a full lane answers 503 at once. Replies never honour Range, and accepted sockets have TCP_NODELAY.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Brisko::Localnet {

struct HttpRequest {
    std::string method;
    // The target without its query ("/connect/conAH.php").
    std::string path;
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

struct HttpLimits {
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1 << 20;
    // A kept-alive connection may wait this long for the first byte of its next request.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    // From the first byte of a request to the end of its head.
    std::chrono::milliseconds headDeadline = std::chrono::seconds(5);
    // From the end of the head to the end of the body.
    std::chrono::milliseconds bodyDeadline = std::chrono::seconds(10);
    std::chrono::milliseconds writeDeadline = std::chrono::seconds(10);
    // Open connections of one listener; one more is answered 503 and closed.
    std::size_t maxConnections = 1024;
};

enum class HttpLane { Quick, Slow };

struct HttpHandler {
    // Picks the lane on an I/O thread, so it must be cheap; unset sends everything to the quick lane.
    std::function<HttpLane(const HttpRequest&)> lane;
    // Runs on a worker of that lane; an exception becomes a 500 reply.
    std::function<HttpReply(const HttpRequest&)> handle;
};

struct HttpServerOptions {
    int ioThreads = 2;
    int quickWorkers = DefaultQuickWorkers();
    int slowWorkers = DefaultSlowWorkers();
    // Requests that may wait for a worker in each lane; beyond it they are answered 503.
    std::size_t queueCapacity = 1024;

    static int DefaultQuickWorkers();
    static int DefaultSlowWorkers();
};

class HttpServer {
public:
    explicit HttpServer(HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens on host:port (0 picks a free port) with the system's full backlog. The port, or
    // nothing with `error` set. Connections are accepted once Start() runs.
    std::optional<int> Listen(const std::string& host, int port, const HttpLimits& limits,
                              HttpHandler handler, std::string& error);
    void Start();
    // Closes the listeners and every connection and waits for the threads; safe to call twice.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Brisko::Localnet
