#include "link/config/Class_RegWinTavorix5.h"

#include <map>
#include <variant>

#include "common/PasswordHash.h"
#include "link/config/Class_Encrypt.h"
#include "link/config/SettingValidation.h"
#include "platform/Diagnostics.h"

namespace {

using Campo = std::variant<std::string TDatosConfig::*, bool TDatosConfig::*>;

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
    static const std::vector<TCampo> campos{
        {{"IP", K::Texto, false, false}, &TDatosConfig::IP, CheckDeviceAddress},
        {{"USER", K::Texto, false, false}, &TDatosConfig::Usuario},
        {{"PASS", K::Password, true, false}, &TDatosConfig::Password},
        {{"DIRREQUESTS", K::Carpeta, false, false}, &TDatosConfig::DirPeticiones},
        {{"DIRRESPONSES", K::Carpeta, false, false}, &TDatosConfig::DirRespuestas},
        {{"ARRANCARMINIMIZADO", K::Booleano, false, false}, &TDatosConfig::ArrancarMinimizado},
        {{"VALIDARCAMBIOSNODISPONIBLES", K::Booleano, false, false},
         &TDatosConfig::ValidarPoPantallaCambiosNoDisponibles},
        {{"GENERARRESPVENTA", K::Booleano, false, false},
         &TDatosConfig::GenerarRespuestaVentaAlSuperarTotal},
        {{"IMPORTMANUALOPERATIONS", K::Booleano, false, false},
         &TDatosConfig::ImportarOperacionesManuales},
        {{"NOMBREIMPRESORA", K::Texto, false, false}, &TDatosConfig::NombreImpresora},
        {{"USEEAN13", K::Booleano, false, false}, &TDatosConfig::UsarEAN13},
        {{"CONFIGEAN13", K::Texto, false, false}, &TDatosConfig::ConfigEAN13},
        {{"PASSCONFIG", K::Texto, true, false}, &TDatosConfig::PasswordConfig},
        {{"USEQRPAY", K::Booleano, false, false}, &TDatosConfig::UsarQRPagos},
        {{"LOGUSERMENU", K::Booleano, false, false}, &TDatosConfig::LogearUsuarioDesdeMenu},
        {{"PRINTERESCPOS", K::Booleano, false, false}, &TDatosConfig::EsImpresoraEscPos},
        {{"SPLASHAJUSTE", K::Booleano, false, false}, &TDatosConfig::LanzarSplashAjuste},
        {{"USARRESPNATIVAS", K::Booleano, false, false}, &TDatosConfig::UsarRespuestasNativasWS},
        {{"CODEPAGE", K::Texto, false, true}, &TDatosConfig::CodePage, CheckCodePage},
        {{"NOMBRETERMINAL", K::Texto, false, true},
         &TDatosConfig::NombreTerminal,
         CheckTerminalName},
        {{"CLAVEFIRMA", K::Texto, true, true}, &TDatosConfig::ClaveFirma, CheckNotEmpty},
        {{"CLAVECIFRADO", K::Texto, true, true}, &TDatosConfig::ClaveCifrado, CheckNotEmpty},
        {{"HUELLADISPOSITIVO", K::Texto, false, true},
         &TDatosConfig::HuellaDispositivo,
         CheckKeyPin},
        {{"PERMITIRTLSANTIGUO", K::Booleano, false, true}, &TDatosConfig::PermitirTlsAntiguo},
    };
    return campos;
}

const TCampo* BuscarCampo(const std::string& nombre) {
    for (const auto& c : Campos())
        if (nombre == c.Ajuste.Nombre) return &c;
    return nullptr;
}

std::mutex gAvisoMutex;
TRegWinTavorix5::AvisoError gAviso;

void Avisar(const std::string& texto) {
    TRegWinTavorix5::AvisoError aviso;
    {
        std::lock_guard lock(gAvisoMutex);
        aviso = gAviso;
    }
    if (aviso) {
        aviso(texto);
    } else {
        platform::Diagnostic(texto);
    }
}

std::string SinSeparadorFinal(std::string carpeta) {
    if (!carpeta.empty() && (carpeta.back() == '/' || carpeta.back() == '\\')) carpeta.pop_back();
    return carpeta;
}

std::string DecodificarPassword(const std::string& guardada, const std::string& clave) {
    if (auto p = TEncrypt::DecryptDouble(guardada, clave)) return *p;
    if (auto p = TEncrypt::DecryptSimple(guardada, clave)) return *p;
    return {};
}

// The text form of a field as held in memory.
std::string TextoDe(const TDatosConfig& d, const TCampo& c) {
    if (auto b = std::get_if<bool TDatosConfig::*>(&c.Miembro)) return d.**b ? "1" : "0";
    return d.*std::get<std::string TDatosConfig::*>(c.Miembro);
}

