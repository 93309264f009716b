#include "common/RegistroEnCurso.h"

#include "common/RecordText.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

constexpr const char* kVersion = "TVX2";

std::optional<std::vector<std::string>> Campos(const std::string& linea) {
    std::vector<std::string> campos;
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
    auto c = Campos(linea);
    if (!c || c->size() != 5 || (*c)[0] != "E" || ((*c)[1] != "R" && (*c)[1] != "S") ||
        ((*c)[4] != "L" && (*c)[4] != "N") || !platform::IsPlainFileName((*c)[2]) ||
        !platform::IsPlainFileName((*c)[3]))
        return std::nullopt;
    return TEntregaEnCurso{static_cast<TEntregaEnCurso::Carpeta>((*c)[1][0]), (*c)[2], (*c)[3],
                           (*c)[4] == "L"};
}

std::string LineasEntregas(const std::vector<TEntregaEnCurso>& entregas) {
    std::string texto;
    for (const auto& e : entregas)
        texto += std::string("E ") + static_cast<char>(e.Destino) + " " +
                 EscaparNombre(e.Preparado) + " " + EscaparNombre(e.Nombre) + " " +
                 (e.Anotar ? "L" : "N") + "\r\n";
    return texto;
}

// A state line "S <id> <A|-> <F|-> <deliveries>" and its delivery lines from `lineas[i]` on,
// applied to `r`. Returns the lines it took, 0 when the text ends inside it (an append cut
// short, which is ignored) and nullopt when it cannot be read.
std::optional<size_t> LeerEstado(const std::vector<std::string>& lineas, size_t i,
                                 TRegistroEnCurso& r) {
    auto c = Campos(lineas[i]);
    if (!c || c->size() != 5 || ((*c)[2] != "A" && (*c)[2] != "-") ||
        ((*c)[3] != "F" && (*c)[3] != "-"))
        return std::nullopt;
    auto id = WholeInt32((*c)[1]);
    auto n = WholeInt32((*c)[4]);
    if (!id || !n || *n < 0) return std::nullopt;
    if (i + static_cast<size_t>(*n) >= lineas.size()) return 0;
    std::vector<TEntregaEnCurso> entregas;
    for (size_t k = i + 1; k <= i + static_cast<size_t>(*n); ++k) {
        auto e = LeerEntrega(lineas[k]);
        if (!e) return std::nullopt;
        entregas.push_back(*e);
    }
    r.OperationId = *id;
    r.RespuestaAnticipada = (*c)[2] == "A";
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

std::string TRegistroEnCurso::Texto() const {
    std::string texto = std::to_string(Tipo) + "\r\n" + EscaparNombre(Nombre) + "\r\n" +
                        EscaparNombre(Extension) + "\r\n" + std::to_string(OperationId) + "\r\n" +
                        std::to_string(Fecha) + "\r\n" + kVersion + "\r\n";
    if (Peticion) texto += "P " + EscaparNombre(*Peticion) + "\r\n";
    if (RespuestaAnticipada) texto += "A\r\n";
    if (Respondida) texto += "F\r\n";
    return texto + LineasEntregas(Entregas);
}

std::string TRegistroEnCurso::TextoEstado() const {
    return "S " + std::to_string(OperationId) + (RespuestaAnticipada ? " A " : " - ") +
           (Respondida ? "F " : "- ") + std::to_string(Entregas.size()) + "\r\n" +
           LineasEntregas(Entregas);
}

std::optional<TRegistroEnCurso> TRegistroEnCurso::Leer(const std::string& texto,
                                                       const std::string& codePage) {
    auto lineas = RecordLines(texto);
    if (lineas.size() < 3) return std::nullopt;
    TRegistroEnCurso r;
    r.Tipo = WholeInt32(lineas[0]).value_or(0);
    r.OperationId = lineas.size() >= 4 ? WholeInt32(lineas[3]).value_or(0) : 0;
    r.Fecha = lineas.size() >= 5 ? WholeInt32(lineas[4]).value_or(0) : 0;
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
            i += *tomadas - 1;
        } else if (lineas[i].rfind("P ", 0) == 0) {
            r.Peticion = DesescaparNombre(lineas[i].substr(2));
            if (!r.Peticion) return std::nullopt;
        } else if (lineas[i] == "A") {
            r.RespuestaAnticipada = true;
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

bool TRegistroEnCurso::Guardar(const std::filesystem::path& dirPeticiones) const {
    auto carpeta = dirPeticiones / kCarpetaEnCurso;
    // Written in the folder as it is when written: one swapped for a link meanwhile is not
    // written through.
    return platform::EnsureOwnRealFolder(carpeta) &&
           platform::WriteDurablyInOwnFolder(carpeta, kFicheroEnCurso, Texto());
}

bool TRegistroEnCurso::Actualizar(const std::filesystem::path& dirPeticiones) {
    if (FormatoAntiguo) {
        FormatoAntiguo = !Guardar(dirPeticiones);
        return !FormatoAntiguo;
    }
    return platform::AppendDurablyInOwnFolder(dirPeticiones / kCarpetaEnCurso, kFicheroEnCurso,
                                              TextoEstado()) ||
           Guardar(dirPeticiones);
}
