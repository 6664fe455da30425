#pragma once
#include <memory>
#include <string>

namespace testsupport {

// A throw-away TLS identity for loopback servers: an EC P-256 key and a self-signed certificate
// for CN=localhost (names localhost and 127.0.0.1), valid for a day, written as PEM files into a
// fresh temporary directory that goes away with the object. The certificate file doubles as the
// CA file a client must trust to accept the server.
class SelfSignedCertificate {
public:
    // None when OpenSSL or the file system refused.
    static std::unique_ptr<SelfSignedCertificate> Create();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    const std::string& CertificatePath() const { return certificatePath_; }
    const std::string& KeyPath() const { return keyPath_; }

private:
    SelfSignedCertificate() = default;
    std::string directory_;
    std::string certificatePath_;
    std::string keyPath_;
};

}  // namespace testsupport
