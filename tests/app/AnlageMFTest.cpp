// The multiple-occupancy build: the floor and junction tree of several heat
// generators on several floors, the sections above the floors and the
// transfer section, values kept over rebuilds and structure changes, the
// common room, and the whole-document copy of such a system.

#include "tests/app/AnlageFixture.h"

#include "components/flue/Abzweige.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"

#include <set>
#include <string>

namespace kestrel::test {
namespace {

std::string name(const CModul& m) {
    const std::string_view cls = ClassName(m);
    const std::string pair = std::to_string(m.m_nNummer) + "." + std::to_string(m.m_nSubNummer);
    if (cls == "CSKopf") return "K";
    if (cls == "CSchorn") return "S" + std::to_string(m.m_nNummer);
    if (cls == "CVerb") return "V" + pair;
    if (cls == "CWaerme") return "W" + pair;
    return std::string(cls);
}

// The tree from n upstream; a junction as J[first chain|second chain].
std::string baum(const CModul* n) {
    std::string out;
    for (; n; n = n->m_pVor) {
        if (!out.empty()) out += ' ';
        if (IsKindOfName(*n, "CAbzweige")) {
            out += "J[" + baum(n->m_pVor) + "|" + baum(n->m_pZweig) + "]";
            break;
        }
        out += name(*n);
    }
    return out;
}

void sammle(CModul* n, std::vector<CModul*>& out) {
    if (!n) return;
    out.push_back(n);
    sammle(n->m_pVor, out);
    sammle(n->m_pZweig, out);
}

class AnlageMF : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AnlageTest::Vergessen();
        doc = std::make_unique<CKestrelDoc>();
        doc->m_nBelegungsModus = 1;
        doc->m_nStartIndex = 0;
        Etagen(doc->m_AufBau, {2, 2});
    }
    void TearDown() override {
        doc.reset();
        AnlageTest::Vergessen();
        AppTest::TearDown();
    }
    // Heat generators per floor, from the lowest; no sections above the floors.
    static void Etagen(CAufBauE& s, std::vector<int> counts) {
        s.m_AbsSchorn.SetValue(0);
        s.m_SchachtCode.SetValue(0x10000000);
        s.m_AnzBelegung.SetValue(static_cast<int>(counts.size()));
        for (int r = 0; r < s.BelegungCount(); ++r)
            s.m_BelegAnzWrz[static_cast<std::size_t>(r)].SetValue(
                r < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(r)] : 0);
    }
    CWaerme* Waerme(int floor, int pos) const {
        return dynamic_cast<CWaerme*>(doc->FindQMTBase(ModulKind::kWaerme, floor, pos));
    }
    CVerb* Verb(int floor, int nr) const { return dynamic_cast<CVerb*>(doc->FindQMTBase(ModulKind::kVerb, floor, nr)); }
    CSchorn* Schorn(int nr) const { return dynamic_cast<CSchorn*>(doc->FindQMTBase(ModulKind::kSchorn, nr, 0)); }
    std::vector<std::string> Nummern() const {
        std::vector<std::string> out;
        for (const auto& m : doc->m_arrSchorn) out.push_back(name(*m));
        return out;
    }

    std::unique_ptr<CKestrelDoc> doc;
    RecordingPageFactory seiten;
    ScopedPageFactory seitenGuard{seiten};
};

