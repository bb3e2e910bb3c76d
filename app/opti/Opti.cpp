// The measures common to both occupancy kinds: rehabilitation with a liner,
// the insulation of the head and of the chimney.

#include "app/opti/Opti.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"

#include <cmath>

namespace kestrel {
namespace {

constexpr int kMaterialKopfDaemmung = 36;
constexpr double kDickeKopfDaemmung = 0.03;

}  // namespace

// One matching code of the three is enough. The answer works in opposite directions: without a
// shaft BauartAnwendbar agrees at once and the temperature checks offer the rehabilitation, while
// in a shaft the rehabilitation is not offered on temperature grounds.
bool COpti::IstSchacht() const {
    const CAufBauE& s = m_pDoc->m_AufBau;
    return s.MatchSchachtCode(0x10) || s.MatchSchachtCode(0x20) || s.MatchSchachtCode(0x30);
}

// Outside a shaft the measure applies without further tests. In a shaft three conditions must hold
// together: m_dWdw below 0.65 (0.64 passes, 0.65 does not), a manufacturer's system, and a second
// thickness of exactly 0.
bool COpti::BauartAnwendbar() const {
    if (!IstSchacht()) return true;
    const CRohr& schorn0 = m_pDoc->GetRohr(3);
    return schorn0.m_dWdw.GetValue() < 0.65 && schorn0.m_bIstHerstellerSystem != 0 && schorn0.m_dDicke2.GetValue() == 0.0;
}

// Without a head nothing happens. SetLayerMaterial and LoadMaterial must name the same layer and
// material, which is why both take the number from one constant.
void COpti::DaemmeKopf() {
    CSKopf* kopf = m_pDoc->GetKopf();
    if (!kopf) return;
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kFreienKalt);
    kopf->m_bSchichten = 1;
    kopf->m_Wdw.SetLayerMaterial(0, kMaterialKopfDaemmung, kDickeKopfDaemmung);
    kopf->m_Wdw.LoadMaterial(0, kMaterialKopfDaemmung);
    kopf->SetStatus(kStatusValid);
}

CSchorn* COpti::Aufsatz() const {
    // The builders mark the top piece; where it stands in the array depends
    // on the occupancy and the structure code.
    for (int i = 0; i < m_pDoc->GetSchornAnzahl(); ++i)
        if (CSchorn* s = m_pDoc->GetSchornAt(i); s && s->m_bSonderabschnitt != 0) return s;
    return nullptr;
}

// The test is the reverse of the one in Aufsatz, so a section with the mark set is left as it is.
// Empty array places are skipped.
void COpti::DaemmeSchornstein() {
    for (int i = 0; i < m_pDoc->GetSchornAnzahl(); ++i)
        if (CSchorn* s = m_pDoc->GetSchornAt(i); s && s->m_bSonderabschnitt == 0) s->ApplyInsulationMeasure();
}

