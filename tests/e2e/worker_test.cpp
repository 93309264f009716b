// The worker in this process, with its callbacks, against the simulator over HTTPS.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/app/LinkApp.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "platform/Diagnostics.h"
#include "platform/ScopeExit.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

using nlohmann::json;
using testutil::LinkSetup;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// What the callbacks saw, written on the worker's thread and read on the test's.
class Vistos {
  public:
    void push_back(std::string s) {
        std::lock_guard l(m_);
        v_.push_back(std::move(s));
    }
    std::vector<std::string> Todo() const {
        std::lock_guard l(m_);
        return v_;
    }

  private:
    mutable std::mutex m_;
    std::vector<std::string> v_;
};

class Worker : public ::testing::Test {
  protected:
    explicit Worker(std::vector<std::string> simArgs = {"--mode", "instant"})
        : link(std::move(simArgs)),
          enlace(OpcionesEnlace(link)),
          config(enlace.Settings()),
          trabajador(enlace.Worker()) {}
    // Nothing lands in the real home, whichever worker a test makes.
    static TBLThreadFiles::Opciones Opciones(const LinkSetup& link) {
        setenv("XDG_CONFIG_HOME", (link.home / ".config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (link.home / "Documents").c_str(), 1);
        setenv("XDG_DATA_HOME", (link.home / "data").c_str(), 1);
        TBLThreadFiles::Opciones o;
        o.Log = std::make_shared<TLogOperaciones>(link.home / "logs");
        o.CarpetaSpool = link.home / "spool";
        o.Pausas.Sondeo = std::chrono::milliseconds(2);
        return o;
    }
    static LinkApp::Options OpcionesEnlace(const LinkSetup& link) {
        LinkApp::Options o;
        o.Store = link.Store();
        o.Worker = Opciones(link);
        return o;
    }
    void Arrancar() { enlace.Start(eventos); }
    ~Worker() override { enlace.Stop(); }

    LinkSetup link;
    LinkApp enlace;
    TRegWinTavorix5& config;
    TBLThreadFiles& trabajador;
    TBLThreadFiles::Callbacks eventos;  // what Arrancar gives the worker
};

}  // namespace

TEST_F(Worker, CallbacksDecideWithdrawalMenuAndPermission) {
    Vistos vistos;
    eventos.OnAskTipoRetirada = [&] {
        vistos.push_back("tipo");
        return TTipoRetirada::trBillete;
    };
    eventos.OnMostrarMenu = [&] { vistos.push_back("menu"); };
    eventos.OnHideAlertas = [&] { vistos.push_back("ocultar"); };
    // What the operator types at each ask: a permitted user, nothing, then an unknown user.
    std::atomic<int> respuesta{0};
    eventos.OnPedirUsuarioPassword = [&] {
        vistos.push_back("usuario");
        const char* usuarios[] = {"admin", "", "fantasma"};
        return OperatorCredentials{usuarios[respuesta.load()], respuesta == 0 ? "admin" : "x"};
    };
    config.SetCredenciales("cajero", "cajero");
    // The worker stops before what its callbacks write to goes.
    platform::ScopeExit parar([&] { trabajador.Stop(); });
    Arrancar();
    link.Request("U1.txt", "");
    ASSERT_TRUE(link.WaitFor("U1.OK"));
    EXPECT_EQ(link.sim.Requests("startOperation")[0]["params"]["type"], "10");  // bills
    EXPECT_EQ(link.sim.Requests("startOperation")[0]["params"]["name"], "admin");
    // The configured user is back once the request is done, just after its reply is written.
    EXPECT_TRUE(testutil::WaitUntil([&] { return config.Usuario() == "cajero"; }));
    link.Request("M1.txt", "");
    ASSERT_TRUE(link.WaitFor("M1.OK"));
    EXPECT_EQ(vistos.Todo(),
              (std::vector<std::string>{"ocultar", "tipo", "usuario", "ocultar", "menu"}));
    link.Request("V1.txt", "100");  // a sale needs no permission: the cashier runs it
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_EQ(link.sim.Requests("startOperation")[1]["params"]["name"], "cajero");

    respuesta = 1;
    link.Request("L1.txt", "");
    ASSERT_TRUE(link.WaitFor("L1.KO"));
    EXPECT_TRUE(
        Contains(link.Reply("L1.KO"), "<MensajeError>El usuario no tiene permiso</MensajeError>"));
    respuesta = 2;
    link.Request("L2.txt", "");
    ASSERT_TRUE(link.WaitFor("L2.KO"));
    EXPECT_TRUE(Contains(link.Reply("L2.KO"), "<MensajeError>El usuario no existe</MensajeError>"));
}

// What went wrong last is on the worker's board as a cause from its fixed list, and the request
// is counted by its kind and result.
TEST_F(Worker, TheBoardNamesTheCauseOfTheLastError) {
    struct Caso {
        std::string nombre;
        std::function<void()> preparar;
        std::string peticion, contenido, respuesta;
        TTipoOperacionTavorix tipo;
        LinkError causa;
    };
    using T = TTipoOperacionTavorix;
    const std::vector<Caso> casos{
        {"an unreadable amount", [] {}, "V1.txt", "12.50", "V1.KO", T::toVenta,
         LinkError::RequestUnreadable},
        {"a user without permission", [&] { config.SetCredenciales("cajero", "cajero"); }, "P1.txt",
         "500", "P1.KO", T::toPago, LinkError::PermissionRefused},
        {"a user the device does not know", [&] { config.SetCredenciales("nadie", "x"); }, "L1.txt",
         "", "L1.KO", T::toCarga, LinkError::DeviceRefusedLink},
        {"a device that does not answer",
         [&] {
             config.SetCredenciales("admin", "admin");
             link.sim.Control("faults",
                              {{"operation", "doTest"}, {"kind", "http500"}, {"times", 100}});
         },
         "I1.txt", "", "I1.KO", T::toTotalNivelPorPieza, LinkError::DeviceNoAnswer},
    };
    Arrancar();
    for (const auto& c : casos) {
        c.preparar();
        link.Request(c.peticion, c.contenido);
        ASSERT_TRUE(link.WaitFor(c.respuesta)) << c.nombre;
        EXPECT_EQ(InfoError(trabajador.Estado().lastError).label, InfoError(c.causa).label)
            << c.nombre;
        EXPECT_NE(trabajador.Estado().lastErrorAt, std::chrono::system_clock::time_point{});
        const auto ko = [&] {
            return trabajador.Estado().answered[size_t(c.tipo)][size_t(TResultadoOperacion::roKO)];
        };
        EXPECT_TRUE(testutil::WaitUntil([&] { return ko() == 1; })) << c.nombre << ": " << ko();
    }
    EXPECT_EQ(trabajador.Estado().replyTimes.count, casos.size());
}

TEST_F(Worker, ProgressAlertsAndChangeNotAvailable) {
    link.sim.Control("change", {{"limit", 100}});
    link.sim.Control("customer", {{"pays", 2000}});
    link.sim.Control("alerts", json::array({{{"Source", 3}, {"Type", 0}}}));
    Vistos vistos;
    std::atomic<int> alertas{0};
    std::atomic<int32_t> noDisponible{-1};
    eventos.OnShowProgress = [&](const std::string& url, bool fg, bool parciales, bool estados) {
        vistos.push_back(std::string("show") + (fg ? " fg" : "") + (parciales ? " parciales" : "") +
                         (estados ? " estados" : ""));
        EXPECT_TRUE(Contains(url, "#/splash/true"));
    };
    eventos.OnHideProgress = [&](const std::string&, bool) { vistos.push_back("hide"); };
    eventos.OnShowAlertas = [&](const TListaAlertas& l) {
        EXPECT_EQ(l.size(), 1u);
        ++alertas;
    };
    eventos.OnShowCambioNoDisponible = [&](int32_t importe) { noDisponible = importe; };
    platform::ScopeExit parar([&] { trabajador.Stop(); });
    Arrancar();
    link.Request("V1.txt", "1000\r\n0\r\n");
    ASSERT_TRUE(link.WaitFor("V1.KO"));
    EXPECT_TRUE(testutil::WaitUntil(
        [&] { return noDisponible == 900 && alertas >= 2; }));  // alerts: at start and after
    EXPECT_EQ(noDisponible, 900);
    EXPECT_GE(alertas, 2);
    EXPECT_EQ(vistos.Todo(), (std::vector<std::string>{"show parciales estados", "hide"}));
    link.Request("VEAN13143005.txt", "500");
    EXPECT_TRUE(testutil::WaitUntil([&] { return vistos.Todo().size() >= 4; }));
    ASSERT_EQ(vistos.Todo().size(), 4u);
    EXPECT_EQ(vistos.Todo()[2], "show fg estados");  // a barcode sale shows its own way
    for (const auto& f : link.OutFiles())
        EXPECT_FALSE(Contains(f, "VEAN13")) << f;  // manual: journal only
}

// Journals named from the clock (here of barcode sales, which run without a reply) take the
// next free second when their name is taken: sales answered in one second, and a sale after the
// clock stepped back into seconds already used, each keep their own journal.
TEST_F(Worker, JournalsNamedFromTheClockNeverReplaceOneAnother) {
    const auto base = testutil::LocalTime(2026, 3, 15, 14, 30, 5);
    std::atomic<int> desfase{0};  // seconds from `base`
    auto o = Opciones(link);
    o.Reloj = [&] { return base + std::chrono::seconds(desfase.load()); };
    TBLThreadFiles fijo(std::move(o));
    fijo.SetConfig(config);
    fijo.Start();
    platform::ScopeExit parar([&] { fijo.Stop(); });
    auto venta = [&](const std::string& peticion, const std::string& importe,
                     const std::string& diario) {
        link.Request(peticion, importe);
        EXPECT_TRUE(link.WaitFor(diario)) << diario;
        EXPECT_TRUE(Contains(link.Reply(diario),
                             "<ImporteTransaccion>" + importe + "</ImporteTransaccion>"))
            << diario;
    };
    venta("VEAN13143005.txt", "100", "V20260315143005.cd");
    venta("VEAN13143006.txt", "200", "V20260315143006.cd");
    venta("VEAN13143007.txt", "300", "V20260315143007.cd");
    desfase = -6;  // stepped back: its second is free
    venta("VEAN13143008.txt", "400", "V20260315142959.cd");
    desfase = 1;  // and on again into seconds already used
    venta("VEAN13143009.txt", "500", "V20260315143008.cd");
    EXPECT_TRUE(Contains(link.Reply("V20260315143005.cd"), "<ImporteTransaccion>100<"));
    EXPECT_TRUE(Contains(link.Reply("V20260315143006.cd"), "<ImporteTransaccion>200<"));
}

// A sale answered early books its rounding once in all: the early reply's automatic journal,
// and nothing more at the end when the rounding has not changed, whether the end is a
// settlement only (without native amounts) or a final reply under the same name (with them, and
// for a charge by amount). The clock is fixed, so journals of one second all stay to be counted.
TEST_F(Worker, ASaleAnsweredEarlyBooksItsRoundingOnce) {
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    link.sim.Control("rounding", {{"step", 5}});
    link.sim.Control("customer", {{"pays", 2000}});
    auto o = Opciones(link);
    o.Reloj = [] { return testutil::LocalTime(2026, 3, 15, 14, 30, 5); };
    TBLThreadFiles fijo(std::move(o));
    fijo.SetConfig(config);
    fijo.Start();
    platform::ScopeExit parar([&] { fijo.Stop(); });
    const struct {
        std::string peticion;
        bool nativas;
    } casos[] = {{"V1", false}, {"V2", true}, {"E3", false}};
    size_t marcadas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peticion);
        config.SetUsarRespuestasNativasWS(c.nativas);
        for (const auto& f : link.OutFiles()) std::filesystem::remove(link.Out() / f);
        link.Request(c.peticion + ".txt", "1003");
        ASSERT_TRUE(link.WaitFor(c.peticion + ".OK"));
        // Everything of the sale is out once the device has been told it was imported.
        ++marcadas;
        ASSERT_TRUE(testutil::WaitUntil(
            [&] { return link.sim.Requests("setOperationImported").size() >= marcadas; }));
        auto cuerpo = link.Reply(c.peticion + ".OK");
        EXPECT_TRUE(Contains(cuerpo, "<ImporteTransaccion>1003</ImporteTransaccion>")) << cuerpo;
        EXPECT_TRUE(Contains(cuerpo, "<RedondeoCambio>false</RedondeoCambio>")) << cuerpo;
        EXPECT_TRUE(Contains(cuerpo, "<ImporteRedondeado>0</ImporteRedondeado>"));
        std::vector<std::string> apuntes;
        for (const auto& f : link.OutFiles())
            if (f.front() == 'P' || f.front() == 'G') apuntes.push_back(f);
        ASSERT_EQ(apuntes, std::vector<std::string>{"P20260315143005.cd"});
        EXPECT_TRUE(Contains(link.Reply(apuntes[0]), "<ImportePagado>3</ImportePagado>"));
        EXPECT_EQ(link.OutFiles().count(c.peticion + ".KO"), 0u);
    }
}

