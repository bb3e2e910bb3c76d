#include "app/projekt/Projekt.h"

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CProjekt, CObject, 1)

namespace {

void setAttributes(CWerte& item, unsigned short id, unsigned short hint = 0, unsigned short width = 8) {
    item.SetAttributes(id, 79, hint, width, WerteKind::kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
}

}  // namespace

CProjekt::CProjekt() {
    setAttributes(m_Nummer, 1203);
    setAttributes(m_Bearbeiter, 1215);
    setAttributes(m_Datum, 1205);
    setAttributes(m_EName1, 1207);
    setAttributes(m_EName2, 1208);
    setAttributes(m_EStrasse, 1209);
    setAttributes(m_EOrt, 1210);
    setAttributes(m_SName1, 1217);
    setAttributes(m_SName2, 1218);
    setAttributes(m_SStrasse, 1219);
    setAttributes(m_SOrt, 1220);
    setAttributes(m_EPlz, 1544, 266, 40);
    setAttributes(m_SPlz, 1545, 266, 40);
}

void CProjekt::CopyFrom(const CProjekt& o) {
    if (&o == this) return;
    m_nStatus = o.m_nStatus;
    for (auto [to, from] : {std::pair{&m_Nummer, &o.m_Nummer}, {&m_Bearbeiter, &o.m_Bearbeiter},
                            {&m_Datum, &o.m_Datum}, {&m_EName1, &o.m_EName1}, {&m_EName2, &o.m_EName2},
                            {&m_EStrasse, &o.m_EStrasse}, {&m_EOrt, &o.m_EOrt}, {&m_SName1, &o.m_SName1},
                            {&m_SName2, &o.m_SName2}, {&m_SStrasse, &o.m_SStrasse}, {&m_SOrt, &o.m_SOrt},
                            {&m_EPlz, &o.m_EPlz}, {&m_SPlz, &o.m_SPlz}})
        to->CopyFrom(*from);
    m_dEmpfaengerHoehe = o.m_dEmpfaengerHoehe;
    m_dStandortHoehe = o.m_dStandortHoehe;
}

}  // namespace kestrel
