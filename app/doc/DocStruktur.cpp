// Changes of the structure: taking over an edited structure, splitting and
// joining the first section around an inserted part, and the wall layers
// of a chimney that goes into or out of a shaft.

#include "app/doc/KestrelDoc.h"
#include "foundation/app/DocumentQuery.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Seitenbefehle.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

// Marks an element whose data a change of structure has touched. It is not kStatusValid, so
// SetSchachtSchichten and SplitRohr turn such a section down until it counts as valid again.
constexpr int kStatusGeaendert = 3;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
// Kind of the resistance entry that MergeAbschnitte takes out of the kept section before joining
// at a trouser piece.
constexpr int kZetaHose = 14;

// The pressure mode into the heat generators; the entered sections and
// connecting pieces are to be checked again under it.
void ueberdruckUmstellen(CKestrelDoc& doc, bool on) {
    doc.SetUeberdruckWaerme(on);
    // Elements never entered keep their status, as there is no input to check again. The cast
    // passes over anything in the arrays that is not a CRohr.
    for (auto* array : {&doc.m_arrSchorn, &doc.m_arrVerb})
        for (const auto& m : *array)
            if (auto* r = dynamic_cast<CRohr*>(m.get()); r && r->GetStatus() != kStatusNotValidated)
                r->SetStatus(kStatusFaulty);
}

// The inner values and the shaft values they are kept in while the chimney
// stands in a shaft.
template <class F>
void schachtPaare(CRohr& r, F f) {
    // The inner value is the first argument and the shaft value the second, and f decides which
    // way the values go. Both directions of SetSchachtSchichten run over this one list, so a pair
    // added here is moved into the shaft and back out again.
    f(r.m_dDurchmesser, r.m_dDurchmesserAussen);
    f(r.m_dWeite1, r.m_dWeite1Aussen);
    f(r.m_dWeite2, r.m_dWeite2Aussen);
    f(r.m_dFlaeche, r.m_dFlaecheAussen);
    f(r.m_dUmfang, r.m_dUmfangAussenrohr);
    f(r.m_dDhAussen, r.m_dDhUeberAussenwand);
    f(r.m_dUmfangAussen, r.m_dUmfangUeberAussenwand);
    f(r.m_dWandstaerke, r.m_dWandstaerkeAussen);
    f(r.m_dWdw, r.m_dWdwAussen);
    f(r.m_dRauigkeit, r.m_dRauigkeitSchacht);
}

}  // namespace

// --- Wall layers into and out of a shaft ------------------------------------------------------

void CKestrelDoc::SetSchachtSchichten(bool inShaft, int from) {
    // A negative start counts as 0. Only valid sections are converted, and each converted one
    // leaves with kStatusGeaendert, so a second call does not move its values again.
    for (int i = std::max(from, 0); i < GetSchornAnzahl(); ++i) {
        CRohr* r = GetSchorn(i);
        if (!r || r->GetStatus() != kStatusValid) continue;
        if (inShaft && r->m_nLuftFuehrung == 0) {
            // The wall becomes the shaft; the inner pipe is to be entered anew.
            r->m_bSchichtSatz[1] = r->m_bSchichtSatz[0];
            r->m_nSchichtIndex[1] = r->m_nSchichtIndex[0];
            r->m_nQFormAussen.SetValue(r->m_nQForm.GetValue());
            r->m_nWdwGruppeAussen.SetValue(r->m_nWdwGruppe.GetValue());
            r->m_strBezeichnungSchacht.SetValue(r->m_strBezeichnung.GetValue());
            // The shaft must take the value before the inner one is cleared: a diameter of 0.2
            // becomes shaft 0.2 and inner 0.0. In the other order both would end at 0.
            schachtPaare(*r, [](CWDouble& inner, CWDouble& shaft) {
                shaft.SetValue(inner.GetValue());
                inner.SetValue(0.0);
                inner.SetState(2);
            });
            r->m_bSchachtEingabe = 1;
            // No layer set is chosen for the inner pipe any more; the former index lives on in
            // slot 1, copied there above.
            r->m_nSchichtIndex[0] = -1;
            r->SetStatus(kStatusGeaendert);
        } else if (!inShaft && r->m_nLuftFuehrung != 0) {
            // The way back copies slot 1 and the shaft values over the inner ones. Whatever was
            // entered for the inner pipe in the meantime is lost, while the shaft values
            // themselves stay as they are.
            r->m_bSchichtSatz[0] = r->m_bSchichtSatz[1];
            r->m_nSchichtIndex[0] = r->m_nSchichtIndex[1];
            r->m_nQForm.SetValue(r->m_nQFormAussen.GetValue());
            r->m_nWdwGruppe.SetValue(r->m_nWdwGruppeAussen.GetValue());
            r->m_strBezeichnung.SetValue(r->m_strBezeichnungSchacht.GetValue());
            schachtPaare(*r, [](CWDouble& inner, CWDouble& shaft) { inner.SetValue(shaft.GetValue()); });
            r->m_bSchachtEingabe = 0;
            r->SetStatus(kStatusGeaendert);
        }
    }
}

