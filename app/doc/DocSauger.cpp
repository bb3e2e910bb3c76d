// The fan page of the document: the operating data the fan takes from the
// calculated system before its page opens, and what the document does when
// the page closes.

#include "app/doc/KestrelDoc.h"
#include "calc/rechnen/Rechnen.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/PageFactory.h"

#include <algorithm>

namespace kestrel {
namespace {

constexpr int kTemplateSauger = 101;
constexpr int kIdOk = 1;  // the framework's OK result of a page

bool festBrennstoff(int nummer) { return nummer >= 11 && nummer <= 16; }

// The fan kind the page chooses its table by.
int saugerArt(int artWrz, int brennstoff) {
    if (artWrz == 1) return festBrennstoff(brennstoff) ? 9 : 4;
    return festBrennstoff(brennstoff) ? 1 : 2;
}

}  // namespace

bool CKestrelDoc::SaugerBetriebsdaten() {
    CSKopf* kopf = GetKopf();
    CWaerme* erste = GetWaermeAt(0);
    if (!kopf || !erste || m_arrSchorn.empty()) return false;
    const bool mehrfach = m_nBelegungsModus != 0;
    CGrunddaten& g = m_AufBau.m_Grunddaten;

    // 1. The section at the fan: the first chimney section in multiple
    // occupancy, the highest in single occupancy.
    CRohr* bezug = GetSchorn(mehrfach ? 0 : GetSchornAnzahl() - 1);
    if (!bezug) return false;

    // 2. The fan's case.
    int fall = kopf->GetErgebnisse().FindErgebnis(1);
    if (fall < 0 && !mehrfach) {
        CalcBetriebsfaelle();
        fall = kopf->GetErgebnisse().FindErgebnis(1);
    }
    if (!mehrfach && fall < 0) return false;

    // 3.
    const int art = saugerArt(m_AufBau.m_ArtWrz.GetValue(), erste->GetBrennstoffNummer());

    // The second case: the next one of the warm sets. A cold-set result
    // belongs to the case before it (it is merged into that case), and its
    // draught is a limit, not a surplus.
    const CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
    int naechster = -1;
    for (int i = fall + 1; !mehrfach && naechster < 0 && i < ergebnisse.GetSize(); ++i)
        if (const CErgebnis* r = ergebnisse.GetAt(i); r && (r->m_nBetriebsfall & 128) == 0) naechster = i;

    // 4. The draught the system has to spare.
    double verfuegbar = m_Sauger.m_nAus == 0 && m_Sauger.GetStatus() == kStatusValid ? m_Sauger.m_dPVerf : 0.0;
    if (mehrfach) {
        for (int i = 0; i < GetWaermeAnzahl(); ++i)
            if (const CWaerme* w = GetWaermeAt(i))
                if (const CRechnen* r = w->Schritt(0, 0)) verfuegbar = std::min(verfuegbar, r->m_dPz - r->m_dPze);
    } else if (verfuegbar == 0.0) {
        const CErgebnis* r = ergebnisse.GetAt(fall);
        verfuegbar = r->m_dPz - r->m_dPze;
        if (naechster >= 0) verfuegbar = std::min(verfuegbar, ergebnisse.GetAt(naechster)->m_dPz -
                                                                  ergebnisse.GetAt(naechster)->m_dPze);
    }

    // 5. The gas at the fan, and in single occupancy the flow at the first
    // connecting piece (or at the heat generator) for the fan's case and the next.
    const int schritt = mehrfach ? 0 : fall;
    m_Sauger.m_dPL = g.GetPlAktuell();
    if (const CRechnen* r = bezug->Zustand(schritt, false)) {
        m_Sauger.m_dTRef = r->m_dTo.GetValue();
        m_Sauger.m_dR = r->m_dR.GetValue();
        m_Sauger.m_dMassenstrom = r->m_dMassenstrom;
    }
    if (!mehrfach) {
        CRohr* verb = GetVerbAnzahl() > 0 ? GetVerb(0) : nullptr;
        const auto zustand = [&](int step) -> const CRechnen* {
            return verb ? verb->Zustand(step, false) : erste->Schritt(0, step);
        };
        if (const CRechnen* r = zustand(fall)) {
            m_Sauger.m_dRho3 = r->m_dRho.GetValue();
            m_Sauger.m_dW = r->m_dW.GetValue();
        }
        if (const CRechnen* r = naechster >= 0 ? zustand(naechster) : nullptr) {
            m_Sauger.m_dRho2 = r->m_dRho.GetValue();
            m_Sauger.m_dW2 = r->m_dW.GetValue();
        }
    }

    // 6.
    m_Sauger.SetBetriebsdaten(g.GetSe(), verfuegbar, erste->TestBrennstoffTyp() != 0, m_nBelegungsModus, art,
                              bezug->m_dFlaeche.GetValue());
    return true;
}

std::unique_ptr<IPage> CKestrelDoc::OpenSauger(int& templateId) {
    templateId = kTemplateSauger;
    SaugerBetriebsdaten();
    // The page edits a copy, which the document takes back when it closes.
    m_pSaugerSeite = std::make_unique<CSauger>();
    m_pSaugerSeite->CopyFrom(m_Sauger);
    const SaugerSeite seite{m_pSaugerSeite.get(), m_AufBau.m_Hosenstueck.GetValue() != 0};
    return CreatePage(PageRequest("CDlgSauger", kTemplateSauger, m_pSaugerSeite.get(), seite));
}

void CKestrelDoc::SaugerSeiteGeschlossen(int result) {
    // The page's window goes only after this: its copy stays until the next page is closed.
    CSauger* seite = nullptr;
    if (m_pSaugerSeite) {
        m_pSaugerGeschlossen = std::move(m_pSaugerSeite);
        seite = m_pSaugerGeschlossen.get();
    }
    if (result == kIdOk) {
        if (seite) SaugerUebernehmen(*seite);
        return;
    }
    // Cancelled before the fan was ever entered: no fan after all.
    if (m_Sauger.GetStatus() == kStatusNotValidated) SaugerAusschalten();
}

}  // namespace kestrel
