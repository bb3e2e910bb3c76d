// The fan, curve and surface-temperature diagrams: axis ends from their
// data, which curves are drawn, clipping, and a picture of each.
#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/sketch/AufzeichnungsGeraet.h"

#include "components/heat/waerme/Waerme.h"
#include "platform/text/Format.h"
#include "ui/diagram/Diagramme.h"

#include <set>

namespace kestrel::ui {
namespace {

using test::Primitiv;

std::vector<Primitiv> Zeichne(CQMTDiagramm& d, QRect print = QRect(0, 0, 800, 800)) {
    test::CAufzeichnungsGeraet device(800, 800);
    {
        QPainter painter(&device);
        d.Print(painter, print);
    }
    return device.Log();
}

// Polylines of a colour (a curve).
std::vector<Primitiv> Kurven(const std::vector<Primitiv>& log, const QColor& c) {
    std::vector<Primitiv> out;
    for (const Primitiv& p : log)
        if (p.art == Primitiv::Linienzug && p.pen == c) out.push_back(p);
    return out;
}

struct Fan {
    double volmin, volmax, d;  // a constant curve: pressure d at every flow
    int einsatz = 1;
    const char* land = "D";
};

class FanDiagramTest : public test::TablesTest {
protected:
    CSaugerTable& Fans(const std::vector<Fan>& fans) {
        WriteSchemaTable(Path("SAUGER"), TableId::Sauger, [&](dbase::DbTable& t) {
            for (const Fan& f : fans)
                Add(t, {{"BEZEICHNUN", "S"}, {"VOLMIN", text::Format("%g", f.volmin)},
                        {"VOLMAX", text::Format("%g", f.volmax)}, {"A", "0"}, {"B", "0"}, {"C", "0"},
                        {"D", text::Format("%g", f.d)}, {"EINSATZ", text::Format("%d", f.einsatz)},
                        {"LAND", f.land}, {"HERSTELLER", "7"}});
        });
        return *StartDb().Sauger();
    }
    // Needs 100 Pa at 200 m3/h, air density: the table's pressures unchanged.
    void Setze(CWndDiagSauger& d, CSaugerTable* table) {
        d.m_pTable = table;
        d.m_nHersteller = 7;
        d.m_nEinsatz = 1;
        d.m_dDichte = 1.2;
        d.m_dVolumen = 200;
        d.m_dDruck = 100;
    }
};

// Ends: the next multiple of 50 Pa above D, of 500 m3/h above VOLMAX.
TEST_F(FanDiagramTest, AxesFromTheQualifyingFans) {
    CSaugerTable& t = Fans({{0, 3000, 150},
                            {0, 4200, 200},
                            {0, 9000, 90},            // below the required pressure
                            {0, 9500, 400, 2},        // another use
                            {3000, 3000, 120}});      // no flow range: widens, not drawn
    CWndDiagSauger d;
    Setze(d, &t);
    const auto log = Zeichne(d);
    EXPECT_EQ(d.XAxis().Endwert, 4.5);
    EXPECT_EQ(d.XAxis().Step, 0.5);
    EXPECT_EQ(d.YAxis().Endwert, 250);
    EXPECT_EQ(d.YAxis().Step, 50);
    // Blue: the two fans with a range; green: the chosen fan.
    EXPECT_EQ(Kurven(log, QColor(0, 0, 255)).size(), 2u);
    EXPECT_EQ(Kurven(log, QColor(0, 128, 0)).size(), 1u);
    // The system curve 0.0025 V^2 stops before the first point above 250 Pa:
    // steps of 4.5 m3/h, 0 .. 315 (316.08 would give 249.8, 319.5 gives 255.2).
    const auto red = Kurven(log, QColor(255, 0, 0));
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].punkte.size(), 71);
}

