#include "link/exchange/BL_ThreadFiles.h"

#include <sys/stat.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "common/XmlText.h"
#include "link/exchange/BL_FicherosPeticion.h"
#include "link/exchange/RecoveryRecords.h"
#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/Reachability.h"
#include "platform/ScopeExit.h"
#include "platform/SystemInfo.h"

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;

namespace {

std::string Mayusculas(const std::string& texto) {
    return QString::fromStdString(texto).toUpper().toStdString();
}

// The KO of a request whose checks before the start a stop cut short.
constexpr const char* kProcesoDetenido = "Proceso detenido";

// The in-progress record is a few short lines and the request's bytes (at most 64 KiB, each
// byte escaped to three at worst); the unfinished-operation files are a few short lines.
constexpr size_t kMaxRegistro = 256 * 1024;

// A small file read whole, never through a link; empty when it cannot be.
std::string LeerRegistro(const std::filesystem::path& ruta) {
    return platform::UntrustedFile(ruta).Read(kMaxRegistro).value_or("");
}

}  // namespace

// ---------------------------------------------------------------- cancel watcher

void TThreadFileCancel::SetConfig(TRegWinTavorix5& config) {
    config_ = &config;
    cliente_.SetConfig(config);
}

void TThreadFileCancel::Iniciar() {
    platform::PeriodicThread::Hooks hooks;
    hooks.waitFirst = true;
    hooks.pass = [this] {
        if (!activo_) return;
        try {
            Revisar();
        } catch (const std::exception& e) {
            platform::Diagnostic(std::string("Vigilante de cancelación: ") + e.what());
        }
    };
    hilo_.Start(intervalo_, std::move(hooks));
}

void TThreadFileCancel::Detener() {
    hilo_.RequestStop();
}

void TThreadFileCancel::Revisar() {
    if (!config_ || config_->DirPeticiones().empty()) return;
    auto fichero = std::filesystem::path(config_->DirPeticiones()) / "Cancel.txt";
    std::error_code ec;
    if (!std::filesystem::exists(fichero, ec)) return;
    std::filesystem::remove(fichero, ec);
    auto id = cliente_.AskOperationExecuting();
    if (!id || *id <= 0) return;
    auto info = cliente_.GetInfoOperation(*id);
    if (!info || info->PosId != cliente_.NombreTerminal()) return;
    if (auto fin = cliente_.FinishOperation(*id); !fin)
        platform::Diagnostic("No se pudo cancelar la venta " + std::to_string(*id) + ": " +
                             fin.Error().Texto);
}

// ---------------------------------------------------------------- worker

namespace {
std::filesystem::path FicheroPorMarcar(const TBLThreadFiles::Opciones& opciones) {
    return opciones.FicheroPorMarcar.empty()
               ? platform::DataFolder() / "TavorixLink" / "PorMarcar.txt"
               : opciones.FicheroPorMarcar;
}
}  // namespace

TBLThreadFiles::TBLThreadFiles() : TBLThreadFiles(Opciones{}) {}

TBLThreadFiles::TBLThreadFiles(Opciones opciones)
    : opciones_(std::move(opciones)),
      cliente_(std::move(opciones_.Cliente)),
      cancelacion_(opciones_.IntervaloCancelacion),
      tareaImpresion_(std::move(opciones_.TareaImpresion)),
      marcas_(FicheroPorMarcar(opciones_)),
      respondidas_(FicheroPorMarcar(opciones_).parent_path() / "Respondidas.txt"),
      retenidas_(opciones_.EsperaRetenida),
      llegada_([this] { hilo_.Wake(); }, [this] { cancelacion_.Despertar(); },
               opciones_.Asentamiento, opciones_.Inotify) {
    if (!cliente_) {
        auto http = std::make_unique<TBLHttpClientTavorix>([this] { return PasoYAbandonar(); });
        http->SetLimites(opciones_.LimitesLlamada);
        http_ = http.get();
        cliente_ = std::move(http);
    }
    if (!tareaImpresion_) {
        auto impresion = std::make_unique<TThreadImpresion>();
        impresion_ = impresion.get();
        tareaImpresion_ = std::move(impresion);
    }
    if (opciones_.Log) generador_.SetLog(opciones_.Log);
    if (opciones_.Reloj) generador_.SetReloj(opciones_.Reloj);
    if (!opciones_.CarpetaSpool.empty()) generador_.SetCarpetaSpool(opciones_.CarpetaSpool);
}

TBLThreadFiles::~TBLThreadFiles() {
    Stop();
}

OperationEvents TBLThreadFiles::EventosOperacion() {
    OperationEvents e;
    e.OnShowProgress = [this](const std::string& url, bool fg, bool parciales, bool estados) {
        // A barcode sale shows its progress in the foreground with the units' states.
        if (isEAN13Operation_) {
            fg = true;
            parciales = false;
            estados = true;
        }
        if (callbacks_.OnShowProgress) callbacks_.OnShowProgress(url, fg, parciales, estados);
    };
    e.OnHideProgress = callbacks_.OnHideProgress;
    e.OnAskCaseteCoins = callbacks_.OnAskCaseteCoins;
    e.OnShowProgressOperation = callbacks_.OnProgressOperation;
    e.OnShowDiagnosis = callbacks_.OnShowDiagnosis;
    e.OnGenerarRespuestaVentaAnticipada = [this](const TVentaPagada& venta) {
        RespuestaVentaAnticipada(venta);
    };
    e.OnRegistrar = [this](const TBEOperacionTavorix& op) { RegistrarEnCurso(op); };
    return e;
}

void TBLThreadFiles::RegistrarEnCurso(const TBEOperacionTavorix& op) {
    registro_.OperationId = op.OperationId;
    registro_.Lote = op.Lote;
    GuardarRegistro();
}

