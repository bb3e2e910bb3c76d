// Chimney head: construction, links, pages and tree, listing and print,
// the exported results, copy, comparison and the archive.

#include "components/flue/skopf/SKopf.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/ModulSeiten.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Cp1252.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kestrel {

// Turns the head's insulation data and stored results into export values, listing lines, edit
// pages and archive records. Construction reads the profile limits once per run and builds them
// into the attributes of the values. The edit pages work on copies; UpdateTreeStatus takes these
// back, marks the document modified where they differ and derives the status. Export, listing and
// archive all read the same result list, one record per step. The layer flag decides whether
// resistance and thickness come from the layers or from direct entry, so the functions that set a
// value directly also clear it.
KESTREL_IMPLEMENT_DYNCREATE(CSKopf, CModul, 1)

namespace {

// Document value 69: the installation room of single occupancy.
constexpr int kDocAufRaum = 69;
constexpr unsigned kTextJa = 252;
constexpr unsigned kTextNein = 253;

// Empty until ReadGrenzwerte fills it and again after ForgetGrenzwerte; the empty state is what
// triggers a read of the profile.
std::optional<CSKopf::Grenzen>& grenzen() {
    static std::optional<CSKopf::Grenzen> g;
    return g;
}

// The conversion to the IKopfZuschlag base may shift the pointer, as CSKopf has several bases, so
// it needs the complete class. A null head stays null.
IKopfZuschlag* zuschlagDesKopfes(CSKopf* head) { return head; }

// One call serves both directions, so Serialize states the field order only once and reading
// cannot drift from writing.
void io32(archive::CArchive& ar, std::int32_t& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}

void ioDouble(archive::CArchive& ar, double& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}

// Compares the last four characters without regard to case, so "a.spd" counts. The length test
// comes first because substr would otherwise start before the beginning of a shorter name.
bool istSpdDatei(const archive::CArchive& ar) {
    const std::string& name = ar.GetFileName();
    return name.size() >= 4 && text::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".SPD");
}

}  // namespace

// --- Construction ------------------------------------------------------------------------

const CSKopf::Grenzen& CSKopf::ReadGrenzwerte() {
    // Later calls return the cached limits. A changed profile takes effect only after
    // ForgetGrenzwerte, and then only for heads constructed afterwards, because each head builds
    // the limits into its attributes.
    if (!grenzen()) {
        const auto lies = [](std::string_view key, std::string_view fallback) {
            // The fallback text applies inside GetProfileString. atof itself yields 0.0 for text
            // that does not begin with a number.
            return std::atof(CKestrelApp::GetProfileString(kClassKey, key, fallback).c_str());
        };
        Grenzen g;
        g.wdwMax = lies("Wdw", "10");
        g.dickeMin = lies("Dicke_min", "0.001");
        g.dickeMax = lies("Dicke_max", "0.5");
        g.dickeEinheit = CQMTBase::LoadUnitSetting(kClassKey, kIdDicke, "1280 # 0x0500");
        // Stored as the last step, so an exception while reading leaves the cache empty and the
        // next call starts afresh.
        grenzen() = g;
    }
    return *grenzen();
}

// Ends the life of the cached object: a reference obtained from ReadGrenzwerte must not be used
// after this call.
void CSKopf::ForgetGrenzwerte() { grenzen().reset(); }

CSKopf::CSKopf() {
    SetItemAttributes();
    m_dWdw.SetValue(0.1);
    m_dDicke.SetValue(0.05);
    m_Zustand.Init();
    // The sections ask the head for its insulation through this conversion.
    SetKopfZuschlagZugriff(&zuschlagDesKopfes);
}

