/*
 * Records what a tree walk hands to each module double and answers with small, predictable
 * changes. Calc and CalcDruecke note their inputs, work on a copy of the state and return a
 * pointer to a buffer inside the module. Calc tags its result with the module's number, so the
 * next module's record shows whose state it received. The log is borrowed from the test and may be
 * null; the calls that write to it append in the order of the walk.
 */
#include "tests/components/flue/FakeModules.h"

#include "components/flue/hosenst/HosenSt.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/KestrelApp.h"

namespace kestrel::test {

KESTREL_IMPLEMENT_DYNAMIC(FakeModul, CModul, 1)
KESTREL_IMPLEMENT_DYNCREATE(CWaerme, FakeModul, 1)
KESTREL_IMPLEMENT_DYNCREATE(CNebenLuft, FakeModul, 1)
KESTREL_IMPLEMENT_DYNCREATE(CAbgasAbluft, FakeModul, 1)
// The run-time base is the real class: the tree takes the double for one of its kind.
KESTREL_IMPLEMENT_DYNCREATE(CFakeSchorn, CSchorn, 1)
KESTREL_IMPLEMENT_DYNCREATE(CFakeVerb, CVerb, 1)
KESTREL_IMPLEMENT_DYNCREATE(CFakeSKopf, CSKopf, 1)
KESTREL_IMPLEMENT_DYNCREATE(CFakeHosenSt, CHosenSt, 1)
KESTREL_IMPLEMENT_DYNCREATE(CWTauscher, FakeModul, 1)
KESTREL_IMPLEMENT_DYNCREATE(CSauger, FakeModul, 1)

void FakeModul::Setup(std::string name, std::vector<std::string>* log, int number, int subNumber) {
    m_strName = std::move(name);
    m_pLog = log;
    m_nNummer = number;
    m_nSubNummer = subNumber;
}

AbgasZustand* FakeModul::Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int) {
    ++m_nCalls;
    // A null state is recorded as -1, while the initial -2 means that Calc has not run yet.
    m_dInTag = Tag(in);
    m_dSecondTag = Tag(second);
    m_nCase = caseCode;
    m_nStep = step;
    if (m_pLog) m_pLog->push_back(m_strName);
    // A leaf starts from its prepared m_Out.
    AbgasZustand out = in ? *in : m_Out;
    if (m_dMassenstrom >= 0.0) out.m_dMassenstrom = m_dMassenstrom;
    if (m_bLuftAusAnnahme) {
        const bool set1 = out.m_bSatz1 != 0;
        const double* assumed =
            CKestrelApp::QueryActiveDocumentPtr<double>(DocKey::kGapAirTemperature, set1 ? 1 : 0);
        // Half the assumption plus 30 has its fixed point at 60: assuming 40 gives 50, and 50
        // gives 55, so repeated passes converge. A missing assumption counts as 0 and gives 30.
        out.Satz(set1).m_dTLuftAus = 0.5 * (assumed ? *assumed : 0.0) + 30.0;
    }
    out.m_dFrei1 = m_nNummer;
    m_Out = out;
    // The caller gets the module's own buffer, which the next Calc overwrites.
    return &m_Out;
}

void FakeModul::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    ++counter;
    AddAusgabeZeile(lines, counter, m_nNummer, m_nSubNummer, 0).m_Spalte[0] = m_strName;
}

void FakeModul::RemoveLastStep() {
    if (m_pLog) m_pLog->push_back("drop " + m_strName);
}

void FakeModul::RemoveStep(int step) {
    if (m_pLog) m_pLog->push_back("remove " + std::to_string(step) + " " + m_strName);
}

void FakeModul::ReadPreset(double* value) {
    if (m_pLog) m_pLog->push_back("preset " + m_strName);
    *value += m_nNummer;
}

void FakeModul::ExchangeState(int* kind, double*, double*) {
    // The received kind must be stored before *kind is replaced by the one meant for the upstream
    // neighbour.
    m_nAustrittArt = *kind;
    *kind = m_nEintrittArt;
}

AbgasZustand* FakeModul::CalcDruecke(AbgasZustand* state, int, int, int) {
    if (m_pLog) m_pLog->push_back("druck " + m_strName);
    // The call is already logged here, but the seen values keep what an earlier call left.
    if (m_bDrueckeNull) return nullptr;
    m_nSeenAbzweigArt = state ? state->m_nAbzweigArt : -1;
    m_dSeenMassenstromZweig = state ? state->m_dMassenstromZweig : -1.0;
    m_dSeenWVor = state ? state->m_dWVor : -1.0;
    m_dSeenPz = state ? state->m_dPzSumme : -1.0;
    // Starting afresh keeps the additions below from piling up over repeated calls: with m_dPze
    // 10, an incoming sum of 1 leaves as 11 each time.
    m_Druck.Init();
    if (state) m_Druck.CopyFrom(*state);
    m_Druck.m_dPzeSumme += m_dPze;
    m_Druck.m_dPzSumme += 1.0;
    m_Druck.m_dWVor = 100.0 + m_nNummer;  // a section writes its own velocity for the next one
    m_Druck.m_nAllesOk = m_nOk;
    return &m_Druck;
}

void FakeModul::GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int) {
    *massFlow = m_dErgebnis[0];
    *area = m_dErgebnis[1];
    *gapArea = m_dErgebnis[2];
    *airFlow = m_dErgebnis[3];
}

void FakeModul::GetSchrittWerte(int, bool, double* a, double* b) {
    *a = 0.0;
    *b = m_dSchrittB;
}

void FakeModul::GetZuflussWert(double* value, int* count, int) {
    *value = m_dZufluss;
    *count = m_nZuflussCount;
}

}  // namespace kestrel::test
