// The main window with its real worker against the simulator over HTTPS: every question and
// screen the worker raises, the menu, alerts, the scanner, and stopping with a question open.
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/PasswordHash.h"
#include "common/widgets/AjustesPropios.h"
#include "common/widgets/DlgAskTipoPieza.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/DlgMensaje.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "common/widgets/frm_UsuarioPassword.h"
#include "link/desktop/frm_Main.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/ui/DlgBarraAlertas.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/DlgfConfiguracion.h"
#include "link/ui/FOpcionesMenu.h"
#include "link/ui/NavegadorDispositivo.h"
#include "link/ui/VentanasDispositivo.h"
#include "link/ui/frm_CambioNoDisponible.h"
#include "platform/InterfaceLanguage.h"
#include "tests/InProgress.h"
#include "tests/SimProcess.h"
#include "tests/common/widgets/VentanasTest.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns the first visible top-level widget of type W, or nullptr; tests poll it because the
// dialogs are top-level windows that may not exist yet.
template <class W>
W* Visible() {
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (auto* buscada = qobject_cast<W*>(ventana); buscada && buscada->isVisible())
            return buscada;
    return nullptr;
}

// Spins the event loop until the condition holds or ms runs out, so timers and queued signals keep
// working while a test waits.
bool Esperar(const std::function<bool()>& condicion, int ms = 20000) {
    return QTest::qWaitFor(condicion, ms);
}

// Ends the operation running on the device, unless the device has already ended it.
void TerminarOperacion(const testutil::SimProcess& sim) {
    try {
        // The simulator reports a missing operation as a runtime_error, whose text is matched
        // below.
        sim.Control("finish-operation");
    } catch (const std::runtime_error& e) {
        // The device may have ended it on its own; any other failure is the test's.
        if (std::string(e.what()).find("no operation is running") == std::string::npos) throw;
    }
}

// The start operations the device received, by operation type.
std::vector<int> TiposIniciados(const testutil::SimProcess& sim) {
    // Each startOperation request carries params.type as text, parsed with stoi; a request without
    // a type counts as 0.
    std::vector<int> tipos;
    for (const auto& r : sim.Requests("startOperation"))
        tipos.push_back(std::stoi(r["params"].value("type", "0")));
    return tipos;
}

}  // namespace

// Each test builds its own folders, simulator and main window through Instalar and Arrancar, and
// cleanup tears them down in the reverse order, so no window, device or file outlives its test
// function.
class VentanaPrincipalTest : public QObject {
    Q_OBJECT
  private:
    // Owns the test's folders; it is reset last in cleanup, after the window and simulator that
    // use them.
    std::unique_ptr<testutil::TempDir> carpeta_;
    // The device simulator: its host goes into the settings, and tests drive and inspect it
    // through Control, State and Requests.
    std::unique_ptr<testutil::SimProcess> sim_;
    // Built by Arrancar; held by pointer so cleanup can end its worker before destroying it.
    std::unique_ptr<TfrmMain> ventana_;

    // The requests and responses folders the settings point at, both inside the test folder.
    fs::path Peticiones() const { return carpeta_->path() / "in"; }
    fs::path Respuestas() const { return carpeta_->path() / "out"; }
    // Each call gives a new store on the same path, so Arrancar and the checks see whatever
    // Instalar saved.
    platform::SettingsStore Almacen() const {
        return platform::SettingsStore(carpeta_->path() / "Tavorix5.ini");
    }

    // A device and folders, the settings pointing at them; `ajustar` changes them further.
    void Instalar(const std::function<void(TRegWinTavorix5&)>& ajustar = {}) {
        // A new folder and a new simulator for each test, so Requests lists only this test's
        // calls.
        carpeta_ = std::make_unique<testutil::TempDir>();
        sim_ = std::make_unique<testutil::SimProcess>();
        fs::create_directories(Peticiones());
        fs::create_directories(Respuestas());
        // The settings are written through a real TRegWinTavorix5 and saved, so the window reads
        // them the way it reads any settings file.
        TRegWinTavorix5 config(Almacen());
        config.SetIP(sim_->Host());
        config.SetCredenciales("admin", "admin");
        config.SetDirPeticiones(Peticiones().string());
        config.SetDirRespuestas(Respuestas().string());
        config.SetNombreTerminal("TILL1");
        config.SetArrancarMinimizado(false);
        // Runs after the values above, so a test can change any of them, for example clearing the
        // IP.
        if (ajustar) ajustar(config);
        QVERIFY(config.Save());
    }

