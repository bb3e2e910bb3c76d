// The structure's six set-up pages on one copy, and taking that copy back
// into the document.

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

// The first page with the copy of all six, and the document's occupancy mode
// and counts as they were when the pages were made. The occupancy page
// switches the document's mode at once (so that the mask tree follows it):
// taking the pages back then counts that switch as one of its own, and
// dropping them unstored puts mode and counts back.
class CAufbauSeiten : public PageWithCopy<CAufBauE> {
public:
    CAufbauSeiten(std::unique_ptr<CAufBauE> copy, std::unique_ptr<IPage> page, CKestrelDoc* doc)
        : PageWithCopy<CAufBauE>(std::move(copy), std::move(page)), m_pDoc(doc) {
        if (!m_pDoc) return;
        m_nModus = m_pDoc->m_nBelegungsModus;
        m_nAnzBelegung = m_pDoc->m_AufBau.m_AnzBelegung.GetValue();
        for (const CWShort& item : m_pDoc->m_AufBau.m_BelegAnzWrz) m_BelegAnzWrz.push_back(item.GetValue());
    }
    ~CAufbauSeiten() override {
        if (!m_pDoc || m_bZurueck) return;
        CAufBauE& s = m_pDoc->m_AufBau;
        m_pDoc->m_nBelegungsModus = m_nModus;
        s.m_AnzBelegung.SetValue(m_nAnzBelegung);
        for (std::size_t i = 0; i < m_BelegAnzWrz.size() && i < s.m_BelegAnzWrz.size(); ++i)
            s.m_BelegAnzWrz[i].SetValue(m_BelegAnzWrz[i]);
    }
    // Taken back: the pages' switch stands. Answers whether they switched the mode.
    bool Zuruecknehmen() {
        m_bZurueck = true;
        return m_pDoc && m_pDoc->m_nBelegungsModus != m_nModus;
    }

private:
    CKestrelDoc* m_pDoc;
    int m_nModus = 0;
    int m_nAnzBelegung = 1;
    std::vector<int> m_BelegAnzWrz;
    bool m_bZurueck = false;
};

}  // namespace

void CAufBauE::CreatePages(PageList& pages) {
    for (CWShort* item : {&m_EinsatzrohrSchacht, &m_HoseEN13384, &m_NebenluftOrt})
        if (item->GetValue() == -1) item->SetValue(0);

    auto copy = std::make_unique<CAufBauE>();
    copy->CopyFrom(*this);
    CAufBauE* edited = copy.get();

    auto request = [edited](SeitenName pageClass, int templateId) {
        return PageRequest(pageClass, templateId, edited, SeiteVon<CAufBauE>{edited});
    };
    std::unique_ptr<IPage> first = CreatePage(request("CDlgAufbau", 490));
    if (!first) return;
    CKestrelDoc* doc = activeDocument();
    if (doc && &doc->m_AufBau != this) doc = nullptr;
    pages.push_back(std::make_unique<CAufbauSeiten>(std::move(copy), std::move(first), doc));
    auto add = [&pages](std::unique_ptr<IPage> page) {
        if (page) pages.push_back(std::move(page));
    };
    add(CreatePage(request("CPInitBeleg", 542)));
    add(CreatePage(request("PInitGruppe", 362)));
    add(CreatePage(request("PInitAnzVerb", 1545)));
    // The components page offers "ohne Verbindungsstück" and the trouser piece after EN 13384-1 as choice 3.
    if (edited->m_AbsVerb.GetValue() == -1) edited->m_AbsVerb.SetValue(3);
    if (edited->m_HoseEN13384.GetValue() != 0) edited->m_Hosenstueck.SetValue(3);
    add(CreatePage(request("CDlgKomponenten", 505)));
    add(CreatePage(request("PInitFSTBerech", 1549)));
}

int CAufBauE::UpdateTreeStatus(const PageList& pages) {
    if (pages.empty() || !pages.front()) return m_nStatus;
    auto* copy = dynamic_cast<CAufBauE*>(pages.front()->Request().owner);
    if (!copy) return m_nStatus;
    m_bUnveraendert = 1;
    // A switch of the occupancy mode the pages made counts as one made here.
    auto* seiten = dynamic_cast<CAufbauSeiten*>(pages.front().get());
    const bool umgeschaltet = seiten && seiten->Zuruecknehmen();
    if (umgeschaltet) m_bUnveraendert = 0;
    if (!umgeschaltet && copy->IsEqual(*this) && m_nStatus != kStatusNotValidated) return m_nStatus;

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
