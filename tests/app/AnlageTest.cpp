// The component arrays and the builders: air routing by structure code, the
// minimal system, the least counts the parts force, the order of the parts
// between the sections, the split of the first section, the shaft switch,
// the structure changes and the whole-document copy.

#include "tests/app/AnlageFixture.h"

#include "calc/ergebnis/ErgebnisListe.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel::test {
namespace {

// Stand-ins for the mixing unit and the heat exchanger, named as the real
// classes so that the tree treats them as those.
class NamedModul : public TestModul {
public:
    // Stores only a reference, so the descriptor passed in must outlive the module. The two
    // constants below live as long as the program.
    explicit NamedModul(const archive::CRuntimeClass& rc) : m_rc(rc) {}
    const archive::CRuntimeClass* GetRuntimeClass() const override { return &m_rc; }

private:
    const archive::CRuntimeClass& m_rc;
};
const archive::CRuntimeClass kAbgasAbluft = {"CAbgasAbluft", 1, nullptr, &CModul::classCModul};
const archive::CRuntimeClass kWTauscher = {"CWTauscher", 1, nullptr, &CModul::classCModul};

// Short code of a part for the chain strings. Vertical sections show m_nNummer but connecting
// pieces m_nSubNummer, because it is the sub-number that tells the pieces of one connecting line
// apart.
std::string kurz(const CModul& m) {
    const std::string_view name = ClassName(m);
    if (name == "CSKopf") return "K";
    if (name == "CSchorn") return "S" + std::to_string(m.m_nNummer);
    if (name == "CVerb") return "V" + std::to_string(m.m_nSubNummer);
    if (name == "CWaerme") return "W";
    if (name == "CNebenLuft") return "NL";
    if (name == "CHosenSt") return "H";
    if (name == "CAbgasAbluft") return "AA";
    if (name == "CWTauscher") return "WT";
    // A class without a short code appears with its full name, so an unexpected part shows up in
    // the failure text instead of vanishing.
    return std::string(name);
}

// The chain from the head upstream; a part that joins beside the chain (the
// first inflow of a dissolved junction) in brackets after the node that holds it.
std::string kette(const CModul* n) {
    std::string out;
    while (n) {
        if (!out.empty()) out += ' ';
        out += kurz(*n);
        // When m_pZweig is set the walk follows it and m_pVor is the side part. In "V1(+NL) W" the
        // node V1 holds NL in m_pVor and W in m_pZweig. Only the first module of the side part is
        // printed, not what may hang behind it.
        if (n->m_pZweig) {
            if (n->m_pVor) out += "(+" + kurz(*n->m_pVor) + ")";
            n = n->m_pZweig;
        } else {
            n = n->m_pVor;
        }
    }
    return out;
}

// Writes the navigation record in the order in which it was noted. This is checked next to the
// chain because the two orders can differ: with a trouser piece in the connecting line the chain
// reads "V2 H V1" but the record "R2 R1 H".
std::string knoten(const CKestrelDoc& doc) {
    std::string out;
    for (const NavKnoten& k : doc.NavAufzeichnung().Knoten()) {
        if (!out.empty()) out += ' ';
        switch (k.art) {
            case NavArt::KopfNeu: out += "Kopf"; break;
            case NavArt::Kopf: out += "KopfMF"; break;
            case NavArt::SchornNeu: out += "S" + std::to_string(k.nummer); break;
            case NavArt::Abzweige: out += "Abzw"; break;
            case NavArt::AbgasABL: out += "AA"; break;
            case NavArt::NebNeu: out += "NL"; break;
            case NavArt::WTauscher: out += "WT"; break;
            case NavArt::HoseNeu: out += "H"; break;
            // Entries of kind 6 get their own prefix, so they cannot pass for an ordinary
            // connecting piece with the same number.
            case NavArt::RohrNeu: out += (k.kind == 6 ? "R6:" : "R") + std::to_string(k.nummer); break;
            case NavArt::WrzNeu: out += "W" + std::to_string(k.nummer); break;
        }
    }
    return out;
}

// Gives each test a fresh document with the smallest structure, and a page factory that records
// dialogs instead of showing them. Tests change m_AufBau and then call BuildAnlage, or pass an
// edited copy to ApplyAufbau.
class AnlageBau : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AnlageTest::Vergessen();
        doc = std::make_unique<CKestrelDoc>();
        doc->m_pAbgasAbluft = std::make_unique<NamedModul>(kAbgasAbluft);
        doc->m_pWTauscher = std::make_unique<NamedModul>(kWTauscher);
        CAufBauE& s = doc->m_AufBau;
        // These values count further parts beyond the first: 0 still builds one vertical section,
        // one connecting piece and one heat generator.
        s.m_AbsSchorn.SetValue(0);
        s.m_AbsVerb.SetValue(0);
        s.m_AnzWrz.SetValue(0);
        // With this code every section gets air routing 0, so tests that do not deal with the
        // shaft start from a neutral state.
        s.m_SchachtCode.SetValue(0x10000000);
    }
    void TearDown() override {
        // The document goes first, while the recording page factory and the base fixture are still
        // in place.
        doc.reset();
        AnlageTest::Vergessen();
        AppTest::TearDown();
    }
    // Index 0 is the lowest section, so the routings read from the bottom up, the reverse of the
    // chain strings, which start at the head.
    std::vector<int> Luftfuehrungen() const {
        std::vector<int> out;
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) out.push_back(doc->GetSchornAt(i)->m_nLuftFuehrung);
        return out;
    }

    std::unique_ptr<CKestrelDoc> doc;
    RecordingPageFactory seiten;
    // Declared after the factory it refers to, so that it is destroyed before it.
    ScopedPageFactory seitenGuard{seiten};
};

