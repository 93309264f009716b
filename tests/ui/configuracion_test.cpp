// The configuration dialog on the offscreen platform, against the device simulator over
// HTTPS, a private CUPS server and a settings file in a temporary folder.
#include <cups/cups.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/PasswordHash.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "common/widgets/frm_ProgressTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/BL_InterpretarEAN13.h"
#include "link/ui/DlgfConfiguracion.h"
#include "link/ui/EditorEAN13.h"
#include "tests/CupsServer.h"
#include "tests/SimProcess.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::AlAparecer;
using ventanas_test::Boton;

namespace {

// Answers every message box that opens while it lives, and keeps the texts.
class TMensajes {
  public:
    // Polls every 5 ms, which only happens while an event loop runs (inside qWaitFor or a modal
    // exec). Each visible message box found has its text kept and its Aceptar pressed, so modal
    // boxes opened by the dialog never block the test.
    TMensajes() {
        sondeo_.setInterval(5);
        QObject::connect(&sondeo_, &QTimer::timeout, [this] {
            for (QWidget* ventana : QApplication::topLevelWidgets()) {
                auto* caja = qobject_cast<TfrmMsgTavorix*>(ventana);
                if (!caja || !caja->isVisible()) continue;
                textos << caja->findChild<QLabel*>("lblMensaje")->text();
                Boton(caja, "btnAceptar")->click();
            }
        });
        sondeo_.start();
    }
    // The texts in the order the boxes were answered; tests compare its size to count how many
    // boxes opened.
    QStringList textos;

