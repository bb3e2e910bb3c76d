// The program's start-up up to the point where the main window would be
// shown: profile and language, the master tables opened and their sources
// installed, the first document, all without a window (CFensterlos) and
// without the DDE service. The program folder is the shipped one of the
// build tree, copied once; each start reads it afresh.

#include "bench/app/BenchUmgebung.h"

#include "app/start/Fensterlos.h"
#include "app/start/KestrelAppInstance.h"
#include "platform/profile/Profile.h"

#include <benchmark/benchmark.h>

namespace kestrel {
namespace {

// No DDE service and no outside programs: they are not part of the start's cost.
class OhneDienste : public IStartModes {
public:
    void StartDde(CKestrelAppInstance&) override {}
    void StopDde(CKestrelAppInstance&) override {}
    void StartDrovisk(CKestrelAppInstance&) override {}
};

// The point where the window would appear ends the measured start.
class OhneFenster : public CFensterlos {
public:
    bool ShowMainFrame(ShowCommand) override { return true; }
};

void BM_Programmstart(benchmark::State& state) {
    const auto& u = bench::umgebung();
    profile::WriteInt((u.dir / "BRX6130K.INI").string(), "Global", "1stemal", 0);
    for (auto _ : state) {
        state.PauseTiming();
        profile::ForgetCachedFiles();
        OhneFenster fenster;
        OhneDienste modes;
        auto db = std::make_unique<CDatenbank>();
        auto app = std::make_unique<CKestrelAppInstance>(fenster, modes, *db);
        state.ResumeTiming();
        const bool started = app->InitInstance();
        state.PauseTiming();
        if (!started) {
            state.SkipWithError(("start failed: " + app->FailureText()).c_str());
            break;
        }
        app->ExitInstance();
        app.reset();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Programmstart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel
