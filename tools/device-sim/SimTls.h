#pragma once
// TLS material of the simulator: a self-signed certificate made at start, or one from files.
#include <openssl/ssl.h>

#include <string>

namespace sim {

struct TlsIdentity {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    ~TlsIdentity();
};

// Generates an EC P-256 key and a self-signed certificate for localhost and 127.0.0.1.
bool GenerateSelfSigned(TlsIdentity& id);
// Loads a PEM certificate and key.
bool LoadFromFiles(TlsIdentity& id, const std::string& certPath, const std::string& keyPath);
// SHA-256 of the public key (DER SubjectPublicKeyInfo), base64: what a client pins.
std::string PublicKeyPin(const TlsIdentity& id);

}  // namespace sim
