#pragma once
// What the heat-generator page of multiple occupancy asks of the curves page
// beside it. The curves page implements it next to its page base; the
// heat-generator page finds it through the page it was given
// (CDlgWaermeM::SetCurvesPage).
//
// The curves page tells its partner with CKtrDialog::OnPageMessage(wParam,
// lParam = the curves page as CKtrDialog*): 0 a coefficient was committed,
// 1 "nach EN 13384/2" chosen, 2 "frei eingebbar" chosen.

namespace kestrel {
class CWRZKennlinie;
}

namespace kestrel::ui {

class IKennlinienSeite {
public:
    virtual ~IKennlinienSeite() = default;
    // Takes a copy of the curves and the settings: mode 0 by EN 13384-2 (the
    // coefficients read-only), 1 free; the rows of part load and set value
    // shown by their flags. Reloads the controls.
    virtual void SetCurves(const CWRZKennlinie& curves, int mode, bool partLoad, bool setValue) = 0;
    // Forces the curve mode (true by EN 13384-2, its button enabled; false
    // free, that button disabled) and tells the partner with 1 or 2.
    virtual void SetCurveMode(bool byStandard) = 0;
    // The page's own copy of the curves.
    virtual CWRZKennlinie& Curves() = 0;
    // Stores the controls into its curves and checks them; the check's
    // result (1 complete, 2 with errors) becomes the curves' status.
    virtual int StoreAndCheckCurves() = 0;
};

}  // namespace kestrel::ui