TEST_F(Worker, SettlementWithNativeAmountsAndShortChange) {
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    config.SetUsarRespuestasNativasWS(true);
    link.sim.Control("change", {{"limit", 950}});
    link.sim.Control("customer", {{"pays", 2000}});
    std::atomic<int32_t> noDisponible{-1};
    eventos.OnShowCambioNoDisponible = [&](int32_t importe) { noDisponible = importe; };
    platform::ScopeExit parar([&] { trabajador.Stop(); });
    Arrancar();
    link.Request("V1.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_TRUE(testutil::WaitUntil([&] { return noDisponible == 50; }));
    std::string h;
    for (const auto& f : link.OutFiles())
        if (f.front() == 'H') h = f;
    ASSERT_FALSE(h.empty());
    EXPECT_TRUE(Contains(
        link.Reply(h),
        "<CambioNoDisponibleResponse>  <Importe>50</Importe></CambioNoDisponibleResponse>"));
    EXPECT_TRUE(
        Contains(link.Reply("V1.OK"),
                 "<ImporteCobrado>2000</ImporteCobrado>  <ImporteCambio>1000</ImporteCambio>"));
}

TEST_F(Worker, AStoppedWorkerLeavesTheSaleForRecovery) {
    link.sim.Control("mode", {{"mode", "normal"}});
    Arrancar();
    link.Request("V1.txt", "700");
    for (int i = 0; i < 300 && link.sim.Requests("askOperation").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    trabajador.Stop();
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "V1.OK"));
    EXPECT_EQ(testutil::RequestInProgress(link.In()), "V1.txt");
    link.sim.Control("insert", {{"amount", 700}});
    TBLThreadFiles segundo(Opciones(link));
    segundo.SetConfig(config);
    segundo.Start();
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    segundo.Stop();
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
}

