/*
 * Makes a key and a certificate signed with that same key in memory, then writes both as PEM files
 * into a new directory. Create runs the steps in order and returns null at the first that fails.
 * MakeCertificate fills in the fields and extensions before it signs. Once the result object holds
 * the directory, its destructor removes it, after a failed write as well.
 */
#include "tests/support/net/self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Subject and issuer are both the certificate itself. X509_add_ext stores a copy, so the extension
// made here is freed whether or not the add worked.
bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// From the serial number on, a step runs only while ok holds, so the first failure skips the rest.
std::unique_ptr<X509, CertFree> MakeCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertFree> cert(X509_new());
    if (!cert) return nullptr;
    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    serial[0] &= 0x7f;  // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    bool ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())) != nullptr;
    BN_free(number);
    // X.509 counts versions from zero: 2 means version 3, the one that has extensions.
    ok = ok && X509_set_version(cert.get(), 2) == 1;
    // Back-dated an hour so clock skew between client and server never matters.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr;
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr;
    ok = ok && X509_set_pubkey(cert.get(), key) == 1;
    X509_NAME* name = X509_get_subject_name(cert.get());
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0) == 1;
    ok = ok && X509_set_issuer_name(cert.get(), name) == 1;
    // Its own trust anchor: a CA certificate that also serves TLS for the loopback names.
    ok = ok && AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    ok = ok && AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    ok = ok && AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    // The "hash" is computed from the public key, so the key must be set before this.
    ok = ok && AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    ok = ok && AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    // The signature covers every field, so nothing may change after it; X509_sign returns the
    // signature's size, hence the test for more than zero.
    ok = ok && X509_sign(cert.get(), key, EVP_sha256()) > 0;
    return ok ? std::move(cert) : nullptr;
}

}  // namespace

std::unique_ptr<SelfSignedCertificate> SelfSignedCertificate::Create() {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    if (!key) return nullptr;
    auto cert = MakeCertificate(key.get());
    if (!cert) return nullptr;

    std::error_code error;
    auto base = std::filesystem::temp_directory_path(error);
    if (error) return nullptr;
    std::string pattern = (base / "varnels-cert-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return nullptr;

    // The private constructor rules out make_unique. From here on an early return also deletes the
    // directory.
    std::unique_ptr<SelfSignedCertificate> result(new SelfSignedCertificate());
    result->directory_ = buffer.data();
    result->certificatePath_ = result->directory_ + "/cert.pem";
    result->keyPath_ = result->directory_ + "/key.pem";

    std::unique_ptr<FILE, FileClose> certFile(std::fopen(result->certificatePath_.c_str(), "w"));
    if (!certFile || PEM_write_X509(certFile.get(), cert.get()) != 1) return nullptr;
    std::unique_ptr<FILE, FileClose> keyFile(std::fopen(result->keyPath_.c_str(), "w"));
    // No cipher is given, so the key file loads without a passphrase.
    if (!keyFile || PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return nullptr;
    return result;
}

SelfSignedCertificate::~SelfSignedCertificate() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

}  // namespace testsupport