// --- Splitting and joining ----------------------------------------------------------------------

bool CKestrelDoc::SplitRohr(int kind, bool inChimney, bool keep) {
    // Both sections must already exist: the split fills the second one and does not create it.
    // Kind 1 stands for a trouser piece and kind 0 for the side air device, the same numbers
    // ApplyAufbau uses when it offers to join.
    CRohr* first = inChimney ? GetSchorn(0) : GetVerb(0);
    CRohr* second = inChimney ? GetSchorn(1) : GetVerb(1);
    if (!first || !second) return false;
    if (first->GetStatus() != kStatusValid) return false;
    // Decides what the page starts from: an entered second section brings its own dimensions and
    // length, otherwise the first one is shared out between the two. With keep set, an entered
    // second section ends the split here, before anything is changed.
    const bool secondEntered = second->GetStatus() != kStatusNotValidated;
    if (secondEntered && keep) return false;
    int& current = inChimney ? m_nAktSchorn : m_nAktVerb;

    int shape = 0;
    double d = 0.0, w1 = 0.0, w2 = 0.0;
    // The proposed leg follows from pi*d*d/4 = A/2, so d = sqrt(2A/pi). An area of 0.04 gives
    // about 0.16 before rounding, and a circle of that diameter has an area of 0.02.
    if (kind == 1) {
        if (secondEntered) {
            shape = second->m_nQForm.GetValue();
            d = second->m_dDurchmesser.GetValue();
            w1 = second->m_dWeite1.GetValue();
            w2 = second->m_dWeite2.GetValue();
        } else {
            // A round leg of half the first's area.
            d = RoundTo(std::sqrt(2.0 * first->m_dFlaeche.GetValue() / kPi), 1000.0);
        }
        // When the entry cannot be placed, the document asks for the page of the section
        // concerned, makes the first section the current one and gives up before the split page
        // opens.
        if (!first->m_Zeta.InsertTrouserPiece(m_AufBau.m_HoseEN13384.GetValue() != 0,
                                               m_AufBau.m_Hosenstueck.GetValue())) {
            m_nSeitenBefehl = static_cast<int>(inChimney ? Seite::kSchorn : Seite::kVerb);
            current = 0;
            return false;
        }
    }

    // The page works on these values and not on the sections, so lengths, heights and dimensions
    // reach the sections only after OK.
    SplitRohrWerte werte;
    werte.kind = kind;
    werte.imSchornstein = inChimney;
    werte.form = shape;
    werte.durchmesser = d;
    werte.weite1 = w1;
    werte.weite2 = w2;
    werte.zeta1 = first->m_Zeta;
    werte.zeta2 = second->m_Zeta;
    werte.laenge1 = first->m_dLaenge.GetValue();
    werte.hoehe1 = first->m_dWirksameHoehe.GetValue();
    if (secondEntered) {
        werte.laenge2 = second->m_dLaenge.GetValue();
        werte.hoehe2 = second->m_dWirksameHoehe.GetValue();
    } else {
        // The proposal: both halves alike.
        werte.laenge1 /= 2.0;
        werte.hoehe1 /= 2.0;
        // Taken from the values just halved, so the order matters: a length of 3.0 becomes 1.5 and
        // 1.5.
        werte.laenge2 = werte.laenge1;
        werte.hoehe2 = werte.hoehe1;
    }
    // Formed after the proposal, so for a new second section the sums equal the first section's
    // length and height before the split.
    werte.laengeSumme = werte.laenge1 + werte.laenge2;
    werte.hoeheSumme = werte.hoehe1 + werte.hoehe2;

    if (RunModalPage(PageRequest("CDlgSplittRohr", 366, first, SeiteVon<SplitRohrWerte>{&werte})) != kIdOk) return false;

    // The copy below would give the second section the first one's numbers, and the two could no
    // longer be told apart by them; its own are kept here and put back.
    const int n1 = second->m_nNummer, n2 = second->m_nSubNummer;
    second->CopyFrom(*first);
    second->m_nNummer = n1;
    second->m_nSubNummer = n2;
    second->m_bHatEintritt = 0;
    // The page's values go in after the copy, which would otherwise overwrite those of the second
    // section.
    first->m_dLaenge.SetValue(werte.laenge1);
    first->m_dWirksameHoehe.SetValue(werte.hoehe1);
    first->m_Zeta = werte.zeta1;
    second->m_dLaenge.SetValue(werte.laenge2);
    second->m_dWirksameHoehe.SetValue(werte.hoehe2);
    second->m_Zeta = werte.zeta2;
    // The copy gave the second section the first one's cross-section. A leg has its own, and the
    // geometry is derived anew once form and dimensions are all set.
    if (kind == 1) {
        second->m_nQForm.SetValue(werte.form);
        second->m_dDurchmesser.SetValue(werte.durchmesser);
        second->m_dWeite1.SetValue(werte.weite1);
        second->m_dWeite2.SetValue(werte.weite2);
        second->UpdateInnenGeometrie();
        current = 1;
    }
    if (!secondEntered) {
        first->SetStatus(kStatusNotValidated);
        first->SetDefaultWiderstand();
    }
    for (CRohr* r : {first, second}) {
        r->OnValueChanged(r->m_dLaenge);
        r->OnValueChanged(r->m_dWirksameHoehe);
        // Validate reports a fault with a true result, so only a section without one becomes
        // valid; otherwise its status is left as it stands.
        if (!r->Validate(nullptr, nullptr)) r->SetStatus(kStatusValid);
    }
    // A negative group means none has been chosen yet. The size class is worked out now that the
    // sections have their final values.
    if (kind == 0 && m_NebenLuft.m_Gruppe.GetValue() < 0) {
        m_NebenLuft.UpdateGroessenklasse();
        m_NebenLuft.SetStatus(kStatusValid);
    }
    m_bSplitDone = 1;
    return true;
}