void TBLThreadFiles::GuardarRegistro() {
    if (!ficheroEnCurso_.Actualizar(config_->DirPeticiones(), registro_))
        platform::Diagnostic("No se pudo escribir el registro de operación en curso de " +
                             registro_.NombreCompleto());
}

void TBLThreadFiles::SetConfig(TRegWinTavorix5& config) {
    config_ = &config;
    puedeHaberRegistro_ = true;
    if (http_) http_->SetConfig(config);
    generador_.SetConfig(config);
    generador_.SetConfigService(configService_);
    cancelacion_.SetConfig(config);
    if (impresion_) impresion_->SetConfig(config);
    interprete_.CodePage = config.CodePage();
}

std::filesystem::path TBLThreadFiles::CarpetaEnCurso() const {
    return std::filesystem::path(config_->DirPeticiones()) / kCarpetaEnCurso;
}

std::filesystem::path TBLThreadFiles::CarpetaRespuestas() const {
    return config_->DirRespuestas();
}

void TBLThreadFiles::Start(Callbacks callbacks) {
    // The callbacks and the runner belong to the thread: a second Start while it runs changes
    // nothing.
    if (!config_ || hilo_.Started()) return;
    callbacks_ = std::move(callbacks);
    ejecutor_ =
        std::make_unique<OperationRunner>(*cliente_, *config_, EventosOperacion(), opciones_.Pausas,
                                          [this] { return PasoYAbandonar(); });
    hilo_.Start(opciones_.PausaCiclo, {.atStart = [this] { AlIniciar(); },
                                       .pass = [this] { Pasada(); },
                                       .atEnd = [this] { AlTerminar(); }});
}

void TBLThreadFiles::Stop() {
    abandonar_ = true;
    hilo_.StopAndJoin();
}

void TBLThreadFiles::PedirParada(std::chrono::milliseconds gracia) {
    plazoParada_ = (std::chrono::steady_clock::now() + gracia).time_since_epoch().count();
    hilo_.RequestStop();
}

void TBLThreadFiles::PararYa() {
    abandonar_ = true;
    hilo_.RequestStop();
}

bool TBLThreadFiles::Abandonar() const {
    if (abandonar_) return true;
    if (!hilo_.StopRequested()) return false;
    auto plazo = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(plazoParada_.load()));
    return std::chrono::steady_clock::now() >= plazo;
}

namespace {
// How old a temporary in the requests folder must be to count as left by a killed write.
constexpr std::chrono::seconds kTemporalAbandonado{60};
}  // namespace

void TBLThreadFiles::AlIniciar() {
    // Before the first device call, which may take long: a request written in place meanwhile
    // is then seen open, and waits until it is whole.
    std::error_code ec;
    if (!config_->DirPeticiones().empty() &&
        std::filesystem::is_directory(config_->DirPeticiones(), ec))
        llegada_.Watch(config_->DirPeticiones());
    MostrarAlertas();
    if (tareaImpresion_) tareaImpresion_->Iniciar();
    cancelacion_.Iniciar();
    BorrarMarcas();
    marcas_.Cargar();
    respondidas_.Cargar();
    // A write cut short by a kill leaves its hidden temporary: nothing else removes it. Staged
    // replies that a record still names are kept for recovery to deliver.
    std::vector<std::filesystem::path> carpetas{CarpetaRespuestas(), generador_.Entrega().Spool()};
    if (!config_->DirPeticiones().empty()) carpetas.push_back(CarpetaEnCurso());
    auto enUso = PreparadosEnUso();
    for (const auto& carpeta : carpetas)
        if (!carpeta.empty()) platform::RemoveStaleTemporaries(carpeta, enUso);
    // In the requests folder the agent and the scanner write too, with the same temporaries,
    // maybe at this very moment (the agent starts this program and then writes its request):
    // only an old one is left over from a killed write.
    if (!config_->DirPeticiones().empty())
        platform::RemoveStaleTemporaries(config_->DirPeticiones(), enUso, kTemporalAbandonado);
}

std::set<std::string> TBLThreadFiles::PreparadosEnUso() const {
    auto enCamino = generador_.Entrega().PreparadosEnCamino();
    std::set<std::string> nombres(enCamino.begin(), enCamino.end());
    auto texto = platform::UntrustedFile(CarpetaEnCurso() / kFicheroEnCurso).Read(kMaxRegistro);
    if (auto registro = TRegistroEnCurso::Leer(texto.value_or(""), config_->CodePage()))
        for (const auto& e : registro->Entregas) nombres.insert(e.Preparado);
    return nombres;
}

void TBLThreadFiles::AtenderPeticiones() {
    if (alertasPedidas_.exchange(false)) MostrarAlertas();
    if (recargarServicioPedida_.exchange(false)) CargarServicio();
}

void TBLThreadFiles::AplicarReconfiguracion() {
    if (!reconfiguracionPedida_.exchange(false)) return;
    // The folders may have changed: the record and the markers are looked for again there
    // (file events follow the requests folder when it is next listed).
    puedeHaberRegistro_ = true;
    hayMarcas_ = true;
    interprete_.CodePage = config_->CodePage();
}

void TBLThreadFiles::Paso() {
    if (opciones_.Vigilancia) opciones_.Vigilancia->Step();
}

void TBLThreadFiles::Pasada() {
    Paso();
    try {
        AtenderPeticiones();
        Ciclo();
        PublicarEstado(generador_.EntregarPendientes());
    } catch (const EDetenido&) {
        // Stopping: the operation under way is left for recovery.
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("Ciclo del trabajador: ") + e.what());
        Fallo(LinkError::WorkerCycleFailed);
    }
    if (opciones_.Vigilancia) opciones_.Vigilancia->CycleEnded();
}

void TBLThreadFiles::Fallo(LinkError causa) {
    estado_.Failed(causa, std::chrono::system_clock::now());
}