TEST_F(FanDiagramTest, WideFansAndNoneQualifying) {
    CSaugerTable& t = Fans({{0, 4200, 200}, {0, 5600, 300}});
    CWndDiagSauger d;
    Setze(d, &t);
    d.PrepareRanges();
    EXPECT_EQ(d.XAxis().Endwert, 6);
    EXPECT_EQ(d.XAxis().Step, 2);
    EXPECT_EQ(d.YAxis().Endwert, 350);
    d.m_dDruck = 1000;
    d.PrepareRanges();
    EXPECT_EQ(d.m_dMaxVolumen, 5000);
    EXPECT_EQ(d.m_dMaxDruck, 550);
    EXPECT_EQ(d.XAxis().Endwert, 5);
    // The profile's country goes in quoted: it cannot widen the filter.
    d.m_dDruck = 100;
    WriteMainProfile("[Sauger]\nLand=X' .or. LAND='D\n");
    d.PrepareRanges();
    EXPECT_EQ(d.m_dMaxVolumen, 5000);
    WriteMainProfile("[Sauger]\nLand=D\n");
    d.PrepareRanges();
    EXPECT_EQ(d.m_dMaxVolumen, 6000);
    // Without a table the fallback, the chosen fan still drawn.
    Setze(d, nullptr);
    const auto log = Zeichne(d);
    EXPECT_EQ(d.XAxis().Endwert, 5);
    EXPECT_EQ(Kurven(log, QColor(0, 128, 0)).size(), 1u);
    d.m_dVolMax = d.m_dVolMin;
    EXPECT_TRUE(Kurven(Zeichne(d), QColor(0, 128, 0)).empty());

    d.resize(500, 400);
    d.m_dVolMax = 712;
    Setze(d, &t);
    test::ShowActive(d);
}

class KurvenTest : public test::FoundationTest {
protected:
    // Draught sets: out of operation constant, full load b0 + b1 x.
    static void Zug(CWaerme& w, double aus, double b0, double b1) {
        using F = CWRZKennlinieFaktoren;
        w.m_Kennlinie.GetSatz(CWRZKennlinie::kAusserBetrieb).m_dFaktor[F::kB0].SetValue(aus);
        w.m_Kennlinie.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[F::kB0].SetValue(b0);
        w.m_Kennlinie.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[F::kB1].SetValue(b1);
        w.m_Kennlinie.GetSatz(CWRZKennlinie::kTeillast).m_dFaktor[F::kB0].SetValue(b0);
    }
};

// max 37, min 4: 0 .. 40 step 10; max 40: to 50; min -5: from -10.
TEST_F(KurvenTest, DraughtAxis) {
    CWaerme w;
    w.m_EinstellwertAktiv.SetValue(0);
    w.m_TeillastErlaubt.SetValue(0);
    CWndDiagKennlinie_PW d;
    d.m_pWaerme = &w;
    struct Fall {
        double aus, b0, b1;
        double start, end, step;
    };
    // x runs 0, 0.2 .. 1.9999999999999998 by addition: 4 + 16.5 x stays below 37.
    for (const Fall& f : {Fall{4, 4, 16.5, 0, 40, 10}, Fall{40, 4, 0, 0, 50, 10}, Fall{-5, 4, 16.5, -10, 40, 10},
                          Fall{0, 0, 100, 0, 200, 20}}) {
        Zug(w, f.aus, f.b0, f.b1);
        d.CalcYRange();
        EXPECT_EQ(d.YAxis().Startwert, f.start) << f.b1;
        EXPECT_EQ(d.YAxis().Endwert, f.end) << f.b1;
        EXPECT_EQ(d.YAxis().Step, f.step) << f.b1;
    }
}

// Two curves in set-value mode or without part load, else three; the heat
// generator stays out of operation; the curves are clipped to the plot.
TEST_F(KurvenTest, DraughtAndTemperatureCurves) {
    CWaerme w;
    Zug(w, 4, 4, 16.5);
    using F = CWRZKennlinieFaktoren;
    for (int s : {0, 1, 2, 3}) {
        w.m_Kennlinie.GetSatz(s).m_dFaktor[F::kY0Mit].SetValue(100);
        w.m_Kennlinie.GetSatz(s).m_dFaktor[F::kY1Mit].SetValue(100);
        w.m_Kennlinie.GetSatz(s).m_dFaktor[F::kY2Mit].SetValue(1);
    }
    w.m_nInBetrieb = 0;
    CWndDiagKennlinie_PW pw;
    pw.m_pWaerme = &w;
    CWndDiagKennlinie_TW tw;
    tw.m_pWaerme = &w;
    const auto count = [](const std::vector<Primitiv>& log) {
        int n = 0;
        for (const Primitiv& p : log)
            if (p.art == Primitiv::Linienzug && p.penWidth == 2) {
                ++n;
                EXPECT_TRUE(p.clip);
            }
        return n;
    };
    struct Fall {
        int einstell, teillast, kurven;
    };
    for (const Fall& f : {Fall{0, 1, 3}, Fall{1, 1, 2}, Fall{0, 0, 2}}) {
        w.m_EinstellwertAktiv.SetValue(f.einstell);
        w.m_TeillastErlaubt.SetValue(f.teillast);
        EXPECT_EQ(count(Zeichne(pw)), f.kurven);
        EXPECT_EQ(count(Zeichne(tw)), f.kurven);
    }
    EXPECT_EQ(w.m_nInBetrieb, 0);
    // Out of operation: 11 points, x 0 .. 2; the others 21.
    const auto green = Kurven(Zeichne(pw), QColor(0, 128, 0));
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].punkte.size(), 11);
    // 100 + 100 x up to x 2.01: the running maximum 301 gives 400, step 100.
    EXPECT_EQ(tw.YAxis().Endwert, 400);
    EXPECT_EQ(tw.YAxis().Step, 100);

    w.m_EinstellwertAktiv.SetValue(0);
    w.m_TeillastErlaubt.SetValue(1);
    for (CQMTDiagramm* d : {static_cast<CQMTDiagramm*>(&pw), static_cast<CQMTDiagramm*>(&tw)}) {
        d->resize(500, 400);
        test::ShowActive(*d);
    }
}

