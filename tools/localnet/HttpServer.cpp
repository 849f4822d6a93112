/*
 * Accepts connections and carries each through a cycle of asynchronous steps: wait for a first
 * byte, read the head, read the body, hand the request to a worker pool, write the reply, then
 * wait again or close. A session's socket work runs on its own strand, and the handlers in flight
 * keep the session alive; only the call into the request handler leaves that strand, and its reply
 * is posted back. Listeners are shared by their sessions, which count themselves in a locked list
 * that Stop() uses to close them. Listen() has to come before Start(), and neither may follow
 * Stop(), which destroys the I/O context.
 */
#include "localnet/HttpServer.h"

#include "engine/base/Log.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace Brisko::Localnet {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// What a connection closed after an error may still send is read and dropped for a moment, so the
// client sees the reply instead of a reset.
constexpr std::size_t LingerBytes = 256 * 1024;
// Covers the whole drain, not each read: Linger() sets it once and Drain() does not renew it.
constexpr auto LingerTime = std::chrono::seconds(1);

// hardware_concurrency() may return 0 when the count is unknown, so the result is at least 1.
int HardwareThreads() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A fixed set of threads over a bounded queue.
class WorkerPool {
public:
    // The threads start here and use the mutex, the queue and the flag at once, so `_threads` must
    // stay the last member: what it needs is then already constructed. A count below 1 still gives
    // one thread.
    WorkerPool(int threads, std::size_t capacity) : _capacity(capacity) {
        for (int i = 0; i < std::max(1, threads); ++i) {
            _threads.emplace_back([this] { Work(); });
        }
    }
    ~WorkerPool() { Stop(); }

    // False when the queue is full or the pool stopped.
    bool TryPost(std::function<void()> task) {
        {
            // The flag and the size are checked under the lock that Stop() takes, so no task
            // enters the queue after Stop() has emptied it. Capacity counts waiting tasks only:
            // with 4 threads and room for 1024, up to 1028 can be in hand.
            std::lock_guard lock(_mutex);
            if (_stopping || _queue.size() >= _capacity) {
                return false;
            }
            _queue.push_back(std::move(task));
        }
        _wake.notify_one();
        return true;
    }

    // Drops what waits and joins the threads once their current task ends.
    void Stop() {
        // Waiting tasks are moved out and destroyed when this function returns, outside the lock.
        // A waiting request's task can be the last owner of its session, so dropping it may run
        // the session's destructor, which takes the listener's mutex and closes the socket without
        // a reply.
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            dropped.swap(_queue);
        }
        _wake.notify_all();
        for (std::thread& thread : _threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
        // With the list empty a second Stop() has nothing to join, which matters because the
        // destructor calls it again.
        _threads.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                // The condition covers spurious wakeups and a notification sent before this thread
                // began to wait.
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
                // Checked before the queue is touched, so a stopping pool leaves at once instead
                // of working off what waits.
                if (_stopping) {
                    return;
                }
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            // Runs without the lock so other workers can take tasks meanwhile. An exception
            // leaving a task would end the process, which is why Session::Handle() turns them into
            // replies.
            task();
        }
    }

    const std::size_t _capacity;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

class Session;

// What one listening port shares with its sessions. A session holds a shared pointer to it, so it
// may outlive the server's own list. `limits` and `handler` are read from several threads without
// the mutex and must not change after Listen(); `handler` is also called from several threads at
// once.
struct Listener {
    Listener(net::io_context& ioc, HttpLimits l, HttpHandler h)
        : acceptor(ioc), retryTimer(ioc), limits(l), handler(std::move(h)) {}
    tcp::acceptor acceptor;
    net::steady_timer retryTimer;
    HttpLimits limits;
    HttpHandler handler;
    // The open connections, for the count and for closing them all at Stop().
    std::mutex mutex;
    // Weak, so the list does not keep a closed connection alive. A std::list keeps a session's
    // stored iterator valid while others come and go.
    std::list<std::weak_ptr<Session>> sessions;
};

