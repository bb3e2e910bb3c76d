// Connecting piece: construction, limits, checks, labels, product filters,
// the optimiser's measures, the input pages and the acceptance of their edits.

#include "components/flue/verb/Verb.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/AbschnittAttribute.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/schorn/AbschnittHilfen.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cmath>
#include <optional>

namespace kestrel {

// Gives a pipe section its behaviour as a connecting piece. The limits come from the profile into
// one cache shared by the sections of this class, and the constructor applies them. CreatePages
// lets the pages edit a working copy, prefilled from the heat generator and the neighbouring
// piece. UpdateTreeStatus takes that copy back, recalculates the geometry, validates and sets the
// status, so it needs the page list CreatePages built, with the first page still in front. The
// optimiser's measures change the section directly, without a copy.
KESTREL_IMPLEMENT_DYNCREATE(CVerb, CRohr, 1)

namespace {

constexpr unsigned kTextVerb = 10106;  // "Verbindungsstück"
constexpr int kMaterialDaemmung = 43;

// One cache for the whole class, empty until ReadGrenzwerte fills it and emptied again by
// ForgetGrenzwerte. The function-local static is constructed at first use, so no initialisation
// order between source files matters.
std::optional<AbschnittGrenzen>& grenzen() {
    static std::optional<AbschnittGrenzen> g;
    return g;
}

constexpr AbschnittGrenzVorgaben kVorgaben{".01",  "400.0",  "-400.0", "400.0",  "0.05",  "2.0",
                                           "10.0", "0.0001", "1.0",    "0.0005", "0.005", "0.001"};

bool mehrfachbelegung() { return CBelegungsLauf::Mehrfachbelegung(); }

// Null for a module that is no pipe, and also for a null argument, so the result of a tree search
// can be passed in unchecked.
CRohr* alsRohr(CModul* m) { return dynamic_cast<CRohr*>(m); }

}  // namespace

// --- Construction -----------------------------------------------------------------

const AbschnittGrenzen& CVerb::ReadGrenzwerte() {
    // The profile is read on the first call and after ForgetGrenzwerte; other calls reuse the
    // cache. The reference returned points into that cache and must not be held across
    // ForgetGrenzwerte.
    if (!grenzen()) grenzen() = LeseAbschnittGrenzen(kClassKey, kClassKey, kVorgaben);
    // Multiple occupancy knows no falling connecting piece.
    if (mehrfachbelegung()) grenzen()->Hmin = 0.0;
    return *grenzen();
}

void CVerb::ForgetGrenzwerte() { grenzen().reset(); }

// The limits are read first because the roughness preset and SetzeAbschnittAttribute both need
// them. The preset diameter starts at 0, and SetDefault gives the diameter that 0 until
// CreatePages has found a better source.
CVerb::CVerb() {
    m_bIstVerbindung = 1;
    const AbschnittGrenzen& g = ReadGrenzwerte();
    m_dDurchmesserVorgabe = 0.0;
    m_dRauigkeit.SetValue(g.R_VOR);
    m_nHerstellerSystem = CKestrelApp::GetProfileInt("Global", "HerstellerSysV", 0);
    m_nHerstellerSystemAussen = CKestrelApp::GetProfileInt("Global", "HerstellerSysV_S", 0);
    m_nQForm.SetValue(CKestrelApp::GetProfileInt(kClassKey, "QFORM", 0));
    m_nQFormAussen.SetValue(CKestrelApp::GetProfileInt(kClassKey, "QFORM_S", 0));
    SetzeAbschnittAttribute(*this, g, true);
}

// The parameter is the base type, so a plain pipe can be the source too. It has no preset
// diameter, and in that case this section keeps its own.
void CVerb::CopyFrom(const CRohr& other) {
    CRohr::CopyFrom(other);
    if (const auto* verb = dynamic_cast<const CVerb*>(&other)) m_dDurchmesserVorgabe = verb->m_dDurchmesserVorgabe;
}

// The preceding module is asked for the narrower interface by a cast. The result is null when
// there is no such module or it does not implement the interface, so callers test it before use.
IVerbWaerme* CVerb::GetWaerme() const { return dynamic_cast<IVerbWaerme*>(GetVorModul(ModulKind::kWaerme, -1, -1)); }

// True needs a matching shaft code and an existing duct object. UpdateTreeStatus and
// GetTreeEntries dereference GetVerbLuft() on the strength of this result, so the last condition
// must stay part of it.
bool CVerb::HatVerbrennungsluftleitung() const {
    const IAufBauERohr* aufbau = Aufbau();
    return aufbau && (aufbau->MatchSchachtCode(0x1000) || aufbau->MatchSchachtCode(0x3000)) && GetVerbLuft();
}

// --- Labels ----------------------------------------------------------------------------

std::string CVerb::GetBezeichnung() {
    std::string text = LoadString(kTextVerb);
    // Multiple occupancy shows both numbers: piece 1 of number 2 gets " (2.1)". Otherwise the
    // sub-number appears only when the document holds more than one connecting piece, for example
    // " (2)".
    if (mehrfachbelegung()) return text + text::Format(" (%d.%d)", m_nNummer, m_nSubNummer);
    const IAbschnittDokument* doc = AktivesAbschnittDokument();
    if (doc && doc->GetVerbAnzahl() > 1) text += text::Format(" (%d)", m_nSubNummer);
    return text;
}

void CVerb::GetSectionTitle(std::string* out) {
    if (!out) return;
    out->clear();
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const int j = m_nSubNummer;
    if (m_pSettings && m_pSettings->GetHosenstueck() == 1 && (j == 1 || j == 2))
        *out = LoadString(ueberdruck ? (j == 1 ? 245u : 246u) : (j == 1 ? 243u : 244u));
    // Still empty when the piece is no leg of a breeches piece, or when the string table returned
    // no text for the leg. Both cases go on to the general title.
    if (!out->empty()) return;
    const std::string basis = LoadString(ueberdruck ? 10207u : 10206u);
    if (mehrfachbelegung()) *out = FormatString(10208, basis, m_nNummer, j);
    else if (aufbau && aufbau->GetVerbindungsstueck() != 0) *out = FormatString(10199, basis, j);
    else *out = basis;
}

// --- Acceptance tests and filters -------------------------------------------------------

bool CVerb::IsProductAllowed() {
    // Only a section without air routing can refuse a product, and only one marked LAS_HL but not
    // LAS_NHL. With LAS_HL and LAS_NHL both true the product passes. A missing or closed table
    // refuses nothing, unlike in IsProductSuitable.
    if (GetLuftFuehrung() != 0) return true;
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    if (!t || !t->IsOpen()) return true;
    return !(t->LAS_HL.IsTrue() && !t->LAS_NHL.IsTrue());
}

// Judges the record on which the construction table currently stands, so the caller positions it
// first. Positive pressure is tested before moist operation: when both apply, PUE is required and
// FU alone does not suffice.
bool CVerb::IsProductSuitable() {
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    if (!t || !t->IsOpen()) return false;
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    if (!t->VERB.IsTrue()) return false;
    if (ueberdruck) return t->PUE.IsTrue();
    if (feucht) return t->FU.IsTrue() || t->PUE.IsTrue();
    return true;
}

// The shaft case comes first, then positive pressure, then moist operation, and the first that
// applies fixes the filter. Concentric routing changes the shaft and the pressure filter but not
// the remaining two. A second manufacturer of -1 means there is none.
void CVerb::BuildProductFilter(std::string* out, bool shaft, int manufacturer, int secondManufacturer) {
    if (!out) return;
    const IAufBauERohr* aufbau = Aufbau();
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    const bool konzentrisch = GetLuftFuehrung() == 3;
    const long hersteller = manufacturer;
    std::string_view format;
    if (shaft)
        format = konzentrisch ? "HERSTELLER=%ld .and. VERB=.T. .and. (SCHACHT=.T. .or. LAS_HL=.T.)"
                              : "HERSTELLER=%ld .and. VERB=.T. .and. SCHACHT=.T.";
    else if (ueberdruck)
        format = konzentrisch ? "HERSTELLER=%ld .and. VERB=.T. .and. PUE=.T. .and. LAS_HL=.F."
                              : "HERSTELLER=%ld .and. VERB=.T. .and. PUE=.T.";
    else
        format = feucht ? "HERSTELLER=%ld .and. VERB=.T. .and. (FU=.T. .or. PUE=.T.)" : "HERSTELLER=%ld .and. VERB=.T.";
    *out = text::FormatV(format, {hersteller});
    // The first term holds no space, so cutting at the first space removes exactly "HERSTELLER=n".
    // With 5 and 7, "HERSTELLER=5 .and. VERB=.T." becomes "(HERSTELLER=5 .or. HERSTELLER=7) .and.
    // VERB=.T.". A new filter text must begin with the same term for this to work.
    if (secondManufacturer != -1) {
        const std::string rest = out->substr(out->find(' ') + 1);
        *out = text::Format("(HERSTELLER=%ld .or. HERSTELLER=%ld) %s", hersteller,
                            static_cast<long>(secondManufacturer), rest);
    }
}

// --- Measures of the optimiser ---------------------------------------------------------

void CVerb::ApplyInsulationMeasure() {
    // With air routing the insulation fills the whole annular gap as layer 2. A gap under 0.015
    // leaves the section unchanged: 0.014 does nothing, 0.020 gives a thickness of 0.020. If the
    // material is not found, the thickness stays set and only the name is not replaced.
    if (GetLuftFuehrung() != 0) {
        const double spalt = CalcRingspalt();
        if (spalt < 0.015) return;
        m_dDicke2.SetValue(spalt);
        m_nSchichtIndex[2] = 1;
        CDatenbank* db = GetDatenbank();
        CMaterialTable* material = db ? db->Material() : nullptr;
        if (material && material->IsOpen()) {
            material->SelectTag(material->m_pTagPrimary);
            if (material->Seek(static_cast<double>(kMaterialDaemmung)) == dbase::DbStatus::Ok)
                m_strBezeichnung2.SetValue(FieldText(material->BEZ));
        }
        return;
    }
    // Without air routing the wall is built from layers instead of a product, so the product name
    // and manufacturer are cleared. Group 6 is the one UpdateTreeStatus also assigns to a wall
    // mode other than 0; the two places must agree.
    m_nWandModus.SetValue(1);
    m_strBezeichnung.SetValue("");
    m_dRauigkeit.SetState(kStateUser);
    m_nHerstellerSystem = 0;
    m_bSchichtSatz[0] = 0;
    m_nWdwGruppe.SetValue(6);
    m_dWdw.SetState(kStateResult);
    m_Wdw.SetLayerMaterial(0, 3, 0.001);
    m_Wdw.LoadMaterial(0, 3);
    m_Wdw.SetLayerMaterial(1, 36, 0.03);
    m_Wdw.LoadMaterial(1, 36);
}

void CVerb::SetMinSteigung() {
    const double l = m_dLaenge.GetValue();
    // A piece without length has no slope to raise.
    if (!(l > 0.0) || m_dWirksameHoehe.GetValue() / l >= 0.5) return;
    // Reached when height divided by length is below 0.5, which includes falling pieces. Length
    // 2.0 with height 0.6 gives 0.3, so the height becomes 1.0; a ratio of exactly 0.5 is left
    // alone.
    m_dWirksameHoehe.SetValue(0.5 * l);
    m_bPresetAusProfil = 1;
    CKestrelApp::QueryActiveDocument(DocKey::kReadPresetAll);
}

void CVerb::SetQuerschnittWieStutzen() {
    const IVerbWaerme* waerme = GetWaerme();
    const double massFlow = waerme ? waerme->GetAuslegungsWert() : 0.0;
    m_nQForm.SetValue(QForm::kRund);
    // The estimate works through pointers, so the locals start with the current values, and
    // whatever it leaves untouched is written back unchanged. Without a heat generator it is
    // called with a mass flow of 0.
    double d = m_dDurchmesser.GetValue(), w1 = m_dWeite1.GetValue(), w2 = m_dWeite2.GetValue();
    double area = m_dFlaeche.GetValue(), umfang = m_dUmfang.GetValue();
    SchaetzeQuerschnitt(QForm::kRund, massFlow, &d, &w1, &w2, &area, &umfang);
    m_dDurchmesser.SetValue(d);
    m_dWeite1.SetValue(w1);
    m_dWeite2.SetValue(w2);
    m_dFlaeche.SetValue(area);
    m_dUmfang.SetValue(umfang);
}

void CVerb::SetAbgasklappeThermisch() {
    m_Zeta.m_DamperKind.SetValue(3);
    m_Zeta.SetDefault(m_Zeta.m_DamperZetaOpen);
    m_Zeta.SetDefault(m_Zeta.m_DamperZetaClosed);
    m_Zeta.m_DamperText1.SetValue("");
    m_Zeta.m_DamperText2.SetValue(LoadString(1069));  // "vorhanden, nach DIN3388-4/thermisch"
}

// --- Pages and tree --------------------------------------------------------------------

void CVerb::CreatePages(PageList& pages) {
    IAbschnittDokument* doc = AktivesAbschnittDokument();
    if (doc) doc->SetCurrentVerb(*this);
    // The pages edit this copy, so the section itself stays unchanged until UpdateTreeStatus takes
    // the values over.
    auto kopie = std::make_unique<CVerb>();
    kopie->CopyFrom(*this);
    kopie->SetSettings(GetSettings());
    CVerb& copy = *kopie;
    // Dimensions are prefilled only while the section has not been validated, so reopening the
    // pages does not overwrite accepted input. The preset diameter is renewed regardless.
    const bool neu = m_nStatus == kStatusNotValidated;
    const bool mf = mehrfachbelegung();
    const int i = m_nNummer;
    const int j = m_nSubNummer;

    // The heat generator upstream.
    IVerbWaerme* waerme = GetWaerme();
    if (waerme) {
        if (neu) {
            double d = copy.m_dDurchmesser.GetValue(), w1 = copy.m_dWeite1.GetValue(), w2 = copy.m_dWeite2.GetValue();
            double da = copy.m_dDurchmesserAussen.GetValue();
            if (waerme->GetAbmessungen(&d, &w1, &w2, &da)) {
                copy.m_dDurchmesser.SetValue(d);
                copy.m_dWeite1.SetValue(w1);
                copy.m_dWeite2.SetValue(w2);
                copy.m_dDurchmesserAussen.SetValue(da);
                copy.m_dWeite1Aussen.SetValue(0.0);
                copy.m_dWeite2Aussen.SetValue(0.0);
            }
        }
        // First of up to three sources of the preset diameter. A neighbouring piece overwrites it
        // below, and a common piece of several heat generators overwrites that again, so the order
        // of these blocks is the order of precedence.
        copy.m_dDurchmesserVorgabe = waerme->GetAnschlussDurchmesser();
    }

    // The neighbouring connecting piece.
    CRohr* nachbar = alsRohr(GetVorModul(ModulKind::kVerb, -1, -1));
    if (!nachbar) {
        if (mf) {
            // The neighbour is found by numbers: piece 2.4 looks for 2.2, 2.3 and 2.2 both look
            // for 2.1, and 2.1 looks for 1.1. Piece 1.1 would need number 0 and has no neighbour.
            CModul* baum = doc ? doc->GetModulBaum() : nullptr;
            int ni = i, nj = 0;
            if (j >= 3) nj = j - 2;
            else if (j == 2) nj = 1;
            else {
                ni = i - 1;
                nj = 1;
            }
            if (baum && ni != 0) nachbar = alsRohr(baum->FindModul(ModulKind::kVerb, ni, nj));
        } else if (m_pVor) {
            nachbar = alsRohr(m_pVor->GetVorModul(ModulKind::kVerb, -1, -1));
        }
    }
    const bool hosenLeg = m_pSettings && m_pSettings->GetHosenstueck() == 1 && j == 2;
    // The neighbour's values are taken over only if it is valid itself, this section is still new
    // and both have the same air routing.
    if (nachbar && nachbar->GetStatus() == kStatusValid && neu && nachbar->GetLuftFuehrung() == GetLuftFuehrung()) {
        CSchorn::UebernimmNachbarn(copy, *nachbar);
        // The second leg of a breeches piece takes over the neighbour's construction but not its
        // run: resistances, length and height are reset, which has to follow the takeover that
        // filled them.
        if (hosenLeg) {
            copy.m_Zeta.ResetAllEntries();
            copy.m_dLaenge.SetValue(0.0);
            copy.m_dWirksameHoehe.SetValue(0.0);
        }
    }
    if (nachbar) {
        if (hosenLeg) {
            copy.m_dDurchmesserVorgabe = abschnitt::HosenDurchmesser(nachbar->m_dFlaeche.GetValue());
            if (neu) copy.m_dDurchmesser.SetValue(copy.m_dDurchmesserVorgabe);
        } else {
            copy.m_dDurchmesserVorgabe = nachbar->m_dDurchmesser.GetValue();
        }
    }

    // A common connecting piece of several heat generators.
    const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
    if (mf && copy.m_nQForm.GetValue() == QForm::kRund && a && a->GetWaermeAnzahl(i) > 1 && !a->IsKaskade(i)) {
        double d = 0.0;
        SchaetzeDurchmesser(&d);
        // The heat generator's connection diameter stands in when the estimate yields 0. Otherwise
        // the estimate is passed through two searches for a system width, the second starting from
        // the result of the first.
        if (d == 0.0 && waerme) {
            d = waerme->GetAnschlussDurchmesser();
        } else {
            double w1 = copy.m_dWeite1.GetValue(), w2 = copy.m_dWeite2.GetValue();
            copy.FindSystemWeite(1, copy.m_nQForm.GetValue(), &d, &w2, &w1, false);
            copy.FindSystemWeite(0, copy.m_nQForm.GetValue(), &d, &w2, &w1, false);
        }
        copy.m_dDurchmesserVorgabe = d;
        if (neu) copy.m_dDurchmesser.SetValue(d);
    }

    // 1. Construction type: the first page owns the working copy.
    std::unique_ptr<IPage> erste =
        CreatePage(PageRequest("CDlgBauart", GetLuftFuehrung() != 0 ? 484 : 489, &copy, SeiteVon<CRohr>{&copy}));
    if (!erste) return;
    // Moving the pointer does not move the object, so the reference "copy" stays valid. The pages
    // added below hold plain pointers into the copy, which the first page now owns; they must not
    // be used after that page is destroyed.
    pages.push_back(std::make_unique<PageWithCopy<CVerb>>(std::move(kopie), std::move(erste)));
    const auto add = [&pages](const PageRequest& request) {
        if (std::unique_ptr<IPage> page = CreatePage(request)) pages.push_back(std::move(page));
    };

    // 2. Geometry.
    add(PageRequest("CDlgGeomet", 485, &copy, SeiteVon<CVerb>{&copy}));
    copy.SetDefaultWiderstand();

    // 3. Single resistances.
    {
        const IAufBauERohr* aufbau = Aufbau();
        const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
        // The inlet is suppressed when the layout reports -1 for its connecting piece, whatever
        // the section's own flag says. The result also selects the page number, 445 with an inlet
        // and 442 without.
        const int eintritt = aufbau && aufbau->GetVerbindungsstueck() == -1 ? 0 : m_bHatEintritt;
        const int startIndex = doc ? doc->GetVerbStartIndex() : 0;
        ZetaSeite s{.zeta = &copy.m_Zeta, .rohr = &copy, .katalogart = 9, .titelId = ueberdruck ? 180 : 176};
        s.eintritt = eintritt != 0;
        s.klappe = startIndex == 0 && waerme && mf;
        s.eintrittsArt = m_nEintrittsArt.GetValue();
        if (waerme) s.waermeWert = waerme->GetWiderstandsSeitenWert();
        if (m_nHerstellerSystem != 0) {
            s.bauart = GetBauartNr();
            s.durchmesser = m_dDurchmesser.GetValue();
        }
        PageRequest r("CDlgZeta", eintritt ? 445 : 442, &copy.m_Zeta, s);
        r.title = std::string(kClassKey);
        add(r);
    }

    // 4. Combustion-air duct.
    if (HatVerbrennungsluftleitung()) {
        // The test above looked at this section's duct; the page edits the copy's duct, which
        // therefore gets a null check of its own.
        if (CVerbLuft* duct = copy.GetVerbLuft()) {
            const IAufBauERohr* aufbau = Aufbau();
            const int modus = aufbau && aufbau->MatchSchachtCode(0x1000) ? 62 : 63;
            duct->m_nBildNummer = modus;
            add(PageRequest("CDlgVLuftLeitung", 507, duct, LuftLeitungSeite{.leitung = duct, .seitenmodus = modus}));
        }
    }
}

// Returns the new status, or -1 with nothing changed when there is no first page or its owner is
// not a connecting piece.
int CVerb::UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children) {
    if (pages.empty() || !pages[0]) return -1;
    auto* copy = dynamic_cast<CVerb*>(pages[0]->Request().owner);
    if (!copy) return -1;
    // The comparison has to come before the takeover, since afterwards both sides would be equal
    // and the document would not be marked as modified.
    if (IstUngleich(*copy))
        if (IKestrelDocWerte* werte = AktivesDokument()) werte->SetModifiedFlag(true);
    if (copy != this) CopyFrom(*copy);

    m_nStatus = kStatusValid;
    m_nWdwGruppe.SetValue(m_nWandModus.GetValue() != 0 ? 6 : 5);
    const int routing = GetLuftFuehrung();
    if (routing != 0) {
        // The thicknesses follow from the wall layers: layer 0 is the first, layers 1 and 2
        // together the second, layer 4 the outer wall. Layers of 0.03 and 0.01 give a second
        // thickness of 0.04.
        m_dDicke1.SetValue(m_Wdw.Schicht(0).m_dDicke.GetValue());
        m_dDicke2.SetValue(m_Wdw.Schicht(1).m_dDicke.GetValue() + m_Wdw.Schicht(2).m_dDicke.GetValue());
        m_dWandstaerkeAussen.SetValue(m_Wdw.Schicht(4).m_dDicke.GetValue());
    }
    UpdateInnenGeometrie();
    if (routing != 0) {
        double area = m_dFlaecheAussen.GetValue(), umfang = m_dUmfangAussenrohr.GetValue();
        double dh = m_dDurchmesserAussen.GetValue();
        CalcQuerschnitt(m_dDurchmesserAussen.GetValue(), m_dWeite1Aussen.GetValue(), m_dWeite2Aussen.GetValue(),
                        m_nQFormAussen.GetValue(), area, umfang, dh);
        m_dFlaecheAussen.SetValue(area);
        m_dUmfangAussenrohr.SetValue(umfang);
        m_dDurchmesserAussen.SetValue(dh);
        SetLuftschicht();
    }
    // Validate returns true when it finds a fault. It runs after the geometry has been
    // recalculated, so it tests the derived values and not those from before the edit.
    if (Validate(nullptr, nullptr)) m_nStatus = kStatusFaulty;

    if (HatVerbrennungsluftleitung()) {
        abschnitt::LuftkanalGeometrie(*GetVerbLuft());
    } else if (routing == 3) {
        UpdateLuftKanal();
    }

    if (mehrfachbelegung())
        if (IAbschnittDokument* doc = AktivesAbschnittDokument()) doc->CopyVerbToGroup(*this);

    // The data numbers 1 to 3 are those GetTreeEntries assigns, and the two must be changed
    // together. Under routing 3 the air-side resistances are copied from the flue side before
    // their status is shown.
    if (children) {
        for (ModulBaumEintrag& e : *children) {
            switch (e.data) {
                case 1: e.image = m_nStatus; break;
                case 2: e.image = m_Zeta.GetStatus(); break;
                case 3:
                    if (routing == 3) {
                        m_ZetaLuft.CopyFrom(m_Zeta);
                        e.image = m_ZetaLuft.GetStatus();
                    } else if (GetVerbLuft()) {
                        e.image = GetVerbLuft()->GetStatus();
                    }
                    break;
                default: break;
            }
        }
    }
    return m_nStatus;
}

