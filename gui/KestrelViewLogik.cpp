/*
 * Turns pointer, key, close and update calls into queued commands, changes to the document and
 * calls on the result windows. A click starts a chain: the sketch lookup yields an element, a
 * selection message is queued, and OnSelectComponent stores the index before it queues the page's
 * command. After a calculation OnUpdate fills the cross-section table and applies its selected
 * line to the document; closing that table drops the result and queues a new calculation. The
 * master dialog and the result windows are set after construction and may be null, so they are
 * checked before use.
 */
#include "gui/KestrelViewLogik.h"

#include "app/doc/KestrelDoc.h"
#include "app/opti/Opti.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/strings/FormatText.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ViewChannel.h"
#include "foundation/strings/StringTable.h"
#include "platform/text/Format.h"

namespace kestrel {

using namespace ViewBefehl;

// Keeps references to all three arguments, so they must outlive the controller. The automatic
// information page is on unless the profile stores 0 for it.
CKestrelViewLogik::CKestrelViewLogik(CKestrelDoc& doc, IViewFenster& fenster, ISkizzenSuche& suche)
    : m_Doc(doc), m_Fenster(fenster), m_Suche(suche),
      m_bInfoAuto(CKestrelApp::GetProfileInt("Global", "Info", 1) != 0) {}

// Reads the flag kept outside the controller, not m_Doc.m_nBerechnet. OnUpdate copies the
// document's value into it and OnQTabClosed clears it, so keys and enable states follow the last
// of these calls.
bool CKestrelViewLogik::Berechnet() const { return CalculatedFlag() != 0; }

// Each movement restarts the hover count. A newly found element gets its information prepared but
// still hidden; OnTimer shows it once the pointer has rested.
void CKestrelViewLogik::OnMouseMove(int x, int y) {
    if (m_bCursorSaved) m_Fenster.SetHandCursor(true);
    m_bHover = false;
    m_nTicks = 0;
    // Movements inside the element last found cost one rectangle test.
    if (m_hot && m_hot->Contains(x, y)) {
        m_bHover = true;
        return;
    }
    if (auto found = m_Suche.FindAt(x, y)) {
        m_hot = *found;
        std::string status = found->hint;
        // The fan's kind goes into this copy alone. m_hot keeps the head as it was found, so the
        // rectangle test above still works on the sketch element.
        SkizzenTreffer info = *found;
        // The fan sits on the head while it is in use: the head stands for it.
        if (found->kopfStil2 && SaugerAktiv()) {
            status = "linke Maustaste -> Eingabe Rauchsauger";
            info.kind = kWerteInfoSauger;
        }
        m_Fenster.PrepareWerteInfo(info);
        m_bWerteInfo = true;
        m_bWerteInfoShown = false;
        m_bHover = true;
        // The flag records that the hand cursor is set, so that leaving the element resets it
        // once, not on each movement over empty ground.
        if (!m_bCursorSaved) {
            m_bCursorSaved = true;
            m_Fenster.SetHandCursor(true);
        }
        m_Fenster.SetStatusText(status);
        return;
    }
    // Nothing lies under the point: the hover state is undone in full. The capture is released
    // even if OnTimer never took it.
    m_hot.reset();
    m_Fenster.CaptureMouse(false);
    m_Fenster.SetWerteInfoVisible(false);
    m_bWerteInfoShown = false;
    if (m_bCursorSaved) {
        m_Fenster.SetHandCursor(false);
        m_bCursorSaved = false;
    }
    m_Fenster.SetStatusText(kStatusLeer);
}

// The count is raised before the test, so with kHoverTicks at 2 the ticks 1 and 2 do nothing and 3
// shows the information. An open stand-alone page holds it back. The count then restarts, and a
// pointer still at rest asks for the display again three ticks later.
void CKestrelViewLogik::OnTimer() {
    ++m_nTicks;
    if (m_bHover && !m_pPage && m_nTicks > kHoverTicks && m_bWerteInfo) {
        m_nTicks = 0;
        m_bWerteInfoShown = true;
        m_Fenster.SetWerteInfoVisible(true);
        m_Fenster.CaptureMouse(true);
    }
}

void CKestrelViewLogik::OnKillFocus() {
    m_bWerteInfoShown = false;
    m_Fenster.SetWerteInfoVisible(false);
}

void CKestrelViewLogik::OnLButtonDown(int x, int y) {
    // Stops the timer from showing information over the page this click opens; the next movement
    // over an element allows it again.
    m_bHover = false;
    const auto found = m_Suche.FindAt(x, y);
    if (!found) return;
    // The open page is handed back to the document before the new command is queued, so its input
    // is not lost to the selection.
    if (m_pPage) ClosePage(1, true);
    if (found->kopfStil2 && SaugerAktiv()) {
        m_Fenster.Post(kSauger);
        return;
    }
    // Elements count from 1, the message from 0: section 3 is posted as 2, which OnSelectComponent
    // takes as the array index in single occupancy.
    m_Fenster.Post(ViewMsg::kSelectComponent, found->kind, found->number - 1);
}

bool CKestrelViewLogik::OnKeyDown(char key) {
    // Folds a to z only, without regard to the locale; other characters reach the switch
    // unchanged.
    const char k = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    const bool einfach = m_Doc.m_nBelegungsModus == 0;
    switch (k) {
        case 'A': m_Fenster.Post(kAufbau); return true;
        case 'B': m_Fenster.Post(kBemerkung); return true;
        case 'E':
        // Both keys go one step further each time: without a valid result they calculate, with one
        // they optimise.
        case 'Q': m_Fenster.Post(Berechnet() ? kOptimieren : kBerechnen); return true;
        case 'G': m_Fenster.Post(kGrunddaten); return true;
        case 'I': m_Fenster.Post(kVerb); return true;
        case 'K': m_Fenster.Post(kKopf); return true;
        case 'L':
            // The same condition as for kNebenluft in BefehlAktiv, since a key does not pass
            // through the enable states. False leaves the key to the default handling.
            if (m_Doc.m_AufBau.m_Nebenluft.GetValue() == 0 || !einfach) return false;
            m_Fenster.Post(kNebenluft);
            return true;
        case 'M':
            // Air in counterflow and air-flue systems have no installation room.
            if (m_Doc.m_AufBau.MatchSchachtCode(0x30) || m_Doc.m_AufBau.MatchSchachtCode(0x10000)) return false;
            m_Fenster.Post(kAufstellraum);
            return true;
        case 'N': m_Fenster.PostToParent(kNeu); return true;
        case 'O': m_Fenster.PostToParent(kOeffnen); return true;
        case 'P': m_Fenster.Post(kDrucken); return true;
        case 'R': m_Fenster.Post(kProjekt); return true;
        case 'S': m_Fenster.PostToParent(kSpeichern); return true;
        case 'T': m_Fenster.Post(kSchorn); return true;
        case 'U': m_Fenster.Post(kVorschau); return true;
        case 'W': m_Fenster.Post(kWaerme); return true;
        case 'Y': m_Fenster.Post(kRedo); return true;
        case 'Z': m_Fenster.Post(kUndo); return true;
        default: return false;
    }
}

void CKestrelViewLogik::OnSelectComponent(int kind, std::intptr_t lParam) {
    const bool mehrfach = m_Doc.m_nBelegungsModus != 0;
    // Multiple occupancy packs two numbers into lParam: 0x00020003 gives low 3 and high 2, which
    // matches the module with m_nNummer 3 and m_nSubNummer 2.
    const int low = static_cast<int>(lParam & 0xFFFF), high = static_cast<int>((lParam >> 16) & 0xFFFF);
    // Multiple occupancy names a component by its numbers: the first of the
    // array with them (a chimney section by its first number alone), the
    // first of the array when none has them. Single occupancy names the index.
    const auto index = [&](const std::vector<std::unique_ptr<CModul>>& array, bool beide) {
        if (!mehrfach) return static_cast<int>(lParam);
        for (std::size_t i = 0; i < array.size(); ++i)
            if (const CModul* m = array[i].get(); m && m->m_nNummer == low && (!beide || m->m_nSubNummer == high))
                return static_cast<int>(i);
        return 0;
    };
    switch (kind) {
        case 2:
            // The index is stored before the command is queued, so the handler of the command
            // finds the component already selected. The same order holds for sections and pieces.
            m_Doc.m_nAktWaerme = index(m_Doc.m_arrWaerme, true);
            m_Fenster.Post(kWaerme);
            break;
        case 3: m_Fenster.Post(kNebenluft); break;
        case 4:
            m_Doc.m_nAktSchorn = index(m_Doc.m_arrSchorn, false);
            m_Fenster.Post(kSchorn);
            break;
        case 5:
        case 6:
            m_Doc.m_nAktVerb = index(m_Doc.m_arrVerb, true);
            m_Fenster.Post(kVerb);
            break;
        case 7: m_Fenster.Post(kKopf); break;
        case 8: m_Fenster.Post(kWTauscher); break;
        default: break;
    }
}

// The document knows the stand-alone pages by their templates.
int CKestrelViewLogik::PageTemplate() const {
    if (m_nLastCommand == kOberflTemp) return kOberflTempVorlage;
    if (m_nLastCommand == kSauger) return kSaugerVorlage;
    return static_cast<int>(m_nLastCommand);
}

// The document receives the page while it still exists, because it takes its data from it; only
// then is the page destroyed. Without an open page nothing happens.
void CKestrelViewLogik::ClosePage(int result, bool flag) {
    if (!m_pPage) return;
    m_Doc.OnPageClosed(m_pPage->Page(), PageTemplate(), result, flag);
    m_pPage.reset();
}

void CKestrelViewLogik::OpenStandAlone(unsigned command, std::unique_ptr<IStandAlonePage> page) {
    // The lambda captures by reference because std::function needs a copyable callable, which a
    // captured unique_ptr would prevent. The call runs at once and uses it a single time, so the
    // reference stays valid.
    OpenStandAlone(command, [&page] { return std::move(page); });
}

void CKestrelViewLogik::OpenStandAlone(unsigned command,
                                       const std::function<std::unique_ptr<IStandAlonePage>()>& make) {
    m_nLastCommand = command;
    if (m_pPage) ClosePage(1, true);
    m_pPage = make();
}

// The master dialog is served first, then the stand-alone page. The answer is 1 only if a
// stand-alone page was open, and 0 without a master dialog even when one is.
int CKestrelViewLogik::OnCloseMessage(int result, int navigation) {
    if (!m_pMaster) return 0;
    switch (navigation) {
        case -4: m_pMaster->CloseAll(); break;
        case -3:
            // StorePages names the page that was open, and posting its command opens it again
            // after the storing; 0 means there is none to reopen.
            if (const unsigned command = m_pMaster->StorePages(); command != 0) {
                m_nLastCommand = command;
                m_Fenster.Post(command);
            }
            break;
        case -2:
        case -1: m_pMaster->StorePages(); break;
        default: break;
    }
    if (!m_pPage) return 0;
    switch (navigation) {
        case -1:
        case -3:
            // Ending the page without notice keeps it from sending another close message into this
            // method while it is being closed.
            m_pPage->EndWithoutNotify();
            ClosePage(result, true);
            if (navigation == -3) m_Fenster.Post(m_nLastCommand);
            break;
        case -2:
            m_pPage->EndWithoutNotify();
            m_Doc.OnPageClosed(m_pPage->Page(), PageTemplate(), result, true);
            break;
        // Closing everything reports 2 to the document, whatever result the message carried.
        case -4: ClosePage(2, true); break;
        default: ClosePage(result, false); break;
    }
    return 1;
}

// Both the choice of a table line and the return to the stored size after a cancel go through
// here, so the sections are set in one way.
void CKestrelViewLogik::ApplyQuerschnitt(int shape, double d, double w1, double w2) {
    m_Doc.SetzeOptiQuerschnitt(shape, d, w1, w2);
}

// Gives the head the results of the chosen candidate and the sections its size. A line outside the
// array, or one without a candidate, changes nothing; without a head the size is still applied.
void CKestrelViewLogik::OnQTabLine(int line, std::intptr_t lParam) {
    if (m_Doc.m_nBelegungsModus == 0) {
        if (line < 0 || line >= static_cast<int>(m_Doc.m_arrOptiErgebnisse.size())) return;
        const auto& kandidat = m_Doc.m_arrOptiErgebnisse[static_cast<std::size_t>(line)];
        if (kandidat.empty() || !kandidat.front()) return;
        if (CSKopf* kopf = m_Doc.GetKopf()) {
            auto& records = kopf->GetErgebnisse().m_Ergebnisse;
            records.clear();
            for (const auto& r : kandidat) {
                // Copies leave the candidates intact, so another line can be chosen later. An
                // empty entry becomes a default result, which keeps the positions of the others.
                auto copy = std::make_unique<CErgebnis>();
                if (r) copy->CopyFrom(*r);
                records.push_back(std::move(copy));
            }
        }
        const CErgebnis& e = *kandidat.front();
        ApplyQuerschnitt(e.m_nForm, e.m_dAbschnitt[0], e.m_dAbschnitt[1], e.m_dAbschnitt[2]);
    } else {
        if (line < 0 || line >= static_cast<int>(m_Doc.m_arrOptiErgebnisseMF.size())) return;
        const auto& kandidat = m_Doc.m_arrOptiErgebnisseMF[static_cast<std::size_t>(line)];
        if (!kandidat) return;
        // The head's result takes the candidate's values, the sections its size.
        if (CSKopf* kopf = m_Doc.GetKopf()) {
            auto& results = kopf->GetErgebnisse();
            CErgebnis_MF* mf = results.GetErgebnisMF();
            if (!mf) mf = &results.CreateErgebnisMF();
            mf->CopyFrom(*kandidat);
        }
        ApplyQuerschnitt(kandidat->m_nForm, kandidat->m_dMasse[0], kandidat->m_dMasse[1], kandidat->m_dMasse[2]);
    }
    // The two methods that fill the table pass 1, as OnUpdate has already asked for the repaint
    // before it calls them.
    if (lParam == 0) m_Fenster.Repaint();
}

// Either way of closing ends in a new calculation, since the results belonged to the line last
// chosen. m_nOptimierung is cleared before it is queued.
void CKestrelViewLogik::OnQTabClosed(bool cancelled) {
    if (cancelled) ApplyQuerschnitt(m_Doc.m_nQForm, m_Doc.m_dDurchmesser, m_Doc.m_dWeite1, m_Doc.m_dWeite2);
    // A size other than the stored one is the user's change: it is to be saved or asked for.
    else if (const CRohr* r = m_Doc.GetSchorn(m_Doc.GetSchornAnzahl() - 1);
             r && (r->m_nQForm.GetValue() != m_Doc.m_nQForm || r->m_dDurchmesser.GetValue() != m_Doc.m_dDurchmesser ||
                   r->m_dWeite1.GetValue() != m_Doc.m_dWeite1 || r->m_dWeite2.GetValue() != m_Doc.m_dWeite2))
        m_Doc.SetModifiedFlag(true);
    if (m_pErgebnis) m_pErgebnis->QTabSchliessen();
    m_Doc.m_nBerechnet = 0;
    SetCalculatedFlag(0);
    m_Doc.m_nOptimierung = 0;
    m_Fenster.Post(kBerechnen);
    m_Fenster.Repaint();
}

void CKestrelViewLogik::OnDialogClosed(int which) {
    // The cancel state is read first, as an argument, because OnQTabClosed then closes the table
    // that holds it.
    if (which == 200) OnQTabClosed(m_pErgebnis && m_pErgebnis->QTabAbgebrochen());
    if (which == 294 && m_pErgebnis) m_pErgebnis->InfoSchliessen();
    m_Fenster.Repaint();
}

void CKestrelViewLogik::OnRButtonUp(int x, int y) {
    if (!m_pErgebnis) return;
    // The maintenance mode for rewording the master data's texts comes first.
    if (CKestrelApp::GetProfileInt("Global", "Translate", 0) != 0) m_pErgebnis->TextListen();
    if (const auto found = m_Suche.FindAt(x, y)) m_pErgebnis->WerteTabelle(*found);
}

// The dialog works on a copy, so leaving it without OK keeps the document unchanged. If the
// document holds no measures of the matching type, the dialog starts from a default copy.
int CKestrelViewLogik::OnMassnahmen() {
    if (!m_pErgebnis) return 1;
    bool angewandt = false;
    if (m_Doc.m_nBelegungsModus != 0) {
        COpti_M copy;
        if (const auto* own = dynamic_cast<const COpti_M*>(m_Doc.m_pOpti.get())) copy.CopyFrom(*own);
        if (m_pErgebnis->MassnahmenM(copy) == 1) angewandt = m_Doc.MassnahmenAnwenden(copy);
    } else {
        COpti_E copy;
        if (const auto* own = dynamic_cast<const COpti_E*>(m_Doc.m_pOpti.get())) copy.CopyFrom(*own);
        if (m_pErgebnis->MassnahmenE(copy) == 1) angewandt = m_Doc.MassnahmenAnwenden(copy);
    }
    // The tree is rebuilt only when the document reports that it applied the measures.
    if (angewandt && m_pMaster) m_pMaster->RebuildTree();
    return 1;
}

// The order counts: the calculated flag must be set before Berechnet is asked, and the table comes
// before the information page because ShowInfo closes that page while the table is open.
void CKestrelViewLogik::OnUpdate(int hint) {
    m_Fenster.Repaint();
    if (hint == ViewHint::kAufbauGeaendert) {
        if (m_pMaster) m_pMaster->RebuildTree();
        hint = ViewHint::kRefresh;
    }
    SetCalculatedFlag(m_Doc.m_nBerechnet);
    if (m_Doc.m_nBerechnet) {
        if (m_Doc.m_nBelegungsModus == 0)
            ShowErgebnisTabelle(hint);
        else
            ShowErgebnisTabelleMF(hint);
    }
    if (m_bInfoAuto && Berechnet()) ShowInfo();
    // The pressure-ratio check runs once per calculation, not on every repaint.
    if (hint == ViewHint::kBerechnet && m_Doc.m_nBerechnet && m_Doc.m_nBelegungsModus != 0)
        m_Doc.CheckDruckverhaeltnisse();
}

// The size comes first, from m[0] for shape 0 and from m[1] and m[2] for the others, then one mark
// per result. Two results without bits, the first with m_bGesamt set and the second not, add " +
// -" to the size.
std::string CKestrelViewLogik::QTabZeile(const std::vector<std::unique_ptr<CErgebnis>>& kandidat, bool nebenluft) {
    std::string zeile;
    if (kandidat.empty() || !kandidat.front()) return zeile;
    const CErgebnis& erster = *kandidat.front();
    const auto& m = erster.m_dAbschnitt;
    switch (erster.m_nForm) {
        case 0: zeile = FormatString(10084, m[0]); break;
        case 1: zeile = FormatString(10085, m[1]); break;
        case 2: zeile = FormatString(10086, m[1], m[2]); break;
        case 3: zeile = FormatString(10087, m[1], m[2]); break;
        default: break;
    }
    for (const auto& r : kandidat) {
        if (!r) continue;
        std::string fall;
        if (r->HatBit(1)) fall = LoadString(10088);
        // Comes second on purpose of the result: with both bits set this text replaces the one
        // before it.
        if (r->HatBit(2)) fall = LoadString(10089);
        zeile += fall;
        if (r->HatBit(8) && nebenluft) zeile += LoadString(10090);
        zeile += r->m_bGesamt ? " +" : " -";
    }
    return zeile;
}

void CKestrelViewLogik::ShowErgebnisTabelle(int hint) {
    if (m_Doc.m_bAutomatikJob || !m_pErgebnis) return;
    // Single occupancy shows the table for an optimisation only. This test stands before the one
    // for hint 0, so a stale table closes on a plain update too, while a current one keeps its
    // rows and selection.
    if (!m_Doc.m_nOptimierung) {
        m_pErgebnis->QTabSchliessen();
        return;
    }
    if (hint == 0) return;
    m_pErgebnis->QTabOeffnen(m_Doc.m_nQForm, m_Doc.m_dDurchmesser, m_Doc.m_dWeite1, m_Doc.m_dWeite2);
    const bool nebenluft = m_Doc.m_AufBau.m_Nebenluft.GetValue() != 0;
    std::vector<std::string> rows;
    for (const auto& kandidat : m_Doc.m_arrOptiErgebnisse) rows.push_back(QTabZeile(kandidat, nebenluft));
    // The line of the size the document took.
    const int selected = std::max(m_Doc.OptiAuswahl(), 0);
    m_pErgebnis->QTabFuellen({}, rows, selected);
    OnQTabLine(selected, 1);
}

void CKestrelViewLogik::ShowErgebnisTabelleMF(int hint) {
    if (m_Doc.m_bAutomatikJob || !m_pErgebnis) return;
    // The reverse of single occupancy: here the table belongs to a plain calculation and closes
    // while m_nOptimierung is set.
    if (m_Doc.m_arrOptiErgebnisseMF.empty() || m_Doc.m_nOptimierung) {
        m_pErgebnis->QTabSchliessen();
        return;
    }
    if (hint == 0) return;
    m_pErgebnis->QTabOeffnen(m_Doc.m_nQForm, m_Doc.m_dDurchmesser, m_Doc.m_dWeite1, m_Doc.m_dWeite2);
    std::vector<std::string> rows;
    int selected = -1;
    for (const auto& kandidat : m_Doc.m_arrOptiErgebnisseMF) {
        // A missing candidate still gets an empty row, so that row numbers stay equal to the
        // candidate indexes OnQTabLine uses.
        rows.push_back(kandidat ? kandidat->BuildZeile() : std::string());
        if (selected < 0 && kandidat && kandidat->CheckDruckBedingungen()) selected = static_cast<int>(rows.size()) - 1;
    }
    if (selected < 0) selected = 0;
    m_pErgebnis->QTabFuellen(LoadString(10379), rows, selected);
    OnQTabLine(selected, 1);
}

// Text exists only for a finished calculation outside an optimisation and an automatic job, and
// with m_AbgasAbluft at 0. ShowInfo and InfoEnabled both rely on an empty string to mean that
// there is nothing to show.
std::string CKestrelViewLogik::InfoText() {
    std::string text;
    if (Berechnet() && !m_Doc.m_nOptimierung && m_Doc.m_AufBau.m_AbgasAbluft.GetValue() == 0 && !m_Doc.m_bAutomatikJob)
        m_Doc.GetErgebnisInfo(text);
    return text;
}

void CKestrelViewLogik::ShowInfo() {
    if (!m_pErgebnis) return;
    const std::string text = InfoText();
    // The table has precedence: while it is open the page closes, even if there is text.
    if (text.empty() || m_pErgebnis->QTabOffen()) {
        m_pErgebnis->InfoSchliessen();
        return;
    }
    m_pErgebnis->InfoZeigen(text);
}

void CKestrelViewLogik::OnInfo() {
    if (m_pErgebnis && m_pErgebnis->InfoOffen())
        m_pErgebnis->InfoSchliessen();
    else
        ShowInfo();
}

// Changes and stores the setting alone; an open page stays, and the new value takes effect at the
// next OnUpdate.
void CKestrelViewLogik::OnInfoAutomatik() {
    m_bInfoAuto = !m_bInfoAuto;
    CKestrelApp::WriteProfileInt("Global", "Info", m_bInfoAuto ? 1 : 0);
}

bool CKestrelViewLogik::InfoEnabled() { return Berechnet() && !InfoText().empty(); }

bool CKestrelViewLogik::BefehlAktiv(unsigned command) {
    const auto& bau = m_Doc.m_AufBau;
    switch (command) {
        case kVerb: return m_Doc.GetVerbAnzahl() > 0;
        case kAufstellraum: return bau.m_Zuluft.GetValue() == 0;
        case kNebenluft: return bau.m_Nebenluft.GetValue() != 0 && m_Doc.m_nBelegungsModus == 0;
        case kWTauscher: return bau.m_Waermetauscher.GetValue() != 0;
        case kOberflTemp:
        case kDrucken:
        case kVorschau:
        case kDruckerDef: return Berechnet();
        // The measures share the condition of the information page, so they are disabled whenever
        // its text is empty, for example during an optimisation.
        case kInfo:
        case kMassnahmen: return InfoEnabled();
        // Undo and redo while their stack holds a copy, and the document's other entries.
        default: return m_Doc.IsBefehlAktiv(command);
    }
}

}  // namespace kestrel
