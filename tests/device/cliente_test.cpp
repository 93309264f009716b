// The device client against the simulator over real HTTPS.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "link/device/BL_HttpClientTavorix.h"
#include "tests/SimProcess.h"

using nlohmann::json;
using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;
using testutil::SimProcess;

namespace {

class Cliente : public ::testing::Test {
  protected:
    explicit Cliente(std::vector<std::string> args = {})
        : sim(std::move(args)), config(platform::SettingsStore(dir / "cfg.ini")) {
        config.SetIP(sim.Host());
        config.SetCredenciales("admin", "admin");
        config.SetDirPeticiones((dir / "in").string());
        config.SetNombreTerminal("TILL1");
        cliente.SetConfig(config);
        cliente.PausaSondeo = std::chrono::milliseconds(1);
        cliente.PausaMaxima = std::chrono::milliseconds(20);
    }
    void Fault(const std::string& op, json f) {
        f["operation"] = op;
        sim.Control("faults", f);
    }
    size_t Count(const std::string& op) { return sim.Requests(op).size(); }
    TBEOperacionTavorix Op(T tipo, int32_t importe) {
        auto op = TBEOperacionTavorix(tipo, TTipoEjecucion::teAutomaticaPrimerPlano, importe);
        op.EnPrimerPlano = true;
        return op;
    }

    testutil::TempDir dir;
    SimProcess sim;
    TRegWinTavorix5 config;
    TBLHttpClientTavorix cliente;
};

class ClienteInstantaneo : public Cliente {
  protected:
    ClienteInstantaneo() : Cliente({"--mode", "instant"}) {}
};

}  // namespace

TEST_F(Cliente, ConnectionTestAndReachability) {
    EXPECT_EQ(cliente.DoTest().code, 0);
    std::string error;
    EXPECT_TRUE(cliente.ServiceCDRunning(error));
    EXPECT_EQ(error, "");

    config.SetPassword("wrong");
    auto r = cliente.DoTest();
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.descError, "Usuario o contraseña incorrectos");
    sim.Requests();
    EXPECT_FALSE(cliente.ServiceCDRunning(error));
    EXPECT_EQ(error, "Usuario o contraseña incorrectos");
    config.SetPassword("admin");

    struct Caso {
        std::string fallo;
        int32_t code;
        std::string texto;
    };
    for (const auto& c :
         std::vector<Caso>{{"http500", -1, "HTTP Error: 500"},
                           {"empty", -1, "Sin conexión"},
                           {"invalidJson", -1, "Invalid json: {\"code\":1,\"data\":"},
                           {"close", -1, ""}}) {
        Fault("doTest", {{"kind", c.fallo}});
        auto t = cliente.DoTest();
        EXPECT_EQ(t.code, c.code) << c.fallo;
        if (!c.texto.empty()) {
            EXPECT_EQ(t.descError, c.texto) << c.fallo;
        }
        EXPECT_FALSE(t.descError.empty()) << c.fallo;
    }
    EXPECT_EQ(cliente.DoTest().code, 0);  // and the connection recovers

    config.SetIP("");
    EXPECT_EQ(cliente.DoTest().code, -1);
    EXPECT_FALSE(cliente.ServiceCDRunning(error));
    EXPECT_EQ(error, "Sin conexión ");
}

TEST_F(Cliente, ServiceRunningTriesTenTimes) {
    Fault("doTest", {{"kind", "empty"}, {"times", 9}});
    std::string error;
    EXPECT_TRUE(cliente.ServiceCDRunning(error));
    EXPECT_EQ(Count("doTest"), 10u);
    Fault("doTest", {{"kind", "empty"}, {"times", 10}});
    EXPECT_FALSE(cliente.ServiceCDRunning(error));
    EXPECT_EQ(error, "Sin conexión " + sim.Host());
    EXPECT_EQ(Count("doTest"), 20u);
}

TEST_F(Cliente, InsertedValuesArePercentEncoded) {
    sim.Control("users", json::array({{{"Name", "caja 1&x=2"},
                                       {"Password", "p&ss#w=rd+%"},
                                       {"Permissions", std::string(40, '1')}}}));
    config.SetCredenciales("caja 1&x=2", "p&ss#w=rd+%");
    EXPECT_EQ(cliente.DoTest().code, 0);
    auto r = sim.Requests("doTest");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["params"]["name"], "caja 1&x=2");
    EXPECT_EQ(r[0]["params"]["password"], "p&ss#w=rd+%");
    EXPECT_EQ(r[0]["params"].size(), 2u);
    EXPECT_EQ(cliente.UrlDescarga(7, true),
              "https://" + sim.Host() +
                  "/Tavorix3Web/index.html#/unload/7/"
                  "true?username=caja%201%26x%3D2&password=p%26ss%23w%3Drd%2B%25");
}