// A TLS refusal is written when it starts and its end when the device is reached again, once
// each however many calls fail in between.
TEST_F(Worker, ATlsRefusalIsLoggedWhenItStartsAndWhenItEnds) {
    Vistos lineas;
    platform::SetDiagnosticSink([&](std::string_view l) { lineas.push_back(std::string(l)); });
    platform::ScopeExit restaurar([] { platform::SetDiagnosticSink({}); });
    config.SetHuellaDispositivo(std::string(43, 'A') + "=");
    Arrancar();
    for (const char* venta : {"V1", "V2"}) {
        link.Request(std::string(venta) + ".txt", "1000");
        ASSERT_TRUE(link.WaitFor(std::string(venta) + ".KO"));
    }
    config.SetHuellaDispositivo(link.sim.Pin());
    link.Request("V3.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V3.OK"));
    auto cuenta = [&](const std::string& parte) {
        auto todas = lineas.Todo();
        return std::count_if(todas.begin(), todas.end(),
                             [&](const std::string& l) { return Contains(l, parte); });
    };
    EXPECT_EQ(cuenta("Conexión con el dispositivo rechazada: La clave pública del dispositivo no "
                     "coincide con la configurada (HUELLADISPOSITIVO)"),
              1);
    EXPECT_EQ(cuenta("Conexión con el dispositivo establecida de nuevo"), 1);
}

