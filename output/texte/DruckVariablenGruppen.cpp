/*
 * Turns one document into the named variables of a print job: the Define functions read project
 * data, system structure, results and profile settings, format each value as text and hand it to
 * the job with a name and an engine type. They keep no state between calls, so variables reach the
 * job in the order of the calls and of the lines within them. Results are only read here, so the
 * calculation has to come before DefineErgebnisVariablen.
 */
#include "output/texte/DruckVariablenGruppen.h"

#include "app/doc/KestrelDoc.h"
#include "app/start/StartValues.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Numeric.h"
#include "foundation/util/Paths.h"
#include "output/texte/DruckJob.h"
#include "output/texte/DruckVariablen.h"
#include "platform/text/Format.h"

#include <initializer_list>
#include <vector>

namespace kestrel {

namespace {

// Fixes the engine type for DefineVariable. It borrows the job by reference, so the job must
// outlive it; the methods can be const because they change the job, not the wrapper.
class Deklaration {
public:
    explicit Deklaration(IDruckJob& job) : m_Job(job) {}
    void text(std::string_view name, std::string_view content) const {
        m_Job.DefineVariable(name, content, DruckTyp::kText);
    }
    void ja(std::string_view name, bool on) const { m_Job.DefineVariable(name, on ? "1" : "0", DruckTyp::kBoolean); }
    void typ(std::string_view name, std::string_view content, unsigned type) const {
        m_Job.DefineVariable(name, content, type);
    }

private:
    IDruckJob& m_Job;
};

std::string oderStrich(std::string text) { return text.empty() ? "-" : text; }

std::string mitEinheit(const CWDouble& item) { return item.GetText(false) + " " + std::string(item.GetUnitName()); }

// Keeps the list's order and skips null entries and those that are no CRohr. The pointers still
// belong to the document and are valid only while its modules stay.
std::vector<CRohr*> abschnitte(const std::vector<std::unique_ptr<CModul>>& modules) {
    std::vector<CRohr*> out;
    for (const auto& m : modules)
        if (auto* r = dynamic_cast<CRohr*>(m.get())) out.push_back(r);
    return out;
}

// Every nonzero m_bSonderabschnitt counts as set. With aufsatz true this finds the first special
// section, with false the first ordinary one, and null if there is none.
CRohr* ersterSchornstein(CKestrelDoc& doc, bool aufsatz) {
    for (CRohr* r : abschnitte(doc.m_arrSchorn))
        if ((r->m_bSonderabschnitt != 0) == aufsatz) return r;
    return nullptr;
}

// The dash replaces only an empty layer name; the blank and GetZulassung follow in either case.
// With both texts empty the result is "- ".
std::string bauartText(const CRohr& r) {
    return oderStrich(r.m_Wdw.Schicht(0).m_strName.GetValue()) + " " + r.GetZulassung();
}

bool herstellerDrucken(std::string_view key) { return CKestrelApp::GetProfileInt("LuL", key, 1) != 0; }

// The prefix goes behind each slash but not before the first text: "A" and "B" with "2 x " give
// "A/2 x B". A caller who wants it there too must add it.
std::string joined(const std::vector<std::string>& texts, std::string_view before) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += "/" + std::string(before);
        out += texts[i];
    }
    return out;
}

}  // namespace

// The result is filled by position, so these four values must stay in the order in which
// DruckProjekt declares its fields.
DruckProjekt DruckProjektVon(const CKestrelDoc& doc) {
    const CProjekt& p = doc.m_Projekt;
    return {p.m_Nummer.GetValue(), p.m_Anrede.GetValue(), p.m_EAnsprech.GetValue(), p.m_Bearbeiter.GetValue()};
}

