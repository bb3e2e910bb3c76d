// The twin of the system entered in the window, without a window: its proof
// is the reference chain's (tests/app/reference/referenz.py, "Eingegeben":
// the walls of layers, the 87° inlet of the lower section), the pressure
// condition holds in every case, the temperature condition fails at part
// load; saved, opened and saved again, the file keeps its bytes.
#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/EingabeZwilling.h"

#include "app/doc/DocumentRegistry.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/skopf/SKopf.h"

#include <fstream>
#include <iterator>

namespace kestrel::test {
namespace {

// referenz.py "Eingegeben": case, Pz, Pze, Tiob, Tg, Tob, verdict.
struct Zeile {
    int fall;
    double pz, pze, tiob, tg, tob;
    bool erfuellt;
};
constexpr Zeile kEingegeben[] = {
    {1, 19.5118, 18.0130, 61.0244, 52.5827, 91.9051, true},
    {129, 27.8115, 47.8757, 61.0244, 52.4911, 91.9051, true},
    {2, 11.5025, 10.4316, 21.9384, 51.6314, 40.0596, false},
    {130, 16.9957, 48.1702, 21.9298, 51.5404, 40.1281, true},
};

std::vector<char> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using EingabeZwilling = AnlageTest;

TEST_F(EingabeZwilling, RechnetWieDieReferenzketteUndBehaeltSeineBytes) {
    CKestrelDoc doc;
    ScopedActiveDocument aktiv(doc);
    BaueEingabeZwilling(doc);
    EXPECT_EQ(doc.GetSchornAt(0)->m_Zeta.m_Entries[0].m_Angle.GetValue(), 87.0);
    doc.m_nBerechnet = 0;
    doc.OnBerechnungDurchfuehren();
    ASSERT_EQ(doc.m_nBerechnet, 1);
    CErgebnisListe& liste = doc.GetKopf()->GetErgebnisse();
    for (const Zeile& z : kEingegeben) {
        SCOPED_TRACE(z.fall);
        const int i = liste.FindErgebnis(z.fall);
        ASSERT_GE(i, 0);
        const CErgebnis& e = *liste.GetAt(i);
        EXPECT_NEAR(e.m_dPz, z.pz, 0.005);
        EXPECT_NEAR(e.m_dPze, z.pze, 0.005);
        EXPECT_NEAR(e.m_dTiob, z.tiob, 0.005);
        EXPECT_NEAR(e.m_dTg, z.tg, 0.005);
        EXPECT_NEAR(e.m_dTob, z.tob, 0.005);
        EXPECT_NE(e.m_bBedingung[CErgebnis::kBedingungDruck], 0);
        if (z.fall & 128)
            EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungKalt] != 0, z.erfuellt);
        else
            EXPECT_EQ(e.m_bGesamt != 0, z.erfuellt);
    }
    // Part load fails on its temperature only: Tiob < Tg.
    const CErgebnis& teil = *liste.GetAt(liste.FindErgebnis(2));
    EXPECT_EQ(teil.m_bBedingung[CErgebnis::kBedingungTemperatur], 0);
    EXPECT_NE(teil.m_bBedingung[CErgebnis::kBedingungAufstellraum], 0);

    const auto datei = dir() / "Zwilling.qv1";
    ASSERT_TRUE(doc.DoSave(datei));
    {
        CKestrelDoc wieder;
        ASSERT_TRUE(wieder.OnOpenDocument(datei));
        EXPECT_EQ(wieder.m_nBerechnet, 1);
        const auto zweite = dir() / "Zweite.qv1";
        ASSERT_TRUE(wieder.DoSave(zweite));
        EXPECT_EQ(Bytes(zweite), Bytes(datei));
        wieder.m_pKopf->CutLinks();
    }
    doc.m_pKopf->CutLinks();
}

}  // namespace
}  // namespace kestrel::test