HttpReply TextReply(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// "/a.php?x=1" becomes "/a.php". Percent escapes are left as they are.
std::string PathOf(beast::string_view target) {
    std::string path(target.data(), target.size());
    if (size_t query = path.find('?'); query != std::string::npos) {
        path.resize(query);
    }
    return path;
}

// One connection. Its asynchronous handlers hold a shared pointer to it, so it is destroyed, and
// its socket closed, once no handler or queued task is left. One read or write is pending at a
// time, and its fields are touched on the stream's strand, so they need no lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    // Members are initialised in declaration order, so `_buffer` reads the limits before
    // `listener` is moved from; `_listener` must stay declared after it. The extra 16 KiB (32 KiB
    // in all by default) lets the parser's head limit be reached before the buffer is full, so the
    // client gets 431.
    Session(tcp::socket socket, std::shared_ptr<Listener> listener, WorkerPool& quick, WorkerPool& slow)
        : _stream(std::move(socket)),
          _buffer(listener->limits.maxHeaderBytes + 16 * 1024),
          _listener(std::move(listener)),
          _quick(quick),
          _slow(slow) {}
    ~Session() {
        if (_registered) {
            std::lock_guard lock(_listener->mutex);
            _listener->sessions.erase(_entry);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Counts the connection in; false when the listener has too many already.
    bool Register() {
        // Needs an owning shared pointer for weak_from_this(), so it can't be part of the
        // constructor. The session counts itself: with a limit of 1024, the 1024th passes and the
        // 1025th gets false. A refused session stays listed until it is destroyed, so Stop() can
        // close it too.
        std::lock_guard lock(_listener->mutex);
        _entry = _listener->sessions.insert(_listener->sessions.end(), weak_from_this());
        _registered = true;
        return _listener->sessions.size() <= _listener->limits.maxConnections;
    }

    void Start() {
        // The accept handler doesn't run on this connection's strand, so the first step is moved
        // there.
        net::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
    }

    // For Stop(): ends whatever the connection waits for.
    void Shutdown() {
        // Called from the thread that runs Stop(). Closing makes the pending operation complete
        // with an error, and its handler then lets go of the session.
        net::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

    // One connection too many: told so and closed.
    void Refuse() {
        net::dispatch(_stream.get_executor(), [self = shared_from_this()] {
            // No request has been read, so the reply uses the default version and keep-alive
            // values; the `true` closes the connection after it.
            self->Write(TextReply(503, "too many connections"), true);
        });
    }

private:
    const HttpLimits& Limits() const { return _listener->limits; }

    // Waiting for the first byte is a separate read so that an idle connection gets the long
    // timeout and a request that has begun gets the short one. With the defaults, a byte arriving
    // after 29 seconds leaves 5 more for the head.
    void WaitForRequest() {
        // A client may send its next request before it has the last reply; those bytes are already
        // here, and a read could wait for more that never come.
        if (_buffer.size() > 0) {
            ReadHead();
            return;
        }
        _stream.expires_after(Limits().idleTimeout);
        _stream.async_read_some(_buffer.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    // Between requests there is nothing to answer, so an error or
                                    // a timeout just closes.
                                    if (ec) {
                                        self->Close();
                                        return;
                                    }
                                    self->_buffer.commit(n);
                                    self->ReadHead();
                                });
    }

    void ReadHead() {
        // A parser handles one message, so each request gets a new one. `_buffer` is kept, since
        // it may hold the start of this request.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(Limits().maxHeaderBytes));
        _parser->body_limit(Limits().maxBodyBytes);
        _stream.expires_after(Limits().headDeadline);
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (self->Failed(ec)) {
                                        return;
                                    }
                                    self->OnHead();
                                });
    }

    void OnHead() {
        const auto& head = _parser->get();
        // A request that is already complete has no body to wait for, so the interim reply is
        // skipped. `_continue` is a member because the message must live until the write ends.
        if (beast::iequals(head[http::field::expect], "100-continue") && !_parser->is_done()) {
            // curl waits up to a second for this before it sends a body.
            _continue.emplace(http::status::continue_, head.version());
            _stream.expires_after(Limits().writeDeadline);
            http::async_write(_stream, *_continue,
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (ec) {
                                      self->Close();
                                      return;
                                  }
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        // A request without a body is complete after its head, and another read would wait for
        // data that isn't coming.
        if (_parser->is_done()) {
            Dispatch();
            return;
        }
        // Set only now, so time spent sending the interim reply does not count against the body.
        _stream.expires_after(Limits().bodyDeadline);
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (self->Failed(ec)) {
                                 return;
                             }
                             self->Dispatch();
                         });
    }

    // Ends the connection for a failed read: silently when the client left or ran out of time, with the
    // reason otherwise. True when the read failed.
    bool Failed(beast::error_code ec) {
        // Replies sent from here close the connection: the request was not read to its end, so
        // where the next one starts is unknown. The version and keep-alive values still come from
        // the previous request or the defaults, as Dispatch() has not run.
        if (!ec) {
            return false;
        }
        if (ec == http::error::header_limit) {
            Write(TextReply(431, "request header too large"), true);
        } else if (ec == http::error::body_limit) {
            Write(TextReply(413, "request body too large"), true);
        } else if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
                   ec == http::error::partial_message || ec == net::error::eof ||
                   ec == net::error::connection_reset || ec == net::error::operation_aborted) {
            Close();
        } else {
            Write(TextReply(400, "bad request"), true);
        }
        return true;
    }

    void Dispatch() {
        // Moves the message out of the parser; bytes of a following request stay in `_buffer`.
        http::request<http::string_body> message = _parser->release();
        _parser.reset();
        // Must be set before any Write() below, which reads both values.
        _keepAlive = message.keep_alive();
        _version = message.version();
        // Shared with the queued task, so the body is not copied along with it.
        auto request = std::make_shared<HttpRequest>();
        request->method = std::string(message.method_string());
        request->path = PathOf(message.target());
        request->body = std::move(message.body());
        if (request->path.empty() || request->path[0] != '/') {
            Write(TextReply(400, "bad request"), true);
            return;
        }
        HttpLane lane = HttpLane::Quick;
        if (_listener->handler.lane) {
            try {
                lane = _listener->handler.lane(*request);
            } catch (const std::exception& e) {
                Engine::Log::ErrorFormat("Request {0} failed: {1}", request->path, e.what());
                // The request was read to its end, so the connection can go on to the next one;
                // the same holds for the "busy" reply below.
                Write(TextReply(500, "internal error"), false);
                return;
            }
        }
        WorkerPool& pool = lane == HttpLane::Slow ? _slow : _quick;
        // While the worker runs, no read or write is pending, so the task alone keeps the session
        // alive, no deadline applies, and a client that left is noticed only when the reply is
        // written.
        bool queued = pool.TryPost([self = shared_from_this(), request] {
            HttpReply reply = self->Handle(*request);
            // The stream may be used only on its strand, so the worker posts the reply there
            // instead of writing it.
            net::post(self->_stream.get_executor(),
                      [self, reply = std::move(reply)]() mutable { self->Write(std::move(reply), false); });
        });
        if (!queued) {
            Write(TextReply(503, "busy, try again"), false);
        }
    }

    // Runs on a worker thread, so it must not touch the stream or the parser; it uses only the
    // listener's handler.
    HttpReply Handle(const HttpRequest& request) {
        try {
            return _listener->handler.handle(request);
        } catch (const std::exception& e) {
            Engine::Log::ErrorFormat("Request {0} failed: {1}", request.path, e.what());
        } catch (...) {
            Engine::Log::ErrorFormat("Request {0} failed: unknown error", request.path);
        }
        return TextReply(500, "internal error");
    }

    void Write(HttpReply reply, bool close) {
        _reply.emplace(static_cast<http::status>(reply.status), _version);
        _reply->set(http::field::content_type, reply.contentType);
        // Applies to any 503, including one a request handler returns itself.
        if (reply.status == 503) {
            _reply->set(http::field::retry_after, "1");
        }
        _reply->body() = std::move(reply.body);
        _reply->keep_alive(_keepAlive && !close);
        // Derives Content-Length from the body, so it has to come after the body is set.
        _reply->prepare_payload();
        _stream.expires_after(Limits().writeDeadline);
        // `_reply` must stay untouched until this completes, as the write refers to it.
        http::async_write(_stream, *_reply, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->Close();
            } else if (!self->_reply->keep_alive()) {
                self->Linger();
            } else {
                self->_reply.reset();
                self->WaitForRequest();
            }
        });
    }

    void Linger() {
        beast::error_code ignored;
        // Ends only the sending side: the client sees the end of the reply while its own bytes are
        // still accepted.
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.expires_after(LingerTime);
        Drain();
    }

    void Drain() {
        _stream.async_read_some(net::buffer(_scratch),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->_drained += n;
                                    // Ends at the client's close, at the deadline or at the cap;
                                    // with full 16 KiB reads the cap is reached after 16 of them.
                                    if (ec || self->_drained >= LingerBytes) {
                                        self->Close();
                                    } else {
                                        self->Drain();
                                    }
                                });
    }

    // Must run on the strand. It may be called again on a closed connection, so errors are
    // ignored; closing also cancels the pending operation and its timer.
    void Close() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        _stream.close();
    }

    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    std::shared_ptr<Listener> _listener;
    WorkerPool& _quick;
    WorkerPool& _slow;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<http::response<http::empty_body>> _continue;
    std::optional<http::response<http::string_body>> _reply;
    // These two defaults serve replies sent before a first request is complete.
    bool _keepAlive = true;
    unsigned _version = 11;
    std::array<char, 16 * 1024> _scratch{};
    std::size_t _drained = 0;
    // Valid only once `_registered` is true; the destructor checks that before erasing.
    std::list<std::weak_ptr<Session>>::iterator _entry;
    bool _registered = false;
};

}  // namespace