// The order matters: the liner's size is settled first, then the structure code is changed and the
// system rebuilt, and only then are the sections counted and written, so the values land in the
// rebuilt system. m_pDoc must be set, since it is used without a test.
void COpti::Sanierung() {
    CKestrelDoc& doc = *m_pDoc;
    CAufBauE& s = doc.m_AufBau;
    const bool mehrfach = doc.m_nBelegungsModus != 0;

    doc.SetSchachtSchichten(true, 0);

    // The liner's size.
    int form = QForm::kRund;
    double d = 0.0, area = 0.0, umfang = 0.0, w1 = 0.0, w2 = 0.0;
    if (mehrfach) {
        double massFlow = 0.0;
        for (int i = 0; i < doc.GetWaermeAnzahl(); ++i)
            if (const CWaerme* w = doc.GetWaermeAt(i)) massFlow += w->m_dME.GetValue();
        doc.GetRohr(3).SchaetzeQuerschnitt(QForm::kRund, massFlow, &d, &w1, &w2, &area, &umfang);
    } else if (const CWaerme* w = doc.GetWaermeAt(0)) {
        d = w->m_dDHW.GetValue();
        area = w->m_dStutzenFlaeche.GetValue();
        umfang = w->m_dStutzenUmfang.GetValue();
        w1 = w->m_dL1.GetValue();
        w2 = w->m_dL2.GetValue();
    }

    // The bits are added, so those already in the code survive: 0x20 becomes 0x130, and a code
    // that already holds 0x110 stays unchanged when the measure is carried out again.
    s.m_SchachtCode.SetValue(s.m_SchachtCode.GetValue() | 0x110);
    s.m_Variante.SetValue("");
    if (mehrfach)
        doc.BuildAnlageMF();
    else
        doc.BuildAnlage();

    const std::string bauart = CKestrelApp::GetProfileString("SCHORN", "DefBauArt16", "");
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        CRohr* r = doc.GetSchorn(i);
        if (!r) continue;
        r->m_nQForm.SetValue(form);
        r->m_dDurchmesser.SetValue(d);
        r->m_dFlaeche.SetValue(area);
        r->m_dUmfang.SetValue(umfang);
        r->m_dWeite1.SetValue(w1);
        r->m_dWeite2.SetValue(w2);
        r->m_dWandstaerke.SetState(kStatePreset);
        r->m_dRauigkeit.SetState(kStatePreset);
        r->m_dWdw.SetValue(0.0);
        r->m_dWdwAussen.SetValue(0.0);
        // The three roughness values pass through locals and are written back after the load, so
        // whatever the load puts into them reaches the section; one it leaves alone is simply set
        // again.
        double rau = r->m_dRauigkeit.GetValue();
        double rau2 = r->m_dRauigkeitAussen.GetValue();
        double rau3 = r->m_dRauigkeitSchacht.GetValue();
        r->m_Wdw.LoadFromBauartByName(bauart, 0, rau, rau2, rau3, 0);
        r->m_dRauigkeit.SetValue(rau);
        r->m_dRauigkeitAussen.SetValue(rau2);
        r->m_dRauigkeitSchacht.SetValue(rau3);
        // The liner's own thickness is what the ring gap subtracts; it is the
        // flue's wall as well.
        r->m_dDicke1.SetValue(r->m_Wdw.Schicht(0).m_dDicke.GetValue());
        r->m_dWandstaerke.SetValue(r->m_dDicke1.GetValue());
        // Layers 1 and 2 together make the second thickness, for example 0.02 + 0.01 = 0.03.
        // BauartAnwendbar compares this sum with exactly 0, so in a shaft a liner with either
        // layer present rules out the other construction.
        r->m_dDicke2.SetValue(r->m_Wdw.Schicht(1).m_dDicke.GetValue() + r->m_Wdw.Schicht(2).m_dDicke.GetValue());
        r->m_dWandstaerkeAussen.SetValue(r->m_Wdw.Schicht(4).m_dDicke.GetValue());
        r->m_nWandModus.SetValue(1);
        r->m_nWdwGruppe.SetValue(6);
        // The liner steps down until it fits the shaft; the loop ends when
        // no smaller size exists.
        while (r->CalcRingspalt() <= 0.0) {
            double nd = r->m_dDurchmesser.GetValue(), nw1 = r->m_dWeite1.GetValue(), nw2 = r->m_dWeite2.GetValue();
            r->FindSystemWeite(1, r->m_nQForm.GetValue(), &nd, &nw2, &nw1, false);
            if (GleicheGroesse(r->m_nQForm.GetValue(), r->m_dDurchmesser.GetValue(), r->m_dWeite1.GetValue(),
                               r->m_dWeite2.GetValue(), nd, nw1, nw2))
                break;
            r->m_dDurchmesser.SetValue(nd);
            r->m_dWeite1.SetValue(nw1);
            r->m_dWeite2.SetValue(nw2);
        }
        // Belongs after the loop, because the steps above change only the diameter and the two
        // widths; the area and perimeter stored earlier are those of the starting size.
        r->UpdateInnenGeometrie();
        r->SetLuftschicht();
        // The status is taken before Validate runs, so that a true answer can put back what the
        // section had; a false answer marks it valid.
        const int status = r->GetStatus();
        if (!r->Validate(nullptr, nullptr))
            r->SetStatus(kStatusValid);
        else
            r->SetStatus(status);
    }
}

}  // namespace kestrel