// Joins two sections into the kept one and returns 1, or returns 0 when there is nothing to join,
// the user declines or the resistances do not fit together. The removed section stays in its
// array; taking it out is up to the caller, as is storing the lowered count.
int CKestrelDoc::MergeAbschnitte(int kind, int value, CRohr& removed, CRohr& kept, int& remaining, int& flag) {
    if (remaining <= 0) return 0;
    // Needed because the trouser entry is removed before the merge is tried: if the merge fails,
    // this copy brings back that entry too.
    const CZeta backup = kept.m_Zeta;
    const int answer =
        RunModalPage(PageRequest("CDlgZusammRohr", 371, &kept, ZusammRohrSeite{.behalten = &kept, .kind = kind, .wert = value}));
    if (answer != kIdOk && answer != kIdYes) return 0;
    if (kind == 1) kept.m_Zeta.RemoveEntry(kZetaHose, 1);
    if (!kept.m_Zeta.MergeEntries(removed.m_Zeta)) {
        kept.m_Zeta = backup;
        return 0;
    }
    // The reverse of the split: 1.5 and 1.5 become 3.0 again. OnValueChanged follows for both
    // values before the section is checked.
    kept.m_dLaenge.SetValue(kept.m_dLaenge.GetValue() + removed.m_dLaenge.GetValue());
    kept.m_dWirksameHoehe.SetValue(kept.m_dWirksameHoehe.GetValue() + removed.m_dWirksameHoehe.GetValue());
    kept.OnValueChanged(kept.m_dLaenge);
    kept.OnValueChanged(kept.m_dWirksameHoehe);
    kept.SetStatus(kept.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid);
    --remaining;
    flag = 0;
    return 1;
}

