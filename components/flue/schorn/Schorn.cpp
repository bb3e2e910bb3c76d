// Chimney section: construction, limits, checks, labels, product filters,
// the optimiser's insulation measure, the pressure walk of the subtree, the
// input pages and the acceptance of their edits.

#include "components/flue/schorn/Schorn.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/Abzweige.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/AbschnittAttribute.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/schorn/AbschnittHilfen.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CSchorn, CRohr, 1)

namespace {

constexpr unsigned kTextSenkrecht = 145;      // "Abgasanlage senkrecht"
constexpr unsigned kTextAufsatz = 1072;       // "Aufsatz"
constexpr unsigned kTextUeberstroem = 10946;  // "Überströmöffnung"
constexpr unsigned kTextSeitenverhaeltnis = 273;
constexpr unsigned kFrageQuerschnitt = 1061;
constexpr unsigned kFrageBauart = 1062;
constexpr int kMaterialDaemmung = 43;

// The cache of the limits, empty until the first section asks. As a local static it comes into
// being on first use and does not depend on the initialisation order of other globals.
std::optional<AbschnittGrenzen>& grenzen() {
    static std::optional<AbschnittGrenzen> g;
    return g;
}

constexpr AbschnittGrenzVorgaben kVorgaben{".01",  "999.0",  "0.0", "999.0",  "0.05",  "2.0",
                                           "10.0", "0.0001", "1.0", "0.0005", "0.005", "0.001"};

bool mehrfachbelegung() { return CBelegungsLauf::Mehrfachbelegung(); }

CRohr* alsRohr(CModul* m) { return dynamic_cast<CRohr*>(m); }

}  // namespace

// --- Construction -----------------------------------------------------------------

const AbschnittGrenzen& CSchorn::ReadGrenzwerte() {
    // Reads the profile on the first call only; later sections share the same values until
    // ForgetGrenzwerte empties the cache.
    if (!grenzen()) grenzen() = LeseAbschnittGrenzen("Schorn", kClassKey, kVorgaben);
    return *grenzen();
}

// Makes the next ReadGrenzwerte load the profile again. References handed out earlier become
// invalid here, and sections that already exist keep the limits they were given at construction.
void CSchorn::ForgetGrenzwerte() { grenzen().reset(); }

// Presets the roughness, the manufacturers and both shapes from the profile. The attributes go
// last, so the states given in the table hold for the values preset before.
CSchorn::CSchorn() {
    const AbschnittGrenzen& g = ReadGrenzwerte();
    m_dRauigkeit.SetValue(g.R_VOR);
    m_nHerstellerSystem = CKestrelApp::GetProfileInt("Global", "HerstellerSysS", 0);
    m_nHerstellerSystemAussen = CKestrelApp::GetProfileInt("Global", "HerstellerSysS_S", 0);
    m_nQForm.SetValue(CKestrelApp::GetProfileInt(kClassKey, "QFORM", 0));
    m_nQFormAussen.SetValue(CKestrelApp::GetProfileInt(kClassKey, "QFORM_S", 1));
    SetItemAttributes(g);
}

void CSchorn::SetItemAttributes(const AbschnittGrenzen& g) { SetzeAbschnittAttribute(*this, g, false); }

// --- Module operations ------------------------------------------------------------

int CSchorn::GetMasseTyp() {
    // Routing 3 falls in with routing 0 here and gives 1; only 1 and 2 give 9.
    const int routing = GetLuftFuehrung();
    return routing == 1 || routing == 2 ? 9 : 1;
}

// The transfer opening takes precedence over the top extension, and both return before a number
// could be added.
std::string CSchorn::GetBezeichnung() {
    if (m_bHatUeberstroem) return LoadString(kTextSenkrecht) + " (" + LoadString(kTextUeberstroem) + ")";
    if (m_bSonderabschnitt) return LoadString(kTextAufsatz);
    std::string text = LoadString(kTextSenkrecht);
    const IAbschnittDokument* doc = AktivesAbschnittDokument();
    const int anzahl = doc ? doc->GetSchornAnzahl() : 1;
    const IAufBauEAbschnitt* aufbau = AbschnittAufbau(*this);
    const bool zwei = aufbau && aufbau->IsZweiAbschnitte();
    // The number appears once there are several sections, except for exactly two under the
    // two-section option. With three sections the second ends in " (2)"; with two and the option
    // set neither has a number.
    if (anzahl >= 2 && !(anzahl == 2 && zwei)) text += text::Format(" (%d)", m_nNummer);
    return text;
}

void CSchorn::GetZuflussWert(double* value, int* count, int step) {
    // Only a CAbzweige directly before this section supplies an inflow; otherwise value and count
    // stay as the caller set them.
    if (!m_pVor || !IsKindOfName(*m_pVor, "CAbzweige")) return;
    m_pVor->GetZuflussWert(value, count, step);
    // A step without a state takes nothing.
    if (CRechnen* st = Zustand(step, false); st && value) st->m_dPwLuft = *value;
}