// Resistance and creditable resistance share the range 0 to wdwMax, so a value passed on by
// UebernimmWiderstand keeps to the range of its target. The last two items start in the result
// state because the calculation sets them, not the user.
void CSKopf::SetItemAttributes() {
    using namespace WerteCaps;
    using namespace WerteKind;
    const Grenzen& g = ReadGrenzwerte();
    m_nDaemmungsArt.SetAttributes(kIdDaemmung, 0, 40, kHelp, kInteger, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    // The resistance takes the range text of every thermal resistance of the program.
    m_dWdw.SetAttributes(kIdWdw, 0, 150, kHelp | kPresets | kProposal, kUnsignedDecimal, Unit::m2K_W, Unit::m2K_W, 0,
                         kStateUser, 67, 0.0, g.wdwMax, 0);
    // The profile chooses the unit of the thickness, but the limits are in metres: the defaults
    // allow 0.001 to 0.5, that is 1 mm to 500 mm.
    m_dDicke.SetAttributes(kIdDicke, 0, 74, kHelp | kUnit, kUnsignedDecimal, g.dickeEinheit, Unit::m, 0, kStateUser,
                           1106, g.dickeMin, g.dickeMax, 0);
    m_dWdwAnrechenbar.SetAttributes(kIdWdwAnrechenbar, 0, 40, kHelp, kUnsignedDecimal, Unit::m2K_W, Unit::m2K_W, 0,
                                    kStateUser, 0, 0.0, g.wdwMax, 0);
    m_dAlphaAussen.SetAttributes(0, 0, 40, kHelp, kUnsignedDecimal, 0, 0, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_dDurchmesserAussen.SetAttributes(0, 0, 40, kHelp, kUnsignedDecimal, Unit::m, Unit::m, 0, kStateResult, 0, 0.0,
                                       0.0, 0);
}

// --- Links ---------------------------------------------------------------------------------

const IAufBauEWerte* CSKopf::AufBau() const { return m_pAufBau ? m_pAufBau : AktiveAufBauE(); }

// The three pointers describe one object and must change together, so the structure is set only
// through here. A null structure clears all three.
void CSKopf::SetAufBau(const IAufBauEWerte* structure) {
    m_pAufBau = structure;
    m_pAufBauRohr = dynamic_cast<const IAufBauERohr*>(structure);
    m_pAufBauAbschnitt = dynamic_cast<const IAufBauEAbschnitt*>(structure);
}

// The active document's structure is asked only when no link is set. A linked structure that lacks
// this interface gives null and does not fall back, so callers have to test the result.
const IAufBauERohr* CSKopf::AufBauRohr() const {
    return m_pAufBau ? m_pAufBauRohr : dynamic_cast<const IAufBauERohr*>(AufBau());
}

const IAufBauEAbschnitt* CSKopf::AufBauAbschnitt() const {
    return m_pAufBau ? m_pAufBauAbschnitt : dynamic_cast<const IAufBauEAbschnitt*>(AufBau());
}

IKopfAufstellraum* CSKopf::AufRaum() const {
    // An explicit link wins. The fallback is looked up on each call and not stored, so it follows
    // a change of the active document; an object without the interface gives null.
    if (m_pAufRaum) return m_pAufRaum;
    return dynamic_cast<IKopfAufstellraum*>(CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(kDocAufRaum));
}

IKopfDokument* CSKopf::Dokument() const {
    if (m_pDokument) return m_pDokument;
    return dynamic_cast<IKopfDokument*>(CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kDocument));
}

std::string CSKopf::GetBezeichnung() { return LoadString(1084); }  // "Mündung"

void CSKopf::RemoveStep(int step) {
    // A negative step names no single record and is ignored here, whereas IsEndlich takes it to
    // mean all records.
    if (step < 0) return;
    m_Ergebnisse.RemoveStep(step);
}

// Step 2 checks only record 2, a negative step checks the whole list. Empty slots are skipped, and
// a step without a record counts as finite, so true does not prove that a result exists.
bool CSKopf::IsEndlich(int step) const {
    for (int i = 0; i < m_Ergebnisse.GetSize(); ++i) {
        if (step >= 0 && i != step) continue;
        const CErgebnis* r = m_Ergebnisse.GetAt(i);
        if (!r) continue;
        for (const double v : {r->m_dPz, r->m_dPze, r->m_dPB, r->m_dTiob, r->m_dTob, r->m_dTg, r->m_dWm})
            if (!std::isfinite(v)) return false;
    }
    return true;
}

// An index outside the seven selections reads as -1, the same answer as an unset selection;
// SetAuswahl ignores such an index.
int CSKopf::GetAuswahl(int index) const {
    return index >= 0 && index < kAuswahlen ? m_nAuswahl[static_cast<std::size_t>(index)] : -1;
}

void CSKopf::SetAuswahl(int index, int step) {
    if (index >= 0 && index < kAuswahlen) m_nAuswahl[static_cast<std::size_t>(index)] = step;
}

// --- Exported results --------------------------------------------------------------------

int CSKopf::ErgebnisWert(ErgebnisCursor& cursor, std::string& value, std::string& key) const {
    // The first call fixes both record indexes for the whole enumeration, so every run needs a
    // fresh cursor and the result list must stay unchanged until it ends.
    if (!cursor.started) {
        cursor.started = true;
        cursor.counter = 0;
        // A negative main index becomes 0, the first record. The part-load index keeps its
        // negative value, which later means that there is none.
        cursor.main = std::max(0, m_Ergebnisse.GetMainErgebnisIndex());
        cursor.teillast = m_Ergebnisse.GetTeillastErgebnisIndex();
    }
    const auto record = [this](int index) -> const CErgebnis* {
        return index >= 0 && index < m_Ergebnisse.GetSize() ? m_Ergebnisse.GetAt(index) : nullptr;
    };
    const CErgebnis* main = record(cursor.main);
    // With no main record the enumeration ends at once and leaves key and value untouched.
    if (!main) return 0;
    const CErgebnis* teil = record(cursor.teillast);
    // Without a part-load record the "_tl" keys repeat the main values, so the set of exported
    // keys stays the same.
    const CErgebnis& tl = teil ? *teil : *main;
    const IAufBauERohr* aufbau = AufBauRohr();
    // In overpressure operation the exported Pz and Pze change sign: a stored -12.5 goes out as
    // 12.5.
    const double vorzeichen = aufbau && aufbau->IsUeberdruck() ? -1.0 : 1.0;

    // The verdicts come from the condition flags of the calculation, never
    // from texts a listing may or may not have written.
    const auto ja = [](bool erfuellt) { return LoadString(erfuellt ? kTextJa : kTextNein); };
    const auto druck = [](const CErgebnis& r) {
        // The pressure verdict needs all three conditions; a failure in the installation room or
        // in the cold set alone turns it to no. Temperature has its own verdict.
        return r.m_bBedingung[CErgebnis::kBedingungDruck] && r.m_bBedingung[CErgebnis::kBedingungAufstellraum] &&
               r.m_bBedingung[CErgebnis::kBedingungKalt];
    };
    const auto temperatur = [](const CErgebnis& r) { return r.m_bBedingung[CErgebnis::kBedingungTemperatur] != 0; };
    // The part-load verdict is appended only when such a record exists: main fulfilled and part
    // load failed gives the yes text, a tab, "/ " and the no text.
    const auto urteil = [teil](std::string text, const std::string& teilText) {
        if (teil) text += "\t/ " + teilText;
        return text;
    };

    struct Eintrag {
        std::string_view key;
        std::string value;
    };
    const int n = cursor.counter;
    std::optional<Eintrag> e;
    // The counter selects the key, so the case numbers are the export order and must run without a
    // gap: a missing number would reach the default branch and end the export early.
    switch (n) {
        case 0: e = Eintrag{"Pz", ZahlText(vorzeichen * main->m_dPz, 100.0)}; break;
        case 1: e = Eintrag{"Pze", ZahlText(vorzeichen * main->m_dPze, 100.0)}; break;
        case 2: e = Eintrag{"Tiob", ZahlText(main->m_dTiob, 10.0)}; break;
        case 3: e = Eintrag{"Tob", ZahlText(main->m_dTob, 10.0)}; break;
        case 4: e = Eintrag{"Tg", ZahlText(main->m_dTg, 10.0)}; break;
        case 5: e = Eintrag{"Wm", ZahlText(main->m_dWm, 100.0)}; break;
        case 6: e = Eintrag{"Wo", ZahlText(main->m_dWo, 100.0)}; break;
        case 7: e = Eintrag{"Pzmin", ZahlText(main->m_dPzmin, 100.0)}; break;
        case 8: e = Eintrag{"HzuD", ZahlText(main->m_dHzuD, 10.0)}; break;
        case 9: e = Eintrag{"HzuDmax", ZahlText(main->m_dHzuDmax, 10.0)}; break;
        case 10: e = Eintrag{"Pz_tl", ZahlText(vorzeichen * tl.m_dPz, 100.0)}; break;
        case 11: e = Eintrag{"Pze_tl", ZahlText(vorzeichen * tl.m_dPze, 100.0)}; break;
        case 12: e = Eintrag{"Tiob_tl", ZahlText(tl.m_dTiob, 10.0)}; break;
        case 13: e = Eintrag{"Tob_tl", ZahlText(tl.m_dTob, 10.0)}; break;
        case 14: e = Eintrag{"Tg_tl", ZahlText(tl.m_dTg, 10.0)}; break;
        case 15: e = Eintrag{"Wm_tl", ZahlText(tl.m_dWm, 100.0)}; break;
        case 16: e = Eintrag{"Wo_tl", ZahlText(tl.m_dWo, 100.0)}; break;
        case 17:
            e = Eintrag{"Fkt_p", urteil(ja(druck(*main)), ja(druck(tl)))};
            break;
        case 18: e = Eintrag{"Fkt_t", urteil(ja(temperatur(*main)), ja(temperatur(tl)))}; break;
        case 19:
            // This key and the next two pass on verdict texts stored in the record, not condition
            // flags, so they show what was last written there.
            e = Eintrag{"Fkt_pmin",
                        urteil(main->m_strErfuellt[CErgebnis::kTextPzmin], tl.m_strErfuellt[CErgebnis::kTextPzmin])};
            break;
        case 20:
            e = Eintrag{"Fkt_hzud", urteil(main->m_strErfuellt[CErgebnis::kTextSchlankheit],
                                           tl.m_strErfuellt[CErgebnis::kTextSchlankheit])};
            break;
        case 21:
            e = Eintrag{"Fkt_w", urteil(main->m_strErfuellt[CErgebnis::kTextGeschwindigkeit],
                                        tl.m_strErfuellt[CErgebnis::kTextGeschwindigkeit])};
            break;
        // The counter is not advanced here, so further calls with the same cursor also return 0.
        default: return 0;
    }
    key = std::string(e->key);
    value = std::move(e->value);
    ++cursor.counter;
    return 1;
}

// --- Listing and print -------------------------------------------------------------------------

void CSKopf::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    // Raised once per head; all lines added below carry this same number as their group.
    ++counter;
    const int group = counter;
    const auto add = [&](int kind) -> CAusgabeZeile& {
        return AddAusgabeZeile(lines, group, m_nNummer, m_nSubNummer, kind);
    };
    const auto text = [&](std::string label, int kind) {
        add(kind).m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
    };
    const auto wert = [&](std::string label, double value, std::string unit) {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
        int column = 0;
        SetAusgabeWert(line, column, value);
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
    };
    const IAufBauERohr* aufbau = AufBauRohr();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();

    text(LoadString(10274), CAusgabeZeile::kInfoZeile);  // "Mündung"
    for (const auto& r : m_Ergebnisse.m_Ergebnisse) {
        if (!r) continue;
        text(LoadString(10275) + " " + r->m_strBetriebsfall, CAusgabeZeile::kUnterUeberschrift);  // "Temperatur"
        text({}, CAusgabeZeile::kLeerZeile);
        // The head holds a single outer coefficient, so each case block shows the same value,
        // while k and the temperatures come from the record of the case.
        wert(LoadString(10276), m_dAlphaAussen.GetValue(), "W/(m²*K)");
        wert(LoadString(10277), r->m_dK, "W/(m²*K)");
        wert("Umgebungslufttemperatur", r->m_dTuo, "°C");
        wert(LoadString(10278), r->m_dTiob, "°C");
        wert(LoadString(10279), r->m_dTg, "°C");
        text(LoadString(10280), CAusgabeZeile::kUnterUeberschrift);  // "Drücke"
        text({}, CAusgabeZeile::kLeerZeile);
        // Overpressure uses other labels and the opposite sign for Pz and Pze, so a stored -15 Pa
        // is listed as 15 Pa. PB keeps its sign in both modes.
        if (ueberdruck) {
            wert(LoadString(10282), -r->m_dPz, "Pa");
            wert(LoadString(10284), -r->m_dPze, "Pa");
        } else {
            wert(LoadString(10281), r->m_dPz, "Pa");
            wert(LoadString(10283), r->m_dPze, "Pa");
        }
        wert(LoadString(10003), r->m_dPB, "Pa");  // "notwendiger Förderdruck Zuluft"
    }
}

