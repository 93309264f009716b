// The real link program, headless, against the simulator over HTTPS, in real folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "link/HeadlessRun.h"
#include "platform/SingleInstance.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

using nlohmann::json;
using testutil::LinkSetup;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(Link, EveryRequestLetterGetsItsReplyAndJournal) {
    LinkSetup link({"--mode", "instant"});
    link.StartLink();
    struct Caso {
        std::string fichero, contenido, respuesta, contiene;
        bool diario;
    };
    const std::vector<Caso> casos{
        {"V1.txt", "1000\r\n", "V1.OK",
         "<VentaResponse>  <ImporteTransaccion>1000</ImporteTransaccion>  <ImporteCobrado>1000<",
         true},
        {"P1.txt", "-500\r\n0\r\n", "P1.OK",
         "<PagoResponse>  <ImporteTransaccion>-500</ImporteTransaccion>  <ImportePagado>500<",
         true},
        {"C1.txt", "0\r\n", "C1.OK",
         "<CambioResponse>  <ImporteIntroducido>1000</ImporteIntroducido>  <ImportePagado>1000<",
         true},
        {"T1.txt", "", "T1.OK", "<CambioResponse>", true},
        {"L1.txt", "", "L1.OK", "<CargaResponse>  <ImporteCargado>1000</ImporteCargado>", true},
        {"U1.txt", "", "U1.KO", "<MensajeError>Operación cancelada</MensajeError>", true},
        {"S1.txt", "", "S1.KO", "<MensajeError>El usuario no tiene permiso</MensajeError>",
         true},  // no permission position
        {"I1.txt", "", "I1.OK", "<NivelesResponse><DetallePiezas><Pieza><Valor>1</Valor>", true},
        {"N1.txt", "", "N1.OK", "<EnvioResponse>", true},
        {"M1.txt", "", "M1.OK", "", false},
        {"R1.txt", "", "R1.OK", "<RetiradaResponse>", true},
        {"B1.txt", "100", "B1.KO", "<MensajeError>Operation not implemented</MensajeError>", true},
        {"G1.txt", "", "G1.OK", "<IngresoResponse>  <ImporteIngreso>1000</ImporteIngreso>", true},
        {"E1.txt", "700", "E1.OK",
         "<IngresoImporteResponse>  <ImporteTransaccion>700</ImporteTransaccion>", true},
        {"E2.txt", "-400", "E2.OK",
         "<IngresoImporteResponse>  <ImporteTransaccion>-400</ImporteTransaccion>", true},
        {"W1.txt", "firmar esto", "W1.OK", "<ControlFirma><Mensaje>firmar esto</Mensaje><Firma>",
         false},
        {"Z1.txt", "", "Z1.OK", "<CierreResponse>  <ImporteRetirado>", true},
        {"V2.txt", "12.50", "V2.KO", "<MensajeError>Error al tratar el fichero</MensajeError>",
         true},
        {"V3.txt", "-300", "V3.OK",
         "<VentaResponse>  <ImporteTransaccion>-300</ImporteTransaccion>", true},
    };
    for (const auto& c : casos) {
        link.Request(c.fichero, c.contenido);
        ASSERT_TRUE(link.WaitFor(c.respuesta)) << c.fichero;
        std::string base = c.respuesta.substr(0, c.respuesta.find('.'));
        if (c.diario) {
            ASSERT_TRUE(link.WaitFor(base + ".cd", std::chrono::seconds(2))) << c.fichero;
        }
        std::string cuerpo = link.Reply(c.respuesta);
        if (c.contiene.empty()) {
            EXPECT_EQ(cuerpo, "") << c.fichero;
        } else {
            EXPECT_TRUE(Contains(cuerpo, c.contiene)) << c.fichero << ": " << cuerpo;
        }
        EXPECT_FALSE(std::filesystem::exists(link.In() / c.fichero)) << c.fichero;
    }
    link.StopLink();
    for (const auto& f : link.OutFiles())
        EXPECT_TRUE(Contains(f, ".OK") || Contains(f, ".KO") || Contains(f, ".cd")) << f;
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
    std::string log =
        testutil::ReadFile(link.home / ("Documents/TavorixLink/Logs/" + [] {
                               char b[16];
                               std::time_t t = std::time(nullptr);
                               std::strftime(b, sizeof b, "%Y%m%d", std::localtime(&t));
                               return std::string(b);
                           }() + ".txt"));
    EXPECT_TRUE(Contains(log, " --> V1.txt\r\n") && Contains(log, " --> V1.OK\r\n")) << log;
}

