// One pipe section's Calc runs for every section in every walk of the
// document's outer iteration, once per operating case: a connecting piece in
// single occupancy (both condition sets and the pressures), the same section
// computing one set in multiple occupancy, and a concentric air-flue section
// whose gap is computed in four segments with either heat balance.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "platform/profile/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace kestrel {
namespace {

// Builds small pipe sections in memory and times their Calc under Google Benchmark. Each benchmark
// starts with an Umgebung, which points the program at a private profile folder, puts one gas into
// the shared fuel cache and registers a Dokument that answers document queries. Its factories then
// supply the section and the inlet gas state. One untimed Calc with -1 as third argument comes
// before the timed loop, whose calls pass 0. The folder, fuel cache and document query are
// program-wide state, so the Umgebung has to exist before a section is made or calculated.
void UseBenchFolder() {
    // The initializer of a function-local static runs once per process, so all benchmarks here
    // share one folder however many Umgebung objects are built.
    static const bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string; afterwards
        // pattern holds the real folder name.
        if (!::mkdtemp(pattern.data())) std::abort();
        profile::SetProgramFolder(pattern);
        const std::filesystem::path ini = std::filesystem::path(pattern) / "BRX6130K.INI";
        // The unnamed stream closes at the end of this statement, so the settings are on disk
        // before the next line names the file as main profile.
        std::ofstream(ini) << "[Global]\nDinKorrektur=1\n";
        CKestrelApp::SetMainProfile(ini);
        return true;
    }();
    (void)done;
}

// Natural gas H (EN 13384-1, Table B.1).
void ErdgasH() {
    BrennstoffCache& cache = BrennstoffDaten();
    cache.Clear();
    BrennstoffZeile& row = cache.rows[0];
    row.FR_OK = -0.0032;
    row.FR_MK = 0.0002;
    // The four FC values are the same numbers that Eingang puts into m_dKoeff; change them
    // together, or the inlet gas no longer matches the fuel row.
    row.FC0 = 23.0;
    row.FC1 = 0.015;
    row.FC2 = -7e-6;
    row.FC3 = 0.0142;
    row.FW = 57.0;
    row.GRUPPE = 1;
    // An index, not a count: 0 says that row 0, the one filled above, is the last.
    cache.nLastIndex = 0;
}

// Stands in for the whole installation with fixed answers. It owns the CGrunddaten and hands out a
// plain pointer, so it must outlive every section that was given its address.
class Aufbau : public archive::CObject, public IAufBauEWerte, public IAufBauERohr {
public:
    bool IsFeuchtbetrieb() const override { return false; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
    CGrunddaten* GetGrunddaten() const override { return grunddaten.get(); }
    bool IsUeberdruck() const override { return false; }
    int GetVerbindungsstueck() const override { return 0; }
    int GetRingspalt() const override { return 0; }
    int GetBelegungen() const override { return 1; }
    int GetPlatzierung() const override { return 0; }
    std::unique_ptr<CGrunddaten> grunddaten = std::make_unique<CGrunddaten>();
};

class Dokument : public IDocumentQuery {
public:
    // The result is either a plain integer or the address of a double, depending on the key. The
    // addresses point at this object's own members, so it must stay alive and in place while it is
    // registered.
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t) override {
        switch (key) {
            case DocKey::kOutdoorAndColdLength: return reinterpret_cast<std::intptr_t>(&hoehe);
            case DocKey::kMaxDistance: return reinterpret_cast<std::intptr_t>(&maxDistance);
            // Only a == 1 selects luft1; any other value gets luft0. Both start at 40.0, the
            // figure Eingang also uses for m_dTLuftAus.
            case DocKey::kGapAirTemperature: return reinterpret_cast<std::intptr_t>(a == 1 ? &luft1 : &luft0);
            case DocKey::kDinKorrektur: return 1;
            case DocKey::kOccupancyMode: return mehrfach;
            default: return 0;
        }
    }
    double hoehe = 1.2;
    double maxDistance = 0.3;
    double luft1 = 40.0, luft0 = 40.0;
    // 0 for single occupancy; BM_RohrCalcSatz sets it to 1 before it builds its section.
    int mehrfach = 0;
};

class Abschnitt : public CRohr {
public:
    void SetProposal() override {}
    bool Validate(std::string*, std::vector<int>*) override { return false; }
};

// Circle area from the diameter: 0.15 gives about 0.01767.
double kreis(double d) { return std::numbers::pi / 4.0 * d * d; }

struct Umgebung {
    Umgebung() {
        UseBenchFolder();
        ErdgasH();
        CGrunddaten& g = *aufbau.grunddaten;
        g.m_dPlAktuell = 96000.0;
        CKestrelApp::SetDocumentQuery(&dokument);
    }
    // The body runs before the members are destroyed, so the query is withdrawn while dokument
    // still exists.
    ~Umgebung() { CKestrelApp::SetDocumentQuery(nullptr); }

    // Area and circumference are derived from d, which keeps them consistent: d = 0.15 gives about
    // 0.01767 and 0.4712. The caller owns the section, but it refers to this object's aufbau, so
    // declare the Umgebung first and the section is destroyed before it.
    std::unique_ptr<Abschnitt> Verbindung(double d, double laenge) {
        auto r = std::make_unique<Abschnitt>();
        r->SetSettings(&aufbau);
        r->m_bIstVerbindung = 1;
        r->m_dDurchmesser.SetValue(d);
        r->m_dFlaeche.SetValue(kreis(d));
        r->m_dUmfang.SetValue(std::numbers::pi * d);
        r->m_dWandstaerke.SetValue(0.002);
        r->m_dLaenge.SetValue(laenge);
        // Effective height equals length, as for a section that rises vertically.
        r->m_dWirksameHoehe.SetValue(laenge);
        r->m_nWdwGruppe.SetValue(5);
        r->m_dWdw.SetValue(0.12);
        r->m_dRauigkeit.SetValue(0.001);
        // The following cross-section is the section's own, so no change of area comes after it.
        r->m_dQuerschnittNach = kreis(d);
        r->ResetLaenge();
        r->m_nNummer = 1;
        return r;
    }

