// The twin of the system entered in the window, without a window: its proof
// is the reference chain's (tests/app/reference/referenz.py, "Eingegeben":
// the walls of layers, the 87° inlet of the lower section), the pressure
// condition holds in every case, the temperature condition fails at part
// load; saved, opened and saved again, the file keeps its bytes. The same for
// the two floors entered in the window (referenz_mf.py "Eingegeben").
#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/EingabeZwilling.h"

#include "app/doc/DocumentRegistry.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/skopf/SKopf.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// referenz_mf.py "Eingegeben": floor, m, Pz, Pze (the balance: Pze = Pw + Z + connecting piece).
constexpr WaermeFall kEingegebenMF[] = {
    {KopfFall::kVolllastAlle, 1, 0.01363335, 35.4798, 31.6293 + 5.7772 - 1.9267},
    {KopfFall::kVolllastAlle, 2, 0.01291607, 26.8260, 23.2659 + 5.3273 - 1.7672},
    {KopfFall::kTeillastAlle, 1, 0.00386914, 14.7529, 15.1329 + 0.8734 - 1.2535},
    {KopfFall::kTeillastAlle, 2, 0.00372780, 10.0485, 10.4612 + 0.8260 - 1.2387},
};

// The two floors as entered: every heat generator balances as the reference
// chain has it (m within 0.2 %, Pz and Pze within 0.05 Pa), the layered
// walls drawing a little more than the reference's given resistances; saved,
// opened and saved again, the file keeps its bytes.
TEST_F(EingabeZwilling, ZweiEtagenWieDieReferenzketteUndBehaeltSeineBytes) {
    CKestrelDoc doc;
    ScopedActiveDocument aktiv(doc);
    BaueEingabeZwillingMF(doc);
    ASSERT_EQ(doc.GetSchornAnzahl(), 3);
    ASSERT_EQ(doc.GetVerbAnzahl(), 2);
    doc.m_nBerechnet = 0;
    doc.OnBerechnungDurchfuehren();
    ASSERT_EQ(doc.m_nBerechnet, 1);
    const std::vector<WaermeFall> ist = WaermeFaelle(doc);
    ASSERT_EQ(ist.size(), std::size(kEingegebenMF));
    for (std::size_t i = 0; i < ist.size(); ++i) {
        const WaermeFall& z = kEingegebenMF[i];
        SCOPED_TRACE(std::to_string(z.fall) + " floor " + std::to_string(z.nummer));
        EXPECT_EQ(ist[i].fall, z.fall);
        EXPECT_EQ(ist[i].nummer, z.nummer);
        EXPECT_NEAR(ist[i].m, z.m, 0.002 * z.m);
        EXPECT_NEAR(ist[i].pz, z.pz, 0.05);
        EXPECT_NEAR(ist[i].pze, z.pze, 0.05);
    }
    const auto datei = dir() / "ZwillingMF.qv1";
    ASSERT_TRUE(doc.DoSave(datei));
    {
        CKestrelDoc wieder;
        ASSERT_TRUE(wieder.OnOpenDocument(datei));
        EXPECT_EQ(wieder.m_nBerechnet, 1);
        EXPECT_EQ(wieder.m_nBelegungsModus, 1);
        const auto zweite = dir() / "ZweiteMF.qv1";
        ASSERT_TRUE(wieder.DoSave(zweite));
        EXPECT_EQ(Bytes(zweite), Bytes(datei));
        wieder.m_pKopf->CutLinks();
    }
    doc.m_pKopf->CutLinks();
}

}  // namespace
}  // namespace kestrel::test
