// The link as one object, without windows, against the simulator over HTTPS: one call starts
// it; a stop gives the operation under way its grace to end and be answered, and a second
// stop leaves it to the recovery of the next start, which answers it once.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "link/app/LinkApp.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

namespace {

using testutil::LinkSetup;

// A link on the installation's folders; nothing lands in the real home.
std::unique_ptr<LinkApp> Enlace(const LinkSetup& link) {
    setenv("XDG_CONFIG_HOME", (link.home / ".config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (link.home / "Documents").c_str(), 1);
    setenv("XDG_DATA_HOME", (link.home / "data").c_str(), 1);
    LinkApp::Options o;
    o.Store = link.Store();
    o.Worker.Log = std::make_shared<TLogOperaciones>(link.home / "logs");
    o.Worker.CarpetaSpool = link.home / "spool";
    o.Worker.FicheroPorMarcar = link.home / "data/PorMarcar.txt";
    return std::make_unique<LinkApp>(std::move(o));
}

// A sale whose money the device is waiting for.
void VentaEnCurso(LinkSetup& link) {
    link.Request("V1.txt", "1000\r\n");
    ASSERT_TRUE(testutil::WaitUntil([&] { return !link.sim.Requests("startOperation").empty(); }));
}

TEST(LinkApp, OneCallStartsItAndAStopWaitsForTheOperationUnderWay) {
    LinkSetup link;
    auto enlace = Enlace(link);
    enlace->Start();
    VentaEnCurso(link);
    enlace->RequestStop();
    link.sim.Control("insert", {{"amount", 1000}});
    EXPECT_TRUE(enlace->WaitForStop(std::chrono::seconds(60)));
    EXPECT_TRUE(enlace->Stopped());
    EXPECT_TRUE(link.WaitFor("V1.OK", std::chrono::seconds(1)));
}

TEST(LinkApp, ASecondStopLeavesTheOperationToTheNextStartWhichAnswersItOnce) {
    LinkSetup link;
    auto enlace = Enlace(link);
    enlace->Start();
    VentaEnCurso(link);
    enlace->RequestStop();
    enlace->StopNow();
    EXPECT_TRUE(enlace->WaitForStop(std::chrono::seconds(60)));
    enlace.reset();
    EXPECT_EQ(testutil::RequestInProgress(link.In()), "V1.txt");
    EXPECT_FALSE(link.WaitFor("V1.OK", std::chrono::milliseconds(0)));
    EXPECT_FALSE(link.WaitFor("V1.KO", std::chrono::milliseconds(0)));

    link.sim.Control("insert", {{"amount", 1000}});
    auto siguiente = Enlace(link);
    siguiente->Start();
    ASSERT_TRUE(link.WaitFor("V1.OK", std::chrono::seconds(30)));
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 1u);
    // The record is cleared just after the reply is in place.
    EXPECT_TRUE(testutil::WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
    siguiente->RequestStop();
    EXPECT_TRUE(siguiente->WaitForStop(std::chrono::seconds(60)));
}

// A QR payment runs on a thread of the link's own, one at a time, with the worker paused until
// it has ended.
TEST(LinkApp, AQrPaymentRunsOneAtATimeWithTheWorkerPaused) {
    LinkSetup link;
    auto enlace = Enlace(link);
    enlace->Start();
    const std::string piezas =
        R"({"pay":[{"t":"C","d":"200","q":"1"}]})";  // as the scanner's code rebuilt it
    std::atomic<bool> autorizado{false};
    std::promise<TResultadoPagoQR> fin;
    ASSERT_TRUE(enlace->PayQR(
        "admin", "admin", piezas, [&] { autorizado = true; },
        [&](const TResultadoPagoQR& r) { fin.set_value(r); }));
    EXPECT_FALSE(enlace->PayQR("admin", "admin", piezas, {}, {}));
    ASSERT_TRUE(testutil::WaitUntil([&] { return !link.sim.Requests("startOperation").empty(); }));
    EXPECT_TRUE(autorizado);
    EXPECT_TRUE(enlace->Worker().Paused());
    link.sim.Control("finish-operation");
    auto resultado = fin.get_future();
    ASSERT_EQ(resultado.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(resultado.get().estado, TResultadoPagoQR::Estado::Pagado);
    EXPECT_FALSE(enlace->Worker().Paused());
    EXPECT_FALSE(enlace->PayingQR());
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 1u);
}

}  // namespace
