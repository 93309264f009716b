/*
 * Runs the one-off health check behind the check command and prints a table of findings. Each
 * probe returns rows of name, state and detail. RunCheckCommand gathers them in a fixed order
 * (settings, device chain, the two folders, signing key, printer), writes each row in padded
 * columns and turns any failure into exit code 1; warnings do not count. The device chain stops at
 * the first step that fails, because each step needs the one before it: address, test request,
 * login, then per-type permissions and device parameters. The other probes run whatever the device
 * gave.
 */
#include "link/CheckCommand.h"

#include <sys/stat.h>

#include <iomanip>
#include <vector>

#include "common/ctConstantesTavorix.h"
#include "link/config/SettingValidation.h"
#include "link/device/BL_HttpClientTavorix.h"
#include "link/printing/VXRImpresora.h"
#include "platform/SettingsStore.h"

namespace {

// Only Fallo affects the exit code; Aviso is printed but still gives 0.
enum class Estado { Bien, Aviso, Fallo };

struct Fila {
    std::string que;
    Estado estado;
    std::string detalle;  // what was found, and what to do when it is not good
};

bool Contiene(const std::string& texto, const char* parte) {
    return texto.find(parte) != std::string::npos;
}

// What to do about a device that does not answer, from the client's reason.
std::string ConsejoConexion(const std::string& causa, const TRegWinTavorix5& config) {
    // Checked first, so a reason naming the pinned key wins over any TLS wording in the same text.
    if (Contiene(causa, "HUELLADISPOSITIVO"))
        return causa + ": set HUELLADISPOSITIVO to the key the device shows, or empty it";
    // Words of a failed secure connection. The old-TLS hint is given only while PERMITIRTLSANTIGUO
    // is off, so "SSL handshake failed" with it on falls through to the IP advice.
    bool tls = Contiene(causa, "SSL") || Contiene(causa, "TLS") || Contiene(causa, "ssl") ||
               Contiene(causa, "tls") || Contiene(causa, "handshake");
    if (tls && !config.PermitirTlsAntiguo())
        return causa + ": a device that speaks only TLS 1.0/1.1 needs PERMITIRTLSANTIGUO 1";
    return causa + ": check IP (" + config.IP() + ") and that the device is on";
}

Fila Carpeta(const char* nombre, const std::string& ruta) {
    if (ruta.empty())
        return {nombre, Estado::Fallo,
                "not set: Tavorix config set " + std::string(nombre) + " FOLDER"};
    // A missing path, a non-folder and an unwritable folder each fail with their own wording.
    if (auto problema = CheckWritableFolder(ruta)) {
        const char* que = *problema == FolderProblem::Missing      ? "does not exist"
                          : *problema == FolderProblem::NotAFolder ? "is not a folder"
                                                                   : "cannot be written";
        return {nombre, Estado::Fallo, ruta + " " + que};
    }
    struct stat st {};
    // A folder other users can write fails even though the POS can use it; if stat itself fails,
    // the folder passes.
    if (::stat(ruta.c_str(), &st) == 0 && (st.st_mode & S_IWOTH))
        return {nombre, Estado::Fallo,
                ruta + " is writable by every user: make it belong to the POS's user, mode 0700"};
    return {nombre, Estado::Bien, ruta};
}

std::vector<Fila> Dispositivo(TRegWinTavorix5& config) {
    std::vector<Fila> filas;
    // An empty IP with no reported problem still fails, with the hint to set it; either way this
    // is the only row returned.
    if (auto problema = CheckDeviceAddress("IP", config.IP()); problema || config.IP().empty())
        return {{"IP", Estado::Fallo,
                 problema ? *problema : "not set: Tavorix config set IP HOST[:PORT]"}};
    TBLHttpClientTavorix cliente;
    cliente.SetConfig(config);
    auto prueba = cliente.DoTest();
    // No answer at all ends the chain, with advice chosen by ConsejoConexion.
    if (prueba.SinRespuesta())
        return {{"device", Estado::Fallo, ConsejoConexion(prueba.Error().Texto, config)}};
    // A refusal is an answer: the device is there, and the credentials say why below.
    filas.push_back({"device", Estado::Bien,
                     config.IP() + (config.HuellaDispositivo().empty() ? "" : ", key pinned")});
    auto [usuario, password] = config.Credenciales();
    auto permisos = cliente.Login(usuario, password);
    // Refused credentials end the chain, since permissions and parameters need a logged-in user.
    if (!permisos) {
        filas.push_back({"USER/PASS", Estado::Fallo,
                         "user " + usuario + " refused: " + permisos.Error().Texto});
        return filas;
    }
    filas.push_back({"USER/PASS", Estado::Bien, "user " + usuario});
    std::string permitidas, negadas;
    for (const auto& info : TablaTipos()) {
        // Only types that need a permission or are sales are asked about, one request each. Their
        // request letters are joined, so allowed "VP" and refused "C" give a warning row.
        if (!info.NecesitaPermiso && !info.EsVenta) continue;
        bool existe = false;
        bool puede = cliente.UsuarioTienePermiso(usuario, password, info.Tipo, false, existe);
        (puede ? permitidas : negadas) += std::string(info.LetrasPeticion);
    }
    filas.push_back({"permissions", negadas.empty() ? Estado::Bien : Estado::Aviso,
                     "allowed: " + (permitidas.empty() ? "none" : permitidas) +
                         (negadas.empty() ? ""
                                          : "; refused: " + negadas +
                                                " (the operator is asked for another user)")});
    auto parametros = cliente.LoadConfigService();
    filas.push_back({"device parameters", parametros ? Estado::Bien : Estado::Fallo,
                     parametros ? "read" : parametros.Error().Texto});
    return filas;
}

const char* Texto(Estado e) {
    return e == Estado::Bien ? "ok" : e == Estado::Aviso ? "warning" : "FAIL";
}

// Settings anyone could change are not used (see RunHeadless).
Fila Ajustes(const TRegWinTavorix5& config) {
    const auto& fichero = config.Almacen().File();
    if (auto problema = platform::CheckSettingsTrust(fichero))
        return {"settings", Estado::Fallo,
                problema->path.string() + " " + problema->why +
                    ": the link does not start; mend it with: " + problema->fix};
    return {"settings", Estado::Bien, fichero.string()};
}

}  // namespace

