// The device client against the simulator over real HTTPS.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/exchange/OperationRunner.h"
#include "tests/SimProcess.h"

using nlohmann::json;
using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;
using testutil::SimProcess;

namespace {

// Fixture that starts one simulator process per test and wires a client and a runner to it.
// Members are built in declaration order, so dir exists before config reads its path, and sim is
// running before the constructor asks it for Host(). Each test changes eventos, pausas, detener or
// moneda, then calls Ejecutor(), which reads them at that moment.
class Cliente : public ::testing::Test {
  protected:
    // The arguments go to the simulator process unchanged. The empty default runs it in its own
    // default mode, while ClienteInstantaneo passes "--mode instant".
    explicit Cliente(std::vector<std::string> args = {})
        : sim(std::move(args)), config(platform::SettingsStore(dir / "cfg.ini")) {
        // Host() gives "address:port", so every URL the client builds points at this test's own
        // simulator.
        config.SetIP(sim.Host());
        config.SetCredenciales("admin", "admin");
        // The requests folder must exist before any run: OnRegistrar saves the in-progress record
        // under it, and ASaleFromStartToEnd reads it back from in/EnCurso/EnCurso.txt.
        config.SetDirPeticiones((dir / "in").string());
        std::filesystem::create_directories(dir / "in");
        config.SetNombreTerminal("TILL1");
        // Later config changes, such as the wrong password in ConnectionTestAndReachability, are
        // expected to reach this client without calling SetConfig again.
        cliente.SetConfig(config);
        // Polling every millisecond and capping pauses at 20 ms keeps the runner's waits on the
        // simulator short. A test that needs a particular wait sets another field of pausas.
        pausas.Sondeo = std::chrono::milliseconds(1);
        pausas.Maxima = std::chrono::milliseconds(20);
        // The record is written as the worker writes it; `acksAlRegistrar` shows it came first.
        eventos.OnRegistrar = [this](const TBEOperacionTavorix& op) {
            // Records how many acknowledgements the simulator had seen when the id was registered.
            // A sale expects 0 here, which proves the record was written before the
            // acknowledgement. The initial 99 shows that the hook never ran.
            acksAlRegistrar = Count("acknowledgeOperationId");
            op.SaveEnCurso(config.DirPeticiones());
        };
    }
    // A runner on this client with the events and pauses set so far.
    OperationRunner Ejecutor() {
        // A fresh runner on each call, so settings changed between calls (stop test, pauses,
        // events) are the ones it gets.
        OperationRunner ejecutor(cliente, config, eventos, pausas, detener);
        // moneda stays empty unless CargarMoneda ran first. Tests that follow an operation's
        // pieces call CargarMoneda before Ejecutor.
        ejecutor.SetMoneda(moneda);
        return ejecutor;
    }
    void CargarMoneda() {
        // ASSERT_TRUE inside a void helper returns only from this helper, not from the calling
        // test, which then goes on with moneda empty.
        auto principal = cliente.LoadPiezasMonedaPrincipal();
        ASSERT_TRUE(principal) << principal.Error().Texto;
        moneda = principal->Piezas;
    }
    // Adds the operation name to the fault and posts it to the simulator's "faults" control. For
    // example, Fault("doTest", {{"kind","empty"},{"times",9}}) sends
    // {"kind":"empty","operation":"doTest","times":9}.
    void Fault(const std::string& op, json f) {
        f["operation"] = op;
        sim.Control("faults", f);
    }
    // Counts the simulator's recorded requests for one operation name. Counts build up through a
    // test and, as the tests expect, start over after sim.Control("reset").
    size_t Count(const std::string& op) { return sim.Requests(op).size(); }
    // Uses the teAutomaticaPrimerPlano execution type and also sets EnPrimerPlano. The amount
    // passes through as given, negatives included, as with EveryKindName's Pay of -500.
    TBEOperacionTavorix Op(T tipo, int32_t importe) {
        auto op = TBEOperacionTavorix(tipo, TTipoEjecucion::teAutomaticaPrimerPlano, importe);
        op.EnPrimerPlano = true;
        return op;
    }

    testutil::TempDir dir;
    SimProcess sim;
    TRegWinTavorix5 config;
    TBLHttpClientTavorix cliente;
    OperationEvents eventos;
    OperationPauses pausas;
    std::function<bool()> detener;
    std::vector<TPieceCurrency> moneda;
    size_t acksAlRegistrar = 99;
};

// Pieces as "valuexunits/type" and levels as "valuexunits/type recycler+cassette", in order.
std::string Piezas(const std::vector<TBEPiezaTavorix>& piezas) {
    // Builds "valuexunits/type" entries joined by single spaces. The type is Ordinal(p.Tipo),
    // which the expectations read as 0 for a coin and 1 for a bill; one 2000 bill gives
    // "2000x1/1".
    std::string t;
    for (const auto& p : piezas)
        t += (t.empty() ? "" : " ") + std::to_string(p.Valor) + "x" + std::to_string(p.Cantidad) +
             "/" + std::to_string(Ordinal(p.Tipo));
    return t;
}
// Appends the recycler and cassette levels after the piece. "2000x26/1 21+5" means 26 units of the
// 2000 bill, 21 in the recycler and 5 in the cassette.
std::string Nivel(const TBEPiezaTavorix& p) {
    return Piezas({p}) + " " + std::to_string(p.NivelReciclador) + "+" +
           std::to_string(p.NivelCassette);
}

// Same fixture, with the simulator in its instant mode.
class ClienteInstantaneo : public Cliente {
  protected:
    ClienteInstantaneo() : Cliente({"--mode", "instant"}) {}
};

}  // namespace

// Checks the connection test and reachability in four steps: good credentials, a wrong password,
// each injected fault, and finally no address at all.
TEST_F(Cliente, ConnectionTestAndReachability) {
    EXPECT_TRUE(cliente.DoTest());
    EXPECT_TRUE(cliente.ServiceCDRunning());

    config.SetPassword("wrong");
    auto r = cliente.DoTest();
    // A wrong password comes back as a refusal with code -1 and its text, and ServiceCDRunning
    // passes that same text on.
    EXPECT_EQ(r.Error(), (TErrorDispositivo{-1, "Usuario o contraseña incorrectos"}));
    sim.Requests();
    auto conectado = cliente.ServiceCDRunning();
    ASSERT_FALSE(conectado);
    EXPECT_EQ(conectado.Error().Texto, "Usuario o contraseña incorrectos");
    // Restores the password so the fault cases below fail only because of their fault.
    config.SetPassword("admin");

    struct Caso {
        std::string fallo;
        std::string texto;
    };
    // No fault here carries "times". The successful DoTest after the loop shows the last fault did
    // not outlast its call. "close" has no fixed text, so it only needs a non-empty one.
    for (const auto& c : std::vector<Caso>{{"http500", "HTTP Error: 500"},
                                           {"empty", "Sin conexión"},
                                           {"invalidJson", "Invalid json: {\"code\":1,\"data\":"},
                                           {"close", ""}}) {
        Fault("doTest", {{"kind", c.fallo}});
        auto t = cliente.DoTest();
        EXPECT_TRUE(t.SinRespuesta()) << c.fallo;
        if (!c.texto.empty()) {
            EXPECT_EQ(t.Error().Texto, c.texto) << c.fallo;
        }
        EXPECT_FALSE(t.Error().Texto.empty()) << c.fallo;
    }
    EXPECT_TRUE(cliente.DoTest());  // and the connection recovers

    // With an empty address no request can leave, so the result is "no answer".
    config.SetIP("");
    EXPECT_TRUE(cliente.DoTest().SinRespuesta());
    conectado = cliente.ServiceCDRunning();
    ASSERT_FALSE(conectado);
    // The trailing space is the empty address appended to the text. With an address it reads "Sin
    // conexión " plus the host, as ServiceRunningTriesTenTimes shows.
    EXPECT_EQ(conectado.Error().Texto, "Sin conexión ");
}

