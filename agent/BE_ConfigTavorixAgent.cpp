/*
 * Describes the eight settings as a table of member pointers, so that a single loop can read,
 * write or describe any setting without naming its member. AsignarCampo parses a text into the
 * member its row points at, and LeerCampo turns that member back into text in a form AsignarCampo
 * accepts. DescripcionCampo takes each default from a default-built struct.
 */
#include "agent/BE_ConfigTavorixAgent.h"

using TC = TBEConfigTavorixAgent;
using Tipo = TCampoConfigAgente::Tipo;

const std::array<TCampoConfigAgente, 8>& CamposConfigAgente() {
    // clang-format off
    static const std::array<TCampoConfigAgente, 8> campos{{
        {"Identificador",       Tipo::Texto,    10,  &TC::Identificador,  nullptr,                 nullptr,
         "The till's identifier, put in the name and the third line of every request the agent writes"},
        {"POSX",                Tipo::Entero,   0,   nullptr,             &TC::PosX,               nullptr,
         "The floating button's place on the screen, from the left"},
        {"POSY",                Tipo::Entero,   0,   nullptr,             &TC::PosY,               nullptr,
         "The floating button's place on the screen, from the top"},
        {"PASSWORDCONFIG",      Tipo::Texto,    kAnchoPassword, &TC::PasswordConfig, nullptr,                 nullptr,
         "The password that opens the agent's settings (kept as its hash; empty: none is asked)"},
        {"PATHFICHEROS",        Tipo::Carpeta,  kAnchoRuta, &TC::PathFicheros,   nullptr,                 nullptr,
         "The folder the agent writes its requests into (the link's DIRREQUESTS)"},
        {"PATHTAVORIXEXE",      Tipo::Carpeta,  kAnchoRuta, &TC::PathTavorixExe, nullptr,                 nullptr,
         "The folder of the Tavorix program the agent starts when no link runs"},
        {"VENTAENPRIMERPLANO",  Tipo::Booleano, 0,   nullptr,             nullptr,                 &TC::VentaEnPrimerPlano,
         "A sale request asks the link to show the sale in the foreground (its second line)"},
        {"REFRESCOPRIMERPLANO", Tipo::Entero,   0,   nullptr,             &TC::RefrescoPrimerPlano, nullptr,
         "How often, in milliseconds, the button is put back above the other windows"},
    }};
    // clang-format on
    return campos;
}

QString CortarAAncho(const QString& texto, int ancho) {
    // A text that fits, including an empty one, is returned as it is.
    if (texto.size() <= ancho) return texto;
    int corte = ancho;
    // Example: with ancho 10 and a high surrogate at index 9, the cut moves to 9, so 9 units are
    // kept rather than half a character.
    if (corte > 0 && texto.at(corte - 1).isHighSurrogate()) --corte;
    return texto.left(corte);
}

bool AsignarCampo(TBEConfigTavorixAgent& config, const TCampoConfigAgente& campo,
                  const QString& valor) {
    switch (campo.tipo) {
        case Tipo::Texto:
            config.*campo.texto = CortarAAncho(valor, campo.ancho);
            return true;
        case Tipo::Carpeta:
            // The width is measured in UTF-16 units (QString::size), the same measure the form
            // uses when it checks a chosen folder against kAnchoRuta.
            if (valor.size() > campo.ancho) return false;
            config.*campo.texto = valor;
            return true;
        case Tipo::Entero: {
            bool ok = false;
            // Surrounding spaces are dropped first, so " 250 " gives 250. A value such as "2.5",
            // or one outside the 32-bit range, makes ok false and leaves the member untouched.
            const int32_t numero = valor.trimmed().toInt(&ok);
            if (ok) config.*campo.entero = numero;
            return ok;
        }
        case Tipo::Booleano: {
            const QString v = valor.trimmed().toLower();
            // Case and spaces are ignored: " TRUE " sets true, while "yes" is refused.
            if (v != "1" && v != "0" && v != "true" && v != "false") return false;
            config.*campo.booleano = (v == "1" || v == "true");
            return true;
        }
    }
    // Reached only for a Tipo value outside the four listed.
    return false;
}

QString LeerCampo(const TBEConfigTavorixAgent& config, const TCampoConfigAgente& campo) {
    switch (campo.tipo) {
        case Tipo::Texto:
        case Tipo::Carpeta:
            return config.*campo.texto;
        case Tipo::Entero:
            return QString::number(config.*campo.entero);
        case Tipo::Booleano:
            // Written as 1 or 0, both of which AsignarCampo reads back, so a saved file loads to
            // the same values.
            return config.*campo.booleano ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

QString DescripcionCampo(const TCampoConfigAgente& campo) {
    // The default comes from a value-initialized struct, so it follows the member initializers.
    // For example, RefrescoPrimerPlano gives "1", and Identificador gives an empty text, which is
    // shown as "empty".
    const QString defecto = LeerCampo(TBEConfigTavorixAgent{}, campo);
    return QStringLiteral("%1 (default: %2): %3")
        .arg(QLatin1String(campo.nombre), defecto.isEmpty() ? QStringLiteral("empty") : defecto,
             QString::fromUtf8(campo.significado));
}