// --- Taking over an edited structure ------------------------------------------------------------

CRohr* CKestrelDoc::AbschnittAmGeraet(int key, int position) {
    // DocValue hands the object over as a plain number, which is first read as the archive base
    // class. The dynamic cast then gives null if the object is not a CRohr.
    return dynamic_cast<CRohr*>(reinterpret_cast<archive::CObject*>(DocValue(key, position, 0)));
}

// The result tells whether the structure was applied, not whether the exchanger's data changed. A
// negative position leaves the place in the structure as it is.
bool CKestrelDoc::WTauscherUebernehmen(const CWTauscher& edited, int position, const SplitLage* lage) {
    CWTauscher* wt = GetWTauscher();
    if (!wt) return false;
    if (wt->TakeBack(edited)) SetModifiedFlag(true);
    CAufBauE kopie;
    kopie.CopyFrom(m_AufBau);
    if (position >= 0) kopie.m_Waermetauscher.SetValue(position);
    // A changed place alone is not enough: in multiple occupancy the structure is not applied
    // here.
    const bool apply = !kopie.IsEqual(m_AufBau) && m_nBelegungsModus == 0;
    if (apply) ApplyAufbau(kopie, true, true);
    if (lage && position > 0 &&
        ApplySplitSections(*lage, AbschnittAmGeraet(DocKey::kSectionBeforeWTauscher, position),
                           AbschnittAmGeraet(DocKey::kSectionAfterWTauscher, position)))
        SetModifiedFlag(true);
    return apply;
}

// Works like WTauscherUebernehmen, except that position 0 may also carry split values and the
// occupancy mode is not asked. The sections are looked up only after ApplyAufbau, since that call
// can remove sections and earlier pointers would then dangle.
bool CKestrelDoc::NebenLuftUebernehmen(const CNebenLuft& edited, int position, const SplitLage* lage) {
    if (m_NebenLuft.TakeBack(edited)) SetModifiedFlag(true);
    CAufBauE kopie;
    kopie.CopyFrom(m_AufBau);
    if (position >= 0) kopie.m_NebenluftOrt.SetValue(position);
    const bool apply = !kopie.IsEqual(m_AufBau);
    if (apply) ApplyAufbau(kopie, true, true);
    if (lage && position >= 0 &&
        ApplySplitSections(*lage, AbschnittAmGeraet(DocKey::kSectionBeforeNebenluft, position),
                           AbschnittAmGeraet(DocKey::kSectionAfterNebenluft, position)))
        SetModifiedFlag(true);
    return apply;
}

