#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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

class ConfigAgenteVentanaTest : public QObject {
    Q_OBJECT
  private slots:
    void leavingNeedsARequestsFolder() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(300, 40));
        forma.show();
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        QString mensaje;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            mensaje = caja->findChild<QLabel*>("lblMensaje")->text();
            caja->accept();
        });
        Boton(&forma, "btnCancelar")->click();
        QCOMPARE(mensaje, QStringLiteral("Debe configurar el directorio para los ficheros"));
        QVERIFY(forma.isVisible());
        QVERIFY(!QFile::exists(carpeta.filePath("ConfigTavorixAgent.xml")));
    }

    void acceptStoresWhatTheFormShows() {
        QTemporaryDir carpeta;
        const auto fichero = carpeta.filePath("ConfigTavorixAgent.xml").toStdString();
        TBLConfigTavorixAgent config(fichero);
        config.Params().PathFicheros = carpeta.path();
        TEConfig forma(config, QPoint(300, 40));
        forma.show();
        Boton(&forma, "botCapturarPosicion")->click();
        QCOMPARE(forma.findChild<QLabel*>("LaPosicion")->text(), QStringLiteral("300 / 40"));
        forma.findChild<QCheckBox*>("chkMostrarVentaEnPrimerPlano")->setChecked(false);
        Boton(&forma, "btnAceptar")->click();
        QVERIFY(!forma.isVisible());
        QVERIFY(!forma.SalirPedido());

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
        ventanas_test::AlAparecer<TfrmIntroducirImporte>([](TfrmIntroducirImporte* pad) {
            for (const char* tecla : {"4", "7", "1", "1"})
                QTest::mouseClick(pad->findChild<TTecladoPantalla*>()->Tecla(tecla),
                                  Qt::LeftButton);
            Boton(pad, "imgTeclaIntro")->click();
        });
        Boton(&forma, "ImEntradaPasswordConfig")->click();
        QCOMPARE(forma.findChild<QLabel*>("LaPasswordConfig")->text(), QStringLiteral("***"));
        Boton(&forma, "btnAceptar")->click();

        const std::string texto = testutil::ReadFile(fichero);
        QVERIFY2(texto.find("4711") == std::string::npos, texto.c_str());
        TBLConfigTavorixAgent leida(fichero);
        QCOMPARE(leida.Cargar(), QString());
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
        QTest::newRow("accents, cut to 10") << "Cafétería-12345"
                                            << "Cafétería-" << QString();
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
            teclado->findChild<QLineEdit*>("ETexto")->setText(tecleado);
            Boton(teclado, "btnAceptar")->click();
        });
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        QString visto;
        if (!mensaje.isEmpty())
            ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
                visto = caja->findChild<QLabel*>("lblMensaje")->text();
                caja->accept();
            });
        Boton(&forma, "ImEntradaIdentificador")->click();
        QVERIFY2(visto.contains(mensaje), qPrintable(visto));
        QCOMPARE(forma.findChild<QLabel*>("LaIdentificador")->text(), mostrado);
        QCOMPARE(config.Params().Identificador, mostrado);
    }

    void exitEndsWithoutSaving() {
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        TEConfig forma(config, QPoint(1, 2));
        forma.show();
        Boton(&forma, "btnSalir")->click();
        QVERIFY(forma.SalirPedido());
        QVERIFY(!forma.isVisible());
        QVERIFY(!QFile::exists(carpeta.filePath("ConfigTavorixAgent.xml")));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(ConfigAgenteVentanaTest)
#include "config_agente_ventana_test.moc"