bool IsFunktionErfuellt(CKestrelDoc& doc) {
    CSKopf* kopf = doc.GetKopf();
    // Without this test an empty result list would pass the loop unseen and count as fulfilled.
    if (!kopf || kopf->GetErgebnisse().GetSize() == 0) return false;
    for (int i = 0; i < kopf->GetErgebnisse().GetSize(); ++i) {
        const CErgebnis* r = kopf->GetErgebnisse().GetAt(i);
        if (!r) return false;
        // A cold case is judged by its own condition alone, and its m_bGesamt is ignored. One
        // failing case settles the answer.
        const bool ok =
            r->HatBit(Betriebsfall::kKalt) ? r->m_bBedingung[CErgebnis::kBedingungKalt] != 0 : r->m_bGesamt != 0;
        if (!ok) return false;
    }
    return true;
}

// Declares the same variables whatever the document holds: branches only fill texts that start out
// empty, and the declaration follows outside them. New variables should keep to this pattern.
void DefineKopfVariablen(IDruckJob& job, CKestrelDoc& doc) {
    const Deklaration d(job);
    const std::string kopfdruck = CKestrelApp::GetProfileString("LuL", "Kopfdruck", "1");
    const std::string absenderdruck = CKestrelApp::GetProfileString("LuL", "Absenderdruck", "1");
    const AnwenderDaten& a = Anwender();
    const std::pair<const char*, const std::string*> anwender[] = {
        {"AnwName1", &a.name1}, {"AnwName2", &a.name2}, {"AnwName3", &a.name3}, {"AnwStr", &a.strasse},
        {"AnwPLZOrt", &a.plzOrt}, {"AnwTel", &a.tel},     {"AnwFax", &a.fax},     {"AnwHandy", &a.handy},
        {"eMail", &a.eMail},      {"WWW", &a.www},
    };
    for (const auto& [name, value] : anwender) d.text(name, *value);
    d.text("Version", kProgramVersion);

    // The gas supplier of the project's location; its logo goes to the job
    // as the file to load, never outside the data folder's JPG folder.
    std::string logo, lieferant;
    CDatenbank* db = GetDatenbank();
    // Without a database or an open table both texts stay empty. If GasLogoPfad yields no path,
    // only the logo is empty and the supplier is still printed.
    if (CPlzOrtTable* orte = db ? db->PlzOrt() : nullptr; orte && orte->IsOpen()) {
        std::string jpg;
        orte->GetJpgLieferById(doc.m_nOrtId, jpg, lieferant);
        if (const auto pfad = GasLogoPfad(GetDatabasePath(), jpg)) logo = pfad->string();
    }
    d.typ("GasLogo", logo, DruckTyp::kBitmap);
    d.text("GasLieferant", lieferant);

    const CProjekt& p = doc.m_Projekt;
    const DruckProjekt pr = DruckProjektVon(doc);
    d.text("PrNr", p.m_Nummer.GetValue());
    d.text("Bearbeiter", p.m_Bearbeiter.GetValue());
    d.text("Datum", p.m_Datum.GetValue());
    d.text("EmpName1", p.m_EName1.GetValue());
    d.text("EmpName2", p.m_EName2.GetValue());
    d.text("EmpAnsprech", EmpAnsprech(pr));
    d.text("EmpStr", p.m_EStrasse.GetValue());
    d.text("EmpTel", p.m_ETelefon.GetValue());
    d.text("EmpFax", p.m_EFax.GetValue());
    d.text("EmpTelFaxf", EmpTelFaxf(p.m_ETelefon.GetValue(), p.m_EFax.GetValue()));
    d.text("EmpEMail", p.m_EEmail.GetValue());
    d.text("EmpURL", p.m_EInternet.GetValue());
    d.text("EmpHandy", p.m_EHandy.GetValue());
    d.text("EmpPLZOrt", p.m_EPlz.GetValue() + " " + p.m_EOrt.GetValue());
    d.text("StoName1", p.m_SName1.GetValue());
    d.text("StoName2", p.m_SName2.GetValue());
    d.text("StoStr", p.m_SStrasse.GetValue());
    d.text("StoPLZOrt", p.m_SPlz.GetValue() + " " + p.m_SOrt.GetValue());
    d.typ("Kopfdruck", kopfdruck, DruckTyp::kBoolean);
    d.typ("Absenderdruck", absenderdruck, DruckTyp::kBoolean);
    // Works on a copy, because ReplacePlatzhalter changes its argument; the document keeps its
    // placeholders.
    std::string bemerkung = doc.m_Bemerkung.GetValue();
    ReplacePlatzhalter(bemerkung, pr);
    d.text("Bemerkung", bemerkung);

    const CAufBauE& s = doc.m_AufBau;
    const bool offen = s.m_ArtWrz.GetValue() == 1;
    d.ja("Flag_OffKam", offen);
    std::string label, wert;
    if (const CWaerme* w = doc.GetWaermeAt(0)) {
        if (offen) {
            label = LoadString(10362);
            wert = w->m_dFeuBr.GetText(false) + " x " + mitEinheit(w->m_dFeuH);
        } else {
            // Label and value are chosen separately from the same input kind: 10345 and 10585 go
            // with m_dVolVL, while kLeistung takes 10342 and m_dQnVL. A further kind needs a
            // decision in both places.
            const int eingabe = w->m_nVolumenEingabe;
            const unsigned id = eingabe == VolumenEingabe::kNormvolumen      ? 10345
                                : eingabe == VolumenEingabe::kBetriebsvolumen ? 10585
                                                                               : 10342;
            label = "- " + LoadString(id) + " :";
            wert = mitEinheit(eingabe == VolumenEingabe::kLeistung ? w->m_dQnVL : w->m_dVolVL);
        }
    }
    d.text("WrzGroesse", label);
    d.text("WrzGroesseE", wert);
    d.ja("PzminFlag", false);
    // Can turn false only with multiple occupancy, where a single heat generator whose
    // IsUnterdruck is 0 is enough. Otherwise the list is not looked at.
    bool normKonform = true;
    if (CWaerme::IsMehrfachbelegung())
        for (const auto& m : doc.m_arrWaerme)
            if (const auto* w = dynamic_cast<const CWaerme*>(m.get()); w && w->IsUnterdruck() == 0) normKonform = false;
    d.ja("NormKonform", normKonform);
    d.text("Anordnung", doc.FormatAnlagenText(1));
    d.text("Verlauf", doc.FormatAnlagenText(2));
    // The structure keeps no flue-gas-line flag of its own.
    d.ja("Abgasleitung", false);
    d.typ("AnordValue", s.m_Lage.GetText(false), DruckTyp::kNumerisch);
    d.typ("VerlaufValue", s.m_Anordnung.GetText(false), DruckTyp::kNumerisch);
    d.typ("Sanierung", s.m_Sanierung.GetText(false), DruckTyp::kBoolean);
    const int hose = s.m_Hosenstueck.GetValue();
    d.ja("HosenSt", hose != 0);
    d.text("HosenStOrt", hose == 0 ? "" : hose == 1 ? "im Verbindungsstück" : "im Schornstein");
    d.text("PrgModus", LoadString(RestrictiveCalcFlag() != 0 ? 1046 : 1047));
    d.ja("Aufsatz", s.m_Aufsatz.GetValue() != 0);

    // These stay empty without a special section; with one, an unknown or suppressed manufacturer
    // reads "-" instead.
    std::string aufsatzHerst, aufsatzBauart, aufsatzQuer;
    if (const CRohr* r = ersterSchornstein(doc, true)) {
        aufsatzHerst = herstellerDrucken("PrintHrstSchorn") ? oderStrich(r->GetHerstellerName()) : "-";
        aufsatzBauart = bauartText(*r);
        aufsatzQuer = QuerschnittText(*r);
    }
    d.text("AufSatzHerst", aufsatzHerst);
    d.text("AufSatzBauart", aufsatzBauart);
    d.text("AufSatzQuerS", aufsatzQuer);

    std::vector<std::string> verb;
    for (const CRohr* r : abschnitte(doc.m_arrVerb)) verb.push_back(QuerschnittText(*r));
    // With hose 1 the sections after the first get the factor: A and B give "A/2 x B".
    d.text("QuerVerb", verb.empty() ? "-" : joined(verb, hose == 1 ? "2 x " : ""));
    std::vector<std::string> schorn;
    for (const CRohr* r : abschnitte(doc.m_arrSchorn))
        if (!r->m_bSonderabschnitt) schorn.push_back(QuerschnittText(*r));
    // The position of the factor shows where the doubling starts. For sections A and B, hose 2
    // without the flag gives "A/ 2 x B", so the first stays single; hose 1, or hose 2 with the
    // flag, gives "2 x A/B", one factor for the whole line.
    std::string quer = joined(schorn, hose == 2 && !s.IsHosenstueckFlag() ? " 2 x " : "");
    if (hose == 1 || (hose == 2 && s.IsHosenstueckFlag())) quer = "2 x " + quer;
    d.text("QuerSchorn", quer);
    const bool sauger = doc.m_Sauger.m_nAus == 0;
    d.ja("MitSauger", sauger);
    d.ja("MitSauger18160", sauger && doc.m_Sauger.IsDin18160());
}