TEST(Link, RefusalsReachThePos) {
    LinkSetup link({"--mode", "instant"});
    {
        TRegWinTavorix5 config(link.Store());
        config.SetCredenciales("cajero", "cajero");  // sales only
        testutil::Require(config.Save(), "saving the settings");
    }
    link.StartLink();
    link.Request("P1.txt", "500");
    ASSERT_TRUE(link.WaitFor("P1.KO"));
    EXPECT_TRUE(
        Contains(link.Reply("P1.KO"), "<MensajeError>El usuario no tiene permiso</MensajeError>"));
    link.Request("V1.txt", "-100");  // a negative sale is a payment
    ASSERT_TRUE(link.WaitFor("V1.KO"));
    EXPECT_TRUE(Contains(link.Reply("V1.KO"), "El usuario no tiene permiso"));
    link.Request("V2.txt", "100");
    ASSERT_TRUE(link.WaitFor("V2.OK"));
    link.StopLink();
    {
        TRegWinTavorix5 config(link.Store());
        config.SetCredenciales("nadie", "x");
        testutil::Require(config.Save(), "saving the settings");
    }
    link.StartLink();
    link.Request("L1.txt", "");  // the device refuses the unknown user from its first call
    ASSERT_TRUE(link.WaitFor("L1.KO"));
    EXPECT_TRUE(
        Contains(link.Reply("L1.KO"),
                 "<MensajeError>TAVORIX\r\nUSUARIO O CONTRASEÑA INCORRECTOS</MensajeError>"))
        << link.Reply("L1.KO");
}

TEST(Link, AnUnreachableDeviceIsAnsweredAtOnce) {
    LinkSetup link;
    {
        TRegWinTavorix5 config(link.Store());
        config.SetIP("127.0.0.1:1");
        testutil::Require(config.Save(), "saving the settings");
    }
    link.StartLink();
    link.Request("V1.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V1.KO"));
    EXPECT_TRUE(Contains(link.Reply("V1.KO"),
                         "<MensajeError>TAVORIX\r\nSIN CONEXIÓN 127.0.0.1:1</MensajeError>"))
        << link.Reply("V1.KO");
    // The menu's reply is named by its result too, and says why.
    link.Request("M1.txt", "");
    ASSERT_TRUE(link.WaitFor("M1.KO"));
    EXPECT_EQ(link.Reply("M1.KO"),
              "\xEF\xBB\xBF<MenuResponse><MensajeError>TAVORIX\r\nSIN CONEXIÓN "
              "127.0.0.1:1</MensajeError></MenuResponse>\r\n");
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "M1.OK"));
}

TEST(Link, ASecondHeadlessStartSaysWhichLockIsHeld) {
    LinkSetup link({"--mode", "instant"});
    link.StartLink();
    const auto lock = link.home / "run" / (std::string(platform::kLinkInstanceLock) + ".lock");
    const std::string pid = std::to_string(link.LinkPid());
    // QLockFile writes the holder's process id on the lock file's first line.
    ASSERT_TRUE(
        testutil::WaitUntil([&] { return testutil::ReadFile(lock).rfind(pid + "\n", 0) == 0; }));

    auto second = link.RunAnotherLink();
    ASSERT_TRUE(second) << "a second start kept running";
    EXPECT_EQ(second->code, kExitAnotherInstance);
    EXPECT_TRUE(Contains(second->err, "Tavorix: another Tavorix is running: the lock " +
                                          lock.string() + " is held by process " + pid + "\n"))
        << second->err;
    EXPECT_TRUE(link.LinkRunning());
    link.Request("V1.txt", "1000");
    EXPECT_TRUE(link.WaitFor("V1.OK"));

    // A lock left by a link that was killed is taken over by the next start.
    link.StopLink(SIGKILL);
    link.StartLink();
    link.Request("V2.txt", "1000");
    EXPECT_TRUE(link.WaitFor("V2.OK"));
}