void TBLThreadFiles::PublicarEstado(size_t enCola) {
    const size_t porMarcar = marcas_.Pendientes();
    const bool hayMarcas = hayMarcas_;
    estado_.Update([&](LinkStatus& e) {
        // Replies start waiting: the folder went out of reach.
        if (enCola > 0 && e.repliesWaiting == 0) {
            e.lastError = LinkError::ResponsesFolderAway;
            e.lastErrorAt = std::chrono::system_clock::now();
        }
        e.repliesWaiting = enCola;
        e.importsWaiting = porMarcar;
        e.busyMarkers = hayMarcas;
    });
}

void TBLThreadFiles::AlTerminar() {
    if (tareaImpresion_) tareaImpresion_->Detener();
    cancelacion_.Detener();
    terminado_ = true;
}

void TBLThreadFiles::Ciclo() {
    if (!config_) return;
    if (!paused_) {
        // Checked once the worker is seen resumed: a reconfiguration asked before the resume
        // is applied before any request is taken.
        AplicarReconfiguracion();
        if (!piezasCargadas_) CargarMoneda();
        if (!parametrosCargados_) CargarServicio();
        listaFicheros_.clear();
        // An answer still to be delivered holds the in-progress folder: nothing else starts.
        if (!RecuperarOperacion()) return;
        // A device that does not answer is not busy: the requests are taken and answered.
        auto ejecutando = cliente_->AskOperationExecuting();
        InformarEstadoDispositivo(ejecutando);
        if (ejecutando.ValorO(-1) != -1) {
            EscribirMarcaOcupado();
        } else {
            // Only this program writes markers: the folder is searched only when one may be there.
            if (hayMarcas_) BorrarMarcas();
            ListarPeticiones();
        }
    }
    if (!paused_ && !listaFicheros_.empty()) {
        tratandoFicheros_ = true;
        platform::ScopeExit fin([this] { tratandoFicheros_ = false; });
        std::stable_sort(listaFicheros_.begin(), listaFicheros_.end(),
                         [](const auto& a, const auto& b) { return a->Fecha < b->Fecha; });
        for (const auto& fichero : listaFicheros_) {
            if (paused_ || Parar() || reconfiguracionPedida_) break;
            pidAppPadre_ = callbacks_.ProcesoEnPrimerPlano ? callbacks_.ProcesoEnPrimerPlano() : 0;
            bool respondida = TratarFichero(fichero);
            if (pidAppPadre_ != 0 && callbacks_.DevolverFoco) callbacks_.DevolverFoco(pidAppPadre_);
            if (!respondida) return;
        }
    }
    if (!paused_ && !Parar()) ImportarOperaciones();
}

void TBLThreadFiles::InformarEstadoDispositivo(const TResultado<int32_t>& respuesta) {
    estado_.DeviceAnswered(!respuesta.SinRespuesta(), std::chrono::system_clock::now());
    if (respuesta.SinRespuesta())
        dispositivoCallado_.Happened("El dispositivo no responde: " + respuesta.Error().Texto);
    else
        dispositivoCallado_.Ended("El dispositivo responde de nuevo");
}

void TBLThreadFiles::ListarPeticiones() {
    std::filesystem::path peticiones = config_->DirPeticiones(),
                          respuestas = config_->DirRespuestas();
    std::error_code ec;
    if (peticiones.empty() || respuestas.empty() || !std::filesystem::is_directory(peticiones, ec))
        return;
    if (!llegada_.MustList(peticiones)) return;
    // Never made on a bare mount point: its share would hide it, and the replies in it.
    if (std::filesystem::is_directory(respuestas, ec) ||
        generador_.Entrega().CarpetaRespuestasMontada())
        (void)carpetaRespuestas_.Ensure(respuestas);  // refused: the replies go to the spool
    std::vector<std::string> intratables;
    auto todas = ::ListarPeticiones(peticiones, &intratables);
    std::set<std::string> presentes(intratables.begin(), intratables.end());
    for (const auto& fichero : todas) presentes.insert(fichero->NombreCompleto());
    listaFicheros_ = llegada_.Whole(std::move(todas));
    AnotarVistas(presentes);
    retenidas_.KeepOnly(presentes);
    avisados_.KeepOnly(presentes);
    for (const auto& nombre : intratables)
        avisados_.Report(nombre,
                         "Petición con un nombre que no se puede tratar (más de un punto "
                         "o demasiado largo); se deja en la carpeta: " +
                             nombre);
}

void TBLThreadFiles::AnotarVistas(const std::set<std::string>& presentes) {
    const auto ahora = std::chrono::steady_clock::now();
    std::erase_if(vistas_, [&](const auto& v) { return !presentes.contains(v.first); });
    for (const auto& nombre : presentes) vistas_.emplace(nombre, ahora);
}

void TBLThreadFiles::VaciarEnCurso() {
    ficheroEnCurso_.Vaciar(config_->DirPeticiones());
}

bool TBLThreadFiles::ApartarEntradaEnCurso() {
    std::error_code ec;
    auto estado = std::filesystem::symlink_status(CarpetaEnCurso(), ec);
    if (ec || !std::filesystem::exists(estado) || std::filesystem::is_directory(estado))
        return false;
    if (!std::filesystem::remove(CarpetaEnCurso(), ec))
        return false;  // a link goes, not its target
    auto fichero = std::make_shared<TBEFicheroTavorix>(
        kCarpetaEnCurso, "", config_->DirPeticiones(), std::filesystem::file_time_type{});
    TBEOperacionTavorix op(TipoPorLetra(kCarpetaEnCurso[0]), fichero, false);
    op.Response.Resultado = RO::roKO;
    op.Response.MensajeError = "Error al tratar el fichero";
    generador_.GenerarRespuesta(op);
    platform::Diagnostic("En lugar de la carpeta en curso había " + CarpetaEnCurso().string() +
                         " (fichero o enlace): se responde como petición defectuosa y se retira");
    return true;
}