// Computes this section first and then passes its state on to the neighbours as their input. A
// null from CalcDruecke ends the walk here, before any neighbour is visited or any sum is stored.
AbgasZustand* CSchorn::CalcDrueckeTeilbaum(AbgasZustand* state, int arg) {
    AbgasZustand* own = CalcDruecke(state, CurrentCaseCode(), CurrentStep(), arg);
    if (!own) return nullptr;
    // The predecessor is walked before the branch. If both answer, the sums taken over below are
    // those of the branch, while the ok flag combines both.
    for (CModul* next : {m_pVor, m_pZweig}) {
        if (!next) continue;
        const AbgasZustand* r = next->CalcDrueckeTeilbaum(own, arg);
        // A neighbour without a result is replaced by the section's own state, which turns the
        // three assignments below into no-ops.
        if (!r) r = own;
        own->m_nAllesOk &= r->m_nAllesOk;
        own->m_dPzeSumme = r->m_dPzeSumme;
        own->m_dPLuftSumme = r->m_dPLuftSumme;
    }
    // Without an incoming state the sums go to the set chosen by false.
    const bool set1 = state && state->m_bSatz1 != 0;
    // Stored only after the neighbours are done, because the sums in own are not final before
    // that.
    if (CRechnen* st = Zustand(m_nLetzterSchritt, set1)) {
        st->m_dPz = own->m_dPzSumme;
        st->m_dPze = own->m_dPzeSumme;
        st->m_dPzWert = own->m_dPLuftSumme;
    }
    return own;
}

// --- Operations of the pipe section ------------------------------------------------

void CSchorn::ApplyInsulationMeasure() {
    // Chooses an insulation thickness that fits the annular gap. Without a structure no shaft code
    // matches, so the section then takes the path that selects a construction by its thermal
    // resistance.
    const IAufBauERohr* aufbau = Aufbau();
    const auto code = [aufbau](std::uint32_t mask) { return aufbau && aufbau->MatchSchachtCode(mask); };
    const bool gegenstrom = code(0x130);
    if (!code(0x120) && !code(0x110) && !gegenstrom) {
        WaehleBauartNachWdw();
        return;
    }
    const double spalt = CalcRingspalt();
    double dicke = 0.0;
    // Under code 0x130 a wider gap is required for the same insulation. A gap of 0.06 m gives
    // 0.015 m there but 0.03 m under the other codes; a gap of 0.04 m gives nothing there and
    // still 0.03 m otherwise.
    if (gegenstrom) {
        if (spalt >= 0.08) dicke = 0.03;
        else if (spalt >= 0.05) dicke = 0.015;
    } else {
        if (spalt >= 0.03) dicke = 0.03;
        else if (spalt >= 0.015) dicke = 0.015;
    }
    // The gap is too narrow for either thickness, so the present insulation stays untouched.
    if (dicke == 0.0) return;
    // The item and the wall layer must agree: UpdateTreeStatus rebuilds m_dDicke2 from layers 1
    // and 2, so a thickness set only in the item would be lost there.
    m_dDicke2.SetValue(dicke);
    m_Wdw.SetLayerMaterial(1, kMaterialDaemmung, dicke);
}

// Sets up a top extension completely: height from the profile, cross-section from the section
// below, wall from a default construction, then a validation that decides the status.
void CSchorn::SetAufsatzHoehe() {
    const double h = StringToDouble(CKestrelApp::GetProfileString("Aufsatz", "Höhe", "0.5"));
    m_dWirksameHoehe.SetValue(h);
    m_dLaenge.SetValue(h);
    // The full height lies in the Freien zone, given both as a length and as 100 percent, so it
    // holds whichever form the zones are entered in.
    m_dLaengeFreien.SetValue(h);
    m_dAnteilFreien.SetValue(100.0);
    // The inner cross-section continues that of the pipe below. If the predecessor is missing or
    // is no CRohr, the extension keeps its own dimensions.
    if (const auto* unten = dynamic_cast<const CRohr*>(m_pVor)) {
        m_nQForm.SetValue(unten->m_nQForm.GetValue());
        m_dDurchmesser.SetValue(unten->m_dDurchmesser.GetValue());
        m_dWeite1.SetValue(unten->m_dWeite1.GetValue());
        m_dWeite2.SetValue(unten->m_dWeite2.GetValue());
        UpdateInnenGeometrie();
    }
    const IAufBauERohr* aufbau = Aufbau();
    // Overpressure decides first; the air routing only matters without it.
    const int kind = aufbau && aufbau->IsUeberdruck()
                         ? DefBauArt::kUeberdruck
                         : (GetLuftFuehrung() != 0 ? DefBauArt::kSchornsteinLuft : DefBauArt::kSchornstein);
    // Marks the four values as preset, so that none of them still counts as a user entry when the
    // default construction is loaded.
    for (CWerte* item : {static_cast<CWerte*>(&m_dRauigkeit), static_cast<CWerte*>(&m_dWdw),
                         static_cast<CWerte*>(&m_dWandstaerke), static_cast<CWerte*>(&m_nWdwGruppe)})
        item->SetState(kStatePreset);
    m_nWdwGruppe.SetValue(6);
    m_nWandModus.SetValue(1);
    // The three roughnesses travel through local variables, because the load receives plain
    // doubles; the items only get the result through the SetValue calls below.
    double r1 = m_dRauigkeit.GetValue(), r2 = m_dRauigkeitAussen.GetValue(), r3 = m_dRauigkeitSchacht.GetValue();
    m_Wdw.LoadFromBauartByName(GetDefBauArt(kind, false), 0, r1, r2, r3, 0);
    m_dRauigkeit.SetValue(r1);
    m_dRauigkeitAussen.SetValue(r2);
    m_dRauigkeitSchacht.SetValue(r3);
    // Validate returns true for an error, hence the order of the two results.
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
}