void CSKopf::PrintAll(AusgabeZeilen& lines, int& counter, int flag) {
    // The branch and then the preceding module print first, so the lines of the head, the root of
    // the tree, come last.
    if (m_pZweig) m_pZweig->PrintAll(lines, counter, flag);
    if (m_pVor) m_pVor->PrintAll(lines, counter, flag);
    // Counted even when the head prints nothing, so the numbering after it does not depend on the
    // kind of insulation.
    ++counter;
    const int art = m_nDaemmungsArt.GetValue();
    if (art == KopfDaemmung::kKeine) return;
    const auto add = [&](int kind) -> CAusgabeZeile& {
        return AddAusgabeZeile(lines, counter, m_nNummer, m_nSubNummer, kind);
    };
    add(CAusgabeZeile::kWertZeile).m_Spalte[0] = LoadString(10842);  // "Verkleidung im Freien"
    // Cladding is described by its text alone; thickness, resistance and layers are listed only
    // for the two insulation kinds.
    if (art == KopfDaemmung::kVerkleidung) {
        add(CAusgabeZeile::kUnterUeberschrift).m_Spalte[0] = LoadString(10843);
        return;
    }
    {
        CAusgabeZeile& line = add(CAusgabeZeile::kInfoZeile);
        line.m_Spalte[0] = LoadString(10350);                                           // "Zusätzliche Wärmedämmung"
        line.m_Spalte[1] = LoadString(art == KopfDaemmung::kImFreien ? 10351 : 10352);  // "Im Freien" ...
    }
    {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[0] = LoadString(10353);  // "Dicke Wärmedämmung"
        line.m_Spalte[1] = m_dDicke.GetText(false);
        line.m_Spalte[2] = std::string(m_dDicke.GetUnitName());
    }
    {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[0] = LoadString(10354);  // "anrechenbarer Wärme.widerstand"
        line.m_Spalte[1] = m_dWdwAnrechenbar.GetText(false);
        line.m_Spalte[2] = std::string(m_dWdwAnrechenbar.GetUnitName());
    }
    // The layer table belongs only to values derived from layers; directly entered values end the
    // print here.
    if (!m_bSchichten) return;
    {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[0] = LoadString(10176);                                                     // "SCHICHTENAUFBAU"
        line.m_Spalte[1] = LoadString(10177);                                                     // "WLZ   "
        line.m_Spalte[2] = LoadString(10178);                                                     // "WDW   "
        line.m_Spalte[3] = LoadString(10355) + " [" + std::string(m_dDicke.GetUnitName()) + "]";  // "d"
    }
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        const SCHICHT& s = m_Wdw.Schicht(i);
        // Written as a negated comparison so that a NaN thickness is skipped together with zero
        // and negative ones.
        if (!(s.m_dDicke.GetValue() > 0.0)) continue;
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[0] = s.m_strName.GetValue();
        // A layer is given either by conductivity or by resistance. Only the matching column is
        // filled and the other stays empty.
        if (s.m_bLambda) line.m_Spalte[1] = s.m_dLambda.GetText(false);
        else line.m_Spalte[2] = s.m_dWdw.GetText(false);
        line.m_Spalte[3] = s.m_dDicke.GetText(false);
    }
}