// The cancel file is acted on as it appears: with the watcher looking only once an hour, a
// cancel dropped during a sale still ends it.
TEST_F(Worker, ACancelFileEndsTheSaleAsItAppears) {
    link.sim.Control("mode", {{"mode", "normal"}});
    auto o = Opciones(link);
    o.IntervaloCancelacion = std::chrono::hours(1);
    TBLThreadFiles vigilado(std::move(o));
    vigilado.SetConfig(config);
    vigilado.Start();
    link.Request("V1.txt", "700");
    ASSERT_TRUE(
        testutil::WaitUntil([&] { return !link.sim.Requests("acknowledgeOperationId").empty(); }));
    link.Request("Cancel.txt", "");
    ASSERT_TRUE(link.WaitFor("V1.KO"));
    EXPECT_EQ(link.sim.Requests("finishOperation").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(link.In() / "Cancel.txt"));
    vigilado.Stop();
}

namespace {

// A worker whose device calls give up after a second and whose lost starts are looked for
// briefly, so that a device answering late is quick to try.
class WorkerSlowDevice : public Worker {
  protected:
    TBLThreadFiles& Lento() {
        auto o = Opciones(link);
        o.LimitesLlamada.receiveTimeout = std::chrono::seconds(1);
        o.LimitesLlamada.totalTimeout = std::chrono::seconds(1);
        o.Pausas.InicioPerdido = std::chrono::seconds(4);
        o.Pausas.SondeoInicioPerdido = std::chrono::milliseconds(50);
        o.Pausas.OperacionDesconocida = std::chrono::milliseconds(200);
        o.Pausas.Maxima = std::chrono::milliseconds(50);
        lento = std::make_unique<TBLThreadFiles>(std::move(o));
        lento->SetConfig(config);
        lento->Start();
        return *lento;
    }
    ~WorkerSlowDevice() override {
        if (lento) lento->Stop();
    }
    size_t Operaciones() { return link.sim.State()["operations"].size(); }
    void Fallo(const std::string& operacion, json fallo) {
        fallo["operation"] = operacion;
        link.sim.Control("faults", fallo);
    }
    std::unique_ptr<TBLThreadFiles> lento;
};

}  // namespace