TEST(Link, BusyMarkersFollowTheMachine) {
    LinkSetup link;
    link.StartLink();
    link.sim.Control("running", {{"type", 4}, {"total", 500}, {"posid", "OTRA"}});
    auto marcas = [&] {
        std::vector<std::string> m;
        for (const auto& f : link.OutFiles())
            if (f.size() > 4 && f.substr(f.size() - 4) == ".blc") m.push_back(f);
        return m;
    };
    auto esperar = [](auto condicion) {
        for (int i = 0; i < 400 && !condicion(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condicion();
    };
    ASSERT_TRUE(esperar([&] { return !marcas().empty(); }));
    EXPECT_EQ(testutil::ReadFile(link.Out() / marcas()[0]), "FICHERO BLOQUEO\r\n");
    link.Request("V1.txt", "300");
    ASSERT_TRUE(link.WaitCalls());
    EXPECT_TRUE(std::filesystem::exists(link.In() / "V1.txt"));  // nothing taken while busy
    link.sim.Control("cancel-operation");
    ASSERT_TRUE(esperar([&] { return !std::filesystem::exists(link.In() / "V1.txt"); }));
    // The sale marker stands while the customer pays; the busy ones are gone.
    ASSERT_TRUE(esperar([&] {
        return marcas().size() == 1 && testutil::ReadFile(link.Out() / marcas()[0]).empty();
    }));
    // The marker is written before the sale starts on the device: pay only once it has.
    ASSERT_TRUE(esperar([&] { return !link.sim.Requests("acknowledgeOperationId").empty(); }));
    EXPECT_EQ(marcas()[0].size(), std::string("20241213143005.blc").size());
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "V1.OK"));
    link.sim.Control("insert", {{"amount", 500}});
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_TRUE(marcas().empty());
    EXPECT_TRUE(Contains(link.Reply("V1.OK"), "<ImporteCambio>200</ImporteCambio>"));
}

TEST(Link, CancelFileEndsTheRunningSale) {
    LinkSetup link;
    link.StartLink();
    link.Request("Cancel.txt", "");
    ASSERT_TRUE(link.WaitCalls());
    EXPECT_TRUE(std::filesystem::exists(link.In() / "Cancel.txt"));  // no sale: it waits
    link.Request("V7.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V7.KO", std::chrono::seconds(6)));
    EXPECT_FALSE(std::filesystem::exists(link.In() / "Cancel.txt"));
    EXPECT_EQ(link.sim.Requests("finishOperation").size(), 1u);
    // Left there before the request: the log says why this sale was cancelled.
    EXPECT_TRUE(
        Contains(testutil::ReadFile(link.home / "Documents/TavorixLink/Diagnostico/tavorix.log"),
                 "Venta V7.txt: hay un Cancel.txt anterior a la petición"));
}

TEST(Link, UnfinishedOperationsAreAnsweredAtStart) {
    LinkSetup link({"--mode", "instant"});
    testutil::WriteFile(link.Out() / "V55.ttt", "V55\r\n1\r\n1000\r\n500\r\n0\r\n");
    testutil::WriteFile(link.Out() / "X.ttt", "P9\r\nnope\r\n");
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V55.KO"));
    auto cuerpo = link.Reply("V55.KO");
    EXPECT_TRUE(Contains(
        cuerpo,
        "<ImporteTransaccion>1000</ImporteTransaccion>  <ImporteCobrado>500</ImporteCobrado>"))
        << cuerpo;
    EXPECT_TRUE(Contains(cuerpo, "<FicheroOrigen>V55.txt</FicheroOrigen>"));
    EXPECT_TRUE(
        testutil::WaitUntil([&] { return !std::filesystem::exists(link.Out() / "V55.ttt"); }));
    EXPECT_TRUE(std::filesystem::exists(link.Out() / "X.ttt"));  // unreadable: left, reported
}