TEST_F(AnlageMF, ZweiEtagenMitJeZweiFeuerstaetten) {
    doc->BuildAnlageMF();
    EXPECT_EQ(baum(doc->TreeRoot()),
              "K S2 J[V2.3 J[V2.2 W2.2|V2.1 W2.1]|S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]]");
    // Arrays in build order: the topmost section and the highest floor first.
    EXPECT_EQ(Nummern(), (std::vector<std::string>{"S2", "S1"}));
    ASSERT_EQ(doc->GetWaermeAnzahl(), 4);
    EXPECT_EQ(name(*doc->GetWaermeAt(0)), "W2.2");
    EXPECT_EQ(name(*doc->GetWaermeAt(3)), "W1.1");
    EXPECT_EQ(doc->GetVerbAnzahl(), 6);
    EXPECT_EQ(doc->m_arrAbzweige.size(), 4u);
    ASSERT_EQ(doc->m_arrAufRaumMF.size(), 4u);
    // Junction flags: each floor's section, and the piece before an inner junction.
    EXPECT_EQ(Schorn(1)->m_bHatEintritt, 1);
    EXPECT_EQ(Verb(1, 3)->m_bHatEintritt, 1);
    EXPECT_EQ(Verb(1, 1)->m_bHatEintritt, 0);
    // A room entry per heat generator at its index; the heat generator
    // stands in the first entry of its room (the grid's default: one room per floor).
    for (int i = 0; i < 4; ++i) {
        const CAufRaum_MF& raum = *doc->m_arrAufRaumMF[static_cast<std::size_t>(i)];
        EXPECT_EQ(raum.m_nBelegung, doc->GetWaermeAt(i)->m_nNummer);
        EXPECT_EQ(raum.m_nPosition, doc->GetWaermeAt(i)->m_nSubNummer);
        EXPECT_EQ(raum.m_nRaumNr, raum.m_nBelegung);
        EXPECT_EQ(doc->GetWaermeAt(i)->m_pAufRaum, doc->m_arrAufRaumMF[i < 2 ? 0 : 2].get());
        EXPECT_EQ(doc->GetWaermeAt(i)->GetSettings(), &doc->m_AufBau);
    }
    EXPECT_EQ(doc->m_nEinRaum, 0);
    // The sketch is one head node that draws the occupancy picture.
    const auto& nodes = doc->NavAufzeichnung().Knoten();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].art, NavArt::Kopf);
    EXPECT_EQ(nodes[0].wrzProEtage, (std::vector<int>{2, 2, 0, 0, 0}));
    // The current indices are the last of each array.
    EXPECT_EQ(doc->m_nAktSchorn, 1);
    EXPECT_EQ(doc->m_nAktWaerme, 3);
    EXPECT_EQ(doc->m_nAktVerb, 5);
}

struct BauFall {
    const char* was;
    void (*setze)(CAufBauE&);
    const char* baum;
    std::vector<std::string> schorn;
};

class AnlageMFFaelle : public AnlageMF, public ::testing::WithParamInterface<BauFall> {};

TEST_P(AnlageMFFaelle, Baumform) {
    Etagen(doc->m_AufBau, {2});
    GetParam().setze(doc->m_AufBau);
    doc->BuildAnlageMF();
    EXPECT_EQ(baum(doc->TreeRoot()), GetParam().baum) << GetParam().was;
    EXPECT_EQ(Nummern(), GetParam().schorn) << GetParam().was;
}

INSTANTIATE_TEST_SUITE_P(
    Strukturen, AnlageMFFaelle,
    ::testing::Values(
        BauFall{"cascade", [](CAufBauE&) {}, "K S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]", {"S1"}},
        BauFall{"collector: a junction for the last one too",
                [](CAufBauE& s) { s.m_BelegVerbArt[0].SetValue(1); },
                "K S1 J[V1.4 J[V1.3 W1.2|V1.2 J[V1.1 W1.1|]]|]", {"S1"}},
        BauFall{"three heat generators",
                [](CAufBauE& s) { s.m_BelegAnzWrz[0].SetValue(3); },
                "K S1 J[V1.5 J[V1.4 W1.3|V1.3 J[V1.2 W1.2|V1.1 W1.1]]|]", {"S1"}},
        BauFall{"a piece of two sections",
                [](CAufBauE& s) { s.m_AbschnitteVerb.At(0, 2).SetValue(2); },
                "K S1 J[V1.4 V1.3 J[V1.2 W1.2|V1.1 W1.1]|]", {"S1"}},
        BauFall{"sections above the floor, top piece",
                [](CAufBauE& s) {
                    s.m_AbsSchorn.SetValue(1);
                    s.m_Aufsatz.SetValue(1);
                },
                "K S3 S2 S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]", {"S3", "S2", "S1"}},
        BauFall{"transfer section below the lowest floor",
                [](CAufBauE& s) { s.m_Ueberstroem.SetValue(1); },
                "K S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|S0]", {"S1", "S0"}},
        BauFall{"an empty floor between is skipped",
                [](CAufBauE& s) {
                    s.m_AnzBelegung.SetValue(3);
                    s.m_BelegAnzWrz[2].SetValue(1);
                },
                "K S3 J[V3.1 W3.1|S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]]", {"S3", "S1"}}),
    [](const auto& fall) { return "Fall" + std::to_string(fall.index); });