  private:
    QTimer sondeo_;
};

// Types `texto` on the text keyboard when it opens and accepts it (or cancels it).
void TeclearAlAbrir(const QString& texto, bool aceptar = true) {
    // Called before the click that opens the keyboard, as each use here is, so the handler is
    // waiting when the keyboard appears.
    AlAparecer<TDlgEntradaTecladoAlfa>([=](TDlgEntradaTecladoAlfa* teclado) {
        teclado->findChild<QLineEdit*>("ETexto")->setText(texto);
        Boton(teclado, aceptar ? "btnAceptar" : "btnCancelar")->click();
    });
}

// Picks `carpeta` in the folder browser when it opens.
void ElegirAlAbrir(const QString& carpeta) {
    AlAparecer<QFileDialog>([=](QFileDialog* navegador) {
        // The checks require the widget-based folder browser, whose buttons exist as child widgets
        // that can be clicked; a native dialog has none.
        QVERIFY(navegador->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(navegador->fileMode(), QFileDialog::Directory);
        navegador->setDirectory(carpeta);
        navegador->selectFile(carpeta);
        // Pressing Open in the button box accepts the selected folder as an operator would.
        navegador->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
}

template <class W = QWidget>
W* Hijo(QWidget* padre, const char* nombre) {
    auto* hijo = padre->findChild<W*>(nombre);
    // Aborts the run when the child is missing instead of returning null, so callers can use the
    // pointer directly.
    if (!hijo) qFatal("no child %s", nombre);
    return hijo;
}

void Pulsar(QWidget* control) {
    // Sends a real mouse click near the left edge at mid height, so the press goes through the
    // widget's own event handling as a tap would, instead of setting its state directly.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(12, control->height() / 2));
}

// Presses "Aceptar" and waits until the device has been asked (the answer comes back to the
// dialog off the test's thread).
void Aceptar(TDlgConfiguracion& dialogo) {
    Boton(&dialogo, "botAceptar")->click();
    // Waits up to a minute with the event loop running, so the device's answer can reach the
    // dialog and any message box it opens gets answered by a live TMensajes.
    QVERIFY(QTest::qWaitFor([&] { return !dialogo.Busy(); }, 60000));
}

void IrA(TDlgConfiguracion& dialogo, const char* opcion) {
    Boton(&dialogo, opcion)->click();
}

TCajaValor* Caja(TDlgConfiguracion& dialogo, const char* nombre) {
    return Hijo<TCajaValor>(&dialogo, nombre);
}

// Finds the tile by the queue name kept under Qt::UserRole, not by its shown text, and clicks its
// centre in the viewport so selection goes through the list's mouse handling.
void PulsarTile(TDlgConfiguracion& dialogo, const QString& cola) {
    auto* selector = Hijo<QListWidget>(&dialogo, "SelectorImpresora");
    for (int i = 0; i < selector->count(); ++i) {
        if (selector->item(i)->data(Qt::UserRole).toString() != cola) continue;
        QTest::mouseClick(selector->viewport(), Qt::LeftButton, {},
                          selector->visualItemRect(selector->item(i)).center());
        return;
    }
    // Reached only when no tile holds that queue.
    QFAIL(qPrintable("no tile for " + cola));
}

// Keeps the text of every progress notice as it is shown, with the number of connection tests
// the simulator had received by then: the notice must be up before the device is asked.
class TAvisosMostrados : public QObject {
  public:
    // Installed on the whole application, so it sees the Show event of every progress notice,
    // whichever window owns it.
    explicit TAvisosMostrados(const testutil::SimProcess& sim) : sim_(sim) {
        qApp->installEventFilter(this);
    }
    ~TAvisosMostrados() override { qApp->removeEventFilter(this); }
    QStringList textos;
    std::vector<size_t> pruebasAlMostrar;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* aviso = qobject_cast<TfrmProgressTavorix*>(objeto);
        if (aviso && evento->type() == QEvent::Show) {
            textos << aviso->Texto();
            // Counts the doTest requests the simulator had when the notice appeared; a count equal
            // to the one before the click means the notice was up before the device was asked.
            pruebasAlMostrar.push_back(sim_.Requests("doTest").size());
        }
        // Returns false so every event still reaches its target.
        return false;
    }

  private:
    const testutil::SimProcess& sim_;
};

// One row of the per-control test: the setting that should change, its expected stored text, and
// the steps that drive the dialog to change it.
struct Edicion {
    const char* ajuste;  // the setting's value name
    QString esperado;    // its stored text afterwards; "%1" stands for the test's folder
    std::function<void(TDlgConfiguracion&, const QString& carpeta)> editar;
};

// Ticks (or unticks) a check box on a page.
Edicion Casilla(const char* ajuste, const char* pagina, const char* casilla, const char* esperado) {
    // Opens the check box's page before clicking, as an operator would, so the box is shown when
    // pressed.
    return {ajuste, esperado, [=](TDlgConfiguracion& dialogo, const QString&) {
                IrA(dialogo, pagina);
                Pulsar(Hijo(&dialogo, casilla));
            }};
}

Edicion Teclado(const char* ajuste, const char* boton, const QString& texto, bool aceptar = true,
                const char* esperado = nullptr) {
    // The typed text is expected to be stored unless esperado is given; the cancelled-editor row
    // passes the old password, meaning nothing changes.
    return {ajuste, esperado ? QString::fromUtf8(esperado) : texto,
            [=](TDlgConfiguracion& dialogo, const QString&) {
                TeclearAlAbrir(texto, aceptar);
                Boton(&dialogo, boton)->click();
            }};
}

Edicion Carpeta(const char* ajuste, const char* boton) {
    // Creates the otra subfolder first, since the browser picks an existing folder and the dialog
    // refuses missing folders; the expected text keeps %1 for ConCarpeta to fill in.
    return {ajuste, "%1/otra", [=](TDlgConfiguracion& dialogo, const QString& carpeta) {
                std::filesystem::create_directories((carpeta + "/otra").toStdString());
                IrA(dialogo, "opEnlace");
                ElegirAlAbrir(carpeta + "/otra");
                Boton(&dialogo, boton)->click();
            }};
}

// Every control of the dialog, and the one setting it changes. The till starts configured as
// `init` leaves it.
const std::vector<std::pair<const char*, Edicion>>& Ediciones() {
    // Built once and returned by reference, so the row names set by the _data function and the
    // indexes used by the test refer to the same entries in the same order.
    static const std::vector<std::pair<const char*, Edicion>> ediciones{
        {"IP / Host", Teclado("IP", "botEditarIPHost", "127.0.0.1:1")},
        {"Usuario", Teclado("USER", "botEditarUsuario", "cajero 2")},
        {"Password", Teclado("PASS", "botEditarPassword", "n&eva#1")},
        {"Password emptied", Teclado("PASS", "botEditarPassword", "")},
        {"Password editor cancelled",
         Teclado("PASS", "botEditarPassword", "otra", false, "cajero")},
        {"Password de configuración", Teclado("PASSCONFIG", "botEditarPasswordConfig", "1234")},
        {"Directorio de peticiones", Carpeta("DIRREQUESTS", "botBuscarDirPeticiones")},
        {"Directorio de respuestas", Carpeta("DIRRESPONSES", "botBuscarDirRespuestas")},
        {"EAN13", Casilla("USEEAN13", "opEnlace", "chUsarEAN13", "1")},
        {"EAN13 cell",
         {"CONFIGEAN13", "123IDIIIDDXX",
          [](TDlgConfiguracion& dialogo, const QString&) {
              IrA(dialogo, "opEnlace");
              Pulsar(Hijo(&dialogo, "rbEAN13Decimales"));
              // With the decimals option chosen, a click on cell 5 marks it D; cells count from 1,
              // so 123IIIIIDDXX becomes 123IDIIIDDXX.
              QTest::mouseClick(Hijo(&dialogo, "paEAN13_5"), Qt::LeftButton);
          }}},
        {"QR", Casilla("USEQRPAY", "opEnlace", "chUsarQRPagos", "1")},
        {"respuestas nativas",
         Casilla("USARRESPNATIVAS", "opEnlace", "cboUsarRespuestasNativasWebService", "1")},
        {"menú", Casilla("LOGUSERMENU", "opGeneral", "cBoxSolicitarUsuarioMenu", "1")},
        {"splash", Casilla("SPLASHAJUSTE", "opGeneral", "cboxLanzarSplashAjuste", "1")},
        {"arrancar minimizado", Casilla("ARRANCARMINIMIZADO", "opGeneral", "cboxArranque", "0")},
        {"cambios no disponibles",
         Casilla("VALIDARCAMBIOSNODISPONIBLES", "opGeneral", "cboxCambiosNoDisponibles", "1")},
        {"respuesta de venta",
         Casilla("GENERARRESPVENTA", "opGeneral", "cboxGenerarRespuestaVenta", "1")},
        {"operaciones manuales",
         Casilla("IMPORTMANUALOPERATIONS", "opGeneral", "cboxImportManualOperations", "1")},
        {"impresora",
         {"NOMBREIMPRESORA", "Receipt_Printer",
          [](TDlgConfiguracion& dialogo, const QString&) {
              IrA(dialogo, "opImpresora");
              // Taps the Receipt_Printer tile; the stored printer name is the queue name, not the
              // description.
              PulsarTile(dialogo, "Receipt_Printer");
          }}},
        {"ESC/POS", Casilla("PRINTERESCPOS", "opImpresora", "cboxEsImpresoraEscPos", "0")},
    };
    return ediciones;
}

}  // namespace

class ConfiguracionTest : public QObject {
    Q_OBJECT
  public:
    ConfiguracionTest() {
        // The diagnostic log and anything else the program keeps per user stay in here.
        setenv("HOME", hogar_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (hogar_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (hogar_ / "data").c_str(), 1);
    }

  private:
    // A temporary home kept for the whole run; the password test reads the diagnostic log under
    // it.
    testutil::TempDir hogar_;
    std::unique_ptr<testutil::CupsServer> cups_;
    std::unique_ptr<testutil::SimProcess> sim_;
    // Replaced by init before each test, so each test gets fresh link folders and its own settings
    // file.
    std::unique_ptr<testutil::TempDir> carpeta_;

    QString Carpeta() const { return QString::fromStdString(carpeta_->path().string()); }
    // The text with "%1" standing for the test's folder.
    QString ConCarpeta(QString texto) const { return texto.replace("%1", Carpeta()); }
    platform::SettingsStore Almacen() const {
        // Builds a store on each call over the same ini path inside the current test's folder, so
        // settings never leak from one test to the next.
        return platform::SettingsStore(carpeta_->path() / "config/VXR/Tavorix5.ini");
    }
    std::string Guardado() const { return testutil::ReadFile(Almacen().File()); }
    std::string Valor(const char* ajuste) const {
        // Gives ? for a setting with no value, so a missing setting fails the comparison instead
        // of dereferencing an empty optional.
        return TRegWinTavorix5(Almacen()).ValorTexto(ajuste).value_or("?");
    }
    // Changes stored settings before the dialog opens.
    void Guardar(const std::vector<std::pair<std::string, std::string>>& valores) {
        TRegWinTavorix5 reg(Almacen());
        std::string error;
        for (const auto& [nombre, valor] : valores)
            QVERIFY2(reg.AsignarTexto(nombre, valor, error) || error.empty(), error.c_str());
        QVERIFY(reg.Save());
    }
    void GuardarSinComprobar(const char* nombre, const std::string& valor) {
        // Writes straight to the store instead of through AsignarTexto, so tests can plant values
        // that the dialog itself must refuse.
        QVERIFY(Almacen().Write(nombre, valor));
    }

  private slots:
    void initTestCase() {
        // The print server and the simulator start once and serve every test; init only resets the
        // simulator's reported version.
        cups_ = std::make_unique<testutil::CupsServer>();
        sim_ = std::make_unique<testutil::SimProcess>();
    }

    // A till already configured: the simulator's address, a user, real folders.
    void init() {
        // A fresh folder per test holds the requests and responses folders and the settings file.
        carpeta_ = std::make_unique<testutil::TempDir>();
        std::filesystem::create_directories(carpeta_->path() / "peticiones");
        std::filesystem::create_directories(carpeta_->path() / "respuestas");
        Guardar({{"IP", sim_->Host()},
                 {"USER", "cajero"},
                 {"PASS", "cajero"},
                 {"DIRREQUESTS", (carpeta_->path() / "peticiones").string()},
                 {"DIRRESPONSES", (carpeta_->path() / "respuestas").string()},
                 {"CONFIGEAN13", "123IIIIIDDXX"}});
        // An empty language code, which the dialog shows as ESPAÑOL.
        TRegWinTavorix5::GuardarCodIdioma("", Almacen());
        // Resets the device's version to one the QR check accepts, since the QR test changes it.
        sim_->Control("params", {{"versionSistema", "16.06.13.00"}});
    }

    void opensFullScreenOnWebServiceWithTheStoredValues() {
        Guardar({{"PASSCONFIG", "una clave larga"}});
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        QCOMPARE(dialogo.geometry(), estilo::Pantalla());
        QCOMPARE(Hijo<QLabel>(&dialogo, "cabecera")->text(),
                 QStringLiteral("Configuración Web Service"));
        QVERIFY(Hijo(&dialogo, "TabWebService")->isVisible());
        QCOMPARE(Caja(dialogo, "LaIPHost")->Valor(), QString::fromStdString(sim_->Host()));
        QCOMPARE(Caja(dialogo, "LaUsuario")->Valor(), QStringLiteral("cajero"));
        // The password box shows one asterisk per character: cajero has six.
        QCOMPARE(Caja(dialogo, "LaPassword")->text(), QStringLiteral("******"));
        IrA(dialogo, "opGeneral");
        QCOMPARE(Hijo<QLabel>(&dialogo, "cabecera")->text(),
                 QStringLiteral("Configuración General"));
        QVERIFY(Hijo(&dialogo, "TabGeneral")->isVisible());
        // The configuration password always shows three asterisks: here it has 15 characters, and
        // in the last test a single 1 gives the same.
        QCOMPARE(Caja(dialogo, "LaPasswordConfig")->text(), QStringLiteral("***"));
        QCOMPARE(Hijo<QComboBox>(&dialogo, "comboIdiomas")->currentText(),
                 QStringLiteral("ESPAÑOL"));
        // Spanish and the languages whose catalogue the program carries, nothing offered empty.
        auto* idiomas = Hijo<QComboBox>(&dialogo, "comboIdiomas");
        QStringList ofrecidos;
        for (int i = 0; i < idiomas->count(); ++i) ofrecidos << idiomas->itemText(i);
        // Compared in the order the combo holds them, so the order is checked as well.
        QCOMPARE(ofrecidos, (QStringList{"CATALÀ", "DEUTSCH", "ESPAÑOL", "ENGLISH", "FRANÇAIS",
                                         "ITALIANO", "PORTUGUÊS"}));
    }

    void eachControlChangesItsSetting_data() {
        QTest::addColumn<int>("caso");
        // Each row carries only an index into Ediciones; the test looks the Edicion up from it.
        for (size_t i = 0; i < Ediciones().size(); ++i)
            QTest::newRow(Ediciones()[i].first) << static_cast<int>(i);
    }
    void eachControlChangesItsSetting() {
        QFETCH(int, caso);
        const Edicion& edicion = Ediciones()[static_cast<size_t>(caso)].second;
        // Snapshot of every setting before the dialog opens, so the loop below can check that only
        // the edited one changed.
        TRegWinTavorix5 antes(Almacen());
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        // Created after show, so it answers only boxes raised by the edit or by Aceptar, and any
        // such box makes the comparison below fail.
        TMensajes mensajes;
        edicion.editar(dialogo, Carpeta());
        // A failed check inside an AlAparecer handler only leaves the handler, so this stops
        // before Aceptar stores a half-done edit.
        if (QTest::currentTestFailed()) return;
        Aceptar(dialogo);
        QCOMPARE(mensajes.textos, QStringList());
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(!dialogo.FisNecesarioReiniciar());
        TRegWinTavorix5 despues(Almacen());
        for (const auto& ajuste : TRegWinTavorix5::Ajustes()) {
            // The edited setting must hold its expected text with %1 replaced by the test's
            // folder; every other setting must keep the value it had before.
            const std::string esperado = ajuste.Nombre == std::string(edicion.ajuste)
                                             ? ConCarpeta(edicion.esperado).toStdString()
                                             : *antes.ValorTexto(ajuste.Nombre);
            // The configuration password is stored as its hash.
            if (ajuste.Nombre == std::string(edicion.ajuste) &&
                ajuste.Nombre == std::string("PASSCONFIG"))
                QVERIFY(VerifyPassword(esperado, *despues.ValorTexto(ajuste.Nombre)));
            else
                QCOMPARE(*despues.ValorTexto(ajuste.Nombre), esperado);
        }
    }

    void cancelarStoresNothing() {
        // The file's raw text before the edits; after Cancelar it must be byte for byte the same,
        // although the edits touch every page.
        const std::string guardado = Guardado();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        TeclearAlAbrir(QStringLiteral("10.1.1.1"));
        Boton(&dialogo, "botEditarIPHost")->click();
        TeclearAlAbrir(QStringLiteral("otra"));
        Boton(&dialogo, "botEditarPassword")->click();
        IrA(dialogo, "opEnlace");
        Boton(&dialogo, "botBorrarDirRespuestas")->click();
        Pulsar(Hijo(&dialogo, "chUsarEAN13"));
        IrA(dialogo, "opGeneral");
        // Index 5 of the list is ITALIANO, a language change that Aceptar would flag as needing a
        // restart.
        Hijo<QComboBox>(&dialogo, "comboIdiomas")->setCurrentIndex(5);
        Pulsar(Hijo(&dialogo, "cboxArranque"));
        Boton(&dialogo, "botCancelar")->click();
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
        QVERIFY(!dialogo.FisNecesarioReiniciar());
        QCOMPARE(Guardado(), guardado);
    }

    void theRestartFlagFollowsALanguageChangeOnly_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("elegido");  // empty: the list as it opened
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("reiniciar");
        // clang-format off
        QTest::newRow("ESPAÑOL to ENGLISH")  << ""    << "ENGLISH" << "ESPAÑOL"  << "EN" << true;
        QTest::newRow("ENGLISH kept")        << "EN"  << ""        << "ENGLISH"  << "EN" << false;
        // ES is shown as ESPAÑOL and stored back as the empty code with no restart; CAT is shown
        // as CATALÀ and stored back as CA.
        QTest::newRow("ES is ESPAÑOL")       << "ES"  << ""        << "ESPAÑOL"  << ""   << false;
        QTest::newRow("CAT is CATALÀ")       << "CAT" << ""        << "CATALÀ"   << "CA" << false;
        QTest::newRow("FRANÇAIS to ESPAÑOL") << "FR"  << "ESPAÑOL" << "FRANÇAIS" << ""   << true;
        QTest::newRow("to DEUTSCH")          << ""    << "DEUTSCH" << "ESPAÑOL"  << "DE" << true;
        // A language without a catalogue showed Spanish: it is not offered, and Spanish is kept.
        QTest::newRow("ELL has no catalogue") << "ELL" << ""       << ""         << ""   << true;
        // An unknown code shows no selection; Aceptar stores the empty code and still asks for a
        // restart.
        QTest::newRow("unknown code, no selection") << "XX" << "" << "" << "" << true;
        // clang-format on
    }
    void theRestartFlagFollowsALanguageChangeOnly() {
        QFETCH(QString, guardado);
        QFETCH(QString, elegido);
        QFETCH(QString, mostrado);
        QFETCH(QString, codigo);
        QFETCH(bool, reiniciar);
        // The code is stored directly, before the dialog reads it on opening.
        TRegWinTavorix5::GuardarCodIdioma(guardado.toStdString(), Almacen());
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        auto* lista = Hijo<QComboBox>(&dialogo, "comboIdiomas");
        QCOMPARE(lista->currentText(), mostrado);
        if (!elegido.isEmpty()) {
            QVERIFY(lista->findText(elegido) >= 0);
            // Rows with no choice keep the entry the combo opened with.
            lista->setCurrentIndex(lista->findText(elegido));
        }
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(TRegWinTavorix5::LeerCodIdioma(Almacen())), codigo);
        QCOMPARE(dialogo.FisNecesarioReiniciar(), reiniciar);
    }

    void theEan13LayoutIsOneTheBarcodeEntryAccepts() {
        // With an empty stored layout, the editor opens with 123IIIIIDDXX, as checked below.
        GuardarSinComprobar("CONFIGEAN13", "");
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        IrA(dialogo, "opEnlace");
        auto* editor = dialogo.findChild<TEditorEAN13*>();
        QCOMPARE(editor->Diseno(), QStringLiteral("123IIIIIDDXX"));
        // The cell after the twelve layout positions holds the check digit, labelled DC.
        QCOMPARE(Hijo<QLabel>(&dialogo, "paEAN13_DC")->text(), QStringLiteral("DC"));
        QVERIFY(Hijo<QRadioButton>(&dialogo, "rbEAN13Importe")->isChecked());
        Pulsar(Hijo(&dialogo, "rbEAN13Decimales"));
        QTest::mouseClick(Hijo(&dialogo, "paEAN13_5"), Qt::LeftButton);
        QCOMPARE(Hijo<QLabel>(&dialogo, "paEAN13_5")->text(), QStringLiteral("D"));
        // A double tap asks for the digit the code must hold there; a cancelled pad leaves
        // what the tap wrote.
        bool padComoSeEspera = false;
        // The handler waits for the pad before the double tap. The pad must take one character,
        // and typing 7 then Intro writes 7 in cell 6, so the layout becomes 123ID7IIDDXX.
        AlAparecer<TfrmIntroducirImporte>([&](TfrmIntroducirImporte* pad) {
            QCOMPARE(Hijo<QLabel>(pad, "lblTitulo")->text(), QStringLiteral("Entrar valor"));
            QCOMPARE(Hijo<QLineEdit>(pad, "txtImporte")->maxLength(), 1);
            QTest::mouseClick(pad->findChild<TTecladoPantalla*>()->Tecla("7"), Qt::LeftButton);
            Boton(pad, "imgTeclaIntro")->click();
            padComoSeEspera = true;
        });
        QTest::mouseDClick(Hijo(&dialogo, "paEAN13_6"), Qt::LeftButton);
        QVERIFY(padComoSeEspera);
        // Pressing Image1 leaves the second pad without a value, so cell 11 keeps the D that the
        // first tap of the double tap wrote.
        AlAparecer<TfrmIntroducirImporte>(
            [](TfrmIntroducirImporte* pad) { Boton(pad, "Image1")->click(); });
        QTest::mouseDClick(Hijo(&dialogo, "paEAN13_11"), Qt::LeftButton);
        QCOMPARE(Hijo<QLabel>(&dialogo, "paEAN13_11")->text(), QStringLiteral("D"));
        Pulsar(Hijo(&dialogo, "rbEAN13Caracter"));
        // With the character option chosen, a single click sets cell 11 back to X, as the stored
        // layout shows.
        QTest::mouseClick(Hijo(&dialogo, "paEAN13_11"), Qt::LeftButton);
        // Ticks the EAN-13 box, which the store keeps as 1.
        Pulsar(Hijo(&dialogo, "chUsarEAN13"));
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));