// ServiceCDRunning calls doTest up to ten times. Nine failures and a success take 10 requests. Ten
// failures give up after 10 more, 20 in total.
TEST_F(Cliente, ServiceRunningTriesTenTimes) {
    Fault("doTest", {{"kind", "empty"}, {"times", 9}});
    EXPECT_TRUE(cliente.ServiceCDRunning());
    EXPECT_EQ(Count("doTest"), 10u);
    Fault("doTest", {{"kind", "empty"}, {"times", 10}});
    auto conectado = cliente.ServiceCDRunning();
    ASSERT_FALSE(conectado);
    EXPECT_EQ(conectado.Error().Texto, "Sin conexión " + sim.Host());
    EXPECT_EQ(Count("doTest"), 20u);
}

// Credentials full of URL-special characters must reach the device intact and appear
// percent-encoded in the web URLs.
TEST_F(Cliente, InsertedValuesArePercentEncoded) {
    // The forty '1's fill every permission position, as PermissionsByPosition reads them.
    sim.Control("users", json::array({{{"Name", "caja 1&x=2"},
                                       {"Password", "p&ss#w=rd+%"},
                                       {"Permissions", std::string(40, '1')}}}));
    config.SetCredenciales("caja 1&x=2", "p&ss#w=rd+%");
    EXPECT_TRUE(cliente.DoTest());
    auto r = sim.Requests("doTest");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["params"]["name"], "caja 1&x=2");
    EXPECT_EQ(r[0]["params"]["password"], "p&ss#w=rd+%");
    // Only the two credential parameters go with doTest.
    EXPECT_EQ(r[0]["params"].size(), 2u);
    // Worked encoding: space is %20, & %26, = %3D, # %23, + %2B and % %25, so "caja 1&x=2" becomes
    // caja%201%26x%3D2.
    EXPECT_EQ(cliente.UrlDescarga(7, true),
              "https://" + sim.Host() +
                  "/Tavorix3Web/index.html#/unload/7/"
                  "true?username=caja%201%26x%3D2&password=p%26ss%23w%3Drd%2B%25");
    // The session query used by the menu URLs: the encoded credentials plus posid, taken from the
    // terminal name.
    const std::string sesion =
        "?username=caja%201%26x%3D2&password=p%26ss%23w%3Drd%2B%25&posid=TILL1";
    const std::string web = "https://" + sim.Host() + "/Tavorix3Web/";
    EXPECT_EQ(cliente.UrlMenu(), web + "index.html#/menu" + sesion);
    EXPECT_EQ(cliente.UrlAjusteNiveles(), web + "index.html#/leveladjust" + sesion);
    // The diagnosis and splash URLs have no "index.html", and the login and splash URLs carry no
    // session. The expectations pin these shapes as they are.
    EXPECT_EQ(cliente.UrlDiagnosis(), web + "#/diagnosis/true" + sesion);
    EXPECT_EQ(cliente.UrlLogin(), web + "index.html#/login");
    EXPECT_EQ(cliente.UrlSplashAjuste(), web + "#/splash");
}

// A full sale: load the currency, run Sell for 1250, let the simulated customer insert 2000, then
// check events, amounts, pieces, levels, requests and the in-progress record.
TEST_F(Cliente, ASaleFromStartToEnd) {
    auto principal = cliente.LoadPiezasMonedaPrincipal();
    ASSERT_TRUE(principal);
    // The main currency has 14 pieces, coins first (Tipo 0) and bills last (Tipo 1). The levels
    // checked later keep this same order.
    EXPECT_EQ(principal->Id, "EUR");
    ASSERT_EQ(principal->Piezas.size(), 14u);
    EXPECT_EQ(principal->Piezas.front().Tipo, 0);
    EXPECT_EQ(principal->Piezas.back().Tipo, 1);
    moneda = principal->Piezas;

    std::vector<std::string> vistos;
    // Each event is logged as one line, so the whole sequence can be compared at once.
    eventos.OnShowProgress = [&](const std::string& url, bool fg, bool parciales, bool estados) {
        vistos.push_back("show " + url + (fg ? " fg" : "") + (parciales ? " parciales" : "") +
                         (estados ? " estados" : ""));
    };
    eventos.OnShowProgressOperation = [&](int32_t total, int32_t in, int32_t, int32_t, int32_t) {
        // Consecutive progress calls collapse into one "progress" entry, so the log does not
        // depend on how many polls the run made.
        if (vistos.back().rfind("progress", 0) != 0) vistos.push_back("progress");
        EXPECT_EQ(total, 1250);
        // Inserting while the progress still shows nothing in makes the simulated customer pay
        // 2000 against the 1250 total.
        if (in == 0) sim.Control("insert", {{"amount", 2000}});
    };
    eventos.OnHideProgress = [&](const std::string& url, bool fg) {
        vistos.push_back("hide " + url + (fg ? " fg" : ""));
    };
    auto op = Op(T::toVenta, 1250);
    // The associated request file V9.txt. Its full name is what the in-progress record must hold.
    op.FicheroAsociado = std::make_shared<TBEFicheroTavorix>("V9", "txt", dir / "in",
                                                             std::filesystem::file_time_type{});
    auto ejecutor = Ejecutor();
    ejecutor.SendOperacion("Sell", op);

    const std::string splash = "https://" + sim.Host() + "/Tavorix3Web/index.html#/splash/true";
    // Expects one show with the foreground, partial and state flags, progress in between, and one
    // hide of the same splash URL.
    EXPECT_EQ(vistos, (std::vector<std::string>{"show " + splash + " fg parciales estados",
                                                "progress", "hide " + splash + " fg"}));
    EXPECT_EQ(op.Response.Resultado, RO::roOK) << op.Response.MensajeError;
    EXPECT_EQ(op.Response.ImporteIn, 2000);
    // Out is negative: 2000 in against 1250 leaves 750 paid back, written -750.
    EXPECT_EQ(op.Response.ImporteOut, -750);
    EXPECT_GT(op.OperationId, 0);
    // A 2000 bill in; 750 back as 500 + 200 + 50, coins listed first as the device lists them.
    ASSERT_TRUE(op.Response.PiezasOperacion);
    EXPECT_EQ(Piezas(op.Response.PiezasOperacion->Entradas), "2000x1/1");
    EXPECT_EQ(Piezas(op.Response.PiezasOperacion->Salidas), "50x1/0 200x1/0 500x1/1");
    ASSERT_TRUE(op.Response.NivelesOperacion);
    const auto& niveles = *op.Response.NivelesOperacion;
    ASSERT_EQ(niveles.size(), 14u);  // every denomination, in the currency's order
    // The first level is the 1 coin: 50 units, all 50 in the recycler and none in the cassette.
    EXPECT_EQ(Nivel(niveles.front()), "1x50/0 50+0");
    auto billete2000 = std::find_if(niveles.begin(), niveles.end(), [](const TBEPiezaTavorix& p) {
        return p.Valor == 2000 && p.Tipo == TTipoPiezaTavorix::tpBillete;
    });
    ASSERT_NE(billete2000, niveles.end());
    EXPECT_EQ(Nivel(*billete2000), "2000x26/1 21+5");
    // The start request carries type "4" for a sale, the amount as a string inside a JSON text,
    // and the terminal name as posid.
    auto start = sim.Requests("startOperation");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["params"]["type"], "4");
    EXPECT_EQ(start[0]["params"]["parameters"], R"({"amount":"1250"})");
    EXPECT_EQ(start[0]["params"]["posid"], "TILL1");
    EXPECT_EQ(Count("acknowledgeOperationId"), 1u);
    EXPECT_EQ(acksAlRegistrar, 0u);  // the id was recorded before it was acknowledged
    // The record written by OnRegistrar, read back from disk. It must name the request file and
    // hold the same operation id.
    auto registro = TRegistroEnCurso::Leer(testutil::ReadFile(dir / "in/EnCurso/EnCurso.txt"), "");
    ASSERT_TRUE(registro);
    EXPECT_EQ(registro->NombreCompleto(), "V9.txt");
    EXPECT_EQ(registro->OperationId, op.OperationId);
    // Marked imported by the owner once the reply is out, not by the run itself.
    EXPECT_EQ(Count("setOperationImported"), 0u);
    // Resuelta is true here, unlike the unknown operation in FollowUpOfOddAnswers that is not to
    // be marked. Marking this one leaves nothing pending.
    EXPECT_TRUE(ejecutor.Resuelta());
    EXPECT_EQ(ejecutor.MarcarImportada(op.OperationId), TMarcado::Marcada);
    EXPECT_TRUE(cliente.GetTransactionsFromTavorix()->empty());
}

// With the early answer enabled, the customer pays 2000 for 1000. Three bill-state-11 answers keep
// the change in progress. The early answer must come exactly once and no sooner than one second
// after the run begins.
TEST_F(ClienteInstantaneo, TheEarlySaleAnswerComesOnceAfterOnePause) {
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    sim.Control("customer", {{"pays", 2000}});
    sim.Control("faults", {{"operation", "askOperation"},
                           {"kind", "billState11"},
                           {"times", 3}});  // change still being paid
    CargarMoneda();
    std::vector<int32_t> anticipadas;
    auto inicio = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration cuando{};
    eventos.OnGenerarRespuestaVentaAnticipada = [&](const TVentaPagada& v) {
        cuando = std::chrono::steady_clock::now() - inicio;
        // Each call adds four figures: amount, rounded amount, money in and rounded value. A
        // second call would add four more and fail the comparison below, which is how "once" is
        // checked.
        anticipadas.insert(anticipadas.end(), {v.ImporteOperacion, v.ImporteOperacionRedondeado,
                                               v.ImporteIn, v.ValorRedondeado});
        EXPECT_EQ(Piezas(v.Piezas.Entradas), "2000x1/1");
        EXPECT_EQ(v.Niveles.size(), 14u);
    };
    auto op = Op(T::toVenta, 1000);
    Ejecutor().SendOperacion("Sell", op);
    EXPECT_EQ(anticipadas, (std::vector<int32_t>{1000, 1000, 2000, 0}));
    EXPECT_GE(cuando, std::chrono::milliseconds(1000));
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
}

// Here the machine itself pays out the change at 600 ms per piece, so the early answer must come
// while the sale is still under way.
TEST_F(Cliente, TheMachinesOwnPayoutGivesTheEarlySaleAnswer) {
    // No fault: the machine keeps the sale running while it pays the change out.
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    sim.Control("customer", {{"pays", 2000}});
    sim.Control("payout", {{"step_ms", 600}});  // 7.50 back in three pieces: 1.8 s
    CargarMoneda();
    std::vector<int32_t> anticipadas;
    bool pagandoCambio = false;
    eventos.OnGenerarRespuestaVentaAnticipada = [&](const TVentaPagada& v) {
        anticipadas.insert(anticipadas.end(), {v.ImporteOperacion, v.ImporteOperacionRedondeado,
                                               v.ImporteIn, v.ValorRedondeado});
        // A separate HTTPS client reads the simulator's state from inside the callback. At that
        // instant the first operation must still be paying out and in state "E".
        testutil::HttpsClient control;
        auto estado = control.Request(sim.Base() + "/control/state").Json();
        pagandoCambio = estado["operations"][0]["paying_out"] == true &&
                        estado["operations"][0]["state"] == "E";
    };
    auto op = Op(T::toVenta, 1250);
    Ejecutor().SendOperacion("Sell", op);
    // The same four figures as in the instant case, for a 1250 sale paid with 2000.
    EXPECT_EQ(anticipadas, (std::vector<int32_t>{1250, 1250, 2000, 0}));
    EXPECT_TRUE(pagandoCambio) << "the early answer came after the machine had finished";
    EXPECT_EQ(op.Response.Resultado, RO::roOK) << op.Response.MensajeError;
    EXPECT_EQ(op.Response.ImporteOut, -750);
}