// --- Pages and tree ------------------------------------------------------------------------

void CSKopf::CreatePages(PageList& pages) {
    // UpdateTreeStatus finds the pages by position, outlet at 0 and head at 1, so the order of the
    // two blocks must stay.
    auto muendung = std::make_unique<CMuendung>(m_Muendung);
    const PageRequest outlet("CDlgMuendung", 488, muendung.get(), MuendungSeite{muendung.get(), m_pVor});
    // The page holds raw pointers to the copy. Moving the unique_ptr does not move the object, and
    // PageWithCopy keeps both together, so the pointers stay valid while the page exists.
    if (std::unique_ptr<IPage> page = CreatePage(outlet))
        pages.push_back(std::make_unique<PageWithCopy<CMuendung>>(std::move(muendung), std::move(page)));

    // Built empty and then filled, because the copy constructor is deleted.
    auto kopf = std::make_unique<CSKopf>();
    kopf->CopyFrom(*this);
    if (std::unique_ptr<IPage> page = CreatePage(PageRequest("CDlgSKopf", 156, kopf.get(), SeiteVon<CSKopf>{kopf.get()})))
        pages.push_back(std::make_unique<PageWithCopy<CSKopf>>(std::move(kopf), std::move(page)));
}

int CSKopf::UpdateTreeStatus(const PageList& pages) {
    // Without a first page nothing is taken back and the status stays as it was.
    if (pages.empty() || !pages[0]) return m_nStatus;
    IKestrelDocWerte* doc = AktivesDokument();
    if (pages.size() >= 2 && pages[1])
        if (const auto* kopie = dynamic_cast<const CSKopf*>(pages[1]->Request().owner); kopie && kopie != this) {
            // Compared before CopyFrom, since afterwards the two would no longer differ and the
            // document would not be marked modified.
            if (kopie->IsDifferent(*this) && doc) doc->SetModifiedFlag(true);
            CopyFrom(*kopie);
        }
    // The outlet copy has to follow the head copy: CopyFrom above also brings the outlet data the
    // head copy was created with, which would overwrite the edits of the outlet page if the order
    // were reversed.
    if (const auto* muendung = dynamic_cast<const CMuendung*>(pages[0]->Request().owner);
        muendung && muendung != &m_Muendung) {
        if (muendung->IsDifferent(m_Muendung) && doc) doc->SetModifiedFlag(true);
        m_Muendung.CopyFrom(*muendung);
    }
    m_nStatus = kStatusValid;
    m_Muendung.SetStatus(kStatusValid);
    // Validate answers true when an item fails, so true leads to the faulty status.
    if (m_Muendung.Validate(nullptr, nullptr)) m_Muendung.SetStatus(kStatusFaulty);
    const int art = m_nDaemmungsArt.GetValue();
    // Resistance and thickness matter only for the two insulation kinds. With none or with
    // cladding, a value out of range does not make the head faulty.
    if ((art == KopfDaemmung::kImFreien || art == KopfDaemmung::kFreienKalt) && Validate(nullptr, nullptr))
        m_nStatus = kStatusFaulty;
    else m_nStatus = kStatusValid;
    // A faulty outlet makes the head faulty as well, even when its insulation is valid.
    if (m_Muendung.GetStatus() == kStatusFaulty) m_nStatus = kStatusFaulty;
    return m_nStatus;
}

