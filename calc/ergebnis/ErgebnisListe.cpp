/*
 * Keeps the step results in an array indexed by step number and finds them again by case code. The
 * searches run from the end, so a case that occurs twice is represented by its latest result.
 * m_nLastStep is held beside the array and has to move with it whenever records are added or
 * removed. The overall verdict joins the main, part-load and cold results, except in multiple
 * occupancy, where a stored value decides.
 */
#include "calc/ergebnis/ErgebnisListe.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

#include <stdexcept>
#include <string>

namespace kestrel {

void CErgebnisListe::checkIndex(int index) const {
    if (index < 0 || index >= GetSize())
        throw std::invalid_argument("result index " + std::to_string(index) + " outside the " +
                                    std::to_string(GetSize()) + " results");
}

CErgebnis* CErgebnisListe::GetAt(int index) const {
    checkIndex(index);
    return m_Ergebnisse[static_cast<std::size_t>(index)].get();
}

int CErgebnisListe::FindErgebnis(int caseCode) const {
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CErgebnis* r = m_Ergebnisse[static_cast<std::size_t>(i)].get();
        if (r && r->m_nBetriebsfall == caseCode) return i;
    }
    return -1;
}

int CErgebnisListe::GetMainErgebnisIndex(bool nebenluft) const {
    if (nebenluft) {
        const int withSecondaryAir = FindErgebnis(Betriebsfall::kVolllast | Betriebsfall::kNebenluft);
        if (withSecondaryAir >= 0) return withSecondaryAir;
    }
    return FindErgebnis(Betriebsfall::kVolllast);
}

int CErgebnisListe::GetMainErgebnisIndex() const {
    const IAufBauEWerte* structure = AktiveAufBauE();
    return GetMainErgebnisIndex(structure && structure->HatNebenluft());
}

int CErgebnisListe::FindTeillastIndex(int flags) const {
    if (flags & Betriebsfall::kTeillast) return kKeineTeillast;
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CErgebnis* r = m_Ergebnisse[static_cast<std::size_t>(i)].get();
        if (r && r->HatBit(Betriebsfall::kTeillast)) return 10 * i + 9;
    }
    return kKeineTeillast;
}

int CErgebnisListe::GetTeillastErgebnisIndex() const {
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CErgebnis* r = m_Ergebnisse[static_cast<std::size_t>(i)].get();
        if (r && r->HatBit(Betriebsfall::kTeillast) && !r->HatBit(Betriebsfall::kKalt)) return i;
    }
    // A part-load result that is still to be found here belongs to the cold set. The argument 1
    // lacks the part-load bit; a value with that bit would end the search at once with 99.
    return DecodeTeillastIndex(FindTeillastIndex(1));
}

bool CErgebnisListe::IsNachweisErfuellt() const {
    if (CalculatedFlag() == 0) return false;
    if (CBelegungsLauf::Mehrfachbelegung()) return m_nNachweisMF != 0;

    const IAufBauEWerte* structure = AktiveAufBauE();
    const bool nebenluft = structure && structure->HatNebenluft();
    const int main = GetMainErgebnisIndex(nebenluft);
    // Without a main result the verdict is false, whereas a missing part-load or cold result
    // further down is simply left out of it.
    if (main < 0 || main >= GetSize()) return false;
    const CErgebnis* mainResult = m_Ergebnisse[static_cast<std::size_t>(main)].get();
    if (!mainResult) return false;
    bool verdict = mainResult->m_bGesamt != 0;

    // The warm part-load result: the cold one, which comes after it, would
    // hide a failed warm case (it is ANDed in below anyway).
    const int partLoad = GetTeillastErgebnisIndex();
    if (partLoad >= 0) verdict = verdict && GetAt(partLoad)->m_bGesamt != 0;

    // The cold codes are the warm ones plus 128: 1 + 8 + 128 = 137 and 2 + 8 + 128 = 138 with the
    // secondary-air device, 129 and 130 without it.
    const int cold1 = nebenluft ? 137 : 129;
    const int cold2 = nebenluft ? 138 : 130;
    for (int code : {cold1, cold2}) {
        const int i = FindErgebnis(code);
        // FindErgebnis skips empty slots, so an index it returns can be dereferenced without a
        // null test.
        if (i >= 0) verdict = verdict && m_Ergebnisse[static_cast<std::size_t>(i)]->m_bGesamt != 0;
    }
    return verdict;
}

void CErgebnisListe::MergeSet2Results() {
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CErgebnis* cold = m_Ergebnisse[static_cast<std::size_t>(i)].get();
        if (!cold || !cold->HatBit(Betriebsfall::kKalt)) continue;
        // Clearing bit 128 gives the code of the warm partner: 137 looks for 9, 130 for 2. Only
        // the nearest earlier match receives the values.
        const int warmCode = cold->m_nBetriebsfall & ~Betriebsfall::kKalt;
        for (int k = i - 1; k >= 0; --k) {
            CErgebnis* warm = m_Ergebnisse[static_cast<std::size_t>(k)].get();
            if (!warm || warm->m_nBetriebsfall != warmCode) continue;
            warm->m_dPzm = cold->m_dPz;
            warm->m_dPzem = cold->m_dPze;
            // A failed cold case also fails the warm one. A fulfilled cold case leaves the warm
            // flags alone, so a failure found earlier is not lifted.
            if (cold->m_bBedingung[CErgebnis::kBedingungKalt] == 0) {
                warm->m_bBedingung[CErgebnis::kBedingungKalt] = 0;
                warm->m_bGesamt = 0;
            }
            break;
        }
    }
}

