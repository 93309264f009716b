#include "link/exchange/ReplyDelivery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>

#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/Reachability.h"

namespace {

using Carpeta = TEntregaEnCurso::Carpeta;

// A spooled file is named "<10-digit sequence>_<flag>_<final name>". Flag L or N: waiting, with
// or without an operation-log line; T or U the same for a name made from the clock. Flag l, n, t
// or u: being moved; the name then reads "<sequence>_<flag>_<staged name> <final name>", the
// staged name being its copy in the responses folder and the final name the one it gets there.
struct TPendiente {
    std::filesystem::path ruta;
    std::string nombre;
    bool anotar;
    bool deReloj;
    std::string preparado;  // empty unless being moved
};

constexpr std::string_view kMarcasEsperando = "LNTU", kMarcasEnCamino = "lntu";

char Marca(bool anotar, bool deReloj, bool enCamino) {
    return (enCamino ? kMarcasEnCamino : kMarcasEsperando)[(deReloj ? 2 : 0) + (anotar ? 0 : 1)];
}

std::optional<TPendiente> LeerPendiente(const std::filesystem::path& ruta) {
    std::string n = ruta.filename().string();
    if (n.size() < 14 || n[10] != '_' || n[12] != '_' || n.find_first_not_of("0123456789") != 10)
        return std::nullopt;
    char marca = n[11];
    std::string resto = n.substr(13);
    auto esperando = kMarcasEsperando.find(marca), enCamino = kMarcasEnCamino.find(marca);
    auto posicion = esperando != std::string_view::npos ? esperando : enCamino;
    if (posicion == std::string_view::npos) return std::nullopt;
    const bool anotar = posicion % 2 == 0, deReloj = posicion >= 2;
    if (esperando != std::string_view::npos) return TPendiente{ruta, resto, anotar, deReloj, ""};
    auto espacio = resto.find(' ');
    if (espacio == std::string::npos) return std::nullopt;
    return TPendiente{ruta, resto.substr(espacio + 1), anotar, deReloj, resto.substr(0, espacio)};
}

// The name with the time in its last run of exactly 14 digits (yyyymmddhhmmss) one second
// later, by the calendar; nullopt when it holds no such time.
std::optional<std::string> SegundoSiguiente(const std::string& nombre) {
    auto esCifra = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    size_t inicio = std::string::npos;
    for (size_t i = 0; i < nombre.size();) {
        size_t j = i;
        while (j < nombre.size() && esCifra(nombre[j])) ++j;
        if (j - i == 14) inicio = i;
        i = j == i ? i + 1 : j;
    }
    if (inicio == std::string::npos) return std::nullopt;
    const size_t fin = inicio + 14;
    auto cifras = [&](size_t desde, size_t n) {
        return std::stoi(nombre.substr(inicio + desde, n));
    };
    using namespace std::chrono;
    year_month_day dia{year{cifras(0, 4)}, month(static_cast<unsigned>(cifras(4, 2))),
                       std::chrono::day(static_cast<unsigned>(cifras(6, 2)))};
    if (!dia.ok() || cifras(8, 2) > 23 || cifras(10, 2) > 59 || cifras(12, 2) > 59)
        return std::nullopt;
    auto t =
        sys_days{dia} + hours{cifras(8, 2)} + minutes{cifras(10, 2)} + seconds{cifras(12, 2) + 1};
    auto d = floor<days>(t);
    year_month_day nuevo{d};
    hh_mm_ss hora{t - d};
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d%02u%02u%02d%02d%02d", static_cast<int>(nuevo.year()),
                  static_cast<unsigned>(nuevo.month()), static_cast<unsigned>(nuevo.day()),
                  static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                  static_cast<int>(hora.seconds().count()));
    if (std::string_view(texto).size() != 14) return std::nullopt;  // past year 9999
    return nombre.substr(0, inicio) + texto + nombre.substr(fin);
}

// Something (a file, a link, anything) has the name in the folder.
bool Ocupado(const std::filesystem::path& carpeta, const std::string& nombre) {
    struct stat st {};
    return ::lstat((carpeta / nombre).c_str(), &st) == 0 || errno != ENOENT;
}

// At most a day of seconds is tried: a folder that full is not served.
constexpr int kSegundosProbados = 86400;

std::vector<TPendiente> Pendientes(const std::filesystem::path& spool) {
    std::map<std::string, TPendiente> ordenados;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(spool, ec), fin; !ec && it != fin; it.increment(ec))
        if (auto p = LeerPendiente(it->path()))
            ordenados.emplace(it->path().filename().string().substr(0, 10), std::move(*p));
    std::vector<TPendiente> lista;
    for (auto& [n, p] : ordenados) lista.push_back(std::move(p));
    return lista;
}