// Covers the smallest system, then a rebuild on unchanged settings, then the one setting that
// leaves out the connecting piece.
TEST_F(AnlageBau, MinimaleAnlage) {
    doc->BuildAnlage();
    EXPECT_EQ(doc->GetSchornAnzahl(), 1);
    EXPECT_EQ(doc->GetVerbAnzahl(), 1);
    EXPECT_EQ(doc->GetWaermeAnzahl(), 1);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S1 V1 W");
    EXPECT_EQ(knoten(*doc), "Kopf S1 R1 W1");
    // Numbers, links and the junction section.
    EXPECT_EQ(doc->GetVerbAt(0)->m_nNummer, 1);
    EXPECT_EQ(doc->GetVerbAt(0)->m_nSubNummer, 1);
    EXPECT_EQ(doc->GetSchornAt(0)->m_bHatEintritt, 1);
    // The addresses are compared, not the values: a section must read the document's live
    // structure, so that later edits reach it.
    EXPECT_EQ(doc->GetSchornAt(0)->GetSettings(), &doc->m_AufBau);
    EXPECT_EQ(doc->GetKopf()->Dokument(), doc.get());
    // The four modules are the head, one vertical section, one connecting piece and one heat
    // generator.
    EXPECT_EQ(doc->m_ModulListe.size(), 4u);
    // A rebuild keeps the objects and their values.
    CSchorn* section = doc->GetSchornAt(0);
    section->m_dLaenge.SetValue(7.5);
    doc->BuildAnlage();
    // The same address shows that the builder reuses the existing section. Replacing it would lose
    // the length entered by the user.
    EXPECT_EQ(doc->GetSchornAt(0), section);
    EXPECT_EQ(section->m_dLaenge.GetValue(), 7.5);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S1 V1 W");
    // Without connecting piece the lowest section has no junction.
    doc->m_AufBau.m_AbsVerb.SetValue(-1);
    doc->BuildAnlage();
    // The count is the setting plus one, here -1 + 1 = 0, and the heat generator then follows the
    // lowest section directly.
    EXPECT_EQ(doc->GetVerbAnzahl(), 0);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S1 W");
    EXPECT_EQ(doc->GetSchornAt(0)->m_bHatEintritt, 0);
}

// One structure code with the expected air routing of each section from the lowest up, and whether
// the lowest one has an air duct object.
struct LuftFall {
    std::uint32_t code;
    int absSchorn;
    std::vector<int> routing;
    bool ductInFirst;
};

class AnlageLuft : public AnlageBau, public ::testing::WithParamInterface<LuftFall> {};

TEST_P(AnlageLuft, LuftfuehrungJeAbschnitt) {
    const LuftFall& f = GetParam();
    // The codes are written unsigned in the table but the setting holds an int. All the codes used
    // lie below 0x80000000, so the cast keeps their value.
    doc->m_AufBau.m_SchachtCode.SetValue(static_cast<int>(f.code));
    doc->m_AufBau.m_AbsSchorn.SetValue(f.absSchorn);
    doc->BuildAnlage();
    // Comparing whole vectors checks the number of sections too. Code 0x10000220 with one further
    // section must give three entries, {0, 2, 2}, not two.
    EXPECT_EQ(Luftfuehrungen(), f.routing);
    EXPECT_EQ(doc->GetSchornAt(0)->GetVerbLuft() != nullptr, f.ductInFirst);
}

// Neighbouring rows differ in few digits to isolate an effect. 0x10000110 gives {1, 1}, while
// 0x10000210 puts one more section with routing 0 below them and gives {0, 1, 1}.
INSTANTIATE_TEST_SUITE_P(Codes, AnlageLuft,
                         ::testing::Values(LuftFall{0x10000220u, 1, {0, 2, 2}, false},  // partly in a shaft: 3 sections
                                           LuftFall{0x10000210u, 1, {0, 1, 1}, false},
                                           LuftFall{0x10000110u, 1, {1, 1}, false},
                                           LuftFall{0x10000120u, 0, {2}, false},
                                           LuftFall{0x10000000u, 1, {0, 0}, false},
                                           LuftFall{0x20001130u, 1, {3, 3}, true},   // counterflow
                                           LuftFall{0x20001230u, 1, {3, 0, 0}, true},  // only the first
                                           LuftFall{0x20003000u, 0, {0}, true}));

