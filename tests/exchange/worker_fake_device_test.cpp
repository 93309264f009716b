// The worker against a small fake device, for the paths that are awkward to reach end to end:
// a device that refuses, a stop in the middle of a follow-up, and the order of the record and
// the acknowledgement.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <future>
#include <mutex>
#include <set>

#include "common/RegistroEnCurso.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/ScopeExit.h"
#include "tests/InProgress.h"
#include "tests/TestUtil.h"

using T = TTipoOperacionTavorix;

namespace {

// A device that answers from the fields below; the worker's thread calls it while the test
// reads what it saw, so everything goes through one lock.
class DispositivoFalso : public IDeviceClient {
  public:
    // What startOperation answers: an id (the next start gets the next one, as on a real
    // device), or a refusal. `inicios`, while not empty, answers first, one each.
    TResultado<int32_t> inicio = 7;
    std::deque<TResultado<int32_t>> inicios;
    // Called at each start, before its answer (the device acting on it).
    std::function<void()> alIniciar;
    // The state askOperation gives the operation ("E" running, "F" finished).
    std::string estado = "E";
    // Called at the acknowledgement, to look at the folders at that moment.
    std::function<void()> alConfirmar;
    // What the acknowledgements answer, one each while not empty; then they are taken.
    std::deque<TResultado<TNada>> confirmaciones;
    // Whether an ended operation moved money (took its amount in).
    bool movido = true;
    // The amounts and the rounding the operation reports, while it runs and once ended, when
    // set (otherwise it takes its amount in at the end, without change or rounding).
    struct Importes {
        int32_t in = 0, out = 0, redondeo = 0;
    };
    std::optional<Importes> enCurso, terminada;
    void SetImportes(std::optional<Importes> e, std::optional<Importes> t) {
        std::lock_guard l(m_);
        enCurso = e;
        terminada = t;
    }
    // The operation this till is running on the device (while "E"), and the ended ones not yet
    // imported.
    int32_t ejecutando = -1;
    std::vector<int32_t> pendientes;

    int Llamadas(const std::string& operacion) {
        std::lock_guard l(m_);
        return static_cast<int>(std::count(vistas_.begin(), vistas_.end(), operacion));
    }
    void SetEstado(std::string e) {
        std::lock_guard l(m_);
        estado = std::move(e);
    }
    bool SinPendientes() {
        std::lock_guard l(m_);
        return pendientes.empty();
    }
    void SetPendientes(std::vector<int32_t> ids) {
        std::lock_guard l(m_);
        pendientes = std::move(ids);
    }
    // What setOperationImported answers from now on.
    void SetMarcar(TResultado<TNada> r) {
        std::lock_guard l(m_);
        marcar_ = std::move(r);
    }

    TResultado<TNada> DoTest() override { return Ver("doTest", TNada{}); }
    // What the connection test answers, and what happens while it runs.
    TResultado<TNada> comprobacion = TNada{};
    std::function<void()> alComprobar;
    TResultado<TNada> ServiceCDRunning() override {
        if (alComprobar) alComprobar();
        return Ver("doTest", comprobacion);
    }
    TResultado<int32_t> StartOperacion(int32_t, const std::string& parametros) override {
        if (alIniciar) alIniciar();
        std::lock_guard l(m_);
        iniciadas_.push_back(parametros);
        // Its operation carries the amount it was started with, as the device reports it.
        auto j = nlohmann::json::parse(parametros, nullptr, false);
        if (j.is_object() && j.contains("amount"))
            importe_ = std::stoi(j["amount"].get<std::string>());
        if (!inicios.empty()) {
            auto r = inicios.front();
            inicios.pop_front();
            return Anotar("startOperation", r);
        }
        auto r = inicio;
        if (inicio) inicio = *inicio + 1;
        return Anotar("startOperation", r);
    }
    // The parameters of every operation started, in order.
    std::vector<std::string> Iniciadas() {
        std::lock_guard l(m_);
        return iniciadas_;
    }
    TResultado<TNada> DoAcknowledgeOperation(int32_t) override {
        if (alConfirmar) alConfirmar();
        std::lock_guard l(m_);
        TResultado<TNada> r = TNada{};
        if (!confirmaciones.empty()) {
            r = confirmaciones.front();
            confirmaciones.pop_front();
        }
        return Anotar("acknowledgeOperationId", r);
    }
    // How many of the next askOperationExecuting calls get no answer.
    int ejecutandoSinRespuesta = 0;
    TResultado<int32_t> AskOperationExecuting() override {
        std::lock_guard l(m_);
        if (ejecutandoSinRespuesta > 0 && ejecutandoSinRespuesta--)
            return Anotar("askOperationExecuting",
                          TResultado<int32_t>(TErrorDispositivo{kSinRespuesta, "Timeout"}));
        return Anotar("askOperationExecuting", estado == "E" ? ejecutando : -1);
    }
    TResultado<TNada> FinishOperation(int32_t) override { return Ver("finishOperation", TNada{}); }
    TResultado<TInfoOperationTavorix> GetInfoOperation(int32_t) override {
        TInfoOperationTavorix info;
        info.PosId = "TILL1";
        info.Tipo = 4;
        {
            std::lock_guard l(m_);
            info.State = estado;
            info.Importe = info.ImporteOperacionRedondeado = importe_;
            info.ImporteIn = estado == "F" && movido ? importe_ : 0;
            if (auto importes = estado == "F" ? terminada : enCurso) {
                info.ImporteIn = importes->in;
                info.ImporteOut = importes->out;
                info.ValorRedondeado = importes->redondeo;
            }
        }
        return Ver("askOperation", info);
    }
    TResultado<int32_t> StartBach() override { return Ver("startBatch", 1); }
    // What askBatch answers from now on.
    void SetLote(TResultado<TInfoBatch> r) {
        std::lock_guard l(m_);
        lote_ = std::move(r);
    }
    TResultado<TInfoBatch> GetInfoBatch(int32_t) override {
        std::lock_guard l(m_);
        return Anotar("askBatch", lote_);
    }
    TResultado<TNada> FinishRunningBatch() override { return Ver("finishRunningBatch", TNada{}); }
    TResultado<TNada> FinishPosOperations() override { return Ver("finishPosOperations", TNada{}); }
    TResultado<TMonedaPrincipal> LoadPiezasMonedaPrincipal() override {
        return Ver("getMainCurrency", TMonedaPrincipal{"EUR", {}});
    }
    TResultado<std::vector<TBEPiezaTavorix>> LoadNivelesActuales() override {
        return Ver("askActualLevel", std::vector<TBEPiezaTavorix>{});
    }
    TResultado<bool> GetIsPosiblePagarPiezas(const std::string&) override {
        return Ver("haveLevels", true);
    }
    TResultado<std::string> GetJSONPiezasCargaFaltante() override {
        return Ver("getPiecesCurrency", std::string());
    }
    TResultado<std::string> Login(const std::string&, const std::string&) override {
        return Ver("login", std::string(40, '1'));
    }
    TResultado<std::vector<TUserList>> DoGetUserList() override {
        return Ver("getUserList", std::vector<TUserList>{});
    }
    TResultado<TBEConfigService> LoadConfigService() override {
        return Ver("getTavorixParams", TBEConfigService{});
    }
    TResultado<TNada> SetParametroRedondeoEnPago(bool) override {
        return Ver("setTavorixParam", TNada{});
    }
    TResultado<bool> DoGetDiagnosis() override { return Ver("getDiagnosis", true); }
    TResultado<TListaAlertas> GetAlerts() override { return Ver("getAlerts", TListaAlertas{}); }
    TResultado<std::vector<int32_t>> GetTransactionsFromTavorix() override {
        std::lock_guard l(m_);
        return Anotar("askPendingOperations", pendientes);
    }
    TResultado<TNada> SetOperationImported(int32_t id) override {
        std::lock_guard l(m_);
        auto r = Anotar("setOperationImported", marcar_);
        if (r) std::erase(pendientes, id);
        return r;
    }
    TResultado<std::vector<TReportTavorix>> GetImpresionesFromTavorix() override {
        return Ver("getPendingPrintReports", std::vector<TReportTavorix>{});
    }
    TResultado<TNada> MarkReportAsPrinted(int32_t) override {
        return Ver("markReportAsPrinted", TNada{});
    }
    std::string NombreTerminal() const override { return "TILL1"; }
    std::string UrlSplash() const override { return "https://d/splash"; }
    std::string UrlDescarga(int32_t, bool) const override { return "https://d/unload"; }
    std::string UrlCierre(int32_t) const override { return "https://d/closing"; }

