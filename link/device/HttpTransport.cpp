#include "link/device/HttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "common/RecordText.h"
#include "platform/Diagnostics.h"

namespace {

// How often a call looks at the stop while the device sends nothing.
constexpr int kPollMs = 100;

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

THttpTransport::THttpTransport(std::function<bool()> detener) : detener_(std::move(detener)) {
    InitGlobal();
    curl_ = curl_easy_init();
    multi_ = curl_multi_init();
    headers_ = curl_slist_append(nullptr, "Accept: application/json");
}

THttpTransport::~THttpTransport() {
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    // The web service never redirects: a redirect is not its answer, and is not followed.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy_.c_str());
    const THttpLimits& l = o.limits;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(l.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(l.totalTimeout.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>((l.receiveTimeout.count() + 999) / 1000));
    // A declared length over the cap is refused before the body; the write refuses the rest.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBody));
    maxBody_ = l.maxBody;
    // The device's certificate is self-signed; a pinned key is the check that remains.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, pin_.empty() ? nullptr : pin_.c_str());
    curl_easy_setopt(c, CURLOPT_SSLVERSION,
                     o.allowLegacyTls ? CURL_SSLVERSION_TLSv1_0 : CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST,
                     o.allowLegacyTls ? "DEFAULT:@SECLEVEL=0" : nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &THttpTransport::Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &THttpTransport::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    configured_ = o;
}

size_t THttpTransport::Append(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<THttpTransport*>(self);
    size_t n = size * count;
    if (n > t->maxBody_ - std::min(t->maxBody_, t->body_.size())) {
        t->tooBig_ = true;
        return 0;  // ends the transfer: the rest is neither decompressed nor kept
    }
    t->body_.append(data, n);
    return n;
}

int THttpTransport::Progress(void* self, long long, long long, long long, long long) {
    return static_cast<THttpTransport*>(self)->StopAsked() ? 1 : 0;
}

bool THttpTransport::StopAsked() {
    stopped_ = stopped_ || (detener_ && detener_());
    return stopped_;
}

int THttpTransport::Perform() {
    auto* c = static_cast<CURL*>(curl_);
    auto* m = static_cast<CURLM*>(multi_);
    if (StopAsked()) return CURLE_ABORTED_BY_CALLBACK;
    curl_multi_add_handle(m, c);
    CURLcode rc = CURLE_GOT_NOTHING;
    for (int running = 1;;) {
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) rc = msg->data.result;
            break;
        }
        // The progress callback sees the stop while data flows; this, while none does.
        if (StopAsked()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(m, nullptr, 0, kPollMs, nullptr);
    }
    curl_multi_remove_handle(m, c);  // a transfer cut short closes its connection
    return rc;
}

THttpResult THttpTransport::Get(const std::string& url, const THttpOptions& o) {
    auto* c = static_cast<CURL*>(curl_);
    if (!c || !multi_ || !headers_)
        throw EWebServiceError("No se pudo crear el cliente HTTP", false);
    // What does not change is set once; the connection cache of the multi handle survives
    // calls, so the TLS connection is reused while the device keeps it open.
    Configure(o);
    char error[CURL_ERROR_SIZE] = {};
    body_.clear();
    tooBig_ = stopped_ = false;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    auto rc = static_cast<CURLcode>(Perform());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (stopped_) throw EWebServiceError(kTextoLlamadaDetenida);
    if (tooBig_ || rc == CURLE_FILESIZE_EXCEEDED)
        throw EWebServiceError(std::string(kTextoRespuestaGrande) + " (más de " +
                               std::to_string(maxBody_) + " bytes)");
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
    if (r.status < 200 || r.status >= 300)
        throw EWebServiceError("HTTP Error: " + std::to_string(r.status));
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