TEST_F(AnlageBau, WechselDerLuftfuehrungMarktEingegebeneAbschnitte) {
    doc->m_AufBau.m_AbsSchorn.SetValue(1);
    doc->BuildAnlage();
    // Both sections are marked valid first, because the drop to status 3 would otherwise not prove
    // that the routing change caused it.
    doc->GetSchornAt(0)->SetStatus(kStatusValid);
    doc->GetSchornAt(1)->SetStatus(kStatusValid);
    doc->m_AufBau.m_SchachtCode.SetValue(0x10000110);
    doc->BuildAnlage();
    EXPECT_EQ(doc->GetSchornAt(0)->GetStatus(), 3);
    EXPECT_EQ(doc->GetSchornAt(1)->GetStatus(), 3);
}

// One combination of parts with both expected views: chain is the linked tree from the head
// upstream, nodes the navigation record.
struct TeileFall {
    const char* name;
    // A nebenluft of -1 means no secondary-air device, other values are its place. For hose and
    // wt, 1 puts the part into the connecting line and 2 into the vertical section.
    int absSchorn, absVerb, nebenluft, hose, hoseEN, wt, abgasAbluft;
    const char* chain;
    const char* nodes;
};

class AnlageTeile : public AnlageBau, public ::testing::WithParamInterface<TeileFall> {};

TEST_P(AnlageTeile, ReihenfolgeZwischenDenAbschnitten) {
    const TeileFall& f = GetParam();
    CAufBauE& s = doc->m_AufBau;
    s.m_AbsSchorn.SetValue(f.absSchorn);
    s.m_AbsVerb.SetValue(f.absVerb);
    s.m_Nebenluft.SetValue(f.nebenluft >= 0 ? 1 : 0);
    // The -1 for "no device" must not reach the setting as a place, so it is raised to 0. The
    // switch in the line before decides whether the device exists.
    s.m_NebenluftOrt.SetValue(std::max(f.nebenluft, 0));
    s.m_Hosenstueck.SetValue(f.hose);
    s.m_HoseEN13384.SetValue(f.hoseEN);
    s.m_Waermetauscher.SetValue(f.wt);
    s.m_AbgasAbluft.SetValue(f.abgasAbluft);
    doc->BuildAnlage();
    EXPECT_EQ(kette(doc->TreeRoot()), f.chain);
    EXPECT_EQ(knoten(*doc), f.nodes);
    if (f.nebenluft >= 0) {
        // A device in the system must know the section it joins, whatever its place.
        EXPECT_NE(doc->m_NebenLuft.GetRohr(), nullptr);
    }
}

// Several rows start with too few sections on purpose. NLOrt1 asks for no further connecting
// piece, yet the device sits between two, so the builder must make V2. NLOrt5 does the same with
// S2. HoseEN differs from HoseSenkrecht in that H sits below S1 instead of between S2 and S1.
INSTANTIATE_TEST_SUITE_P(
    Teile, AnlageTeile,
    ::testing::Values(
        TeileFall{"Grund", 1, 0, -1, 0, 0, 0, 0, "K S2 S1 V1 W", "Kopf S2 S1 R1 W1"},
        TeileFall{"NLOrt0", 1, 0, 0, 0, 0, 0, 0, "K S2 S1 V1(+NL) W", "Kopf S2 S1 R1 Abzw NL W1"},
        TeileFall{"NLOrt1", 1, 0, 1, 0, 0, 0, 0, "K S2 S1 V2(+NL) V1 W", "Kopf S2 S1 R2 Abzw NL R1 W1"},
        TeileFall{"NLOrt3", 1, 0, 3, 0, 0, 0, 0, "K S2 S1(+NL) V1 W", "Kopf S2 S1 Abzw NL R1 W1"},
        TeileFall{"NLOrt3Einer", 0, 0, 3, 0, 0, 0, 0, "K S1(+NL) V1 W", "Kopf S1 Abzw NL R1 W1"},
        TeileFall{"NLOrt5", 0, 0, 5, 0, 0, 0, 0, "K S2(+NL) S1 V1 W", "Kopf S2 Abzw NL S1 R1 W1"},
        TeileFall{"Mischer", 1, 0, -1, 0, 0, 0, 1, "K S2(+AA) S1 V1 W", "Kopf S2 S1 Abzw AA R1 W1"},
        TeileFall{"WTSenkrecht", 0, 0, -1, 0, 0, 2, 0, "K S2 WT S1 V1 W", "Kopf S2 WT S1 R1 W1"},
        TeileFall{"WTVerb", 0, 0, -1, 0, 0, 1, 0, "K S1 V2 WT V1 W", "Kopf S1 R2 WT R1 W1"},
        TeileFall{"HoseVerb", 0, 0, -1, 1, 0, 0, 0, "K S1 V2 H V1 W", "Kopf S1 R2 R1 H W1"},
        TeileFall{"HoseSenkrecht", 0, 0, -1, 2, 0, 0, 0, "K S2 H S1 V1 W", "Kopf S2 S1 H R1 W1"},
        TeileFall{"HoseEN", 1, 0, -1, 2, 1, 0, 0, "K S2 S1 H V1 W", "Kopf S2 S1 H R1 W1"}),
    [](const ::testing::TestParamInfo<TeileFall>& p) { return std::string(p.param.name); });

