// The link program's questions and windows on a real X server with a window manager, once
// without and once with a compositing manager: over the maximised main window each shows its
// texts and the screen around it is never a black sheet (X paints a translucent window opaque
// when no compositing manager runs). Root-window captures are left in the test's folder as
// dialogos_x11_<window>_<sin|con>_composicion.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <functional>
#include <memory>

#include "link/config/Class_RegWinTavorix5.h"
#include "tests/LinkProcess.h"
#include "tests/x11/CapturaX.h"
#include "tests/x11/EscritorioX.h"

namespace fs = std::filesystem;

namespace {

bool xDisponible = false;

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

// The shown windows of the link but its main window and the dimmer over the whole screen.
std::vector<QRect> Dialogos(pid_t pid, x11::IdVentana principal) {
    std::vector<QRect> suyos;
    for (x11::IdVentana v : x11::Gestionadas())
        if (v != principal && x11::ProcesoDeVentana(v) == static_cast<uint32_t>(pid) &&
            x11::Visible(v))
            if (const QRect g = Geometria(v); g.size() != QSize(1024, 768)) suyos.push_back(g);
    return suyos;
}

bool Pulsar(QPoint punto) {
    return QProcess::execute("xdotool", {"mousemove", QString::number(punto.x()),
                                         QString::number(punto.y()), "click", "1"}) == 0;
}

// The link program with its windows on the private X server, its main window maximised (below
// the title bar openbox gives it, 19 pixels),
// without or with a compositing manager.
class DialogosX11 : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!xDisponible) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        if (GetParam()) {
            compositor_ = std::make_unique<testx11::Compositor>();
            if (!compositor_->Listo()) GTEST_SKIP() << "xcompmgr is not installed (scripts/setup)";
        }
    }
    // Starts the link, its settings first changed by `ajustar`.
    void Arrancar(std::unique_ptr<testutil::LinkSetup>& link,
                  const std::function<void(TRegWinTavorix5&)>& ajustar = {}) {
        TRegWinTavorix5 config(link->Store());
        config.SetArrancarMinimizado(false);
        if (ajustar) ajustar(config);
        ASSERT_TRUE(config.Save());
        link->UsarX11();
        link->StartLink({});
        ASSERT_TRUE(testutil::WaitUntil(
            [&] {
                for (x11::IdVentana v : x11::Gestionadas())
                    if (x11::ProcesoDeVentana(v) == static_cast<uint32_t>(link->LinkPid()) &&
                        x11::Visible(v) && Geometria(v).height() == 749)
                        principal_ = v;
                return principal_ != 0;
            },
            std::chrono::seconds(60)))
            << link->LinkLog();
        ASSERT_TRUE(testutil::WaitUntil(
            [&] {
                pantalla_ = testx11::Captura("dialogos_x11_principal.png");
                return testx11::FalloPantalla(pantalla_, Geometria(principal_)).isEmpty();
            },
            std::chrono::seconds(30)));
    }

    // Photographs the screen until it shows one dialog of the link right, new over what the
    // screen showed last; the dialog's place.
    QRect Comprobar(const testutil::LinkSetup& link, const QString& nombre) {
        const fs::path png = QStringLiteral("dialogos_x11_%1_%2_composicion.png")
                                 .arg(nombre, GetParam() ? "con" : "sin")
                                 .toStdString();
        QRect dialogo;
        QImage pantalla;
        QString fallo = QStringLiteral("no dialog");
        EXPECT_TRUE(testutil::WaitUntil(
            [&] {
                const auto d = Dialogos(link.LinkPid(), principal_);
                if (d.size() != 1) return false;
                dialogo = d.front();
                pantalla = testx11::Captura(png);
                fallo = testx11::FalloPantalla(pantalla, dialogo, pantalla_);
                return fallo.isEmpty();
            },
            std::chrono::seconds(60)))
            << nombre.toStdString() << ": " << fallo.toStdString();
        pantalla_ = pantalla;
        return dialogo;
    }

    std::unique_ptr<testx11::Compositor> compositor_;
    x11::IdVentana principal_ = 0;
    QImage pantalla_;  // the screen as last seen right
};

// The cassette's removal asks the kind of piece ("Monedas" first), then whether to take the
// coin cassette.
TEST_P(DialogosX11, TheCassetteQuestions) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link);
    link->Request("U1.txt", "\r\n");
    const QRect tipo = Comprobar(*link, "tipo_pieza");
    ASSERT_TRUE(Pulsar(tipo.topLeft() + QPoint(tipo.width() / 2, 130)));  // coins
    Comprobar(*link, "casete_monedas");
}

// The options menu opened with the main window's "Menú" button.
TEST_P(DialogosX11, TheOptionsMenu) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link);
    ASSERT_TRUE(Pulsar({938, 19 + 34}));
    Comprobar(*link, "menu_opciones");
}

// A withdrawal the configured user may not make asks for another user's name and password.
TEST_P(DialogosX11, TheCredentialsQuestion) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link);
    link->Request("S1.txt", "");
    Comprobar(*link, "credenciales");
}

// Two questions in a row, the kind of piece and then a user allowed to take it, refused:
// each time the main window, minimised before the request, is minimised again after it.
TEST_P(DialogosX11, TheMainWindowGoesBackAfterTwoQuestionsInARow) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link, [](TRegWinTavorix5& config) { config.SetCredenciales("cajero", "cajero"); });
    ASSERT_TRUE(Pulsar({100, 19 + 34}));  // the logo minimises the window
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(testutil::WaitUntil([&] { return !x11::Visible(principal_); },
                                        std::chrono::seconds(30)));
        const std::string peticion = "U" + std::to_string(vez);
        link->Request(peticion + ".txt", "\r\n");
        const QRect tipo = Comprobar(*link, "tipo_pieza");
        ASSERT_TRUE(Pulsar(tipo.topLeft() + QPoint(tipo.width() / 2, 130)));  // coins
        Comprobar(*link, "credenciales");
        ASSERT_EQ(QProcess::execute("xdotool", {"key", "Escape"}), 0);
        ASSERT_TRUE(link->WaitFor(peticion + ".KO", std::chrono::seconds(30)));
        EXPECT_NE(link->Reply(peticion + ".KO").find("El usuario no tiene permiso"),
                  std::string::npos);
    }
    EXPECT_TRUE(
        testutil::WaitUntil([&] { return !x11::Visible(principal_); }, std::chrono::seconds(30)));
}

// A scanned sale that cannot be written (its requests folder is gone) is told in a message.
TEST_P(DialogosX11, TheMessageOfAScanThatCannotBeWritten) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link, [](TRegWinTavorix5& config) {
        config.SetUsarEAN13(true);
        config.SetConfigEAN13("20XXXXXIIIDD");
    });
    fs::remove_all(link->In());
    ASSERT_TRUE(Pulsar({512, 600}));
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "20", "2012345012508"}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    Comprobar(*link, "mensaje");
}

// The bar of the machine's alerts along the top of the screen, shown after an operation.
TEST_P(DialogosX11, TheAlertBar) {
    auto link = std::make_unique<testutil::LinkSetup>();
    Arrancar(link);
    link->sim.Control("alerts", nlohmann::json::array({{{"Source", 3}, {"Type", 0}}}));
    link->Request("I1.txt", "");
    Comprobar(*link, "barra_alertas");
}

INSTANTIATE_TEST_SUITE_P(Composicion, DialogosX11, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WithACompositor" : "WithoutACompositor";
});

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<testx11::EscritorioX> escritorio;
    std::unique_ptr<QApplication> aplicacion;
    if (std::system("command -v Xvfb >/dev/null") == 0) {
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
