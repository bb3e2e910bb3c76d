// The connecting piece: limits, dependent values, checks, labels, filters,
// the optimiser's measures, the text interface, its output and pages.

#include "components/flue/ModulSeiten.h"
#include "components/flue/verb/Verb.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

// A heat generator upstream that hands the connecting piece its outlet.
class CWaermeMitStutzen : public CWaerme, public IVerbWaerme {
public:
    // With vollstaendig cleared the method returns false before writing, so the caller's four
    // values stay as they were. Otherwise it reports a round outlet: 0.13 inside, 0.2 outside and
    // both widths 0.
    bool GetAbmessungen(double* d, double* w1, double* w2, double* dOut) const override {
        if (!vollstaendig) return false;
        *d = 0.13;
        *w1 = 0.0;
        *w2 = 0.0;
        *dOut = 0.2;
        return true;
    }
    double GetAnschlussDurchmesser() const override { return 0.13; }
    // This value sizes the diameter in MassnahmenDesOptimierers, where 0.24 * 0.05^0.7 gives the
    // expected area. The connection diameter of 0.13 plays no part there.
    double GetAuslegungsWert() const override { return 0.05; }
    // SeitenVomWaermeerzeuger expects this number again as waermeWert in the settings of the
    // resistance page.
    double GetWiderstandsSeitenWert() const override { return 1.25; }
    bool vollstaendig = true;
};

class VerbTest : public AbschnittTest {
protected:
    // Fills the entries that the tests need for a piece without faults. The height of 1.0 must
    // stay within the length of 2.0 in either direction, because a change of the length sets the
    // height's limits to minus and plus that length. Several tests calculate with exactly these
    // numbers.
    std::unique_ptr<CVerb> Gueltig(int i = 0, int j = 1) {
        auto v = NeuesVerb(i, j);
        v->m_dLaenge.SetValue(2.0);
        v->m_dWirksameHoehe.SetValue(1.0);
        v->m_dDurchmesser.SetValue(0.15);
        v->m_dWandstaerke.SetValue(0.002);
        v->m_Wdw.Schicht(0).m_dDicke.SetValue(0.002);
        return v;
    }
};

TEST_F(VerbTest, VorgabenUndGrenzen) {
    auto v = NeuesVerb();
    EXPECT_EQ(v->GetClassKey(), "VERB");
    EXPECT_TRUE(v->IstVerbindungsstueck());
    EXPECT_FALSE(v->IstSchornsteinAbschnitt());
    EXPECT_EQ(GetModulKind(v.get()), ModulKind::kVerb);
    EXPECT_EQ(v->m_nQFormAussen.GetValue(), 0);
    EXPECT_DOUBLE_EQ(v->m_dRauigkeit.GetValue(), 0.001);
    // Roughness and effective height carry the user state on a fresh piece, before anything is
    // entered. The state alone therefore does not show that somebody typed the value.
    EXPECT_EQ(v->m_dRauigkeit.GetState(), kStateUser);
    EXPECT_EQ(v->m_dWirksameHoehe.GetState(), kStateUser);
    EXPECT_EQ(v->m_dWirksameHoehe.GetHintID(), 61);
    EXPECT_DOUBLE_EQ(v->m_dLaenge.GetMax(), 400.0);
    EXPECT_DOUBLE_EQ(v->m_dLaengeKalt.GetMax(), 40.0);
    EXPECT_EQ(v->m_nWdwGruppe.GetState(), kStatePreset);
    EXPECT_EQ(v->m_strBezeichnung.GetHintID(), 214);  // the pipe section's attributes
    // No heat generator is connected yet, so there is no diameter to propose.
    // SeitenVomWaermeerzeuger shows how the value is filled from the outlet.
    EXPECT_DOUBLE_EQ(v->m_dDurchmesserVorgabe, 0.0);
}