  private:
    template <typename R>
    R Ver(const std::string& operacion, R respuesta) {
        std::lock_guard l(m_);
        return Anotar(operacion, std::move(respuesta));
    }
    template <typename R>
    R Anotar(const std::string& operacion, R respuesta) {
        vistas_.push_back(operacion);
        return respuesta;
    }

    TResultado<TNada> marcar_ = TNada{};
    TResultado<TInfoBatch> lote_ = TInfoBatch{};
    int32_t importe_ = 500;
    std::mutex m_;
    std::vector<std::string> vistas_;
    std::vector<std::string> iniciadas_;
};

class SinImpresion : public ITareaImpresion {
  public:
    void Iniciar() override {}
    void Detener() override {}
};

class WorkerFakeDevice : public ::testing::Test {
  protected:
    WorkerFakeDevice() : config(platform::SettingsStore(dir / "cfg.ini")) {
        std::filesystem::create_directories(In());
        std::filesystem::create_directories(Out());
        config.SetDirPeticiones(In().string());
        config.SetDirRespuestas(Out().string());
        config.SetCredenciales("admin", "admin");
    }
    ~WorkerFakeDevice() override {
        if (trabajador) trabajador->Stop();
        platform::SetDiagnosticSink({});
    }
    std::filesystem::path In() const { return dir / "in"; }
    std::filesystem::path Out() const { return dir / "out"; }
    // A worker on a new fake device (returned to set it up before Arrancar).
    DispositivoFalso& Nuevo(const std::function<void(TBLThreadFiles::Opciones&)>& ajustar = {}) {
        if (trabajador) trabajador->Stop();
        auto falso = std::make_unique<DispositivoFalso>();
        dispositivo = falso.get();
        TBLThreadFiles::Opciones o;
        o.Cliente = std::move(falso);
        o.TareaImpresion = std::make_unique<SinImpresion>();
        o.Log = std::make_shared<TLogOperaciones>(dir / "logs");
        o.CarpetaSpool = dir / "spool";
        o.FicheroPorMarcar = dir / "pormarcar.txt";
        o.Pausas.Sondeo = std::chrono::milliseconds(2);
        o.EsperaRetenida = std::chrono::seconds(2);
        if (ajustar) ajustar(o);
        trabajador = std::make_unique<TBLThreadFiles>(std::move(o));
        trabajador->SetConfig(config);
        return *dispositivo;
    }
    void Arrancar() { trabajador->Start(); }
    void Peticion(const std::string& nombre, const std::string& contenido) {
        testutil::WriteFile(dir / ("." + nombre), contenido);
        std::filesystem::rename(dir / ("." + nombre), In() / nombre);
    }
    bool Existe(const std::filesystem::path& p) { return std::filesystem::exists(p); }
    // Waits until the worker has been through more cycles (each asks whether the device is busy).
    bool EsperarCiclos(int ciclos = 30) {
        int objetivo = dispositivo->Llamadas("askOperationExecuting") + ciclos;
        return Esperar([&] { return dispositivo->Llamadas("askOperationExecuting") >= objetivo; });
    }
    bool Esperar(const std::function<bool()>& condicion) {
        auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condicion() && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return condicion();
    }
    std::string Registro() { return testutil::ReadFile(In() / "EnCurso/EnCurso.txt"); }
    // The device's id the record holds (-2 when it cannot be read).
    static int32_t IdRegistrado(const std::string& texto) {
        auto r = TRegistroEnCurso::Leer(texto, "CP1252");
        return r ? r->OperationId : -2;
    }
    // A normal sale dropped now is answered: nothing left before it blocks the queue.
    void ExpectSaleAnswered(const std::string& nombre) {
        Peticion(nombre + ".txt", "500");
        EXPECT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / (nombre + ".OK")); }))
            << nombre;
    }
    // Every file in a folder and its content, to see that nothing carries a secret.
    std::string TodoLoEscrito(const std::filesystem::path& carpeta) {
        std::string todo;
        for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta))
            if (e.is_regular_file()) todo += e.path().string() + testutil::ReadFile(e.path());
        return todo;
    }
    // The diagnostic lines written since RecogerDiagnosticos.
    std::vector<std::string> Diagnosticos() {
        std::lock_guard l(diagM);
        return diag;
    }
    void RecogerDiagnosticos() {
        {
            std::lock_guard l(diagM);
            diag.clear();
        }
        platform::SetDiagnosticSink([this](std::string_view linea) {
            std::lock_guard l(diagM);
            diag.emplace_back(linea);
        });
    }
    std::mutex diagM;
    std::vector<std::string> diag;

    testutil::TempDir dir;
    TRegWinTavorix5 config;
    std::unique_ptr<TBLThreadFiles> trabajador;
    DispositivoFalso* dispositivo = nullptr;
};

}  // namespace

TEST_F(WorkerFakeDevice, ARefusedStartIsAnsweredWithTheDevicesTextAndNothingIsLeft) {
    Nuevo().inicio = TErrorDispositivo{-4, "El usuario no tiene permiso"};
    Arrancar();
    Peticion("V1.txt", "500");
    ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / "V1.KO"); }));
    EXPECT_NE(testutil::ReadFile(Out() / "V1.KO")
                  .find("<MensajeError>El usuario no tiene permiso</MensajeError>"),
              std::string::npos);
    EXPECT_EQ(dispositivo->Llamadas("startOperation"), 1);  // a refusal is not repeated
    EXPECT_EQ(dispositivo->Llamadas("acknowledgeOperationId"), 0);
    ASSERT_TRUE(Esperar([&] { return testutil::NothingInProgress(In()); }));
}

