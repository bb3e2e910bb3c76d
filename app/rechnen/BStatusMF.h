#pragma once
// The logic of the progress window of a multiple-occupancy run.
//
// It names the operating case being calculated, counts the passes of the
// outer iteration, lists every tried cross-section of an optimisation and
// turns the user's cancel into what the driver checks: outside an
// optimisation the document's stop request 2, during one the view's stop of
// the optimisation (message 0x418), after which every status reads "Warte auf
// Abbruch...". What the user sees and presses goes through the progress seam
// (Progress.h); the cancel is picked up at the next step of the bar, which
// the driver takes once per pass.

#include <string>
#include <vector>

namespace kestrel {

class CErgebnis_MF;
class CKestrelDoc;

class CDlgBStatusMF {
public:
    static constexpr int kVorlageEinfach = 355;
    static constexpr int kVorlageOptimierung = 376;
    static constexpr unsigned kTextWarteAufAbbruch = 10377;

    // Reads "Global"/"MaxIteration" (500) as the upper end of the bar.
    explicit CDlgBStatusMF(CKestrelDoc& doc);
    ~CDlgBStatusMF();
    CDlgBStatusMF(const CDlgBStatusMF&) = delete;
    CDlgBStatusMF& operator=(const CDlgBStatusMF&) = delete;

    void Create(int templateId);
    // The case text (a format with the two numbers when number1 >= 0), with
    // the cross-section appended while optimising; the bar starts at 0.
    void SetStatus(unsigned textId, int optimierung, int shape, double diameter, double side1, double side2,
                   int number1, int number2);
    void StepIt();
    void StepBack(int count);
    void ResetProgress();
    // The result's summary line into the sorted list; waits for "&Weiter"
    // when the user wants to see each size.
    void AddQuerschnitt(const CErgebnis_MF& result);
    // The cancel button (or Escape).
    void OnCancel();

    int GetTemplate() const noexcept { return m_nTemplate; }
    // The bar's range: the control counts 16 bits, so a larger maximum is clamped.
    int GetRange() const noexcept { return m_nRange; }
    int GetPosition() const noexcept { return m_nPosition; }
    const std::string& GetStatusText() const noexcept { return m_strStatus; }
    const std::vector<std::string>& GetZeilen() const noexcept { return m_Zeilen; }
    bool IsAbbruchAngefordert() const noexcept { return m_bAbbruchAngefordert != 0; }
    bool IsWartend() const noexcept { return m_bWarten != 0; }

private:
    // A cancel the user asked for since the last look.
    void pruefeAbbruch();
    void zeigePosition();

    CKestrelDoc& m_doc;
    int m_nMaxPasses = 500;
    int m_nRange = 500;
    int m_nPosition = 0;
    int m_nTemplate = 0;
    int m_bAbbruchAngefordert = 0;
    int m_bWarten = 0;
    int m_bOptimierung = 0;
    bool m_bAbbruchGesehen = false;
    std::string m_strStatus;
    std::vector<std::string> m_Zeilen;  // sorted
};

}  // namespace kestrel