TEST_F(VerbTest, GrenzenUndVorgabenAusDemProfil) {
    // The unit of the lengths is stored under control 1036 = 0x040C.
    WriteMainProfile(
        "[VERB]\nLmax=12\nHmin=-5\nR_VOR=0.0008\nQFORM=1\nQFORM_S=2\n0x040C=1282 # 0x0502\n"
        "[Global]\nHerstellerSysV=3\nHerstellerSysV_S=4\nHerstellerSysS=9\n");
    // The profile has to be written before the piece is made, because the limits, presets and
    // units are already in place when NeuesVerb returns.
    auto v = NeuesVerb();
    EXPECT_DOUBLE_EQ(v->m_dLaenge.GetMax(), 12.0);
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetMin(), -5.0);
    EXPECT_DOUBLE_EQ(v->m_dRauigkeit.GetValue(), 0.0008);
    EXPECT_EQ(v->m_nQForm.GetValue(), 1);
    EXPECT_EQ(v->m_nQFormAussen.GetValue(), 2);
    // The section also holds HerstellerSysS=9. The expected 3 and 4 show that the piece takes the
    // two V keys and leaves that one alone.
    EXPECT_EQ(v->m_nHerstellerSystem, 3);
    EXPECT_EQ(v->m_nHerstellerSystemAussen, 4);
    EXPECT_EQ(v->m_dLaenge.GetUnit(), Unit::cm);
    // The profile names a unit for control 1036 alone, yet the effective height follows it, so
    // length and height are shown in the same unit.
    EXPECT_EQ(v->m_dWirksameHoehe.GetUnit(), Unit::cm);
    // The chimney section reads its own section.
    EXPECT_DOUBLE_EQ(NeuerSchorn()->m_dLaenge.GetMax(), 999.0);
}

TEST_F(VerbTest, FallendesVerbindungsstueckNurInEinfachbelegung) {
    // Validate returns true when it finds a fault, hence the negation: pruefe is true for an
    // accepted height. Announcing the length first sets the height's range to -2.0 to 2.0, which
    // lets -1.5 pass and rejects -2.5.
    const auto pruefe = [&](double h) {
        auto v = Gueltig();
        v->OnValueChanged(v->m_dLaenge);
        v->m_dWirksameHoehe.SetValue(h);
        return !v->Validate(nullptr, nullptr);
    };
    EXPECT_TRUE(pruefe(-1.5));
    EXPECT_FALSE(pruefe(-2.5));
    SetMultipleOccupancy(true);
    // The limits are kept between pieces. Without dropping them here, the next piece would still
    // have the minimum read in single occupancy, and -1.5 would pass.
    CVerb::ForgetGrenzwerte();
    EXPECT_FALSE(pruefe(-1.5));
    EXPECT_TRUE(pruefe(0.5));
    // Once read in multiple occupancy, the minimum stays 0 for the run.
    SetMultipleOccupancy(false);
    EXPECT_DOUBLE_EQ(NeuesVerb()->m_dWirksameHoehe.GetMin(), 0.0);
}

TEST_F(VerbTest, LaengeAendertNichtDieWirksameHoehe) {
    auto v = Gueltig();
    v->m_dAnteilFreien.SetValue(50.0);
    // The preset state marks this share as one that follows the total length. The cold share below
    // is left as an entered value, so the test can tell the two treatments apart.
    v->m_dAnteilFreien.SetState(kStatePreset);
    v->m_dAnteilKalt.SetValue(25.0);  // entered: its length stays
    v->m_dLaenge.SetValue(4.0);
    EXPECT_TRUE(v->OnValueChanged(v->m_dLaenge));
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetValue(), 1.0);
    // The range of the height follows the new length of 4.0 on both sides, while the height itself
    // keeps its 1.0.
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetMin(), -4.0);
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetMax(), 4.0);
    // 50 % of 4.0 m gives 2.0 m, worked out from the preset share.
    EXPECT_DOUBLE_EQ(v->m_dLaengeFreien.GetValue(), 2.0);
    // 25 % of 4.0 m would be 1.0 m. The 0.0 shows that an entered share does not overwrite its
    // length.
    EXPECT_DOUBLE_EQ(v->m_dLaengeKalt.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(v->GetLaenge(), 4.0);
}

TEST_F(VerbTest, ZonensummeMitDemKaltbereich) {
    auto v = Gueltig();
    // This switch decides which three fields are added up: the zone lengths against the total
    // length, or with 0 the shares against 100 %.
    v->m_bZonenAlsLaengen = 1;
    v->m_dLaengeKalt.SetValue(1.0);
    v->m_dLaengeFreien.SetValue(0.5);
    v->m_dLaengeWarm.SetValue(0.7);
    std::string message;
    std::vector<int> ids;
    // 1.0 + 0.5 + 0.7 = 2.2 m exceeds the piece's 2.0 m, and true means that a fault was found.
    EXPECT_TRUE(v->Validate(&message, &ids));
    EXPECT_NE(message.find("gest.Länge Kaltbereich:"), std::string::npos) << message;
    // Three fields make up the sum, but the fault is listed once and under a single control.
    EXPECT_EQ(ids, std::vector<int>{1043});
    v->m_dLaengeWarm.SetValue(0.5);
    // 1.0 + 0.5 + 0.5 = 2.0 m uses up the length exactly, and that is still accepted.
    EXPECT_FALSE(v->Validate(nullptr, nullptr));
    v->m_bZonenAlsLaengen = 0;
    v->m_dAnteilKalt.SetValue(60.0);
    v->m_dAnteilFreien.SetValue(30.0);
    v->m_dAnteilWarm.SetValue(20.0);
    // Now the shares count: 60 + 30 + 20 = 110 %. The lengths still add up to 2.0 m and would
    // pass, so the fault must come from the shares.
    EXPECT_TRUE(v->Validate(&message, nullptr));
    EXPECT_NE(message.find("Mantelfläche Kaltbereich:"), std::string::npos);
    // The restrictive mode warns of a long rectangle here too.
    SetRestrictiveCalcFlag(1);
    // Brings the shares to 60 + 30 + 10 = 100 %, so that no zone fault hides the behaviour of the
    // warning.
    v->m_dAnteilWarm.SetValue(10.0);
    v->m_nQForm.SetValue(2);
    v->m_dWeite1.SetValue(0.1);
    v->m_dWeite2.SetValue(0.2);
    prompter.Clear();
    // The rectangle of 0.1 by 0.2 produces one prompt, yet Validate returns false: the warning
    // does not make the piece faulty. The prompter was cleared just before so that older requests
    // are not counted.
    EXPECT_FALSE(v->Validate(nullptr, nullptr));
    EXPECT_EQ(prompter.Requests().size(), 1u);
}