// Each step compares the old structure with the new one and adjusts the existing elements; the
// document takes over the new structure only at the end, and then rebuilds. Resistances, lengths
// and statuses must be settled before that, while both states can still be compared.
void CKestrelDoc::ApplyAufbau(const CAufBauE& edited, bool /*rebuild*/, bool /*validate*/) {
    if (m_AufBau.IsDifferent(edited)) {
        // A copy of its own, because accepted joins lower the section counts in it while the
        // edited structure stays untouched.
        CAufBauE neu;
        neu.CopyFrom(edited);
        // A reference and not a copy: writing to m_AufBau before the last step would make old and
        // new look alike and skip the steps after it.
        const CAufBauE& alt = m_AufBau;

        // 1.
        if (alt.m_Ueberdruck.GetValue() != neu.m_Ueberdruck.GetValue())
            ueberdruckUmstellen(*this, neu.m_Ueberdruck.GetValue() != 0);
        // 2.
        const bool schachtAlt = alt.GetHinterlueftung() != 0;
        const bool schachtNeu = neu.GetHinterlueftung() != 0;
        if (schachtAlt && !schachtNeu) SetSchachtSchichten(false, 0);
        // With code 0x200 the structure has one more section, as step 7 also counts it, and the
        // conversion then starts at index 1 and leaves the first section alone.
        if (!schachtAlt && schachtNeu) SetSchachtSchichten(true, neu.MatchSchachtCode(0x200) ? 1 : 0);
        // 3.
        const bool lasAlt = alt.MatchSchachtCode(0x10000);
        const bool lasNeu = neu.MatchSchachtCode(0x10000);
        if (lasAlt != lasNeu) {
            for (const auto& m : m_arrVerb) {
                auto* r = dynamic_cast<CRohr*>(m.get());
                if (!r) continue;
                // Only on the way out of this code are the air-side resistances emptied, in the
                // piece and in its duct. On the way in there is just the change of status.
                if (lasAlt) {
                    r->m_ZetaLuft = CZeta();
                    if (CVerbLuft* duct = r->GetVerbLuft()) duct->m_Zeta = CZeta();
                }
                if (r->GetStatus() != kStatusNotValidated) r->SetStatus(kStatusGeaendert);
            }
        }
        // 4.
        if (alt.m_ArtWrz.GetValue() != neu.m_ArtWrz.GetValue() && !m_arrWaerme.empty()) {
            if (CWaerme* w = GetWaermeAt(0)) {
                // Made for the new structure: its pressure mode may have changed in the same edit.
                const CWaerme fresh(&neu);
                // The fresh heat generator replaces all the values, so the numbers that place it
                // in the system are saved across the copy.
                const int n1 = w->m_nNummer, n2 = w->m_nSubNummer;
                w->CopyFrom(fresh);
                // The fresh one was made on the local structure, which ends with this block. The
                // settings must point to the document's own structure, which receives the same
                // values in the last step.
                w->SetSettings(&m_AufBau);
                w->m_nNummer = n1;
                w->m_nSubNummer = n2;
            }
            if (CDatenbank* db = GetDatenbank(); db && db->Brst()) db->Brst()->LoadBrennstoffe(neu.m_ArtWrz.GetValue());
        }
        // 5. A part that split the first section goes away or moves.
        const auto offerJoin = [&](bool inChimney, int kind, CWShort& count) {
            // Offers to join section 1 into section 0. Count and array change only together and
            // only after a successful merge; a refusal leaves both. The module tree goes before
            // the erase because it may link to the section being destroyed.
            auto& array = inChimney ? m_arrSchorn : m_arrVerb;
            CRohr* kept = inChimney ? GetSchorn(0) : GetVerb(0);
            CRohr* removed = inChimney ? GetSchorn(1) : GetVerb(1);
            if (!kept || !removed) return;
            int remaining = count.GetValue();
            int flag = 1;
            if (MergeAbschnitte(kind, inChimney ? 1 : 0, *removed, *kept, remaining, flag) == 1) {
                DeleteModulTree();
                array.erase(array.begin() + 1);
                count.SetValue(remaining);
            }
        };
        // Without the device the place counts as -1, so removing it and moving it can be tested
        // with the same numbers.
        const int nlAlt = alt.m_Nebenluft.GetValue() != 0 ? alt.m_NebenluftOrt.GetValue() : -1;
        const int nlNeu = neu.m_Nebenluft.GetValue() != 0 ? neu.m_NebenluftOrt.GetValue() : -1;
        // Leaving place 1 for 0 or for 3 and above offers the join, but a move from 1 to 2 does
        // not. If the device goes altogether, the new structure must still have a connecting piece
        // count of at least 0.
        if (nlAlt == 1 && nlNeu != 1 && (nlNeu == -1 ? neu.m_AbsVerb.GetValue() >= 0 : (nlNeu == 0 || nlNeu > 2)))
            offerJoin(false, 0, neu.m_AbsVerb);
        if (nlAlt == 5 && (nlNeu == -1 || nlNeu < 5)) offerJoin(true, 0, neu.m_AbsSchorn);
        const int hoseAlt = alt.m_Hosenstueck.GetValue();
        const int hoseNeu = neu.m_Hosenstueck.GetValue();
        if (hoseAlt == 1 && hoseNeu != 1 && neu.m_AbsVerb.GetValue() >= 0) offerJoin(false, 1, neu.m_AbsVerb);
        if (hoseAlt == 2 && alt.m_HoseEN13384.GetValue() == 0 && hoseNeu != 2) offerJoin(true, 1, neu.m_AbsSchorn);
        // The trouser piece stays in the chimney, but a switch of m_HoseEN13384 alone also offers
        // the join, provided there is a second section.
        if (hoseAlt == 2 && hoseNeu == 2 && alt.m_HoseEN13384.GetValue() != neu.m_HoseEN13384.GetValue() &&
            m_arrSchorn.size() > 1)
            offerJoin(true, 1, neu.m_AbsSchorn);
        const int wtAlt = alt.m_Waermetauscher.GetValue();
        const int wtNeu = neu.m_Waermetauscher.GetValue();
        if (wtAlt == 1 && wtNeu != 1 && neu.m_AbsVerb.GetValue() >= 0) offerJoin(false, 2, neu.m_AbsVerb);
        if (wtAlt == 2 && wtNeu != 2 && neu.m_AbsSchorn.GetValue() >= 0) offerJoin(true, 2, neu.m_AbsSchorn);
        // 6.
        const bool aufsatzAlt = alt.m_Aufsatz.GetValue() != 0;
        const bool aufsatzNeu = neu.m_Aufsatz.GetValue() != 0;
        // In single occupancy the top piece is the last element; ApplyAufbauMF finds it at the
        // front instead.
        if (aufsatzAlt && !aufsatzNeu && !m_arrSchorn.empty()) {
            DeleteModulTree();
            m_arrSchorn.pop_back();
        }
        // 7. Fewer sections: the highest ordinary sections go, the top piece
        // (the last element) stays what it is.
        const int regularAlt = alt.m_AbsSchorn.GetValue() + 1 + (alt.MatchSchachtCode(0x200) ? 1 : 0);
        // The stored count leaves out the first section: a value of 2 means three sections, or
        // four with code 0x200.
        const int regularNeu = neu.m_AbsSchorn.GetValue() + 1 + (neu.MatchSchachtCode(0x200) ? 1 : 0);
        if (regularNeu < regularAlt) {
            DeleteModulTree();
            // Only a top piece in both structures has to be spared. A dropped one went in step 6,
            // and a new one does not exist before the rebuild.
            const int top = aufsatzAlt && aufsatzNeu ? 1 : 0;
            // Goes by the array's real size, so a section already joined away is not removed
            // twice. Example: three sections and a top piece, two wanted: 4 - 1 > 2, index 2 goes,
            // then 3 - 1 = 2 ends the loop with the top piece still last.
            while (static_cast<int>(m_arrSchorn.size()) - top > std::max(regularNeu, 0) &&
                   static_cast<int>(m_arrSchorn.size()) > top)
                m_arrSchorn.erase(m_arrSchorn.end() - 1 - top);
        }
        // 8.
        m_AufBau.CopyFrom(neu);
        SetModifiedFlag(true);
        BuildAnlage();
    }
    m_AufBau.ApplyBetriebsweise();
}