    // Starts from a 0.08 by 1.0 connecting piece, replaces its thermal resistance with 0 and adds
    // an outer pipe around it.
    std::unique_ptr<Abschnitt> Konzentrisch() {
        auto r = Verbindung(0.08, 1.0);
        r->m_dWdw.SetValue(0.0);
        r->m_nLuftFuehrung = 3;
        r->m_bRingspaltIsoliert = true;
        r->m_dDicke1.SetValue(0.001);
        r->m_dDurchmesserAussen.SetValue(0.125);
        r->m_dWandstaerkeAussen.SetValue(0.001);
        r->m_dFlaecheAussen.SetValue(kreis(0.125));
        r->m_dUmfangAussenrohr.SetValue(std::numbers::pi * 0.125);
        // Measured over the outer wall: 0.125 + 2 * 0.001 = 0.127.
        r->m_dUmfangUeberAussenwand.SetValue(std::numbers::pi * 0.127);
        r->m_dWdwAussen.SetValue(0.01);
        r->m_dRauigkeitAussen.SetValue(0.001);
        // The air duct is created and updated last, once the outer pipe's measures are set.
        r->CreateVerbLuft(&aufbau);
        r->UpdateLuftKanal();
        return r;
    }

    static AbgasZustand Eingang(double t, double area, double m) {
        AbgasZustand z;
        // Both condition sets get identical values, so neither starts from a different gas.
        for (AbgasGas* g : {&z.m_Satz1, &z.m_Satz0}) {
            g->m_dT = t;
            g->m_dCO2 = 10.0;
            g->m_dH2O = 18.0;
            g->m_dR = 278.784;
            g->m_dKoeff = {23.0, 0.015, -7e-6, 0.0142};
            g->m_dTLuftAus = 40.0;
        }
        z.m_dMassenstrom = m;
        // The air flow is tied to the flue gas flow: m = 0.02 gives 0.019.
        z.m_dMassenstromLuft = 0.95 * m;
        z.m_dFlaeche = area;
        z.m_dTL = 15.0;
        z.m_dRhoL = 1.16;
        z.m_bWaermeInBetrieb = 1;
        return z;
    }

    Aufbau aufbau;
    Dokument dokument;
};

// Single occupancy: both condition sets and the section's pressures.
void BM_RohrCalcEinfach(benchmark::State& state) {
    Umgebung u;
    auto r = u.Verbindung(0.15, 2.0);
    AbgasZustand in = Umgebung::Eingang(160.0, kreis(0.15), 0.02);
    // Runs outside the timed loop, so the cost of this first call is not counted.
    r->Calc(&in, 1, -1, nullptr, 0);
    for (auto _ : state) {
        // Moves the inlet temperature in a sawtooth so that successive calls differ: 160.5, 161
        // and on to 200.5, then back to 140. The value is read from m_Satz1 and written to both
        // sets, which keeps them equal.
        in.m_Satz1.m_dT = in.m_Satz0.m_dT = in.m_Satz1.m_dT > 200.0 ? 140.0 : in.m_Satz1.m_dT + 0.5;
        benchmark::DoNotOptimize(r->Calc(&in, 1, 0, nullptr, 0));
    }
}
BENCHMARK(BM_RohrCalcEinfach);

// Multiple occupancy: the set the selector names (argument 1 or 0).
void BM_RohrCalcSatz(benchmark::State& state) {
    Umgebung u;
    // Must be set before the first Calc, which may ask the document for the occupancy mode.
    u.dokument.mehrfach = 1;
    auto r = u.Verbindung(0.15, 2.0);
    AbgasZustand in = Umgebung::Eingang(160.0, kreis(0.15), 0.02);
    in.m_bSatz1 = static_cast<std::int32_t>(state.range(0));
    r->Calc(&in, 1, -1, nullptr, 0);
    for (auto _ : state) {
        in.m_Satz1.m_dT = in.m_Satz0.m_dT = in.m_Satz1.m_dT > 200.0 ? 140.0 : in.m_Satz1.m_dT + 0.5;
        benchmark::DoNotOptimize(r->Calc(&in, 1, 0, nullptr, 0));
    }
}
BENCHMARK(BM_RohrCalcSatz)->Arg(1)->Arg(0);

// A concentric section of 1 m in four segments, both sets; argument 1 variant A, 0 variant B.
void BM_RohrCalcKonzentrisch(benchmark::State& state) {
    Umgebung u;
    auto r = u.Konzentrisch();
    // Chosen through a free function rather than on the section, so the choice outlives this
    // benchmark; each run sets its own before the first Calc.
    SetSegmentWaermebilanzA(state.range(0) != 0);
    AbgasZustand in = Umgebung::Eingang(120.0, kreis(0.08), 0.01);
    r->Calc(&in, 1, -1, nullptr, 0);
    for (auto _ : state) {
        // The same sawtooth in a lower range: from 120 up to 160.5, then back to 100.
        in.m_Satz1.m_dT = in.m_Satz0.m_dT = in.m_Satz1.m_dT > 160.0 ? 100.0 : in.m_Satz1.m_dT + 0.5;
        benchmark::DoNotOptimize(r->Calc(&in, 1, 0, nullptr, 0));
    }
}
BENCHMARK(BM_RohrCalcKonzentrisch)->Arg(1)->Arg(0);

}  // namespace
}  // namespace kestrel
