/*
 * Finds the temperature at the outside of the insulation by treating the layers and both surface
 * transfers as thermal resistances in series. CalcOberflTemp expects the section, the step, both
 * temperatures, the outer coefficient, the diameter and the layers to be set beforehand. It takes
 * the inner coefficient from the section's state, lets the layer model work out the resistances,
 * and leaves inputs and results side by side in the members. The other methods copy, compare,
 * store or draw that set of members.
 */
#include "calc/oberfltemp/OberflTemp.h"

#include "calc/rechnen/Rechnen.h"
#include "foundation/app/PageFactory.h"
#include "foundation/util/Numeric.h"

namespace kestrel {

using archive::CObject;

KESTREL_IMPLEMENT_DYNCREATE(COberflTemp, CObject, 1)

COberflTemp::COberflTemp() = default;
COberflTemp::~COberflTemp() = default;

void COberflTemp::CalcOberflTemp() {
    if (!m_pRohr) return;
    const CRechnen* st = m_pRohr->IteriereWaermedurchlass(m_dTAbgas, m_nSchritt);
    if (!st) return;
    // These three are taken over before the coefficients are checked, so they are renewed even
    // when no surface temperature follows.
    m_dKWert = st->m_dK.GetValue();
    m_dTiwEintritt = st->m_dTiwEin.GetValue();
    m_dAlphaInnen = st->m_dAlphaI.GetValue();
    // Both resistances of the transfer are 1/alpha: without a positive
    // coefficient there is no surface temperature to compute.
    if (!(m_dAlphaAussen > 0.0) || !(m_dAlphaInnen > 0.0)) return;

    // A total of 0 makes the wall iterate its layer values at least once.
    m_Schichten.m_dWdwGesamt.SetValue(0.0);
    // Uses the inner coefficient just read from the state, so the section's iteration has to run
    // first.
    m_Schichten.CalcThermalResistance(m_dDh, m_dTAbgas, m_dTRaum, 0, m_dAlphaInnen, m_dAlphaAussen);
    // Counts layers from 0, so r(0) is layer 1, the flue pipe.
    auto r = [this](int layer) { return m_Schichten.Schicht(layer).m_dWdw.GetValue(); };
    m_dRAbgas = r(0);
    m_dRDaemm = r(1) + r(2);
    m_dRWandAussen = r(3) + r(4);

    const double aussen = 1.0 / m_dAlphaAussen;
    const double innen = 1.0 / m_dAlphaInnen;
    // The surface keeps the share of the temperature difference that lies across the resistances
    // outside it. With 200 inside, 20 in the room, 0.2 for wall and outer transfer together and
    // 1.0 in total, this gives 20 + 180 * 0.2 = 56.
    const double ts = m_dTRaum + (m_dTAbgas - m_dTRaum) * (m_dRWandAussen + aussen) /
                                     (aussen + m_dRWandAussen + m_dRDaemm + m_dRAbgas + innen);
    m_dTOberfl = RoundTo(ts, 1.0);
}

void COberflTemp::CopyFrom(const COberflTemp& o) {
    // Copying onto itself would replace the section with a new copy and leave pointers obtained
    // from GetRohr dangling.
    if (&o == this) return;
    m_dAlphaAussen = o.m_dAlphaAussen;
    m_dAlphaInnen = o.m_dAlphaInnen;
    m_dRAbgas = o.m_dRAbgas;
    m_dRDaemm = o.m_dRDaemm;
    m_dRWandAussen = o.m_dRWandAussen;
    m_dTRaum = o.m_dTRaum;
    m_dTAbgas = o.m_dTAbgas;
    m_dTOberfl = o.m_dTOberfl;
    m_nRohrArt = o.m_nRohrArt;
    m_nNummer2 = o.m_nNummer2;
    m_nNummer1 = o.m_nNummer1;
    m_dDh = o.m_dDh;
    m_dDha = o.m_dDha;
    m_nQuerschnittsform = o.m_nQuerschnittsform;
    m_dKWert = o.m_dKWert;
    m_dTiwEintritt = o.m_dTiwEintritt;
    m_strBezeichnung = o.m_strBezeichnung;
    m_strBemerkung = o.m_strBemerkung;
    m_Schichten.CopyFrom(o.m_Schichten);
    m_nSchritt = o.m_nSchritt;
    // The section has a single owner, so it is duplicated, not shared. If the source has none, the
    // section held so far is released.
    m_pRohr = o.m_pRohr ? o.m_pRohr->Kopie() : nullptr;
}

bool COberflTemp::IsEqual(const COberflTemp& o) const {
    // Compares the same members that Serialize stores, so equal proofs have equal stored content.
    return m_dAlphaAussen == o.m_dAlphaAussen && m_dAlphaInnen == o.m_dAlphaInnen && m_dRAbgas == o.m_dRAbgas &&
           m_dRDaemm == o.m_dRDaemm && m_dRWandAussen == o.m_dRWandAussen && m_dTRaum == o.m_dTRaum &&
           m_dTAbgas == o.m_dTAbgas && m_dTOberfl == o.m_dTOberfl && m_nRohrArt == o.m_nRohrArt &&
           m_nNummer2 == o.m_nNummer2 && m_nNummer1 == o.m_nNummer1 && m_dDh == o.m_dDh && m_dDha == o.m_dDha &&
           m_nQuerschnittsform == o.m_nQuerschnittsform && m_dKWert == o.m_dKWert &&
           m_dTiwEintritt == o.m_dTiwEintritt && m_strBezeichnung == o.m_strBezeichnung &&
           m_strBemerkung == o.m_strBemerkung && m_Schichten.IsEqual(o.m_Schichten);
}

void COberflTemp::DrawDiagram(std::intptr_t dc, const DiagrammRechteck& rect) const {
    // The class has no copy constructor, so an empty proof is filled through CopyFrom, which
    // duplicates the section too.
    COberflTemp copy;
    copy.CopyFrom(*this);
    RunModalPage(PageRequest(kDiagrammSeite, 0, nullptr, OberflTempDiagramm{&copy, dc, rect}));
}

void COberflTemp::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        // Both branches must name the members in the same order, including m_nNummer2 ahead of
        // m_nNummer1; a swap in one of them would exchange values silently.
        ar << m_dAlphaAussen << m_dAlphaInnen << m_dRAbgas << m_dRDaemm << m_dRWandAussen << m_dTRaum << m_dTAbgas
           << m_dTOberfl;
        ar << m_nRohrArt << m_nNummer2 << m_nNummer1;
        ar << m_dDh << m_dDha;
        ar << m_nQuerschnittsform;
        ar << m_dKWert << m_dTiwEintritt;
        ar << m_strBezeichnung << m_strBemerkung;
    } else {
        ar >> m_dAlphaAussen >> m_dAlphaInnen >> m_dRAbgas >> m_dRDaemm >> m_dRWandAussen >> m_dTRaum >> m_dTAbgas >>
            m_dTOberfl;
        ar >> m_nRohrArt >> m_nNummer2 >> m_nNummer1;
        ar >> m_dDh >> m_dDha;
        ar >> m_nQuerschnittsform;
        ar >> m_dKWert >> m_dTiwEintritt;
        ar >> m_strBezeichnung >> m_strBemerkung;
    }
    // Stands outside the branches because the layers take the direction from the archive
    // themselves; they follow the texts in both cases.
    m_Schichten.Serialize(ar);
}

}  // namespace kestrel