TEST(Link, OperationsMadeOnTheMachineAreImported) {
    LinkSetup link({"--mode", "instant"});
    link.sim.Control(
        "pending",
        {{"type", 4}, {"total", 1000}, {"totalin", 2000}, {"totalout", -1000}, {"posid", "TILL1"}});
    link.sim.Control("pending", {{"type", 99}, {"total", 5}, {"posid", "TILL1"}});
    link.sim.Control("running", {{"type", 1}, {"total", 0}, {"posid", "TILL1"}});
    link.StartLink();
    auto esperar = [&] {
        for (int i = 0; i < 500; ++i) {
            for (const auto& f : link.OutFiles())
                if (Contains(f, "NOP") && f.front() != '.') return f;  // not a file being written
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    };
    std::string diario = esperar();
    ASSERT_FALSE(diario.empty());
    EXPECT_EQ(diario.front(), 'V');
    EXPECT_TRUE(Contains(
        link.Reply(diario),
        "<ImporteTransaccion>1000</ImporteTransaccion>  <ImporteCobrado>1000</ImporteCobrado>"));
    ASSERT_TRUE(link.WaitCalls());
    int nop = 0;
    for (const auto& f : link.OutFiles()) nop += Contains(f, "NOP") && f.front() != '.';
    EXPECT_EQ(nop, 1);  // the unknown type is marked, not answered; the running one waits
}

// Whoever can write the shared folders plants links and odd entries: the real program answers
// each (or leaves it answered by nobody but removed), writes nothing outside the folders and
// still answers the next sale.
TEST(Link, PlantedLinksAndOddEntriesNeitherLeakNorBlock) {
    LinkSetup link({"--mode", "instant"});
    testutil::TempDir fuera;
    testutil::WriteFile(fuera / "secret", "SECRETO\r\n");
    struct Caso {
        std::string nombre;
        std::function<void()> plantar;
        std::string respuesta;  // the reply the POS gets for the planted entry, if any
    };
    const std::vector<Caso> casos{
        // Links where earlier versions put a reply's temporary file.
        {"V1.rsp",
         [&] { std::filesystem::create_symlink(fuera / "secret", link.Out() / "V1.rsp"); }, ""},
        {".V1.OK.tmp",
         [&] { std::filesystem::create_symlink(fuera / "secret", link.Out() / ".V1.OK.tmp"); }, ""},
        {"W2.txt", [&] { std::filesystem::create_symlink(fuera / "secret", link.In() / "W2.txt"); },
         "W2.KO"},
        {"V3.txt", [&] { ASSERT_EQ(::mkfifo((link.In() / "V3.txt").c_str(), 0600), 0); }, "V3.KO"},
        {"M4.txt", [&] { ASSERT_EQ(::mkfifo((link.In() / "M4.txt").c_str(), 0600), 0); }, "M4.KO"},
        {"V4.txt",
         [&] { testutil::WriteFile(link.In() / "V4.txt", "500\r\n" + std::string(1 << 20, ' ')); },
         "V4.KO"},
    };
    link.StartLink();
    for (size_t i = 0; i < casos.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.nombre);
        c.plantar();
        if (!c.respuesta.empty()) {
            ASSERT_TRUE(link.WaitFor(c.respuesta));
        }
        std::string venta = "V" + std::to_string(10 + i);
        link.Request(venta + ".txt", "1000\r\n");
        ASSERT_TRUE(link.WaitFor(venta + ".OK", std::chrono::seconds(5)));
        if (c.nombre[0] != 'W' && !c.respuesta.empty()) {
            EXPECT_TRUE(Contains(link.Reply(c.respuesta),
                                 "<MensajeError>Error al tratar el fichero</MensajeError>"));
        }
    }
    link.Request("V1.txt", "1000\r\n");  // its reply goes where the links were planted
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    link.StopLink();
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "M4.OK"));
    EXPECT_EQ(testutil::ReadFile(fuera / "secret"), "SECRETO\r\n");
    for (const auto& e : std::filesystem::recursive_directory_iterator(link.home.path())) {
        if (e.is_regular_file() && !e.is_symlink()) {
            EXPECT_FALSE(Contains(testutil::ReadFile(e.path()), "SECRETO")) << e.path();
        }
    }
}

