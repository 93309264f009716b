#include "agent/BE_ConfigTavorixAgent.h"

using TC = TBEConfigTavorixAgent;
using Tipo = TCampoConfigAgente::Tipo;

const std::array<TCampoConfigAgente, 8>& CamposConfigAgente() {
    // clang-format off
    static const std::array<TCampoConfigAgente, 8> campos{{
        {"Identificador",       Tipo::Texto,    10,  &TC::Identificador,  nullptr,                 nullptr},
        {"POSX",                Tipo::Entero,   0,   nullptr,             &TC::PosX,               nullptr},
        {"POSY",                Tipo::Entero,   0,   nullptr,             &TC::PosY,               nullptr},
        {"PASSWORDCONFIG",      Tipo::Texto,    kAnchoPassword, &TC::PasswordConfig, nullptr,                 nullptr},
        {"PATHFICHEROS",        Tipo::Carpeta,  kAnchoRuta, &TC::PathFicheros,   nullptr,                 nullptr},
        {"PATHTAVORIXEXE",      Tipo::Carpeta,  kAnchoRuta, &TC::PathTavorixExe, nullptr,                 nullptr},
        {"VENTAENPRIMERPLANO",  Tipo::Booleano, 0,   nullptr,             nullptr,                 &TC::VentaEnPrimerPlano},
        {"REFRESCOPRIMERPLANO", Tipo::Entero,   0,   nullptr,             &TC::RefrescoPrimerPlano, nullptr},
    }};
    // clang-format on
    return campos;
}

QString CortarAAncho(const QString& texto, int ancho) {
    if (texto.size() <= ancho) return texto;
    int corte = ancho;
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
            if (valor.size() > campo.ancho) return false;
            config.*campo.texto = valor;
            return true;
        case Tipo::Entero: {
            bool ok = false;
            const int32_t numero = valor.trimmed().toInt(&ok);
            if (ok) config.*campo.entero = numero;
            return ok;
        }
        case Tipo::Booleano: {
            const QString v = valor.trimmed().toLower();
            if (v != "1" && v != "0" && v != "true" && v != "false") return false;
            config.*campo.booleano = (v == "1" || v == "true");
            return true;
        }
    }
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
            return config.*campo.booleano ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}
