#pragma once
// One kept-alive HTTPS connection to the device (a libcurl easy handle reused across calls).
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct THttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds receiveTimeout{30000};  // no data for this long ends the call
    std::string pinnedKey;  // SHA-256 of the device's public key, base64; empty: not checked
    bool allowLegacyTls = false;
    bool operator==(const THttpOptions&) const = default;
};

struct THttpResult {
    long status = 0;
    std::string body;
};

// A call that could not be made or read: connection, TLS, timeout, HTTP status >= 400.
// `Enviada` is false only when nothing of the request reached the connection.
class EWebServiceError : public std::runtime_error {
  public:
    explicit EWebServiceError(const std::string& causa, bool enviada = true)
        : std::runtime_error(causa), enviada_(enviada) {}
    bool Enviada() const { return enviada_; }

  private:
    bool enviada_;
};

class THttpTransport {
  public:
    THttpTransport();
    ~THttpTransport();
    THttpTransport(const THttpTransport&) = delete;
    THttpTransport& operator=(const THttpTransport&) = delete;

    // GET with Accept "application/json". Throws EWebServiceError; a status of 400 or more
    // throws "HTTP Error: <status>".
    THttpResult Get(const std::string& url, const THttpOptions& options);

    // Percent-encodes a value for an address (unreserved characters stay as they are).
    static std::string Encode(const std::string& value);
    // Call once before any thread starts.
    static void InitGlobal();

  private:
    // A TLS refusal (pin, version) is written to the diagnostic log when it starts or changes,
    // and its end when a call goes through again.
    void NoteTlsState(bool connected, const std::optional<std::string>& refusal);
    // Sets what stays the same from call to call, again only when the options change.
    void Configure(const THttpOptions& options);

    void* curl_;
    void* headers_ = nullptr;                 // the header list, kept for the handle's life
    std::optional<THttpOptions> configured_;  // the options the handle was last set up with
    std::string pin_, noProxy_;               // strings the handle points to
    std::string body_;                        // the answer's buffer, reused
    std::string tlsRefusal_;                  // the refusal last written, empty while connected
};
