// Every listener bounds what a client can make it hold or wait for: body caps whether the body comes with a
// length or chunked, head and body deadlines that slow clients cannot stretch, bystanders served while
// those clients hang on, a full lane answered 503, and no Range on any reply.

#include "LocalnetFixture.h"

#include "localnet/HttpServer.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace Brisko::Localnet::Testing {
namespace {

using namespace std::chrono_literals;

// Deadlines short enough for a test, long enough for a loaded machine to meet every honest request.
class ListenerLimits : public LocalnetTest {
protected:
    static constexpr auto Deadline = 600ms;

    void Tune(LocalnetOptions& options) override {
        options.limits.idleTimeout = 2s;
        options.limits.headDeadline = Deadline;
        options.limits.bodyDeadline = Deadline;
    }

    int PortOf(const std::string& listener) const {
        return listener == "game"  ? _server->GamePort()
               : listener == "api" ? _server->ApiPort()
                                   : _server->NodePort();
    }

    // A bystander's version check on a fresh connection.
    std::string VersionCheck() { return PostForm("versions.php", {{"get", "35"}}).body; }
};

// One chunk of a chunked body, and a whole body as one chunk and the last.
std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

std::string Chunked(const std::string& body) {
    return Chunk(body) + "0\r\n\r\n";
}

TEST_F(ListenerLimits, BodiesAreCappedWhetherSentWithALengthOrChunked) {
    struct Case {
        const char* what;
        const char* listener;
        std::string head;
        size_t bodyBytes;
        bool chunked;
        int status;
    };
    const std::string formHead = "POST /connect/versions.php HTTP/1.1\r\nHost: localnet\r\n";
    const std::string nodeHead = "POST /transaction/decode HTTP/1.1\r\nHost: localnet\r\n";
    const Case cases[] = {
        {"form over the cap, with a length", "game", formHead, LocalnetServer::MaxFormBytes + 1, false, 413},
        {"form over the cap, chunked", "game", formHead, 8 * LocalnetServer::MaxFormBytes, true, 413},
        {"transaction over the cap, with a length", "node", nodeHead, LocalnetServer::MaxRequestBytes + 1,
         false, 413},
        {"transaction over the cap, chunked", "node", nodeHead, 8 * LocalnetServer::MaxRequestBytes, true,
         413},
        {"head over the cap", "game", formHead + "X-Padding: " + std::string(32 * 1024, 'p') + "\r\n", 0,
         false, 431},
    };
    for (const Case& c : cases) {
        RawConnection connection(PortOf(c.listener));
        ASSERT_TRUE(connection.Connected());
        std::string head = c.head;
        if (c.chunked) {
            head += "Transfer-Encoding: chunked\r\n\r\n";
        } else if (c.bodyBytes > 0) {
            head += "Content-Length: " + std::to_string(c.bodyBytes) + "\r\n\r\n";
        } else {
            head += "\r\n";
        }
        // The body goes out from a thread that stops when the server no longer takes it; the server must
        // answer long before all of it is sent.
        std::atomic<bool> refused{false};
        std::thread sender([&] {
            if (!connection.Send(head)) {
                return;
            }
            const std::string data(64 * 1024, 'a');
            const std::string piece = c.chunked ? Chunk(data) : data;
            for (size_t sent = 0; sent < c.bodyBytes && !refused; sent += data.size()) {
                if (!connection.Send(piece)) {
                    refused = true;
                }
            }
        });
        const std::string reply = connection.ReadReply(10s);
        refused = true;
        sender.join();
        EXPECT_EQ(RawConnection::StatusOf(reply), c.status) << c.what << ": " << reply.substr(0, 80);
    }
    EXPECT_EQ(VersionCheck(), "0.0.1;0");
}

TEST_F(ListenerLimits, ChunkedAndExpectContinueRequestsWithinTheCapAreServed) {
    struct Case {
        const char* what;
        std::string request;
        std::string reply;
    };
    const std::string form = "get=35";
    const Case cases[] = {
        {"chunked",
         "POST /connect/versions.php HTTP/1.1\r\nHost: localnet\r\nTransfer-Encoding: chunked\r\n\r\n" +
             Chunked(form),
         "0.0.1;0"},
        {"with a length and 100-continue",
         "POST /connect/versions.php HTTP/1.1\r\nHost: localnet\r\nExpect: 100-continue\r\nContent-Length: "
         "6\r\n\r\n",
         "0.0.1;0"},
    };
    for (const Case& c : cases) {
        RawConnection connection(_server->GamePort());
        ASSERT_TRUE(connection.Send(c.request));
        std::string reply = connection.ReadReply(10s);
        if (RawConnection::StatusOf(reply) == 100) {
            // The client sends its body once it is asked to, and the answer follows.
            ASSERT_TRUE(connection.Send(form));
            reply = connection.ReadReply(10s);
        }
        EXPECT_EQ(RawConnection::StatusOf(reply), 200) << c.what << ": " << reply;
        EXPECT_TRUE(reply.ends_with("\r\n\r\n" + c.reply)) << c.what << ": " << reply;
    }
}

// More slow clients than there are workers: each holds a connection open with a head or a body it never
// finishes, some dribbling a byte at a time so that no single read waits long. Bystanders are served all
// along, and every slow client is closed at its deadline, long before it would have finished.
TEST_F(ListenerLimits, SlowClientsAreCutOffAtTheirDeadlineWhileBystandersAreServed) {
    const int slowClients = 2 * (_server->Options().http.quickWorkers + _server->Options().http.slowWorkers);
    struct Slow {
        std::unique_ptr<RawConnection> connection;
        std::string start;
        std::string dribble;
    };
    const std::string headStart = "POST /connect/conAH.php HTTP/1.1\r\nHost: localnet\r\n";
    const std::string bodyStart = headStart + "Content-Length: 1000\r\n\r\nget=";
    std::vector<Slow> slow;
    for (int i = 0; i < slowClients; ++i) {
        const bool inBody = i % 2 == 1;
        slow.push_back({std::make_unique<RawConnection>(_server->GamePort()), inBody ? bodyStart : headStart,
                        inBody ? "5" : "X"});
        ASSERT_TRUE(slow.back().connection->Send(slow.back().start));
    }
    std::vector<std::future<std::string>> bystanders;
    for (int i = 0; i < 4; ++i) {
        bystanders.push_back(std::async(std::launch::async, [this] { return VersionCheck(); }));
    }
    // A byte every 50 ms for ten times the deadline: a per-read timeout would never fire.
    std::vector<bool> cut(slow.size(), false);
    const auto giveUp = std::chrono::steady_clock::now() + 10 * Deadline;
    while (std::chrono::steady_clock::now() < giveUp &&
           std::find(cut.begin(), cut.end(), false) != cut.end()) {
        for (size_t i = 0; i < slow.size(); ++i) {
            cut[i] = cut[i] || !slow[i].connection->Send(slow[i].dribble);
        }
        std::this_thread::sleep_for(50ms);
    }
    for (size_t i = 0; i < slow.size(); ++i) {
        bool closed = cut[i];
        if (!closed) {
            slow[i].connection->ReadUntilClosed(100ms, &closed);
        }
        EXPECT_TRUE(closed) << "slow client " << i << " is still connected";
    }
    for (auto& bystander : bystanders) {
        EXPECT_EQ(bystander.get(), "0.0.1;0");
    }
}

TEST_F(ListenerLimits, ManyClientsConnectingAtOnceAreAllServed) {
    // Far beyond a listen queue of 5: each connection is made before any is read from.
    constexpr int Clients = 300;
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.push_back(std::make_unique<RawConnection>(_server->GamePort()));
        ASSERT_TRUE(clients.back()->Connected()) << i;
        ASSERT_TRUE(clients.back()->Send(
            "POST /connect/versions.php HTTP/1.1\r\nHost: localnet\r\nContent-Length: 6\r\n\r\nget=35"));
    }
    for (int i = 0; i < Clients; ++i) {
        const std::string reply = clients[static_cast<size_t>(i)]->ReadReply(20s);
        EXPECT_TRUE(reply.ends_with("0.0.1;0")) << i << ": " << reply;
    }
}

