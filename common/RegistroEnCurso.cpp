/*
 * Turns the in-progress record into text, reads it back and keeps it on disk. Texto writes a body
 * sealed by a first line that holds the seal, the body length and an FNV-1a sum. TextoEstado
 * writes a state block closed by a "C" sum line under the same seal. Leer cuts the text at its
 * first NUL, checks the seal line and the body sum, and parses the body with LeerCuerpo.
 * LeerEstados then applies the following blocks until one fails. TFicheroEnCurso writes through
 * Guardar (a new seal, in place) or Actualizar (appending). Actualizar falls back to Reemplazar,
 * which writes the record whole under a fresh seal.
 */
#include "common/RegistroEnCurso.h"

#include <cinttypes>
#include <cstdio>
#include <random>

#include "common/RecordText.h"
#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"

namespace {

constexpr const char* kVersion = "TVX2";
constexpr std::string_view kSellada = "TVX3 ";

// FNV-1a over the seal and the bytes: enough to tell a block that reached the disk whole from
// a torn one or one of an earlier record.
uint64_t Suma(uint64_t sello, std::string_view bytes) {
    // These are the 64-bit FNV offset basis and prime. The seal's eight bytes go in low byte
    // first, so the same bytes under another seal give another sum.
    uint64_t h = 14695981039346656037ull;
    auto mezclar = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (int i = 0; i < 8; ++i) mezclar(static_cast<unsigned char>(sello >> (8 * i)));
    for (unsigned char c : bytes) mezclar(c);
    return h;
}

std::string Hex(uint64_t n) {
    char texto[17];
    // Produces exactly 16 lower-case digits, zero-padded, which is what LeerHex accepts; 255
    // becomes "00000000000000ff".
    std::snprintf(texto, sizeof texto, "%016" PRIx64, n);
    return texto;
}

std::optional<uint64_t> LeerHex(const std::string& texto) {
    // Exactly 16 lower-case hex digits always fit 64 bits, so stoull never throws here.
    if (texto.size() != 16 || texto.find_first_not_of("0123456789abcdef") != texto.npos)
        return std::nullopt;
    return std::stoull(texto, nullptr, 16);
}

uint64_t SelloNuevo() {
    // Each thread seeds its own generator once. A draw of 0 is drawn again, because Sello 0 marks
    // an earlier version's record, and Actualizar never appends to such a record.
    static thread_local std::mt19937_64 azar{std::random_device{}()};
    uint64_t sello = 0;
    while (sello == 0) sello = azar();
    return sello;
}

// The end of the line that starts at `inicio` (after its line end), or npos when it has none.
size_t FinDeLinea(const std::string& texto, size_t inicio) {
    size_t nl = texto.find('\n', inicio);
    return nl == texto.npos ? nl : nl + 1;
}

// The line from `inicio` to `fin` (as FinDeLinea gives it) without its line end.
std::string Linea(const std::string& texto, size_t inicio, size_t fin) {
    // fin is one past the '\n', so subtracting 1 drops it, and a '\r' before it is dropped as
    // well. For "S 1\r\n" from 0, fin is 5 and largo goes from 4 to 3.
    size_t largo = fin - inicio - 1;
    if (largo > 0 && texto[inicio + largo - 1] == '\r') --largo;
    return texto.substr(inicio, largo);
}

std::optional<std::vector<std::string>> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    // The `<=` yields a last field even after a trailing space, and "" gives one empty field. One
    // bad escape in any field fails the whole line.
    for (size_t inicio = 0; inicio <= linea.size();) {
        size_t fin = std::min(linea.find(' ', inicio), linea.size());
        auto campo = DesescaparNombre(linea.substr(inicio, fin - inicio));
        if (!campo) return std::nullopt;
        campos.push_back(std::move(*campo));
        inicio = fin + 1;
    }
    return campos;
}

std::optional<TEntregaEnCurso> LeerEntrega(const std::string& linea) {
    // Records of earlier versions have no sixth field: they replaced.
    auto c = Campos(linea);
    // An accepted line is, for example, "E S a b N" or "E R a b L U". A sixth field must be "U".
    if (!c || (c->size() != 5 && (c->size() != 6 || (*c)[5] != "U")) || (*c)[0] != "E" ||
        ((*c)[1] != "R" && (*c)[1] != "S") || ((*c)[4] != "L" && (*c)[4] != "N") ||
        !platform::IsPlainFileName((*c)[2]) || !platform::IsPlainFileName((*c)[3]))
        return std::nullopt;
    // Destino is cast from the letter itself, which is the enum's char value.
    return TEntregaEnCurso{static_cast<TEntregaEnCurso::Carpeta>((*c)[1][0]), (*c)[2], (*c)[3],
                           (*c)[4] == "L", c->size() == 6};
}