// A start the device took but answered after the call gave up, or whose acknowledgement was
// lost, makes one operation on the machine and one reply: the link looks for what it started
// instead of starting again.
TEST_F(WorkerSlowDevice, OneRequestMakesAtMostOneOperation) {
    struct Caso {
        std::string peticion, contenido, operacion;
        json fallo;
        int32_t tipo;
    };
    const std::vector<Caso> casos{
        {"P1.txt", "500", "startOperation", {{"kind", "late"}, {"ms", 2500}}, 3},
        {"V1.txt", "1000", "startOperation", {{"kind", "late"}, {"ms", 2500}}, 4},
        {"P2.txt", "500", "acknowledgeOperationId", {{"kind", "http500"}}, 3},
        {"V2.txt", "1000", "acknowledgeOperationId", {{"kind", "close"}}, 4},
    };
    Lento();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peticion);
        size_t antes = Operaciones();
        Fallo(c.operacion, c.fallo);
        link.Request(c.peticion, c.contenido);
        std::string base = c.peticion.substr(0, c.peticion.find('.'));
        ASSERT_TRUE(link.WaitFor(base + ".OK", std::chrono::seconds(30)));
        auto estado = link.sim.State();
        ASSERT_EQ(estado["operations"].size(), antes + 1) << estado["operations"].dump();
        const auto& op = estado["operations"].back();
        EXPECT_EQ(op["type"], c.tipo);
        EXPECT_EQ(op["state"], "F");
        EXPECT_TRUE(testutil::WaitUntil(
            [&] { return link.sim.State()["operations"].back()["imported"] == true; }));
    }
}

// A start whose answer never comes, and no operation of it on the machine: the request is
// answered KO once the look for it is over, and the next one runs.
TEST_F(WorkerSlowDevice, ALostStartWithNothingOnTheMachineIsAnsweredKO) {
    Lento();
    Fallo("startOperation", {{"kind", "close"}});
    link.Request("V1.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V1.KO", std::chrono::seconds(30)));
    EXPECT_TRUE(Contains(link.Reply("V1.KO"),
                         "<MensajeError>El dispositivo no ha respondido al "
                         "inicio de la operación</MensajeError>"));
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 1u);
    EXPECT_EQ(Operaciones(), 0u);
    link.Request("V2.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V2.OK", std::chrono::seconds(30)));
}

