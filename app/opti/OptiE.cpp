// The measures of single occupancy: analysis of the result records and the
// application to the system.

#include "app/doc/KestrelDoc.h"
#include "app/opti/Opti.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

#include <memory>

namespace kestrel {
namespace {

// The flag counts as fulfilled when it is not 0. The index is not checked, so callers pass the
// condition constants of CErgebnis.
bool erfuellt(const CErgebnis& r, int condition) { return r.m_bBedingung[static_cast<std::size_t>(condition)] != 0; }

}  // namespace

// The document pointer travels with the measures, so a copy works on the other object's document
// until SetDocument is called.
void COpti_E::CopyFrom(const COpti_E& other) {
    m_nWert = other.m_nWert;
    m_pDoc = other.m_pDoc;
}

// The measures start at -1 and stay there when the document has no head. The document is kept
// before the checks run, because they reach it through m_pDoc.
void COpti_E::Analyse(CKestrelDoc& doc) {
    Reset();
    m_pDoc = &doc;
    const CSKopf* kopf = doc.GetKopf();
    if (!kopf) return;
    const auto& records = kopf->GetErgebnisse().m_Ergebnisse;
    const bool nebenluft = doc.m_AufBau.m_Nebenluft.GetValue() == 1;
    // The newest record of a load, the secondary-air cases counting for both.
    // A record of the cold set judges the maximum draught alone; the warm
    // record of its case holds that verdict too (flag 7), with all the others.
    const auto pruefe = [&](int bit) {
        // With secondary air the mask holds two bits, so a record marked kNebenluft answers the
        // full-load pass and the partial-load pass alike; without it only the load's own bit
        // matches.
        const int mask = nebenluft ? bit | Betriebsfall::kNebenluft : bit;
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (!*it || ((*it)->m_nBetriebsfall & mask) == 0 || (*it)->HatBit(Betriebsfall::kKalt)) continue;
            CheckDruck(**it);
            CheckTemperatur(**it);
            return;
        }
    };
    // Both passes write to the same measures and Anwendbar only raises them, so a measure offered
    // for full load remains when partial load meets its conditions.
    pruefe(Betriebsfall::kVolllast);
    pruefe(Betriebsfall::kTeillast);
}

void COpti_E::CheckDruck(const CErgebnis& r) {
    // The pressure conditions as the result page counts them: Pze, the room
    // and the cold set's maximum draught.
    if (erfuellt(r, CErgebnis::kBedingungDruck) && erfuellt(r, CErgebnis::kBedingungAufstellraum) &&
        erfuellt(r, CErgebnis::kBedingungKalt))
        return;
    CKestrelDoc& doc = *m_pDoc;
    const CAufBauE& s = doc.m_AufBau;
    if (s.m_Hosenstueck.GetValue() == 0 && s.m_AbsSchorn.GetValue() == 0 && doc.m_nBelegungsModus == 0 &&
        (s.m_AbsVerb.GetValue() <= 0 || s.m_Ueberdruck.GetValue() == 0))
        Anwendbar(Wert(kQuerschnitt));
    const CRohr& schorn0 = doc.GetRohr(3);
    double zeta = 0.0;
    // The value of zeta means something only after FindBranchEntry has returned true, so the
    // comparison must stay behind the call. Exactly 1.2 is not enough.
    if (s.m_AbsVerb.GetValue() >= 0 && schorn0.m_Zeta.FindBranchEntry(&zeta) && zeta > 1.2) Anwendbar(Wert(kEintritt));
    if (schorn0.m_dRauigkeit.GetValue() > 0.0015) Anwendbar(Wert(kSanierungDruck));
    if (s.m_Zuluft.GetValue() == 0) Anwendbar(Wert(kZuluft));
    if (doc.m_Sauger.m_nAus != 0) Anwendbar(Wert(kSauger));
}

void COpti_E::CheckTemperatur(const CErgebnis& r) {
    if (erfuellt(r, CErgebnis::kBedingungTemperatur)) return;
    CKestrelDoc& doc = *m_pDoc;
    const CAufBauE& s = doc.m_AufBau;
    if (s.m_Feucht.GetValue() == 0) Anwendbar(Wert(kFeucht));
    if (s.m_AbsVerb.GetValue() >= 0 && doc.GetRohr(0).m_dWdw.GetValue() < 0.12) Anwendbar(Wert(kDaemmungVerb));
    // Secondary air is offered only where the pressure condition holds and m_dPz exceeds m_dPze by
    // at least 5.0: 40.0 against 35.0 qualifies, 39.9 does not.
    if (erfuellt(r, CErgebnis::kBedingungDruck) && s.m_Ueberdruck.GetValue() == 0 && s.m_Nebenluft.GetValue() == 0 &&
        s.m_Zuluft.GetValue() == 0 && r.m_dPz - r.m_dPze >= 5.0)
        Anwendbar(Wert(kNebenluft));
    if (const CRohr* oben = doc.GetSchorn(s.m_AbsSchorn.GetValue()); oben && oben->m_dLaengeFreien.GetValue() > 0.0)
        Anwendbar(Wert(kDaemmungKalt));
    if (BauartAnwendbar()) Anwendbar(Wert(kBauart));
    if (!IstSchacht()) Anwendbar(Wert(kSanierungTemperatur));
    // Needs the moist mode to be on already, whereas kFeucht needs it off, so one analysis does
    // not offer both.
    if (s.m_Feucht.GetValue() == 1 && doc.m_nKondensation == 0) Anwendbar(Wert(kKondensation));
}

