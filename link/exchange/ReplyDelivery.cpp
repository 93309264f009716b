#include "link/exchange/ReplyDelivery.h"

#include <unistd.h>

#include <cstdio>
#include <map>

#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/Reachability.h"

namespace {

using Carpeta = TEntregaEnCurso::Carpeta;

// A spooled file is named "<10-digit sequence>_<flag>_<final name>". Flag L or N: waiting, with
// or without an operation-log line. Flag l or n: being moved; the name then reads
// "<sequence>_<flag>_<staged name> <final name>", the staged name being its copy in the responses
// folder.
struct TPendiente {
    std::filesystem::path ruta;
    std::string nombre;
    bool anotar;
    std::string preparado;  // empty unless being moved
};

std::optional<TPendiente> LeerPendiente(const std::filesystem::path& ruta) {
    std::string n = ruta.filename().string();
    if (n.size() < 14 || n[10] != '_' || n[12] != '_' || n.find_first_not_of("0123456789") != 10)
        return std::nullopt;
    char marca = n[11];
    std::string resto = n.substr(13);
    if (marca == 'L' || marca == 'N') return TPendiente{ruta, resto, marca == 'L', ""};
    if (marca != 'l' && marca != 'n') return std::nullopt;
    auto espacio = resto.find(' ');
    if (espacio == std::string::npos) return std::nullopt;
    return TPendiente{ruta, resto.substr(espacio + 1), marca == 'l', resto.substr(0, espacio)};
}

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
    if (log_) log_->Escribir(nombre, codePage_ ? codePage_() : platform::kDefaultCodePage);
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
    std::vector<std::pair<std::string, std::string_view>> aPreparar;
    for (const auto& f : ficheros) {
        std::string nombre = f.Nombre;
        // In the spool the log line is written when the file reaches the responses folder.
        if (carpeta == Carpeta::Spool)
            nombre = Secuencia(siguiente++) + (f.Anotar ? "_L_" : "_N_") + f.Nombre;
        aPreparar.emplace_back(nombre, f.Contenido);
    }
    auto preparados = platform::StageFiles(dir, aPreparar);
    if (!preparados) return std::nullopt;
    std::vector<TEntregaEnCurso> entregas;
    for (size_t i = 0; i < ficheros.size(); ++i)
        entregas.push_back({carpeta, (*preparados)[i], aPreparar[i].first,
                            ficheros[i].Anotar && carpeta != Carpeta::Spool});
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
    } else if (!sinCarpeta_) {  // once, not at every try
        platform::Diagnostic("Ni la carpeta de respuestas '" +
                             CarpetaDe(Carpeta::Respuestas).string() + "' ni la cola " +
                             spool_.string() + " aceptan ficheros");
    }
    sinCarpeta_ = !entregas;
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
        auto colocado = platform::PutInPlaceOnce(CarpetaDe(e.Destino), e.Preparado, e.Nombre);
        if (colocado == platform::Placing::Gone) continue;  // delivered before
        if (colocado == platform::Placing::Failed) {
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
            auto contenido = platform::ReadWholeFile(p.ruta);
            auto preparado =
                contenido ? platform::StageFile(carpeta / p.nombre, *contenido) : std::nullopt;
            if (!preparado) {
                pasoFallido_.Happened("No se pudo pasar " + p.ruta.string() +
                                      " de la cola de entrega a la carpeta de respuestas");
                break;
            }
            pasoFallido_.Ended(
                "La cola de entrega pasa de nuevo ficheros a la carpeta de respuestas");
            // The spooled file now names its staged copy: from here on, the copy's
            // disappearance means it was delivered.
            auto enCamino = spool_ / (p.ruta.filename().string().substr(0, 11) +
                                      (p.anotar ? "l_" : "n_") + *preparado + " " + p.nombre);
            std::filesystem::rename(p.ruta, enCamino, ec);
            if (ec) {
                ::unlink((carpeta / *preparado).c_str());
                break;
            }
            platform::SyncFolder(spool_);
            p.ruta = enCamino;
            p.preparado = *preparado;
        }
        if (!Colocar({{Carpeta::Respuestas, p.preparado, p.nombre, p.anotar}})) break;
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