// A closing in instant mode: checks the net amount out and that only withdrawn pieces remain in
// the lists.
TEST_F(ClienteInstantaneo, AClosingThatTransfersAndWithdrawsIsNetted) {
    // The instant machine's closing moves the recyclers' excess (10 of each recycled piece)
    // into the cassettes and then empties them: the transfer nets away, the withdrawal stays.
    CargarMoneda();
    auto op = Op(T::toCierre, 0);
    Ejecutor().SendOperacion("closingCash", op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteOut, 10 * 388 + 15 * 8500 + 2 * 30000);
    ASSERT_TRUE(op.Response.PiezasOperacion);
    // With the transfer netted away, nothing counts as coming in.
    EXPECT_TRUE(op.Response.PiezasOperacion->Entradas.empty())
        << Piezas(op.Response.PiezasOperacion->Entradas);
    // Padded with spaces so each pattern matches a whole entry: " 1x10/0 " cannot match inside
    // "1x100/0" or "11x10/0".
    const std::string salidas = " " + Piezas(op.Response.PiezasOperacion->Salidas) + " ";
    for (const char* pieza : {" 1x10/0 ", " 500x15/1 ", " 20000x2/1 "})
        EXPECT_NE(salidas.find(pieza), std::string::npos) << pieza << salidas;
}

// Each way startOperation can fail, with the text shown, how many starts were sent, and one
// diagnosis shown per failure.
TEST_F(Cliente, StartFailuresAndTheirTexts) {
    struct Caso {
        json fallo;
        std::string texto;
        size_t inicios;
    };
    // Codes -2 to -5 map to fixed texts, while -7 shows the device's own data text. The two
    // no-answer cases end with kTextoInicioSinRespuesta after a single start.
    for (const auto& c : std::vector<Caso>{
             {{{"kind", "code"}, {"code", -2}, {"data", "x"}},
              "No se ha podido ejecutar la operación. Otra se encuentra activa",
              1},
             {{{"kind", "code"}, {"code", -3}, {"data", "x"}}, "Importe incorrecto", 1},
             {{{"kind", "code"}, {"code", -4}, {"data", "x"}}, "El usuario no tiene permiso", 1},
             {{{"kind", "code"}, {"code", -5}, {"data", "x"}},
              "Se ha superado el importe de pago",
              1},
             {{{"kind", "code"}, {"code", -7}, {"data", "Caja bloqueada"}}, "Caja bloqueada", 1},
             // Sent but not answered: never sent again, and nothing of it found on the machine.
             {{{"kind", "empty"}, {"times", 4}}, kTextoInicioSinRespuesta, 1},
             {{{"kind", "http500"}, {"times", 4}}, kTextoInicioSinRespuesta, 1},
         }) {
        // Reset before each case so request counts and faults start from nothing.
        sim.Control("reset");
        // Shortens the wait spent looking for a start that went unanswered.
        pausas.InicioPerdido = std::chrono::milliseconds(200);
        Fault("startOperation", c.fallo);
        int diagnosticos = 0;
        // Reassigned each round so it counts into this round's diagnosticos, not into the previous
        // round's variable, which has gone out of scope.
        eventos.OnShowDiagnosis = [&] { ++diagnosticos; };
        auto op = Op(T::toPago, 500);
        Ejecutor().SendOperacion("Pay", op);
        SCOPED_TRACE(c.fallo.dump());
        EXPECT_EQ(op.Response.Resultado, RO::roKO);
        EXPECT_EQ(op.Response.MensajeError, c.texto);
        EXPECT_EQ(Count("startOperation"), c.inicios);
        EXPECT_EQ(diagnosticos, 1);
    }
    // A refused acknowledgement of a payment that runs: acknowledged again and followed to its
    // end, never started a second time.
    sim.Control("reset");
    // Four refusals are armed for the acknowledgement, yet the run must still end OK with one
    // start and two acknowledgement requests.
    Fault("acknowledgeOperationId", {{"kind", "code"}, {"code", -1}, {"data", "no"}, {"times", 4}});
    auto pago = Op(T::toPago, 100);
    Ejecutor().SendOperacion("Pay", pago);
    EXPECT_EQ(pago.Response.Resultado, RO::roOK) << pago.Response.MensajeError;
    EXPECT_EQ(Count("startOperation"), 1u);
    EXPECT_EQ(Count("acknowledgeOperationId"), 2u);
}

// Every operation name the runner accepts, mapped to the device's type and parameters. Unknown
// names and wrong case are refused before anything is sent.
TEST_F(ClienteInstantaneo, EveryKindName) {
    CargarMoneda();
    struct Caso {
        std::string nombre;
        T tipo;
        int32_t importe;
        RO resultado;
        std::string tipoDispositivo, parametros, mensaje;
    };
    // Pay for -500 sends amount "500", so the sign does not reach the device. Kinds without an
    // amount send empty parameters.
    const std::vector<Caso> casos{
        {"Sell", T::toVenta, 0, RO::roOK, "4", R"({"amount":"0"})", ""},
        {"Pay", T::toPago, -500, RO::roOK, "3", R"({"amount":"500"})", ""},
        {"ChangeManual", T::toCambioManual, 0, RO::roOK, "18", "", ""},
        {"ChangeAutomatic", T::toCambioAutomatico, 0, RO::roOK, "19", "", ""},
        {"Load", T::toCarga, 0, RO::roOK, "1", "", ""},
        {"WithdrawCassetteBills", T::toRetirarCassette, 0, RO::roOK, "10", "", ""},
        {"Charge", T::toIngreso, 0, RO::roOK, "16", "", ""},
        {"ChargeByAmount", T::toIngresoImporte, 700, RO::roOK, "17", R"({"amount":"700"})", ""},
        {"Unload", T::toRetirada, 0, RO::roOK, "2", "", ""},
        {"TransferBills", T::toTraspasarACassette, 0, RO::roOK, "8", "", ""},
        {"Frobnicate", T::toVenta, 0, RO::roKO, "", "", "Not Implemented"},
        {"sell", T::toVenta, 0, RO::roKO, "", "", "Not Implemented"},
    };
    for (const auto& c : casos) {
        // Reset so each case sees only its own startOperation.
        sim.Control("reset");
        auto op = Op(c.tipo, c.importe);
        Ejecutor().SendOperacion(c.nombre, op);
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(op.Response.Resultado, c.resultado) << op.Response.MensajeError;
        EXPECT_EQ(op.Response.MensajeError, c.mensaje);
        auto start = sim.Requests("startOperation");
        // A name refused with "Not Implemented" must not have sent a start.
        if (c.tipoDispositivo.empty()) {
            EXPECT_TRUE(start.empty());
            continue;
        }
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0]["params"]["type"], c.tipoDispositivo);
        EXPECT_EQ(start[0]["params"]["parameters"], c.parametros);
    }
    sim.Control("reset");
    // An unload's progress URL holds its operation id and the session credentials.
    auto descarga = Op(T::toRetirada, 0);
    Ejecutor().SendOperacion("Unload", descarga);
    EXPECT_EQ(descarga.UrlProgreso, "https://" + sim.Host() + "/Tavorix3Web/index.html#/unload/" +
                                        std::to_string(descarga.OperationId) +
                                        "/true?username=admin&password=admin");
    // A 700 payment ends with a positive 700 out, unlike the negative change of a sale.
    auto pago = Op(T::toPago, 700);
    Ejecutor().SendOperacion("Pay", pago);
    EXPECT_EQ(pago.Response.ImporteOut, 700);
}

