/*
 * Gathers the results of many checks into one text and one error flag, and derives two pieces of
 * duct geometry. The checks append to the same text and can only raise the flag, so call order
 * sets the order of the messages and a later success does not clear an earlier failure.
 */
#include "components/flue/schorn/AbschnittHilfen.h"

#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel::abschnitt {

namespace {
constexpr unsigned kMeldungWandOhneSchicht = 10975;
}  // namespace

void Pruefung::Item(CWerte& item) {
    int failed = 0;
    text += item.Check(ids, &failed);
    fehler = fehler || failed != 0;
}

void Pruefung::Teil(CQMTBase& part) {
    std::string message;
    // Validate stands left of the || so that it still runs, and reports, after an earlier failure.
    fehler = part.Validate(&message, ids) || fehler;
    text += message;
}

void Pruefung::Summe(const CWDouble& item, double sum, double maximum) {
    CWDouble copy;
    copy.CopyFrom(item);
    copy.SetValue(sum);
    copy.SetState(kStateUser);
    copy.SetLimits(item.GetMin(), maximum);
    Item(copy);
}

void Pruefung::Wandschichten(const CRohr& r) {
    if (r.m_nWdwGruppe.GetValue() != 6 || r.m_Wdw.HatNutzbareSchichten()) return;
    text += LoadString(kMeldungWandOhneSchicht) + "\r\n";
    fehler = true;
}

// Half the area as a circle: 0.0314 m² gives √0.02 = 0.1414, rounded to 0.141 m.
double HosenDurchmesser(double area) { return RoundTo(std::sqrt(2.0 * area / kPi), 1000.0); }

void LuftkanalGeometrie(CVerbLuft& duct) {
    double area = duct.m_Flaeche.GetValue();
    double umfang = duct.m_Umfang.GetValue();
    double dh = duct.m_Durchmesser.GetValue();
    CalcQuerschnitt(duct.m_Durchmesser.GetValue(), duct.m_Weite1.GetValue(), duct.m_Weite2.GetValue(),
                    duct.m_QForm.GetValue(), area, umfang, dh);
    duct.m_Flaeche.SetValue(area);
    duct.m_Umfang.SetValue(umfang);
    duct.m_Durchmesser.SetValue(dh);
}

}  // namespace kestrel::abschnitt
