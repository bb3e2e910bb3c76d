/*
 * Holds the layout and drawing sequence that diagrams share, and makes fonts whose size fits the
 * device. The constructor fixes plot and margins in logical units; a drawing then chooses a device
 * rectangle, hands it to both axes, draws them and calls DrawContent. Screen and print differ in
 * the rectangle and the erasing. The axes keep the last rectangle, so Map() and PlotRect() answer
 * for the latest drawing or size call.
 */
#include "ui/diagram/Diagramm.h"

#include "foundation/app/KestrelApp.h"

#include "ui/controls/Schriften.h"

#include <QFontDatabase>
#include <QLayout>
#include <QPainter>

#include <cmath>

namespace kestrel::ui {

// Cuts to tenths of a pixel first and rounds after: 100 tenths at 96 dpi give 133, then 13.3, then
// 13 pixels.
int CQMTFont::ScaledPixelHeight(double dotsPerInch, int heightTenths) {
    const int point = static_cast<int>(heightTenths * static_cast<float>(dotsPerInch) / 72.0);
    return static_cast<int>(std::abs(point) / 10.0 + 0.5);
}

QFont CQMTFont::CreateScaledFont(const QPaintDevice& device, const QString& face, int height, int width,
                                 int escapement, int style, bool logicalPixels) {
    double dpiY = device.logicalDpiY();
    double dpiX = device.logicalDpiX();
    // A device that reports no millimetres keeps its logical resolution.
    if (!logicalPixels) {
        // Pixels over the physical size.
        dpiY = device.heightMM() > 0 ? device.height() * 25.4 / device.heightMM() : dpiY;
        dpiX = device.widthMM() > 0 ? device.width() * 25.4 / device.widthMM() : dpiX;
    }
    QFont font(face);
    font.setPixelSize(std::max(1, ScaledPixelHeight(dpiY, height)));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    // The width becomes a stretch in percent of the height: 50 by 100 tenths at 96 dpi is 66 over
    // 133, thus 49. Width 0 keeps the face's own proportions.
    if (width != 0) {
        const int px = static_cast<int>(width * dpiX / 72.0);
        const int py = std::max(1, static_cast<int>(height * dpiY / 72.0));
        font.setStretch(std::clamp(100 * std::abs(px) / py, 1, 4000));
    }
    (void)escapement;  // a rotation is the painter's; the Y title rotates its painter
    // Cyrillic for "RUS" needs nothing here: the desktop faces hold it.
    return font;
}

CQMTDiagramm::CQMTDiagramm(QWidget* parent) : QWidget(parent) {
    // With the defaults the plot spans 125 to 775 across and 50 to 675 down, inside an area of 800
    // by 800. The profile is read here once, so a change shows in the next diagram created.
    const int diagX = CKestrelApp::GetProfileInt("Diagramm", "DiagX", 800);
    const int diagY = CKestrelApp::GetProfileInt("Diagramm", "DiagY", 800);
    const int left = CKestrelApp::GetProfileInt("Diagramm", "BeschriftL", 125);
    const int right = CKestrelApp::GetProfileInt("Diagramm", "BeschriftR", 25);
    const int top = CKestrelApp::GetProfileInt("Diagramm", "BeschriftO", 50);
    const int bottom = CKestrelApp::GetProfileInt("Diagramm", "BeschriftU", 125);
    m_Diag = {left, top, diagX - right, diagY - bottom};
    m_Bereich = {0, 0, diagX, diagY};
    for (CQMTAchse* axis : {static_cast<CQMTAchse*>(&m_XAchse), static_cast<CQMTAchse*>(&m_YAchse)}) {
        axis->Diag = m_Diag;
        axis->Bereich = m_Bereich;
    }
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool CQMTDiagramm::CreateInPlaceOf(QWidget* dialog, int placeholderId) {
    // The placeholder is found by its object name, which is the id written as a number.
    QWidget* placeholder = dialog ? dialog->findChild<QWidget*>(QString::number(placeholderId)) : nullptr;
    if (!placeholder) return false;
    QWidget* host = placeholder->parentWidget();
    setParent(host);
    setObjectName(QStringLiteral("DIAG"));
    // The placeholder's place in the page's layout, or its geometry without one.
    if (!(host && host->layout() && host->layout()->replaceWidget(placeholder, this))) setGeometry(placeholder->geometry());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    placeholder->hide();
    placeholder->deleteLater();
    // Needed because setParent hides the widget.
    show();
    SetClientDeviceRect();
    return true;
}

void CQMTDiagramm::SetAxis(CQMTAchse& axis, const AxisSettings& s, int fontHeight) {
    axis.Logarit = s.Logarit;
    axis.Startwert = s.Startwert;
    axis.Endwert = s.Endwert;
    axis.Step = s.Step;
    axis.Beschriftung = s.Beschriftung;
    axis.Grid = s.Grid;
    axis.Laenge = s.Laenge;
    axis.Nachkomma = s.Nachkomma;
    axis.LabelFontHeight = fontHeight;
    // The marks are moved out and the caller's vector is left empty, so it cannot serve a second
    // axis. Without a vector the axis keeps the marks it had.
    if (s.Achsmasse) {
        axis.Achsmasse = std::move(*s.Achsmasse);
        s.Achsmasse->clear();
    }
    // Has to follow the assignments, since the decades come from the new range.
    if (axis.Logarit) axis.CalcDecades();
}

void CQMTDiagramm::SetXAxis(const AxisSettings& settings) { SetAxis(m_XAchse, settings, m_nLabelFontHeight); }
void CQMTDiagramm::SetYAxis(const AxisSettings& settings) { SetAxis(m_YAchse, settings, m_nLabelFontHeight); }

void CQMTDiagramm::ApplyDevice(const Kanten& device) {
    for (CQMTAchse* axis : {static_cast<CQMTAchse*>(&m_XAchse), static_cast<CQMTAchse*>(&m_YAchse)}) {
        axis->Device = device;
        // The margins left of and below the plot, 125 each with the defaults.
        axis->LeftOffset = m_Diag.left;
        axis->BottomOffset = m_Bereich.bottom - m_Diag.bottom;
    }
}

void CQMTDiagramm::SetClientDeviceRect() { ApplyDevice({0, 0, width(), height()}); }
void CQMTDiagramm::SetDeviceRect(const QRect& rect) { ApplyDevice(KantenOf(rect)); }

void CQMTDiagramm::DrawAxes(QPainter& painter) {
    painter.save();
    // "Courier New" becomes the desktop's fixed-pitch face.
    const QString mono = FesteSchrift().family();
    // Made for the painter's own device, so that screen and printer each get a fitting pixel size.
    painter.setFont(CQMTFont::CreateScaledFont(*painter.device(), mono, m_nLabelFontHeight, 0, 0, 0, true));
    m_XAchse.Draw(painter);
    m_YAchse.Draw(painter);
    painter.restore();
}

void CQMTDiagramm::DrawContent(QPainter&) {}

// Must run before anything is mapped, as it sets the rectangle the axes scale to. A print page is
// not erased.
void CQMTDiagramm::BeginDrawing(QPainter& painter, const QRect* print) {
    if (print) {
        SetDeviceRect(*print);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    SetClientDeviceRect();
}

void CQMTDiagramm::DrawDiagram(QPainter& painter, const QRect* print) {
    BeginDrawing(painter, print);
    DrawAxes(painter);
    DrawContent(painter);
}

QRect CQMTDiagramm::PlotRect() const {
    return QRect(Map(m_XAchse.Startwert, m_YAchse.Endwert), Map(m_XAchse.Endwert, m_YAchse.Startwert)).normalized();
}

void CQMTDiagramm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawDiagram(painter, nullptr);
}

}  // namespace kestrel::ui