// Judges the record the construction table currently stands on; the caller moves the table.
// Without an open table nothing is suitable.
bool CSchorn::IsProductSuitable() {
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    if (!t || !t->IsOpen()) return false;
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();

    // A top extension is judged only by its own column and the two operating conditions, and if
    // both conditions apply it must meet both. The shaft columns are not consulted for it.
    if (m_bSonderabschnitt)
        return t->AUFSATZ.IsTrue() && (!feucht || t->FU.IsTrue()) && (!ueberdruck || t->PUE.IsTrue());

    const int routing = GetLuftFuehrung();
    // Without air routing the product must be usable as a chimney, otherwise as an inner pipe.
    const CBoolCol& rohr = routing == 0 ? t->SCHORN : t->EROHR;
    bool passt = rohr.IsTrue();
    // Wet operation is only asked about when there is no overpressure.
    if (ueberdruck) passt = passt && t->PUE.IsTrue();
    else if (feucht) passt = passt && t->FU.IsTrue();
    // The exclusion columns matter only with a shaft gap and an otherwise fitting product. If
    // SHFT_NH is not bound, no exclusion is applied.
    if (routing == 0 || !passt || !t->SHFT_NH.IsBound()) return passt;
    // A product that excludes this kind of gap is not offered.
    const CBoolCol* ausschluss = routing == 1   ? &t->SHFT_NH
                                 : routing == 2 ? &t->SHFT_GLH
                                 : routing == 3 ? &t->SHFT_GEH
                                                : nullptr;
    return !(ausschluss && ausschluss->IsTrue());
}

// Picks the title in order of precedence: top extension, trouser-piece variant, then the general
// title with or without a number.
void CSchorn::GetSectionTitle(std::string* out) {
    if (!out) return;
    out->clear();
    if (m_bSonderabschnitt) {
        *out = LoadString(10196);  // "Schornsteinaufsatz"
        return;
    }
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    if (m_pSettings && m_pSettings->GetHosenstueck() == 2) {
        const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
        // Only section 1 counts as lying before the trouser piece, and only while the flag is not
        // set; with the flag, section 1 takes the other text too.
        const bool vor = m_nNummer == 1 && !(a && a->IsHosenstueckFlag());
        *out = LoadString(ueberdruck ? (vor ? 247u : 248u) : (vor ? 249u : 250u));
        // An empty text in the string table falls through to the general title below.
        if (!out->empty()) return;
    }
    const std::string basis = LoadString(ueberdruck ? 10198u : 10197u);
    const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
    if (mehrfachbelegung() || (a && a->IsAbschnittOption())) *out = FormatString(10199, basis, m_nNummer);
    else *out = basis;
}

// Builds the filter expression for the product list: first the format for shaft, top extension,
// inner pipe or chimney, then the manufacturer number put into it. The variants with %ld expect a
// long, which is why the number is widened first.
void CSchorn::BuildProductFilter(std::string* out, bool shaft, int manufacturer, int secondManufacturer) {
    if (!out) return;
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    const int routing = GetLuftFuehrung();
    const long hersteller = manufacturer;
    std::string_view format;
    if (shaft)
        format =
            routing == 3 ? "HERSTELLER=%ld .and. (SCHACHT=.T. .or. LAS_HL=.T.)" : "HERSTELLER=%ld .and. SCHACHT=.T.";
    else if (m_bSonderabschnitt)
        format = ueberdruck ? "HERSTELLER=%ld .and. PUE=.T. .and. AUFSATZ=.T."
                 : feucht   ? "HERSTELLER=%ld .and. (FU=.T. .or. PUE=.T.) .and. AUFSATZ=.T."
                            : "HERSTELLER=%ld .and. AUFSATZ=.T.";
    else if (routing != 0)
        format = ueberdruck ? (routing == 3 ? "HERSTELLER=%ld .and. EROHR=.T. .and. PUE=.T. .and. LAS_HL=.F."
                                            : "HERSTELLER=%ld .and. EROHR=.T. .and. PUE=.T.")
                 : feucht   ? "HERSTELLER=%ld .and. EROHR=.T. .and. (FU=.T. .or. PUE=.T.)"
                            : "HERSTELLER=%ld .and. EROHR=.T.";
    else
        format = ueberdruck ? "HERSTELLER=%ld .and. SCHORN=.T. .and. PUE=.T."
                 : feucht   ? "HERSTELLER=%ld .and. SCHORN=.T. .and. (FU=.T. .or. PUE=.T.)"
                            : "HERSTELLER=%ld .and. SCHORN=.T.";
    *out = text::FormatV(format, {hersteller});
    // -1 means there is no second manufacturer. With 7 and 9, "HERSTELLER=7 .and. SCHACHT=.T."
    // becomes "(HERSTELLER=7 .or. HERSTELLER=9) .and. SCHACHT=.T.". This relies on the shaft
    // formats beginning with the manufacturer term and having no blank inside it.
    if (shaft && secondManufacturer != -1) {
        // Both manufacturers, then the rest of the expression after its first blank.
        const std::string rest = out->substr(out->find(' ') + 1);
        *out = text::Format("(HERSTELLER=%ld .or. HERSTELLER=%ld) %s", hersteller,
                            static_cast<long>(secondManufacturer), rest);
    }
}

