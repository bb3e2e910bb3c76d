/*
 * Gives a surface-temperature proof a pipe section of its own to calculate with. FillOberflTemp
 * makes sure that the section has a state for the step and can be copied before it writes to the
 * proof, then takes the inputs from the original and its state. The wall is recomputed on the
 * copy, not on the original. The copy is handed over last, after layer 0 has been filled from it,
 * because the move leaves nothing here to read.
 */
#include "components/flue/rohr/OberflTempRohr.h"

#include "calc/rechnen/Rechnen.h"

namespace kestrel {

namespace {

// The proof recomputes its section on its own, so its copy must be whole
// whatever copy mode an editing operation has set for the moment.
class GanzeKopie {
public:
    GanzeKopie() : m_vorher(CRohr::GetCopyMode()) { CRohr::SetCopyMode(RohrKopie::kAlles); }
    ~GanzeKopie() { CRohr::SetCopyMode(m_vorher); }
    GanzeKopie(const GanzeKopie&) = delete;
    GanzeKopie& operator=(const GanzeKopie&) = delete;

private:
    int m_vorher;
};

}  // namespace

std::unique_ptr<OberflTempRohr> OberflTempRohr::KopieVon(const CRohr& section) {
    std::unique_ptr<archive::CObject> object = section.GetRuntimeClass()->CreateObject();
    auto* rohr = dynamic_cast<CRohr*>(object.get());
    if (!rohr) return nullptr;
    // Both pointers name the same object. Ownership is let go only after the cast has succeeded,
    // so an object of another class is still freed by the early return.
    object.release();
    std::unique_ptr<CRohr> copy(rohr);
    {
        GanzeKopie ganz;
        copy->CopyFrom(section);
    }
    return std::unique_ptr<OberflTempRohr>(new OberflTempRohr(std::move(copy)));
}

std::unique_ptr<IOberflTempRohr> OberflTempRohr::Kopie() const { return KopieVon(*m_pRohr); }

CRechnen* OberflTempRohr::IteriereWaermedurchlass(double t, int step) {
    CRechnen* st = m_pRohr->Zustand(step, true);
    if (!st) return nullptr;
    m_pRohr->IteriereWaermedurchlass(t, true, st);
    return st;
}

bool FillOberflTemp(const CRohr& section, int step, COberflTemp& proof) {
    const CRechnen* st = section.Zustand(step, true);
    if (!st) return false;
    std::unique_ptr<OberflTempRohr> copy = OberflTempRohr::KopieVon(section);
    if (!copy) return false;

    proof.m_dAlphaAussen = section.m_dAlphaAussen.GetValue();
    proof.m_dDh = section.m_dDurchmesser.GetValue();
    proof.m_dDha = section.m_dDhAussen.GetValue();
    proof.m_nQuerschnittsform = section.m_nQForm.GetValue();
    proof.m_dTRaum = section.m_dUmgebungstemperatur.GetValue();
    proof.m_strBezeichnung = section.m_strBezeichnung.GetValue();
    proof.m_nNummer1 = section.m_nNummer;
    proof.m_nNummer2 = section.m_nSubNummer;
    proof.m_nRohrArt = section.IstVerbindungsstueck() ? 0 : 1;
    proof.m_dAlphaInnen = st->m_dAlphaI.GetValue();
    proof.m_dTAbgas = st->m_dTe.GetValue();
    proof.m_dKWert = st->m_dK.GetValue();
    proof.m_dTiwEintritt = st->m_dTiwEin.GetValue();
    proof.m_nSchritt = step;

    // The flue layer is the section's wall as the copy determines it; it is
    // given by its resistance.
    CRohr& rohr = copy->Rohr();
    // The whole copy brought its own states along, so the state passed here belongs to the copy;
    // it exists because the original's was checked above.
    rohr.IteriereWaermedurchlass(rohr.GetWdwTemperatur(), false, rohr.Zustand(step, true));
    SCHICHT& flue = proof.m_Schichten.Schicht(0);
    flue.m_dDicke.SetValue(rohr.m_dWandstaerke.GetValue());
    flue.m_dWdw.SetValue(rohr.m_dWdw.GetValue());
    flue.m_bLambda = 0;

    proof.SetRohr(std::move(copy));
    return true;
}

}  // namespace kestrel