TEST_F(AnlageMF, Key21SetztVerbindungsstueckeZurueckUndBautNeu) {
    // The lowest floor's piece to the chimney in two sections.
    doc->m_AufBau.m_AbschnitteVerb.At(0, 2).SetValue(2);
    doc->m_AufBau.m_Grunddaten.m_dSe.SetState(kStateUser);
    doc->BuildAnlageMF();
    ASSERT_EQ(doc->GetVerbAnzahl(), 7);

    doc->DocValue(21, 1, 0);  // calculation kind 0: only modified
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_AufBau.m_AbschnitteVerb.Value(0, 2), 2);
    EXPECT_EQ(doc->GetVerbAnzahl(), 7);

    SetRestrictiveCalcFlag(1);
    doc->OwnViewQueue().Clear();
    doc->DocValue(21, 1, 0);
    SetRestrictiveCalcFlag(0);
    EXPECT_EQ(doc->m_AufBau.m_AbschnitteVerb.Value(0, 2), 1);
    EXPECT_EQ(doc->m_AufBau.m_Grunddaten.m_dSe.GetState(), kStatePreset);
    // The tree has the one-section piece again, and every piece asks for its input.
    EXPECT_EQ(baum(doc->TreeRoot()), "K S2 J[V2.3 J[V2.2 W2.2|V2.1 W2.1]|S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]]");
    ASSERT_EQ(doc->GetVerbAnzahl(), 6);
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i) EXPECT_EQ(doc->GetVerbAt(i)->GetStatus(), kStatusFaulty);
    ASSERT_FALSE(doc->OwnViewQueue().Pending().empty());
    EXPECT_EQ(doc->OwnViewQueue().Pending().back().hint, ViewHint::kAufbauGeaendert);
}

TEST_F(AnlageMF, EinfachbelegungLaesstKeinenRaumZeigerZurueck) {
    doc->BuildAnlageMF();
    ASSERT_NE(doc->GetWaermeAt(3)->m_pAufRaum, nullptr);
    doc->m_nBelegungsModus = 0;
    doc->BuildAnlage();
    EXPECT_TRUE(doc->m_arrAufRaumMF.empty());
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) EXPECT_EQ(doc->GetWaermeAt(i)->m_pAufRaum, nullptr);
}

TEST_F(AnlageMF, AufsatzUndUeberstroemoeffnung) {
    CAufBauE& s = doc->m_AufBau;
    s.m_Aufsatz.SetValue(1);
    s.m_Ueberstroem.SetValue(1);
    doc->BuildAnlageMF();
    ASSERT_EQ(doc->GetSchornAnzahl(), 4);
    EXPECT_EQ(doc->GetSchornAt(0)->m_bSonderabschnitt, 1);
    EXPECT_EQ(doc->GetSchornAt(0)->m_dAnteilFreien.GetValue(), 100.0);
    EXPECT_EQ(doc->GetSchornAt(1)->m_bSonderabschnitt, 0);
    CSchorn& transfer = *doc->GetSchornAt(3);
    EXPECT_EQ(transfer.m_bHatUeberstroem, 1);
    EXPECT_NE(transfer.GetUeberStroem(), nullptr);
}

