/*
 * Runs the HTTP client against small servers on the loopback interface and checks results, errors
 * and the threads involved. A request returns an operation at once and the transfer goes on beside
 * the caller, but its result becomes visible only when the client dispatches completions, so the
 * tests must keep dispatching while they wait. Cancelling is the exception and takes effect
 * directly. Server handlers run on other threads, so what they share with a test is atomic or
 * locked; handlers that wait in Hold keep a request open for timeouts, ordering and cancelling.
 */
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpUrlPolicy.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/TestCertificates.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace std::chrono_literals;
using Engine::HttpClient;
using Engine::HttpOperation;
using Engine::HttpResponse;
using Engine::HttpSettings;
using Engine::HttpStatus;
using Engine::HttpUrlPolicy;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Testing::LoopbackServer;
using Engine::Testing::TempDir;

namespace {

using Operations = std::vector<std::shared_ptr<HttpOperation>>;

// The game's frame loop in small: dispatch, then wait a little, until every operation is done.
bool RunUntilDone(HttpClient& client, const Operations& operations, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        client.DispatchCompletions();
        // Checked after the dispatch, because outside of cancelling only a dispatch marks an
        // operation as done. An empty list counts as done.
        if (std::all_of(operations.begin(), operations.end(), [](const auto& op) { return op->IsDone(); })) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    // False means that the limit ran out; callers assert on it, so a hanging request fails the
    // test instead of blocking it.
    return false;
}

// Keeps dispatching for a while, for checks that something does NOT happen.
void DispatchFor(HttpClient& client, std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        client.DispatchCompletions();
        std::this_thread::sleep_for(1ms);
    }
}

// Gets a port on which nothing listens: binding with port 0 lets the system pick a free one,
// getsockname tells which, and the socket is closed without ever listening.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(address.sin_port);
}

}  // namespace