// A start whose answer was lost is matched only with an operation of this till that was not on
// the device before it; a start that never left the link is simply made again.
TEST_F(WorkerFakeDevice, ALostStartIsMatchedOnlyWithAnOperationThatWasNotThereBefore) {
    const TErrorDispositivo perdida{kSinRespuesta, "Timeout was reached"};
    const TErrorDispositivo noEnviada{kNoEnviada, "Could not connect to server"};
    struct Caso {
        std::string nombre;
        // Ended operations of this till that stay unimported (the device refuses to mark them).
        std::vector<int32_t> pendientesAntes;
        std::vector<TResultado<int32_t>> respuestas;
        std::vector<int32_t> pendientesTras;  // what the device holds once started
        bool ok;
        int inicios;
    };
    const std::vector<Caso> casos{
        // The device made operation 7 for it: followed.
        {"V1", {}, {perdida}, {7}, true, 1},
        // 7 was there before (an earlier sale of the same amount): not this one.
        {"V2", {7}, {perdida}, {7}, false, 1},
        // Never sent: sent again.
        {"V3", {}, {noEnviada, 7}, {}, true, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto& falso = Nuevo([](TBLThreadFiles::Opciones& o) {
            o.Pausas.InicioPerdido = std::chrono::milliseconds(300);
            o.Pausas.SondeoInicioPerdido = std::chrono::milliseconds(5);
        });
        falso.estado = "F";
        falso.pendientes = c.pendientesAntes;
        if (!c.pendientesAntes.empty()) falso.SetMarcar(TErrorDispositivo{-1, "No"});
        falso.inicios.assign(c.respuestas.begin(), c.respuestas.end());
        falso.alIniciar = [&falso, tras = c.pendientesTras] { falso.SetPendientes(tras); };
        Arrancar();
        Peticion(c.nombre + ".txt", "500");
        auto respuesta = Out() / (c.nombre + (c.ok ? ".OK" : ".KO"));
        ASSERT_TRUE(Esperar([&] { return Existe(respuesta); }));
        EXPECT_EQ(falso.Llamadas("startOperation"), c.inicios);
        if (!c.ok) {
            EXPECT_NE(testutil::ReadFile(respuesta).find(
                          "El dispositivo no ha respondido al inicio de la operación"),
                      std::string::npos);
        }
        trabajador->Stop();
    }
}

// A failed acknowledgement: the operation is read. Running, it is acknowledged again and
// followed; ended with nothing moved, it is set aside and the start made again.
TEST_F(WorkerFakeDevice, AFailedAcknowledgementNeverStartsASecondOperationThatMovesMoney) {
    const TErrorDispositivo fallo{kSinRespuesta, "Timeout was reached"};
    {
        SCOPED_TRACE("running");
        auto& falso = Nuevo();
        falso.confirmaciones = {fallo};
        int confirmadas = 0;
        falso.alConfirmar = [&] {
            if (++confirmadas == 2) falso.SetEstado("F");  // ends once told again
        };
        Arrancar();
        Peticion("V1.txt", "500");
        ASSERT_TRUE(Esperar([&] { return Existe(Out() / "V1.OK"); }));
        EXPECT_EQ(falso.Llamadas("startOperation"), 1);
        EXPECT_EQ(falso.Llamadas("acknowledgeOperationId"), 2);
        trabajador->Stop();
    }
    {
        SCOPED_TRACE("ended with nothing moved");
        auto& falso = Nuevo();
        falso.estado = "F";
        falso.movido = false;
        falso.confirmaciones = {fallo};
        falso.alIniciar = [&] { falso.movido = falso.Llamadas("startOperation") > 0; };
        Arrancar();
        Peticion("V2.txt", "500");
        ASSERT_TRUE(Esperar([&] { return Existe(Out() / "V2.OK"); }));
        EXPECT_EQ(falso.Llamadas("startOperation"), 2);
        // The first set aside, the second marked once answered.
        EXPECT_TRUE(Esperar([&] { return falso.Llamadas("setOperationImported") == 2; }));
    }
}

TEST_F(WorkerFakeDevice, TheIdIsRecordedBeforeItIsAcknowledged) {
    // Taken on the worker's thread, read on the test's: the reply's file is no handover.
    std::mutex m;
    std::string registroAlConfirmar;
    auto& falso = Nuevo();
    falso.estado = "F";
    falso.alConfirmar = [&] {
        std::string registro = Registro();
        std::lock_guard l(m);
        registroAlConfirmar = std::move(registro);
    };
    Arrancar();
    Peticion("V2.txt", "500");
    ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / "V2.OK"); }));
    std::string visto;
    {
        std::lock_guard l(m);
        visto = registroAlConfirmar;
    }
    // The device's id is on disk when the device is told.
    EXPECT_EQ(IdRegistrado(visto), 7) << visto;
}

TEST_F(WorkerFakeDevice, AStopDuringTheFollowUpLeavesTheSaleForTheNextStart) {
    Nuevo();  // the sale runs until the test says otherwise
    Arrancar();
    Peticion("V3.txt", "500");
    ASSERT_TRUE(Esperar([&] { return dispositivo->Llamadas("askOperation") > 2; }));
    // The stop leaves the follow-up at once: the sale never ends on its own, so a stop that
    // waited for it would never come back.
    auto parada = std::async(std::launch::async, [&] { trabajador->Stop(); });
    ASSERT_EQ(parada.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the stop waited for the sale to end";
    EXPECT_FALSE(std::filesystem::exists(Out() / "V3.OK"));
    EXPECT_FALSE(std::filesystem::exists(Out() / "V3.KO"));
    EXPECT_EQ(IdRegistrado(Registro()), 7) << Registro();
    EXPECT_EQ(dispositivo->Llamadas("setOperationImported"), 0);

    // The next start follows the same operation and answers it once it ends.
    Nuevo().estado = "F";
    Arrancar();
    ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / "V3.OK"); }));
    EXPECT_EQ(dispositivo->Llamadas("startOperation"), 0);
    EXPECT_TRUE(Esperar([&] { return dispositivo->Llamadas("setOperationImported") == 1; }));
}

// A stop that cuts the connection test short is answered as a stop, not as a device that
// cannot be reached; a test that failed before any stop keeps the device's cause.
TEST_F(WorkerFakeDevice, AConnectionTestCutShortByAStopSaysSo) {
    struct Caso {
        bool parada;
        const char* texto;
    };
    for (const Caso& caso : {Caso{true, "<MensajeError>Proceso detenido</MensajeError>"},
                             Caso{false, "<MensajeError>TAVORIX\r\nSIN CONEXIÓN 10.0.0.9"}}) {
        SCOPED_TRACE(caso.texto);
        auto& d = Nuevo();
        d.comprobacion = TErrorDispositivo{kSinRespuesta, "Sin conexión 10.0.0.9"};
        if (caso.parada) d.alComprobar = [this] { trabajador->PararYa(); };
        Arrancar();
        Peticion("V4.txt", "500");
        ASSERT_TRUE(Esperar([&] { return Existe(Out() / "V4.KO"); }));
        EXPECT_NE(testutil::ReadFile(Out() / "V4.KO").find(caso.texto), std::string::npos)
            << testutil::ReadFile(Out() / "V4.KO");
        EXPECT_EQ(dispositivo->Llamadas("startOperation"), 0);
        trabajador->Stop();
        std::filesystem::remove(Out() / "V4.KO");
        std::filesystem::remove(Out() / "V4.cd");
    }
}

