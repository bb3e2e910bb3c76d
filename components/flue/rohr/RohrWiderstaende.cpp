// The section's single resistances in the tag description: one WIDERSTAND
// start tag per used entry of the flue-gas resistance set, one for the
// silencer and, on the chimney sections of a one-section chimney, one for
// the head's attachment. Designations get the tag writer's quote replacement like every
// other value, so a user text cannot end its attribute.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/util/TextHelpers.h"
#include "platform/text/Format.h"

namespace kestrel {

std::string CRohr::WiderstandElement(int type, int count, std::string_view name, double angle) {
    const std::string bez = ReplaceQuotes(name);
    const auto mitWinkel = [&](const char* typ, std::string_view b, double w) {
        return text::Format("<WIDERSTAND ANZAHL=%d TYP=\"%s\" BEZEICHNUNG=\"%s\" WINKEL=%.1f DURCHM=0>", count, typ,
                            std::string(b), w);
    };
    const auto ohneWinkel = [&](const char* typ, std::string_view b) {
        return text::Format("<WIDERSTAND ANZAHL=%d TYP=\"%s\" BEZEICHNUNG=\"%s\" WINKEL=0 DURCHM=0>", count, typ,
                            std::string(b));
    };
    switch (type) {
        case 1: case 2: case 19: case 21: case 22: case 23: case 25: return mitWinkel("KNICK", bez, angle);
        case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
            return mitWinkel("BOGEN", "", angle > 0.0 ? angle : 90.0);
        case 12: return mitWinkel("ABZWEIGE", "", angle);
        case 14: return mitWinkel("HOSE", "", angle);
        case 15: case 16: case 17: case 18: return ohneWinkel("UEBERG", "");
        case 20: return ohneWinkel("REV", "");
        default: return ohneWinkel("UNBEKANNT", bez);
    }
}

void CRohr::AusgabeWiderstaende(std::string& text) const {
    std::string elemente;
    for (const ZetaEntry& e : m_Zeta.m_Entries) {
        const int count = e.m_Count.GetValue();
        if (count == 0) continue;
        elemente += WiderstandElement(e.m_nType, count, e.m_Name.GetValue(), e.m_Angle.GetValue());
    }
    if (const std::string& name = m_Zeta.m_AbsorberName.GetValue(); !name.empty())
        elemente += text::Format("<WIDERSTAND ANZAHL=1 TYP=\"SCHALLDAEMPFER\" BEZEICHNUNG=\"%s\" WINKEL=0 DURCHM=0>",
                                 ReplaceQuotes(name));
    if (!IstVerbindungsstueck() && CKestrelApp::QueryActiveDocument(DocKey::kLargestChimneyNumber) == 1) {
        const auto* kopf = reinterpret_cast<const CSKopf*>(CKestrelApp::QueryActiveDocument(DocKey::kChimneyHead));
        if (kopf && kopf->m_nAufsatzCode != 32) {
            const char* typ = kopf->m_nAufsatzCode == 13   ? "REGENHAUBE"
                              : kopf->m_nAufsatzCode == 33 ? "AUFSATZ"
                              : kopf->m_nAufsatzCode == 34 ? "LASAUFSATZ"
                                                           : "UNBEKANNT";
            elemente += text::Format("<WIDERSTAND ANZAHL=1 TYP=\"%s\" BEZEICHNUNG=\"%s\" WINKEL=0 DURCHM=0>", typ,
                                     ReplaceQuotes(kopf->m_strAufsatz));
        }
    }
    text += elemente;
}

void CRohr::WriteWiderstandXml(std::string& text) { AusgabeWiderstaende(text); }

}  // namespace kestrel