// One row of the filter test: shaft is passed to BuildProductFilter, routing goes into the piece,
// and the two flags go into the system structure. The text is the expected filter for manufacturer
// 5.
struct FilterFall {
    bool shaft;
    int routing;
    bool ueberdruck;
    bool feucht;
    const char* text;
};

TEST_F(VerbTest, ProduktfilterZeichengenau) {
    // The rows show which condition wins. With a shaft, overpressure adds no PUE term. Without
    // one, overpressure asks for PUE even when moisture is set too, whereas moisture alone accepts
    // FU or PUE. Routing 3 admits LAS_HL beside a shaft but excludes it without one.
    const FilterFall faelle[] = {
        {true, 3, false, false, "HERSTELLER=5 .and. VERB=.T. .and. (SCHACHT=.T. .or. LAS_HL=.T.)"},
        {true, 1, true, false, "HERSTELLER=5 .and. VERB=.T. .and. SCHACHT=.T."},
        {false, 3, true, false, "HERSTELLER=5 .and. VERB=.T. .and. PUE=.T. .and. LAS_HL=.F."},
        {false, 0, true, true, "HERSTELLER=5 .and. VERB=.T. .and. PUE=.T."},
        {false, 0, false, false, "HERSTELLER=5 .and. VERB=.T."},
        {false, 2, false, true, "HERSTELLER=5 .and. VERB=.T. .and. (FU=.T. .or. PUE=.T.)"},
    };
    for (const FilterFall& f : faelle) {
        struktur.ueberdruck = f.ueberdruck;
        struktur.feucht = f.feucht;
        auto v = NeuesVerb();
        v->m_nLuftFuehrung = f.routing;
        std::string filter;
        // A second manufacturer of -1 stands for none, so the expression starts with a plain
        // comparison.
        v->BuildProductFilter(&filter, f.shaft, 5, -1);
        EXPECT_EQ(filter, f.text);
        // A second manufacturer joins every expression.
        v->BuildProductFilter(&filter, f.shaft, 5, 77);
        // "HERSTELLER=5 " has 13 characters, so substr(13) keeps everything from the first .and.
        // onwards. Comparing the whole string also shows that the call replaces the filter left by
        // the previous call instead of appending to it.
        EXPECT_EQ(filter, "(HERSTELLER=5 .or. HERSTELLER=77) " + std::string(f.text).substr(13));
    }
}

