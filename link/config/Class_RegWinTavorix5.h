#pragma once
// The link program's settings, held in memory as typed fields and kept in the per-user
// settings store. One long-lived instance is shared by the user interface, the worker and
// its helper threads: every field is guarded, and the device credentials are swapped as a
// pair so no reader ever sees one user's name with another's password.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/SettingsStore.h"

// Built-in keys, moved to settings that default to these values.
inline constexpr const char* kClaveFirmaPorDefecto = "VXRTavorixFirma5";  // 16 characters
inline constexpr const char* kClaveCifradoPorDefecto = "VXRCLAVES";       // 9 letters

struct TDatosConfig {
    std::string IP;
    std::string Usuario;
    std::string Password;  // decoded
    std::string DirPeticiones;
    std::string DirRespuestas;
    bool ArrancarMinimizado = true;
    bool ValidarPoPantallaCambiosNoDisponibles = false;
    bool GenerarRespuestaVentaAlSuperarTotal = false;
    bool ImportarOperacionesManuales = false;
    std::string NombreImpresora;
    bool UsarEAN13 = false;
    std::string ConfigEAN13;
    std::string PasswordConfig;
    bool UsarQRPagos = false;
    bool LogearUsuarioDesdeMenu = false;
    bool EsImpresoraEscPos = true;
    bool LanzarSplashAjuste = false;
    bool UsarRespuestasNativasWS = false;
    // Settings of this platform (no registry counterpart).
    std::string CodePage = platform::kDefaultCodePage;
    std::string NombreTerminal;
    std::string ClaveFirma = kClaveFirmaPorDefecto;
    std::string ClaveCifrado = kClaveCifradoPorDefecto;
    std::string HuellaDispositivo;  // SHA-256 of the device's public key, base64; empty: not pinned
    bool PermitirTlsAntiguo = false;  // offer TLS 1.0 and 1.1 to old machines
    std::string MetricsFile;          // the link's state for Prometheus; empty: none
};

// How a setting is held and written.
enum class TTipoAjuste { Texto, Carpeta, Password, Booleano };

struct TAjuste {
    const char* Nombre;  // value name in the store
    TTipoAjuste Tipo;
    bool Secreto;             // never shown or logged in clear
    bool Propio;              // a setting of this platform, written only when set
    const char* Significado;  // one line for `Tavorix config describe` and docs/settings.md
};

class TRegWinTavorix5 {
  public:
    using AvisoError = std::function<void(const std::string&)>;

    // Loads at once, as every new instance reflects what is stored at that moment.
    explicit TRegWinTavorix5(platform::SettingsStore store = platform::SettingsStore::ForLink());

    void Load();
    // Writes every setting; true when they were all stored. Refused (and reported) when the
    // store could not be read, at the last Load or now: the fields would then hold defaults,
    // not what the user stored.
    [[nodiscard]] bool Save();
    // True when the last Load read the store.
    bool StoreWasRead() const;

    static std::string LeerCodIdioma(
        platform::SettingsStore store = platform::SettingsStore::ForLink());
    static void GuardarCodIdioma(const std::string& codigo, platform::SettingsStore store =
                                                                platform::SettingsStore::ForLink());

    // Where read and write failures of the store are reported (a message box in the
    // windows program; the diagnostic log otherwise).
    static void SetAvisoError(AvisoError aviso);

    // The settings table, in the order they are read and written.
    static const std::vector<TAjuste>& Ajustes();
    static const TAjuste* BuscarAjuste(const std::string& nombre);
    // Every setting's name, comma-separated, in the table's order.
    static std::string SettingNames();
    // What a setting holds when nothing is stored, in its text form.
    static std::string ValorPorDefecto(const TAjuste& ajuste);
    // A setting's value in its stored text form ("1"/"0", decoded password).
    std::optional<std::string> ValorTexto(const std::string& nombre) const;
    // Sets a setting from its text form; false with a reason when the name or value is bad.
    [[nodiscard]] bool AsignarTexto(const std::string& nombre, const std::string& valor,
                                    std::string& error);

    TDatosConfig Datos() const;
    void SetDatos(TDatosConfig datos);
    const platform::SettingsStore& Almacen() const { return store_; }

    std::pair<std::string, std::string> Credenciales() const;
    void SetCredenciales(std::string usuario, std::string password);

#define TAVORIX_PROPIEDAD(tipo, nombre)   \
    tipo nombre() const {                 \
        std::lock_guard lock(mutex_);     \
        return datos_.nombre;             \
    }                                     \
    void Set##nombre(tipo valor) {        \
        std::lock_guard lock(mutex_);     \
        datos_.nombre = std::move(valor); \
    }
    TAVORIX_PROPIEDAD(std::string, IP)
    TAVORIX_PROPIEDAD(std::string, Usuario)
    TAVORIX_PROPIEDAD(std::string, Password)
    TAVORIX_PROPIEDAD(std::string, DirPeticiones)
    TAVORIX_PROPIEDAD(std::string, DirRespuestas)
    TAVORIX_PROPIEDAD(bool, ArrancarMinimizado)
    TAVORIX_PROPIEDAD(bool, ValidarPoPantallaCambiosNoDisponibles)
    TAVORIX_PROPIEDAD(bool, GenerarRespuestaVentaAlSuperarTotal)
    TAVORIX_PROPIEDAD(bool, ImportarOperacionesManuales)
    TAVORIX_PROPIEDAD(std::string, NombreImpresora)
    TAVORIX_PROPIEDAD(bool, UsarEAN13)
    TAVORIX_PROPIEDAD(std::string, ConfigEAN13)
    TAVORIX_PROPIEDAD(std::string, PasswordConfig)
    TAVORIX_PROPIEDAD(bool, UsarQRPagos)
    TAVORIX_PROPIEDAD(bool, LogearUsuarioDesdeMenu)
    TAVORIX_PROPIEDAD(bool, EsImpresoraEscPos)
    TAVORIX_PROPIEDAD(bool, LanzarSplashAjuste)
    TAVORIX_PROPIEDAD(bool, UsarRespuestasNativasWS)
    TAVORIX_PROPIEDAD(std::string, CodePage)
    TAVORIX_PROPIEDAD(std::string, NombreTerminal)
    TAVORIX_PROPIEDAD(std::string, ClaveFirma)
    TAVORIX_PROPIEDAD(std::string, ClaveCifrado)
    TAVORIX_PROPIEDAD(std::string, HuellaDispositivo)
    TAVORIX_PROPIEDAD(bool, PermitirTlsAntiguo)
    TAVORIX_PROPIEDAD(std::string, MetricsFile)
#undef TAVORIX_PROPIEDAD

  private:
    platform::SettingsStore store_;
    mutable std::mutex mutex_;
    TDatosConfig datos_;
    bool storeRead_ = false;
};