// The two steps use the document without testing it, so this is where a missing one is caught.
void COpti_E::Apply() {
    if (!m_pDoc) return;
    ApplyDruck();
    ApplyTemperatur();
}

// Splits the last connecting piece in two: the index of the last piece goes up by one, the rebuild
// makes room for it, and the new piece starts as a copy of the one before. An index of 2 is the
// limit, and nothing changes there.
void COpti_E::gestalteEintritt() {
    CKestrelDoc& doc = *m_pDoc;
    CAufBauE& s = doc.m_AufBau;
    if (s.m_AbsVerb.GetValue() >= 2) return;
    s.m_AbsVerb.SetValue(s.m_AbsVerb.GetValue() + 1);
    doc.BuildAnlage();
    const int n = s.m_AbsVerb.GetValue();
    CVerb* neu = doc.GetVerbAt(n);
    CVerb* vor = doc.GetVerbAt(n - 1);
    if (!neu || !vor) return;
    // The copy brings the resistances and the effective height along. The earlier piece keeps
    // them, so they are cleared here; otherwise they would stand in the system twice.
    neu->CopyFrom(*vor);
    neu->m_Zeta.CopyFrom(CZeta{});
    neu->m_dWirksameHoehe.SetValue(0.0);
    // The piece at the chimney takes 0.3 m of a long piece, half of a short one.
    const double laenge = vor->m_dLaenge.GetValue();
    // A piece of 1.0 m becomes 0.7 and 0.3, one of 0.4 m becomes 0.2 and 0.2. At 0.6 both rules
    // give 0.3, and the total length is kept.
    const double teil = laenge >= 0.6 ? 0.3 : laenge / 2.0;
    neu->m_dLaenge.SetValue(teil);
    vor->m_dLaenge.SetValue(laenge - teil);
    // The new piece takes the diameter of GetRohr(3), which replaces the copied one, so its inner
    // geometry has to be updated afterwards.
    neu->m_dDurchmesser.SetValue(doc.GetRohr(3).m_dDurchmesser.GetValue());
    neu->UpdateInnenGeometrie();
}

void COpti_E::ApplyDruck() {
    CKestrelDoc& doc = *m_pDoc;
    if (Wert(kEintritt) == kGewaehlt) gestalteEintritt();
    if (Wert(kSanierungDruck) == kGewaehlt) Sanierung();
    if (Wert(kZuluft) == kGewaehlt) doc.m_AufRaum.ProposeVerbLuft();
}

void COpti_E::ApplyTemperatur() {
    CKestrelDoc& doc = *m_pDoc;
    CAufBauE& s = doc.m_AufBau;
    if (Wert(kFeucht) == kGewaehlt) s.m_Feucht.SetValue(1);
    if (Wert(kDaemmungVerb) == kGewaehlt)
        for (int i = 0; i < doc.GetVerbAnzahl(); ++i)
            if (CRohr* r = doc.GetVerb(i)) r->ApplyInsulationMeasure();
    // The switch, the place and the size class are set before the rebuild, so BuildAnlage starts
    // from the finished settings.
    if (Wert(kNebenluft) == kGewaehlt) {
        s.m_Nebenluft.SetValue(1);
        s.m_NebenluftOrt.SetValue(4);  // "Abgasanlage, oberhalb Eintritt Verbindungsstück"
        doc.m_NebenLuft.UpdateGroessenklasse();
        doc.m_NebenLuft.SetStatus(kStatusValid);
        doc.BuildAnlage();
    }
    if (Wert(kDaemmungKalt) == kGewaehlt) DaemmeKopf();
    if (Wert(kSanierungTemperatur) == kGewaehlt) Sanierung();
    // Comes after the rehabilitation, which rebuilds the system and writes liner values to its
    // sections and could undo insulation applied earlier.
    if (Wert(kBauart) == kGewaehlt) DaemmeSchornstein();
    if (Wert(kKondensation) == kGewaehlt) doc.DocValue(41, 1, 0);
}

namespace {

// Takes the edited measures into the document's slot and carries them out. Unchanged measures
// return false and start no calculation. A slot that is empty or holds the other occupancy kind
// gets a new object, since the cast gives null in both cases.
template <class T>
bool anwenden(CKestrelDoc& doc, std::unique_ptr<COpti>& slot, const T& edited) {
    auto* own = dynamic_cast<T*>(slot.get());
    if (own && !own->Compare(edited)) return false;
    if (!own) {
        slot = std::make_unique<T>();
        own = static_cast<T*>(slot.get());
    }
    own->CopyFrom(edited);
    // Must follow CopyFrom, which has just taken over the edited object's document pointer, and
    // precede Apply, which works on the kept document.
    own->SetDocument(&doc);
    own->Apply();
    doc.m_nBerechnet = 0;
    SetCalculatedFlag(0);
    doc.View().PostCommand(own->IsQuerschnittGewaehlt() ? ViewMsg::kCmdOptimieren : ViewMsg::kCmdBerechnen);
    return true;
}

}  // namespace

// The profile entry is written only when the measures differed from the kept ones and were
// applied; an unchanged set leaves before it.
bool CKestrelDoc::MassnahmenAnwenden(const COpti_E& edited) {
    if (!anwenden(*this, m_pOpti, edited)) return false;
    if (edited.Wert(COpti_E::kKondensation) == COpti::kGewaehlt)
        CKestrelApp::WriteProfileString("Kondensation", "Kondensat", "1");
    return true;
}

bool CKestrelDoc::MassnahmenAnwenden(const COpti_M& edited) { return anwenden(*this, m_pOpti, edited); }

}  // namespace kestrel