TEST_F(VerbTest, ZulassungUndEignung) {
    WriteTable(TableId::Bauart, {
                                    {{"VERB", "T"}},                      // 1
                                    {{"VERB", "T"}, {"PUE", "T"}},        // 2
                                    {{"VERB", "T"}, {"FU", "T"}},         // 3
                                    {{"LAS_HL", "T"}},                    // 4
                                    {{"LAS_HL", "T"}, {"LAS_NHL", "T"}},  // 5
                                });
    CDatenbank& db = OpenTables();
    CBauartTable& t = *db.Bauart();
    auto v = NeuesVerb();
    // The piece is given no record. It judges the one on which the shared table currently stands,
    // so every expectation depends on the last satz call before it.
    const auto satz = [&](std::uint32_t record) { t.Go(record); };
    satz(1);
    EXPECT_TRUE(v->IsProductSuitable());
    EXPECT_TRUE(v->IsProductAllowed());
    satz(4);
    EXPECT_FALSE(v->IsProductSuitable());
    EXPECT_FALSE(v->IsProductAllowed());
    // With the routing of a new piece, record 5 is allowed because it has LAS_NHL beside LAS_HL.
    // Record 4, with LAS_HL alone, has to wait for routing 3.
    satz(5);
    EXPECT_TRUE(v->IsProductAllowed());
    v->m_nLuftFuehrung = 3;
    satz(4);
    EXPECT_TRUE(v->IsProductAllowed());
    // Overpressure demands PUE, so record 1 drops out and record 2 remains, in line with the PUE
    // term of the product filter.
    struktur.ueberdruck = true;
    satz(1);
    EXPECT_FALSE(v->IsProductSuitable());
    satz(2);
    EXPECT_TRUE(v->IsProductSuitable());
    struktur.ueberdruck = false;
    // Moisture without overpressure is met by either FU or PUE: records 2 and 3 pass, and record 1
    // has neither.
    struktur.feucht = true;
    satz(1);
    EXPECT_FALSE(v->IsProductSuitable());
    satz(2);
    EXPECT_TRUE(v->IsProductSuitable());
    satz(3);
    EXPECT_TRUE(v->IsProductSuitable());
}

TEST_F(VerbTest, Bezeichnungen) {
    auto v = NeuesVerb(2, 3);
    EXPECT_EQ(v->GetBezeichnung(), "Verbindungsstück");
    // The position appears in the label once the document counts more than one piece. In multiple
    // occupancy the occupancy number 2 is put in front of it.
    doc.verbAnzahl = 2;
    EXPECT_EQ(v->GetBezeichnung(), "Verbindungsstück (3)");
    SetMultipleOccupancy(true);
    EXPECT_EQ(v->GetBezeichnung(), "Verbindungsstück (2.3)");
    std::string title;
    v->GetSectionTitle(&title);
    EXPECT_EQ(title, "Verbindungsstück (Beleg. 2, Pos. 3)");
    // The titles below are those of single occupancy. Left switched on, this setting would add the
    // occupancy and position form to them.
    SetMultipleOccupancy(false);

    struct Fall {
        int hose;
        bool ueberdruck;
        int j;
        int wahl;
        std::string text;
    };
    // With a trouser piece, position 1 lies before it and position 2 after it, while position 3
    // gets no addition. Overpressure changes the base name. The last row shows the numbered
    // section that appears without a trouser piece when the choice is 1.
    const Fall faelle[] = {
        {1, true, 1, 0, "Abgasanlage waagrecht, VOR Hosenstück"},
        {1, true, 2, 0, "Abgasanlage waagrecht, NACH Hosenstück"},
        {1, false, 1, 0, "Verbindungsstück, VOR Hosenstück"},
        {1, false, 2, 0, "Verbindungsstück, NACH Hosenstück"},
        {1, false, 3, 0, "Verbindungsstück"},
        {0, true, 1, 0, "Abgasleitung, waagrechter Abschnitt"},
        {0, false, 2, 1, "Verbindungsstück (Abschnitt 2)"},
    };
    for (const Fall& f : faelle) {
        struktur.hosenstueck = f.hose;
        struktur.ueberdruck = f.ueberdruck;
        struktur.verbindungsstueck = f.wahl;
        auto t = NeuesVerb(1, f.j);
        t->GetSectionTitle(&title);
        EXPECT_EQ(title, f.text);
    }
}