    // Builds the window from a startup bundle: the store, the command-line arguments, and the
    // worker's log, spool folder and pending-marks file, all inside the test folder.
    void Arrancar(QStringList argumentos = {}) {
        TArranquePrincipal arranque;
        arranque.Almacen = Almacen();
        arranque.Argumentos = std::move(argumentos);
        arranque.Trabajador.Log = std::make_shared<TLogOperaciones>(carpeta_->path() / "log");
        arranque.Trabajador.CarpetaSpool = carpeta_->path() / "spool";
        arranque.Trabajador.FicheroPorMarcar = carpeta_->path() / "PorMarcar.txt";
        ventana_ = std::make_unique<TfrmMain>(std::move(arranque));
        // A window whose startup decided to end, for example after a cancelled configuration, is
        // not shown.
        if (!ventana_->DebeTerminar()) ventana_->show();
    }

    // The request is written under a temporary name beside the requests folder and then renamed
    // into it, so the file appears in the folder whole.
    void Peticion(const std::string& nombre, const std::string& contenido) {
        testutil::WriteFile(carpeta_->path() / ("tmp-" + nombre), contenido);
        fs::rename(carpeta_->path() / ("tmp-" + nombre), Peticiones() / nombre);
    }
    // True once the worker has written the named reply.
    bool Respuesta(const std::string& nombre) const { return fs::exists(Respuestas() / nombre); }

  private slots:
    // Asks the window to end and gives its worker up to five seconds; destroying the window before
    // the simulator and the folder keeps each one alive while the one before it shuts down.
    void cleanup() {
        if (ventana_) {
            ventana_->SolicitarFin();
            // A worker still busy ends with the window, whatever this wait says.
            (void)ventana_->EsperarTrabajador(std::chrono::seconds(5));
        }
        ventana_.reset();
        sim_.reset();
        carpeta_.reset();
    }

    // A sale request opens the progress window on the device's splash page, and the reply file
    // appears once the simulator takes the amount.
    void unaVentaMuestraLaPaginaDelDispositivoYTerminaConLaRespuesta() {
        Instalar();
        Arrancar();
        Peticion("V1.txt", "1000\r\n");
        QVERIFY(Esperar([] { return ProgresoOperacion() && ProgresoOperacion()->isVisible(); }));
        QVERIFY(ProgresoOperacion()->Navegador()->url().toString().contains(
            "/Tavorix3Web/index.html#/splash"));
        // Inserting exactly the sale's amount ends the operation on the device.
        sim_->Control("insert", {{"amount", 1000}});
        QVERIFY(Esperar([&] { return Respuesta("V1.OK"); }));
        QVERIFY(Esperar([] { return !ProgresoOperacion()->isVisible(); }));
    }

    // A cassette removal request first asks for the type of piece; choosing bills starts operation
    // type 10 on the device.
    void laRetiradaDeCasetePreguntaElTipoYLlevaLaRespuestaAlDispositivo() {
        Instalar();
        Arrancar();
        // The questions are modal: they are answered from inside their wait, as they appear.
        bool maximizada = false;
        // Registered before the request is written, so the handler is in place when the modal
        // question opens.
        ventanas_test::AlAparecer<TDlgAskTipoPieza>([&](TDlgAskTipoPieza* pregunta) {
            maximizada = ventana_->isMaximized();
            ventanas_test::Boton(pregunta, "LMDShapeButton1")->click();  // bills
        });
        Peticion("U1.txt", "\r\n");
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        QCOMPARE(TiposIniciados(*sim_), std::vector<int>{10});
        QVERIFY(maximizada);  // asked over the whole screen
        // The test ends the operation itself; either reply is accepted, as long as one is written.
        TerminarOperacion(*sim_);
        QVERIFY(Esperar([&] { return Respuesta("U1.OK") || Respuesta("U1.KO"); }));
    }

    // Choosing coins brings a second confirmation; answered yes, the device receives operation
    // type 11 instead of 10.
    void laPreguntaDelCaseteDeMonedasLlegaAlDispositivo() {
        Instalar();
        Arrancar();
        ventanas_test::AlAparecer<TDlgAskTipoPieza>([](TDlgAskTipoPieza* pregunta) {
            ventanas_test::Boton(pregunta, "btnConfig")->click();  // coins
        });
        ventanas_test::AlAparecer<TfrmMsgTavorix>([](TfrmMsgTavorix* pregunta) {
            ventanas_test::Boton(pregunta, "btnAceptar")->click();  // "Sí"
        });
        Peticion("U1.txt", "\r\n");
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        QCOMPARE(TiposIniciados(*sim_), std::vector<int>{11});
    }

