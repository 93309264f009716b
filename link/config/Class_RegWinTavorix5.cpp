/*
 * Holds the till's settings in memory and moves them to and from a settings store through one
 * table. The table ties each setting name to a field of TDatosConfig or to the language kept
 * apart, with an optional check. Load reads the whole store once, fills a fresh TDatosConfig over
 * its defaults and decodes the password last. Save rebuilds every value from a copy, encodes or
 * hashes the secret ones and writes them in one call; it refuses when the store could not be read.
 * The data sits behind mutex_, every accessor copies under it, and warnings go through one shared
 * callback or, without it, to the diagnostics.
 */
#include "link/config/Class_RegWinTavorix5.h"

#include <map>
#include <variant>

#include "common/PasswordHash.h"
#include "link/config/Class_Encrypt.h"
#include "link/config/SettingValidation.h"
#include "platform/Diagnostics.h"

namespace {

// The interface language is read before any settings object exists (every window's texts
// depend on it) and written on its own: it has no field, and Load and Save leave it alone.
struct TAparte {};
using Campo = std::variant<std::string TDatosConfig::*, bool TDatosConfig::*, TAparte>;

// One row of the table: the setting's description and where its value lives.
struct TCampo {
    TAjuste Ajuste;
    Campo Miembro;
    // What `AsignarTexto` accepts beyond the field's type; none: any text.
    SettingProblem (*Check)(const std::string& name, const std::string& value) = nullptr;
};

using K = TTipoAjuste;

// One table serves Load, Save and the config command. The platform's own settings come
// first so that the encoding key is known before the password is decoded.
const std::vector<TCampo>& Campos() {
    // Built once on first use, so pointers into it, such as those BuscarCampo returns, stay valid
    // for the program's life.
    static const std::vector<TCampo> campos{
        {{"IP", K::Texto, false, false,
          "The device's address: a host name, an IPv4 address or a bracketed IPv6 address, with an "
          "optional :port (https is put before it)"},
         &TDatosConfig::IP,
         CheckDeviceAddress},
        {{"USER", K::Texto, false, false, "The device user the operations run as"},
         &TDatosConfig::Usuario},
        {{"PASS", K::Password, true, false,
          "That user's password (stored encoded with CLAVECIFRADO; set it with `config set PASS "
          "-`)"},
         &TDatosConfig::Password},
        {{"DIRREQUESTS", K::Carpeta, false, false,
          "The folder the POS writes its request files into"},
         &TDatosConfig::DirPeticiones},
        {{"DIRRESPONSES", K::Carpeta, false, false,
          "The folder the link writes replies and journals into"},
         &TDatosConfig::DirRespuestas},
        {{"ARRANCARMINIMIZADO", K::Booleano, false, false,
          "The program with windows starts minimised (1) or maximised (0)"},
         &TDatosConfig::ArrancarMinimizado},
        {{"VALIDARCAMBIOSNODISPONIBLES", K::Booleano, false, false,
          "Show the operator the change the machine could not give"},
         &TDatosConfig::ValidarPoPantallaCambiosNoDisponibles},
        {{"GENERARRESPVENTA", K::Booleano, false, false,
          "Answer a sale and a charge by amount (E) as soon as the total is paid, before the "
          "change is given (the guide's Early replies)"},
         &TDatosConfig::GenerarRespuestaVentaAlSuperarTotal},
        {{"IMPORTMANUALOPERATIONS", K::Booleano, false, false,
          "Also take the operations made on the machine's screen that belong to no till (journals "
          "for the POS), and print the machine's own reports here"},
         &TDatosConfig::ImportarOperacionesManuales},
        {{"NOMBREIMPRESORA", K::Texto, false, false,
          "The CUPS queue reports are printed on (empty: the default printer)"},
         &TDatosConfig::NombreImpresora},
        {{"USEEAN13", K::Booleano, false, false,
          "Take sales scanned as EAN-13 barcodes in the main window"},
         &TDatosConfig::UsarEAN13},
        {{"CONFIGEAN13", K::Texto, false, false,
          "How an EAN-13 code holds the amount (13 letters: digits to match, I integer part, D "
          "decimals, X ignored)"},
         &TDatosConfig::ConfigEAN13},
        {{"PASSCONFIG", K::Texto, true, false,
          "The password asked before the configuration and \"Salir\" (kept as its hash; empty: "
          "none is asked)"},
         &TDatosConfig::PasswordConfig},
        {{"USEQRPAY", K::Booleano, false, false,
          "Take QR payment codes scanned in the main window"},
         &TDatosConfig::UsarQRPagos},
        {{"LOGUSERMENU", K::Booleano, false, false,
          "Ask for a device user and password to open the device's menu"},
         &TDatosConfig::LogearUsuarioDesdeMenu},
        {{"PRINTERESCPOS", K::Booleano, false, false,
          "Reports go to the printer as raw ESC/POS (1) or drawn as pictures (0)"},
         &TDatosConfig::EsImpresoraEscPos},
        {{"SPLASHAJUSTE", K::Booleano, false, false,
          "Tapping the alert bar opens the device's splash page instead of its levels adjustment"},
         &TDatosConfig::LanzarSplashAjuste},
        {{"USARRESPNATIVAS", K::Booleano, false, false,
          "Replies carry the amounts as the machine counts them, and a sale answered early always "
          "gets its final reply too"},
         &TDatosConfig::UsarRespuestasNativasWS},
        {{"CODEPAGE", K::Texto, false, true,
          "The single-byte code page request files are read in and replies written in"},
         &TDatosConfig::CodePage,
         CheckCodePage},
        {{"NOMBRETERMINAL", K::Texto, false, true,
          "The name the device keeps for this till (at most 15 printable ASCII characters; empty: "
          "the computer's name)"},
         &TDatosConfig::NombreTerminal,
         CheckTerminalName},
        {{"CLAVEFIRMA", K::Texto, true, true, "The key replies and journals are signed with"},
         &TDatosConfig::ClaveFirma,
         CheckNotEmpty},
        {{"CLAVECIFRADO", K::Texto, true, true,
          "The key PASS is encoded with in the settings file"},
         &TDatosConfig::ClaveCifrado,
         CheckNotEmpty},
        {{"HUELLADISPOSITIVO", K::Texto, false, true,
          "The SHA-256 of the device's public key, base64; when set, only that key is trusted"},
         &TDatosConfig::HuellaDispositivo,
         CheckKeyPin},
        {{"PERMITIRTLSANTIGUO", K::Booleano, false, true, "Offer TLS 1.0 and 1.1 to old machines"},
         &TDatosConfig::PermitirTlsAntiguo},
        {{"METRICSFILE", K::Texto, false, true,
          "The file the link's state is written to every few seconds in Prometheus' text format, "
          "for the node exporter's textfile collector (an absolute path; empty: none)"},
         &TDatosConfig::MetricsFile,
         CheckFilePath},
        {{"CODIDIOMA", K::Texto, false, false,
          "The interface language: CA, DE, EN, FR, IT or PT (empty: Spanish), from the next start"},
         TAparte{},
         CheckLanguageCode},
    };
    return campos;
}

const TCampo* BuscarCampo(const std::string& nombre) {
    // Names are matched exactly, case included; an unknown name gives null.
    for (const auto& c : Campos())
        if (nombre == c.Ajuste.Nombre) return &c;
    return nullptr;
}

// One callback serves every settings object, as Load and Save of any of them report through it.
std::mutex gAvisoMutex;
TRegWinTavorix5::AvisoError gAviso;

void Avisar(const std::string& texto) {
    TRegWinTavorix5::AvisoError aviso;
    {
        std::lock_guard lock(gAvisoMutex);
        // The callback is copied under the lock and called outside it, so one that itself calls
        // SetAvisoError does not wait on a mutex already held.
        aviso = gAviso;
    }
    if (aviso) {
        aviso(texto);
    } else {
        platform::Diagnostic(texto);
    }
}

std::string SinSeparadorFinal(std::string carpeta) {
    // Only one separator goes: "/srv/req/" becomes "/srv/req", and "/" becomes empty.
    if (!carpeta.empty() && (carpeta.back() == '/' || carpeta.back() == '\\')) carpeta.pop_back();
    return carpeta;
}

std::string DecodificarPassword(const std::string& guardada, const std::string& clave) {
    // An odd-length text is not the hex form, so it falls through to the older form; without a key
    // as well, the password is empty.
    if (auto p = TEncrypt::DecryptDouble(guardada, clave)) return *p;
    // Example: a key of "7" turns each digit and letter back by 5.
    if (auto p = TEncrypt::DecryptSimple(guardada, clave)) return *p;
    return {};
}

// The text form of a field as held in memory (a setting kept apart has none: empty).
std::string TextoDe(const TDatosConfig& d, const TCampo& c) {
    // Booleans are written as "1" or "0", the form AsignarCampo reads back.
    if (auto b = std::get_if<bool TDatosConfig::*>(&c.Miembro)) return d.**b ? "1" : "0";
    if (auto t = std::get_if<std::string TDatosConfig::*>(&c.Miembro)) return d.**t;
    return {};
}

// Stores a text into the field; booleans are true exactly when "1".
void AsignarCampo(TDatosConfig& d, const TCampo& c, const std::string& texto) {
    if (std::holds_alternative<TAparte>(c.Miembro)) return;
    if (auto b = std::get_if<bool TDatosConfig::*>(&c.Miembro)) {
        // Load runs no check first, so any stored text but "1" reads as false.
        d.** b = texto == "1";
    } else {
        d.*std::get<std::string TDatosConfig::*>(c.Miembro) =
            c.Ajuste.Tipo == K::Carpeta ? SinSeparadorFinal(texto) : texto;
    }
}

}  // namespace

