#pragma once
// Progress and cancel during a long walk of the calculation.
//
// The Windows program let pending window messages through between the
// modules of a walk and showed a progress window. Here the walk calls this
// seam at the same points; the user interface implements it (it may repaint
// a progress bar, but never runs an event loop inside the walk, so nothing can
// close or edit the document meanwhile). Without a registered one, nothing
// happens and nothing is cancelled.

#include <string_view>

namespace kestrel {

class IProgress {
public:
    virtual ~IProgress() = default;
    // Called between modules of a walk.
    virtual void Pump() {}
    // A text and a position (0..100, or within the range set last) of the running job.
    virtual void SetText(std::string_view) {}
    virtual void SetPos(int) {}
    // True once the user asked to stop; the calculation ends at its next check.
    virtual bool IsCancelled() const { return false; }

    // The progress window of a multiple-occupancy run: opened with its
    // template (355 plain, 376 while the cross-section is optimised) and
    // closed when the run ends, also after a stop.
    virtual void Open(int /*templateId*/) {}
    virtual void Close() {}
    // The upper end of the positions (passes of an outer iteration).
    virtual void SetRange(int) {}
    // A tried cross-section's summary line, at its place in the sorted list.
    virtual void AddLine(std::string_view, int /*index*/) {}
    // The cancel button; hidden once an optimisation has been asked to stop.
    virtual void ShowCancel(bool) {}
    // "Nach jedem &Querschnitt warten" is ticked (nobody to answer headless).
    virtual bool WaitsAfterEachSize() const { return false; }
    // Returns when the user presses "&Weiter" or cancels.
    virtual void WaitForContinue() {}
};

IProgress& GetProgress();
// Registers a progress (not owned); null returns to the silent one.
void SetProgress(IProgress* progress);

}  // namespace kestrel