// Headless, the program says on standard error what it did with each request; SIGHUP makes it
// read its settings again.
TEST(Link, ALinePerRequestAndSettingsReloadedOnSighup) {
    LinkSetup link({"--mode", "instant"});
    link.StartLink();
    link.Request("V1.txt", "500");
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    ASSERT_TRUE(testutil::WaitUntil(
        [&] { return Contains(testutil::ReadFile(link.home / "link.log"), "V1.txt Sell OK "); }));

    auto otra = link.home / "pos/out2";
    std::filesystem::create_directories(otra);
    {
        TRegWinTavorix5 config(link.Store());
        config.SetDirRespuestas(otra.string());
        testutil::Require(config.Save(), "saving the settings");
    }
    link.Signal(SIGHUP);
    ASSERT_TRUE(testutil::WaitUntil(
        [&] { return Contains(testutil::ReadFile(link.home / "link.log"), "settings reloaded"); }));
    link.Request("V2.txt", "500");
    ASSERT_TRUE(testutil::WaitUntil([&] { return std::filesystem::exists(otra / "V2.OK"); }));
    EXPECT_TRUE(link.LinkRunning());
}

// A device refused on TLS reaches the POS as no connection, and the real cause is written to
// the diagnostic log once, not at every attempt of every cycle.
TEST(Link, TlsRefusalsAreLoggedOnceWithTheirCause) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> simArgs;
        std::string huella;  // HUELLADISPOSITIVO
        std::string causa;   // in the one diagnostic line
    };
    const std::vector<Caso> casos{
        {"old TLS only", {"--mode", "instant", "--legacy-tls"}, "", "PERMITIRTLSANTIGUO"},
        {"another key", {"--mode", "instant"}, std::string(43, 'A') + "=", "HUELLADISPOSITIVO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LinkSetup link(c.simArgs);
        {
            TRegWinTavorix5 config(link.Store());
            config.SetHuellaDispositivo(c.huella);
            testutil::Require(config.Save(), "saving the settings");
        }
        link.StartLink();
        for (const char* venta : {"V1", "V2"}) {
            link.Request(std::string(venta) + ".txt", "1000");
            ASSERT_TRUE(link.WaitFor(std::string(venta) + ".KO"));
            EXPECT_TRUE(Contains(link.Reply(std::string(venta) + ".KO"),
                                 "<MensajeError>TAVORIX\r\nSIN CONEXIÓN"));
        }
        link.StopLink();
        std::string log =
            testutil::ReadFile(link.home / "Documents/TavorixLink/Diagnostico/tavorix.log");
        // One line says why the device was refused; no message is written twice however many
        // attempts failed.
        std::vector<std::string> rechazos;
        std::set<std::string> mensajes;
        std::istringstream lineas(log);
        for (std::string linea; std::getline(lineas, linea);) {
            std::string mensaje = linea.substr(linea.find("] ", linea.find("[warning]")) + 2);
            EXPECT_TRUE(mensajes.insert(mensaje).second) << "written again: " << mensaje;
            if (Contains(mensaje, "Conexión con el dispositivo rechazada"))
                rechazos.push_back(mensaje);
        }
        ASSERT_EQ(rechazos.size(), 1u) << log;
        EXPECT_TRUE(Contains(rechazos[0], c.causa)) << rechazos[0];
    }
}

