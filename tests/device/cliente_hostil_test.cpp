// The device client against a hostile device of the test's own: an HTTPS server on loopback,
// in this process, that answers every call the way a row of the table says. Whatever it
// sends, a call ends with "no answer" and a short cause, or with the right figures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/resource.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "link/printing/TThreadImpresion.h"
#include "tests/TestUtil.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// What the device answers to every call.
struct Respuesta {
    int status = 200;
    std::string body{};
    bool gzip = false;       // the body is already gzip, and says so
    bool goteo = false;      // the body, one byte every half second, never ending
    size_t repetido = 0;     // the body sent this many times, without a length
    std::string location{};  // a redirect's target ("{port}" is this server's port)
};

// A self-signed EC certificate for 127.0.0.1, made at start.
struct Identidad {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    Identidad() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~Identidad() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

class DispositivoHostil {
  public:
    DispositivoHostil() : server_(identidad_.cert, identidad_.key) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up is not the end of the test
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) { Servir(res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        hilo_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~DispositivoHostil() {
        {
            std::lock_guard lock(mutex_);
            parar_ = true;
        }
        cambio_.notify_all();
        server_.stop();
        hilo_.join();
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    void Responder(Respuesta r) {
        std::lock_guard lock(mutex_);
        respuesta_ = std::move(r);
        peticiones_ = 0;
        goteados_ = 0;
        cortados_ = 0;
    }
    int Peticiones() const { return peticiones_; }
    // Waits until the trickle has sent `n` bytes.
    bool EsperarGoteo(size_t n) {
        std::unique_lock lock(mutex_);
        return cambio_.wait_for(lock, 15s, [&] { return goteados_ >= n; });
    }
    // Waits until a trickle has ended (its client hung up).
    bool EsperarCorte() {
        std::unique_lock lock(mutex_);
        return cambio_.wait_for(lock, 15s, [&] { return cortados_ > 0; });
    }

  private:
    void Servir(httplib::Response& res) {
        ++peticiones_;
        Respuesta r;
        {
            std::lock_guard lock(mutex_);
            r = respuesta_;
        }
        res.status = r.status;
        if (!r.location.empty()) {
            auto p = r.location.find("{port}");
            if (p != std::string::npos) r.location.replace(p, 6, std::to_string(port_));
            res.set_header("Location", r.location);
        }
        if (r.gzip) res.set_header("Content-Encoding", "gzip");
        // Not a JSON type: the server would compress a JSON body on its own.
        const char* tipo = "application/octet-stream";
        if (r.goteo) {
            res.set_chunked_content_provider(
                tipo, [this, r](size_t, httplib::DataSink& sink) { return Gotear(r.body, sink); },
                [this](bool) {
                    std::lock_guard lock(mutex_);
                    ++cortados_;
                    cambio_.notify_all();
                });
        } else if (r.repetido > 0) {
            res.set_chunked_content_provider(
                tipo, [r, enviados = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    if (enviados++ == r.repetido) {
                        sink.done();
                        return true;
                    }
                    return sink.write(r.body.data(), r.body.size());
                });
        } else {
            res.set_content(r.body, tipo);
        }
    }
    bool Gotear(const std::string& body, httplib::DataSink& sink) {
        std::unique_lock lock(mutex_);
        if (cambio_.wait_for(lock, 500ms, [this] { return parar_; })) return false;
        char c = body[goteados_ % body.size()];
        ++goteados_;
        cambio_.notify_all();
        lock.unlock();
        return sink.write(&c, 1);
    }

    Identidad identidad_;
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread hilo_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    Respuesta respuesta_;  // guarded by mutex_, as are the two below
    size_t goteados_ = 0, cortados_ = 0;
    bool parar_ = false;
    std::atomic<int> peticiones_{0};
};

std::string Deflate(z_stream& z, const std::string& entrada, int flush) {
    std::string salida(deflateBound(&z, entrada.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
    z.avail_in = static_cast<uInt>(entrada.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    deflate(&z, flush);
    salida.resize(salida.size() - z.avail_out);
    return salida;
}

void Le32(std::string& s, uLong v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A gzip member of `veces` copies of `bloque`: the compressed copy of the block is repeated,
// so a body of about a megabyte inflates to a gigabyte without compressing one.
std::string Gzip(const std::string& bloque, size_t veces = 1) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string comprimido = Deflate(z, bloque, Z_FULL_FLUSH);
    std::string final = Deflate(z, "", Z_FINISH);
    deflateEnd(&z);
    std::string gz("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bloque.data()), bloque.size());
    uLong total = crc32(0, nullptr, 0);
    for (size_t i = 0; i < veces; ++i) {
        gz += comprimido;
        total = crc32_combine(total, crc, static_cast<z_off_t>(bloque.size()));
    }
    gz += final;
    Le32(gz, total);
    Le32(gz, static_cast<uLong>(bloque.size() * veces));
    return gz;
}

std::string Anidado(size_t niveles) {
    return std::string(niveles, '[') + std::string(niveles, ']');
}

std::string Sobre(const json& data) {
    return json{{"code", 1}, {"data", data}}.dump();
}

// A closing whose pieces carry the largest figures the device can write.
std::string Cierre(const std::vector<std::array<int64_t, 4>>& piezas, int veces) {
    json lista = json::array();
    for (int i = 0; i < veces; ++i)
        for (const auto& [inCas, outRec, inRec, outCas] : piezas)
            lista.push_back({{"value", 500},
                             {"unitsincassette", inCas},
                             {"unitsoutrecycler", outRec},
                             {"unitsinrecycler", inRec},
                             {"unitsoutcassette", outCas}});
    json datos{{"batch", {{"status", "C"}}}, {"devices", {{{"type", 3}, {"pieces", lista}}}}};
    return Sobre(datos.dump());
}

// The error, or code 0 with "in/out" of each piece.
TErrorDispositivo Describir(const TResultado<TInfoBatch>& r) {
    if (!r) return r.Error();
    std::string t;
    for (const auto& p : r->Pieces)
        t += (t.empty() ? "" : " ") + std::to_string(p.UnitsIn) + "/" + std::to_string(p.UnitsOut);
    return {0, t};
}

// The error, or code 0 and "OK".
template <typename T>
TErrorDispositivo Describir(const TResultado<T>& r) {
    return r ? TErrorDispositivo{0, "OK"} : r.Error();
}

long PicoMemoriaKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

class ClienteHostil : public ::testing::Test {
  protected:
    ClienteHostil() : config(platform::SettingsStore(dir / "cfg.ini")) {
        config.SetIP(device.Host());
        config.SetCredenciales("admin", "admin");
        config.SetNombreTerminal("TILL1");
    }
    testutil::TempDir dir;
    DispositivoHostil device;
    TRegWinTavorix5 config;
};

}  // namespace

TEST_F(ClienteHostil, EveryMisbehaviourEndsInNoAnswerOrTheRightFigures) {
    const std::string profundo = R"({"code":1,"data":)" + Anidado(1000000) + "}";
    const std::string kCuatro = "2147483642/0 2/4 2147483647/9 1/12";
    std::string veinte = kCuatro;
    for (int i = 1; i < 5; ++i) veinte += " " + kCuatro;
    constexpr int64_t M = 2147483647;

    enum Llamada { Alertas, Pendientes, Cierre20 };
    struct Caso {
        const char* nombre;
        Respuesta respuesta;
        Llamada llamada;
        std::string esperado;  // the result's start: the error's text, or the pieces
        int32_t codigo = kSinRespuesta;
    };
    // clang-format off
    const std::vector<Caso> casos{
        {"nested a million deep", {.body = profundo}, Alertas,
         "Invalid json: más de 64 niveles de anidamiento: {\"code\":1,\"data\":[[[["},
        {"nested deep, gzipped", {.body = Gzip(profundo), .gzip = true}, Alertas,
         "Invalid json: más de 64 niveles de anidamiento"},
        {"nested deep in a data text", {.body = Sobre(Anidado(100000))}, Pendientes,
         "Invalid json: más de 64 niveles de anidamiento: [[[["},
        {"nested just within the limit", {.body = Sobre(json::parse(Anidado(63)))}, Alertas,
         "OK", 0},
        {"a long unreadable answer", {.body = "{\"code\":1," + std::string(1 << 20, 'x')},
         Alertas, "Invalid json: {\"code\":1,xxxx"},
        {"a refusal with a long text",
         {.body = json{{"code", -1}, {"data", std::string(1 << 20, 'x')}}.dump()}, Alertas,
         "xxxx", -1},
        {"huge, with its length", {.body = Sobre(std::string(17 << 20, 'a'))}, Alertas,
         "Respuesta del dispositivo demasiado grande"},
        {"huge, without a length", {.body = std::string(1 << 20, ' '), .repetido = 17},
         Alertas, "Respuesta del dispositivo demasiado grande"},
        {"gzip bomb", {.body = Gzip(std::string(1 << 20, ' '), 1024), .gzip = true}, Alertas,
         "Respuesta del dispositivo demasiado grande"},
        {"trickle", {.body = Sobre(json::array()), .goteo = true}, Alertas,
         "Operation timed out after"},
        {"redirect to plain http", {.status = 302, .body = Sobre(json::array()),
         .location = "http://127.0.0.1:{port}/Tavorix3WS/index.php"}, Alertas,
         "HTTP Error: 302"},
        {"redirect to another host", {.status = 307, .body = Sobre(json::array()),
         .location = "https://localhost:{port}/Tavorix3WS/index.php"}, Alertas,
         "HTTP Error: 307"},
        {"a status outside 2xx", {.status = 300, .body = Sobre(json::array())}, Alertas,
         "HTTP Error: 300"},
        {"closing pieces at the largest figures",
         {.body = Cierre({{M, -5, 0, 0}, {M, -M, 2, -4}, {M, 0, 0, -9}, {5, 7, 1, 0}}, 5)},
         Cierre20, veinte, 0},
        {"closing pieces past what a figure holds", {.body = Cierre({{M, 1, 0, 0}}, 1)},
         Cierre20, "Invalid value: {"},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        device.Responder(c.respuesta);
        TBLHttpClientTavorix cliente;
        cliente.SetConfig(config);
        cliente.SetLimites({.totalTimeout = 1500ms});
        long antesKb = PicoMemoriaKb();
        TErrorDispositivo r;
        switch (c.llamada) {
            case Alertas:
                r = Describir(cliente.GetAlerts());
                break;
            case Pendientes:
                r = Describir(cliente.GetTransactionsFromTavorix());
                break;
            case Cierre20:
                r = Describir(cliente.GetInfoBatch(1));
                break;
        }
        EXPECT_EQ(r.Codigo, c.codigo);
        const std::string& obtenido = r.Texto;
        EXPECT_EQ(obtenido.substr(0, c.esperado.size()), c.esperado) << obtenido.substr(0, 300);
        // An error quotes a short start of the answer, never the whole of it.
        EXPECT_LE(obtenido.size(), std::max<size_t>(c.esperado.size(), 256 + 100));
        EXPECT_EQ(device.Peticiones(), 1);  // nothing followed
        // The answer is refused at the size cap, not after it has been taken in.
        EXPECT_LT(PicoMemoriaKb() - antesKb, 256 * 1024);
    }
}

TEST_F(ClienteHostil, AStopEndsACallUnderWayAsNoAnswer) {
    device.Responder({.body = Sobre(json::array()), .goteo = true});
    std::atomic<bool> parar{false};
    TBLHttpClientTavorix cliente([&] { return parar.load(); });
    cliente.SetConfig(config);
    std::thread detenedor([&] {
        // The call is under way once the device has sent part of its answer.
        EXPECT_TRUE(device.EsperarGoteo(2));
        parar = true;
    });
    auto r = cliente.GetAlerts();
    detenedor.join();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error(), (TErrorDispositivo{kSinRespuesta, "Proceso detenido"}));
    // Once stopped, no further call leaves.
    EXPECT_EQ(cliente.DoTest().Error().Texto, "Proceso detenido");
    EXPECT_EQ(device.Peticiones(), 1);
}

// The printing task and the cancel watcher each end their call under way when told to stop,
// instead of holding it (and their thread) up to the call's time limit.
template <typename Hilo>
void ProbarParada(DispositivoHostil& device, TRegWinTavorix5& config, Hilo& hilo) {
    device.Responder({.body = Sobre(json::array()), .goteo = true});
    hilo.SetConfig(config);
    hilo.Iniciar();
    ASSERT_TRUE(device.EsperarGoteo(2));  // a call is under way
    hilo.Detener();
    EXPECT_TRUE(device.EsperarCorte());
    EXPECT_EQ(device.Peticiones(), 1);
}

TEST_F(ClienteHostil, EachThreadsStopEndsItsCallUnderWay) {
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // nothing lands in the real home
    config.SetNombreImpresora("hostil");
    config.SetDirPeticiones((dir / "in").string());
    testutil::WriteFile(dir / "in" / "Cancel.txt", "");
    {
        SCOPED_TRACE("printing task");
        TThreadImpresion impresion(10ms);
        ProbarParada(device, config, impresion);
    }
    {
        SCOPED_TRACE("cancel watcher");
        TThreadFileCancel vigilante(10ms);
        vigilante.SetActivo(true);
        ProbarParada(device, config, vigilante);
    }
}