std::optional<ModulBaumEintrag> CSKopf::GetTreeEntry(bool parentHasChild) const {
    if (parentHasChild) return std::nullopt;
    return ModulBaumEintrag{10350, m_nStatus, 1};  // "Zusätzliche Wärmedämmung"
}

// --- Copy, comparison, archive ----------------------------------------------------------------

void CSKopf::CopyFrom(const CSKopf& o) {
    // Copying onto itself would have the members copy from themselves, so it ends here. The
    // document link and the result selections are not copied; the target keeps its own.
    if (&o == this) return;
    m_nStatus = o.m_nStatus;
    m_nDaemmungsArt.CopyFrom(o.m_nDaemmungsArt);
    m_dWdw.CopyFrom(o.m_dWdw);
    m_dDicke.CopyFrom(o.m_dDicke);
    m_dWdwAnrechenbar.CopyFrom(o.m_dWdwAnrechenbar);
    m_dAlphaAussen.CopyFrom(o.m_dAlphaAussen);
    m_Wdw.CopyFrom(o.m_Wdw);
    m_bSchichten = o.m_bSchichten;
    m_dQuerschnitt = o.m_dQuerschnitt;
    m_nForm = o.m_nForm;
    m_pAufRaum = o.m_pAufRaum;
    // Goes through the setter so that the two derived interface pointers follow the new structure.
    SetAufBau(o.m_pAufBau);
    m_dReserve = o.m_dReserve;
    m_Muendung.CopyFrom(o.m_Muendung);
    m_Ergebnisse.CopyFrom(o.m_Ergebnisse);
}

