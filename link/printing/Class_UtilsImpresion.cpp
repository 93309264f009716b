/*
 * Fixed-width text helpers for printed reports. QuitarFormato strips a trailing CR LF and paired
 * "##" sections from each line. TratarLinea rebalances spaces so that double-width and zero-width
 * characters leave later columns where they would be. It classifies each code point with Ancho and
 * AnchoCero and keeps a running balance of columns gained or lost. It then spends that balance by
 * dropping or doubling spaces.
 */
#include "link/printing/Class_UtilsImpresion.h"

#include <QString>
#include <array>
#include <string_view>

namespace {

bool Ancho(char32_t c, bool tailandes) {
    if (tailandes && c <= 0x0E4E) return false;
    return c >= 0x0800 && !(c >= 0x2012 && c <= 0x203A) && c != 0x20AC;
}

bool AnchoCero(char32_t c, bool tailandes) {
    return tailandes &&
           (c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E));
}

}  // namespace

bool TUtilsImpresion::IdiomaExento() const {
    static constexpr std::array<std::string_view, 7> kExentos{"ELL", "BGR", "EL", "RU",
                                                              "RUS", "JA",  "JP"};
    for (auto e : kExentos)
        if (FsIdioma == e) return true;
    return false;
}

void TUtilsImpresion::QuitarFormato(std::vector<std::string>& slTexto) const {
    for (auto& linea : slTexto) {
        if (linea.find("\r\n") != std::string::npos && linea.size() >= 2)
            linea.resize(linea.size() - 2);
        // The search restarts from the beginning after each erase; a "##" with no partner ends the
        // scan, so "a##b" is left as it is.
        for (auto inicio = linea.find("##"); inicio != std::string::npos;
             inicio = linea.find("##")) {
            auto fin = linea.find("##", inicio + 2);
            if (fin == std::string::npos) break;
            linea.erase(inicio, fin + 2 - inicio);
        }
    }
}

std::string TUtilsImpresion::TratarLinea(const std::string& sLinea) const {
    std::u32string entrada = QString::fromStdString(sLinea).toStdU32String();
    std::u32string salida;
    // Columns gained minus columns lost so far; positive means wide characters have pushed the
    // text right.
    int saldo = 0;
    const bool th = Tailandes();
    for (size_t i = 0; i < entrada.size(); ++i) {
        char32_t c = entrada[i];
        if (Ancho(c, th)) {
            salida += c;
            ++saldo;
        } else if (AnchoCero(c, th)) {
            salida += c;
            --saldo;
        } else if (c != U' ') {
            salida += c;
        } else if (saldo < 0) {
            salida += U"  ";
            ++saldo;
        } else if (saldo == 0) {
            salida += c;
        } else if (i > 0 && entrada[i - 1] == U' ') {
            --saldo;  // a wide character takes this space
        } else {
            salida += c;
        }
    }
    // Balance still positive after the scan is paid from the end backwards: each space with
    // another space after it is removed until the balance reaches zero or the start is reached.
    for (size_t i = salida.size(); saldo > 0 && i-- > 0;) {
        if (i + 1 < salida.size() && salida[i] == U' ' && salida[i + 1] == U' ') {
            salida.erase(i, 1);
            --saldo;
        }
    }
    return QString::fromStdU32String(salida).toStdString();
}