TEST_F(VerbTest, MassnahmenDesOptimierers) {
    auto v = Gueltig();
    v->m_dLaenge.SetValue(2.0);
    v->m_dWirksameHoehe.SetValue(0.5);
    v->SetMinSteigung();
    // For a length of 2.0 the height is raised from 0.5 to 1.0, and the flag records that the
    // measure changed something.
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetValue(), 1.0);
    EXPECT_EQ(v->m_bPresetAusProfil, 1);
    // The flag is cleared so that the second call can be judged by itself. The height already has
    // its minimum, so neither the value nor the flag may change.
    v->m_bPresetAusProfil = 0;
    v->SetMinSteigung();
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetValue(), 1.0);
    EXPECT_EQ(v->m_bPresetAusProfil, 0);
    v->m_dLaenge.SetValue(0.0);
    v->SetMinSteigung();  // no length, no slope: nothing

    v->SetAbgasklappeThermisch();
    EXPECT_EQ(v->m_Zeta.m_DamperKind.GetValue(), 3);
    EXPECT_DOUBLE_EQ(v->m_Zeta.m_DamperZetaOpen.GetValue(), 1.2);
    EXPECT_DOUBLE_EQ(v->m_Zeta.m_DamperZetaClosed.GetValue(), 50.0);
    EXPECT_EQ(v->m_Zeta.m_DamperText1.GetValue(), "");
    EXPECT_EQ(v->m_Zeta.m_DamperText2.GetValue(), "vorhanden, nach DIN3388-4/thermisch");

    CWaermeMitStutzen waerme;
    v->m_pVor = &waerme;
    // Starts from another shape so that the expected 0 proves the switch to a round section.
    v->m_nQForm.SetValue(2);
    v->SetQuerschnittWieStutzen();
    // The area is 0.24 * 0.05^0.7, about 0.0295 m2, and its circle has a diameter of about 0.194
    // m.
    const double d0 = std::sqrt(4.0 * 0.24 * std::pow(0.05, 0.7) / 3.141592654);
    EXPECT_EQ(v->m_nQForm.GetValue(), 0);
    EXPECT_NEAR(v->m_dDurchmesser.GetValue(), d0, 1e-9);
    EXPECT_NEAR(v->m_dFlaeche.GetValue(), 3.141592654 / 4.0 * d0 * d0, 1e-9);
    // waerme is declared after v and is therefore destroyed first. Clearing the pointer keeps v
    // from holding the address of a dead object.
    v->m_pVor = nullptr;

    // Without air routing the wall becomes two layers of the wall calculation.
    v->m_strBezeichnung.SetValue("Stahlrohr");
    // Name and manufacturer are filled in first so that the checks below show them being removed:
    // the new wall no longer belongs to a catalogue product.
    v->m_nHerstellerSystem = 4;
    v->ApplyInsulationMeasure();
    EXPECT_EQ(v->m_nWandModus.GetValue(), 1);
    EXPECT_EQ(v->m_strBezeichnung.GetValue(), "");
    EXPECT_EQ(v->m_nHerstellerSystem, 0);
    EXPECT_EQ(v->m_bSchichtSatz[0], 0);
    EXPECT_EQ(v->m_nWdwGruppe.GetValue(), 6);
    EXPECT_EQ(v->m_dWdw.GetState(), kStateResult);
    // With a ring gap of 2 cm the insulation fills it.
    auto r = Gueltig();
    r->m_nLuftFuehrung = 1;
    r->m_nQFormAussen.SetValue(0);
    r->m_dDicke1.SetValue(0.001);
    // Inner diameter 0.15, twice the wall of 0.001 and twice the gap of 0.02 give 0.192. Going
    // back, (0.192 - 0.152) / 2 = 0.02 is the insulation thickness expected below.
    r->m_dDurchmesserAussen.SetValue(0.15 + 0.002 + 0.04);
    r->ApplyInsulationMeasure();
    EXPECT_NEAR(r->m_dDicke2.GetValue(), 0.02, 1e-12);
    EXPECT_EQ(r->m_nSchichtIndex[2], 1);
}

class VerbSchnittstelleTest : public VerbTest {
protected:
    // Registers the two wall materials that reading may look up. The map key, the name in the
    // record and the name expected by the tests must be spelled alike, or the lookup misses.
    void SetUp() override {
        VerbTest::SetUp();
        WdwBauart kunststoff;
        kunststoff.bezeichnung = "Kunstoff (PVDF)";
        kunststoff.wa = 0.002;
        kunststoff.rauhigkeit = 0.0007;
        quelle.bauarten["Kunstoff (PVDF)"] = kunststoff;
        WdwBauart standard;
        standard.bezeichnung = std::string(kStandardBauart);
        standard.wa = 0.001;
        standard.rauhigkeit = 0.001;
        quelle.bauarten[std::string(kStandardBauart)] = standard;
    }
    FakeBauartNamen quelle;
    // Must stay below quelle: the guard refers to it, and members are destroyed in reverse order,
    // so the source outlives the guard.
    ScopedWdwMaterialSource quelleGuard{quelle};
};