// Refusals decided before a start: a cassette withdrawal the user does not confirm, a device
// reporting an error, a diagnosis without answer, and a payment by pieces that is not available.
TEST_F(Cliente, RefusalsBeforeAnythingStarts) {
    int diagnosticos = 0;
    eventos.OnShowDiagnosis = [&] { ++diagnosticos; };
    auto casete = Op(T::toRetirarCassette, 0);
    // With no OnAskCaseteCoins set, the withdrawal is cancelled, just as when the handler answers
    // no.
    Ejecutor().SendOperacion("WithdrawCassetteCoins", casete);
    EXPECT_EQ(casete.Response.MensajeError, "Operación cancelada");
    eventos.OnAskCaseteCoins = [] { return false; };  // "No"
    Ejecutor().SendOperacion("WithdrawCassetteCoins", casete);
    EXPECT_EQ(casete.Response.MensajeError, "Operación cancelada");
    // Each of the two refusals sent one diagnosis request and nothing else.
    auto todas = sim.Requests();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0]["operation"], "getDiagnosis");
    EXPECT_EQ(todas[1]["operation"], "getDiagnosis");

    sim.Control("diagnosis", {{"WithError", true}});
    auto venta = Op(T::toVenta, 100);
    Ejecutor().SendOperacion("Sell", venta);
    EXPECT_EQ(venta.Response.Resultado, RO::roKO);
    EXPECT_EQ(venta.Response.MensajeError, "Tavorix no operativo");
    EXPECT_EQ(diagnosticos, 1);
    sim.Control("diagnosis", {{"WithError", false}});
    Fault("getDiagnosis", {{"kind", "http500"}});
    Ejecutor().SendOperacion("Sell", venta);  // a diagnosis without answer: not operative
    EXPECT_EQ(venta.Response.MensajeError, "Tavorix no operativo");
    EXPECT_EQ(diagnosticos, 2);
    std::string mensaje;
    EXPECT_FALSE(Ejecutor().SendOperacionPagoPorDenominacion(
        R"({"pay":[{"t":"B","d":"20000","q":"1"}]})", mensaje));
    EXPECT_EQ(mensaje, "Pago no disponible");
    // None of the refusals above sent a startOperation.
    EXPECT_TRUE(sim.Requests("startOperation").empty());
}

// Payment by pieces: the "pay" list is rewritten for the device, with "t":"C" becoming isBillete
// "false", "d" becoming valor and "q" becoming nivel.
TEST_F(Cliente, PaymentByPiecesRunsAsPayDenomination) {
    std::string mensaje;
    EXPECT_TRUE(Ejecutor().SendOperacionPagoPorDenominacion(
        R"({"pay":[{"t":"C","d":"200","q":"2"}]})", mensaje))
        << mensaje;
    auto start = sim.Requests("startOperation");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["params"]["parameters"],
              R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})");
    // haveLevels receives the same text that the start then carries.
    EXPECT_EQ(sim.Requests("haveLevels")[0]["params"]["levels"], start[0]["params"]["parameters"]);
}

// Closing by batch: a second thread plays the operator and finishes the batch once progress is on
// screen. A refused startBatch follows.
TEST_F(Cliente, ClosingByBatch) {
    CargarMoneda();
    // Atomic because the operator thread reads it while the callback sets it.
    std::atomic<bool> mostrado{false};
    eventos.OnShowProgress = [&](const std::string& url, bool, bool parciales, bool estados) {
        EXPECT_NE(url.find("/Tavorix3Web/#/closingcash?username=admin&password=admin&batchid="),
                  std::string::npos);
        EXPECT_FALSE(parciales || estados);
        mostrado = true;
    };
    std::thread operador([&] {
        while (!mostrado) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sim.Control("finish-batch");
    });
    auto op = Op(T::toCierre, 0);
    Ejecutor().SendOperacion("closingCash", op);
    operador.join();
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteIn, 0);
    // 5 × 8500 + 2 × 30000 = 102500, the same total the levels query reports as in.
    EXPECT_EQ(op.Response.ImporteOut, 5 * (500 + 1000 + 2000 + 5000) + 2 * (10000 + 20000));
    // A batch closing carries no operation id, so it stays at -1.
    EXPECT_EQ(op.OperationId, -1);
    ASSERT_TRUE(op.Response.PiezasOperacion);
    // The list of out pieces starts with five 500 bills.
    EXPECT_EQ(Piezas(op.Response.PiezasOperacion->Salidas).substr(0, 7), "500x5/1");
    EXPECT_GT(Count("askBatch"), 1u);

    sim.Control("reset");
    Fault("startBatch", {{"kind", "code"}, {"code", -4}, {"data", "x"}});
    auto rechazado = Op(T::toCierre, 0);
    Ejecutor().SendOperacion("closingCash", rechazado);
    EXPECT_EQ(rechazado.Response.Resultado, RO::roKO);
    EXPECT_EQ(rechazado.Response.MensajeError, "El usuario no tiene permiso");
    EXPECT_EQ(Count("startBatch"), 1u);
}

