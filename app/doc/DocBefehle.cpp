// The document's menu commands and their enable states, the info texts, and
// the document's part of the stand-alone pages.

#include "app/doc/InfoText.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Seitenbefehle.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"

namespace kestrel {
namespace {

// Pages run through RunModalPage are taken back only on kIdOk. OnPageClosed instead rejects only
// kIdCancel and may treat other results as commands to post.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

}  // namespace

// A command without a case of its own counts as enabled, so a new command that depends on the
// document's state needs an entry here.
bool CKestrelDoc::IsBefehlAktiv(unsigned command) const {
    const bool berechnet = m_nBerechnet != 0;
    switch (command) {
        case DocBefehl::kPdf:
        // Mail always has a way out here (the desktop's mail program or a
        // message file), so the entry never goes away.
        case DocBefehl::kEmail: return berechnet;
        // Zero is enough to enable the page; only a negative value disables it.
        case Seite::kVerb: return m_AufBau.m_AbsVerb.GetValue() >= 0;
        case DocBefehl::kLageHosenstueck: {
            const int hose = m_AufBau.m_Hosenstueck.GetValue();
            // Value 0 disables the command, and so does 2 while m_HoseEN13384 is set. With 1, for
            // example, it stays enabled whatever m_HoseEN13384 holds.
            return hose != 0 && !(hose == 2 && m_AufBau.m_HoseEN13384.GetValue() != 0);
        }
        // A fan in use is always open to edit; a new one once the system is calculated and the profile offers it.
        case DocBefehl::kSauger:
            return m_Sauger.m_nAus == 0 || (CKestrelApp::GetProfileInt("Sauger", "Aktiv", 0) == 1 && berechnet);
        case DocBefehl::kUndo: return !m_UndoListe.UndoKopien().empty();
        case DocBefehl::kRedo: return !m_UndoListe.RedoKopien().empty();
        case DocBefehl::kDruckverhaeltnisse: return berechnet && m_nBelegungsModus == 1;
        default: return true;
    }
}

void CKestrelDoc::OnUndo() { UndoRedo(true); }
void CKestrelDoc::OnRedo() { UndoRedo(false); }

// Shared by both directions. The empty list is tested before the pages are closed, so a call with
// nothing to restore leaves open pages alone.
void CKestrelDoc::UndoRedo(bool undo) {
    if ((undo ? m_UndoListe.UndoKopien() : m_UndoListe.RedoKopien()).empty()) return;
    View().SendMessage(ViewMsg::kDlgCloseMessage, 1, -3);
    // When the restore reports failure, the comparison copy, the fuel table and the views keep
    // their state.
    if (!(undo ? m_UndoListe.Undo(*this) : m_UndoListe.Redo(*this))) return;
    if (!m_pVergleich) m_pVergleich = std::make_unique<CKestrelDoc>(DocRole::Kopie);
    m_pVergleich->CopyDocument(*this);
    m_nBeschriftung = -1;
    // The restored structure may carry another m_ArtWrz, so its fuels are loaded before the views
    // update.
    if (CDatenbank* db = GetDatenbank(); db && db->Brst()) db->Brst()->LoadBrennstoffe(m_AufBau.m_ArtWrz.GetValue());
    View().UpdateAllViews(ViewHint::kAufbauGeaendert);
}

// Tests the enable state itself, so a call that bypasses the menu does nothing when the command is
// disabled. If SplitRohr refuses, the existing results stay valid.
void CKestrelDoc::OnLageHosenstueck() {
    if (!IsBefehlAktiv(DocBefehl::kLageHosenstueck)) return;
    if (!SplitRohr(1, m_AufBau.m_Hosenstueck.GetValue() != 1, false)) return;
    // The document's own flag and the application-wide one are separate and must be cleared
    // together.
    m_nBerechnet = 0;
    SetCalculatedFlag(0);
    OnBerechnungDurchfuehren();
}

// Both conditions must hold: a dialog closed with OK but without a change neither marks the
// document modified nor starts a calculation.
void CKestrelDoc::OnDruckverhaeltnisse() {
    int changed = 0;
    // The dialog sets it to 1 when it changed something.
    if (RunModalPage(PageRequest("CDlgDruckVerH", 512, nullptr, SeiteVon<int>{&changed})) != kIdOk || changed == 0) return;
    SetModifiedFlag(true);
    View().PostCommand(ViewMsg::kCmdBerechnen);
}

void CKestrelDoc::OnLegende() {
    std::string text = GetInfoText(50);
    RunModalPage(PageRequest("CDlgLegende", 398, nullptr, SeiteVon<const std::string>{&text}));
}

std::string CKestrelDoc::GetInfoText(int number) { return GetInfoText(number, {}); }

// Returns an empty string when the database, the table or the record is missing, so callers can
// append the result unchecked.
std::string CKestrelDoc::GetInfoText(int number, std::span<const InfoArg> numbers) {
    CDatenbank* db = GetDatenbank();
    CInfoDbTable* table = db ? db->InfoDb() : nullptr;
    const std::optional<std::string> record = table ? table->FindInfo(number) : std::nullopt;
    if (!record) return {};
    std::string text = *record + "\r\n" + std::string(50, '=') + "\r\n";
    std::vector<InfoArg> args;
    // The program title goes in front of the caller's numbers, so callers pass only the numbers.
    // Without any argument the text is returned unformatted.
    if (text.find("%s") != std::string::npos) args.emplace_back(ProgrammTitel());
    args.insert(args.end(), numbers.begin(), numbers.end());
    return args.empty() ? text : FormatInfoText(text, args);
}

// Appends to the text and never clears it; GetErgebnisInfo empties it beforehand. Each condition
// adds its text at most once, however many results fail it.
void CKestrelDoc::GetErgebnisInfoEinzel(std::string& out) const {
    const CSKopf* kopf = GetKopf();
    if (!kopf) return;
    const CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
    const bool nebenluft = m_AufBau.m_Nebenluft.GetValue() != 0;
    // All bits set lets through every result with a non-zero operating case. Once a secondary-air
    // result is found, the mask narrows to that bit and the other results no longer count.
    int maske = ~0;
    bool nebenluftFall = false;
    for (int i = 0; nebenluft && i < ergebnisse.GetSize(); ++i)
        if (const CErgebnis* e = ergebnisse.GetAt(i); e && e->HatBit(Betriebsfall::kNebenluft)) {
            maske = Betriebsfall::kNebenluft;
            nebenluftFall = true;
        }
    const bool ueberdruck = m_AufBau.m_Ueberdruck.GetValue() != 0;
    bool druck1 = false, druck2 = false, temperatur = false;
    // Runs from the last result to the first, so the texts appear in the order in which failures
    // are met from the end. Three results failing only the pressure condition give text 1 once, or
    // text 6 with overpressure.
    for (int i = ergebnisse.GetSize() - 1; i >= 0; --i) {
        const CErgebnis* e = ergebnisse.GetAt(i);
        if (!e || (e->m_nBetriebsfall & maske) == 0) continue;
        if (!druck1 && e->m_bBedingung[CErgebnis::kBedingungDruck] == 0) {
            out += GetInfoText(ueberdruck ? 6 : 1);
            druck1 = true;
        }
        if (!druck2 && e->m_bBedingung[CErgebnis::kBedingungAufstellraum] == 0) {
            out += GetInfoText(ueberdruck ? 13 : 2);
            druck2 = true;
        }
        if (!temperatur && e->m_bBedingung[CErgebnis::kBedingungTemperatur] == 0) {
            out += GetInfoText(8);
            temperatur = true;
        }
    }
    // Secondary air is set but no result carries its bit; the loop above then judged all operating
    // cases.
    if (nebenluft && !nebenluftFall) out += GetInfoText(25);
    // A heat exchanger whose outlet came out above its inlet would heat the flue gas.
    if (const CWTauscher* wt = m_AufBau.m_Waermetauscher.GetValue() != 0 ? GetWTauscher() : nullptr;
        wt && (wt->m_nUeberVL != 0 || wt->m_nUeberTL != 0))
        out += GetInfoText(26);
}

void CKestrelDoc::GetErgebnisInfo(std::string& out) {
    out.clear();
    GetErgebnisText(out);
    // The measures of this calculation replace those of the one before.
    if (m_nBelegungsModus != 1)
        m_pOpti = std::make_unique<COpti_E>();
    else
        m_pOpti = std::make_unique<COpti_M>();
    m_pOpti->Analyse(*this);
}

// Mode 1 is judged by the multiple-occupancy result, any other mode by the single results.
void CKestrelDoc::GetErgebnisText(std::string& out) {
    if (m_nBelegungsModus != 1) return GetErgebnisInfoEinzel(out);
    if (CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) == 0) {
        for (int i = 0; i < GetWaermeAnzahl(); ++i)
            if (const CWaerme* w = GetWaermeAt(i); w && w->IsUnterdruck() == 0) {
                out += GetInfoText(24);
                break;
            }
    }
    const CSKopf* kopf = GetKopf();
    const CErgebnis_MF* mf = kopf ? kopf->GetErgebnisse().GetErgebnisMF() : nullptr;
    if (!mf) return;
    if (!mf->CheckBedingung(0)) {
        // Assigned, not appended: when check 0 fails, text 16 replaces even the text 24 added
        // above, and the remaining checks are skipped.
        out = GetInfoText(16);
        return;
    }
    // Pairs of check number and info text: a failed check 4, for example, appends text 18.
    const std::pair<int, int> checks[] = {{2, 17}, {4, 18}, {9, 19}};
    for (const auto& [check, text] : checks)
        if (!mf->CheckBedingung(check)) out += GetInfoText(text);
    out += mf->m_strText;
}

