#pragma once
// The diagrams of the pages: the fan's characteristic against the system's,
// the control curve of a secondary-air device, the draught and flue-gas
// temperature curves of a heat generator, and the surface temperature over
// the inlet temperature. Each draws into its window or a print rectangle.
#include "ui/diagram/Diagramm.h"

#include "calc/oberfltemp/OberflTemp.h"
#include "foundation/app/PageFactory.h"

#include <QPolygon>

#include <functional>
#include <string>

namespace kestrel {
class CSauger;
class CSaugerTable;
class CWaerme;
}  // namespace kestrel

namespace kestrel::ui {

class CWndDiagSauger : public CQMTDiagramm {
public:
    explicit CWndDiagSauger(QWidget* parent = nullptr);
    void DrawDiagram(QPainter& painter, const QRect* print) override;
    // A pressure of the table (air of 1.2 kg/m3) at the flue gas's density.
    static double ScaleToDensity(double pressure, double density) { return pressure * density / 1.2; }
    // The ends of the axes from the qualifying fans of the table.
    void PrepareRanges();

    // The fan's curve, operating point and choice, as its page and the
    // printout hand them over (the table is the host's).
    void SetzeSauger(const CSauger& s);

    // Written by the host before drawing.
    double m_dA = -7.0957e-7, m_dB = 4.2651e-4, m_dC = -0.21836, m_dD = 195.4;
    double m_dVolMin = 0.0, m_dVolMax = 712.0;
    double m_dDruck = 87.05;      // required pressure, Pa
    double m_dVolumen = 212.1;    // operating volume flow, m3/h
    double m_dTemperatur = 204.3; // flue-gas temperature, degC
    double m_dDichte = 0.753;     // flue-gas density, kg/m3
    int m_nEinsatz = 0;           // usage mask
    int m_nHersteller = 9000;
    CSaugerTable* m_pTable = nullptr;  // the fan table SAUGER, not owned
    // Computed before each drawing.
    double m_dMaxVolumen = 5000.0, m_dMaxDruck = 550.0;

private:
    std::string Filter() const;
    bool Qualifies() const;
    void DrawOtherFans(QPainter& painter);
    void DrawSelectedFan(QPainter& painter);
    void DrawSystemCurve(QPainter& painter);
    void DrawLegend(QPainter& painter);
};

// The frame the curve diagrams share: erase or take the print rectangle,
// axes, the curves clipped to the plot (the surface temperature only on
// screen).
class CWndDiagKurven : public CQMTDiagramm {
public:
    explicit CWndDiagKurven(QWidget* parent = nullptr) : CQMTDiagramm(parent) {}
    void DrawDiagram(QPainter& painter, const QRect* print) override;

protected:
    virtual void PrepareAxes() {}
    virtual void DrawCurves(QPainter& painter) = 0;
    virtual bool ClipOnPrint() const { return true; }
    // Label font of the heat-generator pages: smaller on a narrow screen.
    static int ScreenFontHeight();
};

class CWndDiagKennlinie_NLV : public CWndDiagKurven {
public:
    explicit CWndDiagKennlinie_NLV(QWidget* parent = nullptr);
    void SetCoefficients(double linear, double quadratic);
    double m_dLinear = 0.0, m_dQuadratic = 0.0;

protected:
    void DrawCurves(QPainter& painter) override;
};

// The curves of a heat generator over the load ratio: out of operation, full
// load (or set value) and part load, each with its operating state set for
// the curve and restored after it.
class CWndDiagWaerme : public CWndDiagKurven {
public:
    CWaerme* m_pWaerme = nullptr;  // not owned; set before the first paint

protected:
    // x0: the first load ratio of every curve; the curve out of operation
    // runs up to endAus inclusive, the others below endAn.
    CWndDiagWaerme(QWidget* parent, double x0, double endAus, double endAn, unsigned yTitle);
    // The curve's value of kind 0, 1 or 2 at the load ratio.
    virtual double Wert(int kind, double x) const = 0;
    // The values the Y axis is taken from, in the order of the curves at
    // each x0, x0 + 0.2 .. endAus.
    void Abtasten(const std::function<void(double)>& take) const;
    void DrawCurves(QPainter& painter) override;
    void PrepareAxes() override { CalcYRange(); }
    virtual void CalcYRange() = 0;
    double m_dX0, m_dEndAus, m_dEndAn;
};

class CWndDiagKennlinie_PW : public CWndDiagWaerme {
public:
    explicit CWndDiagKennlinie_PW(QWidget* parent = nullptr) : CWndDiagWaerme(parent, 0.0, 2.0, 2.1, 10646) {}
    // The Y axis from the curves of the heat generator.
    void CalcYRange() override;

protected:
    double Wert(int kind, double x) const override;
};

class CWndDiagKennlinie_TW : public CWndDiagWaerme {
public:
    explicit CWndDiagKennlinie_TW(QWidget* parent = nullptr) : CWndDiagWaerme(parent, 0.01, 2.01, 2.11, 10643) {}
    void CalcYRange() override;

protected:
    double Wert(int kind, double x) const override;
};

class CWndDiagOberFLTemo : public CWndDiagKurven {
public:
    explicit CWndDiagOberFLTemo(QWidget* parent = nullptr);
    // The proof print's request (COberflTemp::DrawDiagram): the proof's copy
    // as object, "DC" the print's QPainter, the rectangle "Links" .. "Unten".
    // Drawn without a window; IDOK (1), or IDCANCEL (2) without painter or proof.
    static int DrawPrintRequest(const PageRequest& request);
    COberflTemp m_OberflTemp;  // the host copies the proof in

protected:
    void DrawCurves(QPainter& painter) override;
    bool ClipOnPrint() const override { return false; }
};

// Whether the curves of part load are drawn: not in set-value mode, and
// only with part load on.
bool MitTeillast(const CWaerme& waerme);

}  // namespace kestrel::ui