// Covers the levels query, a refused and a malformed levels answer, the missing-load query,
// whether pieces can be paid, and a malformed currency answer.
TEST_F(Cliente, LevelsAndMissingLoad) {
    auto op = Op(T::toTotalNivelPorPieza, 0);
    Ejecutor().SendOperacion("AskLevels", op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    ASSERT_EQ(op.Response.Piezas.size(), 14u);
    // In the currency's order, index 7 is the 200 coin and index 8 has 25 units.
    EXPECT_EQ(op.Response.Piezas[7].Valor, 200);
    EXPECT_EQ(op.Response.Piezas[7].Tipo, TTipoPiezaTavorix::tpMoneda);
    EXPECT_EQ(op.Response.Piezas[8].Cantidad, 25);
    EXPECT_EQ(op.Response.ImporteIn, 5 * (500 + 1000 + 2000 + 5000) + 2 * (10000 + 20000));
    // No diagnosis is asked, since the levels query starts no operation.
    EXPECT_TRUE(sim.Requests("getDiagnosis").empty());  // the levels query starts nothing
    Fault("askActualLevel", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    Ejecutor().SendOperacion("AskLevels", op);
    EXPECT_EQ(op.Response.Resultado, RO::roKO);
    // On a refusal, the device's data text becomes the message.
    EXPECT_EQ(op.Response.MensajeError, "x");
    Fault("askActualLevel", {{"kind", "wrongType"}});
    EXPECT_TRUE(cliente.LoadNivelesActuales().SinRespuesta());

    // With nothing missing the result is an empty text, not an error.
    EXPECT_EQ(*cliente.GetJSONPiezasCargaFaltante(), "");
    // Worked figures: 40 − 38 = 2 coins of 200 and 10 − 9 = 1 bill of 1000 go into the list, while
    // the 5 piece at 0 of 0 adds nothing.
    sim.Control("levels",
                json::array({{{"value", 200}, {"recycler", 38}, {"deposit", 40}},
                             {{"value", 1000}, {"bill", true}, {"recycler", 9}, {"deposit", 10}},
                             {{"value", 5}, {"recycler", 0}, {"deposit", 0}}}));
    EXPECT_EQ(*cliente.GetJSONPiezasCargaFaltante(),
              R"({"pay":[{"t":"C","d":"200","q":"2"},{"t":"B","d":"1000","q":"1"}]})");
    // Setting only the 200 coin to 40 still leaves the 1000 bill short by one, as the expectation
    // shows.
    sim.Control("levels", json::array({{{"value", 200}, {"recycler", 40}}}));
    EXPECT_EQ(*cliente.GetJSONPiezasCargaFaltante(), R"({"pay":[{"t":"B","d":"1000","q":"1"}]})");
    Fault("getMainCurrency", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    // The missing-load query depends on the main currency, so a refused getMainCurrency comes back
    // as its error.
    EXPECT_EQ(cliente.GetJSONPiezasCargaFaltante().Error(), (TErrorDispositivo{-1, "x"}));
    EXPECT_TRUE(*cliente.GetIsPosiblePagarPiezas(
        R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})"));
    Fault("getPiecesCurrency", {{"kind", "wrongType"}});
    EXPECT_TRUE(cliente.LoadPiezasMonedaPrincipal().SinRespuesta());
}

// Permissions are a string read by position: a single '1' at index 38 allows only the closing
// kind.
TEST_F(Cliente, PermissionsByPosition) {
    std::string soloCierre(40, '0');
    soloCierre[38] = '1';
    sim.Control("users",
                json::array({{{"Name", "admin"}, {"Password", "admin"}},
                             {{"Name", "cierre"}, {"Password", "c"}, {"Permissions", soloCierre}},
                             {{"Name", "corto"}, {"Password", "c"}, {"Permissions", "111"}}}));
    // Every kind is checked: only toCierre is allowed, and the user is found each time.
    for (int i = 0; i < kNumTiposOperacion; ++i) {
        auto tipo = static_cast<T>(i);
        bool existe = false;
        EXPECT_EQ(cliente.UsuarioTienePermiso("cierre", "c", tipo, false, existe),
                  tipo == T::toCierre)
            << i;
        EXPECT_TRUE(existe);
    }
    // Starts true so the call must be seen to clear it on a wrong password.
    bool existe = true;
    EXPECT_FALSE(cliente.UsuarioTienePermiso("cierre", "wrong", T::toCierre, false, existe));
    EXPECT_FALSE(existe);
    // A three-character permission string allows no sale, though the user exists.
    EXPECT_FALSE(cliente.UsuarioTienePermiso("corto", "c", T::toVenta, false, existe));
    EXPECT_TRUE(existe);
    // admin has no permission string. With the fourth argument true the cassette withdrawal is
    // allowed; with false a discrepancy is not.
    EXPECT_TRUE(cliente.UsuarioTienePermiso("admin", "admin", T::toRetirarCassette, true, existe));
    EXPECT_FALSE(cliente.UsuarioTienePermiso("admin", "admin", T::toDescuadre, false, existe));
    // A login fault answered with code 1 grants nothing, while the user still counts as found.
    Fault("login", {{"kind", "code"}, {"code", 1}, {"data", ""}});
    EXPECT_FALSE(cliente.UsuarioTienePermiso("admin", "admin", T::toVenta, false, existe));
    EXPECT_TRUE(existe);

    // The list holds all three users in the order they were set.
    auto usuarios = cliente.DoGetUserList();
    ASSERT_TRUE(usuarios);
    EXPECT_EQ(usuarios->size(), 3u);
    EXPECT_EQ((*usuarios)[1].Name, "cierre");
}

// Device parameters: the version and rounding preference, a malformed answer, then the value sent
// for rounding in payment.
TEST_F(Cliente, DeviceParameters) {
    auto servicio = cliente.LoadConfigService();
    ASSERT_TRUE(servicio);
    EXPECT_EQ(servicio->Version, "3.4.2-sim");
    EXPECT_TRUE(servicio->RedondeoFavorCliente);
    // redondeoFaltaMonedasBeneficiado set to 2 turns RedondeoFavorCliente off, as the expectation
    // shows.
    sim.Control("params", {{"redondeoFaltaMonedasBeneficiado", 2}, {"versionSistema", "9"}});
    servicio = cliente.LoadConfigService();
    ASSERT_TRUE(servicio);
    EXPECT_FALSE(servicio->RedondeoFavorCliente);
    Fault("getTavorixParams", {{"kind", "wrongType"}});
    EXPECT_TRUE(cliente.LoadConfigService().SinRespuesta());

    // The refused call produced two setTavorixParam requests, and the second carries "0" for true.
    Fault("setTavorixParam", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    (void)cliente.SetParametroRedondeoEnPago(true);  // refused: the call is what is looked at
    auto r = sim.Requests("setTavorixParam");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]["params"]["value"], "0");
    (void)cliente.SetParametroRedondeoEnPago(false);
    EXPECT_EQ(sim.Requests("setTavorixParam").size(), 3u);
    EXPECT_EQ(sim.Requests("setTavorixParam")[2]["params"]["value"], "1");
}

// Device alerts, given as (Source, Type) pairs, become operator actions and severities. The cases
// show three alerts giving one message and some pairs giving no message at all.
TEST_F(Cliente, AlertsBecomeOperatorMessages) {
    using A = TAccionAlerta;
    using S = TTipoAlerta;
    struct Caso {
        json alertas;
        std::vector<std::pair<A, S>> esperado;
    };
    const std::string kCasete =
        "SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL "
        "CASETE DE MONEDAS";
    for (const auto& c : std::vector<Caso>{
             {json::array(), {}},
             {json::array({{{"Source", 1}, {"Type", 2}},
                           {{"Source", 1}, {"Type", 2}},
                           {{"Source", 2}, {"Type", 2}}}),
              {{A::taCargar, S::taAviso}}},
             {json::array({{{"Source", 3}, {"Type", 0}}, {{"Source", 1}, {"Type", 0}}}),
              {{A::taRetirarCaseteMonedas, S::taProhibido}, {A::taCargar, S::taAtencion}}},
             {json::array({{{"Source", 5}, {"Type", 5}}, {{"Source", 2}, {"Type", 0}}}),
              {{A::taRetirarMonedas, S::taAtencion}, {A::taCargar, S::taAtencion}}},
             {json::array({{{"Source", 3}, {"Type", 5}},
                           {{"Source", 6}, {"Type", 0}},
                           {{"Source", 1}, {"Type", 3}}}),
              {}},
             {json::array({{{"Source", 4}, {"Type", 3}},
                           {{"Source", 2}, {"Type", 1}},
                           {{"Source", 4}, {"Type", 0}}}),
              {{A::taRetirarCaseteBilletes, S::taAtencion},
               {A::taRetirarCaseteBilletes, S::taProhibido},
               {A::taCargar, S::taProhibido}}},
         }) {
        sim.Control("alerts", c.alertas);
        auto lista = cliente.GetAlerts();
        ASSERT_TRUE(lista);
        std::vector<std::pair<A, S>> obtenido;
        for (const auto& a : *lista) obtenido.emplace_back(a.Accion, a.Tipo);
        EXPECT_EQ(obtenido, c.esperado) << c.alertas.dump();
    }
    sim.Control("alerts", json::array({{{"Source", 3}, {"Type", 0}},
                                       {{"Source", 5}, {"Type", 5}},
                                       {{"Source", 1}, {"Type", 1}}}));
    // The texts come in the order of the alerts they were made from.
    auto lista = *cliente.GetAlerts();
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Mensaje, kCasete);
    EXPECT_EQ(lista[1].Mensaje, "NIVELES DE MONEDAS DESCOMPENSADOS");
    EXPECT_EQ(lista[2].Mensaje, "MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES");
    // Every fault kind makes GetAlerts fail rather than return a list.
    for (const char* fallo : {"http500", "empty", "invalidJson", "wrongType", "close"}) {
        Fault("getAlerts", {{"kind", fallo}});
        EXPECT_FALSE(cliente.GetAlerts()) << fallo;
    }
}

// Pending operations with and without manual ones, marking them imported, and the print reports.
TEST_F(Cliente, PendingOperationsAndReports) {
    // Two pending operations: a sale from this terminal and a manual load. By default only the
    // first is listed.
    sim.Control("pending", {{"type", 4}, {"total", 500}, {"totalin", 500}, {"posid", "TILL1"}});
    sim.Control("pending", {{"type", 1}, {"totalin", 2000}, {"manual", true}});
    auto ids = *cliente.GetTransactionsFromTavorix();
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(sim.Requests("askPendingOperations")[0]["params"]["importManualOperations"], "false");
    config.SetImportarOperacionesManuales(true);
    ids = *cliente.GetTransactionsFromTavorix();
    ASSERT_EQ(ids.size(), 2u);
    // The terminal name goes with the query as "terminal".
    EXPECT_EQ(sim.Requests("askPendingOperations")[1]["params"]["importManualOperations"], "true");
    EXPECT_EQ(sim.Requests("askPendingOperations")[1]["params"]["terminal"], "TILL1");
    // ids[1] is the manual load: type 1, 2000 in, state "F".
    auto info = cliente.GetInfoOperation(ids[1]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Tipo, 1);
    EXPECT_EQ(info->ImporteIn, 2000);
    EXPECT_EQ(info->State, "F");

    // A refusal is repeated a few times, then given up; no answer returns at once, for the
    // worker to repeat in a later cycle.
    Fault("setOperationImported", {{"kind", "code"}, {"code", 0}, {"data", "x"}, {"times", 3}});
    // Three refusals, then a success: 4 requests and Marcada.
    EXPECT_EQ(Ejecutor().MarcarImportada(ids[0]), TMarcado::Marcada);
    EXPECT_EQ(Count("setOperationImported"), 4u);
    Fault("setOperationImported", {{"kind", "http500"}});
    // One request and no further tries: SinRespuesta.
    EXPECT_EQ(Ejecutor().MarcarImportada(ids[1]), TMarcado::SinRespuesta);
    EXPECT_EQ(Count("setOperationImported"), 5u);
    Fault("setOperationImported", {{"kind", "code"}, {"code", -1}, {"data", "x"}, {"times", 5}});
    // Five refusals take 5 requests, 10 in total, then Rechazada, so a refusal is tried at most
    // five times.
    EXPECT_EQ(Ejecutor().MarcarImportada(ids[1]), TMarcado::Rechazada);
    EXPECT_EQ(Count("setOperationImported"), 10u);
    // The rejected operation stays pending.
    EXPECT_EQ(cliente.GetTransactionsFromTavorix()->size(), 1u);

    sim.Control("reports",
                json::array({{{"ReportType", 35}, {"PosId", "TILL1"}, {"Contents", "a\nb"}},
                             {{"ReportType", 1}, {"PosId", "TILL1"}, {"Contents", "c"}},
                             {{"ReportType", 1000}, {"PosId", ""}, {"Contents", "d"}}}));
    // All three reports come back whatever their type or PosId, and the query sends
    // gettavorixreports "1".
    auto informes = *cliente.GetImpresionesFromTavorix();
    ASSERT_EQ(informes.size(), 3u);
    EXPECT_EQ(sim.Requests("getPendingPrintReports")[0]["params"]["gettavorixreports"], "1");
    EXPECT_EQ(informes[0].Contents, "a\nb");
    EXPECT_EQ(informes[2].ReportType, 1000);
    for (const auto& r : informes) EXPECT_TRUE(cliente.MarkReportAsPrinted(r.ReportId));
    EXPECT_EQ(Count("markReportAsPrinted"), 3u);
    // An unknown report id is refused, and after the three marks no report is left.
    EXPECT_FALSE(cliente.MarkReportAsPrinted(999));
    EXPECT_TRUE(cliente.GetImpresionesFromTavorix()->empty());
}

// Odd answers to askOperation during and after a rounded sale.
TEST_F(Cliente, FollowUpOfOddAnswers) {
    // Step 5 rounds the 1003 sale to 1000, which the customer pays.
    sim.Control("rounding", {{"step", 5}});
    sim.Control("customer", {{"pays", 1000}});
    auto inicio = cliente.StartOperacion(4, R"({"amount":"1003"})");
    ASSERT_TRUE(inicio) << inicio.Error().Texto;
    int id = *inicio;
    // A null rounding reads as 0, and so does the coin validator state.
    Fault("askOperation", {{"kind", "roundNull"}});
    auto info = cliente.GetInfoOperation(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ValorRedondeado, 0);
    EXPECT_EQ(info->EstadoValidadorMonedas, 0);
    // Each of these faults makes the read fail.
    for (const char* fallo : {"wrongType", "invalidJson", "empty", "http500"}) {
        Fault("askOperation", {{"kind", fallo}});
        EXPECT_FALSE(cliente.GetInfoOperation(id)) << fallo;
    }
    // "I" (unknown) answers for less than the bound, then the finished operation: it is read
    // and judged (a restarting device forgets its operations for a while).
    Fault("askOperation", {{"kind", "stateI"}, {"times", 30}});
    // The faults are expected to apply in the order given: 30 unknown states, 3 empty answers, 2
    // bill states 11, then the real finished answer.
    Fault("askOperation", {{"kind", "empty"}, {"times", 3}});
    Fault("askOperation", {{"kind", "billState11"}, {"times", 2}});
    auto op = Op(T::toVenta, 1003);
    op.OperationId = id;
    Ejecutor().EsperarFinOperacion(op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    // Worked: 1003 rounded at step 5 is 1000, paid in full. The 3 left over is the rounding, -3,
    // in the customer's favour.
    EXPECT_EQ(op.Response.ImporteIn, 1003);  // rounded down and the rounded amount paid
    EXPECT_TRUE(op.Response.CambioRedondeado);
    EXPECT_TRUE(op.Response.RedondeadoFavorCliente);
    EXPECT_EQ(op.Response.ImporteRedondeado, -3);
    // 1 roundNull read + 4 failed reads + 30 + 3 + 2 follow-up faults + 1 final answer = 41
    // requests.
    EXPECT_EQ(Count("askOperation"), 1u + 4u + 30u + 3u + 2u + 1u);

    auto fantasma = Op(T::toVenta, 100);
    fantasma.OperationId = 424242;
    // The runner waits at least this long on an unknown id before declaring it missing, which the
    // elapsed time checks.
    pausas.OperacionDesconocida = std::chrono::milliseconds(300);
    auto ejecutor = Ejecutor();
    auto antes = std::chrono::steady_clock::now();
    ejecutor.GetStateOperation(fantasma.OperationId, fantasma);
    EXPECT_GE(std::chrono::steady_clock::now() - antes, pausas.OperacionDesconocida);
    EXPECT_EQ(fantasma.Response.Resultado, RO::roKO);
    EXPECT_EQ(fantasma.Response.MensajeError, "La operación no existe");
    EXPECT_FALSE(ejecutor.Resuelta());  // not to be marked: the import brings it if it exists
}

// Asks which operation is running, finishes it, and checks what finish answers afterwards.
TEST_F(Cliente, ExecutingOperationAndFinishing) {
    // -1 when nothing is running.
    EXPECT_EQ(*cliente.AskOperationExecuting(), -1);
    int id = *cliente.StartOperacion(4, R"({"amount":"800"})");
    EXPECT_EQ(*cliente.AskOperationExecuting(), id);
    EXPECT_TRUE(Ejecutor().EsperarOperacionEnEjecucion(id));
    // Finish sends type "3". A second finish of the same operation is refused, and the operation
    // reads as canceled.
    EXPECT_TRUE(cliente.FinishOperation(id));
    EXPECT_EQ(sim.Requests("finishOperation")[0]["params"]["type"], "3");
    EXPECT_FALSE(cliente.FinishOperation(id));
    auto info = cliente.GetInfoOperation(id);
    EXPECT_TRUE(info->Canceled);
    auto tarde = std::chrono::steady_clock::now();
    // With 5 ms pauses the ten answers take well under two seconds.
    pausas.Ejecucion = std::chrono::milliseconds(5);
    EXPECT_FALSE(Ejecutor().EsperarOperacionEnEjecucion(id));  // finished: ten other answers
    EXPECT_LT(std::chrono::steady_clock::now() - tarde, std::chrono::seconds(2));
    Fault("finishOperation", {{"kind", "http500"}});
    // A finish without answer carries kSinRespuesta and the HTTP status text.
    EXPECT_EQ(cliente.FinishOperation(id).Error(),
              (TErrorDispositivo{kSinRespuesta, "HTTP Error: 500"}));
    // Both come back false with the sale already finished.
    EXPECT_FALSE(cliente.FinishRunningBatch());
    EXPECT_FALSE(cliente.FinishPosOperations());
}

// A stop raised during EsperarFinOperacion ends it with EDetenido and leaves the result undefined.
TEST_F(Cliente, AStopRequestEndsTheWaitsWithoutAnswer) {
    int id = *cliente.StartOperacion(4, R"({"amount":"800"})");
    std::atomic<bool> parar{false};
    // Set before Ejecutor() is called, so the runner is built with this stop test.
    detener = [&] { return parar.load(); };
    auto op = Op(T::toVenta, 800);
    op.OperationId = id;
    // Raises the stop after 100 ms, while the runner is still waiting on the operation.
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        parar = true;
    });
    EXPECT_THROW(Ejecutor().EsperarFinOperacion(op), EDetenido);
    t.join();
    EXPECT_EQ(op.Response.Resultado, RO::roNoDefinido);
}

