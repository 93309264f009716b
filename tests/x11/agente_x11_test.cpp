// The agent's button on a real X server with a window manager: above the till's windows, moved
// by a drag with the real pointer, opening the pad on a click; screenshots of both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <memory>

#include "tests/TestUtil.h"
#include "tests/x11/CapturaX.h"
#include "tests/x11/EscritorioX.h"

namespace fs = std::filesystem;
using testutil::TempDir;
using testx11::Altura;
using testx11::Captura;

namespace {

bool xDisponible = false;

// Runs a program on the private X server; true when it ends with 0.
bool Ejecutar(const QString& programa, const QStringList& argumentos) {
    return QProcess::execute(programa, argumentos) == 0;
}

// A window's place and size on the screen (its corner in root coordinates).
QRect Geometria(x11::IdVentana ventana) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QRect geometria;
    auto* tam = xcb_get_geometry_reply(c, xcb_get_geometry(c, ventana), nullptr);
    auto* esquina = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, ventana, raiz, 0, 0), nullptr);
    if (tam && esquina) geometria = QRect(esquina->dst_x, esquina->dst_y, tam->width, tam->height);
    std::free(tam);
    std::free(esquina);
    xcb_disconnect(c);
    return geometria;
}

// The shown windows of a process, as the window manager lists them.
std::vector<x11::IdVentana> VentanasDe(qint64 pid) {
    std::vector<x11::IdVentana> suyas;
    for (x11::IdVentana v : x11::Gestionadas())
        if (x11::ProcesoDeVentana(v) == pid && x11::Visible(v)) suyas.push_back(v);
    return suyas;
}

// A real TavorixAgent on the private X server, in temporary per-user folders, its button at
// (100, 100) and raised every `refrescoMs`.
class AgenteX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xDisponible) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        Iniciar();
        ASSERT_TRUE(testutil::WaitUntil([&] {
            return VentanasDe(agente_.processId()).size() == 1;
        })) << "the agent shows its button alone";
        boton_ = VentanasDe(agente_.processId()).front();
        ASSERT_EQ(Geometria(boton_), QRect(100, 100, 48, 48));
    }
    // Starts the agent; `ajustes` go into its settings file besides the button's place.
    void Iniciar(const std::string& ajustes = {}) {
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        fs::create_directories(dir_ / "peticiones");
        testutil::WriteFile(dir_ / "config/VXR/ConfigTavorixAgent.xml",
                            "<ConfigTavorixAgent><POSX>100</POSX><POSY>100</POSY>"
                            "<REFRESCOPRIMERPLANO>200</REFRESCOPRIMERPLANO><PATHFICHEROS>" +
                                (dir_ / "peticiones").string() + "</PATHFICHEROS>" + ajustes +
                                "</ConfigTavorixAgent>");
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config").string()));
        entorno.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "run").string()));
        entorno.insert("QT_QPA_PLATFORM", "xcb");
        agente_.setProcessEnvironment(entorno);
        agente_.setProcessChannelMode(QProcess::ForwardedChannels);
        agente_.start(TAVORIX_AGENT_BIN, {});
        ASSERT_TRUE(agente_.waitForStarted(5000));
    }
    void TearDown() override {
        agente_.kill();
        agente_.waitForFinished(5000);
    }

    // Drags the button with the real pointer from `desde` to `hasta`, in steps.
    static bool Arrastrar(QPoint desde, QPoint hasta) {
        const QPoint medio = (desde + hasta) / 2;
        return Ejecutar(
            "xdotool",
            {"mousemove", QString::number(desde.x()), QString::number(desde.y()), "mousedown", "1",
             "mousemove", QString::number(medio.x()), QString::number(medio.y()), "mousemove",
             QString::number(hasta.x()), QString::number(hasta.y()), "mouseup", "1"});
    }
    bool BotonEn(QPoint esquina) const {
        const bool llego =
            testutil::WaitUntil([&] { return Geometria(boton_).topLeft() == esquina; });
        if (!llego)
            ADD_FAILURE() << "the button is at " << Geometria(boton_).x() << ", "
                          << Geometria(boton_).y();
        return llego;
    }

    TempDir dir_;
    QProcess agente_;
    x11::IdVentana boton_ = 0;
};

TEST_F(AgenteX11, TheButtonIsAboveANormalWindowActivatedAfterIt) {
    testx11::VentanaAjena tpv;
    ASSERT_TRUE(testx11::ActivateAndSettle(tpv.Id(), std::chrono::seconds(15), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }));
    EXPECT_TRUE(testutil::WaitUntil([&] { return Altura(boton_) > Altura(tpv.Id()); }))
        << "button " << Altura(boton_) << ", till " << Altura(tpv.Id());
}