void CErgebnisListe::SetPzToPze() {
    for (const auto& r : m_Ergebnisse)
        if (r) r->m_dPz = r->m_dPze;
}

void CErgebnisListe::StoreStatistik(int index, bool flag, int rounds, double length) {
    if (m_pErgebnisMF) {
        auto& statistics = m_pErgebnisMF->m_Statistik;
        // At most one record is appended per call, so new indexes have to come in sequence: with
        // two records, index 2 adds the third.
        if (index >= 0 && statistics.size() < static_cast<std::size_t>(index) + 1)
            statistics.push_back(std::make_unique<CErgebnisStat>());
        if (index < 0 || static_cast<std::size_t>(index) >= statistics.size())
            throw std::invalid_argument("statistics index " + std::to_string(index) + " outside the records");
        CErgebnisStat& record = *statistics[static_cast<std::size_t>(index)];
        record.m_bFlag = flag ? 1 : 0;
        record.m_dLaenge = length;
        record.m_nRunden += rounds;
        return;
    }
    CErgebnis* r = GetAt(index);
    if (!r) throw std::invalid_argument("result slot " + std::to_string(index) + " is empty");
    r->m_bStatFlag = flag ? 1 : 0;
    r->m_dStatLaenge = length;
    r->m_nStatRunden += rounds;
}

void CErgebnisListe::RemoveLastStep() {
    if (m_nLastStep < 0) return;
    checkIndex(m_nLastStep);
    m_Ergebnisse.erase(m_Ergebnisse.begin() + m_nLastStep);
    --m_nLastStep;
}

void CErgebnisListe::RemoveStep(int index) {
    if (index > m_nLastStep) return;
    checkIndex(index);
    // Both indexes are checked before the erase, so a last step outside the array raises the
    // exception while the records are still complete.
    checkIndex(m_nLastStep);
    // The later steps move down by one, as in every module, so that a step
    // index names the same case in the results and in the section states.
    m_Ergebnisse.erase(m_Ergebnisse.begin() + index);
    --m_nLastStep;
}

CErgebnis& CErgebnisListe::ErgebnisFuerSchritt(int step) {
    if (step == -1) {
        RemoveAll();
        m_nLastStep = 0;
        m_Ergebnisse.push_back(std::make_unique<CErgebnis>());
    } else if (step > m_nLastStep) {
        // The resize makes the new record land exactly at index step: with last step 1 and step 4,
        // slots 2 and 3 become empty and the record goes to 4. If the last step was set back
        // before, the resize also cuts off the old records from step onward.
        m_nLastStep = step;
        // Steps come one after the other; should one be skipped, its slot stays empty.
        m_Ergebnisse.resize(static_cast<std::size_t>(step));
        m_Ergebnisse.push_back(std::make_unique<CErgebnis>());
    }
    // A step that is not beyond the last gets the record at m_nLastStep, not the one at its own
    // number: with last step 3, step 1 also returns record 3.
    CErgebnis* r = GetAt(m_nLastStep);
    if (!r) {
        m_Ergebnisse[static_cast<std::size_t>(m_nLastStep)] = std::make_unique<CErgebnis>();
        r = m_Ergebnisse[static_cast<std::size_t>(m_nLastStep)].get();
    }
    return *r;
}

CErgebnis& CErgebnisListe::Add(std::unique_ptr<CErgebnis> result) {
    if (!result) result = std::make_unique<CErgebnis>();
    m_Ergebnisse.push_back(std::move(result));
    m_nLastStep = GetSize() - 1;
    return *m_Ergebnisse.back();
}

void CErgebnisListe::RemoveAll() {
    // The results of multiple occupancy and their verdict are not touched here; they have their
    // own calls.
    m_Ergebnisse.clear();
    m_nLastStep = -1;
}

CErgebnis_MF& CErgebnisListe::CreateErgebnisMF() {
    m_pErgebnisMF = std::make_unique<CErgebnis_MF>();
    return *m_pErgebnisMF;
}

void CErgebnisListe::CopyFrom(const CErgebnisListe& other) {
    std::vector<std::unique_ptr<CErgebnis>> results;
    results.reserve(other.m_Ergebnisse.size());
    // Empty slots are copied as empty slots, so that an index names the same step in both lists.
    for (const auto& r : other.m_Ergebnisse) results.push_back(r ? std::make_unique<CErgebnis>(*r) : nullptr);
    m_Ergebnisse = std::move(results);
    m_nLastStep = other.m_nLastStep;
    if (other.m_pErgebnisMF) {
        // An existing object is filled in place, so a pointer obtained from GetErgebnisMF stays
        // valid.
        if (m_pErgebnisMF)
            m_pErgebnisMF->CopyFrom(*other.m_pErgebnisMF);
        else
            m_pErgebnisMF = std::make_unique<CErgebnis_MF>(*other.m_pErgebnisMF);
    }
}

}  // namespace kestrel
