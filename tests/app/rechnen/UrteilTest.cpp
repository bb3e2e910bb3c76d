// What the proof says is what was calculated: taking unchanged pages back
// leaves a system as it was, a value that is not a number never ends as
// "erfüllt", a wall that cannot be computed is incomplete input, and a
// multiple-occupancy run whose walks all fail gives up instead of throwing.

#include "tests/app/BeispielProjekte.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include "calc/ergebnis/ErgebnisMF.h"
#include "components/heat/waerme/Waerme.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/app/Seitenbefehle.h"
#include "platform/archive/Archive.h"

#include <cmath>
#include <filesystem>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

class Urteil : public RechnenTest {
protected:
    // Every connecting piece and chimney section takes its pages back
    // unchanged, as leaving it in the master dialog does.
    void SeitenZurueck() {
        RecordingPageFactory seiten;
        ScopedPageFactory guard(seiten);
        for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
            CVerb& v = *doc->GetVerbAt(i);
            PageList pages;
            v.CreatePages(pages);
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(v.UpdateTreeStatus(pages), kStatusValid) << v.GetBezeichnung();
        }
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
            CSchorn& s = *doc->GetSchornAt(i);
            PageList pages;
            s.CreatePages(pages);
            ASSERT_GE(pages.size(), 3u);
            EXPECT_EQ(s.UpdateTreeStatus(pages), kStatusValid) << s.GetBezeichnung();
        }
    }
    void Oeffne(const char* name) {
        doc = std::make_unique<CKestrelDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(fs::path(KESTREL_SOURCE_DIR) / "data" / "examples" / name));
        ASSERT_EQ(doc->m_nBerechnet, 1);
    }
};

// The stored sections of the standard system and of both examples: taken
// back without an edit, the document is byte for byte what it was, and a
// new calculation gives the same numbers and verdicts.
TEST_F(Urteil, UnveraenderteSeitenLassenDasSystemWieEsWar) {
    for (const char* name : {"Standardanlage", kBeispielEinfach, kBeispielMehrfach}) {
        SCOPED_TRACE(name);
        const bool standard = name == std::string("Standardanlage");
        if (standard) {
            Baue();
            Rechne();
        } else {
            Oeffne(name);
        }
        const std::string datei = doc->m_nBelegungsModus != 0 ? "Anlage.qv3" : "Anlage.qv1";
        const auto vorher = ProjektBytes(*doc, datei);
        const bool erfuellt = Ergebnisse().IsNachweisErfuellt();
        SeitenZurueck();
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(ProjektBytes(*doc, datei) == vorher);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        EXPECT_TRUE(Meldungen().empty());
        EXPECT_TRUE(ProjektBytes(*doc, datei) == vorher) << "a new calculation gives other results";
        EXPECT_EQ(Ergebnisse().IsNachweisErfuellt(), erfuellt);
        doc->m_pKopf->CutLinks();
    }
}

// A wall whose resistance is not a number (made so on purpose; no page
// lets it through): the case gives up as an unsolvable one, the message
// names the section, the document stays not calculated, and nothing reads
// "erfüllt".
TEST_F(Urteil, KeineZahlIstKeineLoesung) {
    for (const bool mehrfach : {false, true}) {
        SCOPED_TRACE(mehrfach);
        doc = std::make_unique<CKestrelDoc>();
        if (mehrfach) BaueStandardAnlageMF(*doc);
        else BaueStandardAnlage(*doc);
        doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        CSchorn& s = *doc->GetSchornAt(0);
        s.m_dWdw.SetValue(std::nan(""));
        prompter.Clear();
        Rechne();
        ASSERT_EQ(Meldungen(), std::vector<unsigned>{57350});
        EXPECT_NE(prompter.Requests().front().text.find(s.GetBezeichnung()), std::string::npos)
            << prompter.Requests().front().text;
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(CalculatedFlag(), 0);
        EXPECT_FALSE(Ergebnisse().IsNachweisErfuellt());
        for (int i = 0; i < Ergebnisse().GetSize(); ++i) {
            const CErgebnis* r = Ergebnisse().GetAt(i);
            if (!r) continue;
            EXPECT_EQ(r->m_bGesamt, 0) << i;
        }
        doc->m_pKopf->CutLinks();
    }
}

