/*
 * Puts answers from plain public fields in place of everything the sections and the head ask of
 * their surroundings. SetUp of AbschnittTest enters the structure and the document in the table of
 * document values, and the sections built by its two helpers also get the structure directly. A
 * test sets fields, runs a section and then checks the result or the calls the document has
 * recorded. Limits kept by the classes outlast a test, so they are dropped both before and after
 * it.
 */
#pragma once
// Test environment of the chimney section, the connecting piece and the
// head: a structure that answers what the section kinds and the head read
// beyond the pipe section, a document that answers their operations and
// records them, construction types by name for the walls, and the fixed
// basic data and fuel of the section calculation.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/wdw/WdwMaterialSource.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/RecordingPageFactory.h"
#include "tests/components/flue/rohr/RohrRechenTestEnv.h"

#include <map>
#include <string>
#include <vector>

namespace kestrel::test {

// Joins both interfaces in one object, so that the pipe calculation and the section kinds get
// their answers from the same structure.
class FakeAbschnittAufbau : public FakeRohrAufbau, public IAufBauEAbschnitt {
public:
    // IAufBauEAbschnitt.
    bool HatAufsatz() const override { return aufsatz; }
    int GetHinterlueftung() const override { return hinterlueftung; }
    bool IsZweiAbschnitte() const override { return zweiAbschnitte; }
    bool IsAbschnittOption() const override { return abschnittOption; }
    bool IsHosenstueckFlag() const override { return hosenFlag; }
    // The position is ignored here and in the other methods that take one, so the positions cannot
    // differ within a test.
    int GetWaermeAnzahl(int) const override { return waermeAnzahl; }
    bool IsKaskade(int) const override { return kaskade; }
    // Further answers of the structure.
    bool IsZuluftRaumunabhaengig() const override { return zuluft; }
    int GetArtWrz() const override { return artWrz; }
    bool IsAbgasAbluftAnlage() const override { return abgasAbluft; }
    int GetBelegAbluft(int) const override { return abluftVentil; }

    bool aufsatz = false;
    int hinterlueftung = 0;
    bool zweiAbschnitte = false;
    bool abschnittOption = false;
    bool hosenFlag = false;
    // One heat generator means no cascade, and the section writes KASKADE=0. With 2 it writes 1 if
    // kaskade is set and 2 if it is not.
    int waermeAnzahl = 1;
    bool kaskade = false;
    bool zuluft = false;
    int artWrz = 0;
    bool abgasAbluft = false;
    int abluftVentil = 0;
};

class FakeKopfWaerme : public IKopfWaerme {
public:
    bool IsBrennstoffGruppeA() const override { return gruppeA; }
    bool HatKorrektur() const override { return korrektur; }
    // Returns the preset differenz and keeps the difference passed in, so a test can check what
    // the head worked out before the call. The two numbers are not recorded.
    double CalcDifferenz(int, int, double difference) override {
        letzteDifferenz = difference;
        return differenz;
    }
    bool gruppeA = false;
    bool korrektur = false;
    double differenz = 0.0;
    double letzteDifferenz = 0.0;
};

class FakeSauger : public IKopfSauger {
public:
    // Grows with the square of the mass flow: with zeta 2, a flow of 0.5 and a density of 0.8 it
    // gives 2 * 0.25 / 0.8 = 0.625. A density of 0 or below gives 0 instead of a division by zero.
    double CalcDruckZeta(double massFlow, double density) override {
        return density > 0.0 ? zeta * massFlow * massFlow / density : 0.0;
    }
    double zeta = 0.0;
};

class FakeAufstellraum : public IKopfAufstellraum {
public:
    // Counts the calls, so a test can tell a room that was not asked from one that answered 0.
    double CalcPl(const AbgasZustand&, const IAufBauEWerte*) override {
        ++aufrufe;
        return pl;
    }
    double pl = 0.0;
    int aufrufe = 0;
};

// Has four base classes, so its address may differ with the type it is seen as; SetUp converts it
// to CObject before storing it.
class FakeAbschnittDokument : public archive::CObject,
                              public IKestrelDocWerte,
                              public IAbschnittDokument,
                              public IKopfDokument {
public:
    // IKestrelDocWerte.
    void SetModifiedFlag(bool) override { ++geaendert; }
    double GetStandortHoehe() const override { return -99.0; }
    double GetEmpfaengerHoehe() const override { return -99.0; }
    // IAbschnittDokument.
    int GetSchornAnzahl() const override { return schornAnzahl ? schornAnzahl : static_cast<int>(schorne.size()); }
    int GetVerbAnzahl() const override { return verbAnzahl ? verbAnzahl : static_cast<int>(verbs.size()); }
    CModul* GetModulBaum() const override { return baum; }
    int GetVerbStartIndex() const override { return startIndex; }
    // This and the other operations record their name and nothing else: they change no section,
    // and which section was passed is lost.
    void SetCurrentSchorn(const CRohr&) override { aufrufe.push_back("SetCurrentSchorn"); }
    void SetCurrentVerb(const CRohr&) override { aufrufe.push_back("SetCurrentVerb"); }
    bool IsBauartChanged(const CRohr&, const CRohr&) const override { return bauartGeaendert; }
    bool IsQuerschnittChanged(const CRohr&, const CRohr&) const override { return querschnittGeaendert; }
    void ApplyQuerschnittToAll(CRohr&) override { aufrufe.push_back("ApplyQuerschnittToAll"); }
    void ApplyBauartToAll(CRohr&) override { aufrufe.push_back("ApplyBauartToAll"); }
    void CopySchornToGroup(CRohr&) override { aufrufe.push_back("CopySchornToGroup"); }
    void CopyVerbToGroup(CRohr&) override { aufrufe.push_back("CopyVerbToGroup"); }
    // IKopfDokument.
    double FindMinTiob(int) const override { return minTiob; }
    IKopfWaerme* GetErsteWaerme() const override { return waerme; }
    IKopfSauger* GetSauger() const override { return sauger; }
    bool IsNebenluftAktiv() const override { return nebenluft; }
    // The index counts from 0. Negative and too large values give nullptr instead of reading
    // outside the list.
    CRohr* GetVerb(int i) const override {
        return i >= 0 && i < static_cast<int>(verbs.size()) ? verbs[static_cast<std::size_t>(i)] : nullptr;
    }
    CRohr* GetSchorn(int i) const override {
        return i >= 0 && i < static_cast<int>(schorne.size()) ? schorne[static_cast<std::size_t>(i)] : nullptr;
    }

    int schornAnzahl = 0;  // 0: the size of schorne
    int verbAnzahl = 0;    // 0: the size of verbs
    CModul* baum = nullptr;
    int startIndex = 0;
    bool bauartGeaendert = false;
    bool querschnittGeaendert = false;
    // One list for all operations, in the order of the calls, so a test can check the sequence as
    // well as the presence.
    std::vector<std::string> aufrufe;
    int geaendert = 0;
    double minTiob = CErgebnis::kKeineTirb;
    IKopfWaerme* waerme = nullptr;
    IKopfSauger* sauger = nullptr;
    bool nebenluft = false;
    // Plain pointers without ownership: the test keeps the sections alive for as long as the
    // document may be asked for them.
    std::vector<CRohr*> verbs;
    std::vector<CRohr*> schorne;
};

// Construction types by name for the walls (the other lookups find nothing).
class FakeBauartNamen : public IWdwMaterialSource {
public:
    int FindMaterial(int, WdwMaterial&) override { return kWdwNichtGefunden; }
    std::vector<WdwKennwert> GetKennwerte(int) override { return {}; }
    int GoBauart(long, WdwBauart&) override { return kWdwNichtGefunden; }
    int FindBauartBySysNr(int, WdwBauart&) override { return kWdwNichtGefunden; }
    // Compares the whole name, including upper and lower case. A miss leaves out untouched, and
    // the name is recorded before the search, so gesucht also holds names that were not found.
    int FindBauartByName(std::string_view name, WdwBauart& out) override {
        gesucht.emplace_back(name);
        const auto it = bauarten.find(std::string(name));
        if (it == bauarten.end()) return kWdwNichtGefunden;
        out = it->second;
        return kWdwGefunden;
    }
    int FindAussenweite(int, int, double, double, double&) override { return kWdwNichtGefunden; }

