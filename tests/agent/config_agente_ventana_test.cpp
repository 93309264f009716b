/*
 * Drives the TEConfig settings form over a TBLConfigTavorixAgent whose file sits in a
 * QTemporaryDir. Buttons are found by object name through ventanas_test::Boton. Each dialog the
 * form opens (message box, numeric pad, alphanumeric keyboard, folder browser) is answered by a
 * callback registered with ventanas_test::AlAparecer before the click that opens it, because these
 * dialogs block until answered. The tests cover the rules for leaving, saving what the form shows,
 * storing the password as a hash, and checking identifiers against the till's code page. They also
 * cover the three pages and their captions, the refresh pad, refusing a folder that is too long,
 * and exiting without saving.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EConfig.h"
#include "common/PasswordHash.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "tests/TestUtil.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::Boton;

namespace {

// Every text a page shows: its labels, buttons and check boxes.
QStringList Textos(QWidget* pagina) {
    // Check boxes are QAbstractButtons, so one search covers buttons and check boxes; labels are
    // added first.
    QStringList textos;
    for (auto* etiqueta : pagina->findChildren<QLabel*>()) textos << etiqueta->text();
    for (auto* boton : pagina->findChildren<QAbstractButton*>()) textos << boton->text();
    return textos;
}

// Picks `carpeta` in the folder browser when it opens; `cabecera` gets the header it shows.
void ElegirAlAbrir(const QString& carpeta, QString& cabecera) {
    // The callback checks that only folders can be picked and copies the header label if there is
    // one. If there is not, cabecera stays empty and the caller's comparison fails. It then
    // selects the folder and clicks Open.
    ventanas_test::AlAparecer<QFileDialog>([=, &cabecera](QFileDialog* navegador) {
        QCOMPARE(navegador->fileMode(), QFileDialog::Directory);
        if (auto* etiqueta = navegador->findChild<QLabel*>("lblCabecera"))
            cabecera = etiqueta->text();
        navegador->setDirectory(carpeta);
        navegador->selectFile(carpeta);
        navegador->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
}

}  // namespace

class ConfigAgenteVentanaTest : public QObject {
    Q_OBJECT
  private slots:
    void leavingNeedsARequestsFolder() {
        // With no PathFicheros set, Cancel is refused just as Accept is.
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(300, 40));
        forma.show();
        // A static of TfrmMsgTavorix, set before any message box opens; it keeps this value for
        // the tests that follow.
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        QString mensaje;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            mensaje = caja->findChild<QLabel*>("lblMensaje")->text();
            caja->accept();
        });
        Boton(&forma, "btnCancelar")->click();
        QCOMPARE(mensaje, QStringLiteral("Debe configurar el directorio para los ficheros"));
        QVERIFY(forma.isVisible());
        // A refused exit writes nothing.
        QVERIFY(!QFile::exists(carpeta.filePath("ConfigTavorixAgent.xml")));
    }

    void acceptStoresWhatTheFormShows() {
        QTemporaryDir carpeta;
        const auto fichero = carpeta.filePath("ConfigTavorixAgent.xml").toStdString();
        TBLConfigTavorixAgent config(fichero);
        config.Params().PathFicheros = carpeta.path();
        TEConfig forma(config, QPoint(300, 40));
        forma.show();
        // After capturing, the labels show the point given to TEConfig's constructor, (300, 40).
        Boton(&forma, "botCapturarPosicion")->click();
        QCOMPARE(forma.findChild<QLabel*>("LaPosX")->text(), QStringLiteral("300"));
        QCOMPARE(forma.findChild<QLabel*>("LaPosY")->text(), QStringLiteral("40"));
        forma.findChild<QCheckBox*>("chkMostrarVentaEnPrimerPlano")->setChecked(false);
        Boton(&forma, "btnAceptar")->click();
        QVERIFY(!forma.isVisible());
        // Accepting is not an exit request; only btnSalir sets SalirPedido.
        QVERIFY(!forma.SalirPedido());

        // A fresh object reads the file, so these values were really written to disk.
        TBLConfigTavorixAgent leida(fichero);
        QCOMPARE(leida.Cargar(), QString());
        QCOMPARE(leida.Params().PosX, 300);
        QCOMPARE(leida.Params().PosY, 40);
        QCOMPARE(leida.Params().VentaEnPrimerPlano, false);
        QCOMPARE(leida.Params().PathFicheros, carpeta.path());
    }

    // The form shows only that there is a password; the file keeps its hash.
    void aNewPasswordIsKeptAsItsHash() {
        QTemporaryDir carpeta;
        const auto fichero = carpeta.filePath("ConfigTavorixAgent.xml").toStdString();
        TBLConfigTavorixAgent config(fichero);
        config.Params().PathFicheros = carpeta.path();
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        // The pad's keys are pressed through TTecladoPantalla::Tecla, then its Intro key.
        ventanas_test::AlAparecer<TfrmIntroducirImporte>([](TfrmIntroducirImporte* pad) {
            for (const char* tecla : {"4", "7", "1", "1"})
                QTest::mouseClick(pad->findChild<TTecladoPantalla*>()->Tecla(tecla),
                                  Qt::LeftButton);
            Boton(pad, "imgTeclaIntro")->click();
        });
        Boton(&forma, "ImEntradaPasswordConfig")->click();
        // The form shows asterisks, never the digits.
        QCOMPARE(forma.findChild<QLabel*>("LaPasswordConfig")->text(), QStringLiteral("***"));
        Boton(&forma, "btnAceptar")->click();

        const std::string texto = testutil::ReadFile(fichero);
        // The typed digits must not appear anywhere in the saved text.
        QVERIFY2(texto.find("4711") == std::string::npos, texto.c_str());
        TBLConfigTavorixAgent leida(fichero);
        QCOMPARE(leida.Cargar(), QString());
        // Only VerifyPassword against the stored hash can confirm the password that was typed.
        QVERIFY(VerifyPassword("4711", leida.Params().PasswordConfig.toStdString()));
    }

    // Typed on the keyboard: a letter of the till's code page is taken; what cannot name a
    // request is refused with the reason and the identifier stays as it was.
    void theIdentifierTakesTheCodePagesLettersAndRefusesTheRest_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("Ñ") << "CAJAÑ"
                           << "CAJAÑ" << QString();
        // "Cafétería-" is ten characters, so the rest of the typed text is dropped; accented
        // letters count once each.
        QTest::newRow("accents, cut to 10") << "Cafétería-12345"
                                            << "Cafétería-" << QString();
        // A refused entry leaves CAJA1 in place, and the message quotes the offending character, a
        // code point, or the code page.
        QTest::newRow("separator") << "CA/JA"
                                   << "CAJA1"
                                   << "«/»";
        QTest::newRow("control") << "CA\tJA"
                                 << "CAJA1"
                                 << "U+0009";
        QTest::newRow("outside CP1252") << "ΩMEGA"
                                        << "CAJA1"
                                        << "CP1252";
    }
    void theIdentifierTakesTheCodePagesLettersAndRefusesTheRest() {
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensaje);
        QTemporaryDir carpeta;
        // The till's code page is the link program's default: no link settings here.
        qputenv("XDG_CONFIG_HOME", carpeta.filePath("config").toUtf8());
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        config.Params().Identificador = "CAJA1";
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        ventanas_test::AlAparecer<TDlgEntradaTecladoAlfa>([&](TDlgEntradaTecladoAlfa* teclado) {
            // The text is set directly in the keyboard's field rather than typed key by key.
            teclado->findChild<QLineEdit*>("ETexto")->setText(tecleado);
            Boton(teclado, "btnAceptar")->click();
        });
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        QString visto;
        // The message box is answered only in the rows that expect a refusal.
        if (!mensaje.isEmpty())
            ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
                visto = caja->findChild<QLabel*>("lblMensaje")->text();
                caja->accept();
            });
        Boton(&forma, "ImEntradaIdentificador")->click();
        QVERIFY2(visto.contains(mensaje), qPrintable(visto));
        QCOMPARE(forma.findChild<QLabel*>("LaIdentificador")->text(), mostrado);
        // The settings object changes at once, not only the label.
        QCOMPARE(config.Params().Identificador, mostrado);
    }

    void threePagesWithTheirGroupsAndCaptions() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        auto* paginas = forma.findChild<QTabWidget*>("PageControl");
        QVERIFY(paginas);
        QCOMPARE(paginas->count(), 3);
        QCOMPARE(paginas->currentIndex(), 0);
        // Captions expected on each page, in tab order; Textos finds them whichever widget shows
        // them.
        const QStringList esperados[] = {
            {"Identificador", "Id:", "Posición en pantalla (coordenadas)",
             "X / Y:", "Capturar posición actual", "Refresco del primer plano",
             "Milisegundos:", "Venta", "Mostrar venta en primer plano"},
            {"Directorio de ficheros", "Directorio de Tavorix.exe"},
            {"Password de configuración"}};
        const QString nombres[] = {"General", "Directorios", "Seguridad"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(paginas->tabText(i), nombres[i]);
            const QStringList textos = Textos(paginas->widget(i));
            for (const QString& texto : esperados[i])
                QVERIFY2(textos.contains(texto), qPrintable(nombres[i] + ": " + texto));
        }
        QCOMPARE(forma.findChild<QLabel*>("lblTitulo")->text(),
                 QStringLiteral("Configuración TavorixAgent"));
    }

    void leavingWithoutAFolderShowsTheFoldersPage() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([](TfrmMsgTavorix* caja) { caja->accept(); });
        // Accepting with no folder shows a message, keeps the form open and switches to the
        // folders page.
        Boton(&forma, "btnAceptar")->click();
        QVERIFY(forma.isVisible());
        auto* paginas = forma.findChild<QTabWidget*>("PageControl");
        QCOMPARE(paginas->tabText(paginas->currentIndex()), QStringLiteral("Directorios"));
    }

    void theRefreshPadStartsAtTheCurrentInterval() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        config.Params().RefrescoPrimerPlano = 250;
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        QString inicial;
        ventanas_test::AlAparecer<TfrmIntroducirImporte>([&](TfrmIntroducirImporte* pad) {
            inicial = pad->findChild<QLineEdit*>("txtImporte")->text();
            // Entering 0 on the pad checks the lower bound of the refresh value.
            pad->findChild<QLineEdit*>("txtImporte")->setText("0");
            Boton(pad, "imgTeclaIntro")->click();
        });
        Boton(&forma, "ImEntradaRefrescoPrimerPlano")->click();
        QCOMPARE(inicial, QStringLiteral("250"));
        // The stored value and the label both show the corrected 1.
        QCOMPARE(config.Params().RefrescoPrimerPlano, 1);  // 0 is taken as 1
        QCOMPARE(forma.findChild<QLabel*>("LaRefrescoPrimerPlano")->text(), QStringLiteral("1"));
    }

    // The folder browser is the link program's touch one, with the header; a folder longer than
    // the setting keeps is refused with a message, never cut.
    void aFolderIsPickedInTheTouchBrowserAndATooLongOneIsRefused_data() {
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("tomada");
        QTest::newRow("250 characters") << 250 << true;
        QTest::newRow("251 characters") << 251 << false;
    }
    void aFolderIsPickedInTheTouchBrowserAndATooLongOneIsRefused() {
        QFETCH(int, largo);
        QFETCH(bool, tomada);
        QTemporaryDir carpeta;
        // Nested folders up to exactly `largo` characters.
        QString ruta = carpeta.path();
        while (ruta.size() < largo) {
            const int falta = largo - ruta.size() - 1;
            ruta += "/" + QString(std::min(falta, 60), QLatin1Char('d'));
        }
        QVERIFY(QDir().mkpath(ruta));
        QCOMPARE(ruta.size(), largo);
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        config.Params().PathFicheros = carpeta.path();
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        QString cabecera, mensaje;
        // Registered before the click, because the browser blocks until answered.
        ElegirAlAbrir(ruta, cabecera);
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        // Only the refused case expects a message box.
        if (!tomada)
            ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
                mensaje = caja->findChild<QLabel*>("lblMensaje")->text();
                caja->accept();
            });
        Boton(&forma, "ImSelecDirectorioFicheros")->click();
        // A refused folder leaves the previous one in place; it is never cut to fit.
        QCOMPARE(config.Params().PathFicheros, tomada ? ruta : carpeta.path());
        // The label's tooltip carries the full folder that is kept.
        QCOMPARE(forma.findChild<QLabel*>("LaDirectorioFicheros")->toolTip(),
                 config.Params().PathFicheros);
        // The refusal must mention the 250-character limit.
        QVERIFY2(tomada || mensaje.contains("250"), qPrintable(mensaje));
        QCOMPARE(cabecera, QStringLiteral("SELECCIONAR UN DIRECTORIO"));
    }

    void exitEndsWithoutSaving() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        // Exit leaves without saving and sets SalirPedido, which the caller reads afterwards.
        Boton(&forma, "btnSalir")->click();
        QVERIFY(forma.SalirPedido());
        QVERIFY(!forma.isVisible());
        QVERIFY(!QFile::exists(carpeta.filePath("ConfigTavorixAgent.xml")));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(ConfigAgenteVentanaTest)
#include "config_agente_ventana_test.moc"