TEST_F(Cliente, ASaleFromStartToEnd) {
    std::string moneda;
    ASSERT_TRUE(cliente.LoadPiezasMonedaPrincipal(moneda));
    EXPECT_EQ(moneda, "EUR");
    ASSERT_EQ(cliente.Piezas().size(), 14u);
    EXPECT_EQ(cliente.Piezas().front().Tipo, 0);
    EXPECT_EQ(cliente.Piezas().back().Tipo, 1);

    std::vector<std::string> eventos;
    cliente.OnShowProgress = [&](const std::string& url, bool fg, bool parciales, bool estados) {
        eventos.push_back("show " + url + (fg ? " fg" : "") + (parciales ? " parciales" : "") +
                          (estados ? " estados" : ""));
    };
    cliente.OnShowProgressOperation = [&](int32_t total, int32_t in, int32_t, int32_t, int32_t) {
        if (eventos.back().rfind("progress", 0) != 0) eventos.push_back("progress");
        EXPECT_EQ(total, 1250);
        if (in == 0) sim.Control("insert", {{"amount", 2000}});
    };
    cliente.OnHideProgress = [&](const std::string& url, bool fg) {
        eventos.push_back("hide " + url + (fg ? " fg" : ""));
    };
    auto op = Op(T::toVenta, 1250);
    op.FicheroAsociado = std::make_shared<TBEFicheroTavorix>("V9", "txt", dir / "in",
                                                             std::filesystem::file_time_type{});
    cliente.SendOperacion("Sell", op);

    const std::string splash = "https://" + sim.Host() + "/Tavorix3Web/index.html#/splash/true";
    EXPECT_EQ(eventos, (std::vector<std::string>{"show " + splash + " fg parciales estados",
                                                 "progress", "hide " + splash + " fg"}));
    EXPECT_EQ(op.Response.Resultado, RO::roOK) << op.Response.MensajeError;
    EXPECT_EQ(op.Response.ImporteIn, 2000);
    EXPECT_EQ(op.Response.ImporteOut, -750);
    EXPECT_GT(op.OperationId, 0);
    // A 2000 bill in; 750 back as 500 + 200 + 50, coins listed first as the device lists them.
    EXPECT_EQ(op.Response.PiezasOperacion,
              "<Entradas><Pieza><Valor>2000</Valor><Cantidad>1</Cantidad><Tipo>1</Tipo></Pieza></"
              "Entradas>"
              "<Salidas><Pieza><Valor>50</Valor><Cantidad>1</Cantidad><Tipo>0</Tipo></Pieza>"
              "<Pieza><Valor>200</Valor><Cantidad>1</Cantidad><Tipo>0</Tipo></Pieza>"
              "<Pieza><Valor>500</Valor><Cantidad>1</Cantidad><Tipo>1</Tipo></Pieza></Salidas>");
    EXPECT_NE(
        op.Response.NivelesOperacion.find(
            "<Pieza><Valor>2000</Valor><Cantidad>26</Cantidad><NivelReciclador>21</NivelReciclador>"
            "<NivelCassette>5</NivelCassette><Tipo>1</Tipo></Pieza>"),
        std::string::npos);
    EXPECT_EQ(op.Response.NivelesOperacion.substr(0, 124),
              "<Niveles><Pieza><Valor>1</Valor><Cantidad>50</Cantidad><NivelReciclador>50</"
              "NivelReciclador><NivelCassette>0</NivelCassette>");
    auto start = sim.Requests("startOperation");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["params"]["type"], "4");
    EXPECT_EQ(start[0]["params"]["parameters"], R"({"amount":"1250"})");
    EXPECT_EQ(start[0]["params"]["posid"], "TILL1");
    EXPECT_EQ(Count("acknowledgeOperationId"), 1u);
    EXPECT_EQ(Count("setOperationImported"), 1u);
    EXPECT_EQ(testutil::ReadFile(dir / "in/EnCurso/EnCurso.txt"),
              "1\r\nV9\r\ntxt\r\n" + std::to_string(op.OperationId) + "\r\n" +
                  std::to_string(TBEOperacionTavorix::Fecha()) + "\r\n");
    std::vector<int32_t> pendientes;
    cliente.GetTransactionsFromTavorix(pendientes);
    EXPECT_TRUE(pendientes.empty());
}