// Compares data and status but neither results nor links, so a difference in results alone does
// not count. Values are compared exactly, which suits a copy that was either edited or left as it
// was.
bool CSKopf::IsEqual(const CSKopf& o) const {
    return m_dWdw.GetValue() == o.m_dWdw.GetValue() && m_dDicke.GetValue() == o.m_dDicke.GetValue() &&
           m_dWdwAnrechenbar.GetValue() == o.m_dWdwAnrechenbar.GetValue() &&
           m_dAlphaAussen.GetValue() == o.m_dAlphaAussen.GetValue() && m_dQuerschnitt == o.m_dQuerschnitt &&
           m_dReserve == o.m_dReserve && m_Muendung.IsEqual(o.m_Muendung) && m_Wdw.IsEqual(o.m_Wdw) &&
           m_nForm == o.m_nForm && m_bSchichten == o.m_bSchichten &&
           m_nDaemmungsArt.GetValue() == o.m_nDaemmungsArt.GetValue() && m_nStatus == o.m_nStatus;
}

void CSKopf::Serialize(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    // Storing follows the current version and loading the version of the file, so the same
    // conditions below select the fields in both directions. The order of the calls is the file
    // format.
    const int v = storing ? kCurrentFileVersion : FileVersion();

    m_nDaemmungsArt.Serialize(ar);
    for (CWDouble* item : {&m_dWdw, &m_dDicke, &m_dWdwAnrechenbar, &m_dAlphaAussen, &m_dDurchmesserAussen})
        item->Serialize(ar);
    m_Wdw.Serialize(ar);
    io32(ar, m_bSchichten);
    ioDouble(ar, m_dQuerschnitt);
    io32(ar, m_nForm);
    // Holds the last step, not a count: 2 means three records follow and -1 means none. On loading
    // it receives the file's value and controls the loop below.
    std::int32_t letzter = m_Ergebnisse.GetLastStep();
    io32(ar, letzter);
    std::int32_t status = m_nStatus;
    io32(ar, status);
    m_nStatus = status;
    ioDouble(ar, m_dReserve);

    // The file name decides the layout, so a file written with the .SPD ending must also be read
    // with it; otherwise the fields after this point shift. When the block is skipped on loading,
    // the selections keep their present values.
    if (!istSpdDatei(ar) && v > 4) {
        // Stored ahead of the multiple-occupancy record so that loading knows whether one follows.
        std::int32_t hatMF = m_Ergebnisse.GetErgebnisMF() ? 1 : 0;
        io32(ar, hatMF);
        // The stored order is 0, 1, 2, 3, 6, then the multiple-occupancy record, then 4 and 5.
        // Sorting it would make existing files unreadable.
        for (std::size_t i : {0u, 1u, 2u, 3u, 6u}) io32(ar, m_nAuswahl[i]);
        if (!storing) {
            // Deleted first so that a record already held by this head does not survive the
            // loading of a file that has none.
            m_Ergebnisse.DeleteErgebnisMF();
            if (hatMF == 1) m_Ergebnisse.CreateErgebnisMF();
        }
        if (CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF()) mf->Serialize(ar);
        // Files up to version 97 do not contain these two selections; loading one leaves them
        // unchanged.
        if (storing || v > 97)
            for (std::size_t i : {4u, 5u}) io32(ar, m_nAuswahl[i]);
    }

    if (storing) {
        for (int i = 0; i <= letzter; ++i) {
            // A missing record is written as a fresh one, so the file stays readable.
            CErgebnis leer;
            CErgebnis* r = i < m_Ergebnisse.GetSize() ? m_Ergebnisse.GetAt(i) : nullptr;
            (r ? *r : leer).Serialize(ar);
        }
    } else {
        // The loaded records replace the present ones; without this they would be appended behind
        // them and the step numbers would no longer match.
        m_Ergebnisse.m_Ergebnisse.clear();
        for (int i = 0; i <= letzter; ++i) {
            auto r = std::make_unique<CErgebnis>();
            r->Serialize(ar);
            m_Ergebnisse.m_Ergebnisse.push_back(std::move(r));
        }
        // Any value below -1 becomes -1, the mark for no step. The loop has read no record in that
        // case.
        m_Ergebnisse.SetLastStep(letzter < -1 ? -1 : letzter);
    }

    // Files before version 52 hold no outlet data, so loading resets it to the defaults and does
    // not keep what the head had before.
    if (v >= 52) m_Muendung.Serialize(ar);
    else if (!storing) m_Muendung.ResetDefaults();
}