std::string Secuencia(unsigned long long n) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%010llu", n);
    return texto;
}

}  // namespace

ReplyDelivery::ReplyDelivery(std::filesystem::path spool)
    : spool_(std::move(spool)), montajes_(MemoriaMontajes(spool_)) {}

bool ReplyDelivery::CarpetaRespuestasMontada() {
    return montajes_.Mounted(CarpetaDe(Carpeta::Respuestas));
}

bool ReplyDelivery::CarpetaRespuestasDisponible() {
    return CarpetaRespuestasMontada() &&
           platform::IsFolderReachable(CarpetaDe(Carpeta::Respuestas));
}

std::filesystem::path ReplyDelivery::CarpetaDe(Carpeta carpeta) const {
    if (carpeta == Carpeta::Spool) return spool_;
    return carpetaRespuestas_ ? carpetaRespuestas_() : std::filesystem::path();
}

void ReplyDelivery::Anotar(const std::string& nombre) const {
    // A line the operation log could not take is in the diagnostic log instead.
    if (log_) (void)log_->Escribir(nombre, codePage_ ? codePage_() : platform::kDefaultCodePage);
}

std::optional<std::string> ReplyDelivery::NombreLibre(const std::string& nombre,
                                                      const std::vector<std::string>& elegidos,
                                                      Carpeta carpeta) const {
    // The responses folder is not looked into while the spool stands in for it (it may not
    // answer): the name is chosen again when the file leaves the spool.
    const auto respuestas = CarpetaDe(Carpeta::Respuestas);
    const auto pendientes =
        carpeta == Carpeta::Spool ? Pendientes(spool_) : std::vector<TPendiente>{};
    auto ocupado = [&](const std::string& n) {
        return (carpeta == Carpeta::Respuestas && Ocupado(respuestas, n)) ||
               std::find(elegidos.begin(), elegidos.end(), n) != elegidos.end() ||
               std::any_of(pendientes.begin(), pendientes.end(),
                           [&](const TPendiente& p) { return p.nombre == n; });
    };
    std::optional<std::string> libre = nombre;
    for (int i = 0; libre && i < kSegundosProbados; ++i) {
        if (!ocupado(*libre)) return libre;
        libre = SegundoSiguiente(*libre);
    }
    return std::nullopt;
}

std::optional<std::vector<TEntregaEnCurso>> ReplyDelivery::PrepararEn(
    Carpeta carpeta, const std::vector<ReplyFile>& ficheros) {
    const auto dir = CarpetaDe(carpeta);
    unsigned long long siguiente = 1;
    if (carpeta == Carpeta::Spool) {
        puedeHaberPendientes_ = true;
        std::error_code ec;
        std::filesystem::create_directories(spool_, ec);
        auto pendientes = Pendientes(spool_);
        if (!pendientes.empty())
            siguiente = std::stoull(pendientes.back().ruta.filename().string().substr(0, 10)) + 1;
    }
    std::vector<std::string> finales;
    std::vector<std::pair<std::string, std::string_view>> aPreparar;
    for (const auto& f : ficheros) {
        auto final = f.DeReloj ? NombreLibre(f.Nombre, finales, carpeta) : f.Nombre;
        if (!final) return std::nullopt;
        finales.push_back(*final);
        std::string nombre = *final;
        // In the spool the log line is written when the file reaches the responses folder.
        if (carpeta == Carpeta::Spool)
            nombre =
                Secuencia(siguiente++) + "_" + Marca(f.Anotar, f.DeReloj, false) + "_" + nombre;
        aPreparar.emplace_back(nombre, f.Contenido);
    }
    auto preparados = platform::StageFiles(dir, aPreparar);
    if (!preparados) return std::nullopt;
    std::vector<TEntregaEnCurso> entregas;
    for (size_t i = 0; i < ficheros.size(); ++i) {
        const bool enSpool = carpeta == Carpeta::Spool;
        entregas.push_back({carpeta, (*preparados)[i], aPreparar[i].first,
                            ficheros[i].Anotar && !enSpool, ficheros[i].DeReloj && !enSpool});
    }
    return entregas;
}

std::optional<std::vector<TEntregaEnCurso>> ReplyDelivery::Preparar(
    const std::vector<ReplyFile>& ficheros) {
    // Files that wait keep their order: new ones go behind them.
    if (EntregarPendientes() == 0 && CarpetaRespuestasDisponible())
        if (auto entregas = PrepararEn(Carpeta::Respuestas, ficheros)) return entregas;
    auto entregas = PrepararEn(Carpeta::Spool, ficheros);
    if (entregas) {
        for (const auto& f : ficheros)
            platform::Diagnostic(
                "La carpeta de respuestas '" + CarpetaDe(Carpeta::Respuestas).string() +
                "' no está disponible: " + f.Nombre + " queda pendiente de entrega");
        sinCarpeta_.Reset();
    } else {
        sinCarpeta_.Happened("Ni la carpeta de respuestas '" +
                             CarpetaDe(Carpeta::Respuestas).string() + "' ni la cola " +
                             spool_.string() + " aceptan ficheros");
    }
    return entregas;
}