namespace {

using Array = std::vector<std::unique_ptr<CModul>>;

// Removes the elements the predicate names; true when one went.
template <class Pred>
bool entferne(Array& array, Pred pred) {
    const auto before = array.size();
    // Empty entries stay, and the predicate is called once for each element. Callers rely on that,
    // as RemoveWaermeMF also clears grid cells inside it.
    std::erase_if(array, [&](const std::unique_ptr<CModul>& m) { return m && pred(*m); });
    return array.size() != before;
}

void statusGeaendert(Array& array) {
    for (const auto& m : array)
        if (auto* q = dynamic_cast<CQMTBase*>(m.get()); q && q->GetStatus() == kStatusValid)
            q->SetStatus(kStatusGeaendert);
}

void loesche(CWShortGrid& grid, int row, int column) {
    if (CWShort* cell = grid.Cell(row, column)) cell->SetValue(0);
}

// Keeps a floor count usable as a loop limit: a negative one becomes 0, one above the structure's
// capacity becomes that capacity.
int etagen(const CAufBauE& s) { return std::clamp(s.m_AnzBelegung.GetValue(), 0, s.BelegungCount()); }

}  // namespace

// Handles only floors found in both structures; whole floors are left to RemoveEtagen. A floor
// whose new count is 0 is passed over here.
void CKestrelDoc::RemoveWaermeMF(CAufBauE& neu) {
    const int floors = std::min(etagen(m_AufBau), etagen(neu));
    for (int r = 0; r < floors; ++r) {
        const int nNeu = neu.BelegAnzWrz(r);
        if (nNeu <= 0 || nNeu >= m_AufBau.BelegAnzWrz(r)) continue;
        // The room entries stand at the index of their heat generator.
        for (std::size_t i = m_arrWaerme.size(); i-- > 0;) {
            const CModul& w = *m_arrWaerme[i];
            // Element numbers start at 1 and grid indices at 0. If the first floor goes from three
            // heat generators to two, sub-number 3 is removed and cell (0, 2) cleared.
            if (w.m_nNummer != r + 1 || w.m_nSubNummer <= nNeu) continue;
            // Has to come before the erase, since w refers to the element destroyed there.
            loesche(neu.m_GruppeWrz, r, w.m_nSubNummer - 1);
            // The same index must leave both arrays or the rooms would shift against their heat
            // generators. Walking backwards keeps the indices still to come valid.
            if (i < m_arrAufRaumMF.size()) m_arrAufRaumMF.erase(m_arrAufRaumMF.begin() + static_cast<std::ptrdiff_t>(i));
            m_arrWaerme.erase(m_arrWaerme.begin() + static_cast<std::ptrdiff_t>(i));
        }
        const int pieces = AnzahlVerbMF(neu, r);
        entferne(m_arrVerb, [&](const CModul& v) {
            if (v.m_nNummer != r + 1 || v.m_nSubNummer <= pieces) return false;
            loesche(neu.m_GruppeVerb, r, v.m_nSubNummer - 1);
            return true;
        });
    }
}

