// The surface-temperature proof: the formula and its rounding, the values it
// takes from the section's state, a proof without a section, copy and
// comparison, the archive against hand-written fixtures, and the diagram
// request through the page factory.

#include "calc/oberfltemp/OberflTemp.h"

#include "calc/rechnen/Rechnen.h"
#include "foundation/app/RecordingPageFactory.h"
#include "tests/calc/support/PhysikTestEnv.h"

#include <functional>
#include <utility>

namespace kestrel::test::physik {
namespace {

// A section that hands out one prepared state and records the calls.
class FakeRohr : public IOberflTempRohr {
public:
    // Fakes vanish into a proof through SetRohr, so their record lives in this shared block.
    // Copies made by Kopie write into the same block, which lets a test count calls across a proof
    // and its copies.
    struct Protokoll {
        std::vector<std::pair<double, int>> aufrufe;  // (t, step)
        int kopien = 0;
    };

    // The art number is a tag for recognising a copy; nothing in the fake computes with it.
    FakeRohr(std::shared_ptr<Protokoll> protokoll, int art) : m_protokoll(std::move(protokoll)), art(art) {
        zustand.m_dK.SetValue(2.5);
        zustand.m_dTiwEin.SetValue(150.0);
        zustand.m_dAlphaI.SetValue(4.0);
    }

    // Counting goes through the shared pointer, which is why a const method can record. The
    // constructor fills the copy with the default state, so zustand and hatZustand are assigned
    // afterwards; without that a copy would have its state switched on again.
    std::unique_ptr<IOberflTempRohr> Kopie() const override {
        ++m_protokoll->kopien;
        auto copy = std::make_unique<FakeRohr>(m_protokoll, art);
        copy->zustand = zustand;
        copy->hatZustand = hatZustand;
        return copy;
    }

    // Logs the call before looking at hatZustand, so a refused state can be told from a call that
    // never came. The returned pointer refers to a member: it lasts as long as the fake, and the
    // next call overwrites its T_m.
    CRechnen* IteriereWaermedurchlass(double t, int step) override {
        m_protokoll->aufrufe.emplace_back(t, step);
        if (!hatZustand) return nullptr;
        zustand.m_dTm.SetValue(t);
        return &zustand;
    }

    std::shared_ptr<Protokoll> m_protokoll;
    int art;
    CRechnen zustand;
    bool hatZustand = true;
};

// Layer i typed in with thickness d and conductivity lambda (R = d/lambda).
void Schicht(COberflTemp& p, int i, double d, double lambda) {
    SCHICHT& s = p.m_Schichten.Schicht(i);
    s.m_dDicke.SetValue(d);
    s.m_dLambda.SetValue(lambda);
    // The flag says which input counts: 1 for lambda, 0 for the resistance entered by SchichtR.
    s.m_bLambda = 1;
    s.m_bNeuBerechnen = 0;
}

// Layer i typed in by its thermal resistance.
void SchichtR(COberflTemp& p, int i, double d, double r) {
    SCHICHT& s = p.m_Schichten.Schicht(i);
    s.m_dDicke.SetValue(d);
    s.m_dWdw.SetValue(r);
    s.m_bLambda = 0;
    s.m_bNeuBerechnen = 0;
}

class OberflTempTest : public PhysikTest {
protected:
    // alpha_a = alpha_i = 4 and R_A = R_D = 0.125, R_W = 0.25: every term is a
    // power of two, so T_s = T_u + (T_g - T_u) * 0.5 / 1.0 exactly.
    void HalbeProbe(COberflTemp& p) {
        // The factor 0.5 is (R_W + 1/alpha_a) / (1/alpha_i + R_A + R_D + R_W + 1/alpha_a) = (0.25
        // + 0.25) / (0.25 + 0.125 + 0.125 + 0.25 + 0.25). alpha_i is not set here; it comes from
        // the fake's state during the calculation.
        p.m_dAlphaAussen = 4.0;
        p.m_dDh = 0.2;
        Schicht(p, 0, 0.125, 1.0);
        // R_D is split over the second and third layer, so a calculation that drops one of them
        // misses the factor 0.5.
        Schicht(p, 1, 0.0625, 1.0);
        Schicht(p, 2, 0.0625, 1.0);
        Schicht(p, 3, 0.25, 1.0);
        p.SetRohr(std::make_unique<FakeRohr>(protokoll, 1));
    }