// Entries under a request's name that are not a small regular file: each is answered KO
// "Error al tratar el fichero" (W: KO without a text; L: a load run by hand has no reply) and
// removed, nothing is read through a link, nothing waits, and a sale dropped afterwards is
// answered.
TEST_F(WorkerFakeDevice, OddEntriesAreAnsweredKOAndDoNotBlockTheQueue) {
    testutil::TempDir fuera;
    testutil::WriteFile(fuera / "secret", "SECRETO\r\n");
    auto enlace = [&](auto& p) { std::filesystem::create_symlink(fuera / "secret", p); };
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path&)> crear;
        std::string respuesta;  // empty: none expected
    };
    const std::string error = "<MensajeError>Error al tratar el fichero</MensajeError>";
    const std::vector<Caso> casos{
        {"V1.txt", enlace, error},
        {"W2.txt", enlace, "<Mensaje></Mensaje>"},
        {"L3.txt", enlace, ""},
        {"V4.txt", [&](auto& p) { std::filesystem::create_symlink(fuera / "none", p); }, error},
        {"V5.txt", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, error},
        {"V6.txt", [](auto& p) { testutil::WriteFile(p, "500\r\n" + std::string(70000, ' ')); },
         error},
        {"V7.txt",
         [](auto& p) {
             testutil::WriteFile(p, "500");
             std::filesystem::resize_file(p, std::uintmax_t(1) << 40);
         },
         error},
    };
    auto& falso = Nuevo();
    falso.estado = "F";
    Arrancar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.crear(In() / c.nombre);
        EXPECT_TRUE(Esperar([&] {
            return !std::filesystem::exists(std::filesystem::symlink_status(In() / c.nombre));
        }));
        auto ko = Out() / (c.nombre.substr(0, 2) + ".KO");
        if (!c.respuesta.empty()) {
            ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(ko); }));
            EXPECT_NE(testutil::ReadFile(ko).find(c.respuesta), std::string::npos);
        }
        ExpectSaleAnswered("V9" + c.nombre.substr(1, 1));
        EXPECT_EQ(std::filesystem::exists(ko), !c.respuesta.empty());
        EXPECT_FALSE(std::filesystem::exists(Out() / (c.nombre.substr(0, 2) + ".OK")));
    }
    // A kind whose requests are answered only when run by the POS gets only its journal.
    EXPECT_NE(testutil::ReadFile(Out() / "L3.cd").find(error), std::string::npos);
    EXPECT_EQ(testutil::ReadFile(fuera / "secret"), "SECRETO\r\n");
    EXPECT_EQ(TodoLoEscrito(Out()).find("SECRETO"), std::string::npos);
    EXPECT_EQ(TodoLoEscrito(In()).find("SECRETO"), std::string::npos);
    EXPECT_EQ(TodoLoEscrito(dir / "logs").find("SECRETO"), std::string::npos);
}

// Something else under the in-progress folder's name. A file or a link came in as a request
// named "EnCurso": it is answered KO and removed (nothing behind the link is touched) and the
// queue goes on. A folder of another user cannot be removed: no request is taken, one
// diagnostic line says why, and once it is gone the sale is run.
TEST_F(WorkerFakeDevice, SomethingElseUnderTheInProgressFoldersName) {
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path& fuera)> plantar;
        bool bloquea;
        std::string diagnostico;
    };
    const std::vector<Caso> casos{
        {"link", [&](auto& fuera) { std::filesystem::create_symlink(fuera, In() / "EnCurso"); },
         false, "se retira"},
        {"file", [&](auto&) { testutil::WriteFile(In() / "EnCurso", "not a folder"); }, false,
         "se retira"},
        {"folder of another user",
         [&](auto&) {
             std::filesystem::create_directory(In() / "EnCurso");
             ASSERT_EQ(::chown((In() / "EnCurso").c_str(), 65534, 65534), 0);
         },
         true, "no es una carpeta propia"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (trabajador) trabajador->Stop();
        testutil::TempDir fuera;
        testutil::WriteFile(fuera / "victim", "keep");
        std::filesystem::remove_all(In() / "EnCurso");
        std::filesystem::remove(Out() / "EnCurso.KO");
        c.plantar(fuera.path());
        RecogerDiagnosticos();
        auto& falso = Nuevo();
        falso.estado = "F";
        Arrancar();
        Peticion("V1.txt", "500");
        if (c.bloquea) {
            ASSERT_TRUE(EsperarCiclos(5));
            EXPECT_TRUE(Existe(In() / "V1.txt"));
            EXPECT_FALSE(Existe(Out() / "V1.OK"));
            EXPECT_EQ(falso.Llamadas("startOperation"), 0);
            std::filesystem::remove(In() / "EnCurso");
        } else {
            ASSERT_TRUE(Esperar([&] { return Existe(Out() / "EnCurso.KO"); }));
            EXPECT_NE(testutil::ReadFile(Out() / "EnCurso.KO")
                          .find("<MensajeError>Error al tratar el fichero</MensajeError>"),
                      std::string::npos);
        }
        EXPECT_TRUE(Esperar([&] { return Existe(Out() / "V1.OK"); }));
        EXPECT_TRUE(platform::IsOwnRealFolder(In() / "EnCurso"));
        EXPECT_EQ(testutil::ReadFile(fuera / "victim"), "keep");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fuera.path()), {}), 1);
        auto lineas = Diagnosticos();
        EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                                [&](const std::string& l) {
                                    return l.find(c.diagnostico) != std::string::npos;
                                }),
                  1);
        std::filesystem::remove(Out() / "V1.OK");
    }
}

// Recovery records naming something outside the folders: the record is dropped with a
// diagnostic line, no reply is written anywhere, and sales go on.
TEST_F(WorkerFakeDevice, RecoveryRecordsWithNamesThatLeaveTheFolderAreDropped) {
    const std::vector<std::pair<std::string, std::string>> registros{
        {"../../victim", "txt"},       {"..", "txt"},   {"a/b", "txt"},
        {"V1", "txt/../../../victim"}, {"a\\b", "txt"}, {"V1..", "txt"},
    };
    for (const auto& [nombre, extension] : registros) {
        SCOPED_TRACE(nombre + "." + extension);
        if (trabajador) trabajador->Stop();  // the record is for the next start only
        // What the old reading would have used: a request copy reachable through the name.
        testutil::WriteFile(dir / "victim.txt", "500");
        testutil::WriteFile(In() / "EnCurso/EnCurso.txt",
                            "1\r\n" + nombre + "\r\n" + extension + "\r\n7\r\n20260101\r\n");
        RecogerDiagnosticos();
        auto& falso = Nuevo();
        falso.estado = "F";
        Arrancar();
        ASSERT_TRUE(Esperar([&] { return testutil::NothingInProgress(In()); }));
        auto lineas = Diagnosticos();
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
            return l.find("nombre no válido") != std::string::npos;
        }));
        EXPECT_EQ(falso.Llamadas("askOperation"), 0);
        ExpectSaleAnswered("V8");
        std::filesystem::remove(Out() / "V8.OK");
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string n = e.path().filename().string();
            EXPECT_TRUE(n != "victim.OK" && n != "victim.KO" && n != "V1.KO") << n;
        }
        EXPECT_EQ(testutil::ReadFile(dir / "victim.txt"), "500");
    }
}

