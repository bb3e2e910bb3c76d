// The calculation command, the input check before it, the cross-section
// optimisation command, and the comparison copy and undo stack the command
// keeps up to date.

#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/Seitenbefehle.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace kestrel {
namespace {

constexpr unsigned kMeldungEingabe = 186;
constexpr unsigned kMeldungBrennerArt = 1065;
constexpr unsigned kMeldungQuerschnitte = 10375;
constexpr unsigned kMeldungKeineLoesung = 10876;
constexpr unsigned kTitelLas = 10884;
constexpr unsigned kTextLas = 10885;

constexpr unsigned kMeldungStammdaten = 10980;
constexpr unsigned kZeileBrennstoff = 10981;
constexpr unsigned kMeldungWandOhneSchicht = 10975;
constexpr unsigned kMeldungNichtEndlich = 10976;
constexpr unsigned kMeldungKeineSichereLoesung = 57350;

bool vollstaendig(int status) { return status == kStatusValid; }

// Master data the calculation has to do without: the construction types and
// materials missing from the wall layers of the sections (those layers count
// with less insulation) and fuels of the project missing from the fuel list
// (the first fuel stands in). One line each; empty when nothing is missing.
std::string fehlendeStammdaten(CKestrelDoc& doc) {
    std::string zeilen;
    const auto zeile = [&zeilen](const std::string& text) {
        if (!zeilen.empty()) zeilen += "\r\n";
        zeilen += text;
    };
    for (auto* array : {&doc.m_arrVerb, &doc.m_arrSchorn}) {
        for (const auto& m : *array) {
            auto* r = dynamic_cast<CRohr*>(m.get());
            if (!r || r->m_nWdwGruppe.GetValue() != 6) continue;
            for (const WdwDatenluecke& l : r->m_Wdw.PruefeStammdaten())
                zeile(r->GetBezeichnung() + ": " + BeschreibeDatenluecke(l));
        }
    }
    const BrennstoffCache& fuels = BrennstoffDaten();
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i) {
        CWaerme* w = doc.GetWaermeAt(i);
        if (!w || w->m_nFehlenderBrennstoff < 0 || w->m_Brennstoff.GetValue() != 0) continue;
        const std::string ersatz =
            fuels.nLastIndex >= 0 ? LoadString(static_cast<unsigned>(fuels.Row(0).nResId)) : std::string{};
        zeile(w->GetBezeichnung() + ": " + FormatString(kZeileBrennstoff, w->m_nFehlenderBrennstoff, ersatz));
    }
    return zeilen;
}

// A section whose wall is computed from layers that give it no resistance
// (a project stored with such a wall keeps its old status): it becomes
// faulty, and the line names it for the message.
std::string wandOhneSchichten(CRohr& r) {
    if (r.m_nWdwGruppe.GetValue() != 6 || r.m_Wdw.HatNutzbareSchichten()) return {};
    r.SetStatus(kStatusFaulty);
    return r.GetBezeichnung() + ": " + LoadString(kMeldungWandOhneSchicht);
}

}  // namespace

// --- Input check ----------------------------------------------------------------------------

int CKestrelDoc::MeldeEingabeFehler(unsigned message, int* index, int value, unsigned page,
                                    const std::string& detail) {
    PromptRequest meldung;
    meldung.textId = message;
    meldung.text = LoadString(message);
    if (!detail.empty()) meldung.text += "\r\n" + detail;
    Prompt(meldung);
    if (index) *index = value;
    View().PostCommand(page);
    return 0;
}