TRegWinTavorix5::TRegWinTavorix5(platform::SettingsStore store) : store_(std::move(store)) {
    // Loading at once means a new object already holds the stored values or, when the store cannot
    // be read, the defaults.
    Load();
}

void TRegWinTavorix5::Load() {
    TDatosConfig datos;  // the defaults, kept for missing values
    std::string passwordGuardada;
    auto guardados = store_.ReadAll();
    for (const auto& c : Campos()) {
        // When the store cannot be read, every setting is reported by name and keeps its default.
        if (!guardados) {
            Avisar(std::string("Error al leer el registro de windows:") + c.Ajuste.Nombre);
            continue;
        }
        auto valor = guardados->find(c.Ajuste.Nombre);
        // A missing value keeps its default; the language kept apart is never loaded here.
        if (valor == guardados->end() || std::holds_alternative<TAparte>(c.Miembro)) continue;
        if (c.Ajuste.Tipo == K::Password) {
            // The password is held back until the loop ends, because decoding needs CLAVECIFRADO,
            // which the table lists after PASS.
            passwordGuardada = valor->second;
        } else {
            AsignarCampo(datos, c, valor->second);
        }
    }
    datos.Password = DecodificarPassword(passwordGuardada, datos.ClaveCifrado);
    std::lock_guard lock(mutex_);
    datos_ = std::move(datos);
    // storeRead_ tells Save whether these values came from the store or are only defaults.
    storeRead_ = guardados.has_value();
}