std::string LineasEntregas(const std::vector<TEntregaEnCurso>& entregas) {
    std::string texto;
    for (const auto& e : entregas)
        texto += std::string("E ") + static_cast<char>(e.Destino) + " " +
                 EscaparNombre(e.Preparado) + " " + EscaparNombre(e.Nombre) + " " +
                 (e.Anotar ? "L" : "N") + (e.SinReemplazar ? " U" : "") + "\r\n";
    return texto;
}

// The early reply's mark: "A", or "A" and the rounding it booked when that is not 0.
std::string MarcaAnticipada(const TRegistroEnCurso& r) {
    return r.RedondeoAnotado != 0 ? "A" + std::to_string(r.RedondeoAnotado) : "A";
}

// Reads a mark MarcaAnticipada wrote into `r`; false when `marca` is none.
bool LeerMarcaAnticipada(const std::string& marca, TRegistroEnCurso& r) {
    if (marca.empty() || marca[0] != 'A') return false;
    // A bare "A" means rounding 0. For "A-3", the rest must be a whole int32, so "Ax" is not a
    // mark.
    auto redondeo = marca.size() == 1 ? std::optional<int32_t>(0) : WholeInt32(marca.substr(1));
    if (!redondeo) return false;
    r.RespuestaAnticipada = true;
    r.RedondeoAnotado = *redondeo;
    return true;
}

// A state line "S <id> <A[rounding]|-> <F|-> <deliveries> [<batch>]" and its delivery lines from
// `lineas[i]` on, applied to `r`. Returns the lines it took, 0 when the text ends inside it (an
// append cut short, which is ignored) and nullopt when it cannot be read.
std::optional<size_t> LeerEstado(const std::vector<std::string>& lineas, size_t i,
                                 TRegistroEnCurso& r) {
    auto c = Campos(lineas[i]);
    // The mark is parsed into a scratch record, so `r` changes only once the whole block has been
    // read.
    TRegistroEnCurso anticipada;
    if (!c || (c->size() != 5 && c->size() != 6) ||
        ((*c)[2] != "-" && !LeerMarcaAnticipada((*c)[2], anticipada)) ||
        ((*c)[3] != "F" && (*c)[3] != "-"))
        return std::nullopt;
    auto id = WholeInt32((*c)[1]);
    auto n = WholeInt32((*c)[4]);
    auto lote = c->size() == 6 ? WholeInt32((*c)[5]) : std::optional<int32_t>(-1);
    if (!id || !n || *n < 0 || !lote) return std::nullopt;
    if (i + static_cast<size_t>(*n) >= lineas.size()) return 0;
    std::vector<TEntregaEnCurso> entregas;
    for (size_t k = i + 1; k <= i + static_cast<size_t>(*n); ++k) {
        auto e = LeerEntrega(lineas[k]);
        if (!e) return std::nullopt;
        entregas.push_back(*e);
    }
    r.OperationId = *id;
    r.Lote = *lote;
    r.RespuestaAnticipada = anticipada.RespuestaAnticipada;
    r.RedondeoAnotado = anticipada.RedondeoAnotado;
    r.Respondida = (*c)[3] == "F";
    r.Entregas = std::move(entregas);
    return *n + 1;
}

}  // namespace

std::string EscaparNombre(const std::string& bytes) {
    return PercentEncode(bytes, IsPrintableNotSpaceOrPercent);
}

std::optional<std::string> DesescaparNombre(const std::string& texto) {
    std::string out;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '%') {
            out += texto[i];
            continue;
        }
        // A '%' needs two characters after it. Only upper-case hex digits are accepted, as
        // PercentEncode writes them, so "%2f" fails.
        if (i + 2 >= texto.size()) return std::nullopt;
        auto digito = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int alto = digito(texto[i + 1]), bajo = digito(texto[i + 2]);
        if (alto < 0 || bajo < 0) return std::nullopt;
        out += static_cast<char>(alto * 16 + bajo);
        i += 2;
    }
    return out;
}

std::string TRegistroEnCurso::NombreCompleto() const {
    return Extension.empty() ? Nombre : Nombre + "." + Extension;
}