bool TBLThreadFiles::EnCursoUtilizable() {
    bool utilizable = platform::EnsureOwnRealFolder(CarpetaEnCurso());
    if (!utilizable && ApartarEntradaEnCurso())
        utilizable = platform::EnsureOwnRealFolder(CarpetaEnCurso());
    std::error_code ec;
    if (!utilizable && !std::filesystem::is_directory(config_->DirPeticiones(), ec))
        return false;  // no requests folder: nothing to take, nothing to report
    if (utilizable) {
        enCursoInservible_.Reset();
    } else {
        if (enCursoInservible_.Count() == 0) Fallo(LinkError::InProgressFolderNotOwn);
        enCursoInservible_.Happened("La carpeta en curso " + CarpetaEnCurso().string() +
                                    " no es una carpeta propia; no se toman peticiones");
    }
    return utilizable;
}

bool TBLThreadFiles::Aplazada(const TBEFicheroTavorix& fichero,
                              const platform::UntrustedFile& abierto) {
    if (abierto.Withheld() && retenidas_.StillWaiting(fichero.NombreCompleto())) return true;
    retenidas_.Forget(fichero.NombreCompleto());
    return false;
}

// The request's operation, read through one open of its file (closed before the request is
// taken): whether its writer withholds it and what it holds are of the same file. None while a
// writer withholds it (it waits its turn; the next ones are taken meanwhile) or once it is gone.
std::unique_ptr<TBEOperacionTavorix> TBLThreadFiles::LeerPeticion(
    const std::shared_ptr<TBEFicheroTavorix>& fichero, std::string& leido) {
    platform::UntrustedFile abierto(fichero->RutaCompleta());
    if (Aplazada(*fichero, abierto)) return nullptr;
    interprete_.CodePage = config_->CodePage();
    return interprete_.InterpretarAbierto(fichero, abierto, &leido);
}

bool TBLThreadFiles::Tomar(const TBEFicheroTavorix& fichero, const TBEOperacionTavorix& op,
                           const std::string& leido) {
    // Taken: the request's record, holding the bytes that were read (the request is never
    // opened a second time), is written in the in-progress folder and only then is the request
    // removed, so a crash from here on is recovered at the next start.
    puedeHaberRegistro_ = true;
    registro_ = op.RegistroEnCurso();
    registro_.Peticion = leido;
    std::error_code ec;
    bool registrado = ficheroEnCurso_.Guardar(config_->DirPeticiones(), registro_);
    if (!registrado || !std::filesystem::remove(fichero.RutaCompleta(), ec)) {
        // A request that cannot be taken out of the folder is not run: running it would run
        // it again in every cycle.
        if (avisados_.Report(
                fichero.NombreCompleto(),
                "No se pudo tomar la petición " + fichero.NombreCompleto() + "; se reintentará"))
            Fallo(LinkError::RequestNotTaken);
        VaciarEnCurso();
        return false;
    }
    avisados_.Forget(fichero.NombreCompleto());
    // The request must not come back after a crash once the device may have run it.
    platform::SyncFolder(fichero.Directorio);
    return true;
}

// A request name used again: the reply of its earlier run goes before this one runs, so the
// POS never finds an old reply beside (or instead of) the new one. Journals stay.
void TBLThreadFiles::BorrarRespuestasAnteriores(const TBEFicheroTavorix& fichero) {
    if (!generador_.Entrega().CarpetaRespuestasDisponible()) return;
    for (const char* extension : {".OK", ".KO"}) {
        std::error_code ec;
        std::filesystem::remove(CarpetaRespuestas() / (fichero.Nombre + extension), ec);
    }
}

// A "Cancel.txt" the POS left behind (after an earlier reply, or while idle) ends the sale
// that now starts: the rule holds, but the log says why this sale will be cancelled.
void TBLThreadFiles::AvisarCancelacionAnterior(const TBEFicheroTavorix& peticion) const {
    const auto cancel = std::filesystem::path(config_->DirPeticiones()) / "Cancel.txt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(cancel, ec))) return;
    const auto fecha = std::filesystem::last_write_time(cancel, ec);
    if (ec || fecha > peticion.Fecha) return;
    platform::Diagnostic("Venta " + peticion.NombreCompleto() +
                         ": hay un Cancel.txt anterior a la petición en la carpeta de "
                         "peticiones; cancelará esta venta");
}