// A device that answers a start with another operation's id (an earlier sale of this till,
// another till's operation): the request is answered KO, never OK with that operation's
// amounts, and the earlier sale's reply is left as it was.
TEST_F(WorkerSlowDevice, AnOperationThatIsNotTheRequestsIsNeverAnsweredOK) {
    Lento();
    link.Request("V1.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V1.OK", std::chrono::seconds(30)));
    const std::string v1 = link.Reply("V1.OK");
    const int propia = link.sim.State()["operations"].back()["operationid"];
    link.sim.Control("running", {{"type", 4}, {"total", 2500}, {"posid", "OTRA"}});
    const int ajena = link.sim.State()["operations"].back()["operationid"];
    link.sim.Control("finish-operation");
    for (int id : {propia, ajena}) {
        SCOPED_TRACE(id);
        for (const auto& f : link.OutFiles())
            if (f.rfind("V2.", 0) == 0) std::filesystem::remove(link.Out() / f);
        Fallo("startOperation", {{"kind", "otherData"}, {"data", std::to_string(id)}});
        link.Request("V2.txt", "2500");
        ASSERT_TRUE(link.WaitFor("V2.KO", std::chrono::seconds(30)));
        auto ko = link.Reply("V2.KO");
        EXPECT_TRUE(Contains(ko, "La operación del dispositivo no corresponde a la petición"))
            << ko;
        EXPECT_FALSE(std::filesystem::exists(link.Out() / "V2.OK"));
        EXPECT_EQ(link.Reply("V1.OK"), v1);
    }
}

// An operation the device says it does not know, by state "I" or by refusing to tell of it,
// ends KO "La operación no existe" and does not hold the queue.
TEST_F(WorkerSlowDevice, AnOperationTheDeviceDoesNotKnowEndsAndFreesTheQueue) {
    Lento();
    const std::vector<json> fallos{
        {{"kind", "stateI"}, {"times", -1}},
        {{"kind", "code"}, {"code", -1}, {"data", "No existe"}, {"times", -1}}};
    int n = 0;
    for (const auto& fallo : fallos) {
        SCOPED_TRACE(fallo.dump());
        std::string base = "V" + std::to_string(++n);
        Fallo("askOperation", fallo);
        link.Request(base + ".txt", "1000");
        ASSERT_TRUE(link.WaitFor(base + ".KO", std::chrono::seconds(30)));
        EXPECT_TRUE(Contains(link.Reply(base + ".KO"), "La operación no existe"));
        link.sim.Control("reset");  // the fault answers for ever otherwise
    }
    link.Request("V9.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V9.OK", std::chrono::seconds(30)));
}

// A poll of a closing that gets no answer (an HTTP error, a connection closed, a call that
// times out) is made again until the device tells how the batch stands: the closing ends
// answered with its batch, and the next sale runs. An answer that refuses to tell ends it KO.
TEST_F(WorkerSlowDevice, AClosingPollWithNoAnswerIsMadeAgainAndARefusalEndsIt) {
    Lento();
    struct Caso {
        json fallo;
        bool ok;
    };
    const std::vector<Caso> casos{
        {{{"kind", "http500"}}, true},
        {{{"kind", "close"}}, true},
        {{{"kind", "delay"}, {"ms", 2500}}, true},
        {{{"kind", "code"}, {"code", -1}, {"data", "Lote no disponible"}}, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fallo.dump());
        const std::string z = "Z" + std::to_string(++n), v = "V" + std::to_string(n);
        const size_t sondeos = link.sim.Requests("askBatch").size();
        Fallo("askBatch", c.fallo);
        link.Request(z + ".txt", "");
        ASSERT_TRUE(link.WaitFor(z + (c.ok ? ".OK" : ".KO"), std::chrono::seconds(30)));
        const std::string respuesta = link.Reply(z + (c.ok ? ".OK" : ".KO"));
        if (c.ok) {
            EXPECT_EQ(link.sim.Requests("askBatch").size(), sondeos + 2);
            EXPECT_TRUE(Contains(respuesta, "<MensajeError></MensajeError>")) << respuesta;
        } else {
            EXPECT_EQ(link.sim.Requests("askBatch").size(), sondeos + 1);
            EXPECT_TRUE(Contains(
                respuesta,
                "<MensajeError>No se ha podido consultar el estado del cierre</MensajeError>"))
                << respuesta;
            link.sim.Control("finish-batch");  // the operator ends it on the machine
        }
        link.Request(v + ".txt", "100");
        ASSERT_TRUE(link.WaitFor(v + ".OK", std::chrono::seconds(30)));
    }
    auto estado = link.sim.State();  // kept: the loop reads into it
    ASSERT_EQ(estado["batches"].size(), casos.size());
    for (const auto& lote : estado["batches"]) EXPECT_EQ(lote["status"], "F") << lote;
}