TEST_F(WorkerFakeDevice, UnfinishedOperationFilesWithNamesThatLeaveTheFolderAreDropped) {
    const std::vector<std::string> nombres{"../victim", "sub/../../victim", "..", "a\\b",
                                           "..victim"};
    Nuevo();
    for (const auto& nombre : nombres) {
        SCOPED_TRACE(nombre);
        std::filesystem::create_directories(Out() / "sub");
        testutil::WriteFile(Out() / "A.ttt", nombre + "\r\n1\r\n1000\r\n500\r\n0\r\n");
        testutil::WriteFile(Out() / "B.ttt", "V55\r\n1\r\n1000\r\n500\r\n0\r\n");
        RecogerDiagnosticos();
        trabajador->CrearRespuestasOperacionesNoFinalizadas();
        EXPECT_FALSE(std::filesystem::exists(Out() / "A.ttt"));
        EXPECT_TRUE(std::filesystem::exists(Out() / "V55.KO"));  // the next record still runs
        auto lineas = Diagnosticos();
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
            return l.find("nombre no válido") != std::string::npos;
        }));
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "in" || n == "out" || n == "logs") << n;
        }
        for (const auto& e : std::filesystem::directory_iterator(Out())) {
            std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "sub" || n.rfind("V55.", 0) == 0) << n;
        }
        EXPECT_TRUE(std::filesystem::is_empty(Out() / "sub"));
        std::filesystem::remove(Out() / "V55.KO");
    }
}

// The busy markers a stopped run left are removed before its unfinished operations are answered
// at start-up: a POS that sees those answers never sees the link still busy. The responses
// folder's own events tell the order.
TEST_F(WorkerFakeDevice, StaleMarkersGoBeforeTheLeftOverAnswers) {
    Nuevo();
    testutil::WriteFile(Out() / "20240101000000.blc", "FICHERO BLOQUEO\r\n");
    testutil::WriteFile(Out() / "B.ttt", "V55\r\n1\r\n1000\r\n500\r\n0\r\n");
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    platform::ScopeExit cerrar([fd] { ::close(fd); });
    ASSERT_GE(::inotify_add_watch(fd, Out().c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);
    trabajador->CrearRespuestasOperacionesNoFinalizadas();
    // The events of the call, in the order they happened (queued before it returned).
    std::vector<std::string> nombres;
    alignas(inotify_event) char buf[64 * 1024];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len > 0) nombres.emplace_back(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    auto marca = std::find(nombres.begin(), nombres.end(), "20240101000000.blc");
    auto respuesta = std::find(nombres.begin(), nombres.end(), "V55.KO");
    ASSERT_NE(marca, nombres.end());
    ASSERT_NE(respuesta, nombres.end());
    EXPECT_LT(marca - nombres.begin(), respuesta - nombres.begin());
    EXPECT_FALSE(Existe(Out() / "20240101000000.blc"));
}

// Settings reloaded while the worker runs (as the menu's configuration does): before the next
// request it looks for an in-progress record in the new requests folder and answers it, without
// a restart; the request waiting there is taken after it.
TEST_F(WorkerFakeDevice, AReconfigurationRecoversTheRecordInTheNewRequestsFolder) {
    Nuevo().estado = "F";
    Arrancar();
    ASSERT_TRUE(EsperarCiclos());  // the old folder was seen without a record
    const auto nueva = dir / "in2";
    testutil::WriteFile(nueva / "EnCurso/V1.txt", "500");
    testutil::WriteFile(nueva / "EnCurso/EnCurso.txt",
                        "1\r\nV1\r\ntxt\r\n-1\r\n20261213\r\nTVX2\r\n");
    testutil::WriteFile(dir / ".V2.txt", "500");
    std::filesystem::rename(dir / ".V2.txt", nueva / "V2.txt");
    trabajador->PausarEjecucion();
    config.SetDirPeticiones(nueva.string());
    trabajador->Reconfigurar();
    trabajador->ResumeEjecucion();
    EXPECT_TRUE(Esperar([&] { return Existe(Out() / "V1.KO"); }));
    EXPECT_TRUE(Esperar([&] { return Existe(Out() / "V2.OK"); }));
    EXPECT_TRUE(Esperar([&] { return testutil::NothingInProgress(nueva); }));
}

// Interrupted before the device's id was recorded: recovery asks the device for an operation
// of this till with the request's kind and amount, running or ended and not yet imported, and
// answers from it; only when there is none is the answer KO. A running one whose
// acknowledgement the device refuses is followed all the same, and the refusal is logged.
TEST_F(WorkerFakeDevice, RecoveryWithoutAnIdLooksForTheOperationOnTheDevice) {
    struct Caso {
        std::string nombre;
        int32_t ejecutando;
        std::vector<int32_t> pendientes;
        std::string respuesta;
        bool confirmacionRechazada = false;
    };
    const std::vector<Caso> casos{
        {"running", 7, {}, "V1.OK"},
        {"running, acknowledgement refused", 7, {}, "V1.OK", true},
        {"ended", -1, {7}, "V1.OK"},
        {"none", -1, {}, "V1.KO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (trabajador) trabajador->Stop();
        std::filesystem::remove_all(Out());
        std::filesystem::create_directories(Out());
        testutil::WriteFile(In() / "EnCurso/V1.txt", "500");
        testutil::WriteFile(In() / "EnCurso/EnCurso.txt",
                            "1\r\nV1\r\ntxt\r\n-1\r\n20261213\r\nTVX2\r\n");
        auto& falso = Nuevo();
        falso.ejecutando = c.ejecutando;
        falso.pendientes = c.pendientes;
        falso.estado = c.ejecutando > 0 ? "E" : "F";
        falso.alConfirmar = [&falso] { falso.SetEstado("F"); };  // the customer pays
        if (c.confirmacionRechazada) falso.confirmaciones = {TErrorDispositivo{-3, "ocupado"}};
        RecogerDiagnosticos();
        Arrancar();
        ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / c.respuesta); }));
        const auto lineas = Diagnosticos();
        EXPECT_EQ(std::count(lineas.begin(), lineas.end(),
                             "La operación en curso 7 no se pudo confirmar (ocupado); se sigue "
                             "igualmente"),
                  c.confirmacionRechazada ? 1 : 0);
        if (c.respuesta == "V1.OK") {
            // Followed to its end and marked imported once its reply was out.
            EXPECT_TRUE(Esperar([&] { return falso.Llamadas("setOperationImported") == 1; }));
        }
        EXPECT_EQ(falso.Llamadas("acknowledgeOperationId"), c.ejecutando > 0 ? 1 : 0);
        EXPECT_EQ(falso.Llamadas("startOperation"), 0);
        EXPECT_TRUE(Esperar([&] { return testutil::NothingInProgress(In()); }));
    }
}