// --- Pages and tree ----------------------------------------------------------------

bool CSchorn::HatVerbrennungsluftleitung() const {
    // Codes 0x2000 and 0x3000 suffice alone; 0x1000 counts only when GetVerbindungsstueck gives
    // -1. CreatePages, GetTreeEntries and Validate all ask here, so page, tree entry and check
    // appear together.
    const IAufBauERohr* aufbau = Aufbau();
    if (!aufbau) return false;
    if (aufbau->MatchSchachtCode(0x2000) || aufbau->MatchSchachtCode(0x3000)) return true;
    return aufbau->GetVerbindungsstueck() == -1 && aufbau->MatchSchachtCode(0x1000);
}

// Gives a new section the neighbour's data but keeps its own identity. Numbers, occupancy, inlet
// flag and routing are saved first because CopyFrom overwrites the whole section.
void CSchorn::UebernimmNachbarn(CRohr& copy, const CRohr& neighbour) {
    const int nummer = copy.m_nNummer;
    const int subNummer = copy.m_nSubNummer;
    const int belegung = copy.m_nBelegungsId;
    const std::int32_t eintritt = copy.m_bHatEintritt;
    const std::int32_t routing = copy.m_nLuftFuehrung;
    copy.CopyFrom(neighbour);
    copy.m_nNummer = nummer;
    copy.m_nSubNummer = subNummer;
    copy.m_nBelegungsId = belegung;
    copy.m_bHatEintritt = eintritt;
    copy.m_nLuftFuehrung = routing;
    copy.m_bSonderabschnitt = 0;

    // The copied resistances follow the neighbour's inlet. A section without an inlet of its own
    // must drop the branch entry, or it would count a branch it does not have.
    if (neighbour.m_bHatEintritt && !copy.m_bHatEintritt) copy.m_Zeta.RemoveEntriesOfType(ZetaTyp::kAbzweig);
    // The opposite case: this section has an inlet, but the copied list has no branch entry. The
    // status is set to not validated just for the call that adds the defaults, and then takes the
    // neighbour's value.
    if (copy.m_bHatEintritt && !copy.FindAbzweigZeta()) {
        copy.SetStatus(kStatusNotValidated);
        copy.SetDefaultWiderstand();
        copy.SetStatus(neighbour.GetStatus());
    }
    // A transfer opening that came with the copy stays only in a section numbered 0. Opening and
    // flag go together, since the flag alone controls the page and the tree entry.
    if (copy.m_nNummer != 0 && copy.GetUeberStroem()) {
        copy.DeleteUeberStroem();
        copy.m_bHatUeberstroem = 0;
    }
}

