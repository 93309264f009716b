#include "link/device/HttpTransport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "common/RecordText.h"
#include "platform/Diagnostics.h"

namespace {

size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Loopback never goes through a proxy; otherwise the usual proxy variables apply.
std::string NoProxy() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = std::getenv(name); v && *v) return std::string(v) + "," + list;
    }
    return list;
}

// Why the device was refused on TLS, or nothing when the failure was of another kind.
std::optional<std::string> TlsRefusal(CURLcode rc, const std::string& detail, bool allowLegacyTls) {
    if (rc == CURLE_SSL_PINNEDPUBKEYNOTMATCH)
        return "La clave pública del dispositivo no coincide con la configurada "
               "(HUELLADISPOSITIVO)";
    if (rc != CURLE_SSL_CONNECT_ERROR) return std::nullopt;
    bool version = false;
    for (const char* sign : {"protocol version", "unsupported protocol", "wrong version number",
                             "no protocols available"})
        version = version || detail.find(sign) != std::string::npos;
    if (version && !allowLegacyTls)
        return "El dispositivo solo habla una versión antigua de TLS (1.0 o 1.1), que "
               "PERMITIRTLSANTIGUO 1 permite: " +
               detail;
    return "Conexión TLS rechazada: " + detail;
}

std::string Describe(CURLcode rc, const char* detail, const std::optional<std::string>& tls) {
    if (tls) return *tls;
    return detail && *detail ? detail : curl_easy_strerror(rc);
}

}  // namespace

void THttpTransport::InitGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

THttpTransport::THttpTransport() {
    InitGlobal();
    curl_ = curl_easy_init();
    headers_ = curl_slist_append(nullptr, "Accept: application/json");
}

THttpTransport::~THttpTransport() {
    curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

void THttpTransport::Configure(const THttpOptions& o) {
    if (configured_ == o) return;
    auto* c = static_cast<CURL*>(curl_);
    noProxy_ = NoProxy();
    pin_ = o.pinnedKey.empty() ? "" : "sha256//" + o.pinnedKey;
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy_.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>((o.receiveTimeout.count() + 999) / 1000));
    // The device's certificate is self-signed; a pinned key is the check that remains.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, pin_.empty() ? nullptr : pin_.c_str());
    curl_easy_setopt(c, CURLOPT_SSLVERSION,
                     o.allowLegacyTls ? CURL_SSLVERSION_TLSv1_0 : CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST,
                     o.allowLegacyTls ? "DEFAULT:@SECLEVEL=0" : nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body_);
    configured_ = o;
}

THttpResult THttpTransport::Get(const std::string& url, const THttpOptions& o) {
    auto* c = static_cast<CURL*>(curl_);
    if (!c || !headers_) throw EWebServiceError("No se pudo crear el cliente HTTP", false);
    // What does not change is set once; the connection cache of the handle survives calls, so
    // the TLS connection is reused while the device keeps it open.
    Configure(o);
    char error[CURL_ERROR_SIZE] = {};
    body_.clear();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    auto tls = rc == CURLE_OK
                   ? std::nullopt
                   : TlsRefusal(rc, error[0] ? error : curl_easy_strerror(rc), o.allowLegacyTls);
    NoteTlsState(rc == CURLE_OK, tls);
    if (rc != CURLE_OK) {
        // The size of the request sent is counted afresh for every transfer: nothing sent
        // means the device cannot have seen the call.
        long enviado = 0;
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &enviado);
        throw EWebServiceError(Describe(rc, error, tls), enviado > 0);
    }
    THttpResult r;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (r.status >= 400) throw EWebServiceError("HTTP Error: " + std::to_string(r.status));
    r.body = body_;
    return r;
}

void THttpTransport::NoteTlsState(bool connected, const std::optional<std::string>& refusal) {
    // Written when it changes, not at every call of every cycle.
    if (refusal && *refusal != tlsRefusal_) {
        platform::Diagnostic("Conexión con el dispositivo rechazada: " + *refusal);
        tlsRefusal_ = *refusal;
    } else if (connected && !tlsRefusal_.empty()) {
        platform::Diagnostic("Conexión con el dispositivo establecida de nuevo");
        tlsRefusal_.clear();
    }
}

std::string THttpTransport::Encode(const std::string& value) {
    return PercentEncode(value, IsUrlUnreserved);
}
