#include "LocalnetFixture.h"

#include "localnet/ChainAddress.h"

#include <sodium.h>
#include <stdlib.h>

#include <algorithm>

namespace Brisko::Localnet::Testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisko-localnet-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

TestKey::TestKey() : publicKey(crypto_sign_PUBLICKEYBYTES), secretKey(crypto_sign_SECRETKEYBYTES) {
    if (sodium_init() < 0) {
        throw std::runtime_error("sodium_init failed");
    }
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    PublicKey key{};
    std::copy(publicKey.begin(), publicKey.end(), key.begin());
    address = ChainAddress::FromPublicKey(key);
}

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
    auto signature = ChainReply::FromHex(SignHashHex(hashHex));
    return signature ? ChainReply::Base64(*signature) : std::string();
}

void LocalnetTest::SetUp() {
    StartServer();
}

void LocalnetTest::TearDown() {
    if (_server) {
        _server->Stop();
    }
}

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
    _server = std::make_unique<LocalnetServer>(options);
    ASSERT_TRUE(_server->Start());
}

HttpResult LocalnetTest::PostForm(const std::string& script, const Fields& fields) {
    httplib::Client client("127.0.0.1", _server->GamePort());
    client.set_read_timeout(20, 0);
    auto res = client.Post(("/connect/" + script).c_str(), FormData::Encode(fields),
                           "application/x-www-form-urlencoded");
    if (!res) {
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

Json LocalnetTest::Envelope(const HttpResult& result) {
    Json parsed = Json::parse(result.body, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << result.body;
    EXPECT_TRUE(parsed.is_object()) << result.body;
    return parsed.is_discarded() ? Json::object() : parsed;
}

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
    Json request;
    request["type"] = 0;
    request["sender"] = from.address;
    request["nonce"] = nonce;
    request["permID"] = 0;
    request["contracts"] = Json::array({{{"receiver", to}, {"amount", amount}, {"kda", token}}});
    request["kdaFee"] = token;
    HttpResult sent = NodePost("/transaction/send", request.dump());
    Json sentEnvelope = Envelope(sent);
    if (sentEnvelope.value("code", "") != "successful") {
        return sent;
    }
    Json tx = sentEnvelope["data"]["result"];
    HttpResult decoded = NodePost("/transaction/decode", tx.dump());
    Json decodedEnvelope = Envelope(decoded);
    if (decodedEnvelope.value("code", "") != "successful") {
        return decoded;
    }
    std::string hash = decodedEnvelope["data"]["tx"]["hash"].get<std::string>();
    if (hashOut != nullptr) {
        *hashOut = hash;
    }
    tx["signature"].push_back(from.SignHashBase64(hash));
    Json body;
    body["tx"] = tx;
    return NodePost("/transaction/broadcast", body.dump());
}

}  // namespace Brisko::Localnet::Testing