// Prepares a working copy with presets and then adds the pages, which edit the copy. This section
// itself stays unchanged until UpdateTreeStatus takes the copy over.
void CSchorn::CreatePages(PageList& pages) {
    IAbschnittDokument* doc = AktivesAbschnittDokument();
    if (doc) doc->SetCurrentSchorn(*this);

    auto kopie = std::make_unique<CSchorn>();
    kopie->CopyFrom(*this);
    kopie->SetSettings(GetSettings());
    CSchorn& copy = *kopie;
    // Only a section that was never validated gets presets from its surroundings; later calls must
    // not overwrite what was entered.
    const bool neu = m_nStatus == kStatusNotValidated;

    // The connecting piece below.
    CRohr* verb = alsRohr(GetVorModul(ModulKind::kVerb, -1, -1));
    // Looks first directly before this section, then one module further back, and last in the
    // branch.
    if (!verb && m_pVor) verb = alsRohr(m_pVor->GetVorModul(ModulKind::kVerb, -1, -1));
    if (!verb) verb = alsRohr(GetZweigModul(ModulKind::kVerb, -1, -1));
    if (verb) {
        // The suggested diameter is updated for old sections too; only the actual dimensions are
        // reserved for new ones.
        copy.m_dDurchmesserVorgabe = verb->m_dDurchmesser.GetValue();
        if (neu && copy.m_dDurchmesser.GetValue() == 0.0) {
            double d = copy.m_dDurchmesser.GetValue(), w1 = copy.m_dWeite1.GetValue(), w2 = copy.m_dWeite2.GetValue();
            double da = copy.m_dDurchmesserAussen.GetValue(), w1a = copy.m_dWeite1Aussen.GetValue(),
                   w2a = copy.m_dWeite2Aussen.GetValue();
            // Takes the six dimensions over only if the call succeeds, so a failed query leaves
            // the copy as it was.
            if (verb->GetAbmessungen(&d, &w1, &w2, nullptr, &da, &w1a, &w2a, nullptr)) {
                copy.m_dDurchmesser.SetValue(d);
                copy.m_dWeite1.SetValue(w1);
                copy.m_dWeite2.SetValue(w2);
                copy.m_dDurchmesserAussen.SetValue(da);
                copy.m_dWeite1Aussen.SetValue(w1a);
                copy.m_dWeite2Aussen.SetValue(w2a);
            }
        }
    }

    // The neighbouring chimney section.
    CRohr* nachbar = alsRohr(GetVorModul(ModulKind::kSchorn, -1, -1));
    if (!nachbar) nachbar = alsRohr(GetZweigModul(ModulKind::kSchorn, -1, -1));
    if (!nachbar && m_pVor) nachbar = alsRohr(m_pVor->GetZweigModul(ModulKind::kSchorn, -1, -1));
    // The neighbour serves as a template only if it is valid and has the same air routing, since
    // its shaft data would not fit another routing.
    if (nachbar && neu && !copy.m_bSonderabschnitt && nachbar->GetStatus() == kStatusValid &&
        nachbar->GetLuftFuehrung() == GetLuftFuehrung())
        UebernimmNachbarn(copy, *nachbar);

    // A trouser piece in the chimney: the legs carry half the flow each.
    const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
    const bool hosenFlag = a && a->IsHosenstueckFlag();
    if (m_pSettings && m_pSettings->GetHosenstueck() == 2) {
        const CRohr* quelle = nullptr;
        // Without the flag section 2 is the leg and the neighbouring section supplies the area;
        // with the flag section 1 is the leg and the connecting piece supplies it. This comes
        // after the neighbour's data, which would otherwise overwrite the leg diameter.
        if (m_nNummer == 2 && !hosenFlag && nachbar) quelle = nachbar;
        else if (m_nNummer == 1 && hosenFlag && verb) quelle = verb;
        if (quelle) {
            copy.m_dDurchmesserVorgabe = abschnitt::HosenDurchmesser(quelle->m_dFlaeche.GetValue());
            if (neu) copy.m_dDurchmesser.SetValue(copy.m_dDurchmesserVorgabe);
        }
    }

    // 1. Construction type: the first page owns the working copy.
    std::unique_ptr<IPage> erste =
        CreatePage(PageRequest("CDlgBauart", GetLuftFuehrung() != 0 ? 484 : 489, &copy, SeiteVon<CRohr>{&copy}));
    // Without the first page there is no owner for the copy, so it is destroyed and the list stays
    // as it was.
    if (!erste) return;
    // Moving the pointer does not move the section, so the reference copy stays valid for the
    // pages below. They point into this copy and need the first page alive.
    pages.push_back(std::make_unique<PageWithCopy<CSchorn>>(std::move(kopie), std::move(erste)));
    // A page that cannot be created is left out. The optional pages follow the three standard ones
    // because UpdateTreeStatus reads the copy from index 0 and the inlet kind from index 2.
    const auto add = [&pages](const PageRequest& request) {
        if (std::unique_ptr<IPage> page = CreatePage(request)) pages.push_back(std::move(page));
    };

    // 2. Geometry.
    add(PageRequest("CDlgGeomet_V", 506, &copy, SeiteVon<CSchorn>{&copy}));
    // Brings the default resistances into the copy before the resistance page receives its list.
    copy.SetDefaultWiderstand();

    // 3. Single resistances.
    {
        const IAufBauERohr* aufbau = Aufbau();
        const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
        ZetaSeite s{.zeta = &copy.m_Zeta,
                    .rohr = &copy,
                    .katalogart = ueberdruck ? 25 : 26,
                    .titelId = ueberdruck ? 179 : 175,
                    .eintritt = m_bHatEintritt != 0,
                    .offenerEintritt = true};
        s.eintrittsArt = copy.m_nEintrittsArt.GetValue();
        s.kennwert = GetBauartKennwert();
        // Construction number and diameter are handed over only when a manufacturer is chosen.
        if (m_nHerstellerSystem != 0) {
            s.bauart = GetBauartNr();
            s.durchmesser = m_dDurchmesser.GetValue();
        }
        PageRequest r("CDlgZeta", m_bHatEintritt ? 445 : 442, &copy.m_Zeta, s);
        r.title = std::string(kClassKey);
        add(r);
    }

    // 4. Combustion-air duct.
    if (HatVerbrennungsluftleitung() && !copy.m_bSonderabschnitt) {
        if (CVerbLuft* duct = copy.GetVerbLuft()) {
            duct->m_nBildNummer = 64;
            add(PageRequest("CDlgVLuftLeitung", 507, duct, LuftLeitungSeite{.leitung = duct, .seitenmodus = 64}));
        }
    }

    // 5. Exhaust-air valve.
    const IAufBauERohr* aufbau = Aufbau();
    // Sections count from 1, occupancies in GetBelegAbluft from 0: section 3 asks for index 2. The
    // comparison with OccupancyCount stands first so that a section beyond the occupancies does
    // not query the structure.
    if (mehrfachbelegung() && m_nNummer <= OccupancyCount() && aufbau && aufbau->IsAbgasAbluftAnlage() &&
        aufbau->GetBelegAbluft(m_nNummer - 1) != 0)
        add(PageRequest("CDlgAbluftventil", 400, &copy.AbluftVentil(), SeiteVon<CAbluftVentil>{&copy.AbluftVentil()}));

    // 6. Air-transfer opening.
    if (m_bHatUeberstroem)
        if (CUeberStroem* opening = copy.GetUeberStroem())
            add(PageRequest("CDlgUeberStroem", 1539, opening, SeiteVon<CUeberStroem>{opening}));
}