    static std::vector<std::uint8_t> Datei(const std::string& name) {
        std::ifstream in(std::filesystem::path(KESTREL_FIXTURES) / "oberfltemp" / name, std::ios::binary);
        EXPECT_TRUE(in) << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Serialize has no version argument, so the version is set before the call and put back to the
    // current one afterwards. AtEnd catches a read that takes too few bytes, which correct leading
    // fields alone would not show.
    static void Lade(COberflTemp& p, const std::string& name, int v) {
        SetFileVersion(v);
        auto ar = archive::CArchive::ForLoading(Datei(name), "anlage.qv1");
        p.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd()) << name << ": " << ar.Remaining() << " bytes left";
        SetFileVersion(kCurrentFileVersion);
    }

    std::shared_ptr<FakeRohr::Protokoll> protokoll = std::make_shared<FakeRohr::Protokoll>();
};

// HalbeProbe halves the temperature difference, so the unrounded result is the mean of T_u and T_g
// and a case can be aimed straight at a rounding limit.
TEST_F(OberflTempTest, OberflaechentemperaturGerundetAufGanzeGrade) {
    struct Fall {
        double tu, tg, erwartet;
    };
    // Halves go away from zero: -0.5 gives -1, where floor(x + 0.5) would give 0, and 4.5 gives 5,
    // where rounding to even would give 4.
    const Fall faelle[] = {
        {20.0, 20.0, 20.0},     // T_g = T_u: the surface has the room's temperature
        {-5.0, -5.0, -5.0},
        {0.0, 95.0, 48.0},      // 47.5 -> 48
        {0.0, -1.0, -1.0},      // -0.5 -> -1
        {-10.0, 19.0, 5.0},     // 4.5 -> 5
        {0.0, 94.98, 47.0},     // 47.49 -> 47
        {0.0, -0.98, -0.0},     // -0.49 -> 0
        {20.0, 200.0, 110.0},   // 110.0 stays
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "T_u " << f.tu << ", T_g " << f.tg);
        COberflTemp p;
        HalbeProbe(p);
        p.m_dTRaum = f.tu;
        p.m_dTAbgas = f.tg;
        p.CalcOberflTemp();
        // The result is a whole number, so it can be compared exactly. An expected -0.0 equals
        // 0.0; the sign of a zero is not tested.
        EXPECT_EQ(p.m_dTOberfl, f.erwartet);
    }
}

// The calculation asks the section once, takes k, T_iw and alpha_i from the returned state and
// gathers five layers into three resistances: R_A from the first, R_D from the second and third,
// R_W from the fourth and fifth.
TEST_F(OberflTempTest, NimmtZustandUndSchichtwiderstaende) {
    COberflTemp p;
    HalbeProbe(p);
    // Layer 5 given by R; with layer 4 it makes R_W.
    SchichtR(p, 4, 0.02, 0.3);
    // Makes 1/alpha_a = 0.125 differ from 1/alpha_i = 0.25, so swapping the two coefficients would
    // change the result.
    p.m_dAlphaAussen = 8.0;
    p.m_dTRaum = 15.0;
    p.m_dTAbgas = 160.0;
    p.m_nSchritt = 3;
    p.CalcOberflTemp();

    ASSERT_EQ(protokoll->aufrufe.size(), 1u);
    EXPECT_EQ(protokoll->aufrufe[0], std::make_pair(160.0, 3));
    EXPECT_EQ(p.m_dKWert, 2.5);
    EXPECT_EQ(p.m_dTiwEintritt, 150.0);
    EXPECT_EQ(p.m_dAlphaInnen, 4.0);
    EXPECT_DOUBLE_EQ(p.m_dRAbgas, 0.125);
    EXPECT_DOUBLE_EQ(p.m_dRDaemm, 0.125);
    EXPECT_DOUBLE_EQ(p.m_dRWandAussen, 0.55);
    // The wall was computed from its layers, thicknesses and resistances.
    EXPECT_DOUBLE_EQ(p.m_Schichten.GetWdwGesamt(), 0.8);
    // 0.125 + 0.0625 + 0.0625 + 0.25 + 0.02; the resistances above add up as 0.125 + 0.125 + 0.25
    // + 0.3.
    EXPECT_DOUBLE_EQ(p.m_Schichten.GetDickeGesamt(), 0.52);
    // T_s = 15 + 145 (0.55 + 0.125) / (0.125 + 0.55 + 0.125 + 0.125 + 0.25) = 98.298 -> 98.
    EXPECT_EQ(p.m_dTOberfl, 98.0);
}

// Each case plants 77 as the old result, which has to survive: when the calculation cannot go
// ahead, a caller keeps the previous T_s and gets no exception.
TEST_F(OberflTempTest, OhneAbschnittOderZustandGeschiehtNichts) {
    COberflTemp ohne;
    ohne.m_dAlphaAussen = 8.0;
    ohne.m_dTRaum = 20.0;
    ohne.m_dTAbgas = 200.0;
    ohne.m_dTOberfl = 77.0;
    ohne.m_dKWert = 1.5;
    ohne.CalcOberflTemp();
    EXPECT_EQ(ohne.m_dTOberfl, 77.0);
    EXPECT_EQ(ohne.m_dKWert, 1.5);

    // A section copy without a state of the step: nothing is taken or computed.
    COberflTemp leer;
    HalbeProbe(leer);
    // The proof owns the fake by now, so the switch is reached through GetRohr. The cast holds
    // because HalbeProbe put a FakeRohr there.
    static_cast<FakeRohr*>(leer.GetRohr())->hatZustand = false;
    leer.m_dTAbgas = 95.0;
    leer.m_dTOberfl = 77.0;
    leer.CalcOberflTemp();
    // The one call is leer's, since ohne has no section to ask. R_A is still 0 below although the
    // layers are filled, so a missing state also stops the resistances from being taken over.
    EXPECT_EQ(protokoll->aufrufe.size(), 1u);
    EXPECT_EQ(leer.m_dTOberfl, 77.0);
    EXPECT_EQ(leer.m_dAlphaInnen, 0.0);
    EXPECT_EQ(leer.m_dRAbgas, 0.0);

    // An outer coefficient of 0 would divide by zero: the old value stays.
    for (const double alpha : {0.0, -3.0}) {
        COberflTemp ohneAlpha;
        HalbeProbe(ohneAlpha);
        ohneAlpha.m_dAlphaAussen = alpha;
        ohneAlpha.m_dTAbgas = 95.0;
        ohneAlpha.m_dTOberfl = 77.0;
        ohneAlpha.CalcOberflTemp();
        EXPECT_EQ(ohneAlpha.m_dTOberfl, 77.0) << alpha;
    }
}

// Every compared member with a value of its own.
void Fuellen(COberflTemp& p) {
    // These values need not fit together, as nothing is computed from them: the layer's 0.05 /
    // 0.04 = 1.25 is not the R_D of 0.75.
    p.m_dAlphaAussen = 8.5;
    p.m_dAlphaInnen = 6.25;
    p.m_dRAbgas = 0.125;
    p.m_dRDaemm = 0.75;
    p.m_dRWandAussen = 0.0625;
    p.m_dTRaum = 21.5;
    p.m_dTAbgas = 180.25;
    p.m_dTOberfl = 38.0;
    p.m_nRohrArt = 1;
    p.m_nNummer2 = 2;
    p.m_nNummer1 = 3;
    p.m_dDh = 0.16;
    p.m_dDha = 0.26;
    p.m_nQuerschnittsform = 2;
    p.m_dKWert = 2.375;
    p.m_dTiwEintritt = 150.5;
    // Has to match the name stored in oberfltemp-v118.bin, because the archive test compares the
    // two.
    p.m_strBezeichnung = "Edelstahl doppelwandig";
    p.m_strBemerkung = "Prüfung Wärmedämmung";
    p.m_Schichten.Schicht(1).m_strName.SetValue("Mineralwolle");
    Schicht(p, 1, 0.05, 0.04);
    p.m_nSchritt = 4;
}

TEST_F(OberflTempTest, KopieGleichtIhrerQuelle) {
    COberflTemp quelle;
    Fuellen(quelle);
    quelle.SetRohr(std::make_unique<FakeRohr>(protokoll, 7));

    COberflTemp kopie;
    kopie.CopyFrom(quelle);
    EXPECT_TRUE(kopie.IsEqual(quelle));
    EXPECT_FALSE(kopie.IsDifferent(quelle));
    EXPECT_EQ(kopie.m_nRohrArt, 1);
    // The step is copied although IsEqual ignores it, so it needs this check of its own.
    EXPECT_EQ(kopie.m_nSchritt, 4);
    EXPECT_EQ(kopie.m_Schichten.Schicht(1).m_strName.GetValue(), "Mineralwolle");
    // Its own section, made as a copy of the source's.
    ASSERT_NE(kopie.GetRohr(), nullptr);
    EXPECT_NE(kopie.GetRohr(), quelle.GetRohr());
    // The tag 7 shows that the new section was made from the source's one.
    EXPECT_EQ(static_cast<const FakeRohr*>(kopie.GetRohr())->art, 7);
    EXPECT_EQ(protokoll->kopien, 1);

    // A source without a section leaves the copy without one.
    COberflTemp ohne;
    Fuellen(ohne);
    // kopie still holds the section from the first copy, so CopyFrom has to drop it and not merely
    // skip the missing one.
    kopie.CopyFrom(ohne);
    EXPECT_EQ(kopie.GetRohr(), nullptr);
    EXPECT_TRUE(kopie.IsEqual(ohne));
    COberflTemp frisch;
    frisch.CopyFrom(ohne);
    EXPECT_EQ(frisch.GetRohr(), nullptr);

    kopie.CopyFrom(kopie);  // onto itself: unchanged
    EXPECT_TRUE(kopie.IsEqual(ohne));
}

TEST_F(OberflTempTest, VergleichSiehtJedesGespeicherteFeld) {
    // Each entry changes one member on a fresh copy, so a member left out of the comparison fails
    // under its own label. Entries that assign instead of adding must differ from Fuellen: kind
    // goes from 1 to 0, shape from 2 to 3. A newly compared member needs a line here.
    const std::pair<const char*, std::function<void(COberflTemp&)>> aenderungen[] = {
        {"alpha_a", [](COberflTemp& p) { p.m_dAlphaAussen += 1; }},
        {"alpha_i", [](COberflTemp& p) { p.m_dAlphaInnen += 1; }},
        {"R_A", [](COberflTemp& p) { p.m_dRAbgas += 1; }},
        {"R_D", [](COberflTemp& p) { p.m_dRDaemm += 1; }},
        {"R_W", [](COberflTemp& p) { p.m_dRWandAussen += 1; }},
        {"T_u", [](COberflTemp& p) { p.m_dTRaum += 1; }},
        {"T_g", [](COberflTemp& p) { p.m_dTAbgas += 1; }},
        {"T_s", [](COberflTemp& p) { p.m_dTOberfl += 1; }},
        {"kind", [](COberflTemp& p) { p.m_nRohrArt = 0; }},
        {"number 2", [](COberflTemp& p) { p.m_nNummer2 += 1; }},
        {"number 1", [](COberflTemp& p) { p.m_nNummer1 += 1; }},
        {"D_h", [](COberflTemp& p) { p.m_dDh += 1; }},
        {"D_ha", [](COberflTemp& p) { p.m_dDha += 1; }},
        {"shape", [](COberflTemp& p) { p.m_nQuerschnittsform = 3; }},
        {"k", [](COberflTemp& p) { p.m_dKWert += 1; }},
        {"T_iw", [](COberflTemp& p) { p.m_dTiwEintritt += 1; }},
        {"name", [](COberflTemp& p) { p.m_strBezeichnung += "x"; }},
        {"remark", [](COberflTemp& p) { p.m_strBemerkung.clear(); }},
        {"layer", [](COberflTemp& p) { p.m_Schichten.Schicht(4).m_dDicke.SetValue(0.01); }},
    };
    COberflTemp a;
    Fuellen(a);
    for (const auto& [name, aendern] : aenderungen) {
        SCOPED_TRACE(name);
        COberflTemp b;
        b.CopyFrom(a);
        aendern(b);
        EXPECT_TRUE(b.IsDifferent(a));
        EXPECT_FALSE(a.IsEqual(b));
    }
    // Neither the section nor the step take part.
    COberflTemp b;
    b.CopyFrom(a);
    b.m_nSchritt = 9;
    b.SetRohr(std::make_unique<FakeRohr>(protokoll, 1));
    EXPECT_TRUE(b.IsEqual(a));
}

// The values are checked against literals and not against something Store wrote, so a mistake made
// alike in reading and writing cannot cancel itself out.
TEST_F(OberflTempTest, ArchivNachDenHandgeschriebenenBytes) {
    COberflTemp p;
    Lade(p, "oberfltemp-v118.bin", 118);
    COberflTemp erwartet;
    Fuellen(erwartet);
    EXPECT_EQ(p.m_dAlphaAussen, 8.5);
    EXPECT_EQ(p.m_dAlphaInnen, 6.25);
    EXPECT_EQ(p.m_dRAbgas, 0.125);
    EXPECT_EQ(p.m_dRDaemm, 0.75);
    EXPECT_EQ(p.m_dRWandAussen, 0.0625);
    EXPECT_EQ(p.m_dTRaum, 21.5);
    EXPECT_EQ(p.m_dTAbgas, 180.25);
    EXPECT_EQ(p.m_dTOberfl, 38.0);
    EXPECT_EQ(p.m_nRohrArt, 1);
    EXPECT_EQ(p.m_nNummer2, 2);
    EXPECT_EQ(p.m_nNummer1, 3);
    EXPECT_EQ(p.m_dDh, 0.16);
    EXPECT_EQ(p.m_dDha, 0.26);
    EXPECT_EQ(p.m_nQuerschnittsform, 2);
    EXPECT_EQ(p.m_dKWert, 2.375);
    EXPECT_EQ(p.m_dTiwEintritt, 150.5);
    EXPECT_EQ(p.m_strBezeichnung, erwartet.m_strBezeichnung);
    EXPECT_EQ(p.m_strBemerkung, "Prüfung Wärmedämmung");  // Windows-1252 in the file
    // Loading brings neither section nor step. Until SetRohr is called, CalcOberflTemp leaves a
    // loaded proof as it is.
    EXPECT_EQ(p.GetRohr(), nullptr);
    EXPECT_EQ(p.m_nSchritt, 0);

    // The wall follows the head.
    EXPECT_EQ(p.m_Schichten.GetWdwGesamt(), 0.9375);
    EXPECT_EQ(p.m_Schichten.GetDickeGesamt(), 0.13);
    const SCHICHT& s1 = p.m_Schichten.Schicht(0);
    EXPECT_EQ(s1.m_strName.GetValue(), "Abgasrohr");
    EXPECT_EQ(s1.m_dDicke.GetValue(), 0.005);
    EXPECT_EQ(s1.m_bLambda, 0);
    EXPECT_EQ(s1.m_nBauartNr, 700);
    const SCHICHT& s5 = p.m_Schichten.Schicht(4);
    EXPECT_EQ(s5.m_strName.GetValue(), "Putz");
    EXPECT_EQ(s5.m_dWdw.GetValue(), 1.25);
    EXPECT_EQ(s5.m_Kennwerte[19].dTemp, 384.0);
    EXPECT_EQ(p.m_Schichten.Schicht(2).m_bAktiv, 0);
    EXPECT_EQ(p.m_Schichten.Schicht(3).m_bAusBauart, 1);

    // Written again, byte for byte.
    EXPECT_EQ(Store(p), Datei("oberfltemp-v118.bin"));

    // The first version that stores the proof: the older wall layout.
    COberflTemp alt;
    Lade(alt, "oberfltemp-v45.bin", 45);
    EXPECT_EQ(alt.m_strBemerkung, "Prüfung Wärmedämmung");
    EXPECT_EQ(alt.m_dTiwEintritt, 150.5);
    EXPECT_EQ(alt.m_Schichten.Schicht(4).m_strName.GetValue(), "Putz");
    EXPECT_EQ(alt.m_Schichten.Schicht(2).m_bAktiv, 0);  // no thickness: not in use
    EXPECT_EQ(alt.m_Schichten.Schicht(3).m_bAktiv, 1);
    // Storing uses the newest layout whichever version was read, so the length matches the newer
    // file.
    EXPECT_EQ(Store(alt).size(), Datei("oberfltemp-v118.bin").size());
}

TEST_F(OberflTempTest, KurzesArchivMeldetEinenFehler) {
    std::vector<std::uint8_t> bytes = Datei("oberfltemp-v118.bin");
    // One cut at the very start, two inside the data and one before the last byte. The first shows
    // that an empty archive is not taken for an empty proof, the last that no trailing byte is
    // optional.
    for (const std::size_t laenge : {std::size_t{0}, std::size_t{60}, std::size_t{101}, bytes.size() - 1}) {
        SCOPED_TRACE(laenge);
        COberflTemp p;
        auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<long>(laenge)});
        EXPECT_THROW(p.Serialize(ar), archive::ArchiveError);
    }
}