TEST_F(ListenerLimits, RangeHeadersAreIgnored) {
    TestKey key;
    struct Case {
        const char* listener;
        std::string request;
    };
    const std::string range = "Range: bytes=0-,0-,0-,0-,0-,0-,0-,0-\r\n";
    const Case cases[] = {
        {"game",
         "POST /connect/versions.php HTTP/1.1\r\nHost: l\r\n" + range + "Content-Length: 6\r\n\r\nget=35"},
        {"api", "GET /address/" + key.address + " HTTP/1.1\r\nHost: l\r\n" + range + "\r\n"},
        {"api", "GET /assets/ZVQ-2U7V HTTP/1.1\r\nHost: l\r\n" + range + "\r\n"},
    };
    for (const Case& c : cases) {
        RawConnection connection(PortOf(c.listener));
        ASSERT_TRUE(connection.Send(c.request));
        const std::string reply = connection.ReadReply(10s);
        EXPECT_EQ(RawConnection::StatusOf(reply), 200) << reply;
        EXPECT_EQ(reply.find("multipart/byteranges"), std::string::npos) << reply;
        EXPECT_EQ(reply.find("Content-Range"), std::string::npos) << reply;
    }
}

// A lane whose workers are busy and whose queue is full answers 503 at once, and the other lane is not held
// up by it.
TEST(HttpServerLanes, AFullLaneAnswersBusyAndTheOtherLaneIsServed) {
    HttpServerOptions options;
    // One I/O thread reads the requests in the order they are sent.
    options.ioThreads = 1;
    options.quickWorkers = 1;
    options.slowWorkers = 1;
    options.queueCapacity = 1;
    HttpServer server(options);

    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    int laned = 0;
    bool release = false;
    HttpHandler handler{[&](const HttpRequest& request) {
                            std::lock_guard lock(mutex);
                            laned += request.path == "/slow" ? 1 : 0;
                            changed.notify_all();
                            return request.path == "/slow" ? HttpLane::Slow : HttpLane::Quick;
                        },
                        [&](const HttpRequest& request) {
                            if (request.path == "/slow") {
                                std::unique_lock lock(mutex);
                                ++entered;
                                changed.notify_all();
                                changed.wait(lock, [&] { return release; });
                            }
                            HttpReply reply;
                            reply.body = request.path;
                            return reply;
                        }};
    std::string error;
    std::optional<int> port = server.Listen("127.0.0.1", 0, HttpLimits{}, handler, error);
    ASSERT_TRUE(port) << error;
    server.Start();

    const std::string slowRequest = "GET /slow HTTP/1.1\r\nHost: l\r\n\r\n";
    RawConnection first(*port);
    ASSERT_TRUE(first.Send(slowRequest));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return entered == 1; }));
    }
    RawConnection queued(*port);
    ASSERT_TRUE(queued.Send(slowRequest));
    {
        // Laned on the one I/O thread, so it is in the queue before the next request is read.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return laned == 2; }));
    }
    RawConnection refused(*port);
    ASSERT_TRUE(refused.Send(slowRequest));
    const std::string busy = refused.ReadReply(10s);
    EXPECT_EQ(RawConnection::StatusOf(busy), 503) << busy;
    EXPECT_NE(busy.find("Retry-After: 1"), std::string::npos) << busy;

    RawConnection quick(*port);
    ASSERT_TRUE(quick.Send("GET /quick HTTP/1.1\r\nHost: l\r\n\r\n"));
    EXPECT_TRUE(quick.ReadReply(10s).ends_with("/quick"));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_TRUE(first.ReadReply(10s).ends_with("/slow"));
    EXPECT_TRUE(queued.ReadReply(10s).ends_with("/slow"));
    server.Stop();
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
