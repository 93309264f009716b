// A sale typed on the agent's pad, answered by the link program against the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EEntradaImporte.h"
#include "agent/LanzadorTavorix.h"
#include "tests/LinkProcess.h"

namespace {

void Pulsar(TEEntradaImporte& pad, const char* tecla) {
    auto* boton = pad.findChild<QPushButton*>(tecla);
    ASSERT_TRUE(boton) << tecla;
    boton->click();
}

}  // namespace

TEST(AgenteVenta, ASaleTypedOnThePadIsAnsweredByTheLinkProgram) {
    testutil::LinkSetup link({"--mode", "instant"});
    link.StartLink();
    // The agent asks for the link program's lock where the link program keeps it.
    ::setenv("XDG_RUNTIME_DIR", (link.home / "run").c_str(), 1);
    ASSERT_TRUE(testutil::WaitUntil([] { return ProgramaEnEjecucion(); }));

    TBLConfigTavorixAgent config(link.home / "agente/ConfigTavorixAgent.xml");
    config.Params().Identificador = "CAJA1";
    config.Params().PathFicheros = QString::fromStdString(link.In().string());
    config.Params().PathTavorixExe =
        QString::fromStdString(std::filesystem::path(TAVORIX_BIN).parent_path().string());
    int arrancados = 0;
    TAccionesPad acciones;
    acciones.arrancarTavorix = [&] {
        arrancados += ArrancarTavorix(config.Params().PathTavorixExe);
    };
    acciones.reloj = [] { return QDateTime(QDate(2024, 1, 15), QTime(10, 30, 0)); };

    TEEntradaImporte pad(config, acciones);
    ASSERT_TRUE(pad.PrepararModo(false));
    pad.show();
    for (const char* tecla : {"tecla1", "tecla2", "teclaDecimal", "tecla5", "ImTeclaEnter"})
        Pulsar(pad, tecla);
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(arrancados, 0) << "the link program runs: no second one is started";

    ASSERT_TRUE(link.WaitFor("VCAJA120240115103000.OK"));
    EXPECT_NE(link.Reply("VCAJA120240115103000.OK")
                  .find("<VentaResponse>  <ImporteTransaccion>1250</ImporteTransaccion>"),
              std::string::npos)
        << link.Reply("VCAJA120240115103000.OK");
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