TEST_F(AnlageMF, GruppenAusDenRastern) {
    CAufBauE& s = doc->m_AufBau;
    s.m_GruppeWrz.At(0, 0).SetValue(5);
    s.m_GruppeWrz.At(1, 0).SetValue(5);
    s.m_GruppeVerb.At(0, 2).SetValue(7);
    s.m_GruppeSchorn.At(1, 0).SetValue(2);
    s.m_GruppeSchorn.At(0, 0).SetValue(2);
    doc->BuildAnlageMF();
    EXPECT_EQ(Waerme(1, 1)->m_nBelegungsId, 5);
    EXPECT_EQ(Waerme(1, 2)->m_nBelegungsId, 0);
    EXPECT_EQ(Verb(1, 3)->m_nBelegungsId, 7);
    EXPECT_EQ(Schorn(2)->m_nBelegungsId, 2);
    // A grouped heat generator shows once in the module list.
    EXPECT_EQ(std::count(doc->m_ModulListe.begin(), doc->m_ModulListe.end(), Waerme(2, 1)) +
                  std::count(doc->m_ModulListe.begin(), doc->m_ModulListe.end(), Waerme(1, 1)),
              1);
    // Editing one copies it to its group, numbers kept.
    Waerme(1, 1)->m_dQnVL.SetValue(33.0);
    doc->CopyWaermeToGroup(*Waerme(1, 1));
    EXPECT_EQ(Waerme(2, 1)->m_dQnVL.GetValue(), 33.0);
    EXPECT_EQ(name(*Waerme(2, 1)), "W2.1");
    EXPECT_NE(Waerme(2, 2)->m_dQnVL.GetValue(), 33.0);
    Schorn(1)->m_dLaenge.SetValue(2.75);
    doc->CopySchornToGroup(*Schorn(1));
    EXPECT_EQ(Schorn(2)->m_dLaenge.GetValue(), 2.75);
    EXPECT_EQ(name(*Schorn(2)), "S2");
}

// A heat generator's pages taken back carry the edit to its group too.
TEST_F(AnlageMF, WaermeerzeugerseiteGiltFuerDieGruppe) {
    doc->m_AufBau.m_GruppeWrz.At(0, 0).SetValue(5);
    doc->m_AufBau.m_GruppeWrz.At(1, 0).SetValue(5);
    doc->BuildAnlageMF();
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    PageList pages;
    Waerme(1, 1)->CreatePages(pages);
    ASSERT_FALSE(pages.empty());
    auto* copy = dynamic_cast<CWaerme*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    copy->m_dQnVL.SetValue(33.0);
    Waerme(1, 1)->UpdateTreeStatus(pages);
    EXPECT_EQ(Waerme(1, 1)->m_dQnVL.GetValue(), 33.0);
    EXPECT_EQ(Waerme(2, 1)->m_dQnVL.GetValue(), 33.0);
    EXPECT_EQ(name(*Waerme(2, 1)), "W2.1");
    EXPECT_NE(Waerme(1, 2)->m_dQnVL.GetValue(), 33.0) << "not in the group";
}

