#pragma once
// The agent's eight settings, with their names in the settings file, widths and defaults.
#include <QString>
#include <array>
#include <cstdint>

// Folders are stored up to this many characters.
inline constexpr int kAnchoRuta = 250;
// Wide enough for the stored hash of the configuration password (common/PasswordHash.h).
inline constexpr int kAnchoPassword = 128;

struct TBEConfigTavorixAgent {
    QString Identificador;
    int32_t PosX = 0;
    int32_t PosY = 0;
    QString PasswordConfig;
    QString PathFicheros;
    QString PathTavorixExe;
    bool VentaEnPrimerPlano = true;
    int32_t RefrescoPrimerPlano = 1;
};

// One row per setting: the name in the file (found regardless of case), its kind, and for
// texts the width a stored value is cut to. A folder is never cut (a cut one would send the
// requests to another folder): a longer one is refused.
struct TCampoConfigAgente {
    enum class Tipo { Texto, Carpeta, Entero, Booleano };
    const char* nombre;
    Tipo tipo;
    int ancho;  // texts and folders only
    QString TBEConfigTavorixAgent::*texto;
    int32_t TBEConfigTavorixAgent::*entero;
    bool TBEConfigTavorixAgent::*booleano;
    const char* significado;  // one line for docs/settings.md, as the link's settings have
};

const std::array<TCampoConfigAgente, 8>& CamposConfigAgente();

// `texto` cut to `ancho` characters, never inside a character written as two UTF-16 units.
QString CortarAAncho(const QString& texto, int ancho);

// Writes `valor` into the setting of `campo`, a text cut to the field's width; false when the
// text is not a value of the field's kind or a folder longer than its width (the setting keeps
// its value).
bool AsignarCampo(TBEConfigTavorixAgent& config, const TCampoConfigAgente& campo,
                  const QString& valor);
QString LeerCampo(const TBEConfigTavorixAgent& config, const TCampoConfigAgente& campo);
// One line per setting, as the link's `config describe` gives: its name, its default (a
// secret's is never shown) and what it is for.
QString DescripcionCampo(const TCampoConfigAgente& campo);
