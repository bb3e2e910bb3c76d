/*
 * Shows the sketch on a white background and decides anew at each paint, by the occupancy mode,
 * between the occupancy plan and the single sketch. It keeps only a reference to the sketch, which
 * must therefore outlive the widget.
 */
#include "ui/sketch/SkizzenAnsicht.h"

#include "ui/sketch/Skizze.h"

#include <QPainter>

namespace kestrel {

CSkizzenAnsicht::CSkizzenAnsicht(CSkizze& skizze, bool mainView, QWidget* parent)
    : QWidget(parent), m_Skizze(skizze), m_bMainView(mainView) {
    // Qt fills the widget with the Window colour before paintEvent runs, so the painting there
    // never has to clear the old picture.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void CSkizzenAnsicht::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_Skizze.BelegungsModus() != 0) {
        // The main view shifts the plan right and gets its texts.
        if (m_bMainView && m_Skizze.Root()) m_Skizze.Root()->m_pView = this;
        m_Skizze.DrawSketchMF(painter, size(), this, m_bMainView ? 200 : -1);
        return;
    }
    m_Skizze.DrawSketch(painter, size(), m_nMode, m_bMainView);
}

}  // namespace kestrel