TEST_F(VerbSchnittstelleTest, DateiDesKehrprogramms) {
    auto v = NeuesVerb();
    v->ReadSchnittstelle(std::filesystem::path(KESTREL_FIXTURES) / "verb" / "schnittstelle.ini");
    EXPECT_DOUBLE_EQ(v->m_dLaenge.GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetValue(), 1.2);
    EXPECT_EQ(v->m_nQForm.GetValue(), 0);
    EXPECT_DOUBLE_EQ(v->m_dDurchmesser.GetValue(), 0.15);
    EXPECT_EQ(v->m_dDurchmesser.GetUnit(), Unit::cm);
    EXPECT_EQ(v->m_dWeite2.GetUnit(), Unit::cm);
    EXPECT_EQ(v->m_Wdw.Schicht(0).m_strName.GetValue(), "Kunstoff (PVDF)");
    EXPECT_DOUBLE_EQ(v->m_dRauigkeit.GetValue(), 0.0007);
    // 0.0007 is the roughness of the registered material. Values derived from the wall material
    // count as presets, not as entries by the user.
    EXPECT_EQ(v->m_dRauigkeit.GetState(), kStatePreset);
    EXPECT_EQ(v->m_dWandstaerke.GetState(), kStatePreset);
    EXPECT_EQ(v->m_nWdwGruppe.GetValue(), 6);
    EXPECT_EQ(v->m_dWdw.GetState(), kStateResult);
    // Bends: none of 30 degrees, one of 45, two of 90 in one entry.
    const auto& e = v->m_Zeta.m_Entries;
    // (The check folds a fixed angle into the coefficient.)
    EXPECT_EQ(e[0].m_nType, 2);
    // The bend kind with a count of 0 takes up no entry, so the 45 degree bend stands first and
    // the two of 90 degrees share the second entry.
    EXPECT_EQ(e[0].m_Count.GetValue(), 1);
    EXPECT_GT(e[0].m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(e[1].m_nType, 6);
    EXPECT_EQ(e[1].m_Count.GetValue(), 2);
    EXPECT_GT(e[1].m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(e[2].m_Count.GetValue(), 0);
    EXPECT_NEAR(v->m_dFlaeche.GetValue(), Kreis(0.15), 1e-9);
    // Reading also runs the check, as status and area are complete without a call of Validate
    // here.
    EXPECT_EQ(v->GetStatus(), kStatusValid);
}

TEST_F(VerbSchnittstelleTest, UnbekannteTexteBehaltenDieVorgaben) {
    // Writes a small file with the given shape and material and reads it into a fresh piece. The
    // diameter of 0.11 is set beforehand so that a test can see whether the file replaced it.
    const auto lies = [&](const std::string& form, const std::string& material) {
        WriteFile(dir() / "kehr.ini", "[Verbindungsstück-1]\nLänge=3\nWirksameHöhe=0\nQuerschnittsform=" + form +
                                          "\nDurchmesser=20\nBreite=10\nMaterial=" + material + "\n");
        auto v = NeuesVerb();
        v->m_dDurchmesser.SetValue(0.11);
        v->ReadSchnittstelle(dir() / "kehr.ini");
        return v;
    };
    auto klein = lies("rund", "AZ - Asbestzement");
    EXPECT_EQ(klein->m_nQForm.GetValue(), 0);
    // The lower-case "rund" is not taken as the round shape, so the file's diameter of 20 is
    // ignored and the 0.11 from before remains.
    EXPECT_NEAR(klein->m_dDurchmesser.GetValue(), 0.11, 1e-12);
    EXPECT_EQ(klein->m_Wdw.Schicht(0).m_strName.GetValue(), std::string(kStandardBauart));
    auto fremd = lies("Oval", "XX - Holz");
    EXPECT_EQ(fremd->m_nQForm.GetValue(), 3);
    // The file gives centimetres. For this shape its diameter of 20 becomes the first width, 0.2
    // m, and its width of 10 the second, 0.1 m.
    EXPECT_DOUBLE_EQ(fremd->m_dWeite1.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(fremd->m_dWeite2.GetValue(), 0.1);
    EXPECT_EQ(fremd->m_Wdw.Schicht(0).m_strName.GetValue(), std::string(kStandardBauart));
    // The fake source notes the names it is asked for. The last one being the standard material
    // shows that the fallback goes through the same lookup.
    EXPECT_EQ(quelle.gesucht.back(), std::string(kStandardBauart));
    // A missing file: lengths 0, the check fails, nothing faults.
    auto leer = NeuesVerb();
    leer->ReadSchnittstelle(dir() / "fehlt.ini");
    EXPECT_EQ(leer->GetStatus(), kStatusFaulty);
}

TEST_F(VerbTest, VerbstueckUndMasse) {
    auto v = Gueltig(1, 1);
    v->m_dWdw.SetValue(0.0);
    v->m_nQForm.SetValue(1);
    v->m_dWeite1.SetValue(0.14);
    document.values[DocKey::kFirstHeatGeneratorFlag] = 1;
    CWaerme waerme;
    v->m_pVor = &waerme;
    std::string text;
    v->WriteXml(text, 0);
    EXPECT_EQ(text,
              "<VERBSTUECK BELEGUNG=1 POS=1 SYSTEM=-1 GESTRECKT=2.00 WIRKSAM=1.00 QFORM=\"QUADRAT\" DURCHM=0.140 "
              "DURCHM2=0.000 ISOLIERUNG=\"NEIN\" PWU=\"JA\" WA=0.002000 KOND=\"NEIN\"></VERBSTUECK>");
    // Condensation in a step: KOND.
    CRohr::AddRechnen(v->Zustaende1());
    // 40 lies below the dew point of 45, which is what turns KOND from NEIN to JA.
    v->Zustaende1()[0]->m_dTiob.SetValue(40.0);
    v->Zustaende1()[0]->m_dTaupunkt.SetValue(45.0);
    text.clear();
    v->WriteXml(text, 0);
    EXPECT_NE(text.find("KOND=\"JA\""), std::string::npos);
    v->m_pVor = nullptr;

    // Dimensions, whatever the status; the angle of the chimney's entry.
    v->GetMasseXml(text);
    // Lengths are written in millimetres: the 2.0 m appear as 1000 and 1000, and 0.002 m of wall
    // as 2. The XML from before is still in text, so the exact match also shows that GetMasseXml
    // replaces its content.
    EXPECT_EQ(text, "<Masse><L1>1000</L1><L3>1000</L3><DAEMM>2</DAEMM><WINKEL>90</WINKEL></Masse>");
    auto schorn = NeuerSchorn(1);
    schorn->m_Zeta.m_Entries[0].m_Angle.SetValue(45.0);
    doc.baum = schorn.get();
    v->GetMasseXml(text);
    // The angle now comes from the first resistance entry of the chimney in the document's tree.
    // Before that was set, 90 was written.
    EXPECT_EQ(text, "<Masse><L1>1000</L1><L3>1000</L3><DAEMM>2</DAEMM><WINKEL>45</WINKEL></Masse>");
    auto zwei = Gueltig(1, 2);
    zwei->GetMasseXml(text);
    // The second piece reports its full 2000 mm as one length and has neither L3 nor an angle.
    EXPECT_EQ(text, "<Masse><L1>2000</L1><DAEMM>2</DAEMM></Masse>");
    // schorn ends with this test while doc belongs to the fixture, so the pointer must not stay
    // behind.
    doc.baum = nullptr;
}

TEST_F(VerbTest, WertzeilenOhneLpb) {
    auto v = Gueltig();
    v->SetStatus(kStatusValid);
    CRohr::AddRechnen(v->Zustaende1());
    CRohr::AddRechnen(v->Zustaende0());
    v->m_nLetzterSchritt = 0;
    v->Zustaende1()[0]->m_dTm.SetValue(100.04);
    v->Zustaende1()[0]->m_dTSchichtEin[0].SetValue(55.0);
    v->Zustaende0()[0]->m_dPRges.SetValue(3.333);
    std::vector<ValueLine> z;
    int cursor = 0;
    ValueLine line;
    while (v->GetValueLine(cursor, line, 0, 1) == 1) z.push_back(line);
    ASSERT_EQ(z.size(), 17u);
    EXPECT_EQ(z[1].label, "Lv");
    EXPECT_EQ(z[2].label, "Hv");
    EXPECT_EQ(z[3].label, "Dhv");
    EXPECT_EQ(z[5].label, "Zeta");
    EXPECT_EQ(z[6].label, "Alpha(a)");
    EXPECT_EQ(z[7].label, "Tmb");
    // The 100.04 set above appears as 100.00: the value is rounded more coarsely than the two
    // decimals suggest.
    EXPECT_EQ(z[7].value, "100.00");
    EXPECT_EQ(z[11].label, "Taeb");
    // A placeholder stands in for a number and the line is kept, so the positions of the lines
    // after it do not move.
    EXPECT_EQ(z[11].value, "*.**");
    EXPECT_EQ(z[16].label, "PR");
    EXPECT_EQ(z[16].value, "3.33");
    SetMultipleOccupancy(true);
    // GetValueLine advances the cursor itself, so a second pass has to start again from 0.
    cursor = 0;
    int anzahl = 0;
    while (v->GetValueLine(cursor, line, 0, 0) == 1) ++anzahl;
    // Occupancy and the last argument both differ from the first pass, so the drop from 17 lines
    // to 7 cannot be put down to one of them alone.
    EXPECT_EQ(anzahl, 7);
}

TEST_F(VerbTest, SeitenVomWaermeerzeuger) {
    struktur.schachtCode = 0x1000;
    CWaermeMitStutzen waerme;
    auto v = NeuesVerb(0, 1);
    v->m_pVor = &waerme;
    // The air duct has to exist before the pages are made: it supplies the fourth page and the
    // copy's own duct.
    v->CreateVerbLuft(&struktur);
    PageList pages;
    v->CreatePages(pages);
    ASSERT_EQ(pages.size(), 4u);
    const auto& c = seiten.Created();
    EXPECT_EQ(c[0].templateId, 489);
    EXPECT_EQ(c[1].pageClass, "CDlgGeomet");
    EXPECT_EQ(c[1].templateId, 485);
    EXPECT_EQ(c[2].templateId, 442);
    EXPECT_EQ(c[2].title, "VERB");
    const auto* zeta = c[2].Settings<ZetaSeite>();
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->katalogart, 9);
    EXPECT_EQ(zeta->titelId, 176);
    EXPECT_DOUBLE_EQ(zeta->waermeWert, 1.25);
    EXPECT_FALSE(zeta->klappe);  // single occupancy
    EXPECT_EQ(c[3].pageClass, "CDlgVLuftLeitung");
    ASSERT_NE(c[3].Settings<LuftLeitungSeite>(), nullptr);
    EXPECT_EQ(c[3].Settings<LuftLeitungSeite>()->seitenmodus, 62);
    // The pages edit a copy of the piece. The original v receives the entries through
    // UpdateTreeStatus further down.
    auto* copy = dynamic_cast<CVerb*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(zeta->rohr, copy);
    EXPECT_EQ(c[3].Settings<LuftLeitungSeite>()->leitung, copy->GetVerbLuft());
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesser.GetValue(), 0.13);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesserAussen.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesserVorgabe, 0.13);
    EXPECT_EQ(copy->GetVerbLuft()->m_nBildNummer, 62);
    EXPECT_EQ(doc.aufrufe.at(0), "SetCurrentVerb");

    // The proposal of the diameter is the connection diameter.
    copy->SetDefault(copy->m_dDurchmesser);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesser.GetValue(), 0.13);
    copy->m_dLaenge.SetValue(1.0);
    copy->m_dWirksameHoehe.SetValue(0.5);
    copy->m_Wdw.Schicht(0).m_dDicke.SetValue(0.002);
    copy->m_Wdw.Schicht(0).m_dLambda.SetValue(17.0);  // steel: the wall can be computed
    std::vector<ModulBaumEintrag> kinder = v->GetTreeEntries();
    ASSERT_EQ(kinder.size(), 3u);
    // The duct is checked with the piece.
    EXPECT_EQ(v->UpdateTreeStatus(pages, &kinder), kStatusFaulty);
    // A length and a diameter were all the duct lacked. With them the same call turns from faulty
    // to valid.
    copy->GetVerbLuft()->m_Laenge.SetValue(1.0);
    copy->GetVerbLuft()->m_Durchmesser.SetValue(0.2);
    EXPECT_EQ(v->UpdateTreeStatus(pages, &kinder), kStatusValid);
    // Read from v, not from the copy: the valid state was carried over together with the computed
    // area.
    EXPECT_NEAR(v->GetVerbLuft()->m_Flaeche.GetValue(), Kreis(0.2), 1e-9);
    EXPECT_DOUBLE_EQ(v->m_dDurchmesserVorgabe, 0.13);
    EXPECT_NEAR(v->m_dFlaeche.GetValue(), Kreis(0.13), 1e-9);
    EXPECT_EQ(kinder[0].image, kStatusValid);
    // Without pages there is no copy to check, and the result is -1 instead of a status.
    EXPECT_EQ(v->UpdateTreeStatus(PageList{}), -1);
    v->m_pVor = nullptr;
}