// Temporaries a killed link left behind are removed at start in every folder it writes, the
// spool of undelivered replies included; nothing else is.
TEST(Link, StaleTemporariesAreRemovedAtStartEverywhere) {
    LinkSetup link({"--mode", "instant"});
    const std::vector<std::filesystem::path> carpetas{link.In(), link.Out(), link.In() / "EnCurso",
                                                      link.home / ".local/share/TavorixLink/Spool"};
    const timespec antes[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const auto& carpeta : carpetas) {
        testutil::WriteFile(carpeta / ".V1.OK.abcdefghij12", "half");
        ASSERT_EQ(::utimensat(AT_FDCWD, (carpeta / ".V1.OK.abcdefghij12").c_str(), antes, 0), 0);
        testutil::WriteFile(carpeta / "x.keep", "keep");
    }
    // The agent's request being written at this moment, beside the program starting.
    testutil::WriteFile(link.In() / ".V2.txt.abcdefghij12", "being written");
    link.StartLink();
    ASSERT_TRUE(link.WaitCalls());
    for (const auto& carpeta : carpetas) {
        SCOPED_TRACE(carpeta);
        EXPECT_FALSE(std::filesystem::exists(carpeta / ".V1.OK.abcdefghij12"));
        EXPECT_EQ(testutil::ReadFile(carpeta / "x.keep"), "keep");
    }
    EXPECT_TRUE(std::filesystem::exists(link.In() / ".V2.txt.abcdefghij12"));
}