int HttpServerOptions::DefaultQuickWorkers() {
    // 2 hardware threads give 4 workers, 8 give 8 and 32 give 16.
    return std::clamp(HardwareThreads(), 4, 16);
}

int HttpServerOptions::DefaultSlowWorkers() {
    // Half as many: 2 hardware threads give 1, raised to 2; 8 give 4; 32 give 16, lowered to 8.
    return std::clamp(HardwareThreads() / 2, 2, 8);
}

// The I/O context is held by pointer so Stop() can destroy it, with the handlers and sessions left
// in it, while the pools those sessions refer to still exist.
struct HttpServer::Impl {
    explicit Impl(const HttpServerOptions& o)
        : options(o),
          ioc(std::make_unique<net::io_context>(std::max(1, o.ioThreads))),
          work(net::make_work_guard(*ioc)),
          quick(o.quickWorkers, o.queueCapacity),
          slow(o.slowWorkers, o.queueCapacity) {}

    // Keeps one accept pending per listener: each completion starts the next, or the retry timer
    // does. The handlers hold a bare `this`, which is why Stop() joins the threads and destroys
    // the context before this object goes.
    void Accept(const std::shared_ptr<Listener>& listener) {
        listener->acceptor.async_accept(
            net::make_strand(*ioc), [this, listener](beast::error_code ec, tcp::socket socket) {
                if (ec == net::error::operation_aborted || !listener->acceptor.is_open()) {
                    return;
                }
                if (ec) {
                    // Out of descriptors, most likely: try again shortly instead of spinning.
                    Engine::Log::WarningFormat("Unable to accept a connection: {0}", ec.message());
                    listener->retryTimer.expires_after(std::chrono::milliseconds(100));
                    listener->retryTimer.async_wait([this, listener](beast::error_code waited) {
                        // Stop() cancels the timer, which arrives here as an error and ends the
                        // chain.
                        if (!waited) {
                            Accept(listener);
                        }
                    });
                    return;
                }
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                auto session = std::make_shared<Session>(std::move(socket), listener, quick, slow);
                if (session->Register()) {
                    session->Start();
                } else {
                    session->Refuse();
                }
                // Accepting goes on at the connection limit too, so a client over it gets its 503
                // instead of waiting in the backlog.
                Accept(listener);
            });
    }