TEST_F(ClienteInstantaneo, TheEarlySaleAnswerComesOnceAfterOnePause) {
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    sim.Control("customer", {{"pays", 2000}});
    sim.Control("faults", {{"operation", "askOperation"},
                           {"kind", "billState11"},
                           {"times", 3}});  // change still being paid
    std::string moneda;
    cliente.LoadPiezasMonedaPrincipal(moneda);
    std::vector<int32_t> anticipadas;
    auto inicio = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration cuando{};
    cliente.OnGenerarRespuestaVentaAnticipada = [&](int32_t importe, int32_t redondeado, int32_t in,
                                                    int32_t valor, const std::string& piezas,
                                                    const std::string& niveles) {
        cuando = std::chrono::steady_clock::now() - inicio;
        anticipadas.insert(anticipadas.end(), {importe, redondeado, in, valor});
        EXPECT_NE(piezas.find("<Entradas>"), std::string::npos);
        EXPECT_NE(niveles.find("<Niveles>"), std::string::npos);
    };
    auto op = Op(T::toVenta, 1000);
    cliente.SendOperacion("Sell", op);
    EXPECT_EQ(anticipadas, (std::vector<int32_t>{1000, 1000, 2000, 0}));
    EXPECT_GE(cuando, std::chrono::milliseconds(1000));
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
}

TEST_F(Cliente, TheMachinesOwnPayoutGivesTheEarlySaleAnswer) {
    // No fault: the machine keeps the sale running while it pays the change out.
    config.SetGenerarRespuestaVentaAlSuperarTotal(true);
    sim.Control("customer", {{"pays", 2000}});
    sim.Control("payout", {{"step_ms", 600}});  // 7.50 back in three pieces: 1.8 s
    std::string moneda;
    cliente.LoadPiezasMonedaPrincipal(moneda);
    std::vector<int32_t> anticipadas;
    bool pagandoCambio = false;
    cliente.OnGenerarRespuestaVentaAnticipada = [&](int32_t importe, int32_t redondeado, int32_t in,
                                                    int32_t valor, const std::string&,
                                                    const std::string&) {
        anticipadas.insert(anticipadas.end(), {importe, redondeado, in, valor});
        testutil::HttpsClient control;
        auto estado = control.Request(sim.Base() + "/control/state").Json();
        pagandoCambio = estado["operations"][0]["paying_out"] == true &&
                        estado["operations"][0]["state"] == "E";
    };
    auto op = Op(T::toVenta, 1250);
    cliente.SendOperacion("Sell", op);
    EXPECT_EQ(anticipadas, (std::vector<int32_t>{1250, 1250, 2000, 0}));
    EXPECT_TRUE(pagandoCambio) << "the early answer came after the machine had finished";
    EXPECT_EQ(op.Response.Resultado, RO::roOK) << op.Response.MensajeError;
    EXPECT_EQ(op.Response.ImporteOut, -750);
}

TEST_F(ClienteInstantaneo, AClosingThatTransfersAndWithdrawsIsNetted) {
    // The instant machine's closing moves the recyclers' excess (10 of each recycled piece)
    // into the cassettes and then empties them: the transfer nets away, the withdrawal stays.
    std::string moneda;
    cliente.LoadPiezasMonedaPrincipal(moneda);
    auto op = Op(T::toCierre, 0);
    cliente.SendOperacion("closingCash", op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteOut, 10 * 388 + 15 * 8500 + 2 * 30000);
    EXPECT_EQ(op.Response.PiezasOperacion.find("<Entradas><Pieza>"), std::string::npos)
        << op.Response.PiezasOperacion;
    for (const char* pieza : {"<Pieza><Valor>1</Valor><Cantidad>10</Cantidad><Tipo>0</Tipo>",
                              "<Pieza><Valor>500</Valor><Cantidad>15</Cantidad><Tipo>1</Tipo>",
                              "<Pieza><Valor>20000</Valor><Cantidad>2</Cantidad><Tipo>1</Tipo>"})
        EXPECT_NE(op.Response.PiezasOperacion.find(pieza), std::string::npos)
            << pieza << op.Response.PiezasOperacion;
}