bool ReplyDelivery::Colocar(const std::vector<TEntregaEnCurso>& entregas) {
    bool todas = true;
    std::vector<Carpeta> usadas;
    // A staged file missing from a bare mount point was not delivered: nothing is put in place
    // there, and nothing counts as done, until the share is mounted again.
    std::optional<bool> montada;  // asked once, when a file goes there
    for (const auto& e : entregas) {
        if (e.Destino == Carpeta::Respuestas) {
            if (!montada) montada = CarpetaRespuestasMontada();
            if (!*montada) {
                todas = false;
                continue;
            }
        }
        auto colocado =
            platform::PutInPlaceOnce(CarpetaDe(e.Destino), e.Preparado, e.Nombre, !e.SinReemplazar);
        if (colocado == platform::Placing::Gone) continue;  // delivered before
        if (colocado == platform::Placing::Taken)
            nombreOcupado_.Happened("Otro fichero ocupa ya " + e.Nombre +
                                    ", que no se reemplaza; se entregará cuando se retire");
        if (colocado == platform::Placing::Failed || colocado == platform::Placing::Taken) {
            todas = false;
            continue;
        }
        if (e.Anotar) Anotar(e.Nombre);
        if (std::find(usadas.begin(), usadas.end(), e.Destino) == usadas.end())
            usadas.push_back(e.Destino);
    }
    for (auto carpeta : usadas) platform::SyncFolder(CarpetaDe(carpeta));
    return todas;
}

bool ReplyDelivery::Entregar(const std::vector<ReplyFile>& ficheros) {
    auto entregas = Preparar(ficheros);
    return entregas && Colocar(*entregas);
}

size_t ReplyDelivery::EntregarPendientes() {
    if (!puedeHaberPendientes_) return 0;
    auto pendientes = Pendientes(spool_);
    puedeHaberPendientes_ = !pendientes.empty();
    if (pendientes.empty()) return 0;
    const auto carpeta = CarpetaDe(Carpeta::Respuestas);
    if (!CarpetaRespuestasDisponible()) return pendientes.size();
    size_t entregados = 0;
    for (auto& p : pendientes) {
        std::error_code ec;
        if (p.preparado.empty()) {
            // A name made from the clock is chosen again here, free in the folder it reaches.
            auto libre = p.deReloj ? NombreLibre(p.nombre, {}, Carpeta::Respuestas) : p.nombre;
            auto contenido = platform::ReadWholeFile(p.ruta);
            auto preparado = contenido && libre ? platform::StageFile(carpeta / *libre, *contenido)
                                                : std::nullopt;
            if (!preparado) {
                pasoFallido_.Happened("No se pudo pasar " + p.ruta.string() +
                                      " de la cola de entrega a la carpeta de respuestas");
                break;
            }
            pasoFallido_.Ended(
                "La cola de entrega pasa de nuevo ficheros a la carpeta de respuestas");
            // The spooled file now names its staged copy: from here on, the copy's
            // disappearance means it was delivered.
            auto enCamino =
                spool_ / (p.ruta.filename().string().substr(0, 11) +
                          Marca(p.anotar, p.deReloj, true) + "_" + *preparado + " " + *libre);
            std::filesystem::rename(p.ruta, enCamino, ec);
            if (ec) {
                ::unlink((carpeta / *preparado).c_str());
                break;
            }
            platform::SyncFolder(spool_);
            p.ruta = enCamino;
            p.preparado = *preparado;
            p.nombre = *libre;
        }
        if (!Colocar({{Carpeta::Respuestas, p.preparado, p.nombre, p.anotar, p.deReloj}})) break;
        std::filesystem::remove(p.ruta, ec);
        platform::Diagnostic("Entregado " + p.nombre + " a la carpeta de respuestas");
        ++entregados;
    }
    return pendientes.size() - entregados;
}

std::vector<std::string> ReplyDelivery::PreparadosEnCamino() const {
    std::vector<std::string> nombres;
    for (const auto& p : Pendientes(spool_))
        if (!p.preparado.empty()) nombres.push_back(p.preparado);
    return nombres;
}

bool ReplyDelivery::EnCola(const std::string& nombre) const {
    if (!puedeHaberPendientes_) return false;
    for (const auto& p : Pendientes(spool_))
        if (p.nombre == nombre) return true;
    return false;
}
