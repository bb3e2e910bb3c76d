/*
 * Sets up and tears down a document that owns one flue-gas system, tracks when its results become
 * stale, and builds a few display texts. Construction wires the components to the document's own
 * members, reads the calculation settings from the profile and registers the document. Destruction
 * first tries to pass on a held project lock, then unregisters, then cuts the links between
 * modules before releasing them. Changes reach the views through View(), whether or not one is
 * attached.
 */
#include "app/doc/KestrelDoc.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/ProjektSperre.h"
#include "app/doc/Wiederherstellung.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "foundation/values/WDouble.h"

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CKestrelDoc, CObject, 1)

CKestrelDoc::CKestrelDoc() : CKestrelDoc(DocRole::User) {}

CKestrelDoc::CKestrelDoc(DocRole role)
    : m_pKopf(std::make_unique<CSKopf>()),
      m_pAbgasAbluft(std::make_unique<CAbgasAbluft>()),
      m_pWTauscher(std::make_unique<CWTauscher>()),
      m_role(role) {
    // The components receive addresses of members. This holds because the document cannot be
    // copied and m_AufBau and m_AufRaum are declared before the component pointers, so they are
    // destroyed after them.
    GetAbgasAbluft()->SetSettings(&m_AufBau);
    GetAbgasAbluft()->SetAufRaum(&m_AufRaum);
    GetWTauscher()->SetAufBau(&m_AufBau);
    m_nStartIndex = CKestrelApp::GetProfileInt("VERB", "StartIndex", 0);
    m_nKondensation = CKestrelApp::GetProfileInt("Kondensation", "Kondensat", 0);
    m_nGaskonstante = CKestrelApp::GetProfileInt("Gaskonstante", "R", 0);
    SetEN13384A3(CKestrelApp::GetProfileInt("Global", "EN13384A3", 0) != 0);
    m_nSchichten = CKestrelApp::GetProfileInt("WDW", "Schichten", 1);
    m_dMaxDistance = StringToDouble(CKestrelApp::GetProfileString("Global", "MaxDistance", ".3"));
    m_nIterationMax = CKestrelApp::GetProfileInt("Global", "IterationMax", 5);
    m_bDinKorrektur = CKestrelApp::GetProfileInt("Global", "DinKorrektur", 1) != 0 ? 1 : 0;
    m_nMaxIteration = CKestrelApp::GetProfileInt("Global", "MaxIteration", 500);
    CDocumentRegistry::Instance().Register(this, m_role == DocRole::User);
    // The active recovery instance is looked up at each call, not here, so one created later is
    // still used and none means no snapshot.
    if (m_role == DocRole::User)
        m_fnRecoverySnapshot = [](CKestrelDoc& doc) {
            if (const CWiederherstellung* recovery = CWiederherstellung::Aktiv()) recovery->Schreibe(doc);
        };
}

CKestrelDoc::~CKestrelDoc() {
    // Another document of this program with the same project keeps its lock.
    if (m_pSperre)
        for (CKestrelDoc* doc : CDocumentRegistry::Instance().Documents())
            if (doc != this && !doc->m_pSperre && m_pSperre->Fuer(doc->GetPathName())) {
                doc->m_pSperre = std::move(m_pSperre);
                // Leaving the loop is required: the move emptied m_pSperre, and the next test
                // would dereference null.
                break;
            }
    CDocumentRegistry::Instance().Unregister(this);
    m_ModulListe.clear();
    // Must run while the arrays still own their modules, since the tree links them by plain
    // pointers.
    DeleteModulTree();
    m_arrAbzweige.clear();
    m_arrWaerme.clear();
    m_arrVerb.clear();
    m_arrSchorn.clear();
    m_arrWeitere.clear();
    // The start dialog offers the last project; a new, unsaved document has no path.
    if (!m_strPathName.empty() && m_strPathName.find('*') == std::string::npos)
        CKestrelApp::WriteProfileString("Global", "LstPrj", m_strPathName);
}

void CKestrelDoc::SetModifiedFlag(bool modified) {
    m_bModified = modified;
    // Clearing the flag keeps the results; only a change makes them stale. The calculated state is
    // reset before the refresh so that views redraw without it.
    if (!modified) return;
    m_nBerechnet = 0;
    SetCalculatedFlag(0);
    View().UpdateAllViews(ViewHint::kRefresh);
}

IViewChannel& CKestrelDoc::View() { return m_pView ? *m_pView : m_ViewQueue; }

std::string CKestrelDoc::FormatAnlagenText(int flags) const {
    std::string druck;
    std::string lage;
    if (flags & 1) druck = LoadString(m_AufBau.m_Ueberdruck.GetValue() != 0 ? 10812 : 10813);
    if (flags & 2) {
        switch (m_AufBau.m_Lage.GetValue()) {
        case 0: lage = LoadString(10814); break;
        case 1: lage = LoadString(10815); break;
        case 2: lage = LoadString(10816); break;
        // An unknown placement adds no text of its own, but the two parts below still follow.
        default: break;
        }
        lage += LoadString(m_AufBau.m_Feucht.GetValue() != 0 ? 10817 : 10818);
        lage += LoadString(m_AufBau.m_Zuluft.GetValue() != 0 ? 10819 : 10820);
    }
    // Flags 3 joins both parts, 2 gives the placement alone and 0 an empty string.
    if ((flags & 3) == 3) return druck + " , " + lage;
    return (flags & 1) ? druck : lage;
}

std::string CKestrelDoc::FormatQuerschnitt(int shape, const CWDouble& d, const CWDouble& w1, const CWDouble& w2) {
    switch (shape) {
    case 0: return FormatString(10261, d.GetText(false), d.GetUnitName());
    case 1: return FormatString(10262, w1.GetText(false), w1.GetUnitName());
    // The unit name comes from d although only the widths are printed, so callers must pass d in
    // the same unit.
    case 2: return FormatString(10263, w1.GetText(false), w2.GetText(false), d.GetUnitName());
    case 3: return FormatString(10264, w1.GetText(false), w2.GetText(false), d.GetUnitName());
    default: return {};
    }
}

std::string CKestrelDoc::ReplacePlaceholder(std::string_view key, std::string_view value, std::string_view text) {
    const std::string placeholder = "@" + std::string(key) + "@";
    const std::size_t at = text.find(placeholder);
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += value;
    // With key "X", value "5" and text "a@X@b", the match is at 1 and three characters long, so
    // the tail starts at 4 and the result is "a5b". The inserted value is not searched again.
    out += text.substr(at + placeholder.size());
    return out;
}

}  // namespace kestrel
