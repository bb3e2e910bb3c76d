// The trouser piece: its records per step, the sudden expansion into the
// legs, the value lines, the step removal and its archive.

#include "components/flue/hosenst/HosenSt.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "platform/text/Format.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Each test gets a fresh fixture, and so a fresh piece with no records; the base class supplies
// the settings and the inlet state.
class HosenStTest : public AbschnittTest {
protected:
    // The sums 12, 2 and 5 and the temperature 160 all differ, so a result shows which input it
    // came from.
    AbgasZustand Zustand(double area) {
        AbgasZustand s = Eingang(150.0, area);
        s.m_Satz1.m_dT = 160.0;
        s.m_dPzeSumme = 12.0;
        s.m_dPLuftSumme = 2.0;
        s.m_dPSumme2 = 5.0;
        return s;
    }
    CHosenSt hose;
};

TEST_F(HosenStTest, OhneErweiterungKeinVerlust) {
    hose.SetSettings(&struktur);
    hose.SetQuerschnittNach(0.02);
    // Setting the area after the piece does not set the area reported here, which is still -1
    // before a calculation.
    EXPECT_EQ(hose.GetQuerschnitt(), -1.0);
    AbgasZustand s = Zustand(0.04);
    const AbgasZustand* out = hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    ASSERT_NE(out, nullptr);
    const CHosenErgebnis* e = hose.GetErgebnis(0);
    ASSERT_NE(e, nullptr);
    // Each leg gets half of the 0.02 kg/s that enters.
    EXPECT_DOUBLE_EQ(e->m_dMassenstrom, 0.01);
    EXPECT_DOUBLE_EQ(e->m_dT0, 150.0);
    EXPECT_DOUBLE_EQ(e->m_dT1, 160.0);
    // Half the inlet area, 0.04 / 2 = 0.02, equals the leg's area, so there is no expansion and no
    // loss.
    EXPECT_DOUBLE_EQ(e->m_dDeltaP, 0.0);
    EXPECT_DOUBLE_EQ(e->m_dPH, 12.0 - 2.0);  // the air side is taken off the record only
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, 12.0);
    EXPECT_DOUBLE_EQ(out->m_dMassenstrom, 0.01);
    EXPECT_DOUBLE_EQ(out->m_dFlaeche, 0.02);
    // The incoming 5.0 is not carried on; this sum starts again at 0.
    EXPECT_DOUBLE_EQ(out->m_dPSumme2, 0.0);
    // The diameter of a circle of 0.02 m2, about 0.1596 m before rounding.
    EXPECT_DOUBLE_EQ(out->m_dDh, RoundTo(std::sqrt(0.02 * 4.0 / 3.141592654), 1000.0));
    EXPECT_DOUBLE_EQ(hose.m_dFlaecheEin.GetValue(), 0.04);
}

TEST_F(HosenStTest, PloetzlicheErweiterung) {
    hose.SetSettings(&struktur);
    hose.SetQuerschnittNach(0.03);
    AbgasZustand s = Zustand(0.04);
    const AbgasZustand* out = hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    const CHosenErgebnis& e = *hose.GetErgebnis(0);
    const double rho = kPl / (kR * (150.0 + 273.15));
    // The velocity belongs to the inlet, so it takes the full flow over the full area: 0.02 / 0.04
    // = 0.5 kg/(s m2), divided by the density.
    const double w = 0.02 / 0.04 / rho;
    CZeta z;
    // The expansion is seen per leg: half the inlet area, 0.02, widens to 0.03.
    const double zeta = z.CalcExpansionZeta(0.02, 0.03);
    const double dp = 1.5 * zeta * rho * w * w * 0.5;
    EXPECT_DOUBLE_EQ(e.m_dRho, rho);
    EXPECT_DOUBLE_EQ(e.m_dW, w);
    EXPECT_DOUBLE_EQ(hose.m_dZeta.GetValue(), zeta);
    EXPECT_DOUBLE_EQ(e.m_dDeltaP, dp);
    // The loss, with its factor 1.5, is added to the sum handed on; the air side's 2.0 leaves that
    // sum alone.
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, 12.0 + dp);
    EXPECT_DOUBLE_EQ(e.m_dPH, 12.0 + dp - 2.0);
}

TEST_F(HosenStTest, EinSatzJeSchrittUndRueckenBeimEntfernen) {
    AbgasZustand s = Zustand(0.04);
    hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    // Step 0 after the start value 0xFFFF writes the same record again instead of adding a second
    // one.
    hose.Calc(&s, 1, 0, nullptr, 0);
    EXPECT_EQ(hose.GetErgebnisse().size(), 1u);
    for (int step = 1; step <= 3; ++step) {
        // Steps 1 to 3 enter with 151, 152 and 153 degC, so a record can be recognised after it
        // has moved.
        s.m_Satz0.m_dT = 150.0 + step;
        hose.Calc(&s, 2, step, nullptr, 0);
    }
    ASSERT_EQ(hose.GetLetzterSchritt(), 3);
    hose.RemoveStep(1);
    EXPECT_EQ(hose.GetLetzterSchritt(), 2);
    // With step 1 gone the later records move down by one: 152 now stands at 1 and 153 at 2.
    EXPECT_DOUBLE_EQ(hose.GetErgebnis(1)->m_dT0, 152.0);
    EXPECT_DOUBLE_EQ(hose.GetErgebnis(2)->m_dT0, 153.0);
    hose.RemoveStep(7);  // beyond the last: nothing
    hose.RemoveLastStep();
    EXPECT_EQ(hose.GetLetzterSchritt(), 1);
    EXPECT_EQ(hose.GetErgebnis(2), nullptr);
    // A new run starts again with one record.
    hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    EXPECT_EQ(hose.GetErgebnisse().size(), 1u);
}