// A part that sits between two sections forces a least count, and the builder writes the raised
// count back into the structure.
TEST_F(AnlageBau, HosenstueckErhoehtDieAbschnitte) {
    CAufBauE& s = doc->m_AufBau;
    s.m_Hosenstueck.SetValue(1);
    doc->BuildAnlage();
    // The fixture set 0 further connecting pieces. The build raised this to 1, which makes two
    // pieces.
    EXPECT_EQ(s.m_AbsVerb.GetValue(), 1);
    EXPECT_EQ(doc->GetVerbAnzahl(), 2);
    // With EN 13384-1 in the vertical section no second section is needed.
    s.m_Hosenstueck.SetValue(2);
    s.m_HoseEN13384.SetValue(1);
    doc->BuildAnlage();
    EXPECT_EQ(s.m_AbsSchorn.GetValue(), 0);
    EXPECT_EQ(doc->GetSchornAnzahl(), 1);
    EXPECT_EQ(doc->GetSchornAt(0)->m_bHatEintritt, 0);  // the branch goes with the trouser piece
    // Taking the EN setting back brings the forced second section back, so the count rises from 0
    // to 1 on the next build.
    s.m_HoseEN13384.SetValue(0);
    doc->BuildAnlage();
    EXPECT_EQ(s.m_AbsSchorn.GetValue(), 1);
    EXPECT_EQ(doc->GetSchornAnzahl(), 2);
}

// The top piece is an extra section above the counted ones: one lowest, one further and the top
// piece make three, with the top piece at index 2.
TEST_F(AnlageBau, AufsatzIstDerOberste) {
    doc->m_AufBau.m_AbsSchorn.SetValue(1);
    doc->m_AufBau.m_Aufsatz.SetValue(1);
    doc->BuildAnlage();
    ASSERT_EQ(doc->GetSchornAnzahl(), 3);
    EXPECT_EQ(doc->GetSchornAt(2)->m_bSonderabschnitt, 1);
    EXPECT_EQ(doc->GetSchornAt(1)->m_bSonderabschnitt, 0);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S3 S2 S1 V1 W");
}

// Fewer sections under a top piece: the ordinary sections below it go, the
// top piece keeps its values.
TEST_F(AnlageBau, WenigerAbschnitteBehaltenDenAufsatz) {
    CAufBauE& s = doc->m_AufBau;
    s.m_AbsSchorn.SetValue(2);
    s.m_Aufsatz.SetValue(1);
    doc->BuildAnlage();
    // One lowest, two further and the top piece make four, so the top piece is at index 3.
    ASSERT_EQ(doc->GetSchornAnzahl(), 4);
    CSchorn* top = doc->GetSchornAt(3);
    top->m_dLaenge.SetValue(1.5);
    doc->GetSchornAt(0)->m_dLaenge.SetValue(4.0);
    // The edit is made on a separate copy, because ApplyAufbau works from the difference between
    // the edited structure and the document's own. Changing s directly would leave no difference
    // to find.
    CAufBauE edited;
    edited.CopyFrom(s);
    edited.m_AbsSchorn.SetValue(1);
    doc->ApplyAufbau(edited);
    ASSERT_EQ(doc->GetSchornAnzahl(), 3);
    // The same object has moved from index 3 to 2. Cutting the surplus from the end of the array
    // would have removed the top piece and left an ordinary section in its place.
    EXPECT_EQ(doc->GetSchornAt(2), top);
    EXPECT_EQ(top->m_bSonderabschnitt, 1);
    EXPECT_EQ(top->m_dLaenge.GetValue(), 1.5);
    EXPECT_EQ(doc->GetSchornAt(0)->m_dLaenge.GetValue(), 4.0);
    EXPECT_TRUE(doc->IsModified());
    // An unchanged structure changes nothing.
    seiten.Clear();
    // The first edit set the flag, so it is cleared here. Otherwise the check below could not tell
    // whether the second call changed anything.
    doc->SetModifiedFlag(false);
    doc->ApplyAufbau(edited);
    EXPECT_FALSE(doc->IsModified());
}

// A changed pressure mode: every entered component is to be checked again,
// and the heat generators take the mode and ask for their overpressures anew.
TEST_F(AnlageBau, DruckartwechselVerlangtNeuePruefung) {
    doc->BuildAnlage();
    // These pointers are used again after ApplyAufbau, so the test also relies on a pressure
    // change keeping the existing objects.
    const std::vector<CQMTBase*> teile = {doc->GetWaermeAt(0), doc->GetVerbAt(0), doc->GetSchornAt(0)};
    for (CQMTBase* t : teile) t->SetStatus(kStatusValid);
    // The value is marked as entered by the user, so that its return to state 0 shows that it is
    // asked for anew.
    doc->GetWaermeAt(0)->m_dPwoVL.SetState(kStateUser);
    CAufBauE edited;
    edited.CopyFrom(doc->m_AufBau);
    edited.m_Ueberdruck.SetValue(1);
    doc->ApplyAufbau(edited);
    for (CQMTBase* t : teile) EXPECT_EQ(t->GetStatus(), kStatusFaulty);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_nUeberdruckEingabe, 1);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dPwoVL.GetState(), 0);
}

