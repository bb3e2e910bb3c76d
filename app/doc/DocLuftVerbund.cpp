// The document takes back the combustion-air composite's page.

#include "app/doc/KestrelDoc.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/util/Numeric.h"

namespace kestrel {

namespace {
// Stores the edited page in the document and, if the page asks for its duct to be taken over,
// derives the first heat generator's air ratio from the duct's flow and requests a new
// calculation.
constexpr double kRLuft = 288.0;  // gas constant of air, J/(kg K)
}

void CKestrelDoc::UebernimmLuftVerbund(const CLuftVerbund& seite) {
    m_LuftVerbund.CopyFrom(seite);
    m_LuftVerbund.SetStatus(kStatusValid);
    SetModifiedFlag(true);
    if (!seite.m_nLeitungUebernehmen) return;
    const double volumenstrom = seite.GetAufstellraumDruck();  // m3/h of the room's duct
    if (volumenstrom == 0.0 || !seite.GetAufstellraumVerbLuft(m_AufRaum.m_VerbLuft)) return;
    if (CWaerme* w = GetWaermeAt(0); w && w->m_dMVL.GetValue() > 0.0) {
        const CGrunddaten& g = m_AufBau.m_Grunddaten;
        const double rho = g.GetPlAktuell() / ((g.GetTlAktuell() + 273.15) * kRLuft);
        // Divided by 3600 for the flow per second: 95000 Pa and 15 degC give about 1.145 kg/m3, so
        // 100 m3/h is 0.0318 kg/s, and with m_dMVL at 0.02 the ratio becomes 1.59.
        w->m_dLuftVerhaeltnis.SetValue(RoundTo(rho * volumenstrom / 3600.0 / w->m_dMVL.GetValue(), 1000.0));
        w->m_dLuftVerhaeltnis.SetState(kStateUser);
    }
    m_AufRaum.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    m_nBerechnet = 0;
    SetCalculatedFlag(0);
    View().PostCommand(ViewMsg::kCmdBerechnen);
}

}  // namespace kestrel