// The device refuses to mark an answered operation imported, or does not answer: the worker
// does not loop on it, takes the next request, and never makes a journal of it in the import.
TEST_F(WorkerFakeDevice, MarkingImportedThatFailsDoesNotHoldTheQueueNorDuplicateTheJournal) {
    struct Caso {
        std::string nombre;
        TResultado<TNada> marcar;
        int llamadasMaximas;  // a refusal is given up; no answer is repeated in later cycles
    };
    const std::vector<Caso> casos{
        {"refused", TErrorDispositivo{-1, "Operación no encontrada"}, 2 * 5},
        {"no answer", TErrorDispositivo{kSinRespuesta, "timeout"}, 1000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (trabajador) trabajador->Stop();
        std::filesystem::remove_all(Out());
        std::filesystem::create_directories(Out());
        std::filesystem::remove(dir / "pormarcar.txt");
        auto& falso = Nuevo();
        falso.estado = "F";
        falso.SetMarcar(c.marcar);
        Arrancar();
        Peticion("V1.txt", "500");
        ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / "V1.OK"); }));
        falso.SetPendientes({7});  // ended, and offered for import as long as it is not marked
        falso.inicio = 8;
        ExpectSaleAnswered("V2");
        ASSERT_TRUE(Esperar([&] { return falso.Llamadas("askPendingOperations") > 20; }));
        EXPECT_LE(falso.Llamadas("setOperationImported"), c.llamadasMaximas);
        // Only the two sales' journals: the import made none of operation 7.
        std::set<std::string> salida;
        for (const auto& e : std::filesystem::directory_iterator(Out()))
            salida.insert(e.path().filename().string());
        EXPECT_EQ(salida, (std::set<std::string>{"V1.OK", "V1.cd", "V2.OK", "V2.cd"}));
    }
    // Once the device answers again, the owed marking is made.
    dispositivo->SetMarcar(TNada{});
    EXPECT_TRUE(Esperar([&] {
        return dispositivo->Llamadas("askPendingOperations") > 0 && dispositivo->SinPendientes();
    }));
}

// No folder can take the answer (the responses folder is gone and the spool cannot be made):
// the in-progress record stays, no other request starts, and the answer is made once the
// folder is back.
TEST_F(WorkerFakeDevice, AnAnswerNoFolderCanTakeWaitsInItsRecord) {
    if (trabajador) trabajador->Stop();
    auto& falso = Nuevo();
    falso.estado = "F";
    std::filesystem::remove_all(Out());
    testutil::WriteFile(Out(), "not a folder");
    testutil::WriteFile(dir / "spool", "not a folder either");
    RecogerDiagnosticos();
    Arrancar();
    Peticion("V1.txt", "500");
    ASSERT_TRUE(Esperar([&] { return falso.Llamadas("askOperation") > 0; }));
    Peticion("V2.txt", "500");
    ASSERT_TRUE(Esperar([&] { return falso.Llamadas("askOperation") > 20; }));
    EXPECT_NE(Registro().find("V1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(In() / "V2.txt"));  // not taken meanwhile
    EXPECT_EQ(falso.Llamadas("startOperation"), 1);
    auto lineas = Diagnosticos();
    // Said once, not in every cycle.
    EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                            [](const std::string& l) {
                                return l.find("no se pudo entregar") != std::string::npos;
                            }),
              1);

    std::filesystem::remove(Out());
    std::filesystem::create_directories(Out());
    ASSERT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / "V2.OK"); }));
    EXPECT_TRUE(std::filesystem::exists(Out() / "V1.OK"));
    EXPECT_EQ(falso.Llamadas("startOperation"), 2);  // V1 followed again, never started again
}

// Request names the code page cannot hold, or with line breaks: after an interruption the reply
// still goes under the request's own name.
TEST_F(WorkerFakeDevice, RecoveryAnswersUnderTheRequestsOwnName) {
    const std::vector<std::string> nombres{
        "V\xE4\xB8\xAD"
        "1",
        "V\r\n2",
        "V\xFF"
        "3"};
    for (const auto& nombre : nombres) {
        SCOPED_TRACE(nombre);
        if (trabajador) trabajador->Stop();
        Nuevo();
        Arrancar();
        Peticion(nombre + ".txt", "500");
        ASSERT_TRUE(Esperar([&] { return dispositivo->Llamadas("askOperation") > 1; }));
        trabajador->Stop();
        Nuevo().estado = "F";
        Arrancar();
        EXPECT_TRUE(Esperar([&] { return std::filesystem::exists(Out() / (nombre + ".OK")); }));
        EXPECT_TRUE(Esperar([&] { return testutil::NothingInProgress(In()); }));
    }
}

// A request its writer still withholds (a lock never released, no read permission) waits a
// bounded time and is then answered KO; the requests dropped after it are taken meanwhile.
TEST_F(WorkerFakeDevice, WithheldRequestsWaitTheirBoundWhileLaterOnesRun) {
    int escritor = -1;
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path&)> retener;
    };
    const std::vector<Caso> casos{
        {"V1.txt",
         [&](auto& p) {
             escritor = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_EQ(::flock(escritor, LOCK_EX), 0);
             ASSERT_EQ(::write(escritor, "5", 1), 1);
         }},
        {"V2.txt",
         [](auto& p) {
             testutil::WriteFile(p, "500");
             std::filesystem::permissions(p, std::filesystem::perms::none);
         }},
    };
    Nuevo().estado = "F";
    Arrancar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto ko = Out() / (c.nombre.substr(0, 2) + ".KO");
        c.retener(In() / c.nombre);
        ASSERT_TRUE(EsperarCiclos(3));  // seen withheld
        ExpectSaleAnswered("V9" + c.nombre.substr(1, 1));
        EXPECT_FALSE(Existe(ko)) << "answered before its wait was over";
        EXPECT_TRUE(Existe(In() / c.nombre));
        ASSERT_TRUE(Esperar([&] { return Existe(ko); }));
        EXPECT_NE(
            testutil::ReadFile(ko).find("<MensajeError>Error al tratar el fichero</MensajeError>"),
            std::string::npos);
        EXPECT_TRUE(Esperar([&] { return !Existe(In() / c.nombre); }));
    }
    ::close(escritor);
}

// Names the worker lists but cannot handle (more than one dot, too long) are reported once
// each, however many cycles go by, and left in the folder; the queue goes on.
TEST_F(WorkerFakeDevice, UnhandledNamesAreReportedOnceEachAndLeftAlone) {
    const std::vector<std::string> nombres{"V2.x.txt", "V3.y.z.txt", "P4..txt",
                                           "V" + std::string(240, 'x') + ".txt"};
    for (const auto& n : nombres) testutil::WriteFile(In() / n, "500");
    RecogerDiagnosticos();
    Nuevo().estado = "F";
    Arrancar();
    ASSERT_TRUE(EsperarCiclos());
    ExpectSaleAnswered("V8");
    ASSERT_TRUE(EsperarCiclos());
    auto lineas = Diagnosticos();
    for (const auto& n : nombres) {
        EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                                [&](const std::string& l) {
                                    return l.find("no se puede tratar") != std::string::npos &&
                                           l.size() >= n.size() &&
                                           l.compare(l.size() - n.size(), n.size(), n) == 0;
                                }),
                  1)
            << n;
        EXPECT_TRUE(Existe(In() / n)) << n;
    }
    for (const auto& e : std::filesystem::directory_iterator(Out())) {
        std::string n = e.path().filename().string();
        EXPECT_TRUE(n.rfind("V8.", 0) == 0) << n;  // nothing answered for the bad names
    }
}