TEST_F(Cliente, StartFailuresAndTheirTexts) {
    struct Caso {
        json fallo;
        std::string texto;
        size_t inicios;
    };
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
             {{{"kind", "empty"}, {"times", 4}}, "Sin conexión", 4},
             {{{"kind", "http500"}, {"times", 4}}, "HTTP Error: 500", 4},
         }) {
        sim.Control("reset");
        Fault("startOperation", c.fallo);
        int diagnosticos = 0;
        cliente.OnShowDiagnosis = [&] { ++diagnosticos; };
        auto op = Op(T::toPago, 500);
        cliente.SendOperacion("Pay", op);
        SCOPED_TRACE(c.fallo.dump());
        EXPECT_EQ(op.Response.Resultado, RO::roKO);
        EXPECT_EQ(op.Response.MensajeError, c.texto);
        EXPECT_EQ(Count("startOperation"), c.inicios);
        EXPECT_EQ(diagnosticos, 1);
    }
    sim.Control("reset");
    Fault("acknowledgeOperationId", {{"kind", "code"}, {"code", -1}, {"data", "no"}, {"times", 4}});
    std::string serror;
    EXPECT_EQ(cliente.StartOperacion(3, R"({"amount":"1"})", serror, 3, "TILL1"), -1);
    EXPECT_EQ(serror, "Error DoAcknowledgeOperation.Cause: no");
    EXPECT_EQ(Count("startOperation"), 4u);
}

TEST_F(ClienteInstantaneo, EveryKindName) {
    std::string moneda;
    cliente.LoadPiezasMonedaPrincipal(moneda);
    struct Caso {
        std::string nombre;
        T tipo;
        int32_t importe;
        RO resultado;
        std::string tipoDispositivo, parametros, mensaje;
    };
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
        sim.Control("reset");
        auto op = Op(c.tipo, c.importe);
        cliente.SendOperacion(c.nombre, op);
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(op.Response.Resultado, c.resultado) << op.Response.MensajeError;
        EXPECT_EQ(op.Response.MensajeError, c.mensaje);
        auto start = sim.Requests("startOperation");
        if (c.tipoDispositivo.empty()) {
            EXPECT_TRUE(start.empty());
            continue;
        }
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0]["params"]["type"], c.tipoDispositivo);
        EXPECT_EQ(start[0]["params"]["parameters"], c.parametros);
    }
    sim.Control("reset");
    auto descarga = Op(T::toRetirada, 0);
    cliente.SendOperacion("Unload", descarga);
    EXPECT_EQ(descarga.UrlProgreso, "https://" + sim.Host() + "/Tavorix3Web/index.html#/unload/" +
                                        std::to_string(descarga.OperationId) +
                                        "/true?username=admin&password=admin");
    auto pago = Op(T::toPago, 700);
    cliente.SendOperacion("Pay", pago);
    EXPECT_EQ(pago.Response.ImporteOut, 700);
}

TEST_F(Cliente, RefusalsBeforeAnythingStarts) {
    int diagnosticos = 0;
    cliente.OnShowDiagnosis = [&] { ++diagnosticos; };
    auto casete = Op(T::toRetirarCassette, 0);
    cliente.SendOperacion("WithdrawCassetteCoins", casete);
    EXPECT_EQ(casete.Response.MensajeError, "Operación cancelada");
    cliente.OnAskCaseteCoins = [](int32_t& accion) { EXPECT_EQ(accion, 0); };
    cliente.SendOperacion("WithdrawCassetteCoins", casete);
    EXPECT_EQ(casete.Response.MensajeError, "Operación cancelada");
    auto todas = sim.Requests();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0]["operation"], "getDiagnosis");
    EXPECT_EQ(todas[1]["operation"], "getDiagnosis");

    sim.Control("diagnosis", {{"WithError", true}});
    auto venta = Op(T::toVenta, 100);
    cliente.SendOperacion("Sell", venta);
    EXPECT_EQ(venta.Response.Resultado, RO::roKO);
    EXPECT_EQ(venta.Response.MensajeError, "Tavorix no operativo");
    EXPECT_EQ(diagnosticos, 1);
    sim.Control("diagnosis", {{"WithError", false}});
    Fault("getDiagnosis", {{"kind", "http500"}});
    EXPECT_THROW(cliente.SendOperacion("Sell", venta), EWebServiceError);
    std::string mensaje;
    EXPECT_FALSE(cliente.SendOperacionPagoPorDenominacion(
        R"({"pay":[{"t":"B","d":"20000","q":"1"}]})", mensaje));
    EXPECT_EQ(mensaje, "Pago no disponible");
    EXPECT_TRUE(sim.Requests("startOperation").empty());
}