// The check after a walk asks each component for its own values: a heat
// generator's step records, a section's states and the head's result records
// each name themselves when one value is no number, for the step it sits in
// and for "every step", and not for another step.
TEST_F(Urteil, JedeKomponentePrueftIhreEigenenWerte) {
    struct Fall {
        const char* name;
        CModul* (*vergifte)(CKestrelDoc&, int step);
    };
    const Fall faelle[] = {
        {"heat generator", [](CKestrelDoc& d, int step) -> CModul* {
             CWaerme* w = d.GetWaermeAt(0);
             w->Schritt(1, step)->m_dPz = std::nan("");
             return w;
         }},
        {"chimney section", [](CKestrelDoc& d, int step) -> CModul* {
             CSchorn* s = d.GetSchornAt(0);
             s->Zustand(step, false)->m_dPze = std::nan("");
             return s;
         }},
        {"head", [](CKestrelDoc& d, int step) -> CModul* {
             d.GetKopf()->GetErgebnisse().GetAt(step)->m_dTiob = std::nan("");
             return d.GetKopf();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Baue();
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        ASSERT_GE(Ergebnisse().GetSize(), 2);
        for (CModul* m : {static_cast<CModul*>(doc->GetWaermeAt(0)), static_cast<CModul*>(doc->GetSchornAt(0)),
                          static_cast<CModul*>(doc->GetKopf())})
            ASSERT_TRUE(m->IsEndlich(-1)) << "a calculated system has numbers only";
        CModul* m = f.vergifte(*doc, 1);
        EXPECT_FALSE(m->IsEndlich(1));
        EXPECT_FALSE(m->IsEndlich(-1));
        EXPECT_TRUE(m->IsEndlich(0));
        doc->m_pKopf->CutLinks();
    }
}

// A section whose wall is computed from layers that give it none: its pages
// come back faulty, and the check before the calculation names it, also when
// the section was stored as complete.
TEST_F(Urteil, WandOhneNutzbareSchichtIstUnvollstaendig) {
    Baue();
    CSchorn& s = *doc->GetSchornAt(1);
    {
        RecordingPageFactory seiten;
        ScopedPageFactory guard(seiten);
        PageList pages;
        s.CreatePages(pages);
        ASSERT_GE(pages.size(), 3u);
        auto* kopie = dynamic_cast<CSchorn*>(pages[0]->Request().owner);
        ASSERT_NE(kopie, nullptr);
        kopie->m_nWandModus.SetValue(1);  // from the layers, and there is only a thickness
        EXPECT_EQ(s.UpdateTreeStatus(pages), kStatusFaulty);
        std::string text;
        EXPECT_TRUE(s.Validate(&text, nullptr));
        EXPECT_NE(text.find(LoadString(10975)), std::string::npos) << text;
        // A layer of steel makes the wall complete.
        ASSERT_EQ(s.m_Wdw.SetLayerMaterial(0, 1, 0.005), 0);
        EXPECT_FALSE(s.Validate(nullptr, nullptr));
        s.m_Wdw.Schicht(0).Reset();
    }
    s.SetStatus(kStatusValid);  // as a project file may have stored it
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 0);
    ASSERT_EQ(Meldungen(), std::vector<unsigned>{186});
    EXPECT_NE(prompter.Requests().front().text.find(s.GetBezeichnung() + ": " + LoadString(10975)), std::string::npos)
        << prompter.Requests().front().text;
    EXPECT_EQ(s.GetStatus(), kStatusFaulty);
    EXPECT_EQ(doc->m_nAktSchorn, 1);
    EXPECT_EQ(Seitenbefehle().back(), Seite::kSchorn);
}

// Every walk of a multiple-occupancy run fails, with MaxIteration at its
// default and above the 500 passes of a round: no section gets a record,
// and the run gives up with its message instead of an invalid-argument
// error out of the command; nothing reads "erfüllt".
TEST_F(Urteil, MehrfachbelegungOhneVollendetenGangGibtAuf) {
    for (const int maxIteration : {500, 1000}) {
        SCOPED_TRACE(maxIteration);
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc);
        doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        doc->m_nMaxIteration = maxIteration;
        StoererEinbauen().action = [] { throw CCalcExeption{}; };
        prompter.Clear();
        EXPECT_NO_THROW(Rechne());
        EXPECT_EQ(Meldungen(), std::vector<unsigned>{57350});
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(CalculatedFlag(), 0);
        EXPECT_FALSE(Ergebnisse().IsNachweisErfuellt());
        doc->m_pKopf->CutLinks();
    }
}

}  // namespace
}  // namespace kestrel::test