// A drag is no click: a second drag still moves the button, which a pad opened by the first
// (modal) would have stopped. A click then opens the pad.
TEST_F(AgenteX11, ADragMovesTheButtonWithoutOpeningThePadAndAClickOpensIt) {
    ASSERT_TRUE(Arrastrar({124, 124}, {324, 224}));
    ASSERT_TRUE(BotonEn({300, 200}));
    ASSERT_TRUE(Arrastrar({324, 224}, {824, 624}));
    ASSERT_TRUE(BotonEn({800, 600}));
    EXPECT_EQ(VentanasDe(agente_.processId()).size(), 1u) << "no pad after the drags";

    // Left in the test's folder for a person to look at.
    const QImage boton = Captura("agente_x11_boton.png");
    ASSERT_FALSE(boton.isNull());
    const QColor oro = boton.pixelColor(800 + 10, 600 + 24);
    EXPECT_GT(oro.red(), 200) << "the button's gold face is on the screen";
    EXPECT_LT(oro.blue(), 90);

    ASSERT_TRUE(Ejecutar("xdotool", {"mousemove", "824", "624", "click", "1"}));
    ASSERT_TRUE(testutil::WaitUntil([&] { return VentanasDe(agente_.processId()).size() == 2; }))
        << "the click opens the pad";
    const auto ventanas = VentanasDe(agente_.processId());
    const x11::IdVentana pad = ventanas.front() == boton_ ? ventanas.back() : ventanas.front();
    EXPECT_EQ(Geometria(pad).size(), QSize(264, 358));
    EXPECT_FALSE(Captura("agente_x11_pad.png").isNull());
}

// A stored identifier that cannot name requests is told to the operator in a message window at
// start, before the button shows (not only in the diagnostic log).
class AgenteX11IdentificadorInservible : public AgenteX11 {
  protected:
    void SetUp() override {
        if (!xDisponible) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        Iniciar("<Identificador>CAJA/1</Identificador>");
    }
};

TEST_F(AgenteX11IdentificadorInservible, TheOperatorIsToldInAMessageWindow) {
    testx11::VentanaAjena tpv(0, 0, 0, 1024, 768);
    ASSERT_TRUE(testutil::WaitUntil([&] { return Altura(tpv.Id()) >= 0; }));
    x11::IdVentana mensaje = 0;
    ASSERT_TRUE(testutil::WaitUntil([&] {
        const auto ventanas = VentanasDe(agente_.processId());
        mensaje = ventanas.size() == 1 ? ventanas.front() : 0;
        return mensaje && Geometria(mensaje).width() > 48;
    })) << "a message window, before the button";
    QString fallo;
    EXPECT_TRUE(testutil::WaitUntil([&] {
        fallo = testx11::FalloPantalla(Captura("agente_x11_identificador.png"), Geometria(mensaje));
        return fallo.isEmpty();
    })) << fallo.toStdString();
}

// The pad over the whole-screen window of another program, without and with a compositing
// manager: the pad shows its texts and the till's window around it is not turned black.
class PadSobreOtroPrograma : public AgenteX11, public ::testing::WithParamInterface<bool> {};

TEST_P(PadSobreOtroPrograma, ThePadShowsItsTextsAndTheTillAroundIt) {
    std::unique_ptr<testx11::Compositor> compositor;
    if (GetParam()) {
        compositor = std::make_unique<testx11::Compositor>();
        if (!compositor->Listo()) GTEST_SKIP() << "xcompmgr is not installed (scripts/setup)";
    }
    testx11::VentanaAjena tpv(0, 0, 0, 1024, 768);
    ASSERT_TRUE(testutil::WaitUntil([&] { return Altura(tpv.Id()) >= 0; }));
    ASSERT_TRUE(Ejecutar("xdotool", {"mousemove", "124", "124", "click", "1"}));
    ASSERT_TRUE(testutil::WaitUntil([&] { return VentanasDe(agente_.processId()).size() == 2; }))
        << "the click opens the pad";
    const auto ventanas = VentanasDe(agente_.processId());
    const x11::IdVentana pad = ventanas.front() == boton_ ? ventanas.back() : ventanas.front();
    const fs::path png =
        GetParam() ? "agente_x11_pad_con_composicion.png" : "agente_x11_pad_sin_composicion.png";
    QString fallo;
    EXPECT_TRUE(testutil::WaitUntil([&] {
        fallo = testx11::FalloPantalla(Captura(png), Geometria(pad));
        return fallo.isEmpty();
    })) << fallo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Composicion, PadSobreOtroPrograma, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "WithACompositor" : "WithoutACompositor";
                         });

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool hayXvfb = std::system("command -v Xvfb >/dev/null") == 0;
    std::unique_ptr<testx11::EscritorioX> escritorio;
    std::unique_ptr<QApplication> aplicacion;
    if (hayXvfb) {
        escritorio = std::make_unique<testx11::EscritorioX>();
        if (!escritorio->Listo()) {
            std::fprintf(stderr, "Xvfb and openbox could not be started\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        aplicacion = std::make_unique<QApplication>(argc, argv);
        xDisponible = true;
    }
    return RUN_ALL_TESTS();
}