// The chimney side skips special sections, while the connecting side takes the first section in
// its list. The pointers are tested before use, so a missing section ends in a dash text.
void DefineAbschnittVariablen(IDruckJob& job, CKestrelDoc& doc) {
    const Deklaration d(job);
    const CRohr* s = ersterSchornstein(doc, false);
    d.text("S_Herst_1", s && herstellerDrucken("PrintHrstSchorn") ? oderStrich(s->GetHerstellerName()) : "-");
    d.text("S_Typ_1", s ? bauartText(*s) : "- ");
    const std::vector<CRohr*> verb = abschnitte(doc.m_arrVerb);
    const CRohr* v = verb.empty() ? nullptr : verb.front();
    d.text("V_Herst_1", v && herstellerDrucken("PrintHrstVerb") ? oderStrich(v->GetHerstellerName()) : "-");
    d.text("V_Typ_1", v ? bauartText(*v) : "-");
    for (const char* name : {"RaumLuft", "RaumLuftSeite1", "Sauger"}) d.ja(name, false);
}

void DefineErgebnisVariablen(CKestrelDoc& doc, IDruckJob& job) {
    const Deklaration d(job);
    d.ja("FunktionOK", IsFunktionErfuellt(doc));
    const CSKopf* kopf = doc.GetKopf();
    if (!kopf) return;
    // The cursor carries the position between calls, so it must stay outside the loop.
    // ErgebnisWert also supplies the variable names.
    ErgebnisCursor cursor;
    std::string value, key;
    while (kopf->ErgebnisWert(cursor, value, key)) d.text(key, value);

    // The layout's blocks of full and part load each show their own case's
    // condition lines and verdicts, as the result pane does: Pz - Pze and
    // Tiob - Tg on rounded values, and the flags of that case. Empty for a
    // case that was not calculated.
    const CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
    const auto record = [&ergebnisse](int index) -> const CErgebnis* {
        return index >= 0 && index < ergebnisse.GetSize() ? ergebnisse.GetAt(index) : nullptr;
    };
    const auto ja = [](bool erfuellt) { return LoadString(erfuellt ? 252 : 253); };
    struct Block {
        const CErgebnis* r;
        const char *pzPze, *tiobTg, *druck, *temperatur;
    };
    for (const Block& b : {Block{record(ergebnisse.GetMainErgebnisIndex()), "PzPze", "TiobTg", "Fkt_p_vl", "Fkt_t_vl"},
                           Block{record(ergebnisse.GetTeillastErgebnisIndex()), "PzPze_tl", "TiobTg_tl", "Fkt_p_tl",
                                 "Fkt_t_tl"}}) {
        if (!b.r) {
            for (const char* name : {b.pzPze, b.tiobTg, b.druck, b.temperatur}) d.text(name, "");
            continue;
        }
        const auto& f = b.r->m_bBedingung;
        // Both operands are rounded before the subtraction, so the difference agrees with the
        // rounded values. Rounded to whole numbers, for instance, 2.6 and 1.4 give 3 - 1 = 2,
        // though their exact difference 1.2 would give 1.
        d.text(b.pzPze, ZahlText(RoundTo(b.r->m_dPz, 100.0) - RoundTo(b.r->m_dPze, 100.0), 100.0));
        d.text(b.tiobTg, ZahlText(RoundTo(b.r->m_dTiob, 10.0) - RoundTo(b.r->m_dTg, 10.0), 10.0));
        // The pressure verdict needs three conditions at once, the temperature verdict one.
        // FunktionOK can still be false when both read yes, since it covers the other cases too.
        d.text(b.druck, ja(f[CErgebnis::kBedingungDruck] && f[CErgebnis::kBedingungAufstellraum] &&
                           f[CErgebnis::kBedingungKalt]));
        d.text(b.temperatur, ja(f[CErgebnis::kBedingungTemperatur] != 0));
    }
}