int CSchorn::UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children) {
    // The three standard pages are there, the first edits the working copy.
    if (pages.size() < 3 || !pages[0] || !pages[2]) return -1;
    // The copy belongs to the first page, so the page list must outlive this call.
    auto* copy = dynamic_cast<CSchorn*>(pages[0]->Request().owner);
    if (!copy) return -1;
    IAbschnittDokument* doc = AktivesAbschnittDokument();

    bool geaendert = false;
    bool bauart = false;
    bool querschnitt = false;
    // Both comparisons with the document must run before CopyFrom; afterwards section and copy
    // would be equal and no difference could be found.
    if (IstUngleich(*copy) || !GleicheZustaende(*copy)) {
        geaendert = true;
        if (doc) {
            bauart = doc->IsBauartChanged(*this, *copy);
            querschnitt = doc->IsQuerschnittChanged(*this, *copy);
        }
        if (IKestrelDocWerte* werte = AktivesDokument()) werte->SetModifiedFlag(true);
        CopyFrom(*copy);
        // The inlet kind comes from the page's result and is set after CopyFrom, which would
        // overwrite it. The present value serves as the default.
        m_nEintrittsArt.SetValue(static_cast<int>(pages[2]->Result("EintrittsArt", m_nEintrittsArt.GetValue())));
    }

    // The following steps run even without a change: the status starts as valid, derived values
    // are rebuilt, and Validate may then turn it to faulty.
    m_nStatus = kStatusValid;
    // Group 6 stands for a wall computed from its layers, which Wandschichten checks; wall mode 0
    // gives 5.
    m_nWdwGruppe.SetValue(m_nWandModus.GetValue() != 0 ? 6 : 5);
    const int routing = GetLuftFuehrung();
    if (routing != 0) {
        m_dDicke1.SetValue(m_Wdw.Schicht(0).m_dDicke.GetValue());
        // The shaft items are derived from the wall layers. Layers 1 and 2 form one thickness, so
        // 0.03 and 0.01 give 0.04; layer 4 is the shaft wall.
        m_dDicke2.SetValue(m_Wdw.Schicht(1).m_dDicke.GetValue() + m_Wdw.Schicht(2).m_dDicke.GetValue());
        m_dWandstaerkeAussen.SetValue(m_Wdw.Schicht(4).m_dDicke.GetValue());
    }
    UpdateInnenGeometrie();
    if (routing != 0) {
        // The current values go in as starting values, so a result the calculation leaves alone is
        // written back unchanged.
        QuerschnittWerte q{m_dFlaecheAussen.GetValue(), m_dUmfangAussenrohr.GetValue(), m_dDurchmesserAussen.GetValue(),
                           m_dUmfangUeberAussenwand.GetValue(), m_dDhUeberAussenwand.GetValue()};
        CrossSectionGeometry(m_dDurchmesserAussen.GetValue(), m_dWeite1Aussen.GetValue(), m_dWeite2Aussen.GetValue(),
                             m_dWandstaerkeAussen.GetValue(), m_nQFormAussen.GetValue(), q);
        m_dFlaecheAussen.SetValue(q.flaeche);
        m_dUmfangAussenrohr.SetValue(q.umfang);
        m_dDurchmesserAussen.SetValue(q.dh);
        m_dUmfangUeberAussenwand.SetValue(q.umfangAussen);
        m_dDhUeberAussenwand.SetValue(q.dhAussen);
        // Comes after the outer geometry, so that it finds the new shaft dimensions.
        SetLuftschicht();
    }
    if (Validate(nullptr, nullptr)) m_nStatus = kStatusFaulty;

    // Questions follow only an accepted change that passed validation, so faulty data is not
    // spread to other sections.
    if (m_nStatus != kStatusFaulty && geaendert && doc) {
        const int anzahl = doc->GetSchornAnzahl();
        const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
        const IAufBauERohr* aufbau = Aufbau();
        const auto frage = [](unsigned id) {
            return MessageBox(id, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
        };
        // The question stands last in the condition, so the box appears only when there is a
        // changed cross-section and another section to apply it to.
        if (RestrictiveCalcFlag() == 0 && querschnitt && anzahl > 1 && frage(kFrageQuerschnitt))
            doc->ApplyQuerschnittToAll(*this);
        const bool zwei = anzahl == 2 && a && a->IsZweiAbschnitte();
        const bool hoseImSchornstein = m_pSettings && m_pSettings->GetHosenstueck() == 2;
        const bool teilweise = aufbau && aufbau->MatchSchachtCode(0x200);
        // Construction is not offered for the other sections in a two-section system, with a
        // trouser piece in the chimney, under code 0x200 or for a top extension.
        if (!zwei && !hoseImSchornstein && !teilweise && anzahl > 1 && bauart && !copy->m_bSonderabschnitt &&
            frage(kFrageBauart))
            doc->ApplyBauartToAll(*this);
    }

    // An own duct gets its geometry from its own dimensions; without one, routing 3 recomputes the
    // air channel.
    if (HatVerbrennungsluftleitung() && GetVerbLuft()) abschnitt::LuftkanalGeometrie(*GetVerbLuft());
    else if (routing == 3) UpdateLuftKanal();

    // Comes after all derived values, so that the group receives the finished section.
    if (mehrfachbelegung() && doc) doc->CopySchornToGroup(*this);

    if (children) {
        for (ModulBaumEintrag& e : *children) {
            switch (e.data) {
                case kEintragGeometrie: e.image = m_nStatus; break;
                case kEintragWiderstaende: e.image = m_Zeta.GetStatus(); break;
                case 3:
                    if (routing == 3) {
                        m_ZetaLuft.CopyFrom(m_Zeta);
                        e.image = m_ZetaLuft.GetStatus();
                    } else if (GetVerbLuft()) {
                        e.image = GetVerbLuft()->GetStatus();
                    } else if (m_bHatUeberstroem && GetUeberStroem()) {
                        e.image = GetUeberStroem()->GetStatus();
                    }
                    break;
                case 4: e.image = AbluftVentil().GetStatus(); break;
                default: break;
            }
        }
    }
    return m_nStatus;
}

std::vector<ModulBaumEintrag> CSchorn::GetTreeEntries() const {
    std::vector<ModulBaumEintrag> entries{{10710, m_nStatus, kEintragGeometrie},
                                          {10648, m_Zeta.GetStatus(), kEintragWiderstaende}};
    int code = 3;
    if (HatVerbrennungsluftleitung() && !m_bSonderabschnitt)
        entries.push_back({10356, GetVerbLuft() ? GetVerbLuft()->GetStatus() : 0, code++});
    if (m_bHatUeberstroem) entries.push_back({10875, GetUeberStroem() ? GetUeberStroem()->GetStatus() : 0, code++});
    const IAufBauERohr* aufbau = Aufbau();
    if (mehrfachbelegung() && m_nNummer <= OccupancyCount() && aufbau && aufbau->IsAbgasAbluftAnlage() &&
        aufbau->GetBelegAbluft(m_nNummer - 1) != 0)
        entries.push_back({10677, AbluftVentil().GetStatus(), code++});
    return entries;
}

// --- CQMTBase ------------------------------------------------------------------------

bool CSchorn::KoppleEinheiten(CRohr& r, CWerte& item, std::string_view classKey) {
    // Each inner list is a set of items that share one shown unit. The groups must match the
    // controls passed to u in SetzeAbschnittAttribute, or items would separate again when the
    // stored units are next read.
    const std::vector<std::vector<CWerte*>> gruppen = {
        {&r.m_dLaenge, &r.m_dWirksameHoehe},
        {&r.m_dDurchmesser, &r.m_dWeite1, &r.m_dWeite2},
        {&r.m_dLaengeKalt, &r.m_dLaengeFreien, &r.m_dLaengeWarm},
        {&r.m_dDurchmesserAussen, &r.m_dWeite1Aussen, &r.m_dWeite2Aussen},
        {&r.m_dRauigkeit, &r.m_dRauigkeitAussen, &r.m_dRauigkeitSchacht},
    };
    for (const auto& gruppe : gruppen) {
        if (std::find(gruppe.begin(), gruppe.end(), &item) == gruppe.end()) continue;
        // The changed item is in the loop as well, so its own choice is stored along with the
        // others.
        for (CWerte* other : gruppe) {
            other->SetUnit(item.GetUnit());
            SaveUnitSetting(classKey, *other);
        }
        return true;
    }
    // The item belongs to no group; OnUnitChanged then hands it to the wall.
    return false;
}

void CSchorn::OnUnitChanged(CWerte& item) {
    if (!KoppleEinheiten(*this, item, kClassKey)) m_Wdw.OnUnitChanged(item);
}

// A changed length carries over to effective height, zones, remaining zone and duct, but leaves
// the user's own entries alone. Returns true when the change was handled here and otherwise leaves
// the item to CRohr.
bool CSchorn::OnValueChanged(CWerte& item) {
    if (&item == &m_dLaenge) {
        const double l = m_dLaenge.GetValue();
        // The effective height cannot exceed the length. If the length goes from 10 to 12, a
        // preset height becomes 12; a user's 9 stays 9 and only its limit moves.
        m_dWirksameHoehe.SetLimits(m_dWirksameHoehe.GetMin(), l);
        if (m_dWirksameHoehe.GetValue() == 0.0 || m_dWirksameHoehe.GetState() != kStateUser)
            m_dWirksameHoehe.SetValue(l);
        for (CWDouble* zone : {&m_dLaengeFreien, &m_dLaengeKalt})
            if (zone->GetState() != kStateUser) SetDefault(*zone);
        // Recalculates the form in which the zones are entered, lengths or percentages, since the
        // other form depends on it and on the length.
        const std::array<CWDouble*, 3> zonen =
            m_bZonenAlsLaengen ? std::array<CWDouble*, 3>{&m_dLaengeKalt, &m_dLaengeFreien, &m_dLaengeWarm}
                               : std::array<CWDouble*, 3>{&m_dAnteilKalt, &m_dAnteilFreien, &m_dAnteilWarm};
        for (CWDouble* zone : zonen) {
            // The state is kept across the recalculation, so a preset zone does not turn into a
            // user entry.
            const short state = zone->GetState();
            CRohr::WertGeaendert(*zone);
            zone->SetState(state);
        }
        m_dLaengeGesamt = l;
        BerechneRestbereich();
        // The duct follows the section's length unless the user entered one; with routing 3 it is
        // left alone.
        if (CVerbLuft* duct = GetVerbLuft(); duct && GetLuftFuehrung() != 3 && duct->m_Laenge.GetState() != kStateUser)
            duct->m_Laenge.SetValue(l);
        return true;
    }
    if (&item == &m_dWirksameHoehe || &item == &m_dLaengeUeberSchacht) {
        static_cast<CWDouble&>(item).SetState(kStateUser);
        return true;
    }
    return CRohr::WertGeaendert(item);
}

// Only informs the user and does not affect the result of Validate. Sides of 0.20 and 0.32 give
// 1.6 and bring the message, 0.20 and 0.28 give 1.4 and do not. Zero sides are left out before the
// division.
void CSchorn::PruefeSeitenverhaeltnis(const CRohr& r) {
    if (RestrictiveCalcFlag() != 1 || r.m_nQForm.GetValue() != QForm::kRechteck) return;
    const double w1 = r.m_dWeite1.GetValue();
    const double w2 = r.m_dWeite2.GetValue();
    if (w1 <= 0.0 || w2 <= 0.0) return;
    if (w1 / w2 > 1.5 || w2 / w1 > 1.5) MessageBox(kTextSeitenverhaeltnis, MsgButtons::Ok);
}

// Returns true if something failed, and runs on after a failure so that all messages are
// collected. Both pointers may be null. It is not a pure query: it resets the limit of the
// effective height and calls UebernimmAufstellraum.
bool CSchorn::Validate(std::string* message, std::vector<int>* failedIds) {
    abschnitt::Pruefung p;
    p.ids = failedIds;
    const int routing = GetLuftFuehrung();

    // 1., 2. The wall, then the shaft.
    p.Teil(m_Wdw);
    p.Wandschichten(*this);
    if (routing != 0) {
        // Only the dimensions that the shape uses are checked, so leftover values of another shape
        // cause no error.
        switch (m_nQFormAussen.GetValue()) {
            case QForm::kRund: p.Item(m_dDurchmesserAussen); break;
            case QForm::kQuadrat: p.Item(m_dWeite1Aussen); break;
            case QForm::kRechteck:
                p.Item(m_dWeite1Aussen);
                p.Item(m_dWeite2Aussen);
                break;
            default: break;
        }
        p.Item(m_dLaengeUeberSchacht);
        p.Item(m_dRauigkeitSchacht);
        // The check reports through an int of its own, which is merged so that it cannot clear an
        // earlier failure.
        int flag = 0;
        CheckInnenrohrInSchacht(p.text, failedIds, &flag);
        p.fehler = p.fehler || flag != 0;
    }

    // 3., 4. Length and effective height.
    p.Item(m_dLaenge);
    // The limit is renewed before the check because the length may have changed without
    // OnValueChanged. With a length of 10 an effective height of 12 is then out of range.
    m_dWirksameHoehe.SetLimits(m_dWirksameHoehe.GetMin(), m_dLaenge.GetValue());
    p.Item(m_dWirksameHoehe);

    // 5. The inner pipe.
    switch (m_nQForm.GetValue()) {
        case QForm::kRund:
        case QForm::kQuadrat: p.Item(m_dDurchmesser); break;
        case QForm::kRechteck:
            p.Item(m_dWeite1);
            p.Item(m_dWeite2);
            PruefeSeitenverhaeltnis(*this);
            break;
        default: break;
    }

    // 6. The zones and their sum.
    UebernimmAufstellraum();
    if (m_bZonenAlsLaengen) {
        p.Item(m_dLaengeKalt);
        p.Item(m_dLaengeFreien);
        p.Item(m_dLaengeWarm);
        // Zones can each be within their limits and still be too long together: 3, 5 and 4 make 12
        // and fail against a length of 10. A smaller sum is measured only against the lower limit
        // of m_dLaengeFreien.
        p.Summe(m_dLaengeFreien, m_dLaengeKalt.GetValue() + m_dLaengeFreien.GetValue() + m_dLaengeWarm.GetValue(),
                m_dLaenge.GetValue());
    } else {
        p.Item(m_dAnteilKalt);
        p.Item(m_dAnteilFreien);
        p.Item(m_dAnteilWarm);
        p.Summe(m_dAnteilFreien, m_dAnteilKalt.GetValue() + m_dAnteilFreien.GetValue() + m_dAnteilWarm.GetValue(),
                100.0);
    }

    // 7., 8. Roughness and resistances.
    p.Item(m_dRauigkeit);
    p.Teil(m_Zeta);
    // The air-side resistances count only for routing 3.
    if (routing == 3) p.Teil(m_ZetaLuft);

    // 9. to 11. Exhaust-air valve, duct, air-transfer opening.
    const IAufBauERohr* aufbau = Aufbau();
    // The same condition as for the valve's page and tree entry; the three must change together,
    // or a valve without a page could make the section faulty.
    if (mehrfachbelegung() && m_nNummer <= OccupancyCount() && aufbau && aufbau->IsAbgasAbluftAnlage() &&
        aufbau->GetBelegAbluft(m_nNummer - 1) != 0)
        p.Teil(AbluftVentil());
    if (HatVerbrennungsluftleitung() && !m_bSonderabschnitt && GetVerbLuft()) p.Teil(*GetVerbLuft());
    if (CUeberStroem* opening = GetUeberStroem()) p.Teil(*opening);

    if (message) *message = p.text;
    return p.fehler;
}

}  // namespace kestrel