TEST_F(Cliente, PaymentByPiecesRunsAsPayDenomination) {
    std::string mensaje;
    EXPECT_TRUE(cliente.SendOperacionPagoPorDenominacion(R"({"pay":[{"t":"C","d":"200","q":"2"}]})",
                                                         mensaje))
        << mensaje;
    auto start = sim.Requests("startOperation");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["params"]["parameters"],
              R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})");
    EXPECT_EQ(sim.Requests("haveLevels")[0]["params"]["levels"], start[0]["params"]["parameters"]);
}

TEST_F(Cliente, ClosingByBatch) {
    std::string moneda;
    cliente.LoadPiezasMonedaPrincipal(moneda);
    std::atomic<bool> mostrado{false};
    cliente.OnShowProgress = [&](const std::string& url, bool, bool parciales, bool estados) {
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
    cliente.SendOperacion("closingCash", op);
    operador.join();
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteIn, 0);
    EXPECT_EQ(op.Response.ImporteOut, 5 * (500 + 1000 + 2000 + 5000) + 2 * (10000 + 20000));
    EXPECT_EQ(op.OperationId, -1);
    EXPECT_NE(op.Response.PiezasOperacion.find(
                  "<Salidas><Pieza><Valor>500</Valor><Cantidad>5</Cantidad><Tipo>1</Tipo></Pieza>"),
              std::string::npos);
    EXPECT_GT(Count("askBatch"), 1u);

    sim.Control("reset");
    Fault("startBatch", {{"kind", "code"}, {"code", -4}, {"data", "x"}});
    auto rechazado = Op(T::toCierre, 0);
    cliente.SendOperacion("closingCash", rechazado);
    EXPECT_EQ(rechazado.Response.Resultado, RO::roKO);
    EXPECT_EQ(rechazado.Response.MensajeError, "El usuario no tiene permiso");
    EXPECT_EQ(Count("startBatch"), 1u);
}

