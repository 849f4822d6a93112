/*
 * Builds P-256 keys and X.509 certificates with OpenSSL and writes them as PEM files. The
 * constructor makes a self-signed authority and keeps its certificate and key in memory, because
 * Issue signs with that key and copies the issuer name and key identifier from that certificate.
 * SelfSigned leaves the authority out and signs with the new key itself. One serial counter runs
 * through all three, so certificates from one object never share a serial. A failed Check ends the
 * process, so callers get no error to handle.
 */
#include "engine/net/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>

namespace Engine::Testing {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "TestCertificates: %s failed\n", what);
        std::abort();
    }
}

// Builds the extension from OpenSSL's text syntax. The context supplies the certificates that
// values refer to: "hash" is computed from the subject's public key, which must therefore be set
// already, and "keyid" is taken from the issuer's subject key identifier. X509_add_ext stores a
// copy, so the extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(extension != nullptr, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Returns an unsigned certificate that the caller owns and must still give an issuer, extensions
// and a signature, in that order, since the signature covers the rest.
X509* NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial) {
    X509* cert = X509_new();
    // Version numbers start at zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from one hour ago until 24 hours from now, a window of 25 hours that tolerates a
    // slightly fast clock.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

// A null certificate or key is skipped. The private key is written without encryption, as no
// cipher is given.
void WritePem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
    BIO* out = BIO_new_file(file.c_str(), "w");
    Check(out != nullptr, "open PEM file");
    if (cert != nullptr) {
        Check(PEM_write_bio_X509(out, cert) == 1, "write certificate");
    }
    if (key != nullptr) {
        Check(PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    }
    BIO_free(out);
}

// The name "server" gives server.crt and server.key; using a name again in the same folder
// overwrites both.
CertificateFiles WriteLeaf(const std::filesystem::path& dir, const std::string& name, X509* cert,
                           EVP_PKEY* key) {
    CertificateFiles files{dir / (name + ".crt"), dir / (name + ".key")};
    WritePem(files.certificate, cert, nullptr);
    WritePem(files.privateKey, nullptr, key);
    return files;
}

}  // namespace

// The folder must exist already, since opening a file for writing does not create it.
TestCertificates::TestCertificates(const std::filesystem::path& dir) : _dir(dir) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "authority key");
    X509* cert = NewCertificate(key, "Brisko Test Authority", _serial++);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    AddExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert, cert, NID_subject_key_identifier, "hash");
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign authority");
    _authorityFile = dir / "authority.crt";
    WritePem(_authorityFile, cert, nullptr);
    _authorityKey = key;
    _authorityCert = cert;
}

TestCertificates::~TestCertificates() {
    X509_free(static_cast<X509*>(_authorityCert));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(_authorityKey));
}

// The leaf carries its own new public key but is signed with the authority's private key, so it
// verifies against AuthorityFile().
CertificateFiles TestCertificates::Issue(const std::string& name, const std::string& subjectAltName) {
    auto* authority = static_cast<X509*>(_authorityCert);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "server key");
    X509* cert = NewCertificate(key, name, _serial++);
    X509_set_issuer_name(cert, X509_get_subject_name(authority));
    AddExtension(cert, authority, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, authority, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert, authority, NID_ext_key_usage, "serverAuth");
    AddExtension(cert, authority, NID_subject_key_identifier, "hash");
    AddExtension(cert, authority, NID_authority_key_identifier, "keyid");
    AddExtension(cert, authority, NID_subject_alt_name, subjectAltName.c_str());
    Check(X509_sign(cert, static_cast<EVP_PKEY*>(_authorityKey), EVP_sha256()) > 0, "sign server");
    CertificateFiles files = WriteLeaf(_dir, name, cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

CertificateFiles TestCertificates::SelfSigned(const std::string& name, const std::string& subjectAltName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "self-signed key");
    X509* cert = NewCertificate(key, name, _serial++);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    AddExtension(cert, cert, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, cert, NID_subject_alt_name, subjectAltName.c_str());
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign self");
    CertificateFiles files = WriteLeaf(_dir, name, cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

}  // namespace Engine::Testing