int CKestrelDoc::CheckEingabe() {
    CAufBauE& s = m_AufBau;
    const bool mehrfach = m_nBelegungsModus != 0;
    const bool zuluft = s.m_Zuluft.GetValue() != 0;

    if (!vollstaendig(s.GetStatus())) return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kAufbau);
    if (!vollstaendig(s.m_Grunddaten.GetStatus()))
        return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kGrunddaten);

    bool raeumeVollstaendig = false;
    if (mehrfach && !zuluft && m_nEinRaum == 0) {
        for (const auto& raum : m_arrAufRaumMF)
            if (raum && !vollstaendig(raum->GetStatus()))
                return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kAufstellraum);
        raeumeVollstaendig = true;
    }
    if (!vollstaendig(m_AufRaum.GetStatus()) && !raeumeVollstaendig && !zuluft)
        return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kAufstellraum);

    // Heat generators from the last: their status and, in multiple
    // occupancy, burners of one kind only.
    const CWaerme* letzte = GetWaermeAt(GetWaermeAnzahl() - 1);
    for (int i = static_cast<int>(m_arrWaerme.size()) - 1; i >= 0; --i) {
        const CModul& m = *m_arrWaerme[static_cast<std::size_t>(i)];
        if (!vollstaendig(m.GetStatus())) return MeldeEingabeFehler(kMeldungEingabe, &m_nAktWaerme, i, Seite::kWaerme);
        const CWaerme* w = GetWaermeAt(i);
        if (mehrfach && w && letzte && w->TestBrennstoffTyp() != letzte->TestBrennstoffTyp() &&
            MessageBox(kMeldungBrennerArt, MsgButtons::YesNo) != MsgAnswer::Yes) {
            m_nAktWaerme = i;
            View().PostCommand(Seite::kWaerme);
            return 0;
        }
    }

    for (int i = 0; i < static_cast<int>(m_arrVerb.size()); ++i) {
        CModul& m = *m_arrVerb[static_cast<std::size_t>(i)];
        if (!vollstaendig(m.GetStatus())) return MeldeEingabeFehler(kMeldungEingabe, &m_nAktVerb, i, Seite::kVerb);
        if (auto* r = dynamic_cast<CRohr*>(&m)) {
            if (const std::string wand = wandOhneSchichten(*r); !wand.empty())
                return MeldeEingabeFehler(kMeldungEingabe, &m_nAktVerb, i, Seite::kVerb, wand);
            r->UpdateLuftGeometrie();
            r->m_bRingspaltIsoliert = r->CheckRingspaltWdw();
        }
    }

    // Only the topmost section with an air routing keeps a length above the shaft.
    const auto groesste = DocValue(DocKey::kLargestChimneyNumber, 0, 0);
    double imFreien = 0.0;
    for (int i = 0; i < static_cast<int>(m_arrSchorn.size()); ++i) {
        CModul& m = *m_arrSchorn[static_cast<std::size_t>(i)];
        if (!vollstaendig(m.GetStatus()))
            return MeldeEingabeFehler(kMeldungEingabe, &m_nAktSchorn, i, Seite::kSchorn);
        if (auto* r = dynamic_cast<CRohr*>(&m)) {
            if (const std::string wand = wandOhneSchichten(*r); !wand.empty())
                return MeldeEingabeFehler(kMeldungEingabe, &m_nAktSchorn, i, Seite::kSchorn, wand);
            if (r->m_nNummer != groesste || r->GetLuftFuehrung() == 0) r->m_dLaengeUeberSchacht.SetValue(0.0);
            imFreien += r->m_dLaengeFreien.GetValue();
            r->UpdateLuftGeometrie();
            r->m_bRingspaltIsoliert = r->CheckRingspaltWdw();
        }
    }

    auto* kopf = dynamic_cast<CSKopf*>(m_pKopf.get());
    if (kopf && (m_arrSchorn.empty() || imFreien == 0.0)) kopf->m_nDaemmungsArt.SetValue(0);
    if (kopf && kopf->m_nDaemmungsArt.GetValue() != 0 && !vollstaendig(kopf->GetStatus()))
        return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kKopf);
    if (s.m_Nebenluft.GetValue() != 0 && !vollstaendig(m_NebenLuft.GetStatus()))
        return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kNebenluft);
    // A heat exchanger the structure asks for must be there and complete.
    if (s.m_Waermetauscher.GetValue() != 0 && (!m_pWTauscher || !vollstaendig(m_pWTauscher->GetStatus())))
        return MeldeEingabeFehler(kMeldungEingabe, nullptr, 0, Seite::kWTauscher);

    SetzeSicherheitsbeiwert();
    if (m_pKopf) {
        int kind = 0;
        double zeta = 0.0;
        double angle = 0.0;
        m_pKopf->ExchangeStateAll(&kind, &zeta, &angle);
        m_pKopf->SetAbzweigIndexAll(0);
    }
    ClearErgebnisListen();
    return 1;
}