std::vector<ModulBaumEintrag> CVerb::GetTreeEntries() const {
    std::vector<ModulBaumEintrag> entries{{10710, m_nStatus, 1}, {10648, m_Zeta.GetStatus(), 2}};
    if (HatVerbrennungsluftleitung()) entries.push_back({10356, GetVerbLuft()->GetStatus(), 3});
    return entries;
}

// --- CQMTBase ----------------------------------------------------------------------------

void CVerb::SetDefault(CWerte& item) {
    // Items are recognised by address, so the member itself must be passed and not a copy of it.
    // The diameter falls back to the preset that CreatePages determined.
    if (&item == &m_dDurchmesser) {
        m_dDurchmesser.SetValue(m_dDurchmesserVorgabe);
        return;
    }
    CRohr::SetDefault(item);
}

void CVerb::OnUnitChanged(CWerte& item) {
    if (!CSchorn::KoppleEinheiten(*this, item, kClassKey)) m_Wdw.OnUnitChanged(item);
}

bool CVerb::OnValueChanged(CWerte& item) {
    if (&item != &m_dLaenge) return CRohr::WertGeaendert(item);
    const double l = m_dLaenge.GetValue();
    // The effective height may not exceed the length. A length of 2 allows -2 to 2; under multiple
    // occupancy the lower limit already set is kept.
    const double minimum = mehrfachbelegung() ? m_dWirksameHoehe.GetMin() : -l;
    m_dWirksameHoehe.SetLimits(minimum, l);
    m_dLaengeGesamt = l;
    if (m_bZonenAlsLaengen) {
        // Zone lengths the user entered are kept; the others get their default again, now that the
        // total length has changed.
        for (CWDouble* zone : {&m_dLaengeKalt, &m_dLaengeFreien, &m_dLaengeWarm})
            if (zone->GetState() != kStateUser) SetDefault(*zone);
    } else {
        const std::pair<CWDouble*, const CWDouble*> zonen[] = {
            {&m_dLaengeKalt, &m_dAnteilKalt}, {&m_dLaengeFreien, &m_dAnteilFreien}, {&m_dLaengeWarm, &m_dAnteilWarm}};
        // Shares are percentages of the length: with a length of 4, a share of 25 gives a zone of
        // 1.
        for (const auto& [length, share] : zonen)
            if (share->GetState() != kStateUser) length->SetValue(l * share->GetValue() / 100.0);
    }
    BerechneRestbereich();
    return true;
}