std::optional<TBLThreadFiles::TRespondida> TBLThreadFiles::RespondidaAntes(
    const std::string& base) const {
    for (const char* extension : {".OK", ".KO"}) {
        const auto ruta = CarpetaRespuestas() / (base + extension);
        struct stat st {};
        if (::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Its age by the clock, none when the clock went back since.
        auto dada = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        auto edad = std::max(std::chrono::system_clock::duration::zero(),
                             std::chrono::system_clock::now() - dada);
        if (edad >= opciones_.RetencionMismaBase) continue;
        auto texto = platform::UntrustedFile(ruta).Read(kMaxRegistro).value_or("");
        const std::string inicio = "<FicheroOrigen>", fin = "</FicheroOrigen>";
        auto desde = texto.find(inicio);
        auto hasta = desde == std::string::npos ? desde : texto.find(fin, desde);
        if (hasta == std::string::npos || hasta == desde + inicio.size()) continue;
        desde += inicio.size();
        return TRespondida{
            texto.substr(desde, hasta - desde),
            std::chrono::steady_clock::now() -
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(edad)};
    }
    return std::nullopt;
}

bool TBLThreadFiles::Retenida(const TBEFicheroTavorix& fichero) {
    auto it = respondidasPorBase_.find(fichero.Nombre);
    if (it == respondidasPorBase_.end()) {
        // Answered before this start: known by the reply it left.
        auto antes = RespondidaAntes(fichero.Nombre);
        if (!antes) return false;
        it = respondidasPorBase_.emplace(fichero.Nombre, std::move(*antes)).first;
    }
    const auto& anterior = it->second;
    // The same name again is the POS reusing its own name: the usual rule applies.
    if (anterior.Peticion == fichero.NombreCompleto() ||
        anterior.Peticion == XmlEscape(fichero.NombreCompleto()) ||
        std::chrono::steady_clock::now() - anterior.Cuando >= opciones_.RetencionMismaBase)
        return false;
    bool presente = false;
    for (const char* extension : {".OK", ".KO"}) {
        const std::string respuesta = fichero.Nombre + extension;
        std::error_code ec;
        presente = presente ||
                   std::filesystem::exists(
                       std::filesystem::symlink_status(CarpetaRespuestas() / respuesta, ec)) ||
                   generador_.Entrega().EnCola(respuesta);
    }
    // A folder that cannot be looked at may hold it still.
    if (!presente && generador_.Entrega().CarpetaRespuestasDisponible()) return false;
    avisados_.Report(fichero.NombreCompleto(),
                     "Petición " + fichero.NombreCompleto() + " retenida: la respuesta de " +
                         anterior.Peticion +
                         ", con el mismo nombre base, sigue en la carpeta de respuestas; se "
                         "tomará cuando el TPV la retire o a los diez minutos de darla");
    return true;
}

void TBLThreadFiles::AnotarRespondida() {
    const auto ahora = std::chrono::steady_clock::now();
    std::erase_if(respondidasPorBase_, [&](const auto& r) {
        return ahora - r.second.Cuando >= opciones_.RetencionMismaBase;
    });
    if (!registro_.Nombre.empty())
        respondidasPorBase_[registro_.Nombre] = {registro_.NombreCompleto(), ahora};
}

bool TBLThreadFiles::TratarFichero(const std::shared_ptr<TBEFicheroTavorix>& fichero) {
    if (!EnCursoUtilizable() || Retenida(*fichero)) return true;
    std::string leido;
    auto op = LeerPeticion(fichero, leido);
    if (!op) return true;
    isEAN13Operation_ = fichero->NombreCompleto().find("EAN13") != std::string::npos;
    if (isEAN13Operation_) op->TipoEjecucion = TTipoEjecucion::teManual;
    op->IdMonedaPrincipal = idMonedaPrincipal_;
    if (callbacks_.OnHideAlertas) callbacks_.OnHideAlertas();
    // Before the request is taken: a reply of this name must be this run's answer.
    BorrarRespuestasAnteriores(*fichero);
    if (!Tomar(*fichero, *op, leido)) return true;
    if (op->TipoEfectivo() == T::toVenta) AvisarCancelacionAnterior(*fichero);
    const auto inicio = std::chrono::steady_clock::now();
    const auto vista = vistas_.find(fichero->NombreCompleto());
    vistaPeticion_ = vista == vistas_.end() ? inicio : vista->second;
    estado_.Update([&](LinkStatus& e) { e.request = fichero->NombreCompleto(); });
    platform::ScopeExit informar([&] {
        vistaPeticion_.reset();
        estado_.Update([](LinkStatus& e) { e.request.clear(); });
        estado_.Ended(op->Tipo, op->Response.Resultado);
        if (callbacks_.OnPeticionTerminada)
            callbacks_.OnPeticionTerminada(fichero->NombreCompleto(), op->Tipo,
                                           op->Response.Resultado,
                                           std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - inicio));
    });

    operacion_ = op.get();
    respuestaAnticipadaHecha_ = false;
    bool credencialesCambiadas = false;
    std::pair<std::string, std::string> configuradas;
    platform::ScopeExit fin([&] {
        if (credencialesCambiadas)
            config_->SetCredenciales(configuradas.first, configuradas.second);
        operacion_ = nullptr;
        isEAN13Operation_ = false;
    });

    bool respondida = true;
    if (!op->FicheroCorrecto) Fallo(LinkError::RequestUnreadable);
    if (op->Tipo == T::toControlFirma) {
        // A text that could not be read is answered KO.
        respondida = ConcluirConResultado(*op, op->FicheroCorrecto ? RO::roOK : RO::roKO,
                                          op->FicheroCorrecto ? "" : "Error al tratar el fichero");
    } else if (auto conectado = cliente_->ServiceCDRunning(); !conectado) {
        const std::string& error = conectado.Error().Texto;
        if (!Abandonar())
            Fallo(conectado.SinRespuesta() ? LinkError::DeviceNoAnswer
                                           : LinkError::DeviceRefusedLink);
        // A stop cuts the test short: that is no answer about the device.
        respondida = ConcluirConResultado(
            *op, RO::roKO,
            Abandonar() ? kProcesoDetenido
                        : "TAVORIX\r\n" + Mayusculas(error.empty() ? "No conectado" : error));
    } else if (!op->FicheroCorrecto) {
        respondida = ConcluirConResultado(*op, RO::roKO, "Error al tratar el fichero");
    } else if (Autorizar(*op, credencialesCambiadas, configuradas)) {
        EjecutarOperacion(*op);
        respondida = Responder(*op);
    } else {
        respondida = ConcluirConResultado(
            *op, RO::roKO, Abandonar() ? kProcesoDetenido : op->Response.MensajeError);
    }
    if (!Abandonar()) MostrarAlertas();
    return respondida;
}

TBLThreadFiles::TEntrega TBLThreadFiles::EntregarRegistrado(const std::function<void()>& generar,
                                                            bool respuesta) {
    generador_.AbrirLote();
    platform::ScopeExit descartar([this] { generador_.CerrarLote(); });
    generar();
    auto ficheros = generador_.CerrarLote();
    if (ficheros.empty()) return TEntrega::Colocada;
    auto entregas = generador_.Entrega().Preparar(ficheros);
    if (!entregas) return TEntrega::NoPreparada;
    registro_.Entregas = *entregas;
    registro_.Respondida = registro_.Respondida || respuesta;
    GuardarRegistro();
    if (!generador_.Entrega().Colocar(*entregas)) return TEntrega::Preparada;
    // The request's first reply in place (an early one, or its answer).
    if (vistaPeticion_) estado_.ReplyPlaced(std::chrono::steady_clock::now() - *vistaPeticion_);
    vistaPeticion_.reset();
    return TEntrega::Colocada;
}