// The kind of heat generator and the pressure mode changed in one edit: the
// new default heat generator is one of the new structure.
TEST_F(AnlageBau, NeueFeuerstaetteMitNeuerDruckart) {
    doc->BuildAnlage();
    // The second pass starts from the structure the first one left, so the mode is tried in both
    // directions on one document.
    for (int ueberdruck : {1, 0}) {
        SCOPED_TRACE(ueberdruck);
        CAufBauE edited;
        edited.CopyFrom(doc->m_AufBau);
        edited.m_Ueberdruck.SetValue(ueberdruck);
        // A kind of 0 becomes 1 and any other becomes 0, so each pass really changes the kind and
        // brings in a default heat generator.
        edited.m_ArtWrz.SetValue(edited.m_ArtWrz.GetValue() == 0 ? 1 : 0);
        doc->ApplyAufbau(edited);
        EXPECT_EQ(doc->GetWaermeAt(0)->m_nUeberdruckEingabe, ueberdruck);
        // The heat generator must point to the document's structure. A pointer to the edited copy
        // would dangle at the end of this pass.
        EXPECT_EQ(doc->GetWaermeAt(0)->Struktur(), &doc->m_AufBau);
    }
}

// The device notes the section it joins at: a rebuild without it and a copy
// leave no pointer into sections that are gone or belong to another document.
TEST_F(AnlageBau, NebenluftKenntNurEigeneAbschnitte) {
    CAufBauE& s = doc->m_AufBau;
    s.m_Nebenluft.SetValue(1);
    s.m_NebenluftOrt.SetValue(5);
    doc->BuildAnlage();
    // Place 5 lies between two vertical sections, so a second one is built although the setting
    // asks for none, and the device joins at the upper one.
    ASSERT_EQ(doc->GetSchornAnzahl(), 2);
    EXPECT_EQ(doc->m_NebenLuft.GetRohr(), doc->GetSchornAt(1));
    {
        CKestrelDoc copy(DocRole::Kopie);
        copy.CopyDocument(*doc);
        // The copy's device must name the section with the same index in the copy. A pointer taken
        // over from the source would belong to the wrong document.
        EXPECT_EQ(copy.m_NebenLuft.GetRohr(), copy.GetSchornAt(1));
    }
    s.m_Nebenluft.SetValue(0);
    // Set again because a build can raise the count in the structure, and the upper section the
    // device pointed to has to go.
    s.m_AbsSchorn.SetValue(0);
    doc->BuildAnlage();
    ASSERT_EQ(doc->GetSchornAnzahl(), 1);
    EXPECT_EQ(doc->m_NebenLuft.GetRohr(), nullptr);
}

// A damaged file may hold a negative count of further sections.
TEST_F(AnlageBau, NegativeAbschnittzahlBautDenUntersten) {
    // Unlike the connecting pieces, where -1 means none, the vertical sections never fall below
    // one in a build.
    doc->m_AufBau.m_AbsSchorn.SetValue(-1);
    doc->BuildAnlage();
    EXPECT_EQ(doc->GetSchornAnzahl(), 1);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S1 V1 W");
}

// Positions 0 and 1 address the connecting pieces and 4 and 5 the vertical sections. Position 1
// falls back to the only piece there is, while 2 and 7 throw.
TEST_F(AnlageBau, GetRohrNachArt) {
    doc->m_AufBau.m_AbsSchorn.SetValue(1);
    doc->BuildAnlage();
    EXPECT_EQ(&doc->GetRohr(0), doc->GetVerb(0));
    EXPECT_EQ(&doc->GetRohr(1), doc->GetVerb(0));  // only one connecting piece
    EXPECT_EQ(&doc->GetRohr(4), doc->GetSchorn(0));
    EXPECT_EQ(&doc->GetRohr(5), doc->GetSchorn(1));
    EXPECT_THROW(doc->GetRohr(2), std::invalid_argument);
    EXPECT_THROW(doc->GetRohr(7), std::invalid_argument);
}

TEST_F(AnlageBau, ResizeRegeln) {
    doc->ResizeSchorn(4);
    // This is the last of four sections. It is followed by address to see which one a removal
    // takes out.
    CModul* third = doc->m_arrSchorn[3].get();
    doc->ResizeSchorn(2, true);  // kept
    EXPECT_EQ(doc->GetSchornAnzahl(), 4);
    // The third argument gives the index where removal starts. With index 0 the others move down,
    // so the section from index 3 is now at index 2.
    doc->ResizeSchorn(3, false, 0);  // one removed at index 0
    EXPECT_EQ(doc->GetSchornAnzahl(), 3);
    EXPECT_EQ(doc->m_arrSchorn[2].get(), third);
    doc->ResizeSchorn(1);
    EXPECT_EQ(doc->GetSchornAnzahl(), 1);
    // A negative count is taken as zero and empties the array.
    doc->ResizeSchorn(-1);
    EXPECT_EQ(doc->GetSchornAnzahl(), 0);
}

// --- Split of the first section -----------------------------------------------------------

