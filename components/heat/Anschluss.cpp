/*
 * Works out, stores and compares a connection's cross-section. Berechne turns shape and dimensions
 * into area, circumference and hydraulic diameter and writes them back into the items, so the
 * diameter is both input and result. Copying, comparing and storing cover inputs and results
 * alike.
 */
#include "components/heat/Anschluss.h"

#include "components/flue/Querschnitt.h"
#include "foundation/strings/StringTable.h"

namespace kestrel {

void CAnschluss::Berechne(bool squareOnDiameter) {
    const int shape = m_Form.GetValue();
    const double side = shape == QForm::kQuadrat && squareOnDiameter ? m_dD.GetValue() : m_dW1.GetValue();
    // Start from the present values, so a result CalcQuerschnitt leaves untouched is stored back
    // unchanged.
    double area = m_dFlaeche.GetValue();
    double umfang = m_dUmfang.GetValue();
    double dh = m_dD.GetValue();
    CalcQuerschnitt(m_dD.GetValue(), side, m_dW2.GetValue(), shape, area, umfang, dh);
    m_dFlaeche.SetValue(area);
    m_dUmfang.SetValue(umfang);
    m_dD.SetValue(dh);
}

std::vector<CWerte*> CAnschluss::Pruefwerte(bool squareOnDiameter) {
    switch (m_Form.GetValue()) {
        case QForm::kRund: return {&m_dD};
        case QForm::kQuadrat: return {squareOnDiameter ? &m_dD : &m_dW1};
        case QForm::kRechteck: return {&m_dW1, &m_dW2};
        default: return {};
    }
}

void CAnschluss::Serialize(archive::CArchive& ar) {
    // One list serves both saving and loading; its order is the file layout, so a changed order
    // would misread stored data.
    for (CWerte* item : {static_cast<CWerte*>(&m_Form), static_cast<CWerte*>(&m_dD), static_cast<CWerte*>(&m_dW1),
                         static_cast<CWerte*>(&m_dW2), static_cast<CWerte*>(&m_dFlaeche),
                         static_cast<CWerte*>(&m_dUmfang)})
        item->Serialize(ar);
}

void CAnschluss::CopyFrom(const CAnschluss& o) {
    m_Form.CopyFrom(o.m_Form);
    m_dD.CopyFrom(o.m_dD);
    m_dW1.CopyFrom(o.m_dW1);
    m_dW2.CopyFrom(o.m_dW2);
    m_dFlaeche.CopyFrom(o.m_dFlaeche);
    m_dUmfang.CopyFrom(o.m_dUmfang);
}

bool CAnschluss::IsEqual(const CAnschluss& o) const {
    // Exact comparison without tolerance, results included: equal inputs can still differ when
    // only one side went through Berechne.
    return m_Form.GetValue() == o.m_Form.GetValue() && m_dD.GetValue() == o.m_dD.GetValue() &&
           m_dW1.GetValue() == o.m_dW1.GetValue() && m_dW2.GetValue() == o.m_dW2.GetValue() &&
           m_dFlaeche.GetValue() == o.m_dFlaeche.GetValue() && m_dUmfang.GetValue() == o.m_dUmfang.GetValue();
}

// Shape 3 gives string 199; outside 0 to 3 the name is empty.
std::string FormName(int shape) { return shape >= 0 && shape <= 3 ? LoadString(196 + shape) : std::string(); }

}  // namespace kestrel