// Stores a text into the field; booleans are true exactly when "1".
void AsignarCampo(TDatosConfig& d, const TCampo& c, const std::string& texto) {
    if (auto b = std::get_if<bool TDatosConfig::*>(&c.Miembro)) {
        d.** b = texto == "1";
    } else {
        d.*std::get<std::string TDatosConfig::*>(c.Miembro) =
            c.Ajuste.Tipo == K::Carpeta ? SinSeparadorFinal(texto) : texto;
    }
}

}  // namespace

TRegWinTavorix5::TRegWinTavorix5(platform::SettingsStore store) : store_(std::move(store)) {
    Load();
}

void TRegWinTavorix5::Load() {
    TDatosConfig datos;  // the defaults, kept for missing values
    std::string passwordGuardada;
    auto guardados = store_.ReadAll();
    for (const auto& c : Campos()) {
        if (!guardados) {
            Avisar(std::string("Error al leer el registro de windows:") + c.Ajuste.Nombre);
            continue;
        }
        auto valor = guardados->find(c.Ajuste.Nombre);
        if (valor == guardados->end()) continue;
        if (c.Ajuste.Tipo == K::Password) {
            passwordGuardada = valor->second;
        } else {
            AsignarCampo(datos, c, valor->second);
        }
    }
    datos.Password = DecodificarPassword(passwordGuardada, datos.ClaveCifrado);
    std::lock_guard lock(mutex_);
    datos_ = std::move(datos);
    storeRead_ = guardados.has_value();
}

bool TRegWinTavorix5::Save() {
    TDatosConfig datos = Datos();
    const TDatosConfig porDefecto;
    // Values loaded from a store that could not be read are the defaults, not the user's:
    // writing them would replace every stored setting.
    auto guardados = store_.ReadAll();
    if (!guardados || !StoreWasRead()) {
        Avisar("Error al leer el registro de windows: no se guardan los ajustes, " +
               store_.File().string() + " no se puede leer");
        return false;
    }
    std::vector<std::pair<std::string, std::string>> valores;
    std::vector<const TAjuste*> escritos;
    for (const auto& c : Campos()) {
        std::string valor = TextoDe(datos, c);
        // The platform's own settings stay out of the store while they hold their default.
        if (c.Ajuste.Propio && valor == TextoDe(porDefecto, c) &&
            !guardados->count(c.Ajuste.Nombre))
            continue;
        if (c.Ajuste.Tipo == K::Password)
            valor = TEncrypt::EncryptDouble(valor, datos.ClaveCifrado);
        // The configuration password is only ever verified: it is kept as its hash.
        if (c.Ajuste.Nombre == std::string_view("PASSCONFIG") && !valor.empty() &&
            !IsPasswordHash(valor)) {
            valor = HashPassword(valor);
            if (valor.empty()) {
                Avisar("No se pudo calcular el hash de PASSCONFIG: no se guardan los ajustes");
                return false;
            }
        }
        valores.emplace_back(c.Ajuste.Nombre, valor);
        escritos.push_back(&c.Ajuste);
    }
    // One durable write: a failure leaves the previous settings whole, and every value
    // that was not stored is reported.
    if (store_.WriteAll(valores)) return true;
    for (size_t i = 0; i < valores.size(); ++i) {
        Avisar("Error al escribir el registro de windows:" + valores[i].first + "," +
               (escritos[i]->Secreto ? "********" : valores[i].second));
    }
    return false;
}

std::string TRegWinTavorix5::LeerCodIdioma(platform::SettingsStore store) {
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
    gAviso = std::move(aviso);
}

const std::vector<TAjuste>& TRegWinTavorix5::Ajustes() {
    static const std::vector<TAjuste> ajustes = [] {
        std::vector<TAjuste> a;
        for (const auto& c : Campos()) a.push_back(c.Ajuste);
        return a;
    }();
    return ajustes;
}

std::string TRegWinTavorix5::SettingNames() {
    std::string nombres;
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
    return TextoDe(Datos(), *c);
}

bool TRegWinTavorix5::AsignarTexto(const std::string& nombre, const std::string& valor,
                                   std::string& error) {
    const TCampo* c = BuscarCampo(nombre);
    if (!c) {
        error = "unknown setting \"" + nombre + "\"; the settings are: " + SettingNames();
        return false;
    }
    auto problema = c->Ajuste.Tipo == K::Booleano ? CheckBoolean(nombre, valor)
                    : c->Check                    ? c->Check(nombre, valor)
                                                  : std::nullopt;
    if (problema) {
        error = *problema;
        return false;
    }
    std::lock_guard lock(mutex_);
    AsignarCampo(datos_, *c, valor);
    return true;
}

bool TRegWinTavorix5::StoreWasRead() const {
    std::lock_guard lock(mutex_);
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

std::pair<std::string, std::string> TRegWinTavorix5::Credenciales() const {
    std::lock_guard lock(mutex_);
    return {datos_.Usuario, datos_.Password};
}

void TRegWinTavorix5::SetCredenciales(std::string usuario, std::string password) {
    std::lock_guard lock(mutex_);
    datos_.Usuario = std::move(usuario);
    datos_.Password = std::move(password);
}