// A request name used again: the reply of the earlier run is gone before the new one runs,
// whatever the new result.
TEST_F(WorkerFakeDevice, AnEarlierReplyOfTheSameNameGoesWhenTheRequestIsTaken) {
    struct Caso {
        std::string nombre, contenido, anterior, nueva;
    };
    const std::vector<Caso> casos{
        {"V4", "500", "V4.KO", "V4.OK"},
        {"V5", "12.50", "V5.OK", "V5.KO"},
    };
    Nuevo().estado = "F";
    Arrancar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testutil::WriteFile(Out() / c.anterior, "an earlier run");
        Peticion(c.nombre + ".txt", c.contenido);
        ASSERT_TRUE(Esperar([&] { return Existe(Out() / c.nueva); }));
        EXPECT_FALSE(Existe(Out() / c.anterior));
        EXPECT_TRUE(Existe(Out() / (c.nombre + ".cd")));
    }
}

// A request of the same base name as one answered a moment ago waits while that reply is still
// there, but only for the hold's bound; the same name again is the POS reusing its own name and
// runs at once. Either way the earlier reply goes when the request is taken.
TEST_F(WorkerFakeDevice, ASecondRequestOfTheSameBaseWaitsOnlyForTheHoldsBound) {
    Nuevo([](TBLThreadFiles::Opciones& o) {
        o.RetencionMismaBase = std::chrono::seconds(3);
    }).estado = "F";
    RecogerDiagnosticos();
    Arrancar();
    auto importe = [&](const std::string& cents) {
        return testutil::ReadFile(Out() / "V7.OK").find(">" + cents + "</ImporteTransaccion>") !=
               std::string::npos;
    };
    auto retenidas = [&] {
        auto l = Diagnosticos();
        return std::count_if(l.begin(), l.end(), [](const std::string& s) {
            return s.find("V7.dat retenida") != std::string::npos;
        });
    };
    Peticion("V7.txt", "100");
    ASSERT_TRUE(Esperar([&] { return importe("100"); }));
    Peticion("V7.txt", "200");
    ASSERT_TRUE(Esperar([&] { return importe("200"); }));
    Peticion("V7.dat", "300");
    ASSERT_TRUE(Esperar([&] { return retenidas() == 1; }));
    EXPECT_TRUE(importe("200"));
    ASSERT_TRUE(Esperar([&] { return !Existe(In() / "V7.dat"); }));  // the bound is over
    ASSERT_TRUE(Esperar([&] { return importe("300"); }));
    EXPECT_EQ(retenidas(), 1);
}

// Markers left while the responses folder could not be listed are removed once it is back:
// the worker forgets them only after they were really deleted.
TEST_F(WorkerFakeDevice, BusyMarkersAreRemovedOnceTheFolderIsBack) {
    const auto lejos = dir / "lejos";
    std::filesystem::remove(Out());
    std::filesystem::create_symlink(lejos, Out());  // a share that is away
    Nuevo().estado = "F";
    Arrancar();
    ASSERT_TRUE(EsperarCiclos());
    EXPECT_FALSE(Existe(lejos));  // nothing made in its place
    testutil::WriteFile(dir / "vuelta/20240101000000.blc", "FICHERO BLOQUEO\r\n");
    std::filesystem::rename(dir / "vuelta", lejos);
    EXPECT_TRUE(Esperar([&] { return !Existe(lejos / "20240101000000.blc"); }));
    ExpectSaleAnswered("V7");
}

// The responses folder is made again only on the file system where it was last seen: while
// its share is away (the bare mount point is there) the replies wait in the spool and nothing
// is created under the mount point; once the share is back they are delivered.
TEST_F(WorkerFakeDevice, TheResponsesFolderIsNotMadeOnAnotherFileSystem) {
    std::string plantilla = "/dev/shm/tavorix-share-XXXXXX";
    ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
    const std::filesystem::path share = plantilla;
    platform::ScopeExit limpiar([&] { std::filesystem::remove_all(share); });
    struct stat enShare {
    }, enLocal{};
    ASSERT_EQ(::stat(share.c_str(), &enShare), 0);
    ASSERT_EQ(::stat(dir.path().c_str(), &enLocal), 0);
    if (enShare.st_dev == enLocal.st_dev) GTEST_SKIP() << "/dev/shm is not another file system";

    const auto montaje = dir / "mnt";
    std::filesystem::create_directories(share / "out");
    std::filesystem::create_symlink(share, montaje);  // mounted
    config.SetDirRespuestas((montaje / "out").string());
    RecogerDiagnosticos();
    Nuevo().estado = "F";
    Arrancar();
    Peticion("V1.txt", "500");
    ASSERT_TRUE(Esperar([&] { return Existe(share / "out/V1.OK"); }));

    std::filesystem::remove(montaje);  // unmounted: the bare mount point
    std::filesystem::create_directory(montaje);
    Peticion("V2.txt", "500");
    ASSERT_TRUE(Esperar([&] { return !Existe(In() / "V2.txt"); }));
    ASSERT_TRUE(EsperarCiclos());
    EXPECT_TRUE(std::filesystem::is_empty(montaje));
    EXPECT_FALSE(std::filesystem::is_empty(dir / "spool"));
    auto lineas = Diagnosticos();
    EXPECT_EQ(std::count_if(
                  lineas.begin(), lineas.end(),
                  [](const std::string& l) { return l.find("no se crea") != std::string::npos; }),
              1);

    std::filesystem::remove(montaje);  // mounted again
    std::filesystem::create_symlink(share, montaje);
    EXPECT_TRUE(Esperar([&] { return Existe(share / "out/V2.OK"); }));
}