TEST_F(HosenStTest, WertzeilenWieEinWaermeerzeuger) {
    hose.SetSettings(&struktur);
    hose.SetQuerschnittNach(0.03);
    AbgasZustand s = Zustand(0.04);
    hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    const CHosenErgebnis& e = *hose.GetErgebnis(0);
    std::vector<ValueLine> z;
    int cursor = 0;
    ValueLine line;
    while (hose.GetValueLine(cursor, line, 0, 0) == 1) z.push_back(line);
    ASSERT_EQ(z.size(), 7u);
    EXPECT_EQ(z[0].label, "");
    EXPECT_EQ(z[1].label, "m");
    // The record's 0.01 kg/s is shown in g/s.
    EXPECT_EQ(z[1].value, "10.00");
    EXPECT_EQ(z[1].unit, "g/s");
    EXPECT_EQ(z[2].label, "Tw");
    EXPECT_EQ(z[2].value, "150.00");
    EXPECT_EQ(z[3].label, "Twb");
    EXPECT_EQ(z[3].value, "160.00");
    EXPECT_EQ(z[4].label, "Pw");
    EXPECT_EQ(z[4].value, text::Format("%.2f", e.m_dPH));
    EXPECT_EQ(z[5].label, "Dhw");
    // A leg of 0.03 m2 has a diameter of about 0.195 m, shown with two decimals.
    EXPECT_EQ(z[5].value, "0.20");
    EXPECT_EQ(z[5].unit, "m");
    EXPECT_EQ(z[6].label, "Pr");

    struktur.ueberdruck = true;
    SetDecimalSeparator(",");
    // The cursor alone selects the line, so 4 goes straight to the pressure without reading the
    // lines before it.
    cursor = 4;
    ASSERT_EQ(hose.GetValueLine(cursor, line, 0, 0), 1);
    EXPECT_EQ(line.label, "Pwo");
    // Under overpressure the value changes sign along with its label, and the set decimal
    // separator replaces the point.
    std::string negativ = text::Format("%.2f", -e.m_dPH);
    negativ[negativ.find('.')] = ',';
    EXPECT_EQ(line.value, negativ);

    // No record of the step, or a flag: no line, the texts stay.
    line = ValueLine{"a", "b", "c"};
    cursor = 0;
    EXPECT_EQ(hose.GetValueLine(cursor, line, 5, 0), 0);
    EXPECT_EQ(hose.GetValueLine(cursor, line, 0, 1), 0);
    EXPECT_EQ(line.label, "a");
    EXPECT_EQ(line.value, "b");
}

TEST_F(HosenStTest, ArchivUndKopie) {
    hose.SetSettings(&struktur);
    hose.SetQuerschnittNach(0.03);
    AbgasZustand s = Zustand(0.04);
    hose.Calc(&s, 1, 0xFFFF, nullptr, 0);
    hose.Calc(&s, 2, 1, nullptr, 0);
    SetFileVersion(kCurrentFileVersion);
    auto store = archive::CArchive::ForStoring("anlage.qv1");
    hose.Serialize(store);
    const std::vector<std::uint8_t> bytes = store.TakeBytes();
    // Four values, the index, two records of seven doubles.
    CHosenSt leer;
    auto leerStore = archive::CArchive::ForStoring("anlage.qv1");
    leer.Serialize(leerStore);
    // The empty piece fixes the size of the constant part, so the two records must account for
    // exactly 2 * 7 * 8 = 112 bytes more.
    EXPECT_EQ(bytes.size(), leerStore.TakeBytes().size() + 2 * 7 * sizeof(double));

    CHosenSt geladen;
    auto load = archive::CArchive::ForLoading(bytes, "anlage.qv1");
    geladen.Serialize(load);
    // Nothing may be left over, or the reader and the writer would disagree on the layout.
    EXPECT_TRUE(load.AtEnd());
    ASSERT_EQ(geladen.GetLetzterSchritt(), 1);
    EXPECT_DOUBLE_EQ(geladen.GetErgebnis(1)->m_dPH, hose.GetErgebnis(1)->m_dPH);
    EXPECT_DOUBLE_EQ(geladen.m_dFlaecheAus.GetValue(), 0.03);

    CHosenSt kopie;
    kopie.CopyFrom(hose);
    EXPECT_EQ(kopie.GetSettings(), &struktur);
    EXPECT_DOUBLE_EQ(kopie.GetErgebnis(0)->m_dDeltaP, hose.GetErgebnis(0)->m_dDeltaP);
    // The settings pointer is shared, but the records are duplicated: equal values at different
    // addresses.
    EXPECT_NE(kopie.GetErgebnis(0), hose.GetErgebnis(0));
}

}  // namespace
}  // namespace kestrel::test