// Looks at the proof handed to the diagram while the call lasts.
class DiagrammFabrik : public RecordingPageFactory {
public:
    // The proof is examined inside the call because the copy behind the pointer need not outlive
    // it. A different address together with IsEqual proves a real copy. The base class then
    // records the request and supplies the return value.
    int RunModal(const PageRequest& request) override {
        const auto* s = request.Settings<OberflTempDiagramm>();
        const COberflTemp* p = s ? s->proof : nullptr;
        gesehen = p != nullptr && quelle != nullptr && p != quelle && p->IsEqual(*quelle);
        mitAbschnitt = p != nullptr && p->GetRohr() != nullptr && p->GetRohr() != quelle->GetRohr();
        return RecordingPageFactory::RunModal(request);
    }
    // Borrowed from the test; it has to be set before a request with a proof arrives, since the
    // section check reads through it.
    const COberflTemp* quelle = nullptr;
    bool gesehen = false;
    bool mitAbschnitt = false;
};

TEST_F(OberflTempTest, DiagrammGehtAnDieSeitenfabrik) {
    COberflTemp p;
    Fuellen(p);
    p.SetRohr(std::make_unique<FakeRohr>(protokoll, 1));
    // Runs before the factory is installed, so the single request counted below belongs to the
    // second call.
    p.DrawDiagram(0, {0, 0, 10, 10});  // no factory: nothing is drawn

    DiagrammFabrik fabrik;
    fabrik.quelle = &p;
    // Declared after fabrik and therefore destroyed first, while the factory still exists.
    ScopedPageFactory guard(fabrik);
    p.DrawDiagram(0x1234, {10, 20, 310, 220});
    ASSERT_EQ(fabrik.Modal().size(), 1u);
    const PageRequest& r = fabrik.Modal()[0];
    EXPECT_EQ(r.pageClass, "CWndDiagOberFLTemo");
    const auto* s = r.Settings<OberflTempDiagramm>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dc, 0x1234);
    EXPECT_EQ(s->rect.left, 10);
    EXPECT_EQ(s->rect.top, 20);
    EXPECT_EQ(s->rect.right, 310);
    EXPECT_EQ(s->rect.bottom, 220);
    // A copy of the proof, with a section copy of its own to recompute with.
    EXPECT_TRUE(fabrik.gesehen);
    EXPECT_TRUE(fabrik.mitAbschnitt);
    // Still the value from Fuellen: drawing must leave the original's result alone.
    EXPECT_EQ(p.m_dTOberfl, 38.0);
}

}  // namespace
}  // namespace kestrel::test::physik
