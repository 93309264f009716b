#include "link/exchange/AnsweredOperations.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/Diagnostics.h"

namespace {

// The longest line: ten digits, the tag, the ended flag, the check (each after a space) and the
// newline.
constexpr size_t kLineaMaxima = 32;

// FNV-1a: the request's tag, and a line's check (a line cut short or mixed with other bytes does
// not pass as another entry).
uint32_t Fnv(std::string_view texto) {
    uint32_t h = 2166136261u;
    for (char c : texto) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

std::string Hex(uint32_t v) {
    char texto[9];
    std::snprintf(texto, sizeof texto, "%08x", v);
    return texto;
}

template <typename N>
bool Numero(std::string_view texto, N& valor, int base) {
    auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor, base);
    return error == std::errc() && fin == texto.data() + texto.size();
}

}  // namespace

AnsweredOperations::AnsweredOperations(std::filesystem::path fichero, size_t maximo)
    : ruta_(std::move(fichero)),
      maximo_(maximo),
      reserva_(2 * maximo * kLineaMaxima),
      fichero_(ruta_.filename().string(), reserva_) {}

std::string AnsweredOperations::Peticion(const std::string& nombreCompleto, int32_t fecha) {
    return nombreCompleto + '\0' + std::to_string(fecha);
}

std::string AnsweredOperations::Linea(Entrada e) {
    std::string cuerpo = std::to_string(e.id) + " " + Hex(e.etiqueta) + (e.terminada ? " E" : " -");
    return cuerpo + " " + Hex(Fnv(cuerpo)) + "\n";
}

namespace {
// An entry's line without its newline: "<id> <tag> <E|-> <check>"; none when it is not one
// written by Linea.
struct LineaLeida {
    int32_t id = 0;
    uint32_t etiqueta = 0;
    bool terminada = false;
};
std::optional<LineaLeida> LeerLinea(std::string_view linea) {
    constexpr size_t kSufijo = 1 + 8 + 1 + 1 + 1 + 8;  // " <tag> <E|-> <check>"
    if (linea.size() <= kSufijo) return std::nullopt;
    const auto cuerpo = linea.substr(0, linea.size() - 9);
    const auto digitos = cuerpo.substr(0, cuerpo.size() - 11);
    const char marca = cuerpo.back();
    LineaLeida l;
    uint32_t comprobacion = 0;
    if (linea[linea.size() - 9] != ' ' || cuerpo[cuerpo.size() - 2] != ' ' ||
        cuerpo[cuerpo.size() - 11] != ' ' || (marca != 'E' && marca != '-') ||
        !Numero(digitos, l.id, 10) || l.id < 1 ||
        !Numero(cuerpo.substr(cuerpo.size() - 10, 8), l.etiqueta, 16) ||
        !Numero(linea.substr(linea.size() - 8), comprobacion, 16) || comprobacion != Fnv(cuerpo))
        return std::nullopt;
    l.terminada = marca == 'E';
    return l;
}
}  // namespace

void AnsweredOperations::Recordar(Entrada e) {
    orden_.push_back(e);
    claves_[e.Clave()] = e.terminada;
    while (orden_.size() > maximo_) {
        const Entrada& vieja = orden_.front();
        claves_.erase(vieja.Clave());
        orden_.pop_front();
    }
}

void AnsweredOperations::Cargar() {
    orden_.clear();
    claves_.clear();
    auto leido = platform::UntrustedFile(ruta_).Read(2 * reserva_).value_or("");
    std::string_view texto(leido.data(), std::min(leido.find('\0'), leido.size()));
    size_t inicio = 0;
    for (size_t fin; (fin = texto.find('\n', inicio)) != texto.npos; inicio = fin + 1) {
        auto leida = LeerLinea(texto.substr(inicio, fin - inicio));
        if (!leida) continue;
        Entrada e{leida->id, leida->etiqueta, leida->terminada};
        if (!claves_.count(e.Clave())) Recordar(e);
    }
    // Written back whole over everything read, so an append starts after known lines only.
    std::error_code ec;
    std::filesystem::create_directories(ruta_.parent_path(), ec);
    // Not written back: what was read is kept in memory, and the failure is in the log.
    (void)Reescribir(leido.size());
}

bool AnsweredOperations::Reescribir(size_t relleno) {
    std::string texto;
    for (const Entrada& e : orden_) texto += Linea(e);
    escritos_ = texto.size();
    // Bytes beyond the lines are first overwritten with NULs; the lines alone are then written
    // again, so the next append goes right after them.
    bool escrito = true;
    if (texto.size() < relleno) {
        std::string conRelleno = texto;
        conRelleno.resize(relleno, '\0');
        escrito = fichero_.Write(ruta_.parent_path(), conRelleno);
    }
    if (escrito && fichero_.Write(ruta_.parent_path(), texto)) return true;
    platform::Diagnostic("No se pudo guardar " + ruta_.string());
    return false;
}

std::optional<bool> AnsweredOperations::Buscar(int32_t id, std::string_view peticion) const {
    auto it = claves_.find(Entrada{id, Fnv(peticion), false}.Clave());
    if (it == claves_.end()) return std::nullopt;
    return it->second;
}

bool AnsweredOperations::Anadir(int32_t id, std::string_view peticion, bool terminada) {
    Entrada e{id, Fnv(peticion), terminada};
    if (id < 1 || claves_.count(e.Clave())) return true;
    Recordar(e);
    std::string linea = Linea(e);
    if (escritos_ + linea.size() <= reserva_ && fichero_.Append(ruta_.parent_path(), linea)) {
        escritos_ += linea.size();
        return true;
    }
    return Reescribir(escritos_);
}