void DefineNlvVariablen(CKestrelDoc& doc, IDruckJob& job) {
    const Deklaration d(job);
    const CAufBauE& s = doc.m_AufBau;
    const CNebenLuft& n = doc.m_NebenLuft;
    const bool vorhanden = s.HatNebenluft();
    d.ja("NLV_vorhanden", vorhanden);
    const std::string& hersteller = n.m_Hersteller.GetValue();
    // A manufacturer equal to string 10696 is left out and the type stands alone.
    d.text("NLV_Hrst", hersteller == LoadString(10696) ? n.m_Typ.GetValue() : hersteller + " - " + n.m_Typ.GetValue());
    static constexpr const char* kNamen[] = {"NLV_Ort", "NLV_Grp",   "NLV_PLEr", "NLV_m",  "NLV_m_tl", "NLV_a0",
                                             "NLV_a0_tl", "NLV_T", "NLV_T_tl", "NLV_Tb", "NLV_Tb_tl"};
    // Every name is first declared empty, so the early return leaves none undeclared. With a
    // device they are declared again with values, which relies on the later declaration taking
    // effect; a name added below belongs in kNamen too.
    for (const char* name : kNamen) d.text(name, "");
    if (!vorhanden) return;
    const auto wert = [](const CWDouble& item) { return NlvWertText(item); };
    d.text("NLV_Ort", LoadString(static_cast<unsigned>(254 + s.GetNebenluftOrt())));
    // Groups are stored from zero and printed from one: a stored 2 reads "3".
    d.text("NLV_Grp", text::Format("%ld", static_cast<long>(n.m_Gruppe.GetValue() + 1)));
    d.text("NLV_PLEr", wert(n.m_dEinstelldruck));
    // Full load fills the plain names, part load those with "_tl". The four values are new in each
    // pass, so none carries over.
    for (const bool voll : {true, false}) {
        CWDouble a0, m, t, tb;
        n.GetLastfallWerte(voll, a0, m, t, tb);
        const std::string tl = voll ? "" : "_tl";
        d.text("NLV_a0" + tl, wert(a0));
        d.text("NLV_m" + tl, wert(m));
        d.text("NLV_T" + tl, wert(t));
        d.text("NLV_Tb" + tl, wert(tb));
    }
}

