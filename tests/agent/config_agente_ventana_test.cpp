#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EConfig.h"
#include "common/PasswordHash.h"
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
