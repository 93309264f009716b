#include "link/exchange/BL_InterpretarFichero.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

using T = TTipoOperacionTavorix;

// One amount line or one text to sign: a larger file is not a request.
constexpr size_t kMaxBytesLeidos = 64 * 1024;

bool ConImporte(T tipo) {
    return InfoTipo(tipo).ConImporte;
}

bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the file's text with the reading rules of request files.
class Lector {
  public:
    explicit Lector(std::string_view texto) : t_(texto) {}

    // The amount: blanks and empty lines are skipped; the number ends at a blank. nullopt
    // when it is not an optionally signed decimal integer whose absolute value fits 32 bits;
    // 0 at the end.
    std::optional<int32_t> LeerImporte() {
        while (p_ < t_.size() && EsBlanco(t_[p_])) ++p_;
        size_t inicio = p_;
        while (p_ < t_.size() && !EsBlanco(t_[p_])) ++p_;
        std::string_view token = t_.substr(inicio, p_ - inicio);
        if (token.empty()) return 0;
        // One sign at most: from_chars takes a '-' but not a '+', so a '+' is taken here
        // and must be followed by a digit.
        bool conMas = token.front() == '+';
        if (conMas) token.remove_prefix(1);
        if (token.empty() || token.front() == '+' || (conMas && token.front() == '-'))
            return std::nullopt;
        int32_t valor = 0;
        auto [fin, ec] = std::from_chars(token.data(), token.data() + token.size(), valor);
        if (ec != std::errc() || fin != token.data() + token.size()) return std::nullopt;
        // Operations send an amount's absolute value, which the lowest int32_t does not have.
        if (valor == std::numeric_limits<int32_t>::min()) return std::nullopt;
        return valor;
    }

    // The rest of the current line; moves past its end (CR LF, LF or CR).
    std::optional<std::string> LeerLinea() {
        if (p_ >= t_.size()) return std::nullopt;
        size_t inicio = p_;
        while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        std::string linea(t_.substr(inicio, p_ - inicio));
        if (p_ < t_.size() && t_[p_] == '\r') ++p_;
        if (p_ < t_.size() && t_[p_] == '\n') ++p_;
        return linea;
    }

  private:
    std::string_view t_;
    size_t p_ = 0;
};

TTipoEjecucion EjecucionDeLinea(const std::optional<std::string>& linea) {
    if (!linea || linea->empty() || *linea == "1") return TTipoEjecucion::teAutomaticaPrimerPlano;
    return TTipoEjecucion::teAutomatica;
}

}  // namespace

std::unique_ptr<TBEOperacionTavorix> TInterpreteFicherosTavorix::InterpretarFichero(
    const std::shared_ptr<TBEFicheroTavorix>& fichero, std::string* leido) const {
    if (TipoFichero != TTipoFicheroTavorix::tfTavorix || !fichero) return nullptr;
    return InterpretarAbierto(fichero, platform::UntrustedFile(fichero->RutaCompleta()), leido);
}

std::unique_ptr<TBEOperacionTavorix> TInterpreteFicherosTavorix::InterpretarAbierto(
    const std::shared_ptr<TBEFicheroTavorix>& fichero, const platform::UntrustedFile& abierto,
    std::string* leido) const {
    if (TipoFichero != TTipoFicheroTavorix::tfTavorix || !fichero) return nullptr;
    if (!abierto.Exists()) return nullptr;
    auto texto = abierto.Withheld() ? std::nullopt : abierto.Read(kMaxBytesLeidos);
    if (leido) *leido = texto.value_or("");
    return InterpretarTexto(fichero, texto);
}

std::unique_ptr<TBEOperacionTavorix> TInterpreteFicherosTavorix::InterpretarTexto(
    const std::shared_ptr<TBEFicheroTavorix>& fichero,
    const std::optional<std::string>& texto) const {
    if (TipoFichero != TTipoFicheroTavorix::tfTavorix || !fichero) return nullptr;
    T tipo = fichero->Nombre.empty() ? T::toNoDefinida : TipoPorLetra(fichero->Nombre.front());
    return LeerTavorix(fichero, tipo, texto);
}

bool TInterpreteFicherosTavorix::PorLeer(const TBEFicheroTavorix& fichero) const {
    return platform::UntrustedFile(fichero.RutaCompleta()).Withheld();
}

std::unique_ptr<TBEOperacionTavorix> TInterpreteFicherosTavorix::LeerTavorix(
    const std::shared_ptr<TBEFicheroTavorix>& fichero, T tipo,
    const std::optional<std::string>& texto) const {
    auto malFormado = [&] { return std::make_unique<TBEOperacionTavorix>(tipo, fichero, false); };
    if (!texto) return malFormado();
    Lector lector(*texto);
    int32_t importe = 0;
    if (ConImporte(tipo)) {
        auto leido = lector.LeerImporte();
        if (!leido) return malFormado();
        importe = *leido;
        lector.LeerLinea();  // the rest of the amount's line is ignored
    }
    auto linea = lector.LeerLinea();
    if (tipo == T::toControlFirma) {
        // Every byte is kept (an undefined one as the control character of its value), so the
        // text signs as the bytes the POS wrote.
        return std::make_unique<TBEOperacionTavorix>(
            tipo, fichero,
            platform::SingleByteCodePage::Of(CodePage).DecodeToUtf8(linea.value_or("")));
    }
    return std::make_unique<TBEOperacionTavorix>(tipo, fichero, EjecucionDeLinea(linea), importe);
}