// A POS that writes its request in two pieces with a pause between them, through one open: the
// sale runs once, for the whole amount, whether the folder gives file events or is only listed
// (the pause then shorter than the settle time).
TEST_F(WorkerFakeDevice, ARequestWrittenInPiecesIsTakenWholeAndOnce) {
    enum class Escritor { EnSitio, ConCerrojo, Renombrado };
    struct Caso {
        const char* que;
        bool eventos;
        Escritor escritor;
    };
    const Caso casos[] = {
        {"in place", true, Escritor::EnSitio},
        {"in place under a lock", true, Escritor::ConCerrojo},
        {"written aside, renamed in", true, Escritor::Renombrado},
        {"listed, in place", false, Escritor::EnSitio},
        {"listed, in place under a lock", false, Escritor::ConCerrojo},
        {"listed, written aside, renamed in", false, Escritor::Renombrado},
    };
    const auto pausa = std::chrono::milliseconds(300);
    int n = 0;
    for (const auto& c : casos) {
        Nuevo([&](TBLThreadFiles::Opciones& o) {
            o.Asentamiento = std::chrono::milliseconds(1500);
            if (!c.eventos) o.Inotify.init = [](int) { return -1; };
        }).estado = "F";
        Arrancar();
        std::string nombre = "V" + std::to_string(++n);
        auto destino = In() / (nombre + ".txt");
        auto escrito = c.escritor == Escritor::Renombrado ? dir / nombre : destino;
        int fd = ::open(escrito.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << c.que;
        if (c.escritor == Escritor::ConCerrojo) {
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        }
        ASSERT_EQ(::write(fd, "10", 2), 2);
        std::this_thread::sleep_for(pausa);
        ASSERT_EQ(::write(fd, "00\r\n", 4), 4);
        ::close(fd);
        if (escrito != destino) std::filesystem::rename(escrito, destino);

        auto respondida = [&] {
            return std::filesystem::exists(Out() / (nombre + ".OK")) ||
                   std::filesystem::exists(Out() / (nombre + ".KO"));
        };
        ASSERT_TRUE(Esperar(respondida)) << c.que;
        // Never a second time: the worker has been through more cycles since.
        int ciclos = dispositivo->Llamadas("askOperationExecuting");
        ASSERT_TRUE(
            Esperar([&] { return dispositivo->Llamadas("askOperationExecuting") > ciclos + 10; }));
        EXPECT_EQ(dispositivo->Iniciadas(), std::vector<std::string>{R"({"amount":"1000"})"})
            << c.que;
    }
}

// Without file events (no inotify instance to be had) the folder is still listed: requests
// renamed in are answered.
TEST_F(WorkerFakeDevice, WithoutFileEventsTheListingStillServes) {
    Nuevo([](TBLThreadFiles::Opciones& o) {
        o.Inotify.addWatch = [](int, const char*, uint32_t) {
            errno = ENOSPC;  // the watches limit reached
            return -1;
        };
    }).estado = "F";
    RecogerDiagnosticos();
    Arrancar();
    for (auto nombre : {"V1", "V2"}) ExpectSaleAnswered(nombre);
    auto diag = Diagnosticos();
    EXPECT_EQ(std::count_if(diag.begin(), diag.end(),
                            [](const std::string& l) {
                                return l.find("Sin eventos de la carpeta") != std::string::npos;
                            }),
              1);  // said once, not every cycle
}

// A device that does not answer for several cycles is written down when it falls silent and
// when it answers again, with how many cycles it missed, not at every cycle.
TEST_F(WorkerFakeDevice, ADeviceSilentForSomeCyclesIsLoggedOnceEachWayWithACount) {
    Nuevo().ejecutandoSinRespuesta = 5;
    RecogerDiagnosticos();
    Arrancar();
    ASSERT_TRUE(EsperarCiclos(10));
    auto lineas = Diagnosticos();
    auto cuenta = [&](const std::string& parte) {
        return std::count_if(lineas.begin(), lineas.end(), [&](const std::string& l) {
            return l.find(parte) != std::string::npos;
        });
    };
    EXPECT_EQ(cuenta("El dispositivo no responde: Timeout"), 1);
    EXPECT_EQ(cuenta("El dispositivo responde de nuevo tras 5 intentos fallidos"), 1);
}

// A closing whose polls the device does not answer waits for it, and a stop leaves the closing
// to the next start with its batch recorded; that start follows the same batch, without opening
// another, and answers it once the device tells it ended.
TEST_F(WorkerFakeDevice, AClosingWaitsForASilentDeviceAndIsFollowedAgainAfterAStop) {
    Nuevo().SetLote(TErrorDispositivo{kSinRespuesta, "Timeout was reached"});
    Arrancar();
    Peticion("Z1.txt", "");
    ASSERT_TRUE(Esperar([&] { return dispositivo->Llamadas("askBatch") >= 5; }));
    trabajador->Stop();
    EXPECT_FALSE(Existe(Out() / "Z1.KO"));
    auto registro = TRegistroEnCurso::Leer(Registro(), "CP1252");
    ASSERT_TRUE(registro) << Registro();
    EXPECT_EQ(registro->NombreCompleto(), "Z1.txt");
    EXPECT_EQ(registro->Lote, 1);

    TInfoBatch terminado;
    terminado.State = "F";
    terminado.ImporteOut = 800;
    Nuevo().SetLote(terminado);
    Arrancar();
    ASSERT_TRUE(Esperar([&] { return Existe(Out() / "Z1.OK"); }));
    EXPECT_NE(testutil::ReadFile(Out() / "Z1.OK").find("<ImporteRetirado>800</ImporteRetirado>"),
              std::string::npos);
    EXPECT_EQ(dispositivo->Llamadas("startBatch"), 0);
    ASSERT_TRUE(Esperar([&] { return testutil::NothingInProgress(In()); }));
}

// A sale answered early books the rounding the device reported then; when the ended sale
// reports another, only the difference is booked, so its journals book the final rounding once
// in all. The same when the link stopped between the early reply and the end: the record keeps
// what was booked.
TEST_F(WorkerFakeDevice, ARoundingThatChangesAfterTheEarlyReplyBooksOnlyTheDifference) {
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    // clang-format off
    const struct { int32_t antes, despues; bool parada; std::vector<std::string> apuntes; } casos[] = {
        {-3, -3, false, {"P20260315143005.cd 3"}},
        {-3, -5, false, {"P20260315143005.cd 3", "P20260315143006.cd 2"}},
        {-3, -2, false, {"G20260315143005.cd 1", "P20260315143005.cd 3"}},
        {2,  2,  false, {"G20260315143005.cd 2"}},
        {-3, -3, true,  {"P20260315143005.cd 3"}},
        {-3, -5, true,  {"P20260315143005.cd 3", "P20260315143006.cd 2"}},
    };
    // clang-format on
    auto nuevo = [&] {
        return &Nuevo([](TBLThreadFiles::Opciones& o) {
            o.Pausas.VentaAnticipada = std::chrono::milliseconds(1);
            o.Reloj = [] { return testutil::LocalTime(2026, 3, 15, 14, 30, 5); };
        });  // the worker before is stopped
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.antes) + " " + std::to_string(c.despues) +
                     (c.parada ? " stopped" : ""));
        // Each fake device numbers its operations from the same id: one request name each, so
        // a recovered one is not taken for an earlier case's, already answered.
        const std::string peticion = "V" + std::to_string(++n);
        auto* d = nuevo();
        std::filesystem::remove_all(Out());
        std::filesystem::create_directories(Out());
        d->SetImportes(DispositivoFalso::Importes{1000, 0, c.antes},
                       DispositivoFalso::Importes{1000, -500, c.despues});
        Arrancar();
        Peticion(peticion + ".txt", "500");
        ASSERT_TRUE(Esperar([&] { return Existe(Out() / (peticion + ".OK")); }));
        if (c.parada) {
            d = nuevo();
            EXPECT_EQ(testutil::RequestInProgress(In()), peticion + ".txt");
            d->SetImportes(std::nullopt, DispositivoFalso::Importes{1000, -500, c.despues});
            Arrancar();
        }
        d->SetEstado("F");
        ASSERT_TRUE(Esperar([&] { return d->Llamadas("setOperationImported") >= 1; }));
        std::vector<std::string> apuntes;
        for (const auto& e : std::filesystem::directory_iterator(Out())) {
            std::string nombre = e.path().filename().string();
            if (nombre.front() != 'P' && nombre.front() != 'G') continue;
            std::string cuerpo = testutil::ReadFile(e.path());
            auto p = cuerpo.find(nombre.front() == 'P' ? "<ImportePagado>" : "<ImporteIngreso>");
            auto desde = cuerpo.find('>', p) + 1;
            apuntes.push_back(nombre + " " + cuerpo.substr(desde, cuerpo.find('<', desde) - desde));
        }
        std::sort(apuntes.begin(), apuntes.end());
        EXPECT_EQ(apuntes, c.apuntes);
    }
}
