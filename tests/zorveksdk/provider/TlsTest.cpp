/*
 * Checks that the client verifies a server's certificate chain and name, and that plain http is
 * accepted for loopback hosts alone. A throwaway authority is created in memory and its
 * certificate written to a PEM file, which the client receives as its CA bundle. The authority
 * issues a certificate for an in-process TLS server, and one asset request shows whether the
 * handshake was accepted. The URL rules are tested separately, without any server.
 */
#include "zorveksdk/provider/HttpClient.h"
#include "zorveksdk/provider/HttpException.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace zorveksdk::provider;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Builds an extension from OpenSSL's configuration syntax. The context carries issuer and subject
// because values such as "hash" are computed from a certificate; that one needs the public key to
// be set already. A failed ASSERT leaves this helper, not the calling test.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    // Marks the context as having no configuration database, matching the null configuration
    // passed below.
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    ASSERT_NE(extension, nullptr) << value;
    // X509_add_ext stores a copy, so the local extension still has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Fills in the fields common to authority and server certificates. The result has no issuer and no
// signature yet; the caller adds the issuer and extensions and then signs.
Cert NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    Cert cert(X509_new());
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago to 24 hours ahead, so a small clock difference does not make a fresh
    // certificate look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

// A test authority, written to a PEM file, that signs server certificates for given names.
class TestAuthority {
public:
    TestAuthority() : _key(EVP_EC_gen("P-256")) {
        _cert = NewCertificate(_key.get(), "zorveksdk test authority", 1);
        // Issuer equal to subject makes this a self-signed root.
        X509_set_issuer_name(_cert.get(), X509_get_subject_name(_cert.get()));
        AddExtension(_cert.get(), _cert.get(), NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(_cert.get(), _cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(_cert.get(), _cert.get(), NID_subject_key_identifier, "hash");
        // Signing comes last because the signature covers the extensions and names; a later change
        // would invalidate it.
        X509_sign(_cert.get(), _key.get(), EVP_sha256());
        // Process id and object address keep the name distinct between parallel test processes and
        // between authorities alive at once.
        _file = std::filesystem::temp_directory_path() /
                ("zorveksdk-ca-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".pem");
        BIO* out = BIO_new_file(_file.c_str(), "w");
        PEM_write_bio_X509(out, _cert.get());
        BIO_free(out);
    }
    ~TestAuthority() { std::filesystem::remove(_file); }

    const std::filesystem::path& File() const { return _file; }

    // Returns a certificate and its key for the given name. With selfSigned, the certificate is
    // its own issuer and is signed with its own key, so the authority's file does not vouch for
    // it.
    std::pair<Cert, Key> Issue(const char* subjectAltName, bool selfSigned = false) {
        Key key(EVP_EC_gen("P-256"));
        // The increment comes first, so server serials start at 2; the authority itself has 1.
        Cert cert = NewCertificate(key.get(), "server", ++_serial);
        X509* issuer = selfSigned ? cert.get() : _cert.get();
        X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
        AddExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), issuer, NID_subject_alt_name, subjectAltName);
        X509_sign(cert.get(), selfSigned ? key.get() : _key.get(), EVP_sha256());
        return {std::move(cert), std::move(key)};
    }

private:
    Key _key;
    Cert _cert;
    std::filesystem::path _file;
    long _serial = 1;
};

// Serves one fixed asset reply over TLS. The constructor returns once the server is running, and
// because it always starts the thread, the destructor can join without a check.
class TlsServer {
public:
    TlsServer(X509* cert, EVP_PKEY* key) : _server(cert, key) {
        _server.Get(R"(/assets/(.*))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"data":{"asset":{"precision":4}},"error":"","code":"successful"})",
                                 "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TlsServer() {
        _server.stop();
        _thread.join();
    }
    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(_port); }

private:
    httplib::SSLServer _server;
    std::thread _thread;
    int _port = 0;
};

// Makes one asset request and folds both outcomes into text: "precision 4" on success, the
// exception's message on an HttpException. Other exception types pass through and fail the test.
std::string AssetCall(const std::string& baseUrl, const std::string& caBundle) {
    NetworkSettings settings;
    settings.Set(Network::MainNet, {baseUrl, baseUrl, baseUrl + "/"});
    HttpOptions http;
    http.CaBundlePath = caBundle;
    settings.SetHttp(http);
    ZorvekProvider provider(NetworkConfig(Network::MainNet, settings));
    try {
        return "precision " + std::to_string(provider.GetAsset("X").get().Precision);
    } catch (const HttpException& error) {
        return error.what();
    }
}

TEST(Tls, VerifiesThePeerAndItsName) {
    TestAuthority authority;
    struct Case {
        const char* name;
        const char* subjectAltName;
        bool selfSigned;
        bool trustAuthority;
        bool succeeds;
    };
    // The first row is the good case and the others each spoil it in one respect: trust, issuer or
    // name. The self-signed row still passes the authority's bundle, so the certificate itself
    // must cause the refusal.
    const Case cases[] = {
        {"trusted authority, matching address", "IP:127.0.0.1", false, true, true},
        {"authority not trusted", "IP:127.0.0.1", false, false, false},
        {"self-signed", "IP:127.0.0.1", true, true, false},
        {"trusted authority, other name", "DNS:other.example", false, true, false},
    };
    for (const auto& c : cases) {
        // Certificate and key are declared before the server, so they outlive it.
        auto [cert, key] = authority.Issue(c.subjectAltName, c.selfSigned);
        TlsServer server(cert.get(), key.get());
        // An empty bundle path uses the system's authorities, which do not include the test authority.
        std::string result = AssetCall(server.BaseUrl(), c.trustAuthority ? authority.File().string() : "");
        if (c.succeeds) {
            EXPECT_EQ(result, "precision 4") << c.name;
        } else {
            // Only the client's own prefix is compared; the reason after it comes from the TLS
            // library.
            EXPECT_NE(result.find("HTTP request to " + server.BaseUrl() + "/assets/X failed"),
                      std::string::npos)
                << c.name << ": " << result;
        }
    }
}

TEST(Tls, PlainHttpOnlyToLoopbackHosts) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.com", true},
        {"https://api.example.com/v1/", true},
        {"http://127.0.0.1:18781", true},
        {"http://127.5.6.7", true},
        {"http://localhost:80/", true},
        {"http://LOCALHOST", true},
        {"http://[::1]:8080", true},
        {"http://example.com", false},
        {"http://10.0.0.1", false},
        {"http://128.0.0.1", false},
        {"http://localhost.example.com", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"", false},
        // The host is what libcurl would connect to: no user part, no other character ending it.
        {"HTTPS://api.example.com", true},
        {"http://127.0.0.1@example.com/", false},
        {"http://example.com#@127.0.0.1", false},
        {"http://example.com\\@127.0.0.1", false},
        {"http://127.0.0.1:80x", false},
        {"http://127.0.0.1 /", false},
        {"http://:80", false},
        {"https:///path", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
    HttpClient client(std::string("http://example.com"), HttpOptions{});
    // The refusal is expected from the request; constructing the client with such an address does
    // not throw.
    EXPECT_THROW(client.Get("address/x"), HttpException);
    // A relative path cannot switch to another scheme or host either.
    HttpClient local(std::string("http://127.0.0.1:1"), HttpOptions{});
    // ResolveUrl does the checking, so no connection is needed and nothing has to listen on port
    // 1.
    EXPECT_THROW(local.ResolveUrl("http://example.com/x"), HttpException);
    EXPECT_EQ(local.ResolveUrl("address/x"), "http://127.0.0.1:1/address/x");
}

}  // namespace