std::string TRegistroEnCurso::TextoCuerpo() const {
    std::string texto = std::to_string(Tipo) + "\r\n" + EscaparNombre(Nombre) + "\r\n" +
                        EscaparNombre(Extension) + "\r\n" + std::to_string(OperationId) + "\r\n" +
                        std::to_string(Fecha) + "\r\n" + kVersion + "\r\n";
    if (Peticion) texto += "P " + EscaparNombre(*Peticion) + "\r\n";
    // A batch of -1 or 0 writes no "L" line, and reading then leaves the default of -1.
    if (Lote > 0) texto += "L " + std::to_string(Lote) + "\r\n";
    if (RespuestaAnticipada) texto += MarcaAnticipada(*this) + "\r\n";
    if (Respondida) texto += "F\r\n";
    return texto + LineasEntregas(Entregas);
}

// The first line stays within what clearing the file overwrites.
std::string TRegistroEnCurso::Texto() const {
    std::string cuerpo = TextoCuerpo();
    // The length lets Leer separate the body from the state blocks appended after it. The header's
    // sum covers only the body.
    return std::string(kSellada) + Hex(Sello) + " " + std::to_string(cuerpo.size()) + " " +
           Hex(Suma(Sello, cuerpo)) + "\r\n" + cuerpo;
}

std::string TRegistroEnCurso::TextoEstado() const {
    std::string bloque = "S " + std::to_string(OperationId) + " " +
                         (RespuestaAnticipada ? MarcaAnticipada(*this) : "-") + " " +
                         (Respondida ? "F " : "- ") + std::to_string(Entregas.size()) +
                         (Lote > 0 ? " " + std::to_string(Lote) : "") + "\r\n" +
                         LineasEntregas(Entregas);
    return bloque + "C " + Hex(Suma(Sello, bloque)) + "\r\n";
}

std::string TextoDeRegistro(const std::string& leido) {
    // With no NUL, find returns npos and the whole text is kept.
    return leido.substr(0, leido.find('\0'));
}

// The state blocks after a sealed body, each closed by its sum, applied in order up to the
// first that is not whole.
void TRegistroEnCurso::LeerEstados(const std::string& texto) {
    for (size_t inicio = 0; inicio < texto.size();) {
        size_t fin = FinDeLinea(texto, inicio);
        auto cabecera = fin == texto.npos ? std::nullopt : Campos(Linea(texto, inicio, fin));
        if (!cabecera || cabecera->size() < 5 || (*cabecera)[0] != "S") return;
        auto n = WholeInt32((*cabecera)[4]);
        if (!n || *n < 0) return;
        // Skips the n delivery lines to reach the "C" line. If the text ends first, the block is
        // treated as cut short.
        for (int32_t k = 0; k < *n && fin != texto.npos; ++k) fin = FinDeLinea(texto, fin);
        size_t finSuma = fin == texto.npos ? fin : FinDeLinea(texto, fin);
        if (finSuma == texto.npos) return;
        auto linea = Linea(texto, fin, finSuma);
        auto suma = linea.rfind("C ", 0) == 0 ? LeerHex(linea.substr(2)) : std::nullopt;
        const std::string bloque = texto.substr(inicio, fin - inicio);
        // The sum covers the block without its "C" line. A mismatch stops reading here, and the
        // blocks already applied hold.
        if (!suma || *suma != Suma(Sello, bloque)) return;
        // A block that passes its sum but cannot be read also stops reading, and `r` stays as the
        // earlier blocks left it.
        if (LeerEstado(RecordLines(bloque), 0, *this).value_or(0) == 0) return;
        inicio = finSuma;
    }
}

std::optional<TRegistroEnCurso> TRegistroEnCurso::Leer(const std::string& leido,
                                                       const std::string& codePage) {
    const std::string texto = TextoDeRegistro(leido);
    // Text without the "TVX3 " prefix is read as an earlier version's unsealed body.
    if (texto.rfind(kSellada, 0) != 0) return LeerCuerpo(texto, codePage);
    size_t fin = FinDeLinea(texto, 0);
    if (fin == texto.npos) return std::nullopt;
    auto sello = Campos(Linea(texto, 0, fin));
    if (!sello || sello->size() != 4) return std::nullopt;
    auto valor = LeerHex((*sello)[1]), suma = LeerHex((*sello)[3]);
    auto largo = WholeInt32((*sello)[2]);
    // The whole body must be present. A shorter text was cut by a crash and reads as no record.
    if (!valor || !suma || !largo || *largo < 0 || texto.size() - fin < size_t(*largo))
        return std::nullopt;
    const std::string cuerpo = texto.substr(fin, size_t(*largo));
    if (Suma(*valor, cuerpo) != *suma) return std::nullopt;
    auto r = LeerCuerpo(cuerpo, codePage);
    // A sealed record must hold a "TVX2" body; a five-line body under a seal is rejected.
    if (!r || r->FormatoAntiguo) return std::nullopt;
    r->Sello = *valor;
    r->LeerEstados(texto.substr(fin + cuerpo.size()));
    return r;
}