bool TBLThreadFiles::Concluir(TBEOperacionTavorix& op, const std::function<void()>& generar) {
    // What remains once the answer is out: marking the device operation imported, when the
    // device ended it.
    registro_.OperationId = op.OperationId > 0 && ejecutor_->Resuelta() ? op.OperationId : -1;
    if (EntregarRegistrado(generar, true) != TEntrega::Colocada) {
        if (entregaDetenida_.Count() == 0) Fallo(LinkError::ReplyNotDelivered);
        entregaDetenida_.Happened("La respuesta de " + registro_.NombreCompleto() +
                                  " no se pudo entregar; se entregará en cuanto se pueda");
        return false;
    }
    entregaDetenida_.Reset();
    AnotarRespondida();
    // After the reply, outside its latency: a copy of this record that comes back later (its
    // folder moved away and put back) must not answer the operation again.
    // Not written: remembered until the next start, and the failure is in the log.
    (void)respondidas_.Anadir(op.OperationId, PeticionRespondida(), registro_.OperationId > 0);
    if (registro_.OperationId > 0) MarcarTrasRespuesta(registro_.OperationId);
    VaciarEnCurso();
    return true;
}

bool TBLThreadFiles::ConcluirConResultado(TBEOperacionTavorix& op, RO resultado,
                                          const std::string& mensaje) {
    op.Response.Resultado = resultado;
    op.Response.MensajeError = mensaje;
    return Concluir(op, [&] { generador_.GenerarRespuesta(op); });
}

void TBLThreadFiles::MarcarTrasRespuesta(int32_t id) {
    switch (ejecutor_->MarcarImportada(id)) {
        case TMarcado::Marcada:
            marcas_.Quitar(id);
            break;
        case TMarcado::SinRespuesta:  // marked in a later cycle, by the import
            (void)marcas_.Anadir(id, ImportMarks::Estado::Pendiente);  // unsaved: logged, kept
            break;
        case TMarcado::Rechazada:
            (void)marcas_.Anadir(id, ImportMarks::Estado::Rechazada);  // unsaved: logged, kept
            Fallo(LinkError::ImportMarkRefused);
            break;
    }
}

bool TBLThreadFiles::Autorizar(TBEOperacionTavorix& op, bool& credencialesCambiadas,
                               std::pair<std::string, std::string>& configuradas) {
    const T aComprobar = op.TipoEfectivo();
    if (!op.NecesitaPermiso() && aComprobar == op.Tipo) return true;
    auto rechazar = [&](const std::string& mensaje) {
        op.Response.Resultado = RO::roKO;
        op.Response.MensajeError = mensaje;
        return false;
    };
    if (op.Tipo == T::toRetirarCassette) {
        const TTipoRetirada tipo =
            callbacks_.OnAskTipoRetirada ? callbacks_.OnAskTipoRetirada() : TTipoRetirada::trNone;
        if (tipo == TTipoRetirada::trNone) return rechazar("Operación cancelada");
        op.DeBilletes = tipo == TTipoRetirada::trBillete;
    }
    auto [usuario, password] = config_->Credenciales();
    bool existe = false;
    if (cliente_->UsuarioTienePermiso(usuario, password, aComprobar, op.DeBilletes, existe))
        return true;
    if (callbacks_.OnPedirUsuarioPassword) {
        const auto [otroUsuario, otraPassword] = callbacks_.OnPedirUsuarioPassword();
        bool otroExiste = false;
        if (!otroUsuario.empty() &&
            cliente_->UsuarioTienePermiso(otroUsuario, otraPassword, aComprobar, op.DeBilletes,
                                          otroExiste)) {
            configuradas = {usuario, password};
            config_->SetCredenciales(otroUsuario, otraPassword);
            credencialesCambiadas = true;
            return true;
        }
        if (!otroUsuario.empty()) existe = otroExiste;
    }
    if (!Abandonar()) Fallo(LinkError::PermissionRefused);
    return rechazar(existe ? "El usuario no tiene permiso" : "El usuario no existe");
}

void TBLThreadFiles::EjecutarOperacion(TBEOperacionTavorix& op) {
    if (op.UtilizaSemaforo()) EscribirMarcaVenta();
    if (op.FicheroAsociado)
        // A line the operation log could not take is in the diagnostic log instead.
        (void)generador_.LogOperaciones().Escribir(op.FicheroAsociado->NombreCompleto(),
                                                   config_->CodePage());
    if (op.Tipo == T::toMenuTavorix) {
        if (callbacks_.OnMostrarMenu) callbacks_.OnMostrarMenu();
        op.Response.Resultado = RO::roOK;
        return;
    }
    op.EnPrimerPlano =
        op.TipoEjecucion == TTipoEjecucion::teAutomaticaPrimerPlano || op.NecesitaPermiso();
    std::string nombre(OperacionDispositivo(op.TipoEfectivo(), op.DeBilletes).Nombre);
    if (nombre.empty()) {
        op.Response.Resultado = RO::roKO;
        op.Response.MensajeError = "Operation not implemented";
        return;
    }
    cancelacion_.SetActivo(op.TipoEfectivo() == T::toVenta);
    platform::ScopeExit desactivar([this] { cancelacion_.SetActivo(false); });
    ejecutor_->SendOperacion(nombre, op);
}