// A heat generator never validated opens with the data of the complete one
// before it (on its floor, or the floor below's first for a first position),
// at its own place and with its own request data; one without a complete
// predecessor keeps its own. The heat generator whose pages open is the
// document's current one.
TEST_F(AnlageMF, NeueFeuerstaetteBeginntMitDerVorigen) {
    doc->BuildAnlageMF();
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    const auto setze = [this](int floor, int pos, const char* hersteller, int status) {
        CWaerme* w = Waerme(floor, pos);
        w->m_Hersteller.SetValue(hersteller);
        w->m_strWeiterText1 = std::string("Anfrage ") + hersteller;
        w->m_nWeiterInt = floor * 10 + pos;
        w->SetStatus(status);
    };
    setze(1, 1, "Erste", kStatusValid);
    setze(1, 2, "Zweite", kStatusNotValidated);
    setze(2, 1, "Dritte", kStatusNotValidated);
    setze(2, 2, "Vierte", kStatusNotValidated);
    Waerme(1, 1)->m_dQnVL.SetValue(31.0);
    struct Fall {
        int floor, pos;
        const char* hersteller;
        double qn;
    };
    const double eigen = Waerme(2, 2)->m_dQnVL.GetValue();
    for (const Fall f : {Fall{1, 2, "Erste", 31.0}, Fall{2, 1, "Erste", 31.0}, Fall{2, 2, "Vierte", eigen},
                         Fall{1, 1, "Erste", 31.0}}) {
        SCOPED_TRACE(std::to_string(f.floor) + "." + std::to_string(f.pos));
        PageList pages;
        Waerme(f.floor, f.pos)->CreatePages(pages);
        ASSERT_FALSE(pages.empty());
        const auto* copy = dynamic_cast<const CWaerme*>(pages[0]->Request().owner);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->m_Hersteller.GetValue(), f.hersteller);
        EXPECT_EQ(copy->m_dQnVL.GetValue(), f.qn);
        EXPECT_EQ(copy->m_nNummer, f.floor);
        EXPECT_EQ(copy->m_nSubNummer, f.pos);
        EXPECT_EQ(copy->m_strWeiterText1, "Anfrage " + Waerme(f.floor, f.pos)->m_Hersteller.GetValue());
        EXPECT_EQ(copy->m_nWeiterInt, f.floor * 10 + f.pos);
        EXPECT_EQ(doc->GetWaermeAt(doc->m_nAktWaerme), Waerme(f.floor, f.pos));
    }
}

TEST_F(AnlageMF, NeubauBehaeltWerteNachNummer) {
    doc->BuildAnlageMF();
    CWaerme* w = Waerme(1, 2);
    w->m_dQnVL.SetValue(24.0);
    Verb(2, 1)->m_dLaenge.SetValue(0.8);
    doc->m_arrAufRaumMF[2]->m_Pl.SetValue(6.5);  // room 1, the lower floor's
    doc->BuildAnlageMF();
    EXPECT_EQ(Waerme(1, 2), w);
    EXPECT_EQ(Waerme(1, 2)->m_dQnVL.GetValue(), 24.0);
    EXPECT_EQ(Verb(2, 1)->m_dLaenge.GetValue(), 0.8);
    // The room's values go to every entry of that room number.
    EXPECT_EQ(doc->m_arrAufRaumMF[2]->m_Pl.GetValue(), 6.5);
    EXPECT_EQ(doc->m_arrAufRaumMF[3]->m_Pl.GetValue(), 6.5);
    EXPECT_NE(doc->m_arrAufRaumMF[0]->m_Pl.GetValue(), 6.5);
    EXPECT_EQ(baum(doc->TreeRoot()),
              "K S2 J[V2.3 J[V2.2 W2.2|V2.1 W2.1]|S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]]");
}