    HttpServerOptions options;
    std::unique_ptr<net::io_context> ioc;
    // Keeps run() from returning while nothing is pending; Stop() releases it.
    net::executor_work_guard<net::io_context::executor_type> work;
    WorkerPool quick;
    WorkerPool slow;
    std::vector<std::shared_ptr<Listener>> listeners;
    std::vector<std::thread> threads;
    bool stopped = false;
};

// The worker threads of both pools start here; the I/O threads wait for Start().
HttpServer::HttpServer(HttpServerOptions options) : _impl(std::make_unique<Impl>(options)) {}

HttpServer::~HttpServer() {
    Stop();
}

std::optional<int> HttpServer::Listen(const std::string& host, int port, const HttpLimits& limits,
                                      HttpHandler handler, std::string& error) {
    beast::error_code ec;
    // Takes numeric addresses only, so a host name such as "localhost" is an error. The port is
    // checked before the cast below, where 65536 would turn into 0.
    const net::ip::address address = net::ip::make_address(host, ec);
    if (ec || port < 0 || port > 65535) {
        error = "invalid address " + host + ":" + std::to_string(port);
        return std::nullopt;
    }
    auto listener = std::make_shared<Listener>(*_impl->ioc, limits, std::move(handler));
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    // SO_REUSEADDR only: a restart may reuse a port in TIME_WAIT, but a second live server on the same
    // port must fail rather than share it.
    listener->acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the one before succeeded, so `ec` keeps the first failure for the
    // message.
    if (!ec) {
        listener->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    }
    if (!ec) {
        listener->acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        listener->acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Asked of the socket because port 0 lets the system choose.
    const int chosen = listener->acceptor.local_endpoint(ec).port();
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    _impl->listeners.push_back(listener);
    return chosen;
}

// Goes through the listeners once, so one added later would never accept.
void HttpServer::Start() {
    for (const auto& listener : _impl->listeners) {
        _impl->Accept(listener);
    }
    for (int i = 0; i < std::max(1, _impl->options.ioThreads); ++i) {
        _impl->threads.emplace_back([ioc = _impl->ioc.get()] {
            // A handler that throws ends its own connection, never the listeners.
            for (;;) {
                try {
                    ioc->run();
                    // run() returned because it was stopped or has no work left. After an
                    // exception it is entered again, as the context is still usable.
                    return;
                } catch (const std::exception& e) {
                    Engine::Log::ErrorFormat("A connection failed: {0}", e.what());
                }
            }
        });
    }
}

// Joins the workers and the I/O threads, so it must not be called from a request handler.
// `stopped` is a plain bool: calls must not overlap.
void HttpServer::Stop() {
    if (_impl->stopped) {
        return;
    }
    _impl->stopped = true;
    // Workers first: what they finish is still written, what waits for them is dropped. Then every
    // listener and connection is closed on its own strand, and the I/O threads end when nothing is left.
    _impl->quick.Stop();
    _impl->slow.Stop();
    for (const auto& listener : _impl->listeners) {
        std::promise<void> closed;
        net::post(listener->acceptor.get_executor(), [listener, &closed] {
            beast::error_code ignored;
            listener->acceptor.close(ignored);
            listener->retryTimer.cancel();
            closed.set_value();
        });
        // Waiting makes sure the acceptor is closed before the sessions are listed. If Start()
        // never ran, no thread would run the posted handler and the wait would not end; the
        // handler is then destroyed unrun with the context.
        if (!_impl->threads.empty()) {
            closed.get_future().wait();
        }
        // Filled under the lock but released after it: if one of these is the last owner, the
        // session's destructor takes the same mutex.
        std::vector<std::shared_ptr<Session>> open;
        {
            std::lock_guard lock(listener->mutex);
            for (const auto& weak : listener->sessions) {
                if (auto session = weak.lock()) {
                    open.push_back(std::move(session));
                }
            }
        }
        for (const auto& session : open) {
            session->Shutdown();
        }
    }
    // Without the guard, run() returns once the closed connections have finished their last
    // handlers, which also marks the context stopped for the loop below.
    _impl->work.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!_impl->ioc->stopped() && !_impl->threads.empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // After two seconds the context is stopped with handlers still queued, so a stuck
            // connection can't hold up the joins.
            _impl->ioc->stop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& thread : _impl->threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    _impl->threads.clear();
    _impl->listeners.clear();
    // Comes after the joins, since no thread may still be in run(). Destroying the context
    // destroys the handlers left in it, and with them the last sessions.
    _impl->ioc.reset();
}

}  // namespace Brisko::Localnet