TEST_F(VerbTest, ZweitesStueckNachDemHosenstueck) {
    struktur.hosenstueck = 1;
    auto erstes = Gueltig(0, 1);
    erstes->SetStatus(kStatusValid);
    erstes->m_dFlaeche.SetValue(Kreis(0.15));
    erstes->m_Zeta.m_Entries[1].m_nType = 6;
    erstes->m_Zeta.m_Entries[1].m_Count.SetValue(1);
    auto v = NeuesVerb(0, 2);
    v->m_pVor = erstes.get();
    PageList pages;
    v->CreatePages(pages);
    ASSERT_FALSE(pages.empty());
    auto* copy = dynamic_cast<CVerb*>(pages[0]->Request().owner);
    EXPECT_DOUBLE_EQ(copy->m_dLaenge.GetValue(), 0.0);
    // The bend counted in the first piece is not taken over. The second piece starts with a length
    // of 0 and no fittings.
    EXPECT_EQ(copy->m_Zeta.m_Entries[1].m_Count.GetValue(), 0);
    // After the trouser piece each leg carries half the area, so d = sqrt(4 * (A / 2) / pi). For
    // 0.15 m that is 0.15 / sqrt(2) = 0.10607, rounded to whole millimetres: 0.106.
    const double leg = RoundTo(std::sqrt(2.0 * Kreis(0.15) / 3.141592654), 1000.0);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesserVorgabe, leg);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesser.GetValue(), leg);
    v->m_pVor = nullptr;
}

}  // namespace
}  // namespace kestrel::test
