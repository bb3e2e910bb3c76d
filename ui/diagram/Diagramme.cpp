/*
 * Draws the concrete diagrams: fan curves with the wanted operating point, curves of a CWaerme in
 * its operating states, a pressure curve from two coefficients, and a calculated temperature over
 * another. The constructors set up the axes, and curves are polylines of sampled points passed
 * through Map(). Mapping depends on the axis ranges, so variable ranges must be settled before the
 * axes are drawn. Sampling temporarily changes shared objects, namely the operating state and the
 * table's selected tag, and puts both back afterwards.
 */
#include "ui/diagram/Diagramme.h"

#include "components/heat/sauger/Sauger.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ProductTables.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Format.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <cmath>

namespace kestrel::ui {

namespace {

QString Str(unsigned id) { return QString::fromStdString(LoadString(id)); }

QPen Pen(const QColor& colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    return pen;
}

AxisSettings Linear(double start, double end, double step, unsigned title) {
    AxisSettings s;
    s.Startwert = start;
    s.Endwert = end;
    s.Step = step;
    s.Beschriftung = Str(title);
    s.Grid = true;
    return s;
}

// The operating state for one curve, restored after it.
class Betriebszustand {
public:
    // The old state is saved in the initialiser list, before the body overwrites it. Copying is
    // barred, since a copy would restore the state a second time.
    Betriebszustand(CWaerme& w, int state) : m_W(w), m_nAlt(w.m_nInBetrieb) { m_W.m_nInBetrieb = state; }
    ~Betriebszustand() { m_W.m_nInBetrieb = m_nAlt; }
    Betriebszustand(const Betriebszustand&) = delete;
    Betriebszustand& operator=(const Betriebszustand&) = delete;

private:
    CWaerme& m_W;
    std::int32_t m_nAlt;
};

// A polynomial of degree four, lowest coefficient first.
double Zug(const CWaerme& w, int kind, double x) {
    std::array<double, 5> b{};
    w.GetKennlinienFaktoren(kind, b);
    return b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x + b[4] * x * x * x * x;
}

double Temperatur(const CWaerme& w, int kind, double x) { return w.CalcKennlinienWert(kind, 1, x, 1); }

std::string PadRight(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace


// --- The fan --------------------------------------------------------------------------------

CWndDiagSauger::CWndDiagSauger(QWidget* parent) : CQMTDiagramm(parent) {
    // The X axis counts in thousands, hence the division by 1000 wherever a volume is mapped.
    SetXAxis(Linear(0.0, 5.0, 0.5, 10637));
    SetYAxis(Linear(0.0, 550.0, 50.0, 10638));
}

// Copies plain numbers, so a later change to the fan shows only after another call.
void CWndDiagSauger::SetzeSauger(const CSauger& s) {
    m_dA = s.m_dA.GetValue();
    m_dB = s.m_dB.GetValue();
    m_dC = s.m_dC.GetValue();
    m_dD = s.m_dD.GetValue();
    m_dVolMin = s.m_dVolMin.GetValue();
    m_dVolMax = s.m_dVolMax.GetValue();
    m_dDruck = s.m_dPF.GetValue();
    m_dVolumen = s.m_dV.GetValue();
    m_dTemperatur = s.m_dT.GetValue();
    m_dDichte = s.m_dRho.GetValue();
    m_nEinsatz = s.m_nSaugerArt;
    m_nHersteller = s.m_nHnr;
}

std::string CWndDiagSauger::Filter() const {
    // The country goes in quoted, so that the profile cannot change the filter.
    const std::string country = CKestrelApp::GetProfileString("Sauger", "Land", "D");
    return text::Format("HERSTELLER=%d .and. LAND=", m_nHersteller) + dbase::QuoteText(PadRight(country, 4));
}

// Judges the table's current record, so the caller needs an open table and a valid position. The
// record must share a bit with m_nEinsatz and reach the wanted pressure at the wanted volume, once
// its curve is scaled to the density.
bool CWndDiagSauger::Qualifies() const {
    CSaugerTable& t = *m_pTable;
    return (t.EINSATZ.AsLong() & m_nEinsatz) != 0 && ScaleToDensity(t.CalcDruck(m_dVolumen), m_dDichte) >= m_dDruck;
}

// Fits both axes to the largest volume and pressure among the qualifying fans. Without a table or
// a match the volume stays 0 and the defaults take over, giving an X axis to 5.0 in steps of 0.5;
// a volume of 6000 would give 6.0 in steps of 2.
void CWndDiagSauger::PrepareRanges() {
    m_dMaxVolumen = 0.0;
    m_dMaxDruck = 0.0;
    if (m_pTable && m_pTable->IsOpen()) {
        // The table is shared, so the tag selected now is noted and chosen again after the query.
        dbase::DbTag* tag = m_pTable->SelectedTag();
        if (m_pTable->SetQuery(Filter(), "STR(VOLMAX)") == 0) {
            for (auto st = m_pTable->QueryTop(); st == dbase::DbStatus::Ok; st = m_pTable->QuerySkip()) {
                if (!Qualifies()) continue;
                double pressure = 0.0, volume = 0.0;
                m_pTable->GetDiagramMax(pressure, volume);
                m_dMaxDruck = std::max(m_dMaxDruck, pressure);
                m_dMaxVolumen = std::max(m_dMaxVolumen, volume);
            }
        }
        m_pTable->SelectTag(tag);
    }
    if (m_dMaxVolumen == 0.0) {
        m_dMaxVolumen = 5000.0;
        m_dMaxDruck = 550.0;
    }
    m_YAchse.Endwert = m_dMaxDruck;
    m_XAchse.Endwert = m_dMaxVolumen / 1000.0;
    m_XAchse.Step = m_XAchse.Endwert > 5.0 ? 2.0 : 0.5;
}

void CWndDiagSauger::DrawDiagram(QPainter& painter, const QRect* print) {
    BeginDrawing(painter, print);
    // Has to come before the axes and curves, which map through the ranges it sets. Later curves
    // cover earlier ones, so the system curve lies over the fans.
    PrepareRanges();
    DrawAxes(painter);
    painter.save();
    DrawOtherFans(painter);
    DrawSelectedFan(painter);
    DrawSystemCurve(painter);
    DrawLegend(painter);
    painter.restore();
}

void CWndDiagSauger::DrawOtherFans(QPainter& painter) {
    if (!m_pTable || !m_pTable->IsOpen()) return;
    painter.setPen(Pen(QColor(0, 0, 255), 2));
    dbase::DbTag* tag = m_pTable->SelectedTag();
    if (m_pTable->SetQuery(Filter()) == 0) {
        for (auto st = m_pTable->QueryTop(); st == dbase::DbStatus::Ok; st = m_pTable->QuerySkip()) {
            const double lo = m_pTable->VOLMIN.AsDouble(), hi = m_pTable->VOLMAX.AsDouble();
            // Equal limits would give a step of 0 and a loop without end.
            if (!Qualifies() || !(hi > lo)) continue;
            QPolygon curve;
            const double step = (hi - lo) / 100.0;
            for (double v = lo; v <= hi; v += step)
                curve << Map(v / 1000.0, ScaleToDensity(m_pTable->CalcDruck(v), m_dDichte));
            painter.drawPolyline(curve);
        }
    }
    m_pTable->SelectTag(tag);
}

// Evaluates the cubic from the copied coefficients, highest power first, and so works without a
// table. An empty volume range draws nothing.
void CWndDiagSauger::DrawSelectedFan(QPainter& painter) {
    const double step = (m_dVolMax - m_dVolMin) / 100.0;
    if (!(step > 0.0)) return;
    painter.setPen(Pen(QColor(0, 128, 0), 3));
    QPolygon curve;
    for (double v = m_dVolMin; v <= m_dVolMax; v += step)
        curve << Map(v / 1000.0, ScaleToDensity(m_dA * v * v * v + m_dB * v * v + m_dC * v + m_dD, m_dDichte));
    painter.drawPolyline(curve);
}

void CWndDiagSauger::DrawSystemCurve(QPainter& painter) {
    const QPen red = Pen(QColor(255, 0, 0), 3);
    painter.setPen(red);
    painter.setBrush(QColor(255, 0, 0));
    if (m_dVolumen > 0.0) {
        // A parabola from zero through the wanted point: 300 at 2000 gives k = 0.000075, so 75 at
        // 1000 and 1200 at 4000. With a top of 550 the curve ends before that. The check above
        // keeps 0 out of the divisor.
        const double k = m_dDruck / m_dVolumen / m_dVolumen;
        QPolygon curve;
        const double step = m_dMaxVolumen / 1000.0;
        for (double v = 0.0; v <= m_dMaxVolumen; v += step) {
            const double p = k * v * v;
            if (p > m_dMaxDruck || p < 0.0) break;
            curve << Map(v / 1000.0, p);
        }
        painter.drawPolyline(curve);
    }
    // The marker grows with the ranges and so keeps its size on the page: 0.05 to each side at
    // 5000 becomes 0.1 at 10000.
    const double dx = m_dMaxVolumen * 0.05 / 5000.0, dy = m_dMaxDruck * 10.0 / 550.0;
    const double x = m_dVolumen / 1000.0;
    painter.drawEllipse(QRect(Map(x - dx, m_dDruck + dy), Map(x + dx, m_dDruck - dy)).normalized());
    painter.setBrush(Qt::NoBrush);
}

void CWndDiagSauger::DrawLegend(QPainter& painter) {
    // The legend is laid out for axes to 5.0 and 550 and scaled to the current ranges, so it keeps
    // its place: at 10000 the 2.8 becomes 5.6 on an axis to 10.0.
    const double sx = m_dMaxVolumen / 5000.0, sy = m_dMaxDruck / 550.0;
    const auto at = [&](double x, double y) { return Map(x * sx, y * sy); };
    painter.setFont(CQMTFont::CreateScaledFont(*painter.device(), QStringLiteral("Arial"), 80, 0, 0, 0, false));
    const auto text = [&](double x, double y, const QString& s) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(at(x, y), QSize(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    const auto line = [&](const QColor& c, int width, double y) {
        painter.setPen(Pen(c, width));
        painter.drawLine(at(2.85, y), at(3.1, y));
    };
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(at(2.8, 540), at(4.9, 280)).normalized());
    line(QColor(255, 0, 0), 3, 520);
    text(3.12, 535, Str(10629));
    line(QColor(0, 128, 0), 3, 490);
    text(3.12, 505, Str(10630));
    line(QColor(0, 0, 255), 1, 460);
    text(3.12, 475, Str(10631));
    painter.setPen(Pen(QColor(255, 0, 0), 3));
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(QRect(at(3.0, 440), at(3.1, 420)).normalized());
    painter.setBrush(Qt::NoBrush);
    text(3.12, 445, Str(10632));
    const auto formatted = [](unsigned id, double v) { return QString::fromStdString(FormatString(id, v)); };
    text(2.9, 415, formatted(10633, m_dVolumen));
    text(2.9, 385, formatted(10634, m_dDruck));
    text(2.9, 355, formatted(10635, m_dTemperatur));
    text(2.9, 325, formatted(10636, m_dDichte));
}

// --- The curve diagrams ----------------------------------------------------------------------

int CWndDiagKurven::ScreenFontHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Tenths of a point: 7.5 points on a primary screen narrower than 1024, otherwise, or without
    // a screen, 10.
    return screen && screen->size().width() < 1024 ? 75 : 100;
}

void CWndDiagKurven::DrawDiagram(QPainter& painter, const QRect* print) {
    BeginDrawing(painter, print);
    PrepareAxes();
    DrawAxes(painter);
    painter.save();
    // The clip is set after the axes, whose labels lie outside the plot, and restore() lifts it
    // again.
    if (!print || ClipOnPrint()) painter.setClipRect(PlotRect());
    DrawCurves(painter);
    painter.restore();
}

CWndDiagKennlinie_NLV::CWndDiagKennlinie_NLV(QWidget* parent) : CWndDiagKurven(parent) {
    // Set before the axes, because SetXAxis and SetYAxis copy the height into them.
    m_nLabelFontHeight = 75;
    SetXAxis(Linear(0.0, 500.0, 100.0, 10658));
    SetYAxis(Linear(0.0, 40.0, 10.0, 10659));
}

void CWndDiagKennlinie_NLV::SetCoefficients(double linear, double quadratic) {
    m_dLinear = linear;
    m_dQuadratic = quadratic;
}

void CWndDiagKennlinie_NLV::DrawCurves(QPainter& painter) {
    painter.setPen(Pen(QColor(0, 0, 255), 3));
    QPolygon curve;
    for (int v = 0; v <= 500; v += 10) {
        // The polynomial takes the scaled volume, about 0.156 for 500. It has no constant term, so
        // the curve starts at 0.
        const double m = v * 1.123 / 3600.0;
        const double p = m_dQuadratic * m * m + m_dLinear * m;
        curve << Map(v, p);
        if (p > m_YAchse.Endwert) break;  // still drawn: the clip cuts it at the edge
    }
    painter.drawPolyline(curve);
}

CWndDiagWaerme::CWndDiagWaerme(QWidget* parent, double x0, double endAus, double endAn, unsigned yTitle)
    : CWndDiagKurven(parent), m_dX0(x0), m_dEndAus(endAus), m_dEndAn(endAn) {
    m_nLabelFontHeight = ScreenFontHeight();
    SetXAxis(Linear(0.0, 2.0, 0.2, 10642));
    SetYAxis(Linear(0.0, 500.0, 100.0, yTitle));
}

// Hands sampled values to take, covering the out-of-operation state, operation and, where
// possible, part load. m_pWaerme must be set, which the callers check. Its state is changed for
// one sample at a time and restored directly after.
void CWndDiagWaerme::Abtasten(const std::function<void(double)>& take) const {
    CWaerme& w = *m_pWaerme;
    const bool teillast = w.TeillastMoeglich();
    const auto at = [&](int state, int kind, double x) {
        const Betriebszustand s(w, state);
        take(Wert(kind, x));
    };
    for (double x = m_dX0; x <= m_dEndAus; x += 0.2) {
        at(0, 0, x);
        at(1, 1, x);
        if (teillast) at(1, 2, x);
    }
}

void CWndDiagWaerme::DrawCurves(QPainter& painter) {
    if (!m_pWaerme) return;
    CWaerme& w = *m_pWaerme;
    // Out of operation in steps of 0.2, the others in steps of 0.1; by addition.
    const auto curve = [&](int state, int kind, const QColor& colour) {
        const Betriebszustand s(w, state);
        painter.setPen(Pen(colour, 2));
        QPolygon points;
        const double step = kind == 0 ? 0.2 : 0.1;
        // The curve of kind 0 includes its end value, the others stop short of theirs.
        for (double x = m_dX0; kind == 0 ? x <= m_dEndAus : x < m_dEndAn; x += step)
            points << Map(x, Wert(kind, x));
        painter.drawPolyline(points);
    };
    curve(0, 0, QColor(0, 128, 0));
    curve(1, 1, QColor(0, 0, 255));
    if (w.TeillastMoeglich()) curve(1, 2, QColor(255, 0, 0));
}

double CWndDiagKennlinie_PW::Wert(int kind, double x) const { return Zug(*m_pWaerme, kind, x); }

void CWndDiagKennlinie_PW::CalcYRange() {
    if (!m_pWaerme) return;
    double maximum = 0.0, minimum = 0.0;
    bool first = true;
    Abtasten([&](double v) {
        // The first sample seeds both limits, so that 0 is not forced into the range.
        if (first) {
            maximum = minimum = v;
            first = false;
        }
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    });
    // Rounds up to a ten, and a full ten further on an exact multiple: 43 and 40 both give 50. The
    // end is capped at 1000.
    m_YAchse.Endwert = std::min(1000.0, 10.0 * (1.0 - std::trunc(maximum / -10.0)));
    // The lower end goes outward too: 23 gives 20, while -23 and -20 both give -30.
    m_YAchse.Startwert = minimum >= 0.0 ? 10.0 * std::trunc(minimum / 10.0)
                                        : -10.0 * (std::trunc(std::abs(minimum) / 10.0) + 1.0);
    const double span = m_YAchse.Endwert - m_YAchse.Startwert;
    m_YAchse.Step = span <= 100.0 ? 10.0 : span <= 300.0 ? 20.0 : span <= 500.0 ? 50.0 : 100.0;
}

double CWndDiagKennlinie_TW::Wert(int kind, double x) const { return Temperatur(*m_pWaerme, kind, x); }

void CWndDiagKennlinie_TW::CalcYRange() {
    if (!m_pWaerme) return;
    // Starting at 100 puts the axis end at 200 or more, since an exact hundred also moves up by
    // one; 340 gives 400.
    double maximum = 100.0;
    Abtasten([&](double v) { maximum = std::max(maximum, v); });
    m_YAchse.Endwert = std::min(1000.0, 100.0 * (1.0 - std::trunc(maximum / -100.0)));
    m_YAchse.Step = m_YAchse.Endwert <= 100.0 ? 10.0 : 100.0;
}

CWndDiagOberFLTemo::CWndDiagOberFLTemo(QWidget* parent) : CWndDiagKurven(parent) {
    m_nLabelFontHeight = ScreenFontHeight();
    SetXAxis(Linear(50.0, 500.0, 50.0, 10679));
    SetYAxis(Linear(0.0, 400.0, 40.0, 10680));
}

// Returns 1 when drawn and 2 when the settings, painter or proof are absent. A temporary diagram
// works on its own copy of the proof.
int CWndDiagOberFLTemo::DrawPrintRequest(const PageRequest& request) {
    const auto* s = request.Settings<OberflTempDiagramm>();
    // The print's device context is the report engine's painter.
    auto* painter = s ? reinterpret_cast<QPainter*>(s->dc) : nullptr;
    if (!painter || !s->proof) return 2;
    CWndDiagOberFLTemo diagram;
    diagram.m_OberflTemp.CopyFrom(*s->proof);
    // QRect counts both corner points as inside, so 1 is taken off: 100 to 500 becomes 100 to 499,
    // which is 400 wide.
    const QRect rect(QPoint(s->rect.left, s->rect.top), QPoint(s->rect.right - 1, s->rect.bottom - 1));
    diagram.Print(*painter, rect);
    return 1;
}

void CWndDiagOberFLTemo::DrawCurves(QPainter& painter) {
    // The loop overwrites both temperatures, so it runs on a copy, and the given pair is noted
    // first for the green lines.
    COberflTemp copy;
    copy.CopyFrom(m_OberflTemp);
    const double t0 = copy.m_dTAbgas, s0 = copy.m_dTOberfl;
    painter.setPen(Pen(QColor(0, 0, 255), 3));
    QPolygon curve;
    for (int t = 50; t <= 500; t += 5) {
        copy.m_dTAbgas = t;
        copy.CalcOberflTemp();
        curve << Map(t, copy.m_dTOberfl);
    }
    painter.drawPolyline(curve);
    painter.setPen(Pen(QColor(255, 0, 0), 3));
    painter.drawLine(Map(m_XAchse.Startwert, 85.0), Map(m_XAchse.Endwert, 85.0));
    painter.setPen(Pen(QColor(0, 255, 0), 3));
    // Runs up from the X axis at t0 to the given point, then left to the Y axis.
    painter.drawPolyline(QPolygon({Map(t0, m_YAchse.Startwert), Map(t0, s0), Map(m_XAchse.Startwert, s0)}));
}

}  // namespace kestrel::ui