TEST_F(Cliente, LevelsAndMissingLoad) {
    auto op = Op(T::toTotalNivelPorPieza, 0);
    cliente.SendOperacion("AskLevels", op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    ASSERT_EQ(op.Response.Piezas.size(), 14u);
    EXPECT_EQ(op.Response.Piezas[7].Valor, 200);
    EXPECT_EQ(op.Response.Piezas[7].Tipo, TTipoPiezaTavorix::tpMoneda);
    EXPECT_EQ(op.Response.Piezas[8].Cantidad, 25);
    EXPECT_EQ(op.Response.ImporteIn, 5 * (500 + 1000 + 2000 + 5000) + 2 * (10000 + 20000));
    EXPECT_TRUE(sim.Requests("getDiagnosis").empty());  // the levels query starts nothing
    Fault("askActualLevel", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    cliente.LoadNivelesActuales(op);
    EXPECT_EQ(op.Response.Resultado, RO::roKO);
    EXPECT_EQ(op.Response.MensajeError, "x");
    Fault("askActualLevel", {{"kind", "wrongType"}});
    EXPECT_THROW(cliente.LoadNivelesActuales(op), EWebServiceError);

    EXPECT_EQ(cliente.GetJSONPiezasCargaFaltante(), "");
    sim.Control("levels",
                json::array({{{"value", 200}, {"recycler", 38}, {"deposit", 40}},
                             {{"value", 1000}, {"bill", true}, {"recycler", 9}, {"deposit", 10}},
                             {{"value", 5}, {"recycler", 0}, {"deposit", 0}}}));
    EXPECT_EQ(cliente.GetJSONPiezasCargaFaltante(),
              R"({"pay":[{"t":"C","d":"200","q":"2"},{"t":"B","d":"1000","q":"1"}]})");
    sim.Control("levels", json::array({{{"value", 200}, {"recycler", 40}}}));
    EXPECT_EQ(cliente.GetJSONPiezasCargaFaltante(), R"({"pay":[{"t":"B","d":"1000","q":"1"}]})");
    Fault("getMainCurrency", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    EXPECT_EQ(cliente.GetJSONPiezasCargaFaltante(), "");
    EXPECT_TRUE(cliente.GetIsPosiblePagarPiezas(
        R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})"));
    Fault("getPiecesCurrency", {{"kind", "wrongType"}});
    std::string moneda;
    EXPECT_FALSE(cliente.LoadPiezasMonedaPrincipal(moneda));
    EXPECT_TRUE(cliente.Piezas().empty());
}

TEST_F(Cliente, PermissionsByPosition) {
    std::string soloCierre(40, '0');
    soloCierre[38] = '1';
    sim.Control("users",
                json::array({{{"Name", "admin"}, {"Password", "admin"}},
                             {{"Name", "cierre"}, {"Password", "c"}, {"Permissions", soloCierre}},
                             {{"Name", "corto"}, {"Password", "c"}, {"Permissions", "111"}}}));
    for (int i = 0; i < kNumTiposOperacion; ++i) {
        auto tipo = static_cast<T>(i);
        bool existe = false;
        EXPECT_EQ(cliente.UsuarioTienePermiso("cierre", "c", tipo, false, existe),
                  tipo == T::toCierre)
            << i;
        EXPECT_TRUE(existe);
    }
    bool existe = true;
    EXPECT_FALSE(cliente.UsuarioTienePermiso("cierre", "wrong", T::toCierre, false, existe));
    EXPECT_FALSE(existe);
    EXPECT_FALSE(cliente.UsuarioTienePermiso("corto", "c", T::toVenta, false, existe));
    EXPECT_TRUE(existe);
    EXPECT_TRUE(cliente.UsuarioTienePermiso("admin", "admin", T::toRetirarCassette, true, existe));
    EXPECT_FALSE(cliente.UsuarioTienePermiso("admin", "admin", T::toDescuadre, false, existe));
    Fault("login", {{"kind", "code"}, {"code", 1}, {"data", ""}});
    EXPECT_FALSE(cliente.UsuarioTienePermiso("admin", "admin", T::toVenta, false, existe));
    EXPECT_TRUE(existe);

    auto usuarios = cliente.DoGetUserList();
    ASSERT_TRUE(usuarios);
    EXPECT_EQ(usuarios->data.size(), 3u);
    EXPECT_EQ(usuarios->data[1].Name, "cierre");
}

TEST_F(Cliente, DeviceParameters) {
    TBEConfigService servicio;
    ASSERT_TRUE(cliente.LoadConfigService(servicio));
    EXPECT_EQ(servicio.Version, "3.4.2-sim");
    EXPECT_TRUE(servicio.RedondeoFavorCliente);
    sim.Control("params", {{"redondeoFaltaMonedasBeneficiado", 2}, {"versionSistema", "9"}});
    ASSERT_TRUE(cliente.LoadConfigService(servicio));
    EXPECT_FALSE(servicio.RedondeoFavorCliente);
    Fault("getTavorixParams", {{"kind", "wrongType"}});
    servicio.Version = "kept";
    EXPECT_FALSE(cliente.LoadConfigService(servicio));
    EXPECT_EQ(servicio.Version, "kept");

    Fault("setTavorixParam", {{"kind", "code"}, {"code", -1}, {"data", "x"}});
    cliente.SetParametroRedondeoEnPago(true);
    auto r = sim.Requests("setTavorixParam");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]["params"]["value"], "0");
    cliente.SetParametroRedondeoEnPago(false);
    EXPECT_EQ(sim.Requests("setTavorixParam").size(), 3u);
    EXPECT_EQ(sim.Requests("setTavorixParam")[2]["params"]["value"], "1");
}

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
        std::vector<std::pair<A, S>> obtenido;
        for (const auto& a : lista) obtenido.emplace_back(a.Accion, a.Tipo);
        EXPECT_EQ(obtenido, c.esperado) << c.alertas.dump();
    }
    sim.Control("alerts", json::array({{{"Source", 3}, {"Type", 0}},
                                       {{"Source", 5}, {"Type", 5}},
                                       {{"Source", 1}, {"Type", 1}}}));
    auto lista = cliente.GetAlerts();
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Mensaje, kCasete);
    EXPECT_EQ(lista[1].Mensaje, "NIVELES DE MONEDAS DESCOMPENSADOS");
    EXPECT_EQ(lista[2].Mensaje, "MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES");
    for (const char* fallo : {"http500", "empty", "invalidJson", "wrongType", "close"}) {
        Fault("getAlerts", {{"kind", fallo}});
        EXPECT_TRUE(cliente.GetAlerts().empty()) << fallo;
    }
}