// A single heat generator with a non-zero IsUnterdruck is enough to suppress the command.
void CKestrelDoc::CheckDruckverhaeltnisse() {
    if (m_nBerechnet == 0 || m_nBelegungsModus != 1) return;
    for (int i = 0; i < GetWaermeAnzahl(); ++i)
        if (const CWaerme* w = GetWaermeAt(i); w && w->IsUnterdruck() != 0) return;
    const CSKopf* kopf = GetKopf();
    const CErgebnis_MF* mf = kopf ? kopf->GetErgebnisse().GetErgebnisMF() : nullptr;
    if (mf && !mf->CheckDruckBedingung(CErgebnis_MF::kDruck)) View().PostCommand(ViewMsg::kCmdDruckverhaeltnis);
}

void CKestrelDoc::OnBemerkungen() {
    // In: the stored remark; out: the edited one as RTF.
    std::string text = m_Bemerkung.GetValue();
    if (RunModalPage(PageRequest("CDlgBemerk", 147, nullptr, SeiteVon<std::string>{&text})) != kIdOk ||
        text == m_Bemerkung.GetValue())
        return;
    m_Bemerkung.SetValue(std::move(text));
    // The remark is no input of the calculation: modified, the results stay.
    m_bModified = true;
    View().UpdateAllViews(ViewHint::kRefresh);
}

