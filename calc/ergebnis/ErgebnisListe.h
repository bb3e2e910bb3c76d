#pragma once
// The results the chimney head keeps: one CErgebnis per calculated step
// (index 0 first) with the index of the last step, the results of multiple
// occupancy and their verdict, and the operations that the document driver,
// the export and the print use on them: finding a case, the main and the
// part-load result, merging the cold temperature set into the warm one,
// recording the statistics of the outer iteration, and the overall verdict
// of the proof.
//
// Slots may be empty (a removed step); the searches skip them. Indexes
// outside the array raise std::invalid_argument.

#include "calc/ergebnis/Ergebnis.h"
#include "calc/ergebnis/ErgebnisMF.h"

#include <memory>
#include <vector>

namespace kestrel {

class CErgebnisListe {
public:
    // FindTeillastIndex: no part-load result.
    static constexpr int kKeineTeillast = 99;

    CErgebnisListe() = default;
    CErgebnisListe(const CErgebnisListe& other) { CopyFrom(other); }
    CErgebnisListe& operator=(const CErgebnisListe& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Index of the last result with that case code, -1 when none.
    int FindErgebnis(int caseCode) const;
    // With a secondary-air device in the structure and a result of code 9:
    // that one; otherwise the result of code 1; -1 when none.
    int GetMainErgebnisIndex() const;
    int GetMainErgebnisIndex(bool nebenluft) const;
    // 99 when flags has bit 1 (2); otherwise 10 i + 9 for the last result i
    // whose case code has bit 1, 99 when there is none.
    int FindTeillastIndex(int flags) const;
    // The result index that FindTeillastIndex encodes (-1 for 99).
    static int DecodeTeillastIndex(int value) { return value == kKeineTeillast ? -1 : (value + 1) / 10 - 1; }
    // The part-load result the proof shows: the last one of the warm set (the
    // cold set's comes after it, and its draught is not the one the proof
    // compares); the last part-load result of any set when there is no warm
    // one; -1 when none.
    int GetTeillastErgebnisIndex() const;
    // The overall verdict: false while nothing is calculated; in multiple
    // occupancy the stored verdict; otherwise the main result, the last
    // part-load result and the last cold-set results together.
    bool IsNachweisErfuellt() const;
    // Hands the results of the cold temperature set over to the warm ones.
    void MergeSet2Results();
    // Pz := Pze in every result (a fan makes up the draught).
    void SetPzToPze();
    // Statistics of the outer iteration for result (or, in multiple
    // occupancy, statistics record) index: the flag and length replace, the
    // rounds add up.
    void StoreStatistik(int index, bool flag, int rounds, double length);
    void RemoveLastStep();
    void RemoveStep(int index);

    // The head's bookkeeping of a step (head calculation): step -1 starts a
    // run with one fresh record at index 0; a step beyond the last appends a
    // fresh record; any other step reuses the last one. Returns that record.
    CErgebnis& ErgebnisFuerSchritt(int step);
    // Appends a record as the new last step.
    CErgebnis& Add(std::unique_ptr<CErgebnis> result);
    void RemoveAll();

    int GetSize() const noexcept { return static_cast<int>(m_Ergebnisse.size()); }
    int GetLastStep() const noexcept { return m_nLastStep; }
    void SetLastStep(int step) noexcept { m_nLastStep = step; }
    // The record at index; null for an empty slot; invalid_argument outside.
    CErgebnis* GetAt(int index) const;

    // Results of multiple occupancy, created by the head when it needs them.
    CErgebnis_MF* GetErgebnisMF() const noexcept { return m_pErgebnisMF.get(); }
    CErgebnis_MF& CreateErgebnisMF();
    void DeleteErgebnisMF() { m_pErgebnisMF.reset(); }
    int GetNachweisMF() const noexcept { return m_nNachweisMF; }
    void SetNachweisMF(int verdict) noexcept { m_nNachweisMF = verdict; }

    // The records rebuilt as copies and the last-step index; the results of
    // multiple occupancy copied when the source has them (else kept). The
    // multiple-occupancy verdict is not copied.
    void CopyFrom(const CErgebnisListe& other);

    std::vector<std::unique_ptr<CErgebnis>> m_Ergebnisse;

private:
    void checkIndex(int index) const;

    int m_nLastStep = -1;
    std::unique_ptr<CErgebnis_MF> m_pErgebnisMF;
    int m_nNachweisMF = 0;
};

}  // namespace kestrel