void CKestrelDoc::SetzeSicherheitsbeiwert() {
    CWDouble& se = m_AufBau.m_Grunddaten.m_dSe;
    if (se.GetState() == 0) return;  // entered by the user
    if (m_AufBau.m_Ueberdruck.GetValue() != 0) {
        // The first heat generator decides.
        const CWaerme* w = GetWaermeAt(0);
        if (!w) return;
        const bool unterdruck = w->m_dPwVL.GetValue() >= 0.0 ||
                                (w->TeillastMoeglich() && w->m_dPwTL.GetValue() >= 0.0);
        se.SetValue(unterdruck ? 1.5 : 1.2);
        return;
    }
    if (m_AufBau.m_Zuluft.GetValue() == 0) {
        se.SetValue(1.5);
        return;
    }
    bool mitGeblaese = false;
    for (int i = 0; i < GetWaermeAnzahl(); ++i)
        if (const CWaerme* w = GetWaermeAt(i); w && w->TestBrennstoffTyp() != 0) mitGeblaese = true;
    se.SetValue(mitGeblaese ? 1.5 : 1.2);
}

// --- Values that are not numbers ---------------------------------------------------------

CModul* CKestrelDoc::NichtEndlicheKomponente(int step) const {
    for (const auto* array : {&m_arrWaerme, &m_arrVerb, &m_arrSchorn})
        for (const auto& m : *array)
            if (m && !m->IsEndlich(step)) return m.get();
    return m_pKopf && !m_pKopf->IsEndlich(step) ? m_pKopf.get() : nullptr;
}

void CKestrelDoc::PruefeEndlich(int step) {
    CModul* komponente = NichtEndlicheKomponente(step);
    if (!komponente) return;
    m_bAbbruch = 1;
    PromptRequest meldung;
    meldung.textId = kMeldungKeineSichereLoesung;
    meldung.text = LoadString(kMeldungKeineSichereLoesung) + "\r\n" +
                   FormatString(kMeldungNichtEndlich, komponente->GetBezeichnung());
    Prompt(meldung);
    throw CRechenAbbruch(CRechenAbbruch::kKeineZahl);
}

// --- The calculation command ----------------------------------------------------------------