bool CVerb::Validate(std::string* message, std::vector<int>* failedIds) {
    // Collects the texts, ids and fault flag of the whole run. No check ends the run early, so one
    // call reports the faults of all parts.
    abschnitt::Pruefung p;
    p.ids = failedIds;
    const int routing = GetLuftFuehrung();

    // 1. The shaft.
    if (routing != 0) {
        // Only the dimensions the outer shape uses are tested: one for round and square, two for a
        // rectangle.
        switch (m_nQFormAussen.GetValue()) {
            case QForm::kRund:
            case QForm::kQuadrat: p.Item(m_dDurchmesserAussen); break;
            case QForm::kRechteck:
                p.Item(m_dWeite1Aussen);
                p.Item(m_dWeite2Aussen);
                break;
            default: break;
        }
        p.Item(m_dRauigkeitSchacht);
        int flag = 0;
        CheckInnenrohrInSchacht(p.text, failedIds, &flag);
        // Joined by "or", so that a pipe that fits its shaft does not erase a fault found earlier.
        p.fehler = p.fehler || flag != 0;
    }

    // 2., 3. Length and effective height (a connecting piece may fall by its length).
    p.Item(m_dLaenge);
    // The limits of the height depend on the length and are renewed before the height is tested. A
    // length of 3 allows -3 to 3, or 0 to 3 under multiple occupancy.
    const double l = m_dLaenge.GetValue();
    m_dWirksameHoehe.SetLimits(mehrfachbelegung() ? 0.0 : -l, l);
    p.Item(m_dWirksameHoehe);

    // 4. The inner pipe.
    switch (m_nQForm.GetValue()) {
        case QForm::kRund:
        case QForm::kQuadrat: p.Item(m_dDurchmesser); break;
        case QForm::kRechteck:
            p.Item(m_dWeite1);
            p.Item(m_dWeite2);
            CSchorn::PruefeSeitenverhaeltnis(*this);
            break;
        default: break;
    }

    // 5. The zones and their sum; the warm zone is not tested by itself.
    UebernimmAufstellraum();
    // Lengths must add up to the section length, shares to 100: 20, 30 and 50 fit. The warm zone
    // still counts in the sum, and the sum is checked under the cold zone's item.
    if (m_bZonenAlsLaengen) {
        p.Item(m_dLaengeKalt);
        p.Item(m_dLaengeFreien);
        p.Summe(m_dLaengeKalt, m_dLaengeKalt.GetValue() + m_dLaengeFreien.GetValue() + m_dLaengeWarm.GetValue(), l);
    } else {
        p.Item(m_dAnteilKalt);
        p.Item(m_dAnteilFreien);
        p.Summe(m_dAnteilKalt, m_dAnteilKalt.GetValue() + m_dAnteilFreien.GetValue() + m_dAnteilWarm.GetValue(), 100.0);
    }

    // 6. to 8.
    p.Item(m_dRauigkeit);
    p.Item(m_dEintrittsWinkel);
    p.Teil(m_Wdw);
    p.Wandschichten(*this);
    p.Teil(m_Zeta);
    if (routing == 3) p.Teil(m_ZetaLuft);
    if (HatVerbrennungsluftleitung()) p.Teil(*GetVerbLuft());

    // The message is optional: UpdateTreeStatus passes null for both arguments and uses only the
    // result.
    if (message) *message = p.text;
    return p.fehler;
}

}  // namespace kestrel