// Both coefficients 0: a line along the X axis; the curve ends after the
// first point above 40 Pa.
TEST_F(KurvenTest, SecondaryAirCurve) {
    CWndDiagKennlinie_NLV d;
    auto blue = Kurven(Zeichne(d), QColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0].punkte.size(), 51);
    const int bottom = d.YAxis().ValueToPixel(0);
    for (const QPointF& p : blue[0].punkte) EXPECT_EQ(p.y(), bottom);
    // 100000 m^2 with m = V 1.123 / 3600: 35.0 Pa at V 60, 47.7 at 70, the
    // last point drawn: 8 points.
    d.SetCoefficients(0, 100000);
    blue = Kurven(Zeichne(d), QColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0].punkte.size(), 8);
    d.SetCoefficients(200, 20000);
    d.resize(500, 400);
    test::ShowActive(d);
}

// Without a section the surface temperature stays at the proof's: a flat
// curve; the limit at 85 and the operating point's mark; unclipped in print,
// clipped on screen.
TEST_F(KurvenTest, SurfaceTemperature) {
    CWndDiagOberFLTemo d;
    d.m_OberflTemp.m_dTAbgas = 200;
    d.m_OberflTemp.m_dTOberfl = 60;
    const auto log = Zeichne(d);
    const auto blue = Kurven(log, QColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0].punkte.size(), 91);
    EXPECT_FALSE(blue[0].clip);
    const auto green = Kurven(log, QColor(0, 255, 0));
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].punkte[1], QPointF(d.XAxis().ValueToPixel(200), d.YAxis().ValueToPixel(60)));
    EXPECT_EQ(d.m_OberflTemp.m_dTAbgas, 200);
    // The print's request draws a copy of the proof into its rectangle.
    test::CAufzeichnungsGeraet device(800, 800);
    PageRequest request(COberflTemp::kDiagrammSeite, 0, nullptr, OberflTempDiagramm{&d.m_OberflTemp, 0, {}});
    EXPECT_EQ(CWndDiagOberFLTemo::DrawPrintRequest(request), 2);  // no device context
    {
        QPainter painter(&device);
        request.SetSettings(
            OberflTempDiagramm{&d.m_OberflTemp, reinterpret_cast<std::intptr_t>(&painter), {0, 0, 400, 300}});
        EXPECT_EQ(CWndDiagOberFLTemo::DrawPrintRequest(request), 1);
    }
    EXPECT_EQ(Kurven(device.Log(), QColor(0, 0, 255)).size(), 1u);
    // A print rectangle of another shape is filled; the labels keep their size.
    const auto sizes = [](const std::vector<Primitiv>& l) {
        std::set<int> out;
        for (const Primitiv& p : l)
            if (p.art == Primitiv::Text) out.insert(p.fontPixels);
        return out;
    };
    const auto other = Zeichne(d, QRect(100, 50, 600, 300));
    EXPECT_EQ(d.XAxis().ValueToPixel(500), 100 + 600 * 775 / 800);
    EXPECT_EQ(d.YAxis().ValueToPixel(400), 350 - 300 * 750 / 800);
    EXPECT_EQ(sizes(other), sizes(log));
    EXPECT_EQ(sizes(log).size(), 1u);
    d.resize(500, 400);
    test::ShowActive(d);
}

}  // namespace
}  // namespace kestrel::ui