// The page edits a copy, so cancelling leaves the document untouched. The page holds pointers into
// that copy, therefore PageWithCopy takes both; moving the unique_ptr does not move the object.
std::unique_ptr<IPage> CKestrelDoc::OpenOberflTemp(int& templateId) {
    templateId = 453;
    auto copy = std::make_unique<COberflTemp>();
    copy->CopyFrom(m_OberflTemp);
    std::unique_ptr<IPage> page =
        CreatePage(PageRequest("CDlgOberFlTemp", templateId, &copy->m_Schichten, SeiteVon<COberflTemp>{copy.get()}));
    if (!page) return nullptr;
    return std::make_unique<PageWithCopy<COberflTemp>>(std::move(copy), std::move(page));
}

void CKestrelDoc::OnPageClosed(IPage* page, int templateId, int result, bool flag) {
    if (templateId == 101) SaugerSeiteGeschlossen(result);
    // The combustion-air composite (392) takes its page back with its component.
    if (templateId == 453 && result != kIdCancel) {
        // The cast yields null for a page not made by OpenOberflTemp, and then nothing is taken
        // over.
        if (const auto* seite = dynamic_cast<const PageWithCopy<COberflTemp>*>(page);
            seite && m_OberflTemp.IsDifferent(seite->Copy())) {
            m_OberflTemp.CopyFrom(seite->Copy());
            SetModifiedFlag(true);
        }
        // A result other than OK or Cancel is itself a command number, posted after the values are
        // taken over unless flag is set.
        if (result != kIdOk && !flag) View().PostCommand(static_cast<unsigned>(result));
    }
    View().UpdateAllViews(ViewHint::kRefresh);
}

}  // namespace kestrel
