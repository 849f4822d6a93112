#pragma once
// Certificates made on the fly for the TLS tests: a test authority and server certificates it signs, or a
// self-signed one. Written as PEM files into a folder.

#include <filesystem>
#include <string>

namespace Engine::Testing {

struct CertificateFiles {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
};

class TestCertificates {
public:
    explicit TestCertificates(const std::filesystem::path& dir);
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // The authority's certificate, for HttpSettings::caBundlePath.
    const std::filesystem::path& AuthorityFile() const { return _authorityFile; }
    // A server certificate signed by the authority; subjectAltName such as "IP:127.0.0.1" or
    // "DNS:other.example".
    CertificateFiles Issue(const std::string& name, const std::string& subjectAltName);
    // A certificate that signs itself, trusted by nobody.
    CertificateFiles SelfSigned(const std::string& name, const std::string& subjectAltName);

private:
    std::filesystem::path _dir;
    std::filesystem::path _authorityFile;
    void* _authorityKey = nullptr;   // EVP_PKEY*
    void* _authorityCert = nullptr;  // X509*
    long _serial = 1;
};

}  // namespace Engine::Testing