TEST_F(Cliente, PendingOperationsAndReports) {
    sim.Control("pending", {{"type", 4}, {"total", 500}, {"totalin", 500}, {"posid", "TILL1"}});
    sim.Control("pending", {{"type", 1}, {"totalin", 2000}, {"manual", true}});
    std::vector<int32_t> ids;
    cliente.GetTransactionsFromTavorix(ids);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(sim.Requests("askPendingOperations")[0]["params"]["importManualOperations"], "false");
    config.SetImportarOperacionesManuales(true);
    cliente.GetTransactionsFromTavorix(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(sim.Requests("askPendingOperations")[1]["params"]["importManualOperations"], "true");
    EXPECT_EQ(sim.Requests("askPendingOperations")[1]["params"]["terminal"], "TILL1");
    auto info = cliente.GetInfoOperation(ids[1]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Tipo, 1);
    EXPECT_EQ(info->ImporteIn, 2000);
    EXPECT_EQ(info->State, "F");

    Fault("setOperationImported", {{"kind", "code"}, {"code", 0}, {"data", "x"}, {"times", 3}});
    cliente.SetOperationImported(ids[0]);
    EXPECT_EQ(Count("setOperationImported"), 4u);
    Fault("setOperationImported", {{"kind", "http500"}});
    cliente.SetOperationImported(ids[1]);  // an error ends it silently
    EXPECT_EQ(Count("setOperationImported"), 5u);
    cliente.GetTransactionsFromTavorix(ids);
    EXPECT_EQ(ids.size(), 1u);

    sim.Control("reports",
                json::array({{{"ReportType", 35}, {"PosId", "TILL1"}, {"Contents", "a\nb"}},
                             {{"ReportType", 1}, {"PosId", "TILL1"}, {"Contents", "c"}},
                             {{"ReportType", 1000}, {"PosId", ""}, {"Contents", "d"}}}));
    std::vector<TReportTavorix> informes;
    cliente.GetImpresionesFromTavorix(informes);
    ASSERT_EQ(informes.size(), 3u);
    EXPECT_EQ(sim.Requests("getPendingPrintReports")[0]["params"]["gettavorixreports"], "1");
    EXPECT_EQ(informes[0].Contents, "a\nb");
    EXPECT_EQ(informes[2].ReportType, 1000);
    for (const auto& r : informes) EXPECT_TRUE(cliente.MarkReportAsPrinted(r.ReportId));
    EXPECT_EQ(Count("markReportAsPrinted"), 3u);
    EXPECT_FALSE(cliente.MarkReportAsPrinted(999));
    cliente.GetImpresionesFromTavorix(informes);
    EXPECT_TRUE(informes.empty());
}

TEST_F(Cliente, FollowUpOfOddAnswers) {
    sim.Control("rounding", {{"step", 5}});
    sim.Control("customer", {{"pays", 1000}});
    std::string serror;
    int id = cliente.StartOperacion(4, R"({"amount":"1003"})", serror, 3, "TILL1");
    ASSERT_GT(id, 0) << serror;
    Fault("askOperation", {{"kind", "roundNull"}});
    auto info = cliente.GetInfoOperation(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ValorRedondeado, 0);
    EXPECT_EQ(info->EstadoValidadorMonedas, 0);
    for (const char* fallo : {"wrongType", "invalidJson", "empty", "http500"}) {
        Fault("askOperation", {{"kind", fallo}});
        EXPECT_FALSE(cliente.GetInfoOperation(id)) << fallo;
    }
    // 19 "I" answers, then the finished operation: it is read and judged.
    Fault("askOperation", {{"kind", "stateI"}, {"times", 19}});
    Fault("askOperation", {{"kind", "empty"}, {"times", 3}});
    Fault("askOperation", {{"kind", "billState11"}, {"times", 2}});
    auto op = Op(T::toVenta, 1003);
    op.OperationId = id;
    cliente.EsperarFinOperacion(op);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteIn, 1003);  // rounded down and the rounded amount paid
    EXPECT_TRUE(op.Response.CambioRedondeado);
    EXPECT_TRUE(op.Response.RedondeadoFavorCliente);
    EXPECT_EQ(op.Response.ImporteRedondeado, -3);
    EXPECT_EQ(Count("askOperation"), 1u + 4u + 19u + 3u + 2u + 1u);

    auto fantasma = Op(T::toVenta, 100);
    fantasma.OperationId = 424242;
    cliente.EsperarFinOperacion(fantasma);
    EXPECT_EQ(fantasma.Response.Resultado, RO::roKO);
    EXPECT_EQ(fantasma.Response.MensajeError, "La operación no existe");
}