// TLS: one connection serves 200 calls, and a pinned key must match.
TEST(ClienteTls, OneHandshakeForAWholeRunAndAPinnedKey) {
    SimProcess sim({"--mode", "instant"});
    testutil::TempDir dir;
    TRegWinTavorix5 config(platform::SettingsStore(dir / "cfg.ini"));
    config.SetIP(sim.Host());
    config.SetCredenciales("admin", "admin");
    TBLHttpClientTavorix cliente;
    cliente.SetConfig(config);
    long antes = sim.Handshakes();
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(cliente.DoTest());
    // Two handshakes for 200 calls means the one connection was kept open and reused.
    EXPECT_EQ(sim.Handshakes() - antes, 2);  // this client's, plus the one that read the count

    config.SetHuellaDispositivo(sim.Pin());
    TBLHttpClientTavorix fijado;
    fijado.SetConfig(config);
    EXPECT_TRUE(fijado.DoTest());
    // A pin different from the simulator's makes the call end without answer, with "no coincide"
    // in its text.
    config.SetHuellaDispositivo("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    TBLHttpClientTavorix otro;
    otro.SetConfig(config);
    auto r = otro.DoTest();
    EXPECT_TRUE(r.SinRespuesta());
    EXPECT_NE(r.Error().Texto.find("no coincide"), std::string::npos) << r.Error().Texto;
}

// A simulator offering only older TLS: the client refuses it by default and accepts it once the
// config allows it.
TEST(ClienteTls, LegacyTlsOnlyWhenAllowed) {
    SimProcess sim({"--legacy-tls"});
    testutil::TempDir dir;
    TRegWinTavorix5 config(platform::SettingsStore(dir / "cfg.ini"));
    config.SetIP(sim.Host());
    config.SetCredenciales("admin", "admin");
    TBLHttpClientTavorix moderno;
    moderno.SetConfig(config);
    EXPECT_TRUE(moderno.DoTest().SinRespuesta());  // TLS 1.2 and 1.3 only by default
    // A new client is built after this change.
    config.SetPermitirTlsAntiguo(true);
    TBLHttpClientTavorix antiguo;
    antiguo.SetConfig(config);
    EXPECT_TRUE(antiguo.DoTest());
}
