// Cost of one device call on a kept-alive connection against a fresh connection per call,
// and TLS handshakes per client, against the simulator on loopback.
#include <benchmark/benchmark.h>

#include <memory>

#include "link/device/BL_HttpClientTavorix.h"
#include "tests/SimProcess.h"

namespace {

struct Entorno {
    testutil::SimProcess sim{{"--mode", "instant"}};
    testutil::TempDir dir;
    TRegWinTavorix5 config{platform::SettingsStore(dir / "cfg.ini")};
    Entorno() {
        config.SetIP(sim.Host());
        config.SetCredenciales("admin", "admin");
    }
};

Entorno& Sim() {
    static Entorno entorno;
    return entorno;
}

void BM_CallKeptAlive(benchmark::State& state) {
    TBLHttpClientTavorix cliente;
    cliente.SetConfig(Sim().config);
    long antes = Sim().sim.Handshakes();
    int64_t llamadas = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cliente.DoTest());
        ++llamadas;
    }
    // The count query itself opens one connection.
    state.counters["handshakes"] = static_cast<double>(Sim().sim.Handshakes() - antes - 1);
    state.counters["calls"] = static_cast<double>(llamadas);
}
BENCHMARK(BM_CallKeptAlive)->Unit(benchmark::kMicrosecond);

void BM_CallFreshConnection(benchmark::State& state) {
    for (auto _ : state) {
        TBLHttpClientTavorix cliente;
        cliente.SetConfig(Sim().config);
        benchmark::DoNotOptimize(cliente.DoTest());
    }
}
BENCHMARK(BM_CallFreshConnection)->Unit(benchmark::kMicrosecond);

void BM_HandshakesPer1000Calls(benchmark::State& state) {
    for (auto _ : state) {
        TBLHttpClientTavorix cliente;
        cliente.SetConfig(Sim().config);
        long antes = Sim().sim.Handshakes();
        for (int i = 0; i < 1000; ++i)
            if (!cliente.DoTest()) state.SkipWithError("the simulator did not answer");
        state.counters["handshakes_per_client"] =
            static_cast<double>(Sim().sim.Handshakes() - antes - 1);
    }
}
BENCHMARK(BM_HandshakesPer1000Calls)->Iterations(1)->Unit(benchmark::kMillisecond);

// Mapping a closing whose 20 pieces carry the largest figures the device can write: the
// netting of the cassette costs the same whatever the figures.
void BM_ClosingAtTheLargestFigures(benchmark::State& state) {
    nlohmann::json piezas = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        piezas.push_back({{"value", 500},
                          {"unitsincassette", 2147483647},
                          {"unitsoutrecycler", -2147483647 - 1 + i}});
    nlohmann::json datos{{"batch", {{"status", "C"}}},
                         {"devices", {{{"type", 3}, {"pieces", piezas}}}}};
    const std::string texto = datos.dump();
    for (auto _ : state) benchmark::DoNotOptimize(TBLHttpClientTavorix::MapearInfoBatch(texto));
}
BENCHMARK(BM_ClosingAtTheLargestFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
