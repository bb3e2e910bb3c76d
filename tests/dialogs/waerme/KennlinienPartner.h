#pragma once
// The heat-generator page of multiple occupancy as far as its curves page
// meets it, for the tests of the curves page: it hears the page's messages
// and answers them as that page does, by switching the curves ("nach EN
// 13384/2", "frei eingebbar") or by taking them over into the heat generator.
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWrzKennlinien.h"

#include <vector>

namespace kestrel::test {

class KennlinienPartner : public ui::IWrzKennlinienPartner {
public:
    explicit KennlinienPartner(CWaerme& w) : m_W(w), m_Anmeldung(&w, this) {}
    void OnKennlinienMeldung(int meldung, ui::CDlgWrzKennlinien& seite) override {
        namespace M = ui::KennlinienMeldung;
        gehoert.push_back(meldung);
        if (zurueck) seite.SetCurveMode(meldung != M::kFrei);
        if (meldung == M::kWertEingegeben) {
            m_W.UebernimmKennlinien(seite.Kurven());
            return;
        }
        // Free curves keep their coefficients as typed; derived ones are the program's.
        const bool frei = meldung == M::kFrei;
        CWRZKennlinie& k = m_W.m_Kennlinie;
        if (frei) {
            k.SetKurvenTyp(kKurvenTypFrei);
            k.OnValueChanged(k.KurvenTypItem());
        }
        k.SetFactorsState(frei ? kStateUser : 1);
        m_W.m_KennlinienEingabe.SetValue(frei ? 1 : 0);
        seite.SetCurves(k, frei ? 1 : 0, m_W.m_TeillastErlaubt.GetValue() != 0, m_W.m_EinstellwertAktiv.GetValue() != 0);
    }
    std::vector<int> gehoert;
    bool zurueck = false;  // calls SetCurveMode back while it handles a message

private:
    CWaerme& m_W;
    ui::CDlgWrzKennlinien::PartnerAnmeldung m_Anmeldung;
};

}  // namespace kestrel::test