class AnlageSplit : public AnlageBau {
protected:
    void SetUp() override {
        AnlageBau::SetUp();
        // The second connecting piece is built before the trouser piece is switched on, so it
        // exists but holds no entered values and is free to take the split.
        doc->m_AufBau.m_AbsVerb.SetValue(1);
        doc->BuildAnlage();
        CVerb& first = *doc->GetVerbAt(0);
        // The values the split tests follow are the diameter 0.13, the length 2.0 and the
        // effective height 1.0.
        Rund(first, 0.13, 0.001, 2.0, 1.0, 0.05, 0.001);
        first.SetStatus(kStatusValid);
        // Set without a rebuild, so each test starts the split itself, either through SplitRohr or
        // through BuildAnlage.
        doc->m_AufBau.m_Hosenstueck.SetValue(1);
    }
};

TEST_F(AnlageSplit, HosenstueckTeiltDasVerbindungsstueck) {
    ASSERT_TRUE(doc->SplitRohr(1, false, true));
    ASSERT_EQ(seiten.Modal().size(), 1u);
    EXPECT_EQ(seiten.Modal()[0].pageClass, "CDlgSplittRohr");
    EXPECT_EQ(seiten.Modal()[0].templateId, 366);
    const CVerb& first = *doc->GetVerbAt(0);
    const CVerb& second = *doc->GetVerbAt(1);
    // The proposal halves the first; the leg takes half its area.
    EXPECT_DOUBLE_EQ(first.m_dLaenge.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(second.m_dLaenge.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(second.m_dWirksameHoehe.GetValue(), 0.5);
    // Half the area A in a circle gives d = sqrt(4 * (A / 2) / pi) = sqrt(2 * A / pi), rounded to
    // three decimals. For a circle of 0.13 this is 0.13 / sqrt(2) = 0.0919, so 0.092.
    const double leg = RoundTo(std::sqrt(2.0 * first.m_dFlaeche.GetValue() / 3.141592654), 1000.0);
    EXPECT_DOUBLE_EQ(second.m_dDurchmesser.GetValue(), leg);
    EXPECT_EQ(second.m_nSubNummer, 2);
    EXPECT_EQ(second.m_bHatEintritt, 0);
    // The new section, index 1, becomes the current connecting piece.
    EXPECT_EQ(doc->m_nAktVerb, 1);
    EXPECT_EQ(doc->m_bSplitDone, 1);
}

TEST_F(AnlageSplit, AbbruchUndBelegteAbschnitteAendernNichts) {
    // Answer 2 cancels the dialog. SplitRohr must then report false and leave the full length of
    // 2.0 in the first section.
    seiten.AnswerModal(2);
    EXPECT_FALSE(doc->SplitRohr(1, false, true));
    EXPECT_DOUBLE_EQ(doc->GetVerbAt(0)->m_dLaenge.GetValue(), 2.0);
    EXPECT_EQ(doc->m_bSplitDone, 0);
    // An entered second section is kept when asked to keep.
    doc->GetVerbAt(1)->SetStatus(kStatusValid);
    // The cancelled dialog of the first call is dropped from the record, so an empty list shows
    // that the second call refused before asking.
    seiten.Clear();
    EXPECT_FALSE(doc->SplitRohr(1, false, true));
    EXPECT_TRUE(seiten.Modal().empty());
}

TEST_F(AnlageSplit, BauOhneDialogBeimKopieren) {
    // While this flag is set a build asks nothing. The split stays open, so the next build without
    // the flag opens the dialog once.
    doc->m_bSerialisierung = 1;
    doc->BuildAnlage();
    EXPECT_TRUE(seiten.Modal().empty());
    doc->m_bSerialisierung = 0;
    doc->BuildAnlage();
    EXPECT_EQ(seiten.Modal().size(), 1u);
    EXPECT_EQ(kette(doc->TreeRoot()), "K S1 V2 H V1 W");
}

// The leg after a trouser piece gets the cross-section the split dialog shows.
TEST_F(AnlageSplit, HosenstueckBeinNimmtDenGezeigtenQuerschnitt) {
    // Plays a user who overwrites the proposed round section with another form. Its RunModal does
    // not call the base, so these dialogs are not recorded.
    class Dialog : public RecordingPageFactory {
    public:
        int RunModal(const PageRequest& request) override {
            // The settings are checked for type and content, so a page of another kind is simply
            // accepted unchanged.
            if (const auto* s = request.Settings<SeiteVon<SplitRohrWerte>>(); s && s->objekt) {
                // The proposal is read before the form and widths are changed, as the test
                // compares it with the computed leg diameter later.
                vorschlag = s->objekt->durchmesser;
                s->objekt->form = 2;
                s->objekt->weite1 = 0.1;
                s->objekt->weite2 = 0.15;
            }
            return 1;
        }
        double vorschlag = 0.0;
    } dialog;
    ScopedPageFactory guard(dialog);
    ASSERT_TRUE(doc->SplitRohr(1, false, true));
    // The split shortens the first section but leaves its cross-section alone, so the area read
    // afterwards still gives the proposed diameter.
    const double leg = RoundTo(std::sqrt(2.0 * doc->GetVerbAt(0)->m_dFlaeche.GetValue() / 3.141592654), 1000.0);
    EXPECT_DOUBLE_EQ(dialog.vorschlag, leg) << "the dialog shows the proposal";
    const CVerb& second = *doc->GetVerbAt(1);
    EXPECT_EQ(second.m_nQForm.GetValue(), 2);
    EXPECT_DOUBLE_EQ(second.m_dWeite1.GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(second.m_dWeite2.GetValue(), 0.15);
}

// A device that split the first section goes: the merge question names the
// device and the place.
TEST_F(AnlageBau, ZusammenfuehrenFragtNachGeraetUndOrt) {
    // One device in one place with the two codes the question must carry: kind is 2 for the heat
    // exchanger and 0 for the secondary-air device, wert is 1 for the chimney and 0 for the
    // connecting piece.
    struct Fall {
        const char* name;
        int absVerb, absSchorn;
        int nebenluftOrt;     // -1 no secondary-air device
        int waermetauscher;
        int kind, wert;
    };
    const Fall faelle[] = {
        {"heat exchanger out of the chimney", 0, 1, -1, 2, 2, 1},
        {"heat exchanger out of the connecting piece", 1, 0, -1, 1, 2, 0},
        {"secondary-air device out of the chimney", 0, 1, 5, 0, 0, 1},
        {"secondary-air device out of the connecting piece", 1, 0, 1, 0, 0, 0},
    };
    // All cases run on the same document, so each one sets every count and device, including those
    // it does not use.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CAufBauE& s = doc->m_AufBau;
        s.m_AbsVerb.SetValue(f.absVerb);
        s.m_AbsSchorn.SetValue(f.absSchorn);
        s.m_Nebenluft.SetValue(f.nebenluftOrt >= 0 ? 1 : 0);
        s.m_NebenluftOrt.SetValue(f.nebenluftOrt >= 0 ? f.nebenluftOrt : 0);
        s.m_Waermetauscher.SetValue(f.waermetauscher);
        doc->BuildAnlage();
        // The build may open pages of its own. They are cleared so that only those from
        // ApplyAufbau are searched.
        seiten.Clear();
        seiten.AnswerModal(2);
        CAufBauE edited;
        edited.CopyFrom(s);
        // Both devices are switched off, though only one was present, so the same edit serves all
        // four cases.
        edited.m_Nebenluft.SetValue(0);
        edited.m_Waermetauscher.SetValue(0);
        doc->ApplyAufbau(edited);
        // The question is looked up by page class, so other pages opened by the same edit do not
        // disturb the check.
        const auto frage = std::find_if(seiten.Modal().begin(), seiten.Modal().end(),
                                        [](const PageRequest& r) { return r.pageClass == "CDlgZusammRohr"; });
        ASSERT_NE(frage, seiten.Modal().end());
        ASSERT_NE(frage->Settings<ZusammRohrSeite>(), nullptr);
        EXPECT_EQ(frage->Settings<ZusammRohrSeite>()->kind, f.kind);
        EXPECT_EQ(frage->Settings<ZusammRohrSeite>()->wert, f.wert);
    }
}

// --- Shaft ---------------------------------------------------------------------------------

TEST_F(AnlageBau, SchachtSchichtenHinUndZurueck) {
    doc->BuildAnlage();
    CSchorn& s = *doc->GetSchornAt(0);
    Rund(s, 0.2, 0.05, 5.0, 5.0, 0.3, 0.002);
    s.SetStatus(kStatusValid);
    // Switching the layers on moves the entered pipe to the outside: diameter 0.2 and resistance
    // 0.3 go to the outer fields, and the inner diameter is emptied for a new entry.
    doc->SetSchachtSchichten(true, 0);
    EXPECT_EQ(s.GetStatus(), 3);
    EXPECT_DOUBLE_EQ(s.m_dDurchmesserAussen.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(s.m_dWdwAussen.GetValue(), 0.3);
    EXPECT_DOUBLE_EQ(s.m_dDurchmesser.GetValue(), 0.0);
    EXPECT_EQ(s.m_dDurchmesser.GetState(), 2);
    // The first switch left status 3, so the section is made valid again. Otherwise the last check
    // would pass without the second switch doing anything.
    s.SetStatus(kStatusValid);
    // The routing is set by hand because no build runs between the two switches.
    s.m_nLuftFuehrung = 2;
    doc->SetSchachtSchichten(false, 0);
    // Switching back returns the outer values to the inner fields, so 0.2 and 0.3 survive the
    // round trip.
    EXPECT_DOUBLE_EQ(s.m_dDurchmesser.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(s.m_dWdw.GetValue(), 0.3);
    EXPECT_EQ(s.GetStatus(), 3);
}

// --- On the shipped master data ---------------------------------------------------------------

class StandardAnlage : public AnlageTest {};

TEST_F(StandardAnlage, EinGangDurchDenBaum) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    EXPECT_EQ(kette(doc.TreeRoot()), "K S2 S1 V1 W");
    // Air pressure and summed lengths are prepared before the tree is calculated. The pass with
    // step -1 comes before the one with step 0.
    doc.m_AufBau.m_Grunddaten.CalcLuftdruck();
    doc.TreeRoot()->SumLaengenAll();
    SetCurrentCaseCode(1);
    SetCurrentStep(-1);
    ASSERT_NE(doc.TreeRoot()->CalcTree(), nullptr);
    SetCurrentStep(0);
    ASSERT_NE(doc.TreeRoot()->CalcTree(), nullptr);
    const CErgebnisListe& r = doc.GetKopf()->GetErgebnisse();
    ASSERT_GE(r.GetSize(), 1);
    // The last entry is read, so the test does not depend on how many results the passes leave.
    const CErgebnis& e = *r.GetAt(r.GetSize() - 1);
    // The bounds only test plausibility, so changes in the master data or small numeric shifts do
    // not break the test.
    EXPECT_GT(e.m_dPz, 0.0);
    EXPECT_GT(e.m_dTob, 0.0);
    EXPECT_LT(e.m_dTob, 140.0);
    EXPECT_GT(e.m_dWm, 0.0);
}

TEST_F(StandardAnlage, KopieBehaeltWerteUndMeldetSichNichtAn) {
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    CKestrelDoc source;
    BaueStandardAnlage(source);
    source.GetSchornAt(1)->m_dLaenge.SetValue(4.25);
    source.GetWaermeAt(0)->m_dQnVL.SetValue(21.0);
    source.GetKopf()->GetErgebnisse().ErgebnisFuerSchritt(0).m_dPz = 12.5;
    source.m_nBerechnet = 1;
    // Counted after the source has been created, so any later difference can only come from the
    // copy.
    const std::size_t registered = CDocumentRegistry::Instance().Documents().size();
    {
        CKestrelDoc copy(DocRole::Kopie);
        EXPECT_EQ(CDocumentRegistry::Instance().Documents().size(), registered);
        copy.CopyDocument(source);
        // Copying builds the system in the copy as well, and that build must not put questions to
        // the user.
        EXPECT_TRUE(seiten.Modal().empty());
        EXPECT_EQ(copy.GetSchornAnzahl(), 2);
        EXPECT_EQ(copy.GetSchornAt(1)->m_dLaenge.GetValue(), 4.25);
        EXPECT_TRUE(copy.GetSchornAt(1)->IstGleich(*source.GetSchornAt(1)));
        EXPECT_TRUE(copy.GetVerbAt(0)->IstGleich(*source.GetVerbAt(0)));
        EXPECT_TRUE(copy.GetWaermeAt(0)->IsEqual(*source.GetWaermeAt(0)));
        EXPECT_EQ(copy.GetKopf()->GetErgebnisse().GetAt(0)->m_dPz, 12.5);
        EXPECT_EQ(copy.m_nBerechnet, 1);
        // The copy works on its own structure, never on the source's.
        EXPECT_EQ(copy.GetSchornAt(0)->GetSettings(), &copy.m_AufBau);
        EXPECT_EQ(copy.GetWaermeAt(0)->GetSettings(), &copy.m_AufBau);
        EXPECT_EQ(copy.GetKopf()->Dokument(), &copy);
        // The sections are equal in value but must be separate objects, or an edit in one document
        // would show in the other.
        EXPECT_NE(copy.GetSchornAt(0), source.GetSchornAt(0));
        EXPECT_EQ(kette(copy.TreeRoot()), "K S2 S1 V1 W");
        // A structure change of the source is carried over with the right counts.
        source.m_AufBau.m_AbsSchorn.SetValue(0);
        source.BuildAnlage();
        copy.CopyDocument(source);
        EXPECT_EQ(copy.GetSchornAnzahl(), 1);
    }
    // Destroying the copy must not take another document off the list either.
    EXPECT_EQ(CDocumentRegistry::Instance().Documents().size(), registered);
}

TEST_F(StandardAnlage, KopfUndAbschnitteFindenDasDokument) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    // The free functions below have no document argument and find it through the registry, so it
    // must be made active first.
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
    // The document is cast to the interface first, because with several base classes the interface
    // can lie at another address than the object itself.
    EXPECT_EQ(AktivesAbschnittDokument(), static_cast<IAbschnittDokument*>(&doc));
    EXPECT_EQ(AbschnittAufbau(*doc.GetSchornAt(0)), static_cast<const IAufBauEAbschnitt*>(&doc.m_AufBau));
    // For this key DocValue returns an object pointer as a number. It is turned back into a
    // CObject first, and only then does dynamic_cast look for the interface.
    auto* room = reinterpret_cast<archive::CObject*>(doc.DocValue(69, 0, 0));
    EXPECT_EQ(dynamic_cast<IKopfAufstellraum*>(room), static_cast<IKopfAufstellraum*>(&doc.m_AufRaum));
    EXPECT_EQ(doc.GetErsteWaerme(), static_cast<IKopfWaerme*>(doc.GetWaermeAt(0)));
    EXPECT_EQ(doc.GetVerbAt(0)->GetWaerme(), static_cast<IVerbWaerme*>(doc.GetWaermeAt(0)));
    EXPECT_EQ(doc.GetSauger(), nullptr);
    // The keys read the real sections: 8 m of chimney.
    EXPECT_EQ(doc.DocValue(22, 0, 0), 8000);
    ASSERT_NE(doc.Kopf(), nullptr);
    EXPECT_EQ(&doc.Kopf()->GetErgebnisse(), &doc.GetKopf()->GetErgebnisse());
    // The document is a local object, so it is withdrawn before it is destroyed. The registry
    // would otherwise still name it as active.
    CDocumentRegistry::Instance().SetActiveDocument(nullptr);
}

}  // namespace
}  // namespace kestrel::test