void CKestrelDoc::RemoveEtagen(CAufBauE& neu) {
    const int aAlt = etagen(m_AufBau);
    const int aNeu = etagen(neu);
    bool schornWeg = false;
    // The ordinary sections above the floors, from the highest down (the top
    // piece stays; its switch is a step of its own).
    const int hAlt = std::max(m_AufBau.m_AbsSchorn.GetValue(), 0);
    const int hNeu = std::max(neu.m_AbsSchorn.GetValue(), 0);
    // One section per pass: with 3 before and 1 now, two passes run. Each takes the first match
    // from the front of the array, where the highest sections stand.
    for (int weg = hAlt - hNeu; weg > 0; --weg) {
        for (auto it = m_arrSchorn.begin(); it != m_arrSchorn.end(); ++it) {
            const auto* r = dynamic_cast<const CRohr*>(it->get());
            if (!r || r->m_nNummer <= aAlt || r->m_bSonderabschnitt != 0) continue;
            loesche(neu.m_GruppeSchorn, r->m_nNummer - 1, 0);
            // The erase invalidates the iterator, so the search stops here and the next pass
            // starts again from the front.
            m_arrSchorn.erase(it);
            schornWeg = true;
            break;
        }
    }
    bool waermeWeg = false, verbWeg = false;
    // From five floors to three, r runs over 3 and 4 and removes the elements numbered 4 and 5.
    // With as many floors as before or more, the loop does not run.
    for (int r = aNeu; r < aAlt; ++r) {
        // The |= form evaluates its right side each time. A short-circuiting || would stop
        // removing elements after the first success.
        schornWeg |= entferne(m_arrSchorn, [&](const CModul& m) { return m.m_nNummer == r + 1; });
        loesche(neu.m_GruppeSchorn, r, 0);
        for (std::size_t i = m_arrWaerme.size(); i-- > 0;) {
            if (m_arrWaerme[i]->m_nNummer != r + 1) continue;
            if (i < m_arrAufRaumMF.size()) m_arrAufRaumMF.erase(m_arrAufRaumMF.begin() + static_cast<std::ptrdiff_t>(i));
            m_arrWaerme.erase(m_arrWaerme.begin() + static_cast<std::ptrdiff_t>(i));
            waermeWeg = true;
        }
        verbWeg |= entferne(m_arrVerb, [&](const CModul& m) { return m.m_nNummer == r + 1; });
        for (int c = 0; c < neu.m_GruppeWrz.GetColumns(); ++c) {
            loesche(neu.m_GruppeWrz, r, c);
            loesche(neu.m_GruppeVerb, r, c);
        }
    }
    // Additional floors also mark the sections as changed, whereas heat generators and connecting
    // pieces are marked only when some of them were removed.
    if (schornWeg || aNeu != aAlt) statusGeaendert(m_arrSchorn);
    if (waermeWeg) statusGeaendert(m_arrWaerme);
    if (verbWeg) statusGeaendert(m_arrVerb);
}

