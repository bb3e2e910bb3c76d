#pragma once
// The diagrams of the pages: the fan's characteristic against the system's,
// the control curve of a secondary-air device, the draught and flue-gas
// temperature curves of a heat generator, and the surface temperature over
// the inlet temperature. Each draws into its window or a print rectangle.
#include "ui/diagram/Diagramm.h"

#include "calc/oberfltemp/OberflTemp.h"
#include "foundation/app/PageFactory.h"

#include <QPolygon>

#include <string>

namespace kestrel {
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

class CWndDiagKennlinie_PW : public CWndDiagKurven {
public:
    explicit CWndDiagKennlinie_PW(QWidget* parent = nullptr);
    // The Y axis from the curves of the heat generator.
    void CalcYRange();
    CWaerme* m_pWaerme = nullptr;  // not owned; set before the first paint

protected:
    void PrepareAxes() override { CalcYRange(); }
    void DrawCurves(QPainter& painter) override;
};

class CWndDiagKennlinie_TW : public CWndDiagKurven {
public:
    explicit CWndDiagKennlinie_TW(QWidget* parent = nullptr);
    void CalcYRange();
    CWaerme* m_pWaerme = nullptr;

protected:
    void PrepareAxes() override { CalcYRange(); }
    void DrawCurves(QPainter& painter) override;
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
