// The bounded wait for withheld requests and the memory of entries reported once.
#include <gtest/gtest.h>

#include <mutex>

#include "link/exchange/QueueGuards.h"
#include "platform/Diagnostics.h"

namespace {

using namespace std::chrono_literals;
using Clock = WithheldRequests::Clock;

// Collects the diagnostic lines written while it lives.
class Lineas {
  public:
    Lineas() {
        platform::SetDiagnosticSink([this](std::string_view l) {
            std::lock_guard g(m_);
            v_.emplace_back(l);
        });
    }
    ~Lineas() { platform::SetDiagnosticSink({}); }
    std::vector<std::string> Todas() {
        std::lock_guard g(m_);
        return v_;
    }

  private:
    std::mutex m_;
    std::vector<std::string> v_;
};

}  // namespace

TEST(WithheldRequests, EachNameWaitsFromItsOwnFirstSighting) {
    WithheldRequests w(3000ms);
    const auto t0 = Clock::now();
    struct Paso {
        std::string nombre;
        std::chrono::milliseconds en;
        bool esperando;
    };
    // clang-format off
    const std::vector<Paso> pasos{
        {"V1.txt", 0ms, true},      // first seen
        {"V2.txt", 2000ms, true},   // first seen later: its own bound
        {"V1.txt", 2999ms, true},
        {"V1.txt", 3000ms, false},  // the bound has passed: read it as it is
        {"V2.txt", 4999ms, true},
        {"V2.txt", 5000ms, false},
    };
    // clang-format on
    for (const auto& p : pasos)
        EXPECT_EQ(w.StillWaiting(p.nombre, t0 + p.en), p.esperando)
            << p.nombre << " " << p.en.count();

    // Forgotten (taken, or gone from the folder): a name seen again starts a new wait.
    w.Forget("V1.txt");
    EXPECT_TRUE(w.StillWaiting("V1.txt", t0 + 10000ms));
    w.KeepOnly({"V1.txt"});
    EXPECT_EQ(w.Size(), 1u);
    EXPECT_TRUE(w.StillWaiting("V2.txt", t0 + 10000ms));
}

TEST(ReportedOnce, EveryNameOnceWhilePresentAndBounded) {
    Lineas lineas;
    ReportedOnce r(3);
    for (int ciclo = 0; ciclo < 5; ++ciclo)
        for (const char* n : {"V2.x.txt", "V3.y.txt", "EnCurso"})
            r.Report(n, std::string("bad ") + n);
    EXPECT_EQ(lineas.Todas(),
              (std::vector<std::string>{"bad V2.x.txt", "bad V3.y.txt", "bad EnCurso"}));

    // Full: one line says more are not reported, then nothing more.
    EXPECT_FALSE(r.Report("V4.z.txt", "bad V4.z.txt"));
    EXPECT_FALSE(r.Report("V5.z.txt", "bad V5.z.txt"));
    ASSERT_EQ(lineas.Todas().size(), 4u);
    EXPECT_NE(lineas.Todas()[3].find("no se informa"), std::string::npos);

    // A name that went away is forgotten: back again, it is reported again; room is made.
    r.KeepOnly({"V3.y.txt", "EnCurso"});
    EXPECT_TRUE(r.Report("V2.x.txt", "bad V2.x.txt again"));
    EXPECT_FALSE(r.Report("V3.y.txt", "bad V3.y.txt again"));
    EXPECT_EQ(lineas.Todas().back(), "bad V2.x.txt again");
}
