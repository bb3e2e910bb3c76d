/*
 * Stores and loads a mixing record as an untagged sequence of fields, so the writing and the
 * reading branch must keep the same order and types.
 */
#include "components/flue/abluftventil/NebWerte.h"

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CNebWerte, CObject, 1)

void CNebWerte::Serialize(archive::CArchive& ar) {
    // One pointer table drives both directions, so the first ten values cannot get out of step.
    double* const first[] = {&m_dCpL, &m_dTM, &m_dH2O, &m_dCO2, &m_dRM,
                             &m_dRhoM, &m_dWM, &m_dPl, &m_dWert9, &m_dWert10};
    if (ar.IsStoring()) {
        for (const double* v : first) ar << *v;
        ar << m_strBetriebsfall << m_dMassenstromL << m_dZeta << m_nBetriebsfall;
    } else {
        for (double* v : first) ar >> *v;
        ar >> m_strBetriebsfall >> m_dMassenstromL >> m_dZeta >> m_nBetriebsfall;
    }
}

}  // namespace kestrel