TEST(HttpClient, GetReturnsTheBodyAndSendsTheHeaders) {
    LoopbackServer server;
    server.Http().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("hello " + req.get_header_value("X-Token"), "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    // A list rather than one id, so that the comparison at the end also proves the callback ran
    // exactly once.
    std::vector<std::thread::id> callbackThreads;
    HttpResponse seen;
    auto op = client.Get(server.Url("/hello"), {{"X-Token", "abc 123"}});
    op->OnCompleted([&](const HttpResponse& response) {
        seen = response;
        callbackThreads.push_back(std::this_thread::get_id());
    });
    // Still 1 however quick the server is, since nothing has been dispatched yet.
    EXPECT_EQ(client.PendingCount(), 1u);
    ASSERT_TRUE(RunUntilDone(client, {op}));
    EXPECT_EQ(op->Response().status, HttpStatus::Completed);
    EXPECT_EQ(op->Response().code, 200);
    EXPECT_EQ(op->Response().body, "hello abc 123");
    EXPECT_FALSE(op->Response().IsNetworkError());
    EXPECT_FALSE(op->Response().IsHttpError());
    EXPECT_EQ(seen.body, "hello abc 123");
    EXPECT_EQ(callbackThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClient, FormFieldsAreEncodedOneByOneInOrder) {
    LoopbackServer server;
    // The handler writes these on a server thread while the test reads them on its own, hence the
    // lock on both sides.
    std::mutex mutex;
    std::string body;
    std::string contentType;
    std::multimap<std::string, std::string> params;
    server.Http().Post("/connect/conAH.php", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        params.insert(req.params.begin(), req.params.end());
        res.set_content("1", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    // A vector of pairs keeps the order, which the body has to follow. The fields cover separators
    // inside names and values, an empty value and text beyond ASCII.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"get", "206"},         {"mail", "a+b@example.com"},
        {"pass", "p&ss=w rd%"}, {"name", "J\xC3\xBCrgen \xE2\x82\xAC"},
        {"empty", ""},          {"a b&c=d", "x/y?z#"},
    };
    HttpClient client;
    auto op = client.PostForm(server.Url("/connect/conAH.php"), fields);
    ASSERT_TRUE(RunUntilDone(client, {op}));
    EXPECT_EQ(op->Response().body, "1");
    std::lock_guard lock(mutex);
    EXPECT_EQ(body,
              "get=206&mail=a%2Bb%40example.com&pass=p%26ss%3Dw%20rd%25&name=J%C3%BCrgen%20%E2%82%AC&empty="
              "&a%20b%26c%3Dd=x%2Fy%3Fz%23");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // The server's own decoding must give back the names and values that were put in.
    for (const auto& [name, value] : fields) {
        auto it = params.find(name);
        ASSERT_NE(it, params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}

TEST(HttpClient, JsonPostCarriesTheBodyAndItsType) {
    LoopbackServer server;
    server.Http().Post("/transaction/send", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "application/json");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    const std::string json =
        R"({"sender":"zrv1abc","amount":5,"message":"caf\u00e9"})" + std::string(3000, ' ');
    auto op = client.PostJson(server.Url("/transaction/send"), json);
    ASSERT_TRUE(RunUntilDone(client, {op}));
    EXPECT_EQ(op->Response().body, "application/json|" + json);
}

TEST(HttpClient, StatusCodesAreReportedAndRedirectsAreNotFollowed) {
    LoopbackServer server;
    std::atomic<int> targetHits{0};
    server.Http().Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    });
    server.Http().Get("/moved",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
    server.Http().Get("/target", [&](const httplib::Request&, httplib::Response& res) {
        ++targetHits;
        res.set_content("target", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* path;
        long code;
        bool httpError;
    };
    // "/missing" has no handler, so the server itself answers 404. A redirect is a completed reply
    // with its own code and not an HTTP error.
    const Case cases[] = {{"/error", 500, true}, {"/missing", 404, true}, {"/moved", 302, false}};
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto op = client.Get(server.Url(c.path));
        ASSERT_TRUE(RunUntilDone(client, {op}));
        EXPECT_EQ(op->Response().status, HttpStatus::Completed);
        EXPECT_EQ(op->Response().code, c.code);
        EXPECT_EQ(op->Response().IsHttpError(), c.httpError);
        EXPECT_FALSE(op->Response().IsNetworkError());
    }
    // The client has to hand back the 302 without asking for the target.
    EXPECT_EQ(targetHits.load(), 0);
}

TEST(HttpClient, ClosedPortIsAConnectionFailure) {
    HttpClient client;
    auto op = client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    ASSERT_TRUE(RunUntilDone(client, {op}));
    EXPECT_EQ(op->Response().status, HttpStatus::ConnectionFailed);
    EXPECT_TRUE(op->Response().IsNetworkError());
    // The two kinds exclude each other here: no reply arrived, so there is no status code to
    // judge.
    EXPECT_FALSE(op->Response().IsHttpError());
    EXPECT_FALSE(op->Response().error.empty());
}

TEST(HttpClient, ReplySlowerThanTheTotalTimeoutTimesOut) {
    LoopbackServer server;
    server.Http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // The reply is set only after Hold, and the test does not release it, so the client's
        // limit of 0.3 seconds comes first. The 10 seconds of RunUntilDone leave ample room for
        // that.
        server.Hold();
        res.set_content("too late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpSettings settings;
    settings.totalTimeoutSeconds = 0.3;
    HttpClient client(settings);
    auto op = client.Get(server.Url("/slow"));
    ASSERT_TRUE(RunUntilDone(client, {op}));
    EXPECT_EQ(op->Response().status, HttpStatus::Timeout);
    EXPECT_TRUE(op->Response().IsNetworkError());
}

TEST(HttpClient, ReplyLargerThanTheCapIsTooLarge) {
    LoopbackServer server;
    // The number in the path sets the size of the reply, so one handler serves several cases.
    server.Http().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'z'), "text/plain");
    });
    // Chunked: no length announced, so only the write callback can notice.
    server.Http().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The provider is called again and again with the count of bytes sent so far. For 1025 it
        // sends ten pieces of 100, then min(100, 25) = 25, and at offset 1025 it ends the reply.
        const size_t total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            const std::string chunk(std::min<size_t>(100, total - offset), 'c');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    ASSERT_TRUE(server.Start());
    HttpSettings settings;
    settings.maxReplyBytes = 1024;
    HttpClient client(settings);
    struct Case {
        const char* path;
        HttpStatus status;
    };
    // The cap is the largest size still allowed: 1024 passes and 1025 does not, with or without an
    // announced length. An empty reply is a normal completion.
    const Case cases[] = {{"/sized/2048", HttpStatus::TooLarge},  {"/chunked/2048", HttpStatus::TooLarge},
                          {"/sized/1024", HttpStatus::Completed}, {"/chunked/1024", HttpStatus::Completed},
                          {"/sized/1025", HttpStatus::TooLarge},  {"/chunked/1025", HttpStatus::TooLarge},
                          {"/sized/0", HttpStatus::Completed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto op = client.Get(server.Url(c.path));
        ASSERT_TRUE(RunUntilDone(client, {op}));
        EXPECT_EQ(op->Response().status, c.status) << Engine::HttpStatusName(op->Response().status);
        if (c.status == HttpStatus::TooLarge) {
            // The part received before the cap was passed must not be handed out as if it were the
            // reply.
            EXPECT_TRUE(op->Response().body.empty());
            EXPECT_TRUE(op->Response().IsNetworkError());
        } else {
            EXPECT_LE(op->Response().body.size(), 1024u);
        }
    }
}

TEST(HttpClient, UnsafeOrBrokenRequestsAreRefusedWithoutBeingSent) {
    // Three groups: plain http to hosts that are not loopback, among them names that merely start
    // like one; schemes other than http and https; and addresses that cannot be parsed.
    const std::string urls[] = {
        "http://example.com/connect/conAH.php",
        "http://10.0.0.1/",
        "http://192.168.1.1:8080/",
        "http://127.0.0.1.example.com/",
        "http://localhost.example.com/",
        "http://[::2]/",
        "ftp://127.0.0.1/",
        "file:///etc/passwd",
        "gopher://127.0.0.1/",
        "",
        "not a url",
        "http://127.0.0.1/a b",
        "https://",
    };
    HttpClient client;
    Operations operations;
    {
        LogCapture capture;
        for (const std::string& url : urls) {
            operations.push_back(client.Get(url));
        }
        // A line break in a value would start another header, and a colon in a name would shift
        // where the value begins. The address itself is allowed, so the header must be the cause
        // of the refusal.
        operations.push_back(client.Get("http://127.0.0.1:1/", {{"X-Evil", "a\r\nHost: elsewhere"}}));
        operations.push_back(client.Get("http://127.0.0.1:1/", {{"Bad:Name", "v"}}));
        operations.push_back(client.PostForm("http://example.com/", {{"pass", "secret"}}));
        // Refusals are logged during the calls above, one error for each, long before a dispatch
        // reports them.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), operations.size());
        EXPECT_TRUE(
            capture.ContainsText("HttpClient: request refused: plain http to non-loopback host example.com"));
        // The form's fields must not appear in the message about the refused address.
        EXPECT_FALSE(capture.ContainsText("secret"));
    }
    // Refused requests complete like the others: only through a dispatch.
    for (const auto& op : operations) {
        EXPECT_FALSE(op->IsDone());
    }
    // Refused operations count as pending until the dispatch, and a single dispatch then completes
    // them all.
    EXPECT_EQ(client.PendingCount(), operations.size());
    client.DispatchCompletions();
    for (size_t i = 0; i < operations.size(); ++i) {
        // Indexes beyond the list of addresses belong to the two header cases and the form case
        // added after it.
        SCOPED_TRACE(i < std::size(urls) ? urls[i] : "header or form case");
        ASSERT_TRUE(operations[i]->IsDone());
        EXPECT_EQ(operations[i]->Response().status, HttpStatus::Refused);
        EXPECT_TRUE(operations[i]->Response().IsNetworkError());
    }
}

TEST(HttpUrlPolicy, OnlyLoopbackHostsMayUsePlainHttp) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.255.10.2", true},
        {"localhost", true},
        {"LocalHost", true},
        {"[::1]", true},
        {"128.0.0.1", false},
        {"126.255.255.255", false},
        {"0.0.0.0", false},
        {"127.0.0.1.evil", false},
        {"localhost.", false},
        {"mylocalhost", false},
        {"[::ffff:127.0.0.1]", false},
        {"", false},
        {"127.0.0.0001", false},
        {"[::2]", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpUrlPolicy::IsLoopbackHost(c.host), c.loopback) << c.host;
    }
    // An empty refusal means that the address may be used; otherwise the text gives the reason.
    // The scheme is compared without regard to letter case.
    EXPECT_TRUE(HttpUrlPolicy::Check("http://localhost:8080/connect/versions.php").refusal.empty());
    EXPECT_TRUE(HttpUrlPolicy::Check("https://api.example.com/address/zrv1").refusal.empty());
    EXPECT_TRUE(HttpUrlPolicy::Check("HTTP://127.0.0.1/").refusal.empty());
    EXPECT_FALSE(HttpUrlPolicy::Check("http://api.example.com/").refusal.empty());
}

TEST(HttpClient, CompletionsWaitForDispatchAndRunOnTheCallingThread) {
    LoopbackServer server;
    std::atomic<int> answered{0};
    server.Http().Get("/quick", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("done", "text/plain");
        ++answered;
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    int calls = 0;
    std::thread::id callbackThread;
    auto op = client.Get(server.Url("/quick"));
    op->OnCompleted([&](const HttpResponse&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    // Waits for the handler without dispatching, for up to 5000 sleeps of 1 ms. The handler counts
    // before its reply leaves the server, so a count of 1 does not yet mean that the transfer is
    // finished.
    for (int i = 0; i < 5000 && answered == 0; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(answered.load(), 1);
    // Give the worker ample time to finish the transfer: still nothing may be seen without a dispatch.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Response().status, HttpStatus::Pending);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.PendingCount(), 1u);
    // One dispatch is enough to mark the operation as done and run its callback, on this thread.
    client.DispatchCompletions();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // A callback added to a finished operation runs at once.
    op->OnCompleted([&](const HttpResponse& response) {
        EXPECT_EQ(response.body, "done");
        ++calls;
    });
    // Checked straight after adding the callback, with no dispatch in between.
    EXPECT_EQ(calls, 2);
}

TEST(HttpClient, CallbacksRunInCompletionOrderAndMayStartRequests) {
    LoopbackServer server;
    server.Http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold();
        res.set_content("slow", "text/plain");
    });
    server.Http().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    std::vector<std::string> order;
    // Declared outside the callbacks, which hold it by reference, so that the operation started
    // inside one can be waited for afterwards.
    std::shared_ptr<HttpOperation> followUp;
    auto slow = client.Get(server.Url("/slow"));
    auto fast = client.Get(server.Url("/fast"));
    slow->OnCompleted([&](const HttpResponse& r) { order.push_back(r.body); });
    fast->OnCompleted([&](const HttpResponse& r) {
        order.push_back(r.body);
        // Starts a request while DispatchCompletions is still running callbacks, so the client
        // must accept new operations at that point.
        followUp = client.Get(server.Url("/fast"));
        followUp->OnCompleted([&](const HttpResponse& again) { order.push_back("again " + again.body); });
    });
    ASSERT_TRUE(RunUntilDone(client, {fast}));
    ASSERT_TRUE(followUp);
    ASSERT_TRUE(RunUntilDone(client, {followUp}));
    // The slow request was started first but is still held, so the others cannot have waited for
    // it.
    EXPECT_FALSE(slow->IsDone());
    server.Release();
    ASSERT_TRUE(RunUntilDone(client, {slow}));
    // The order follows when the transfers finished, not when the requests were made.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "again fast", "slow"}));
}

TEST(HttpClient, ManyConcurrentRequestsRunSideBySide) {
    LoopbackServer server;
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    server.Http().Get(R"(/n/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const int now = ++inside;
        int seen = mostInside.load();
        // Raises the maximum without a lock. If another thread changed it first, the exchange
        // fails and loads the new value into seen: with now at 3 and seen at 2 it tries again
        // after a failure, but stops once seen is 3 or more.
        while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
        }
        // Keeps each handler busy long enough for others to enter meanwhile.
        std::this_thread::sleep_for(20ms);
        --inside;
        res.set_content("reply " + std::string(req.matches[1]), "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    Operations operations;
    for (int i = 0; i < 64; ++i) {
        operations.push_back(client.Get(server.Url("/n/" + std::to_string(i))));
    }
    EXPECT_EQ(client.PendingCount(), 64u);
    ASSERT_TRUE(RunUntilDone(client, operations, 30s));
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(operations[static_cast<size_t>(i)]->Response().body, "reply " + std::to_string(i));
    }
    EXPECT_EQ(client.PendingCount(), 0u);
    // Asks only for some overlap, as the exact number depends on the server's threads and the
    // machine.
    EXPECT_GT(mostInside.load(), 1);
}

TEST(HttpClient, CancelEndsTheOperationAndDropsItsCallbacks) {
    LoopbackServer server;
    server.Http().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold();
        res.set_content("late", "text/plain");
    });
    server.Http().Get("/quick", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    int calls = 0;
    auto held = client.Get(server.Url("/hold"));
    held->OnCompleted([&](const HttpResponse&) { ++calls; });
    // Waits until the request has reached the handler, so that the cancel meets a running transfer
    // and not one still to be started.
    ASSERT_TRUE(server.WaitHeld(1));
    held->Cancel();
    // Seen without a dispatch, unlike a normal completion, and the operation leaves the pending
    // count at once.
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(held->Response().status, HttpStatus::Cancelled);
    EXPECT_EQ(client.PendingCount(), 0u);
    // A second cancel changes nothing, and a callback added to a cancelled operation is dropped,
    // whereas one added after a completion runs immediately.
    held->Cancel();
    held->OnCompleted([&](const HttpResponse&) { ++calls; });

    // Cancelled after its transfer finished but before the dispatch: still never called back.
    auto quick = client.Get(server.Url("/quick"));
    quick->OnCompleted([&](const HttpResponse&) { ++calls; });
    std::this_thread::sleep_for(200ms);
    quick->Cancel();

    // Lets the held reply go and then dispatches for a while, so that a late result would have its
    // chance to overwrite the status or run a callback.
    server.Release();
    DispatchFor(client, 300ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(held->Response().status, HttpStatus::Cancelled);
    EXPECT_EQ(quick->Response().status, HttpStatus::Cancelled);
    // The client still works.
    auto after = client.Get(server.Url("/quick"));
    ASSERT_TRUE(RunUntilDone(client, {after}));
    EXPECT_EQ(after->Response().body, "quick");
}

TEST(HttpClient, DestroyingTheClientCancelsWhatIsPending) {
    LoopbackServer server;
    server.Http().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    // Held by pointer so that the client can be destroyed in the middle of the test while the
    // operations live on.
    auto client = std::make_unique<HttpClient>();
    int calls = 0;
    Operations operations;
    for (int i = 0; i < 5; ++i) {
        operations.push_back(client->Get(server.Url("/hold")));
        operations.back()->OnCompleted([&](const HttpResponse&) { ++calls; });
    }
    {
        LogCapture capture;
        // Refused already, but without a dispatch it is still pending, so the client's end has to
        // turn it into Cancelled and not Refused.
        operations.push_back(client->Get("http://example.com/refused-but-never-dispatched"));
    }
    ASSERT_TRUE(server.WaitHeld(1));
    // Destroyed with a request in the server's handler: the destructor must end running transfers
    // as well as waiting ones.
    client.reset();
    for (const auto& op : operations) {
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->Response().status, HttpStatus::Cancelled);
        // The operations outlive their client, so cancelling one now must not reach back to it.
        op->Cancel();
    }
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, TlsPeersAreVerified) {
    // Declared before the certificates and the servers that use its files, so it is destroyed
    // after them.
    TempDir dir;
    Engine::Testing::TestCertificates certificates(dir.Path());
    struct Case {
        const char* name;
        Engine::Testing::CertificateFiles server;
        bool trustTestAuthority;
        HttpStatus status;
    };
    // Each failing case differs from the good one in a single point: the name in the certificate,
    // the trust in the authority, or who signed it. The test reaches the server by its address,
    // which is why the good certificate is issued for an IP.
    const Case cases[] = {
        {"issued for 127.0.0.1, authority trusted", certificates.Issue("good", "IP:127.0.0.1"), true,
         HttpStatus::Completed},
        {"issued for another host name", certificates.Issue("other", "DNS:other.example"), true,
         HttpStatus::Failed},
        {"authority not trusted (system store)", certificates.Issue("untrusted", "IP:127.0.0.1"), false,
         HttpStatus::Failed},
        {"self-signed", certificates.SelfSigned("self", "IP:127.0.0.1"), true, HttpStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(
            std::make_unique<httplib::SSLServer>(c.server.certificate.c_str(), c.server.privateKey.c_str()));
        server.Http().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure hello", "text/plain");
        });
        ASSERT_TRUE(server.Start());
        HttpSettings settings;
        // Without a bundle path the client falls back to the system's store, which does not know
        // the authority made for this test.
        if (c.trustTestAuthority) {
            settings.caBundlePath = certificates.AuthorityFile().string();
        }
        HttpClient client(settings);
        auto op = client.Get(server.Url("/secure", "https"));
        ASSERT_TRUE(RunUntilDone(client, {op}));
        EXPECT_EQ(op->Response().status, c.status)
            << Engine::HttpStatusName(op->Response().status) << ": " << op->Response().error;
        if (c.status == HttpStatus::Completed) {
            EXPECT_EQ(op->Response().body, "secure hello");
        } else {
            // A failed check must end the connection before any of the reply is handed out, and
            // say why.
            EXPECT_TRUE(op->Response().body.empty());
            EXPECT_FALSE(op->Response().error.empty());
        }
    }
}
