#pragma once
// One kept-alive HTTPS connection to the device (a libcurl handle reused across calls).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// How long and how much one call may take. Each limit reached ends the call as "no answer".
struct THttpLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds receiveTimeout{30000};  // under 1 byte/s for this long ends it
    std::chrono::milliseconds totalTimeout{40000};    // the whole call, connection included
    size_t maxBody = size_t{16} << 20;                // the answer once decompressed
    bool operator==(const THttpLimits&) const = default;
};

struct THttpOptions {
    THttpLimits limits;
    std::string pinnedKey;  // SHA-256 of the device's public key, base64; empty: not checked
    bool allowLegacyTls = false;
    bool operator==(const THttpOptions&) const = default;
};

struct [[nodiscard]] THttpResult {
    long status = 0;
    std::string body;
};

// A call that could not be made or read: connection, TLS, a limit, a stop, an HTTP status
// outside 2xx. `Enviada` is false only when nothing of the request reached the connection.
class EWebServiceError : public std::runtime_error {
  public:
    explicit EWebServiceError(const std::string& causa, bool enviada = true)
        : std::runtime_error(causa), enviada_(enviada) {}
    bool Enviada() const { return enviada_; }

  private:
    bool enviada_;
};

// The texts of the calls a limit or a stop ended.
inline constexpr const char* kTextoRespuestaGrande = "Respuesta del dispositivo demasiado grande";
inline constexpr const char* kTextoLlamadaDetenida = "Proceso detenido";

class THttpTransport {
  public:
    // `detener`, when given, is asked several times a second during a call (and before it):
    // once true, the call ends at once as "no answer".
    explicit THttpTransport(std::function<bool()> detener = {});
    ~THttpTransport();
    THttpTransport(const THttpTransport&) = delete;
    THttpTransport& operator=(const THttpTransport&) = delete;

    // GET with Accept "application/json", https only, no redirect followed. Throws
    // EWebServiceError; a status outside 2xx throws "HTTP Error: <status>".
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
    // Runs the transfer, looking at the stop between short waits.
    int Perform();
    bool StopAsked();
    static size_t Append(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self, long long, long long, long long, long long);

    void* curl_;
    void* multi_;                             // holds the connection between calls
    void* headers_ = nullptr;                 // the header list, kept for the handle's life
    std::optional<THttpOptions> configured_;  // the options the handle was last set up with
    std::function<bool()> detener_;
    std::string pin_, noProxy_;  // strings the handle points to
    std::string body_;           // the answer's buffer, reused
    std::string tlsRefusal_;     // the refusal last written, empty while connected
    size_t maxBody_ = 0;
    bool tooBig_ = false, stopped_ = false;  // why the last call was cut short
};
