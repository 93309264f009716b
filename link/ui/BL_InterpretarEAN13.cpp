/*
 * Checks a scanned 13-character code against a per-position layout, reads the amount the layout
 * marks in it, and writes that amount as a sale request file. GenerarFicheroVenta calls
 * IsFormatoCorrecto before ObtenerImporte, so the amount is only read from a code already shown to
 * hold digits wherever the layout has "I" or "D".
 */
#include "link/ui/BL_InterpretarEAN13.h"

#include <algorithm>
#include <utility>

#include "common/EscrituraPeticion.h"
#include "platform/LocalTime.h"

namespace {

constexpr std::size_t kLongitudCodigo = 13;
constexpr std::size_t kPosicionesConDatos = 12;

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

// 'I' and 'D' need a digit, 'X' takes anything, and any other layout character must equal the
// code's character.
bool CaracterAceptado(char formato, char codigo) {
    if (formato == 'I' || formato == 'D') return EsDigito(codigo);
    return formato == 'X' || formato == codigo;
}

// "VEAN13" and the local time hhmmss, `segundos` after `momento`.
std::string NombreFicheroVenta(std::chrono::system_clock::time_point momento, int segundos) {
    return "VEAN13" +
           platform::FormatLocalTime(momento + std::chrono::seconds(segundos), "%H%M%S") + ".txt";
}

}  // namespace

TBLInterpretarEAN13::TBLInterpretarEAN13(std::string CodBarras, std::string ConfigCodBarras)
    : FCodBarras(std::move(CodBarras)), FConfigCodBarras(std::move(ConfigCodBarras)) {}

bool TBLInterpretarEAN13::IsFormatoCorrecto() const {
    // A layout longer than twelve passes; its characters past the twelfth are ignored.
    if (FCodBarras.size() != kLongitudCodigo || FConfigCodBarras.size() < kPosicionesConDatos)
        return false;
    for (std::size_t i = 0; i < kPosicionesConDatos; ++i)
        if (!CaracterAceptado(FConfigCodBarras[i], FCodBarras[i])) return false;
    return true;
}

std::optional<int64_t> TBLInterpretarEAN13::ObtenerImporte() const {
    int64_t unidades = 0;
    int64_t centesimas = 0;
    int decimalesLeidos = 0;
    bool hayImporte = false;
    const std::size_t posiciones =
        std::min({kPosicionesConDatos, FCodBarras.size(), FConfigCodBarras.size()});
    for (std::size_t i = 0; i < posiciones; ++i) {
        // Not checked to be a digit here; this relies on IsFormatoCorrecto having passed.
        const int digito = FCodBarras[i] - '0';
        if (FConfigCodBarras[i] == 'I') {
            unidades = unidades * 10 + digito;
            hayImporte = true;
        } else if (FConfigCodBarras[i] == 'D') {
            // Example: layout "XXIIIDDXXXXX" with code "2001234500007" gives units 12 and
            // hundredths 3*10+4 = 34, so 1234.
            if (decimalesLeidos < 2) centesimas += digito * (decimalesLeidos == 0 ? 10 : 1);
            ++decimalesLeidos;
            hayImporte = true;
        }
    }
    if (!hayImporte) return std::nullopt;
    return unidades * 100 + centesimas;
}

bool TBLInterpretarEAN13::GenerarFicheroVenta(const std::filesystem::path& PathFichero,
                                              std::chrono::system_clock::time_point momento) const {
    if (!IsFormatoCorrecto()) return false;
    auto importe = ObtenerImporte();
    if (!importe) return false;
    auto nombre = [momento](int segundos) { return NombreFicheroVenta(momento, segundos); };
    // The body is the amount and a line "0", each ending in CRLF; the name callback takes a
    // seconds offset so the writer can try later seconds.
    return EscribirFicheroPeticion(PathFichero, nombre, std::to_string(*importe) + "\r\n0\r\n")
        .has_value();
}
