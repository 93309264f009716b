#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EConfig.h"
#include "common/widgets/frm_MsgTavorix.h"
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