bool TRegWinTavorix5::Save() {
    // Works on a copy, so edits made meanwhile under the lock are not half written.
    TDatosConfig datos = Datos();
    const TDatosConfig porDefecto;
    // Values loaded from a store that could not be read are the defaults, not the user's:
    // writing them would replace every stored setting.
    auto guardados = store_.ReadAll();
    // Both reads must have worked: the one at Load and this one, which also tells which own
    // settings are already stored.
    if (!guardados || !StoreWasRead()) {
        Avisar("Error al leer el registro de windows: no se guardan los ajustes, " +
               store_.File().string() + " no se puede leer");
        return false;
    }
    std::vector<std::pair<std::string, std::string>> valores;
    std::vector<const TAjuste*> escritos;
    for (const auto& c : Campos()) {
        if (std::holds_alternative<TAparte>(c.Miembro)) continue;
        // Example: PERMITIRTLSANTIGUO at its default "0" and absent from the store is skipped
        // below; once stored, it is kept even at "0".
        std::string valor = TextoDe(datos, c);
        // The platform's own settings stay out of the store while they hold their default.
        if (c.Ajuste.Propio && valor == TextoDe(porDefecto, c) &&
            !guardados->count(c.Ajuste.Nombre))
            continue;
        // The password is encoded with CLAVECIFRADO as it stands in this copy, the key the next
        // Load reads and decodes it with.
        if (c.Ajuste.Tipo == K::Password)
            valor = TEncrypt::EncryptDouble(valor, datos.ClaveCifrado);
        // The configuration password is only ever verified: it is kept as its hash.
        if (c.Ajuste.Nombre == std::string_view("PASSCONFIG") && !valor.empty() &&
            !IsPasswordHash(valor)) {
            // Only a value not yet in hash form gets here, so saving twice does not hash the hash.
            valor = HashPassword(valor);
            if (valor.empty()) {
                Avisar("No se pudo calcular el hash de PASSCONFIG: no se guardan los ajustes");
                return false;
            }
        }
        valores.emplace_back(c.Ajuste.Nombre, valor);
        // escritos runs beside valores, so each value that was not stored can be reported with its
        // setting's secrecy.
        escritos.push_back(&c.Ajuste);
    }
    // One durable write: a failure leaves the previous settings whole, and every value
    // that was not stored is reported.
    if (store_.WriteAll(valores)) return true;
    for (size_t i = 0; i < valores.size(); ++i) {
        // Secret settings are masked in the report.
        Avisar("Error al escribir el registro de windows:" + valores[i].first + "," +
               (escritos[i]->Secreto ? "********" : valores[i].second));
    }
    return false;
}