// A request written in place, in two pieces, while the link starts (the device holds its first
// answer) is taken whole: the folder's events are watched before anything else is done.
TEST(Link, ARequestWrittenWhileTheLinkStartsIsTakenWhole) {
    LinkSetup link({"--mode", "instant"});
    link.sim.Control("faults", {{"operation", "getAlerts"}, {"kind", "hold"}});
    link.StartLink();
    ASSERT_TRUE(testutil::WaitUntil([&] { return !link.sim.Requests("getAlerts").empty(); }));
    int fd = ::open((link.In() / "V1.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "10", 2), 2);
    link.sim.Control("release");
    ASSERT_TRUE(link.WaitCalls());  // the link has listed the folder with the piece in it
    ASSERT_EQ(::write(fd, "00\r\n", 4), 4);
    ::close(fd);
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_TRUE(Contains(link.Reply("V1.OK"), "<ImporteTransaccion>1000</ImporteTransaccion>"))
        << link.Reply("V1.OK");
}

// A request's name comes from the POS's folder: it cannot forge a line in the operation log or
// on standard error. Both logs of the program are its user's alone.
TEST(Link, ARequestNameCannotForgeALogLine) {
    LinkSetup link({"--mode", "instant"});
    link.StartLink();
    const std::string nombre = "V1\r\n09:59:59 --> P999";
    link.Request(nombre + ".txt", "500");
    ASSERT_TRUE(link.WaitFor(nombre + ".OK"));
    ASSERT_TRUE(testutil::WaitUntil([&] {
        return Contains(link.LinkLog(), "Tavorix: V1??09:59:59 --> P999.txt Sell OK ");
    })) << link.LinkLog();
    link.StopLink();

    const auto logs = link.home / "Documents/TavorixLink/Logs";
    const auto diagnostico = link.home / "Documents/TavorixLink/Diagnostico";
    auto ficheros = testutil::FileNames(logs);
    ASSERT_EQ(ficheros.size(), 1u);
    const std::string operaciones = testutil::ReadFile(logs / ficheros[0]);
    EXPECT_TRUE(Contains(operaciones, " --> V1??09:59:59 --> P999.txt\r\n")) << operaciones;
    std::istringstream lineas(operaciones);
    for (std::string l; std::getline(lineas, l);) {
        EXPECT_FALSE(Contains(l, "09:59:59 --> P999") && !Contains(l, "V1??")) << l;
        EXPECT_EQ(l.find('\r'), l.size() - 1) << l;
    }
    std::istringstream err(link.LinkLog());
    for (std::string l; std::getline(err, l);) EXPECT_NE(l.rfind("09:59:59", 0), 0u) << l;

    struct Caso {
        std::filesystem::path ruta;
        mode_t modo;
    };
    for (const auto& c : {Caso{logs, 0700}, Caso{logs / ficheros[0], 0600}, Caso{diagnostico, 0700},
                          Caso{diagnostico / "tavorix.log", 0600}}) {
        struct stat st {};
        ASSERT_EQ(::stat(c.ruta.c_str(), &st), 0) << c.ruta;
        EXPECT_EQ(st.st_mode & 07777, c.modo) << c.ruta;
    }
}

// Settings another user could change are never used: the link does not start, says why and
// how to mend it, and ends with the status its service unit does not restart on.
TEST(Link, SettingsThatAreNotTheUsersOwnStopTheStart) {
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path& fichero)> estropear;
        std::string arreglo;
    };
    const std::vector<Caso> casos{
        {"file writable by all",
         [](const auto& f) { std::filesystem::permissions(f, std::filesystem::perms(0666)); },
         "chmod 600 '"},
        {"folder of another user",
         [](const auto& f) { ASSERT_EQ(::chown(f.parent_path().c_str(), 65534, 65534), 0); },
         "chown "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LinkSetup link({"--mode", "instant"});
        c.estropear(link.Store().File());
        auto fin = link.RunAnotherLink();
        ASSERT_TRUE(fin);
        EXPECT_EQ(fin->code, kExitSettingsNotOwn);
        EXPECT_TRUE(Contains(fin->err,
                             "the settings are not used and the link does not start; "
                             "mend it with: " +
                                 c.arreglo))
            << fin->err;
    }
}

// Two requests with one base name share their reply's name. While the reply of the first one
// taken is still there for the POS, the other waits in the requests folder (one diagnostic line)
// and later requests run meanwhile; once the POS has taken that reply, the other runs.
TEST(Link, ASecondRequestOfTheSameBaseWaitsUntilThePosHasTakenTheFirstsReply) {
    LinkSetup link({"--mode", "instant"});
    link.StartLink();
    link.Request("V7.txt", "1000");
    link.Request("V7.dat", "2500");
    auto retenidas = [&] {
        std::istringstream lineas(link.LinkLog());
        int n = 0;
        for (std::string l; std::getline(lineas, l);) n += Contains(l, "retenida");
        return n;
    };
    ASSERT_TRUE(testutil::WaitUntil([&] { return retenidas() > 0; })) << link.LinkLog();
    const bool txtPrimero = !std::filesystem::exists(link.In() / "V7.txt");
    const std::string primera = txtPrimero ? "1000" : "2500",
                      segunda = txtPrimero ? "2500" : "1000";
    ASSERT_NE(txtPrimero, !std::filesystem::exists(link.In() / "V7.dat"));
    link.Request("V8.txt", "300");  // not held up by the one waiting
    ASSERT_TRUE(link.WaitFor("V8.OK"));
    ASSERT_TRUE(link.WaitCalls());
    for (const char* fichero : {"V7.OK", "V7.cd"})
        EXPECT_TRUE(Contains(link.Reply(fichero),
                             "<ImporteTransaccion>" + primera + "</ImporteTransaccion>"))
            << fichero;
    EXPECT_EQ(retenidas(), 1) << link.LinkLog();
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 2u);
    // A restart knows the first's reply by what it left in the responses folder.
    link.StopLink();
    link.StartLink();
    ASSERT_TRUE(testutil::WaitUntil([&] { return retenidas() == 2; })) << link.LinkLog();
    ASSERT_TRUE(link.WaitCalls());
    EXPECT_TRUE(
        Contains(link.Reply("V7.OK"), "<ImporteTransaccion>" + primera + "</ImporteTransaccion>"));

    std::filesystem::remove(link.Out() / "V7.OK");  // the POS takes the first's files
    std::filesystem::remove(link.Out() / "V7.cd");
    ASSERT_TRUE(link.WaitFor("V7.OK"));
    ASSERT_TRUE(link.WaitFor("V7.cd"));
    EXPECT_TRUE(
        Contains(link.Reply("V7.OK"), "<ImporteTransaccion>" + segunda + "</ImporteTransaccion>"));
    EXPECT_FALSE(std::filesystem::exists(link.In() / (txtPrimero ? "V7.dat" : "V7.txt")));
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 3u);
}
