/*
 * Builds or loads the simulator's TLS certificate and key into a TlsIdentity, which frees both
 * when it is destroyed, and derives the base64 SHA-256 pin of its public key. The web service's
 * TLS setup reads the certificate and key from the identity.
 */
#include "SimTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace sim {

// X509_free and EVP_PKEY_free accept null, so an identity left half filled by a failed generation
// or load is freed without checks.
TlsIdentity::~TlsIdentity() {
    X509_free(cert);
    EVP_PKEY_free(key);
}

bool GenerateSelfSigned(TlsIdentity& id) {
    id.key = EVP_EC_gen("P-256");
    id.cert = X509_new();
    if (!id.key || !id.cert) return false;
    // Version value 2 is X.509 v3, which the subjectAltName extension added below needs.
    X509_set_version(id.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(id.cert), static_cast<long>(std::time(nullptr)));
    // Valid from an hour back, so a client whose clock runs a little behind still accepts it, and
    // for a year.
    X509_gmtime_adj(X509_getm_notBefore(id.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(id.cert), 60L * 60 * 24 * 365);
    X509_set_pubkey(id.cert, id.key);
    X509_NAME* name = X509_get_subject_name(id.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tavorix device simulator"),
                               -1, -1, 0);
    X509_set_issuer_name(id.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject certificate are both this one, as a self-signed certificate needs when
    // its extensions are built.
    X509V3_set_ctx(&ctx, id.cert, id.cert, nullptr, nullptr, 0);
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    if (san) {
        X509_add_ext(id.cert, san, -1);
        X509_EXTENSION_free(san);
    }
    return X509_sign(id.cert, id.key, EVP_sha256()) > 0;
}

bool LoadFromFiles(TlsIdentity& id, const std::string& certPath, const std::string& keyPath) {
    std::unique_ptr<FILE, int (*)(FILE*)> c(std::fopen(certPath.c_str(), "r"), std::fclose);
    std::unique_ptr<FILE, int (*)(FILE*)> k(std::fopen(keyPath.c_str(), "r"), std::fclose);
    // If either file fails to open, nothing is read; each unique_ptr closes whichever file did
    // open.
    if (!c || !k) return false;
    id.cert = PEM_read_X509(c.get(), nullptr, nullptr, nullptr);
    id.key = PEM_read_PrivateKey(k.get(), nullptr, nullptr, nullptr);
    // On a parse failure the identity may still hold one of the two; the destructor frees it.
    return id.cert && id.key;
}

std::string PublicKeyPin(const TlsIdentity& id) {
    unsigned char* der = nullptr;
    // i2d_PUBKEY allocates the DER buffer itself, freed below after hashing.
    int len = i2d_PUBKEY(id.key, &der);
    if (len <= 0) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int dlen = 0;
    EVP_Digest(der, static_cast<size_t>(len), digest, &dlen, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    // Base64 of n bytes takes 4*ceil(n/3) characters plus the terminator EVP_EncodeBlock writes:
    // for a 32-byte SHA-256 digest, 4*11 = 44 characters plus 1.
    std::vector<unsigned char> b64(4 * ((dlen + 2) / 3) + 1);
    EVP_EncodeBlock(b64.data(), digest, static_cast<int>(dlen));
    return reinterpret_cast<char*>(b64.data());
}

}  // namespace sim
