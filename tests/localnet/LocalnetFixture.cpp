/*
 * Runs a server on the loopback interface for each test and gives the test ways to talk to it: raw
 * sockets where the exact bytes or the timing matter, an HTTP client for ordinary requests, and
 * helpers that carry an account or a transfer through all its steps. The system picks the ports
 * and the helpers ask the running server for them, so they need a started server. The data
 * directory, the shop's key and the clock belong to the fixture, so a server started again within
 * a test finds the same data.
 */
#include "LocalnetFixture.h"

#include "localnet/ChainAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace Brisko::Localnet::Testing {

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters with a unique name, so it needs a writable buffer,
    // and the path is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "brisko-localnet-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do. A directory that cannot be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

TestKey::TestKey() : publicKey(crypto_sign_PUBLICKEYBYTES), secretKey(crypto_sign_SECRETKEYBYTES) {
    // sodium_init returns 1 when the library is already set up, as it is from the second key on,
    // so only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("sodium_init failed");
    }
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    PublicKey key{};
    std::copy(publicKey.begin(), publicKey.end(), key.begin());
    address = ChainAddress::FromPublicKey(key);
}

// Signs the bytes that the hex text stands for, not the text itself: 64 hex digits are 32 signed
// bytes, and the signature comes back as 128 hex digits. Text that is not hex gives an empty
// string.
std::string TestKey::SignHashHex(const std::string& hashHex) const {
    auto hash = ChainReply::FromHex(hashHex);
    if (!hash) {
        return {};
    }
    Bytes signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, hash->data(), hash->size(), secretKey.data());
    return ChainReply::Hex(signature);
}

std::string TestKey::SignHashBase64(const std::string& hashHex) const {
    // The signature is turned back into its 64 bytes first, which makes 88 Base64 characters.
    // Encoding the hex text would make 172.
    auto signature = ChainReply::FromHex(SignHashHex(hashHex));
    return signature ? ChainReply::Base64(*signature) : std::string();
}

// A failed connection does not throw but leaves the descriptor at -1. Send then returns false, and
// the read methods wait out their limit and return nothing, since poll ignores a negative
// descriptor.
RawConnection::RawConnection(int port) {
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (_fd >= 0 && ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(_fd);
        // Keeps the destructor from closing the descriptor a second time.
        _fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

// True means that the system took all the bytes, not that the server read them. The first send
// after the server has closed may therefore still succeed, and a later one fails.
bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The system may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
        // connection an error result here instead of a signal that would end the test program.
        ssize_t sent = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Collects what arrives until the server closes or the limit runs out, and closed tells the two
// apart.
std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds limit, bool* closed) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!ended) {
        // The time left is worked out anew on each turn, so a server that sends a little at a time
        // cannot stretch the limit.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd waiting{_fd, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed.
        if (n <= 0) {
            ended = true;
        } else {
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    if (closed != nullptr) {
        *closed = ended;
    }
    return text;
}

// Returns one reply as soon as it is complete, without waiting for the server to close. A reply
// with no Content-Length ends with its head, so a 100 Continue comes back on its own. When the
// limit runs out or the connection ends, the part received so far is returned. Bytes past the end
// of the reply are dropped, so the next request should wait for this reply.
std::string RawConnection::ReadReply(std::chrono::milliseconds limit) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        size_t head = text.find("\r\n\r\n");
        if (head != std::string::npos) {
            size_t length = 0;
            // Header names may come in any case, so the search uses a lowered copy and the
            // returned text stays as sent.
            std::string lower = text.substr(0, head);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (size_t at = lower.find("content-length:"); at != std::string::npos) {
                // 15 is the length of "content-length:". stoul skips the space after it and stops
                // at the end of the line.
                length = std::stoul(lower.substr(at + 15));
            }
            // The 4 is the blank line after the head: with the head ending at 40 and a length of
            // 7, the reply is complete at 51 bytes.
            if (text.size() >= head + 4 + length) {
                return text.substr(0, head + 4 + length);
            }
        }
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd waiting{_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            return text;
        }
        char buffer[4096];
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

// In "HTTP/1.1 503" the status takes positions 9 to 11, so a usable reply has at least 12
// characters. Anything else, an empty reply included, gives 0.
int RawConnection::StatusOf(const std::string& reply) {
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12) {
        return 0;
    }
    return std::atoi(reply.substr(9, 3).c_str());
}

void LocalnetTest::SetUp() {
    StartServer();
}

void LocalnetTest::TearDown() {
    if (_server) {
        _server->Stop();
    }
}

// May be called again within a test to restart. The old server is stopped first, so that two
// servers never run on the same data directory.
void LocalnetTest::StartServer() {
    if (_server) {
        _server->Stop();
    }
    LocalnetOptions options;
    options.gamePort = 0;
    options.apiPort = 0;
    options.nodePort = 0;
    options.dataDir = _dir.Path() / "data";
    options.shopAddress = _shop.address;
    // The time is read from the fixture on each call, so a test can move it while the server runs.
    options.clock = [this] { return _now.load(); };
    // Comes after the defaults, so that a derived fixture can replace them, and before the server
    // is built from the options.
    Tune(options);
    _server = std::make_unique<LocalnetServer>(options);
    ASSERT_TRUE(_server->Start());
}

HttpResult LocalnetTest::PostForm(const std::string& script, const Fields& fields) {
    httplib::Client client("127.0.0.1", _server->GamePort());
    client.set_read_timeout(20, 0);
    auto res = client.Post(("/connect/" + script).c_str(), FormData::Encode(fields),
                           "application/x-www-form-urlencoded");
    if (!res) {
        // Status 0 marks a request that got no HTTP reply at all.
        return {0, "transport error"};
    }
    return {res->status, res->body};
}

std::string LocalnetTest::Game(const std::string& script, const Fields& fields) {
    HttpResult result = PostForm(script, fields);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.body;
}

HttpResult LocalnetTest::ApiGet(const std::string& path) {
    httplib::Client client("127.0.0.1", _server->ApiPort());
    auto res = client.Get(path.c_str());
    if (!res) {
        return {0, "transport error"};
    }
    return {res->status, res->body};
}

HttpResult LocalnetTest::NodePost(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", _server->NodePort());
    auto res = client.Post(path.c_str(), body, "application/json");
    if (!res) {
        return {0, "transport error"};
    }
    return {res->status, res->body};
}

// Parses without exceptions. Text that is not JSON fails the test but comes back as an empty
// object, so that callers can go on looking up fields with defaults.
Json LocalnetTest::Envelope(const HttpResult& result) {
    Json parsed = Json::parse(result.body, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << result.body;
    EXPECT_TRUE(parsed.is_object()) << result.body;
    return parsed.is_discarded() ? Json::object() : parsed;
}

// Registers with request 206, takes the code from the mail the server put in its outbox, and
// confirms with request 207. Returns that code, or an empty string when no mail was found.
std::string LocalnetTest::CreateAccount(const std::string& email, const std::string& password,
                                        const std::string& ident) {
    EXPECT_EQ(ConAH({{"get", "206"}, {"username", email}, {"password", password}, {"ident", ident}}), "1");
    auto outbox = _server->Admin().Outbox(email);
    EXPECT_FALSE(outbox.empty());
    if (outbox.empty()) {
        return {};
    }
    std::string code = outbox.back().code;
    EXPECT_EQ(ConAH({{"get", "207"}, {"username", email}, {"password", password}, {"v", code}}), "1");
    return code;
}

HttpResult LocalnetTest::Transfer(const TestKey& from, const std::string& to, std::int64_t amount,
                                  const std::string& token, std::int64_t nonce, std::string* hashOut) {
    // The token being sent also pays the fee.
    return TransferAll(from, {{to, amount, token}}, token, nonce, hashOut);
}

// Goes through the three steps of a client: send has the node build the transaction, decode gives
// its hash, and broadcast hands it in with a signature over that hash. The reply of the first step
// that fails is returned, and hashOut is then left alone.
HttpResult LocalnetTest::TransferAll(const TestKey& from, const std::vector<Contract>& contracts,
                                     const std::string& feeToken, std::int64_t nonce, std::string* hashOut) {
    Json request;
    request["type"] = 0;
    request["sender"] = from.address;
    request["nonce"] = nonce;
    request["permID"] = 0;
    request["contracts"] = Json::array();
    for (const Contract& contract : contracts) {
        request["contracts"].push_back(
            {{"receiver", contract.to}, {"amount", contract.amount}, {"kda", contract.token}});
    }
    request["kdaFee"] = feeToken;
    HttpResult sent = NodePost("/transaction/send", request.dump());
    Json sentEnvelope = Envelope(sent);
    if (sentEnvelope.value("code", "") != "successful") {
        return sent;
    }
    // The same transaction goes to decode and to broadcast with only the signature added, because
    // the signature covers the hash of what was decoded.
    Json tx = sentEnvelope["data"]["result"];
    HttpResult decoded = NodePost("/transaction/decode", tx.dump());
    Json decodedEnvelope = Envelope(decoded);
    if (decodedEnvelope.value("code", "") != "successful") {
        return decoded;
    }
    std::string hash = decodedEnvelope["data"]["tx"]["hash"].get<std::string>();
    // Set before the broadcast, so the caller has the hash even when the broadcast is refused.
    if (hashOut != nullptr) {
        *hashOut = hash;
    }
    // If the transaction has no signature field yet, push_back makes it an array with this one
    // entry.
    tx["signature"].push_back(from.SignHashBase64(hash));
    Json body;
    body["tx"] = tx;
    return NodePost("/transaction/broadcast", body.dump());
}

}  // namespace Brisko::Localnet::Testing