TEST_F(AnlageMF, StrukturAenderungBehaeltWerte) {
    CAufBauE& s = doc->m_AufBau;
    s.m_AbsSchorn.SetValue(1);
    s.SetStatus(kStatusValid);
    doc->BuildAnlageMF();
    ASSERT_EQ(Nummern(), (std::vector<std::string>{"S3", "S2", "S1"}));
    Schorn(3)->m_dLaenge.SetValue(3.5);
    Schorn(1)->m_dLaenge.SetValue(1.5);
    Waerme(1, 1)->m_dQnVL.SetValue(21.0);
    Waerme(2, 2)->m_dQnVL.SetValue(22.0);
    Verb(1, 1)->m_dLaenge.SetValue(0.75);
    const double frisch = CSchorn().m_dLaenge.GetValue();

    // A third floor: the section above the floors moves up a number and keeps its values.
    CAufBauE mehr;
    mehr.CopyFrom(s);
    mehr.m_AnzBelegung.SetValue(3);
    mehr.m_BelegAnzWrz[2].SetValue(1);
    doc->ApplyAufbauMF(mehr);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(Nummern(), (std::vector<std::string>{"S4", "S3", "S2", "S1"}));
    EXPECT_EQ(Schorn(4)->m_dLaenge.GetValue(), 3.5);
    EXPECT_EQ(Schorn(3)->m_dLaenge.GetValue(), frisch) << "the new floor's section is a new one";
    EXPECT_EQ(Schorn(1)->m_dLaenge.GetValue(), 1.5);
    EXPECT_EQ(Waerme(1, 1)->m_dQnVL.GetValue(), 21.0);
    EXPECT_EQ(Verb(1, 1)->m_dLaenge.GetValue(), 0.75);
    EXPECT_EQ(doc->GetWaermeAnzahl(), 5);

    // Back to two floors, and one heat generator less on the upper one.
    CAufBauE weniger;
    weniger.CopyFrom(doc->m_AufBau);
    weniger.m_AnzBelegung.SetValue(2);
    weniger.m_BelegAnzWrz[2].SetValue(0);
    weniger.m_BelegAnzWrz[1].SetValue(1);
    weniger.m_GruppeWrz.At(1, 1).SetValue(4);
    doc->ApplyAufbauMF(weniger);
    ASSERT_EQ(Nummern(), (std::vector<std::string>{"S3", "S2", "S1"}));
    EXPECT_EQ(Schorn(3)->m_dLaenge.GetValue(), 3.5);
    EXPECT_EQ(Schorn(1)->m_dLaenge.GetValue(), 1.5);
    EXPECT_EQ(Waerme(1, 1)->m_dQnVL.GetValue(), 21.0);
    EXPECT_EQ(Waerme(2, 2), nullptr);
    EXPECT_EQ(doc->m_AufBau.m_GruppeWrz.Value(1, 1), 0) << "the removed heat generator's group cell";
    EXPECT_EQ(doc->GetWaermeAnzahl(), 3);
    EXPECT_EQ(doc->GetVerbAnzahl(), 4);
    EXPECT_EQ(baum(doc->TreeRoot()), "K S3 S2 J[V2.1 W2.1|S1 J[V1.3 J[V1.2 W1.2|V1.1 W1.1]|]]");

    // The top piece switched off goes; the section below it stays.
    CAufBauE aufsatz;
    aufsatz.CopyFrom(doc->m_AufBau);
    aufsatz.m_Aufsatz.SetValue(1);
    doc->ApplyAufbauMF(aufsatz);
    ASSERT_EQ(Nummern(), (std::vector<std::string>{"S4", "S3", "S2", "S1"}));
    EXPECT_EQ(Schorn(3)->m_dLaenge.GetValue(), 3.5);
    EXPECT_EQ(doc->GetSchornAt(0)->m_bSonderabschnitt, 1);
    CAufBauE ohne;
    ohne.CopyFrom(doc->m_AufBau);
    ohne.m_Aufsatz.SetValue(0);
    doc->ApplyAufbauMF(ohne);
    ASSERT_EQ(Nummern(), (std::vector<std::string>{"S3", "S2", "S1"}));
    EXPECT_EQ(Schorn(3)->m_dLaenge.GetValue(), 3.5);
    EXPECT_EQ(Schorn(3)->m_bSonderabschnitt, 0);
}

