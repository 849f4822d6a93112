#pragma once
// A brisko-localnet started in-process on loopback port 0 over a fresh data folder, with clients
// for its three listeners and a few helpers for accounts and keys.

#include "localnet/ChainReply.h"
#include "localnet/FormData.h"
#include "localnet/LocalnetServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Localnet::Testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// An Ed25519 key made by libsodium and its zrv address.
struct TestKey {
    TestKey();
    std::string address;
    std::vector<unsigned char> publicKey;
    std::vector<unsigned char> secretKey;
    // Hex of the signature of the bytes the hexadecimal `hashHex` decodes to.
    std::string SignHashHex(const std::string& hashHex) const;
    std::string SignHashBase64(const std::string& hashHex) const;
};

struct HttpResult {
    int status = 0;
    std::string body;
};

// A plain TCP connection to a listener, for requests no HTTP client would send: partial heads, bodies
// sent slowly or without end.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _fd >= 0; }
    // False once the server no longer takes bytes (closed or reset).
    bool Send(std::string_view bytes);
    // Everything the server sends until it closes the connection or `limit` passes; `closed` tells which.
    std::string ReadUntilClosed(std::chrono::milliseconds limit, bool* closed = nullptr);
    // One reply: its head and a body of its Content-Length.
    std::string ReadReply(std::chrono::milliseconds limit);
    // The status code of a reply text ("HTTP/1.1 413 ..." gives 413), 0 when there is none.
    static int StatusOf(const std::string& reply);

private:
    int _fd = -1;
};

class LocalnetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (again) a server over the same data folder.
    void StartServer();
    // Changes the options of the servers the fixture starts.
    virtual void Tune(LocalnetOptions&) {}

    HttpResult PostForm(const std::string& script, const Fields& fields);
    // The reply body of a game-server request that must answer with HTTP 200.
    std::string Game(const std::string& script, const Fields& fields);
    std::string ConAH(const Fields& fields) { return Game("conAH.php", fields); }

    HttpResult ApiGet(const std::string& path);
    HttpResult NodePost(const std::string& path, const std::string& body);
    // The parsed envelope of a chain reply.
    static Json Envelope(const HttpResult& result);

    // Registers and verifies an account through the protocol; returns the code the outbox held.
    std::string CreateAccount(const std::string& email, const std::string& password,
                              const std::string& ident);
    // Builds, decodes, signs and broadcasts a transfer; returns the broadcast reply.
    HttpResult Transfer(const TestKey& from, const std::string& to, std::int64_t amount,
                        const std::string& token, std::int64_t nonce, std::string* hashOut = nullptr);
    // The same with several contracts (amounts in the token's smallest unit) and the fee in `feeToken`.
    struct Contract {
        std::string to;
        std::int64_t amount;
        std::string token;
    };
    HttpResult TransferAll(const TestKey& from, const std::vector<Contract>& contracts,
                           const std::string& feeToken, std::int64_t nonce, std::string* hashOut = nullptr);

    TempDir _dir;
    TestKey _shop;
    // The servers' clock: it stands still unless a test moves it.
    std::atomic<std::int64_t> _now{1'700'000'000};
    std::unique_ptr<LocalnetServer> _server;
};

}  // namespace Brisko::Localnet::Testing
