// The gas properties are evaluated for every section in every pass of the
// temperature iteration, for both condition sets and every operating case:
// one full evaluation in the order the section calculation uses, and the cost
// of a new section state (it reads "Global"/"DinKorrektur" from the profile).

#include "calc/grunddaten/Grunddaten.h"
#include "calc/rechnen/Rechnen.h"
#include "calc/stoff/Stoff.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "platform/profile/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestrel {
namespace {

// A program folder of our own with a small profile, so that no profile of the user is read.
void UseBenchFolder() {
    static const bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        profile::SetProgramFolder(pattern);
        const std::filesystem::path ini = std::filesystem::path(pattern) / "BRX6130K.INI";
        std::ofstream(ini) << "[Global]\nDinKorrektur=1\n";
        CKestrelApp::SetMainProfile(ini);
        return true;
    }();
    (void)done;
}

// Natural gas H (EN 13384-1, Table B.1).
int ErdgasH() {
    BrennstoffCache& cache = BrennstoffDaten();
    cache.Clear();
    BrennstoffZeile& row = cache.rows[0];
    row.FR_OK = -0.0032;
    row.FR_MK = 0.0002;
    row.FC0 = 23.0;
    row.FC1 = 0.015;
    row.FC2 = -7e-6;
    row.FC3 = 0.0142;
    row.FW = 57.0;
    row.GRUPPE = 1;
    cache.nLastIndex = 0;
    return 0;
}

void BM_StoffFullEvaluation(benchmark::State& state) {
    UseBenchFolder();
    const int fuel = ErdgasH();
    const BrennstoffZeile& row = BrennstoffDaten().Row(fuel);
    CGrunddaten grunddaten;
    grunddaten.CalcLuftdruck();
    CStoff s(&grunddaten);
    const double co2 = 9.5;
    const double dh = 0.15;
    const double area = 0.0176715;
    const double length = 8.0;
    double t = 120.0;
    for (auto _ : state) {
        s.CalcWaterVapour(fuel, co2);
        s.CalcDewPoint();
        s.CalcFuelTerm(fuel);
        s.m_nZustand = kZustandTrocken;
        s.CalcGasConstant(fuel, co2);
        s.CalcDensity(t);
        s.CalcVelocity(0.012, area);
        s.CalcViscosity(t);
        s.CalcReynolds(dh);
        s.CalcSpecificHeat(t, co2, row.FC0, row.FC1, row.FC2, row.FC3);
        s.CalcConductivity(t);
        s.CalcPrandtl();
        s.CalcFrictionCoefficient(dh, 0.001);
        s.CalcFrictionCoefficient(dh, 0.0);
        s.CalcNusselt(dh, length);
        s.CalcInnerHeatTransfer(dh);
        benchmark::DoNotOptimize(s.m_dAlphaI.GetValue());
        t = t > 200.0 ? 120.0 : t + 0.5;  // a new mean temperature each pass, as the iteration gives
    }
}
BENCHMARK(BM_StoffFullEvaluation);

void BM_RechnenConstruction(benchmark::State& state) {
    UseBenchFolder();
    CGrunddaten grunddaten;
    for (auto _ : state) {
        CRechnen r(&grunddaten);
        benchmark::DoNotOptimize(r.m_bDinKorrektur);
    }
}
BENCHMARK(BM_RechnenConstruction);

}  // namespace
}  // namespace kestrel