// With several floors only a structure that stays in positive pressure makes
// the entered pipe sections due for a new check; switching the mode does not.
TEST_F(AnlageMF, UeberdruckPrueftNurBeiBleibenderDruckart) {
    struct Fall {
        int alt, neu;
        int erwartet;
    };
    for (const Fall f : {Fall{0, 1, kStatusValid}, Fall{1, 0, kStatusValid}, Fall{1, 1, kStatusFaulty}}) {
        SCOPED_TRACE(testing::Message() << f.alt << " -> " << f.neu);
        CAufBauE& s = doc->m_AufBau;
        Etagen(s, {2, 2});
        s.m_Ueberdruck.SetValue(f.alt);
        s.SetStatus(kStatusValid);
        doc->BuildAnlageMF();
        Schorn(1)->SetStatus(kStatusValid);
        Verb(1, 1)->SetStatus(kStatusValid);
        CAufBauE edited;
        edited.CopyFrom(s);
        edited.m_Ueberdruck.SetValue(f.neu);
        edited.m_BelegAnzWrz[1].SetValue(1);  // some other change, so that the structure differs
        doc->ApplyAufbauMF(edited);
        EXPECT_EQ(Schorn(1)->GetStatus(), f.erwartet);
        EXPECT_EQ(Verb(1, 1)->GetStatus(), f.erwartet);
    }
}

TEST_F(AnlageMF, GemeinsamerAufstellraum) {
    CAufBauE& s = doc->m_AufBau;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) s.m_RaumWrz.At(r, c).SetValue(3);
    doc->BuildAnlageMF();
    ASSERT_EQ(doc->m_nEinRaum, 1);
    for (const auto& r : doc->m_arrAufRaumMF) EXPECT_EQ(r->m_nEinRaum, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->GetWaermeAt(i)->m_pAufRaum, doc->m_arrAufRaumMF[0].get());
    EXPECT_EQ(doc->m_AufRaum.GetStatus(), kStatusFaulty);

    // One room of its own ends the common room: every entry takes the single room's supply.
    doc->m_AufRaum.m_Art.SetValue(1);
    doc->m_arrAufRaumMF[0]->m_Pl.SetValue(9.0);
    s.m_RaumWrz.At(0, 0).SetValue(4);
    doc->BuildAnlageMF();
    EXPECT_EQ(doc->m_nEinRaum, 0);
    for (const auto& r : doc->m_arrAufRaumMF) {
        EXPECT_EQ(r->m_Art.GetValue(), 1);
        EXPECT_EQ(r->m_Pl.GetValue(), 4.0);
        EXPECT_EQ(r->m_Pl.GetState(), 2);
        EXPECT_EQ(r->m_dExponent.GetValue(), 1.5);
    }
    EXPECT_EQ(Waerme(1, 1)->m_pAufRaum->m_nRaumNr, 4);
    EXPECT_EQ(Waerme(1, 2)->m_pAufRaum->m_nRaumNr, 3);
}