    // A menu request opens the device's menu page, and its reply is written only after the menu
    // closes.
    void unaPeticionDeMenuAbreElMenuDelDispositivo() {
        Instalar();
        Arrancar();
        QString url;
        bool respondidaAntes = true;
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* menu) {
            url = menu->UrlInicial();
            // Read while the menu is still open, so a false value here shows that the reply waits
            // for the menu.
            respondidaAntes = Respuesta("M1.OK");
            menu->reject();
        });
        Peticion("M1.txt", "\r\n");
        QVERIFY(Esperar([&] { return !url.isEmpty(); }));
        QVERIFY(url.contains("/Tavorix3Web/"));
        QVERIFY(!respondidaAntes);
        QVERIFY(Esperar([&] { return Respuesta("M1.OK"); }));
    }

    // The device menu's "Cerrar" finishes what this till left running on the device. It asks
    // the device off the screen's thread, the menu shown busy meanwhile, and the worker waits
    // for it: the next customer's sale, already written, starts only once the closing has
    // ended, so the closing can never finish it.
    void closingTheDeviceMenuEndsBeforeTheNextSale() {
        Instalar();
        Arrancar();
        // The id of the operation the operator leaves running, taken from the simulator's
        // operations in state E; it stays 0 if none is found.
        int dejada = 0;
        // Holds the device's answer to askOperationExecuting until Release, so the menu can be
        // looked at while the closing is still under way; ReleasedByWatchdog is checked later to
        // tell the test's Release from a watchdog's.
        std::optional<testutil::HeldAnswer> retenida;
        bool ocupada = false, atendida = false;
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* menu) {
            // On the menu, the operator starts an operation and leaves it running.
            sim_->Control("running", {{"type", 4}, {"total", 500}, {"posid", "TILL1"}});
            const json estado = sim_->State();
            for (const auto& o : estado["operations"])
                if (o["state"] == "E") dejada = o["operationid"].get<int>();
            retenida.emplace(*sim_, "askOperationExecuting");
            // The next sale is written before Cerrar is clicked, so it is already waiting while
            // the closing runs; the order check below shows that it still starts afterwards.
            Peticion("V2.txt", "1000\r\n");
            auto* cerrar = ventanas_test::Boton(menu, "btnCerrar");
            // A real mouse click; this handler keeps running while the closing call is held, which
            // can happen only if that call runs off the screen's thread.
            QTest::mouseClick(cerrar, Qt::LeftButton);
            // The device holds its answer: the screen still answers, the menu waits, busy.
            atendida = Esperar([&] { return !sim_->Requests("askOperationExecuting").empty(); });
            ocupada = menu->isVisible() && !cerrar->isEnabled() &&
                      menu->cursor().shape() == Qt::WaitCursor;
            // Released inside the handler, so the closing can finish and the menu can close.
            retenida->Release();
        });
        Peticion("M1.txt", "\r\n");
        const bool respondida = Esperar([&] { return Respuesta("M1.OK"); });
        // Checked first: had the screen's thread blocked, only the watchdog could have released
        // the answer, and the checks after this one would prove nothing.
        QVERIFY2(retenida && !retenida->ReleasedByWatchdog(),
                 "the closing's call held the screen's thread");
        QVERIFY(respondida);
        QVERIFY(dejada > 0);
        QVERIFY(atendida);
        QVERIFY(ocupada);
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        const json todas = sim_->Requests();
        std::vector<std::string> orden;
        // Only the three calls whose order matters are kept, in the order the simulator received
        // them.
        for (const auto& r : todas) {
            const std::string op = r["operation"];
            if (op == "finishOperation" || op == "finishRunningBatch" || op == "startOperation")
                orden.push_back(op);
        }
        const std::vector<std::string> esperado{"finishOperation", "finishRunningBatch",
                                                "startOperation"};
        QCOMPARE(orden, esperado);
        // The operation finished must be the one left running; its id is sent as text.
        QCOMPARE(sim_->Requests("finishOperation")[0]["params"]["operationId"].get<std::string>(),
                 std::to_string(dejada));
        // The sale is the customer's to end.
        sim_->Control("insert", {{"amount", 1000}});
        QVERIFY(Esperar([&] { return Respuesta("V2.OK"); }));
    }

    // A user without permission is asked for other credentials, the operation runs with them, and
    // afterwards the configured pair is back.
    void sinPermisoPideCredencialesYEjecutaConEllas() {
        Instalar([](TRegWinTavorix5& c) { c.SetCredenciales("cajero", "cajero"); });
        Arrancar();
        ventanas_test::AlAparecer<TfrmUsuarioPassword>([](TfrmUsuarioPassword* dialogo) {
            dialogo->findChild<QLineEdit*>("EUsuario")->setText("admin");
            dialogo->findChild<QLineEdit*>("EPassword")->setText("admin");
            dialogo->accept();
        });
        Peticion("P1.txt", "500\r\n");
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        TerminarOperacion(*sim_);
        QVERIFY(Esperar([&] { return Respuesta("P1.OK") || Respuesta("P1.KO"); }));
        // The configured user is back once the request is done.
        QVERIFY(Esperar([&] { return ventana_->Config()->Credenciales().first == "cajero"; }));
    }

    // Runs cambioNoDisponible once with the setting on and once with it off.
    void cambioNoDisponible_data() {
        QTest::addColumn<bool>("pantalla");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void cambioNoDisponible() {
        QFETCH(bool, pantalla);
        Instalar([&](TRegWinTavorix5& c) { c.SetValidarPoPantallaCambiosNoDisponibles(pantalla); });
        // The simulator's change limit is set to 0 before the window starts.
        sim_->Control("change", {{"limit", 0}});
        Arrancar();
        Peticion("V1.txt", "1000\r\n");
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        // 2000 paid against a sale of 1000 calls for 1000 in change, which the limit of 0 does not
        // allow.
        sim_->Control("insert", {{"amount", 2000}});
        QVERIFY(Esperar([&] { return Respuesta("V1.OK") || Respuesta("V1.KO"); }));
        // Only 2000 ms, because with the setting off the window must never appear and this wait
        // has to time out.
        const bool mostrada = Esperar([] { return Visible<TfrmCambioNoDisponible>(); }, 2000);
        QCOMPARE(mostrada, pantalla);
        // Closed here so the window does not carry over into the next row.
        if (auto* cambio = Visible<TfrmCambioNoDisponible>()) cambio->close();
    }

    // A simulator alert shows the alert bar even with the window minimised; clicking the bar opens
    // the level adjust page with the worker paused, and afterwards the worker resumes and the
    // window stays minimised.
    void unaAlertaMuestraLaBarraYSuClicAbreElAjusteDeNiveles() {
        Instalar();
        // One alert with Source 3 and Type 0, set before the window starts.
        sim_->Control("alerts", json::array({{{"Source", 3}, {"Type", 0}}}));
        Arrancar();
        ventana_->showMinimized();
        QVERIFY(Esperar([] { return BarraAlertas() && BarraAlertas()->isVisible(); }));
        QString url;
        bool pausado = false;
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* pagina) {
            url = pagina->UrlInicial();
            pausado = ventana_->Trabajador()->Paused();
            pagina->reject();
        });
        QTest::mouseClick(BarraAlertas(), Qt::LeftButton);
        QVERIFY(Esperar([&] { return !url.isEmpty(); }));
        QVERIFY(url.contains("#/leveladjust"));
        QVERIFY(pausado);
        // The worker resumes, the bar comes back while the device reports the alert, and the
        // window returns to the state it had.
        QVERIFY(Esperar([&] { return !ventana_->Trabajador()->Paused(); }));
        QVERIFY(Esperar([] { return BarraAlertas() && BarraAlertas()->isVisible(); }));
        QVERIFY(ventana_->isMinimized());
    }

    // Columns: the two settings, the scanned text, whether a sale file is written, and whether a
    // payment asks for credentials.
    void escaner_data() {
        QTest::addColumn<bool>("ean13");
        QTest::addColumn<bool>("qr");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("venta");
        QTest::addColumn<bool>("pago");
        // It starts with "20", the fixed digits of the layout 20XXXXXIIIDD set in escaner;
        // "9912345012508" does not, so it makes no sale.
        const QString ean = "2012345012508";
        const QString pago = R"({"pay":[{"t":"C","d":"200","q":"1"}]})";
        QTest::newRow("EAN-13 of the layout") << true << true << ean << true << false;
        QTest::newRow("EAN-13 not of the layout")
            << true << false << "9912345012508" << false << false;
        QTest::newRow("EAN-13 off") << false << true << ean << false << false;
        QTest::newRow("QR payment") << true << true << pago << false << true;
        // Valid JSON without the pay key is not taken as a payment.
        QTest::newRow("QR without pay") << false << true << R"({"paid":[]})" << false << false;
        QTest::newRow("QR off") << true << false << pago << false << false;
        QTest::newRow("both off") << false << false << ean << false << false;
    }
    void escaner() {
        QFETCH(bool, ean13);
        QFETCH(bool, qr);
        QFETCH(QString, codigo);
        QFETCH(bool, venta);
        QFETCH(bool, pago);
        Instalar([&](TRegWinTavorix5& c) {
            c.SetUsarEAN13(ean13);
            c.SetConfigEAN13("20XXXXXIIIDD");
            c.SetUsarQRPagos(qr);
        });
        Arrancar();
        ventana_->Trabajador()->PausarEjecucion();  // the sale file stays to be seen
        QLineEdit* entrada = ventana_->EntradaEscaner();
        // Watched for this row only: a watch left behind would answer a later test's dialog.
        bool pide = false;
        // Polled every 5 ms; rejecting the dialog ends the payment there, since the test needs
        // only to know that it was asked.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* dialogo = Visible<TfrmUsuarioPassword>()) {
                pide = true;
                dialogo->reject();
            }
        });
        vigia.start(5);
        QTest::keyClicks(entrada, codigo);
        // With both readers off, the entry takes no typed text, so it is already empty before
        // Return.
        if (!ean13 && !qr) QCOMPARE(entrada->text(), QString());
        QTest::keyClick(entrada, Qt::Key_Return);
        // In every row, Return leaves the entry empty.
        QCOMPARE(entrada->text(), QString());
        bool escrita = false;
        // A sale from the scanner is a request file whose name starts with VEAN13.
        for (const auto& e : fs::directory_iterator(Peticiones()))
            escrita = escrita || e.path().filename().string().rfind("VEAN13", 0) == 0;
        QCOMPARE(escrita, venta);
        // 500 ms when no dialog is expected, so a false result costs only that long.
        QCOMPARE(Esperar([&] { return pide; }, pago ? 5000 : 500), pago);
    }

    // What the operator scanned and cannot be done is told on screen, with the reason.
    void unEscaneoQueNoSePuedeHacerSeDice_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("EAN-13 sale, requests folder missing")
            << "2012345012508"
            << "No se ha podido escribir la venta del código de barras en %1: la carpeta no existe";
        QTest::newRow("QR payment that does not parse")
            << R"({"pay":[{"t":"C","d":"200","q":"0x1"}]})"
            << "Código QR de pago no válido: no se paga";
    }
    // An EAN-13 sale that cannot be written and a QR code that does not parse are each told in a
    // message box whose text is compared in full.
    void unEscaneoQueNoSePuedeHacerSeDice() {
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        Instalar([](TRegWinTavorix5& c) {
            c.SetUsarEAN13(true);
            c.SetConfigEAN13("20XXXXXIIIDD");
            c.SetUsarQRPagos(true);
        });
        Arrancar();
        ventana_->Trabajador()->PausarEjecucion();
        // Removing the requests folder after startup makes writing the scanned sale fail.
        fs::remove_all(Peticiones());
        QString visto;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            visto = caja->findChild<QLabel*>("lblMensaje")->text();
            caja->accept();
        });
        QTest::keyClicks(ventana_->EntradaEscaner(), codigo);
        QTest::keyClick(ventana_->EntradaEscaner(), Qt::Key_Return);
        QVERIFY(Esperar([&] { return !visto.isEmpty(); }, 5000));
        // The %1 in the expected text is filled with the requests folder's path.
        QCOMPARE(visto, mensaje.arg(QString::fromStdString(Peticiones().string())));
    }

    // A user who may not pay is told so, and "paying" is never shown.
    void unPagoQRSinPermisoNoMuestraPagando() {
        // The user cajero may not pay, so a message is shown, no waiting window appears, and no
        // operation starts.
        Instalar([](TRegWinTavorix5& c) { c.SetUsarQRPagos(true); });
        Arrancar();
        ventanas_test::AlAparecer<TfrmUsuarioPassword>([](TfrmUsuarioPassword* d) {
            d->findChild<QLineEdit*>("EUsuario")->setText("cajero");
            d->findChild<QLineEdit*>("EPassword")->setText("cajero");
            d->accept();
        });
        bool pagando = false;
        QString visto;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            pagando = pagando || (VentanaEspera() && VentanaEspera()->isVisible());
            if (auto* caja = Visible<TfrmMsgTavorix>()) {
                visto = caja->findChild<QLabel*>("lblMensaje")->text();
                caja->accept();
            }
        });
        // Polled every millisecond, so even a waiting window shown briefly is caught.
        vigia.start(1);
        QTest::keyClicks(ventana_->EntradaEscaner(), R"({"pay":[{"t":"C","d":"200","q":"1"}]})");
        QTest::keyClick(ventana_->EntradaEscaner(), Qt::Key_Return);
        QVERIFY(Esperar([&] { return !visto.isEmpty(); }));
        QCOMPARE(visto, QStringLiteral("No tiene permiso para ejecutar esta operación"));
        QVERIFY(!pagando);
        QVERIFY(TiposIniciados(*sim_).empty());
    }

    // An admin's QR payment sends its pieces as levels, keeps the worker paused while the
    // operation runs, and writes no reply file.
    void unPagoQRPagaLasPiezasDelCodigo() {
        Instalar([](TRegWinTavorix5& c) { c.SetUsarQRPagos(true); });
        Arrancar();
        ventanas_test::AlAparecer<TfrmUsuarioPassword>([](TfrmUsuarioPassword* d) {
            d->findChild<QLineEdit*>("EUsuario")->setText("admin");
            d->findChild<QLineEdit*>("EPassword")->setText("admin");
            d->accept();
        });
        QTest::keyClicks(ventana_->EntradaEscaner(), R"({"pay":[{"t":"C","d":"200","q":"1"}]})");
        QTest::keyClick(ventana_->EntradaEscaner(), Qt::Key_Return);
        QVERIFY(Esperar([&] { return !sim_->Requests("haveLevels").empty(); }));
        // The item with t C, d 200 and q 1 becomes one piece with isBillete false, valor 200 and
        // nivel 1.
        const std::string niveles = sim_->Requests("haveLevels")[0]["params"].value("levels", "");
        QCOMPARE(niveles,
                 std::string(
                     R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"1"}]}})"));
        // The worker is paused while the payment runs, and no reply file is written for it.
        QVERIFY(ventana_->Trabajador()->Paused());
        QVERIFY(Esperar([&] { return !TiposIniciados(*sim_).empty(); }));
        TerminarOperacion(*sim_);
        QVERIFY(Esperar([&] { return !ventana_->Trabajador()->Paused(); }));
        QVERIFY(fs::is_empty(Respuestas()));
    }

    // A stop asked while the cassette question is open closes the question, ends the worker,
    // writes no reply, starts nothing, and leaves U1.txt recorded as the request in progress.
    void pararConUnaPreguntaAbiertaDejaLaPeticionALaRecuperacion() {
        Instalar();
        Arrancar();
        QSignalSpy fin(ventana_.get(), &TfrmMain::FinSolicitado);
        // Asked to end while the question waits for its answer, as a stop signal does.
        ventanas_test::AlAparecer<TDlgAskTipoPieza>(
            [&](TDlgAskTipoPieza*) { ventana_->SolicitarFin(); });
        Peticion("U1.txt", "\r\n");
        // The spy was set up before the request, so the signal raised from inside the question's
        // handler is counted.
        QVERIFY(Esperar([&] { return fin.count() == 1; }));
        QVERIFY(Visible<TDlgAskTipoPieza>() == nullptr);
        QVERIFY(ventana_->EsperarTrabajador(std::chrono::seconds(10)));
        QVERIFY(ventana_->Trabajador()->Terminado());
        QVERIFY(fs::is_empty(Respuestas()));
        // The request is still recorded as in progress rather than answered.
        QCOMPARE(testutil::RequestInProgress(Peticiones()), std::string("U1.txt"));
        QVERIFY(TiposIniciados(*sim_).empty());
    }

    // Settings with no address open the configuration before anything runs; rejecting it ends the
    // program with the worker already finished and the request untouched.
    void sinDireccionSeConfiguraAntesDeNadaYCancelarTermina() {
        Instalar([](TRegWinTavorix5& c) { c.SetIP(""); });
        // The request is written before startup, so it would be taken at once if the worker ran at
        // all.
        Peticion("V1.txt", "1000\r\n");
        bool abierto = false;
        ventanas_test::AlAparecer<TDlgConfiguracion>([&](TDlgConfiguracion* d) {
            abierto = true;
            d->reject();
        });
        Arrancar();
        QVERIFY(abierto);
        QVERIFY(ventana_->DebeTerminar());
        QVERIFY(ventana_->Trabajador()->Terminado());
        // Nothing ran, and with the worker ended nothing can: the request is where the POS
        // left it.
        QVERIFY(fs::exists(Peticiones() / "V1.txt"));
        QVERIFY(!fs::exists(Peticiones() / "EnCurso"));
    }

    // The line under the title band: ready, the request being handled, replies waiting for
    // their folder, the device not answering since a time of day.
    void laLineaDeEstadoDiceQueHaceElEnlace() {
        Instalar();
        Arrancar();
        auto* linea = ventana_->findChild<QLabel*>("lblEstado");
        QVERIFY(linea);
        // Preparado is the idle text, shown once the worker is waiting.
        QVERIFY(Esperar([&] { return linea->text() == "Preparado"; }));
        Peticion("V1.txt", "1000\r\n");
        QVERIFY(Esperar([&] { return linea->text() == "Atendiendo la petición V1.txt"; }));
        // A file where the responses folder was: the reply and its journal wait in the spool.
        fs::remove_all(Respuestas());
        // A plain file where the folder was makes each delivery fail, so replies wait in the
        // spool.
        testutil::WriteFile(Respuestas(), "");
        sim_->Control("insert", {{"amount", 1000}});
        QVERIFY(Esperar(
            [&] { return linea->text() == "Preparado  ·  Respuestas pendientes de entregar: 2"; }));
        // With the folder back, the spool delivers and the line returns to idle.
        fs::remove(Respuestas());
        fs::create_directories(Respuestas());
        QVERIFY(Esperar([&] { return Respuesta("V1.OK"); }));
        QVERIFY(Esperar([&] { return linea->text() == "Preparado"; }));
        // Destroying the simulator stops the device; the line then shows the time of day it
        // stopped answering, as HH:MM:SS.
        sim_.reset();  // the device stops answering
        const QRegularExpression caido("^El dispositivo no responde desde \\d\\d:\\d\\d:\\d\\d$");
        QVERIFY(Esperar([&] { return caido.match(linea->text()).hasMatch(); }));
    }

    // The language is active only while the window is built, so the texts checked are the ones the
    // widgets got when they were made.
    void enInglesTodoElTextoDeLaVentanaEsIngles() {
        Instalar();
        QVERIFY(platform::ActivarIdioma("EN"));
        Arrancar();
        platform::QuitarIdioma();
        auto* menu = ventana_->findChild<QPushButton*>("botMenu");
        QCOMPARE(menu->text(), QString("Menu"));
        QCOMPARE(ventana_->findChild<QPushButton*>("imgTavorix")->toolTip(), QString("Minimise"));
    }

    // Settings others could change are not used: a message says what to do, and the program
    // does not start.
    void ajustesDeOtrosNoArrancan() {
        testutil::TempDir dir;
        const auto fichero = dir / "VXR/Tavorix5.ini";
        testutil::WriteFile(fichero, "[General]\n");
        // 0700 on the folder and 0600 on the file leave them to their owner alone, which
        // AjustesDelUsuario accepts.
        fs::permissions(dir / "VXR", fs::perms(0700));
        fs::permissions(fichero, fs::perms(0600));
        QVERIFY(AjustesDelUsuario(fichero));
        // 0666 lets others write the file, so the check fails and the message gives the chmod
        // command with the file's path in quotes.
        fs::permissions(fichero, fs::perms(0666));
        QString texto;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* aviso) {
            texto = aviso->findChild<QLabel*>("lblMensaje")->text();
            aviso->accept();
        });
        QVERIFY(!AjustesDelUsuario(fichero));
        QVERIFY2(texto.contains("Corríjalo con: chmod 600 '" +
                                QString::fromStdString(fichero.string()) + "'"),
                 qPrintable(texto));
    }

    void salirDelMenuConPasswordDeConfiguracion_data() {
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<bool>("termina");
        QTest::addColumn<bool>("enClaro");  // kept in the clear by an earlier version
        QTest::newRow("right password") << "clave 1" << true << false;
        QTest::newRow("wrong password") << "Clave 1" << false << false;
        QTest::newRow("right password kept in the clear") << "clave 1" << true << true;
        QTest::newRow("wrong password kept in the clear") << "Clave 1" << false << true;
    }
    void salirDelMenuConPasswordDeConfiguracion() {
        QFETCH(QString, tecleada);
        QFETCH(bool, termina);
        QFETCH(bool, enClaro);
        Instalar([](TRegWinTavorix5& c) { c.SetPasswordConfig("clave 1"); });
        // Overwrites the hash that Save wrote with the clear text, as a file kept in the clear
        // would hold it.
        if (enClaro) QVERIFY(Almacen().Write("PASSCONFIG", "clave 1"));
        Arrancar();
        QSignalSpy fin(ventana_.get(), &TfrmMain::FinSolicitado);
        bool pausadoEnMenu = false, avisado = false;
        ventanas_test::AlAparecer<TFOpcionesMenu>([&](TFOpcionesMenu* menu) {
            pausadoEnMenu = ventana_->Trabajador()->Paused();
            // Salir asks for the configuration password before ending.
            ventanas_test::Boton(menu, "btnSalir")->click();
        });
        ventanas_test::AlAparecer<TDlgEntradaTecladoAlfa>([&](TDlgEntradaTecladoAlfa* dialogo) {
            dialogo->findChild<QLineEdit*>("ETexto")->setText(tecleada);
            dialogo->accept();
            // A wrong password brings a message; its handler is registered only then, so after a
            // right password no handler is left waiting.
            if (!termina)
                ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* aviso) {
                    avisado =
                        aviso->findChild<QLabel*>("lblMensaje")->text() == "Password incorrecto";
                    aviso->accept();
                });
        });
        // The handlers answer each modal window inside its wait, so by the time click() returns
        // the menu has run its course.
        ventanas_test::Boton(ventana_.get(), "botMenu")->click();
        QVERIFY(pausadoEnMenu);
        QCOMPARE(fin.count(), termina ? 1 : 0);
        QCOMPARE(avisado, !termina);
        // A program that goes on has its worker resumed, whatever happened in the menu.
        QCOMPARE(ventana_->Trabajador()->Paused(), termina);
        // Once verified, a password kept in the clear is kept as its hash.
        const std::string guardada = *Almacen().Read("PASSCONFIG");
        // After a right password a clear-text value is rewritten as its hash, and after a wrong
        // one it stays clear; a stored hash stays a hash either way.
        QCOMPARE(IsPasswordHash(guardada), !enClaro || termina);
        QVERIFY(VerifyPassword("clave 1", guardada));
    }

    // A device whose diagnosis reports an error gets its page shown, and the sale gets a KO reply
    // without any operation started.
    void unDispositivoNoOperativoMuestraSuDiagnostico() {
        Instalar();
        sim_->Control("diagnosis", {{"WithError", true}});
        QString url;
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* pagina) {
            url = pagina->UrlInicial();
            pagina->reject();
        });
        Arrancar();
        Peticion("V1.txt", "1000\r\n");
        QVERIFY(Esperar([&] { return Respuesta("V1.KO"); }));
        QVERIFY(url.contains("/Tavorix3Web/"));
        QVERIFY(TiposIniciados(*sim_).empty());
    }

    // Only "-m" as the first argument starts the window minimised: "-M" does not count, nor does
    // "-m" in a later position.
    void menosEmeArrancaMinimizado_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("minimizado");
        QTest::newRow("-m") << QStringList{"-m"} << true;
        QTest::newRow("-M") << QStringList{"-M"} << false;
        QTest::newRow("-m second") << QStringList{"-x", "-m"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void menosEmeArrancaMinimizado() {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, minimizado);
        Instalar();
        Arrancar(argumentos);
        // 300 ms when no minimising is expected, so a false result waits only that long.
        QCOMPARE(Esperar([&] { return ventana_->isMinimized(); }, minimizado ? 5000 : 300),
                 minimizado);
        // The title is "Tavorix", two spaces, and a four-part version number in brackets.
        QVERIFY(QRegularExpression(R"(^Tavorix  \(\d+\.\d+\.\d+\.\d+\)$)")
                    .match(ventana_->windowTitle())
                    .hasMatch());
    }
};

int main(int argc, char** argv) {
    PrepararNavegador();
    QApplication app(argc, argv);
    // Set right after QApplication, which on Unix takes the locale from the environment, so
    // numbers are parsed and printed with a point while Qt's own texts use the Spanish locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    TfrmMsgTavorix::IntervaloInactividadMs = 60000;
    VentanaPrincipalTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "ventana_principal_test.moc"