    std::map<std::string, WdwBauart> bauarten;
    std::vector<std::string> gesucht;
};

class AbschnittTest : public RohrRechenTest {
protected:
    void SetUp() override {
        RohrRechenTest::SetUp();
        // The basic data move from aufbau to struktur, the structure these sections ask. From here
        // on a test has to change them at struktur.
        struktur.grunddaten = std::move(aufbau.grunddaten);
        CSchorn::ForgetGrenzwerte();
        CVerb::ForgetGrenzwerte();
        CSKopf::ForgetGrenzwerte();
        // The table holds bare integers, so the pointer is turned into a CObject pointer first;
        // whoever reads the entry must convert it back to that same type.
        document.values[DocKey::kDocument] = reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&doc));
        document.values[DocKey::kStructure] =
            reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&struktur));
    }
    void TearDown() override {
        CSchorn::ForgetGrenzwerte();
        CVerb::ForgetGrenzwerte();
        CSKopf::ForgetGrenzwerte();
        // Removes an access that a test may have installed, so that it does not carry over into
        // the next one.
        SetKopfZuschlagZugriff(nullptr);
        // The base class comes last, in reverse order to SetUp.
        RohrRechenTest::TearDown();
    }

    // The section keeps a pointer to struktur. That holds because locals of a test body are
    // destroyed before the members of the fixture.
    std::unique_ptr<CSchorn> NeuerSchorn(int nummer = 1) {
        auto s = std::make_unique<CSchorn>();
        s->SetSettings(&struktur);
        s->m_nNummer = nummer;
        return s;
    }
    // i counts from 0 and j from 1: the defaults 0 and 1 appear in the output as BELEGUNG=1 POS=1.
    std::unique_ptr<CVerb> NeuesVerb(int i = 0, int j = 1) {
        auto v = std::make_unique<CVerb>();
        v->SetSettings(&struktur);
        v->m_nNummer = i;
        v->m_nSubNummer = j;
        return v;
    }

    FakeAbschnittAufbau struktur;
    FakeAbschnittDokument doc;
    RecordingPageFactory seiten;
    // Must stay behind seiten: members are destroyed in reverse order, so the guard lets go of the
    // factory before the factory ends.
    ScopedPageFactory seitenGuard{seiten};
};

}  // namespace kestrel::test
