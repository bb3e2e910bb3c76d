/*
 * Drives the progress display of a run and passes the user's cancel on to the calculation. The
 * display is polled: StepIt and AddQuerschnitt look for a cancel and hand it to OnCancel. Which
 * way the cancel takes depends on the optimisation flag that SetStatus last stored, so the status
 * has to be set before the steps it describes.
 */
#include "app/rechnen/BStatusMF.h"

#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Progress.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>

namespace kestrel {
namespace {

constexpr int kBalkenMax = 0xFFFF;  // the bar counts 16 bits

}  // namespace

CDlgBStatusMF::CDlgBStatusMF(CKestrelDoc& doc)
    : m_doc(doc), m_nMaxPasses(CKestrelApp::GetProfileInt("Global", "MaxIteration", 500)) {
    m_nRange = std::clamp(m_nMaxPasses, 0, kBalkenMax);
}

CDlgBStatusMF::~CDlgBStatusMF() {
    // The template stays 0 until Create, so a display this object did not open is not closed.
    if (m_nTemplate != 0) GetProgress().Close();
}

void CDlgBStatusMF::Create(int templateId) {
    m_nTemplate = templateId;
    m_bAbbruchAngefordert = 0;
    m_bWarten = 0;
    IProgress& p = GetProgress();
    p.Open(templateId);
    p.SetRange(m_nRange);
    p.ShowCancel(true);
    m_nPosition = 0;
    zeigePosition();
}

void CDlgBStatusMF::SetStatus(unsigned textId, int optimierung, int shape, double diameter, double side1,
                              double side2, int number1, int number2) {
    m_nPosition = 0;
    zeigePosition();
    if (m_bAbbruchAngefordert != 0) {
        m_strStatus = LoadString(kTextWarteAufAbbruch);
    } else {
        // Kept beyond this call, because OnCancel decides by it. Once a stop is requested it is no
        // longer changed.
        m_bOptimierung = optimierung;
        m_strStatus = number1 >= 0 ? FormatString(textId, number1, number2) : LoadString(textId);
        if (m_bOptimierung != 0) m_strStatus += "\n(" + QuerschnittText(shape, diameter, side1, side2) + ")";
    }
    GetProgress().SetText(m_strStatus);
}

void CDlgBStatusMF::StepIt() {
    ++m_nPosition;
    zeigePosition();
    pruefeAbbruch();
}

void CDlgBStatusMF::StepBack(int count) {
    m_nPosition -= count;
    zeigePosition();
}

void CDlgBStatusMF::ResetProgress() {
    m_nPosition = 0;
    zeigePosition();
}

void CDlgBStatusMF::AddQuerschnitt(const CErgebnis_MF& result) {
    std::string line = result.BuildZeile();
    const auto at = std::upper_bound(m_Zeilen.begin(), m_Zeilen.end(), line);
    // Taken before the insert, which invalidates the iterator. An equal line goes behind those
    // already there.
    const int index = static_cast<int>(at - m_Zeilen.begin());
    m_Zeilen.insert(at, line);
    IProgress& p = GetProgress();
    p.AddLine(m_Zeilen[static_cast<std::size_t>(index)], index);
    pruefeAbbruch();
    // A cancel found just before skips the wait; the second look below catches one made during the
    // wait.
    if (m_bAbbruchAngefordert == 0 && p.WaitsAfterEachSize()) {
        m_bWarten = 1;
        p.WaitForContinue();
        m_bWarten = 0;
        pruefeAbbruch();
    }
}

void CDlgBStatusMF::OnCancel() {
    // Here m_bAbbruchAngefordert stays 0, so later status texts are still shown as usual.
    if (m_bOptimierung == 0) {
        m_doc.SetAbbruch(2);
        return;
    }
    // The view's handler sets the document's stop flag of the optimisation.
    m_doc.View().SendMessage(ViewMsg::kStopOptimierung, 0, 0);
    GetProgress().ShowCancel(false);
    m_bAbbruchAngefordert = 1;
    m_bWarten = 0;
}

void CDlgBStatusMF::pruefeAbbruch() {
    if (m_bAbbruchGesehen || !GetProgress().IsCancelled()) return;
    // Set before the call, so one cancel is passed on once, however long the display goes on
    // reporting it.
    m_bAbbruchGesehen = true;
    OnCancel();
}

void CDlgBStatusMF::zeigePosition() { GetProgress().SetPos(m_nPosition); }

}  // namespace kestrel