void CKestrelDoc::OnBerechnungDurchfuehren() {
    // A view or the progress window may call back while the driver runs.
    if (m_bRechnetGerade) return;
    // The open pages hand their values over first.
    View().SendMessage(ViewMsg::kDlgCloseMessage, 1, -1);
    if (m_nBerechnet != 0) return;

    // Written before the check, so that an incomplete system is kept too.
    RecoverySnapshotHook();
    if (CheckEingabe() == 0) return;
    if (const std::string fehlend = fehlendeStammdaten(*this); !fehlend.empty()) {
        PromptRequest meldung;
        meldung.textId = kMeldungStammdaten;
        meldung.text = FormatString(kMeldungStammdaten, fehlend);
        meldung.icon = MsgIcon::Warning;
        Prompt(meldung);
    }

    bool ersteBerechnung = false;
    if (m_nOptimierung == 0) {
        if (!m_pVergleich) {
            m_pVergleich = std::make_unique<CKestrelDoc>(DocRole::Kopie);
            ersteBerechnung = true;
        }
        m_nVergleich = 1;
    }
    m_nBeschriftung = -1;

    if (m_AufBau.m_Zuluft.GetValue() != 0 && CKestrelApp::GetProfileInt("GLOBAL", "LASInfo", 0) == 0) {
        PageRequest notice("DlgInfoMuendung", 509, nullptr, InfoSeite{kTextLas, "GLOBAL", "LASInfo"});
        notice.title = LoadString(kTitelLas);
        RunModalPage(notice);
    }

    // A component that meets a value that is not a number, or an inner loop
    // that ends at its bound, gives up the whole calculation with the
    // integer abort 1; the user stop of multiple occupancy with 2.
    struct Laeuft {
        bool& flag;
        explicit Laeuft(bool& f) : flag(f) { flag = true; }
        ~Laeuft() { flag = false; }
        Laeuft(const Laeuft&) = delete;
        Laeuft& operator=(const Laeuft&) = delete;
    } laeuft(m_bRechnetGerade);
    try {
        if (m_nBelegungsModus == 0)
            CalcEinfachbelegung();
        else
            CalcMehrfachbelegung();
    } catch (const CRechenAbbruch& abbruch) {
        m_pProgressWnd.reset();
        m_nBerechnet = 0;
        SetCalculatedFlag(0);
        m_nOptimierung = 0;
        m_nStop = 0;
        if (abbruch.GetCode() == CRechenAbbruch::kKeineKonvergenz) MessageBox(kMeldungKeineLoesung);
    }

    CalcVerbLuftAllHook();

    // The comparison copy holds the previous calculated state; it goes onto
    // the undo stack before it takes the new one.
    if (m_pVergleich && m_nVergleich != 0) {
        if (!ersteBerechnung) m_UndoListe.PushUndo(*m_pVergleich);
        m_pVergleich->CopyDocument(*this);
    }

    View().UpdateAllViews(ViewHint::kBerechnet);
    // The application ends an automatic job itself once the results are handed over.
    if (m_bAutomatikJob) View().PostCommand(ViewMsg::kCmdErgebnisExport);
}

// --- The optimisation command ---------------------------------------------------------------

void CKestrelDoc::OnQuerschnittOptimieren() {
    if (m_bRechnetGerade) return;
    View().SendMessage(ViewMsg::kDlgCloseMessage, 1, -1);
    const CAufBauE& s = m_AufBau;
    const int hose = s.m_Hosenstueck.GetValue();

    std::vector<const CRohr*> vergleich;
    const auto add = [&vergleich](const std::vector<std::unique_ptr<CModul>>& array, int from) {
        for (std::size_t i = static_cast<std::size_t>(from); i < array.size(); ++i)
            if (const auto* r = dynamic_cast<const CRohr*>(array[i].get())) vergleich.push_back(r);
    };
    if (m_nBelegungsModus == 0 && s.m_Ueberdruck.GetValue() != 0 && hose != 2) {
        add(m_arrVerb, hose == 1 ? 1 : 0);
        add(m_arrSchorn, 0);
    } else {
        add(m_arrSchorn, hose == 2 ? 1 : 0);
    }
    for (std::size_t i = 1; i < vergleich.size(); ++i) {
        const CRohr& a = *vergleich[i - 1];
        const CRohr& b = *vergleich[i];
        if (a.m_nQForm.GetValue() == b.m_nQForm.GetValue() &&
            a.m_dDurchmesser.GetValue() == b.m_dDurchmesser.GetValue())
            continue;
        if (MessageBox(kMeldungQuerschnitte, MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes) return;
        break;
    }

    const std::size_t refIndex = hose == 2 && s.m_HoseEN13384.GetValue() == 0 ? 1 : 0;
    const auto* ref = refIndex < m_arrSchorn.size() ? dynamic_cast<const CRohr*>(m_arrSchorn[refIndex].get()) : nullptr;
    if (!ref) return;
    m_nQForm = ref->m_nQForm.GetValue();
    m_dDurchmesser = ref->m_dDurchmesser.GetValue();
    m_dWeite1 = ref->m_dWeite1.GetValue();
    m_dWeite2 = ref->m_dWeite2.GetValue();

    m_nVergleich = 0;
    m_nOptimierung = 1;
    m_nBerechnet = 0;
    OnBerechnungDurchfuehren();
}

}  // namespace kestrel