std::string TRegWinTavorix5::LeerCodIdioma(platform::SettingsStore store) {
    // A missing language is created empty so the next start finds it. An existing value that
    // cannot be read gives empty too.
    if (store.Exists("CODIDIOMA")) return store.Read("CODIDIOMA").value_or("");
    store.Write("CODIDIOMA", "");
    return {};
}

void TRegWinTavorix5::GuardarCodIdioma(const std::string& codigo, platform::SettingsStore store) {
    if (!store.Write("CODIDIOMA", codigo)) {
        Avisar("Error al escribir el registro de windows:CODIDIOMA," + codigo);
    }
}

void TRegWinTavorix5::SetAvisoError(AvisoError aviso) {
    std::lock_guard lock(gAvisoMutex);
    // This replaces the callback for every settings object; an empty one sends warnings back to
    // the diagnostics.
    gAviso = std::move(aviso);
}

const std::vector<TAjuste>& TRegWinTavorix5::Ajustes() {
    // Built once from the table, in its order.
    static const std::vector<TAjuste> ajustes = [] {
        std::vector<TAjuste> a;
        for (const auto& c : Campos()) a.push_back(c.Ajuste);
        return a;
    }();
    return ajustes;
}

std::string TRegWinTavorix5::SettingNames() {
    std::string nombres;
    // Comma-separated, in table order, for the message about an unknown setting.
    for (const auto& c : Campos())
        nombres += (nombres.empty() ? "" : ", ") + std::string(c.Ajuste.Nombre);
    return nombres;
}

const TAjuste* TRegWinTavorix5::BuscarAjuste(const std::string& nombre) {
    const TCampo* c = BuscarCampo(nombre);
    return c ? &c->Ajuste : nullptr;
}

std::optional<std::string> TRegWinTavorix5::ValorTexto(const std::string& nombre) const {
    const TCampo* c = BuscarCampo(nombre);
    if (!c) return std::nullopt;
    // The language has no field, so its value comes from the store itself.
    if (std::holds_alternative<TAparte>(c->Miembro))
        return store_.Read(c->Ajuste.Nombre).value_or("");
    return TextoDe(Datos(), *c);
}

std::string TRegWinTavorix5::ValorPorDefecto(const TAjuste& ajuste) {
    const TCampo* c = BuscarCampo(ajuste.Nombre);
    // The default is the text form of a default-built TDatosConfig; the language and unknown
    // settings give empty.
    return c ? TextoDe(TDatosConfig{}, *c) : std::string();
}

bool TRegWinTavorix5::AsignarTexto(const std::string& nombre, const std::string& valor,
                                   std::string& error) {
    const TCampo* c = BuscarCampo(nombre);
    if (!c) {
        error = "unknown setting \"" + nombre + "\"; the settings are: " + SettingNames();
        return false;
    }
    // Booleans are always checked as booleans; other settings use their own check, or accept any
    // text when they have none.
    auto problema = c->Ajuste.Tipo == K::Booleano ? CheckBoolean(nombre, valor)
                    : c->Check                    ? c->Check(nombre, valor)
                                                  : std::nullopt;
    if (problema) {
        error = *problema;
        return false;
    }
    if (std::holds_alternative<TAparte>(c->Miembro)) {
        // The language is written to the store at once; every other setting changes only in memory
        // until Save.
        if (store_.Write(c->Ajuste.Nombre, valor)) return true;
        error = "cannot write " + nombre + " into " + store_.File().string();
        return false;
    }
    std::lock_guard lock(mutex_);
    // Folder values lose a trailing separator here, as in Load.
    AsignarCampo(datos_, *c, valor);
    return true;
}

bool TRegWinTavorix5::StoreWasRead() const {
    std::lock_guard lock(mutex_);
    // False after a Load that could not read the store, which keeps Save from writing.
    return storeRead_;
}

TDatosConfig TRegWinTavorix5::Datos() const {
    std::lock_guard lock(mutex_);
    return datos_;
}

void TRegWinTavorix5::SetDatos(TDatosConfig datos) {
    std::lock_guard lock(mutex_);
    datos_ = std::move(datos);
}

// User and password are read under one lock, so the pair always matches even while SetCredenciales
// runs.
std::pair<std::string, std::string> TRegWinTavorix5::Credenciales() const {
    std::lock_guard lock(mutex_);
    return {datos_.Usuario, datos_.Password};
}

void TRegWinTavorix5::SetCredenciales(std::string usuario, std::string password) {
    std::lock_guard lock(mutex_);
    datos_.Usuario = std::move(usuario);
    datos_.Password = std::move(password);
}