bool TBLThreadFiles::Responder(TBEOperacionTavorix& op) {
    bool respondida = Concluir(op, [&] {
        if (op.Tipo == T::toVenta && op.Request.Importe >= 0 &&
            config_->GenerarRespuestaVentaAlSuperarTotal()) {
            ResponderFinVenta(op);
        } else {
            BorrarMarcaVenta();
            generador_.GenerarRespuesta(op, RedondeoAnotado());
        }
    });
    if (respondida && op.Response.CambioNoDisponible && callbacks_.OnShowCambioNoDisponible)
        callbacks_.OnShowCambioNoDisponible(op.CambioNoEntregado());
    BorrarMarcaVenta();
    return respondida;
}

// ---------------------------------------------------------------- markers

void TBLThreadFiles::EscribirMarcaVenta() {
    marcaVenta_ = CarpetaRespuestas() /
                  platform::FormatLocalTime(std::chrono::system_clock::now(), "%Y%m%d%H%M%S.blc");
    hayMarcas_ = true;
    estado_.Update([](LinkStatus& e) { e.busyMarkers = true; });
    if (!platform::WriteWhole(marcaVenta_, ""))
        platform::Diagnostic("No se pudo escribir la marca de venta " + marcaVenta_.string());
}

void TBLThreadFiles::BorrarMarcaVenta() {
    if (marcaVenta_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(marcaVenta_, ec);
    marcaVenta_.clear();
}

void TBLThreadFiles::EscribirMarcaOcupado() {
    std::tm tm = platform::LocalTime(std::chrono::system_clock::now());
    std::string nombre = std::to_string(tm.tm_year + 1900) + std::to_string(tm.tm_mon + 1) +
                         std::to_string(tm.tm_mday) + std::to_string(tm.tm_hour) +
                         std::to_string(tm.tm_min) + std::to_string(tm.tm_sec) + ".blc";
    if (!generador_.Entrega().CarpetaRespuestasDisponible()) return;
    hayMarcas_ = true;
    if (!platform::WriteWhole(CarpetaRespuestas() / nombre,
                              platform::ToCodePage("FICHERO BLOQUEO\r\n", config_->CodePage())))
        platform::Diagnostic("No se pudo escribir la marca de ocupado " + nombre +
                             " en la carpeta de respuestas");
}

void TBLThreadFiles::BorrarMarcas() {
    if (!config_ || config_->DirRespuestas().empty()) return;
    // The flag is cleared only once the markers are really gone: a folder away (or one that
    // cannot be listed) keeps it, and the markers are removed when it is back.
    if (!generador_.Entrega().CarpetaRespuestasDisponible()) return;
    std::error_code ec;
    bool todas = true;
    std::filesystem::directory_iterator it(CarpetaRespuestas(), ec), fin;
    for (; !ec && it != fin; it.increment(ec)) {
        if (it->path().extension() != ".blc") continue;
        std::error_code e;
        std::filesystem::remove(it->path(), e);
        todas = todas && !e;
    }
    hayMarcas_ = ec || !todas;
}

// ---------------------------------------------------------------- start-up helpers

void TBLThreadFiles::CargarMoneda() {
    auto moneda = cliente_->LoadPiezasMonedaPrincipal();
    if (!moneda) return;  // asked again next cycle, until the device answers
    idMonedaPrincipal_ = moneda->Id;
    ejecutor_->SetMoneda(moneda->Piezas);
    piezasCargadas_ = true;
}

void TBLThreadFiles::CargarServicio() {
    auto servicio = cliente_->LoadConfigService();
    if (!servicio) return;  // asked again next cycle, until the device answers
    configService_ = *servicio;
    generador_.SetConfigService(configService_);
    parametrosCargados_ = true;
}

void TBLThreadFiles::MostrarAlertas() {
    auto alertas = cliente_->GetAlerts();
    if (!alertas) {
        // Written when it starts or changes, not at every request while the device is away.
        if (alertas.Error().Texto != errorAlertas_)
            platform::Diagnostic("Comprobación de alertas: " + alertas.Error().Texto);
        errorAlertas_ = alertas.Error().Texto;
        return;
    }
    errorAlertas_.clear();
    if (!alertas->empty() && callbacks_.OnShowAlertas) callbacks_.OnShowAlertas(*alertas);
}

void TBLThreadFiles::CrearRespuestasOperacionesNoFinalizadas() {
    if (!config_ || config_->DirRespuestas().empty()) return;
    BorrarMarcas();
    std::error_code ec;
    std::vector<std::filesystem::path> pendientes;
    for (std::filesystem::directory_iterator it(CarpetaRespuestas(), ec), fin; !ec && it != fin;
         it.increment(ec))
        if (it->path().extension() == ".ttt") pendientes.push_back(it->path());
    std::sort(pendientes.begin(), pendientes.end());
    for (const auto& ruta : pendientes) {
        auto leida = LeerOperacionNoFinalizada(LeerRegistro(ruta), config_->CodePage());
        if (!leida) {
            platform::Diagnostic("Operación no finalizada ilegible: " + ruta.string());
            return;  // an error stops the remaining files for this start
        }
        if (!platform::IsPlainFileName(leida->Nombre)) {
            // Its reply would be written outside the responses folder: the record is dropped.
            platform::Diagnostic("Operación no finalizada con un nombre no válido; se descarta: " +
                                 ruta.string());
            std::filesystem::remove(ruta, ec);
            continue;
        }
        auto fichero = std::make_shared<TBEFicheroTavorix>(
            leida->Nombre, "txt", CarpetaRespuestas(), std::filesystem::file_time_type{});
        TBEOperacionTavorix op(leida->Tipo, fichero, TTipoEjecucion::teAutomatica, leida->Importe);
        op.Response.Resultado = RO::roKO;
        op.Response.ImporteIn = leida->ImporteIn;
        op.Response.ImporteOut = leida->ImporteOut;
        generador_.GenerarRespuesta(op);
        std::filesystem::remove(ruta, ec);
    }
}

// ---------------------------------------------------------------- crash recovery

bool TBLThreadFiles::RecuperarOperacion() {
    if (config_->DirPeticiones().empty()) return true;  // never a folder relative to wherever
    // Only this program writes the record: once seen absent, it is looked for again only after
    // a request was taken (or the folders changed), not in every idle cycle.
    if (!puedeHaberRegistro_) return true;
    auto ruta = CarpetaEnCurso() / kFicheroEnCurso;
    std::error_code ec;
    if (!EnCursoUtilizable()) return true;
    if (!std::filesystem::exists(ruta, ec)) {
        puedeHaberRegistro_ = false;
        return true;
    }
    auto leido = platform::UntrustedFile(ruta).Read(kMaxRegistro);
    if (leido && TextoDeRegistro(*leido).empty()) {  // cleared: the last request was finished
        puedeHaberRegistro_ = false;
        return true;
    }
    auto registro = TRegistroEnCurso::Leer(leido.value_or(""), config_->CodePage());
    if (!registro) {
        platform::Diagnostic("Registro de operación en curso incompleto; se descarta");
        VaciarEnCurso();
        return true;
    }
    registro_ = *registro;
    // A record that says it was answered finishes its steps below; one that does not, of an
    // operation answered all the same, is a copy that came back with its folder.
    if (auto terminada = respondidas_.Buscar(registro_.OperationId, PeticionRespondida());
        terminada && !registro_.Respondida)
        return DescartarYaRespondida(*terminada);
    // Deliveries it names are finished first (an early reply, or the answer itself).
    if (!generador_.Entrega().Colocar(registro_.Entregas)) return false;
    if (registro_.Respondida) return FinalizarEntrega();
    return RecuperarSinRespuesta();
}

std::string TBLThreadFiles::PeticionRespondida() const {
    return AnsweredOperations::Peticion(registro_.NombreCompleto(), registro_.Fecha);
}

bool TBLThreadFiles::DescartarYaRespondida(bool terminada) {
    platform::Diagnostic("Registro de operación en curso de " + registro_.NombreCompleto() +
                         ": la operación " + std::to_string(registro_.OperationId) +
                         " ya respondida; se descarta sin responder de nuevo");
    // The marking may be what a kill cut short (a sale whose early reply left nothing to
    // settle); an ended operation is marked again, which changes nothing when it was.
    if (terminada) MarcarTrasRespuesta(registro_.OperationId);
    VaciarEnCurso();
    return true;
}

bool TBLThreadFiles::FinalizarEntrega() {
    // Not written: remembered until the next start, and the failure is in the log.
    (void)respondidas_.Anadir(registro_.OperationId, PeticionRespondida(), true);
    if (registro_.OperationId > 0) MarcarTrasRespuesta(registro_.OperationId);
    VaciarEnCurso();
    return true;
}

bool TBLThreadFiles::RecuperarSinRespuesta() {
    if (!platform::IsPlainFileName(registro_.Nombre) ||
        (!registro_.Extension.empty() && !platform::IsPlainFileName(registro_.Extension))) {
        platform::Diagnostic("Registro de operación en curso con un nombre no válido; se descarta");
        VaciarEnCurso();
        return true;
    }
    auto fichero = std::make_shared<TBEFicheroTavorix>(
        registro_.Nombre, registro_.Extension, CarpetaEnCurso(), std::filesystem::file_time_type{});
    std::error_code ec;
    bool peticionSigue = std::filesystem::exists(
        std::filesystem::path(config_->DirPeticiones()) / fichero->NombreCompleto(), ec);
    if (registro_.OperationId < 1 && registro_.Lote < 1 && peticionSigue) {
        // Never sent to the device: still waiting in the requests folder, it runs again.
        VaciarEnCurso();
        return true;
    }
    interprete_.CodePage = config_->CodePage();
    // Records of earlier versions kept the request in a copy beside them.
    auto op = registro_.Peticion ? interprete_.InterpretarTexto(fichero, registro_.Peticion)
              : std::filesystem::exists(fichero->RutaCompleta(), ec)
                  ? interprete_.InterpretarFichero(fichero)
                  : nullptr;
    if (!op) {
        VaciarEnCurso();
        return true;
    }
    op->IdMonedaPrincipal = idMonedaPrincipal_;
    if (registro_.Lote > 0 && op->Tipo == T::toCierre) return RecuperarCierre(*op);
    int32_t id = registro_.OperationId;
    if (id < 1 && op->FicheroCorrecto) {
        // Interrupted before its id was recorded: the device may have started it all the same.
        auto iniciada = ejecutor_->BuscarOperacionIniciada(
            *op, [this](int32_t otra) { return marcas_.Buscar(otra).has_value(); });
        if (iniciada) {
            id = *iniciada;
            registro_.OperationId = id;
            GuardarRegistro();
        }
    }
    operacion_ = op.get();
    platform::ScopeExit limpiar([this] { operacion_ = nullptr; });
    respuestaAnticipadaHecha_ = registro_.RespuestaAnticipada;
    if (id < 1) {
        op->OperationId = -1;
        return ConcluirConResultado(*op, RO::roKO, "");
    }
    ejecutor_->GetStateOperation(id, *op);
    if (registro_.RespuestaAnticipada) return Responder(*op);  // only the settlement is owed
    return Concluir(*op, [&] { generador_.GenerarRespuesta(*op); });
}

bool TBLThreadFiles::RecuperarCierre(TBEOperacionTavorix& op) {
    platform::Diagnostic("Cierre " + std::to_string(registro_.Lote) + " de " +
                         registro_.NombreCompleto() +
                         " en curso al arrancar; se sigue hasta su fin");
    operacion_ = &op;
    platform::ScopeExit limpiar([this] { operacion_ = nullptr; });
    op.EnPrimerPlano = true;  // as when it was started: a closing needs permission
    ejecutor_->SeguirCierre(registro_.Lote, op);
    return Concluir(op, [&] { generador_.GenerarRespuesta(op); });
}
