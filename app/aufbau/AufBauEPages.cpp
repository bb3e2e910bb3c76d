// Taking the set-up pages' copy of the structure back into the document.

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"

namespace kestrel {

namespace {

constexpr int kKeyOccupancyMode = 2;
constexpr int kKeyDocument = 37;
constexpr int kKeyEinzelbelegung = 84;
constexpr int kKeyMehrfachbelegung = 85;

CKestrelDoc* activeDocument() {
    return dynamic_cast<CKestrelDoc*>(CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(kKeyDocument));
}

}  // namespace

int CAufBauE::UpdateTreeStatus(const PageList& pages) {
    if (pages.empty() || !pages.front()) return m_nStatus;
    auto* copy = dynamic_cast<CAufBauE*>(pages.front()->Request().owner);
    if (!copy) return m_nStatus;
    m_bUnveraendert = 1;
    if (copy->IsEqual(*this) && m_nStatus != kStatusNotValidated) return m_nStatus;

    const bool mehrfach = copy->m_AnzBelegung.GetValue() > 1 || copy->BelegAnzWrz(0) > 1;
    const bool docMehrfach = CKestrelApp::QueryActiveDocument(kKeyOccupancyMode) != 0;
    if (mehrfach && !docMehrfach) {
        m_bUnveraendert = 0;
        CKestrelApp::QueryActiveDocument(kKeyMehrfachbelegung, 0, 0);
    } else if (!mehrfach && docMehrfach) {
        m_bUnveraendert = 0;
        CKestrelApp::QueryActiveDocument(kKeyEinzelbelegung);
    }

    const bool nowMehrfach = CKestrelApp::QueryActiveDocument(kKeyOccupancyMode) != 0;
    if (!nowMehrfach) {
        // The components page's choices 3 stand for "no connecting piece" and
        // "trouser piece in the vertical section after EN 13384-1".
        if (copy->m_AbsVerb.GetValue() == 3) copy->m_AbsVerb.SetValue(-1);
        if (copy->m_Hosenstueck.GetValue() == 3) {
            copy->m_Hosenstueck.SetValue(2);
            copy->m_HoseEN13384.SetValue(1);
        } else {
            copy->m_HoseEN13384.SetValue(0);
        }
    }

    if (CKestrelDoc* doc = activeDocument(); doc && &doc->m_AufBau == this) {
        if (nowMehrfach) doc->ApplyAufbauMF(*copy, true, true);
        else doc->ApplyAufbau(*copy, true, true);
    } else {
        // A structure outside a document takes the copy itself.
        const std::uint8_t unveraendert = m_bUnveraendert;
        CopyFrom(*copy);
        m_bUnveraendert = unveraendert;
        ApplyBetriebsweise();
    }

    if (m_Ueberdruck.GetValue() != 0) m_Nebenluft.SetValue(0);
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    return m_nStatus;
}

}  // namespace kestrel
