/*
 * Turns the view's page commands into selections in one dialog that is made on demand.
 * SelectComponent makes the dialog or refreshes its tree, then passes on the address that ObjectOf
 * finds in the document for the command. Until the first selection there is no dialog, and
 * storing, closing and rebuilding then do nothing.
 */
#include "gui/MasterAnbindung.h"

#include "app/doc/KestrelDoc.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/wtauscher/WTauscher.h"

namespace kestrel {

CMasterAnbindung::CMasterAnbindung(CKestrelDoc& doc, CSkizze& skizze, QWidget* view, Post post)
    : m_Doc(doc), m_Skizze(skizze), m_pView(view), m_fnPost(std::move(post)) {}

// Defined here because destroying the unique_ptr needs the complete CKtrMasterDLG, which the
// header only declares.
CMasterAnbindung::~CMasterAnbindung() = default;

unsigned CMasterAnbindung::StorePages() { return m_pDlg ? static_cast<unsigned>(m_pDlg->StorePages()) : 0; }

void CMasterAnbindung::CloseAll() {
    if (m_pDlg) m_pDlg->OnClosePages(2);
}

// The casts to CModul* matter: a void pointer carries no type, and the address of a derived object
// may differ from that of its CModul part, so a comparison by address needs the same base on both
// sides.
const void* CMasterAnbindung::ObjectOf(unsigned command) const {
    CKestrelDoc& d = m_Doc;
    switch (command) {
        case ViewBefehl::kWaerme: return static_cast<CModul*>(d.GetWaermeAt(d.m_nAktWaerme));
        case ViewBefehl::kVerb: return static_cast<CModul*>(d.GetVerbAt(d.m_nAktVerb));
        case ViewBefehl::kSchorn: return static_cast<CModul*>(d.GetSchornAt(d.m_nAktSchorn));
        case ViewBefehl::kKopf: return static_cast<CModul*>(d.GetKopf());
        case ViewBefehl::kNebenluft: return static_cast<CModul*>(&d.m_NebenLuft);
        case ViewBefehl::kWTauscher: return static_cast<CModul*>(d.GetWTauscher());
        case ViewBefehl::kGrunddaten: return d.m_AufBau.GetGrunddaten();
        case ViewBefehl::kProjekt: return &d.m_Projekt;
        case ViewBefehl::kAufbau: return &d.m_AufBau;
        // Mode 0 gives m_AufRaum; any other mode gives the first entry of m_arrAufRaumMF, or null
        // while that is empty.
        case ViewBefehl::kAufstellraum:
            if (d.m_nBelegungsModus == 0) return &d.m_AufRaum;
            return d.m_arrAufRaumMF.empty() ? nullptr : d.m_arrAufRaumMF.front().get();
        default: return nullptr;
    }
}

void CMasterAnbindung::SelectComponent(unsigned command) {
    // Made hidden on the first page command, with the tree of the document as
    // it is; later, without an open object, the tree follows the document anew.
    if (!m_pDlg) {
        m_pDlg = std::make_unique<ui::CKtrMasterDLG>(m_Doc, &m_Skizze, m_pView, m_fnPost);
        m_pDlg->hide();
    } else if (!m_pDlg->CurrentComponentItem()) {
        m_pDlg->RebuildTree();
    }
    m_pDlg->SelectComponent(ObjectOf(command));
}

void CMasterAnbindung::RebuildTree() {
    if (m_pDlg) m_pDlg->RebuildTree();
}

}  // namespace kestrel