TEST_F(AnlageMF, KopieKopiertJedeKomponente) {
    doc->m_AufBau.m_Ueberstroem.SetValue(1);
    doc->BuildAnlageMF();
    Waerme(2, 1)->m_dQnVL.SetValue(18.0);
    Verb(1, 2)->m_dLaenge.SetValue(1.25);
    Schorn(2)->m_dLaenge.SetValue(2.5);
    doc->m_arrAufRaumMF[1]->m_Pl.SetValue(5.5);
    doc->m_nBerechnet = 1;

    CKestrelDoc copy(DocRole::Kopie);
    copy.CopyDocument(*doc);
    EXPECT_TRUE(seiten.Modal().empty());
    EXPECT_EQ(copy.m_nBelegungsModus, 1);
    EXPECT_EQ(copy.m_nBerechnet, 1);
    ASSERT_EQ(copy.GetWaermeAnzahl(), doc->GetWaermeAnzahl());
    ASSERT_EQ(copy.GetVerbAnzahl(), doc->GetVerbAnzahl());
    ASSERT_EQ(copy.GetSchornAnzahl(), doc->GetSchornAnzahl());
    ASSERT_EQ(copy.m_arrAufRaumMF.size(), doc->m_arrAufRaumMF.size());
    for (int i = 0; i < copy.GetWaermeAnzahl(); ++i) {
        EXPECT_TRUE(copy.GetWaermeAt(i)->IsEqual(*doc->GetWaermeAt(i))) << i;
        EXPECT_EQ(copy.GetWaermeAt(i)->GetSettings(), &copy.m_AufBau);
        EXPECT_EQ(copy.GetWaermeAt(i)->m_pAufRaum, copy.m_arrAufRaumMF[i < 2 ? 0 : 2].get());
    }
    for (int i = 0; i < copy.GetVerbAnzahl(); ++i) {
        EXPECT_TRUE(copy.GetVerbAt(i)->IstGleich(*doc->GetVerbAt(i))) << i;
        EXPECT_EQ(copy.GetVerbAt(i)->GetSettings(), &copy.m_AufBau);
    }
    for (int i = 0; i < copy.GetSchornAnzahl(); ++i) {
        EXPECT_TRUE(copy.GetSchornAt(i)->IstGleich(*doc->GetSchornAt(i))) << i;
        EXPECT_EQ(copy.GetSchornAt(i)->GetSettings(), &copy.m_AufBau);
    }
    for (std::size_t i = 0; i < copy.m_arrAufRaumMF.size(); ++i)
        EXPECT_TRUE(copy.m_arrAufRaumMF[i]->IsEqual(*doc->m_arrAufRaumMF[i])) << i;
    EXPECT_NE(copy.GetSchornAt(copy.GetSchornAnzahl() - 1)->GetUeberStroem(), nullptr);
    // The copy's tree is its own: the same shape over none of the source's objects.
    EXPECT_EQ(baum(copy.TreeRoot()), baum(doc->TreeRoot()));
    std::vector<CModul*> fremd, eigen;
    sammle(doc->TreeRoot(), fremd);
    sammle(copy.TreeRoot(), eigen);
    const std::set<const CModul*> quelle(fremd.begin(), fremd.end());
    EXPECT_EQ(eigen.size(), fremd.size());
    for (CModul* m : eigen) EXPECT_EQ(quelle.count(m), 0u) << name(*m);
    EXPECT_EQ(copy.GetKopf()->Dokument(), &copy);
    // A second copy over the first: nothing of the former is left.
    copy.CopyDocument(*doc);
    EXPECT_EQ(copy.GetVerbAnzahl(), doc->GetVerbAnzahl());
    auto* piece = dynamic_cast<CVerb*>(copy.FindQMTBase(ModulKind::kVerb, 1, 2));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_dLaenge.GetValue(), 1.25);
}

TEST_F(AnlageMF, KopieMitAnderemStartIndex) {
    doc->m_nStartIndex = 1;
    doc->BuildAnlageMF();
    CKestrelDoc copy(DocRole::Kopie);
    copy.m_nStartIndex = 0;
    copy.CopyDocument(*doc);
    EXPECT_EQ(copy.GetVerbAnzahl(), doc->GetVerbAnzahl());
    EXPECT_EQ(baum(copy.TreeRoot()), baum(doc->TreeRoot()));
    // Every component of the arrays is reached by the walk.
    std::vector<CModul*> mods;
    sammle(doc->TreeRoot(), mods);
    const std::set<const CModul*> imBaum(mods.begin(), mods.end());
    for (const auto* array : {&doc->m_arrWaerme, &doc->m_arrVerb, &doc->m_arrSchorn})
        for (const auto& m : *array) EXPECT_EQ(imBaum.count(m.get()), 1u) << name(*m);
    // From start index 1 on, a floor's pieces begin at the junction piece.
    EXPECT_EQ(baum(doc->TreeRoot()), "K S2 J[V2.3 J[W2.2|W2.1]|S1 J[V1.3 J[W1.2|W1.1]|]]");
}

}  // namespace
}  // namespace kestrel::test