void DefineWrzVariablen(CKestrelDoc& doc, IDruckJob& job) {
    const Deklaration d(job);
    // Only the generator at index 0 is declared, so the number is fixed: "Qn_%d" becomes "Qn_1".
    const auto name = [](const char* format) { return text::Format(format, 1); };
    const CWaerme* w = doc.GetWaermeAt(0);
    // The flags get an empty text here, not "0", unlike a generator whose flags are off. Both
    // branches must declare the same names.
    if (!w) {
        // Without a heat generator every text is empty and the three names read "-".
        for (const char* f : {"Teillast_%d", "Flag_VOL_%d", "Flag_Qf_%d", "Flag_O2_%d", "Flag_PWU_%d"})
            d.typ(name(f), "", DruckTyp::kBoolean);
        for (const char* f : {"Hersteller_%d", "Typ_%d", "Baujahr_%d"}) d.text(name(f), "-");
        for (const char* f : {"Brennstoff_%d", "Feu_EinH_%d", "Qn_%d", "Q_EinH_%d"}) d.text(name(f), "");
        for (const char* n : {"FeuerOeff", "WrzBezArt", "WrzWertArt"}) d.text(n, "");
        return;
    }
    const auto kompakt = [](const CWDouble& item) { return item.GetCompactText(false); };
    const auto einheit = [](const CWDouble& item) { return std::string(item.GetUnitName()); };
    d.ja(name("Teillast_%d"), w->m_TeillastErlaubt.GetValue() != 0);
    d.text(name("Hersteller_%d"), oderStrich(w->m_Hersteller.GetValue()));
    d.text(name("Typ_%d"), oderStrich(w->m_Typ.GetValue()));
    d.text(name("Baujahr_%d"), oderStrich(w->m_Baujahr.GetValue()));
    d.text(name("Brennstoff_%d"), w->GetBrennstoffText());
    const std::string oeffnung = kompakt(w->m_dFeuBr) + " x " + kompakt(w->m_dFeuH);
    d.text("FeuerOeff", oeffnung);
    d.text(name("Feu_EinH_%d"), einheit(w->m_dFeuH));
    d.text(name("Qn_%d"), kompakt(w->m_dQnTL));
    d.text(name("Q_EinH_%d"), einheit(w->m_dQfTL));
    d.ja(name("Flag_VOL_%d"), w->m_nVolumenEingabe != 0);
    d.ja(name("Flag_Qf_%d"), w->m_nFeuerungEingabe != 0);
    d.ja(name("Flag_O2_%d"), w->m_nO2Eingabe != 0);
    d.ja(name("Flag_PWU_%d"), w->m_nUeberdruckEingabe != 0);
    std::string bez, wert;
    // The open case wins over the volume input. Unlike WrzGroesse this reads the TL fields, and
    // every nonzero m_nVolumenEingabe gets label 10345.
    if (doc.m_AufBau.m_ArtWrz.GetValue() == 1) {
        bez = LoadString(10362);
        wert = oeffnung + " " + einheit(w->m_dFeuBr);
    } else if (w->m_nVolumenEingabe != 0) {
        bez = LoadString(10345) + " :";
        wert = kompakt(w->m_dVolTL) + " " + einheit(w->m_dVolTL);
    } else {
        bez = LoadString(10342) + " :";
        wert = kompakt(w->m_dQnTL) + " " + einheit(w->m_dQnTL);
    }
    d.text("WrzBezArt", bez);
    d.text("WrzWertArt", wert);
}

// Needs no document: the sketches are declared by type without content, and FormArt comes from the
// profile, 0 by default.
void DefineSchlussVariablen(IDruckJob& job) {
    const Deklaration d(job);
    d.typ("SkizzeMETA", "", DruckTyp::kMetafile);
    d.typ("SkizzeBMP", "", DruckTyp::kBitmap);
    d.typ("FormArt", text::Format("%d", CKestrelApp::GetProfileInt("LuL", "Formular", 0)), DruckTyp::kNumerisch);
    d.text("FktNW", "0");
    d.typ("Bemerk", "1", DruckTyp::kBoolean);
}

}  // namespace kestrel