int RunCheckCommand(TRegWinTavorix5& config, std::ostream& out) {
    std::vector<Fila> filas{Ajustes(config)};
    for (auto& f : Dispositivo(config)) filas.push_back(std::move(f));
    filas.push_back(Carpeta("DIRREQUESTS", config.DirPeticiones()));
    filas.push_back(Carpeta("DIRRESPONSES", config.DirRespuestas()));
    // A match with the built-in key is only a warning, so on its own it never fails the check.
    filas.push_back(config.ClaveFirma() == kClaveFirmaPorDefecto
                        ? Fila{"CLAVEFIRMA", Estado::Aviso,
                               "the built-in key: anybody can sign replies with it; set one of "
                               "your own here and in the POS"}
                        : Fila{"CLAVEFIRMA", Estado::Bien, "changed from the built-in key"});
    if (config.NombreImpresora().empty()) {
        filas.push_back({"NOMBREIMPRESORA", Estado::Aviso, "not set: reports are not printed"});
    } else {
        // Empty when no CUPS queue matches the configured name.
        std::string cola = ColaPara(config.NombreImpresora());
        filas.push_back(cola.empty() ? Fila{"NOMBREIMPRESORA", Estado::Fallo,
                                            "no CUPS queue like \"" + config.NombreImpresora() +
                                                "\" (lpstat -p lists them)"}
                                     : Fila{"NOMBREIMPRESORA", Estado::Bien, "CUPS queue " + cola});
    }
    bool fallo = false;
    for (const auto& f : filas) {
        // Name padded to 18 columns and state to 8, left-aligned, e.g. "IP" then "FAIL" then the
        // advice.
        out << std::left << std::setw(18) << f.que << std::setw(8) << Texto(f.estado) << f.detalle
            << '\n';
        fallo = fallo || f.estado == Estado::Fallo;
    }
    return fallo ? 1 : 0;
}