// --- CQMTBase ----------------------------------------------------------------------------------

void CSKopf::SetDefault(CWerte& item) {
    if (&item == &m_dWdw) {
        // Only a value entered by the user is reset. One already in the result state stays,
        // together with its layer flag.
        if (m_dWdw.GetState() != kStateUser) return;
        m_dWdw.SetValue(0.1);
        m_dWdw.SetState(kStateResult);
        // Cleared because BestimmeZuschlag would otherwise recompute from the layers and replace
        // the default.
        m_bSchichten = 0;
        return;
    }
    m_Wdw.SetDefault(item);
}

void CSKopf::OnUnitChanged(CWerte& item) {
    // Of the head's own items only the thickness has its unit saved under the class key; changes
    // to other items go to the layers.
    if (&item == &m_dDicke) SaveUnitSetting(item);
    else m_Wdw.OnUnitChanged(item);
}

bool CSKopf::OnValueChanged(CWerte& item) {
    // A directly entered resistance takes precedence over the layers: both values become user
    // values and the flag goes off, or the next recalculation would overwrite the entry. Other
    // items, the thickness included, are passed to the layers.
    if (&item == &m_dWdw) {
        m_dWdw.SetState(kStateUser);
        m_dDicke.SetState(kStateUser);
        m_bSchichten = 0;
        return true;
    }
    return m_Wdw.OnValueChanged(item);
}

bool CSKopf::Validate(std::string* message, std::vector<int>* failedIds) {
    // The creditable resistance is not checked, although it has a range of its own.
    return ValidateItems({&m_dWdw, &m_dDicke}, message, failedIds);
}

}  // namespace kestrel