TEST_F(Cliente, ExecutingOperationAndFinishing) {
    EXPECT_EQ(cliente.AskOperationExecuting(), -1);
    std::string serror;
    int id = cliente.StartOperacion(4, R"({"amount":"800"})", serror, 3, "TILL1");
    EXPECT_EQ(cliente.AskOperationExecuting(), id);
    EXPECT_TRUE(cliente.EsperarOperacionEnEjecucion(id));
    std::string s;
    EXPECT_TRUE(cliente.FinishOperation(id, s));
    EXPECT_EQ(sim.Requests("finishOperation")[0]["params"]["type"], "3");
    EXPECT_FALSE(cliente.FinishOperation(id, s));
    auto info = cliente.GetInfoOperation(id);
    EXPECT_TRUE(info->Canceled);
    auto tarde = std::chrono::steady_clock::now();
    cliente.EsperaEjecucion = std::chrono::milliseconds(5);
    EXPECT_FALSE(cliente.EsperarOperacionEnEjecucion(id));  // finished: ten other answers
    EXPECT_LT(std::chrono::steady_clock::now() - tarde, std::chrono::seconds(2));
    Fault("finishOperation", {{"kind", "http500"}});
    EXPECT_THROW(cliente.FinishOperation(id, s), EWebServiceError);
    EXPECT_FALSE(cliente.FinishRunningBatch());
    EXPECT_FALSE(cliente.FinishPosOperations(s));
}

TEST_F(Cliente, AStopRequestEndsTheWaitsWithoutAnswer) {
    std::string serror;
    int id = cliente.StartOperacion(4, R"({"amount":"800"})", serror, 3, "TILL1");
    std::atomic<bool> parar{false};
    cliente.Detener = [&] { return parar.load(); };
    auto op = Op(T::toVenta, 800);
    op.OperationId = id;
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        parar = true;
    });
    EXPECT_THROW(cliente.EsperarFinOperacion(op), EDetenido);
    t.join();
    EXPECT_EQ(op.Response.Resultado, RO::roNoDefinido);
}

TEST(ClienteTls, OneHandshakeForAWholeRunAndAPinnedKey) {
    SimProcess sim({"--mode", "instant"});
    testutil::TempDir dir;
    TRegWinTavorix5 config(platform::SettingsStore(dir / "cfg.ini"));
    config.SetIP(sim.Host());
    config.SetCredenciales("admin", "admin");
    TBLHttpClientTavorix cliente;
    cliente.SetConfig(config);
    long antes = sim.Handshakes();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(cliente.DoTest().code, 0);
    EXPECT_EQ(sim.Handshakes() - antes, 2);  // this client's, plus the one that read the count

    config.SetHuellaDispositivo(sim.Pin());
    TBLHttpClientTavorix fijado;
    fijado.SetConfig(config);
    EXPECT_EQ(fijado.DoTest().code, 0);
    config.SetHuellaDispositivo("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    TBLHttpClientTavorix otro;
    otro.SetConfig(config);
    auto r = otro.DoTest();
    EXPECT_EQ(r.code, -1);
    EXPECT_NE(r.descError.find("no coincide"), std::string::npos) << r.descError;
}

TEST(ClienteTls, LegacyTlsOnlyWhenAllowed) {
    SimProcess sim({"--legacy-tls"});
    testutil::TempDir dir;
    TRegWinTavorix5 config(platform::SettingsStore(dir / "cfg.ini"));
    config.SetIP(sim.Host());
    config.SetCredenciales("admin", "admin");
    TBLHttpClientTavorix moderno;
    moderno.SetConfig(config);
    EXPECT_EQ(moderno.DoTest().code, -1);  // TLS 1.2 and 1.3 only by default
    config.SetPermitirTlsAntiguo(true);
    TBLHttpClientTavorix antiguo;
    antiguo.SetConfig(config);
    EXPECT_EQ(antiguo.DoTest().code, 0);
}