        const std::string diseno = Valor("CONFIGEAN13");
        QCOMPARE(diseno, std::string("123ID7IIDDXX"));
        QCOMPARE(Valor("USEEAN13"), std::string("1"));
        TBLInterpretarEAN13 lectura("1234578901236", diseno);
        QVERIFY(lectura.IsFormatoCorrecto());
        QCOMPARE(lectura.ObtenerImporte(), std::optional<int64_t>(48950));
        QVERIFY(!TBLInterpretarEAN13("1234568901236", diseno).IsFormatoCorrecto());
    }

    void whatCannotWorkIsRefusedBeforeStoring_data() {
        QTest::addColumn<QStringList>("valores");  // name, value, name, value...
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no responses folder")
            << QStringList{"DIRRESPONSES", ""} << "Debe seleccionar los directorios de enlace";
        QTest::newRow("no requests folder")
            << QStringList{"DIRREQUESTS", ""} << "Debe seleccionar los directorios de enlace";
        QTest::newRow("no address") << QStringList{"IP", ""} << "Escriba en «IP / Host»";
        // Only a host with an optional port passes; a scheme, a port above 65535 or a path is
        // refused, with the address quoted in the message.
        QTest::newRow("address with a scheme")
            << QStringList{"IP", "https://caja"} << "La dirección «https://caja» no es válida";
        QTest::newRow("port out of range")
            << QStringList{"IP", "caja:70000"} << "La dirección «caja:70000» no es válida";
        QTest::newRow("address with a path")
            << QStringList{"IP", "caja/Tavorix3WS"} << "no es válida";
        QTest::newRow("requests folder missing")
            << QStringList{"DIRREQUESTS", "%1/no-existe"} << "«%1/no-existe» no existe";
        QTest::newRow("requests folder is a file")
            << QStringList{"DIRREQUESTS", "%1/fichero"} << "«%1/fichero» no es un directorio";
        // A folder that exists but where no file can be created is refused as well.
        QTest::newRow("requests folder takes no file")
            << QStringList{"DIRREQUESTS", "/sys/kernel"}
            << "No se pueden crear ficheros en el directorio de peticiones «/sys/kernel»";
        // Both messages mention the 12 positions: one layout has twelve characters but no amount
        // digits, and the other has only five characters.
        QTest::newRow("EAN-13 layout without an amount")
            << QStringList{"USEEAN13", "1", "CONFIGEAN13", "123XXXXXXXXX"} << "12 posiciones";
        QTest::newRow("EAN-13 layout cut short")
            << QStringList{"USEEAN13", "1", "CONFIGEAN13", "123II"} << "12 posiciones";
    }
    void whatCannotWorkIsRefusedBeforeStoring() {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensaje);
        // A plain file for the row whose requests folder is a file.
        testutil::WriteFile(carpeta_->path() / "fichero", "x");
        for (int i = 0; i < valores.size(); i += 2)
            GuardarSinComprobar(qPrintable(valores[i]),
                                valores[i + 1].arg(Carpeta()).toStdString());
        const std::string guardado = Guardado();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        TMensajes mensajes;
        Aceptar(dialogo);
        // Exactly one message box must open, with the expected text and its %1 filled in, and the
        // dialog must stay open.
        QCOMPARE(mensajes.textos.size(), 1);
        QVERIFY2(mensajes.textos[0].contains(mensaje.arg(Carpeta())),
                 qPrintable(mensajes.textos[0]));
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Guardado(), guardado);
        // Refusal must not create the missing folder or leave any file in peticiones, so nothing
        // is written to disk before the checks pass.
        QVERIFY(!std::filesystem::exists(carpeta_->path() / "no-existe"));
        QCOMPARE(std::distance(std::filesystem::directory_iterator(carpeta_->path() / "peticiones"),
                               std::filesystem::directory_iterator{}),
                 0);
    }

    // Its stored form keeps character codes below 255 only: "€" would come back as another
    // character, and the device would refuse the link.
    void aDevicePasswordThatCannotBeStoredIsRefused() {
        const std::string guardado = Guardado();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        // In año€ the ñ is a character code below 255 and the euro sign is not, so only the euro
        // sign makes it unstorable; the retry with año is accepted.
        TeclearAlAbrir(QStringLiteral("año€"));
        Boton(&dialogo, "botEditarPassword")->click();
        TMensajes mensajes;
        Aceptar(dialogo);
        QCOMPARE(mensajes.textos.size(), 1);
        QVERIFY(mensajes.textos[0].startsWith("La password del Tavorix tiene caracteres"));
        // The message must not repeat the password.
        QVERIFY(!mensajes.textos[0].contains(QStringLiteral("año")));
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Guardado(), guardado);
        TeclearAlAbrir(QStringLiteral("año"));
        Boton(&dialogo, "botEditarPassword")->click();
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(Valor("PASS"), std::string("año"));
    }

    void aStoreThatCannotBeWrittenKeepsTheDialogOpen() {
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        IrA(dialogo, "opGeneral");
        Pulsar(Hijo(&dialogo, "cboxCambiosNoDisponibles"));
        const std::string bueno = Guardado();
        // A trailing broken line makes saving fail, while the good values stay in the file above
        // it.
        testutil::WriteFile(Almacen().File(), bueno + "broken line\n");
        const std::string roto = Guardado();
        {
            TMensajes mensajes;
            Aceptar(dialogo);
            QCOMPARE(mensajes.textos.size(), 1);
            QVERIFY(mensajes.textos[0].startsWith("No se han podido guardar los ajustes"));
        }
        QVERIFY(dialogo.isVisible());
        // The broken file is left exactly as it was.
        QCOMPARE(Guardado(), roto);
        // Mended, the store takes the same values on the next try.
        testutil::WriteFile(Almacen().File(), bueno + "\n");
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(Valor("VALIDARCAMBIOSNODISPONIBLES"), std::string("1"));
    }

    void testGivesTheDevicesAnswer_data() {
        QTest::addColumn<bool>("enMarcha");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("running") << true << "Conexión correcta";
        QTest::newRow("stopped") << false << "Error ";
    }
    void testGivesTheDevicesAnswer() {
        QFETCH(bool, enMarcha);
        QFETCH(QString, comienzo);
        std::string direccion = sim_->Host();
        // The temporary SimProcess is destroyed at the end of this statement, leaving an address
        // where nothing answers.
        if (!enMarcha) direccion = testutil::SimProcess().Host();  // stopped at once
        const std::string guardado = Guardado();
        const size_t pruebasAntes = sim_->Requests("doTest").size();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        TeclearAlAbrir(QString::fromStdString(direccion));
        Boton(&dialogo, "botEditarIPHost")->click();
        TeclearAlAbrir(QStringLiteral("admin"));
        Boton(&dialogo, "botEditarUsuario")->click();
        TeclearAlAbrir(QStringLiteral("admin"));
        Boton(&dialogo, "botEditarPassword")->click();
        TMensajes mensajes;
        TAvisosMostrados avisos(*sim_);
        Boton(&dialogo, "botTest")->click();
        QVERIFY(QTest::qWaitFor([&] { return !dialogo.Busy(); }, 60000));
        // Exactly one notice, and it appeared before the simulator had received the doTest
        // request.
        QCOMPARE(avisos.textos, QStringList{"Testeando.."});
        QCOMPARE(avisos.pruebasAlMostrar, std::vector<size_t>{pruebasAntes});
        QCOMPARE(mensajes.textos.size(), 1);
        QVERIFY2(mensajes.textos[0].startsWith(comienzo), qPrintable(mensajes.textos[0]));
        // When the device is stopped, the text goes on past Error with the failure's detail.
        if (!enMarcha) QVERIFY(mensajes.textos[0].size() > comienzo.size());
        QVERIFY(!AvisoProgreso());
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Guardado(), guardado);
        auto pruebas = sim_->Requests("doTest");
        // A stopped device is never reached, so the count grows only when it is running.
        QCOMPARE(pruebas.size(), pruebasAntes + (enMarcha ? 1 : 0));
        // The request carries the typed user name, not the stored one.
        if (enMarcha) QCOMPARE(pruebas.back()["params"]["name"], "admin");
    }

    void testRefusesAnAddressThatIsNotOne() {
        const size_t pruebasAntes = sim_->Requests("doTest").size();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        TeclearAlAbrir(QStringLiteral("https://") + QString::fromStdString(sim_->Host()));
        Boton(&dialogo, "botEditarIPHost")->click();
        TMensajes mensajes;
        Boton(&dialogo, "botTest")->click();
        // No wait is needed: the box is modal, so TMensajes answers it while the click is still
        // being handled, and the simulator receives no doTest.
        QCOMPARE(mensajes.textos.size(), 1);
        QVERIFY(mensajes.textos[0].contains("no es válida"));
        QCOMPARE(sim_->Requests("doTest").size(), pruebasAntes);
    }

    // The device is asked off the screen's thread. While it holds its answer the dialog is
    // drawn and shows it is busy (the notice up, the busy cursor), and a press of "Test" or
    // "Aceptar" asks nothing more; the answer, once given, is acted on. "Cancelar" meanwhile
    // ends the question at once and stores nothing.
    void theDeviceIsAskedOffTheScreensThread_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<int>("resultado");
        const auto rechazado = int(QDialog::Rejected), aceptado = int(QDialog::Accepted);
        const QString version = QStringLiteral("Consultando la versión del Tavorix..");
        // clang-format off
        QTest::newRow("Test") << "botTest" << "doTest" << "Testeando.." << false << QStringList{"Conexión correcta"} << rechazado;
        QTest::newRow("Aceptar") << "botAceptar" << "getTavorixParams" << version << false << QStringList{} << aceptado;
        QTest::newRow("Cancelar during Aceptar") << "botAceptar" << "getTavorixParams" << version << true << QStringList{} << rechazado;
        // clang-format on
    }
    void theDeviceIsAskedOffTheScreensThread() {
        QFETCH(QString, boton);
        QFETCH(QString, operacion);
        QFETCH(QString, aviso);
        QFETCH(bool, cancelar);
        QFETCH(QStringList, mensajes);
        QFETCH(int, resultado);
        // ARRANCARMINIMIZADO starts as 0 and is toggled below, so an accepted dialog always
        // changes the stored file.
        Guardar({{"USER", "admin"}, {"PASS", "admin"}, {"ARRANCARMINIMIZADO", "0"}});
        const std::string guardado = Guardado();
        const std::string op = operacion.toStdString();
        const size_t pruebas = sim_->Requests("doTest").size();
        const size_t versiones = sim_->Requests("getTavorixParams").size();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        IrA(dialogo, "opGeneral");
        Pulsar(Hijo(&dialogo, "cboxArranque"));
        TMensajes vistos;
        // Holds the simulator's answer to op until Release; ReleasedByWatchdog being true is taken
        // as the sign that the request blocked the screen's thread.
        testutil::HeldAnswer retenida(*sim_, op);
        Boton(&dialogo, qPrintable(boton))->click();
        // Waits until the simulator has received exactly one more request of op, which means the
        // request is now in flight and held.
        QVERIFY(QTest::qWaitFor(
            [&] { return sim_->Requests(op).size() == (op == "doTest" ? pruebas : versiones) + 1; },
            20000));
        QVERIFY2(!retenida.ReleasedByWatchdog(), "the device was asked on the screen's thread");
        QVERIFY(dialogo.isVisible());
        QVERIFY(dialogo.Busy());
        QVERIFY(AvisoProgreso() && AvisoProgreso()->isVisible());
        QCOMPARE(AvisoProgreso()->Texto(), aviso);
        QCOMPARE(dialogo.cursor().shape(), Qt::WaitCursor);
        // Both presses while busy must ask nothing; the counts at the end allow only the one held
        // request.
        Boton(&dialogo, "botTest")->click();
        Boton(&dialogo, "botAceptar")->click();
        // Cancelar has to end the wait while the answer is still held.
        if (cancelar)
            Boton(&dialogo, "botCancelar")->click();
        else
            retenida.Release();
        QVERIFY(QTest::qWaitFor([&] { return !dialogo.Busy(); }, 20000));
        QVERIFY(!AvisoProgreso());
        QCOMPARE(dialogo.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(vistos.textos, mensajes);
        QCOMPARE(dialogo.result(), resultado);
        // Only Test leaves the dialog shown: Aceptar closes it on the answer, and Cancelar closes
        // it rejected.
        QCOMPARE(dialogo.isVisible(), !cancelar && resultado == int(QDialog::Rejected));
        QCOMPARE(sim_->Requests("doTest").size(), pruebas + (op == "doTest" ? 1 : 0));
        QCOMPARE(sim_->Requests("getTavorixParams").size(), versiones + (op == "doTest" ? 0 : 1));
        // The file changes exactly when the dialog was accepted, through the toggled box.
        QCOMPARE(Guardado() == guardado, resultado == int(QDialog::Rejected));
    }

    void qrPaymentsNeedARecentDevice_data() {
        QTest::addColumn<QString>("version");  // empty: the device does not answer
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("16.06.12.01 is too old") << "16.06.12.01" << true << "0" << true;
        QTest::newRow("16.06.13.00 takes them") << "16.06.13.00" << true << "1" << false;
        QTest::newRow("not a number") << "3.4.2-sim" << true << "0" << true;
        QTest::newRow("unticked, not compared") << "16.06.12.01" << false << "0" << false;
        // When the device does not answer, the box stays ticked and no message appears.
        QTest::newRow("no answer keeps the box") << "" << true << "1" << false;
    }
    void qrPaymentsNeedARecentDevice() {
        QFETCH(QString, version);
        QFETCH(bool, marcada);
        QFETCH(QString, guardado);
        QFETCH(bool, aviso);
        if (version.isEmpty())
            Guardar({{"IP", testutil::SimProcess().Host()}});
        else
            sim_->Control("params", {{"versionSistema", version.toStdString()}});
        Guardar({{"USEQRPAY", marcada ? "1" : "0"}});
        const size_t preguntas = sim_->Requests("getTavorixParams").size();
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        TMensajes mensajes;
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(Valor("USEQRPAY")), guardado);
        QCOMPARE(mensajes.textos.size(), aviso ? 1 : 0);
        // The message quotes the version the device reported.
        if (aviso)
            QCOMPARE(mensajes.textos[0],
                     "La funcionalidad de pago con código QR no está disponible en la versión de "
                     "su Tavorix (" +
                         version + ")\nContacte con su distribuidor para actualizar su Tavorix.");
        // getTavorixParams reaches the simulator once per Aceptar, and not at all when the stored
        // address has nothing answering.
        QCOMPARE(sim_->Requests("getTavorixParams").size(),
                 preguntas + (version.isEmpty() ? 0 : 1));
    }

    void thePrinterPageListsTheCupsQueues_data() {
        QTest::addColumn<QString>("configurada");
        QTest::addColumn<QString>("seleccionada");  // as the printing task resolves the name
        QTest::addColumn<QString>("pulsada");       // the tile the operator taps, if any
        QTest::addColumn<QString>("guardada");
        // clang-format off
        QTest::newRow("by description") << "Receipt Printer" << "Receipt_Printer" << "" << "Receipt Printer";
        QTest::newRow("by queue name")  << "Picture" << "Picture" << "" << "Picture";
        QTest::newRow("none")           << "" << "" << "" << "";
        // A name the print server does not list selects no tile, but it is stored back as it was.
        QTest::newRow("one CUPS does not list stays") << "zzz" << "" << "" << "zzz";
        QTest::newRow("another tapped")   << "Receipt Printer" << "Receipt_Printer" << "Picture" << "Picture";
        QTest::newRow("first one tapped") << "" << "" << "Receipt_Printer" << "Receipt_Printer";
        // clang-format on
    }
    void thePrinterPageListsTheCupsQueues() {
        QFETCH(QString, configurada);
        QFETCH(QString, seleccionada);
        QFETCH(QString, pulsada);
        QFETCH(QString, guardada);
        Guardar({{"NOMBREIMPRESORA", configurada.toStdString()}});
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        IrA(dialogo, "opImpresora");
        auto* selector = Hijo<QListWidget>(&dialogo, "SelectorImpresora");
        QStringList tiles;
        for (int i = 0; i < selector->count(); ++i) tiles << selector->item(i)->text();
        tiles.sort();
        // Each tile shows the description, a newline and the queue name in brackets; the tiles are
        // sorted first, so their order is not checked.
        QCOMPARE(tiles,
                 (QStringList{"Office Printer\n(Picture)", "Receipt Printer\n(Receipt_Printer)"}));
        const auto elegidas = selector->selectedItems();
        // The queue of the selected tile, or empty when no tile is selected.
        QCOMPARE(elegidas.isEmpty() ? QString() : elegidas[0]->data(Qt::UserRole).toString(),
                 seleccionada);
        if (!pulsada.isEmpty()) PulsarTile(dialogo, pulsada);
        Aceptar(dialogo);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(Valor("NOMBREIMPRESORA")), guardada);
    }

    // Without a print service the page says so rather than showing an empty list with no
    // word; while the service answers, that line is not there.
    void thePrinterPageSaysWhenNoPrintServiceAnswers() {
        const QString aviso = QStringLiteral("No se encuentra el servicio de impresión (CUPS)");
        testutil::TempDir sinServidor;
        // A socket path in an empty folder, so no print service answers there.
        const std::string muerto = (sinServidor.path() / "cups.sock").string();
        // The private server again for the tests after this one, whatever happens here.
        struct Devolver {
            std::string socket;
            ~Devolver() { cupsSetServer(socket.c_str()); }
        } devolverServidor{cups_->Socket()};
        for (bool servicio : {false, true}) {
            // cupsSetServer changes the server for this process, so the dialog built next lists
            // queues from it.
            cupsSetServer(servicio ? cups_->Socket().c_str() : muerto.c_str());
            TDlgConfiguracion dialogo(Almacen());
            dialogo.show();
            IrA(dialogo, "opImpresora");
            QStringList visibles;
            for (auto* etiqueta : Hijo(&dialogo, "TabImpresora")->findChildren<QLabel*>())
                if (etiqueta->isVisible()) visibles << etiqueta->text();
            QCOMPARE(visibles.contains(aviso), !servicio);
            // The private server holds two queues.
            QCOMPARE(Hijo<QListWidget>(&dialogo, "SelectorImpresora")->count(), servicio ? 2 : 0);
        }
    }

    // At the first start nothing is stored: the operator types the address and picks the
    // folders, and the program itself reads them back.
    void firstStartWithNothingStored() {
        // Removing the ini file leaves nothing stored.
        std::filesystem::remove(Almacen().File());
        const QString peticiones = Carpeta() + "/peticiones";
        // Starts true, so the check below proves that EjecutarConfiguracion cleared it.
        bool reiniciar = true;
        // Registered first, because EjecutarConfiguracion does not return until the dialog is
        // done.
        AlAparecer<TDlgConfiguracion>([&](TDlgConfiguracion* dialogo) {
            QCOMPARE(Caja(*dialogo, "LaIPHost")->text(), QString());
            TeclearAlAbrir(QString::fromStdString(sim_->Host()));
            Boton(dialogo, "botEditarIPHost")->click();
            IrA(*dialogo, "opEnlace");
            ElegirAlAbrir(peticiones);
            Boton(dialogo, "botBuscarDirPeticiones")->click();
            // At the first start, picking the requests folder also fills the responses folder with
            // the same path.
            QCOMPARE(Caja(*dialogo, "LaDirRespuestas")->Valor(), peticiones);
            Boton(dialogo, "botAceptar")->click();
        });
        QVERIFY(EjecutarConfiguracion(reiniciar, Almacen()));
        QVERIFY(!reiniciar);
        const std::string config = (carpeta_->path() / "config").string();
        auto leer = [&](const char* nombre) {
            testutil::TempDir salida;
            // Runs the program's own config get with XDG_CONFIG_HOME pointing at the test's config
            // folder and its output sent to a file; a non-zero exit gives a text that no
            // comparison accepts.
            if (std::system(("XDG_CONFIG_HOME='" + config + "' " TAVORIX_BIN " config get " +
                             nombre + " >" + (salida / "out").string())
                                .c_str()) != 0)
                return std::string("(Tavorix config get failed)");
            return testutil::ReadFile(salida / "out");
        };
        QCOMPARE(leer("IP"), sim_->Host() + "\n");
        QCOMPARE(leer("DIRREQUESTS"), peticiones.toStdString() + "\n");
        QCOMPARE(leer("DIRRESPONSES"), peticiones.toStdString() + "\n");
        // ARRANCARMINIMIZADO was never touched here, yet it reads 1 after the first start.
        QCOMPARE(leer("ARRANCARMINIMIZADO"), std::string("1\n"));
    }

    void thePasswordsAreNeverShown() {
        Guardar({{"PASSCONFIG", "1"}});
        TDlgConfiguracion dialogo(Almacen());
        dialogo.show();
        // The editor opens empty, masked and limited to 80 characters, so the stored password is
        // never put back on screen.
        AlAparecer<TDlgEntradaTecladoAlfa>([](TDlgEntradaTecladoAlfa* teclado) {
            auto* edit = Hijo<QLineEdit>(teclado, "ETexto");
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QCOMPARE(edit->maxLength(), 80);
            edit->setText(QStringLiteral("s3cr&t#pw"));
            Boton(teclado, "btnAceptar")->click();
        });
        Boton(&dialogo, "botEditarPassword")->click();
        // Nine asterisks, one for each character of s3cr&t#pw.
        QCOMPARE(Caja(dialogo, "LaPassword")->text(), QStringLiteral("*********"));
        IrA(dialogo, "opGeneral");
        QCOMPARE(Caja(dialogo, "LaPasswordConfig")->text(), QStringLiteral("***"));
        for (auto* etiqueta : dialogo.findChildren<QLabel*>())
            QVERIFY(!etiqueta->text().contains("s3cr"));
        Aceptar(dialogo);
        QCOMPARE(Valor("PASS"), std::string("s3cr&t#pw"));
        // The settings file does not hold the password as plain text, even though Valor reads it
        // back.
        QVERIFY(Guardado().find("s3cr") == std::string::npos);
        const std::string diagnostico =
            testutil::ReadFile(hogar_.path() / "Documents/TavorixLink/Diagnostico/tavorix.log");
        QVERIFY(diagnostico.find("s3cr") == std::string::npos);
    }
};

TAVORIX_VENTANAS_TEST_MAIN(ConfiguracionTest)
#include "configuracion_test.moc"