// The counterpart of ApplyAufbau for multiple occupancy. It also runs for a structure not yet
// validated, even if the edit brings no difference, so that the system is built a first time.
void CKestrelDoc::ApplyAufbauMF(const CAufBauE& edited, bool /*rebuild*/, bool /*validate*/) {
    if (m_AufBau.IsDifferent(edited) || m_AufBau.GetStatus() == kStatusNotValidated) {
        CAufBauE neu;
        neu.CopyFrom(edited);
        const CAufBauE& alt = m_AufBau;
        // Elements go below; nothing may still link to them.
        DeleteModulTree();

        // 1.
        if (alt.m_Ueberdruck.GetValue() != 0 && neu.m_Ueberdruck.GetValue() != 0) ueberdruckUmstellen(*this, true);
        // 2.
        const bool schachtAlt = alt.GetHinterlueftung() != 0;
        const bool schachtNeu = neu.GetHinterlueftung() != 0;
        if (schachtAlt != schachtNeu) SetSchachtSchichten(schachtNeu, 0);
        // 3.
        const bool lasAlt = alt.MatchSchachtCode(0x10000);
        const bool lasNeu = neu.MatchSchachtCode(0x10000);
        if (lasAlt != lasNeu) {
            for (const auto& m : m_arrVerb) {
                auto* r = dynamic_cast<CRohr*>(m.get());
                if (!r || r->GetStatus() != kStatusValid) continue;
                r->SetStatus(kStatusGeaendert);
                if (lasAlt) {
                    r->m_ZetaLuft = CZeta();
                    if (CVerbLuft* duct = r->GetVerbLuft()) duct->m_Zeta = CZeta();
                }
            }
        }
        // 4., 5.
        RemoveWaermeMF(neu);
        // Both removals read the old counts from m_AufBau and clear group cells in neu, so they
        // belong before the new structure is taken over.
        RemoveEtagen(neu);
        // 6. The top piece is the first section here.
        const bool aufsatzAlt = alt.m_Aufsatz.GetValue() != 0;
        const bool aufsatzNeu = neu.m_Aufsatz.GetValue() != 0;
        if (aufsatzAlt && !aufsatzNeu && !m_arrSchorn.empty()) m_arrSchorn.erase(m_arrSchorn.begin());
        // The sections above the floors are numbered from the top down over
        // the floors below them: with another number of floors or sections
        // they take their new numbers, so that the rebuild gives each its own
        // values again and none lands on a floor's section.
        const int aAlt = etagen(alt);
        const int aNeu = etagen(neu);
        // The top piece is counted here, because it receives the highest number, aNeu + hNeu.
        const int hNeu = std::max(neu.m_AbsSchorn.GetValue(), 0) + (aufsatzNeu ? 1 : 0);
        int next = aNeu + 1;
        // Backwards means from the bottom up. With floors going from 3 to 2 and sections 4 and 5
        // under top piece 6, next starts at 3: 4 becomes 3, 5 becomes 4 and the top piece 2 + 3 =
        // 5.
        for (auto it = m_arrSchorn.rbegin(); it != m_arrSchorn.rend(); ++it) {
            auto* r = dynamic_cast<CRohr*>(it->get());
            // Compared with the old number of floors, because the element still carries its old
            // number; the floors' own sections keep theirs.
            if (!r || r->m_nNummer <= aAlt) continue;
            r->m_nNummer = (r->m_bSonderabschnitt != 0 && aufsatzNeu) ? aNeu + hNeu : next++;
        }
        // 7.
        m_AufBau.CopyFrom(neu);
        SetModifiedFlag(true);
        // Builds from m_AufBau and therefore needs the new structure and the new section numbers
        // in place.
        BuildAnlageMF();
    }
    // Runs even when nothing in the structure has changed.
    m_AufBau.ApplyBetriebsweise();
}

}  // namespace kestrel