std::optional<TRegistroEnCurso> TRegistroEnCurso::LeerCuerpo(const std::string& texto,
                                                             const std::string& codePage) {
    auto lineas = RecordLines(texto);
    if (lineas.size() < 3) return std::nullopt;
    TRegistroEnCurso r;
    // A kind or date that is missing or not a number reads as 0.
    r.Tipo = WholeInt32(lineas[0]).value_or(0);
    r.OperationId = lineas.size() >= 4 ? WholeInt32(lineas[3]).value_or(0) : 0;
    r.Fecha = lineas.size() >= 5 ? WholeInt32(lineas[4]).value_or(0) : 0;
    // Any body without "TVX2" on its sixth line is read as the old format. Its names are converted
    // from the code page rather than unescaped, and nothing after the fifth line is read.
    if (lineas.size() < 6 || lineas[5] != kVersion) {
        r.FormatoAntiguo = true;
        r.Nombre = platform::FromCodePage(lineas[1], codePage);
        r.Extension = platform::FromCodePage(lineas[2], codePage);
        return r;
    }
    auto nombre = DesescaparNombre(lineas[1]), extension = DesescaparNombre(lineas[2]);
    if (!nombre || !extension) return std::nullopt;
    r.Nombre = *nombre;
    r.Extension = *extension;
    // Every line is written with its end: a last line without one is an append cut short.
    if (texto.back() != '\n' && lineas.size() > 6) lineas.pop_back();
    for (size_t i = 6; i < lineas.size(); ++i) {
        if (lineas[i].rfind("S ", 0) == 0) {
            auto tomadas = LeerEstado(lineas, i, r);
            if (!tomadas) return std::nullopt;
            if (*tomadas == 0) break;
            // Subtracting 1 leaves the loop's ++i to step past the block's last line.
            i += *tomadas - 1;
        } else if (lineas[i].rfind("P ", 0) == 0) {
            r.Peticion = DesescaparNombre(lineas[i].substr(2));
            if (!r.Peticion) return std::nullopt;
        } else if (lineas[i].rfind("L ", 0) == 0) {
            auto lote = WholeInt32(lineas[i].substr(2));
            if (!lote) return std::nullopt;
            r.Lote = *lote;
        } else if (LeerMarcaAnticipada(lineas[i], r)) {
        } else if (lineas[i] == "F") {
            r.Respondida = true;
        } else if (auto entrega = LeerEntrega(lineas[i])) {
            r.Entregas.push_back(*entrega);
        } else if (!lineas[i].empty()) {
            return std::nullopt;  // a delivery that cannot be read cannot be finished
        }
    }
    return r;
}

bool TFicheroEnCurso::Guardar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r) {
    auto carpeta = dirPeticiones / kCarpetaEnCurso;
    // The seal is drawn before Texto runs, so every sum in the written text is under it.
    r.Sello = SelloNuevo();
    return platform::EnsureOwnRealFolder(carpeta) && fichero_.Write(carpeta, r.Texto());
}

bool TFicheroEnCurso::Actualizar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r) {
    // A record with seal 0 is never appended to. It is written whole under a new seal, as it is
    // whenever an append fails.
    return (r.Sello != 0 && fichero_.Append(dirPeticiones / kCarpetaEnCurso, r.TextoEstado())) ||
           Reemplazar(dirPeticiones, r);
}

bool TFicheroEnCurso::Reemplazar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r) {
    auto carpeta = dirPeticiones / kCarpetaEnCurso;
    r.Sello = SelloNuevo();
    // Written in the folder as it is when written: one swapped for a link meanwhile is not
    // written through.
    return platform::EnsureOwnRealFolder(carpeta) &&
           platform::WriteDurablyInOwnFolder(carpeta, kFicheroEnCurso, r.Texto());
}

void TFicheroEnCurso::Vaciar(const std::filesystem::path& dirPeticiones) {
    auto carpeta = dirPeticiones / kCarpetaEnCurso;
    // Never through a link: a link inside goes, what it points to stays.
    if (!platform::EmptyOwnRealFolder(carpeta, kFicheroEnCurso))
        platform::Diagnostic("No se pudo vaciar la carpeta en curso " + carpeta.string());
    fichero_.Clear(carpeta);
}
