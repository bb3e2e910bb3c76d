#include "output/pane/FunkView.h"

#include "platform/profile/ProgramFolder.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/util/Paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <fstream>
#include <memory>
#include <sstream>

namespace kestrel {

CFunkView::CFunkView(CKestrelDoc& document, QWidget* parent) : QTextBrowser(parent), m_Dokument(document) {
    setOpenLinks(false);
    // A label breaks between its words only ("Druckbedingung", not "Druckbedingu ng"):
    // the column takes the width of its longest word.
    setWordWrapMode(QTextOption::WordWrap);
    viewport()->setMouseTracking(true);
}

void CFunkView::OnInitialUpdate(const std::filesystem::path& vorlage) {
    const std::filesystem::path file =
        vorlage.empty() ? profile::ResolveFileName(kVorlage) : vorlage;  // the program folder's, in any case
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    const std::string seite = text.str();
    m_strVor.clear();
    m_strNach.clear();
    m_bVorlage = false;
    if (const std::size_t start = seite.find(kRahmen); start != std::string::npos) {
        const std::size_t inhalt = start + std::char_traits<char>::length(kRahmen);
        const std::size_t ende = seite.find("</div>", inhalt);
        m_strVor = seite.substr(0, inhalt);
        m_strNach = ende == std::string::npos ? std::string("</div>") : seite.substr(ende);
        m_bVorlage = true;
    }
    OnUpdate();
    OnPaint();
}

void CFunkView::OnUpdate() {
    m_bVeraltet = true;
    viewport()->update();
}

void CFunkView::OnPaint() {
    m_bVeraltet = false;
    if (!m_bVorlage) return;  // no template: the page stays empty
    std::string fragment;
    if (CSKopf* kopf = m_Dokument.GetKopf()) kopf->GetErgebnisHtml(fragment);
    std::string seite = m_strVor + fragment + m_strNach;
    m_strFragment = std::move(fragment);
    if (seite == m_strSeite) return;
    m_strSeite = std::move(seite);
    const int scroll = verticalScrollBar()->value();
    setHtml(QString::fromStdString(m_strSeite));
    verticalScrollBar()->setValue(scroll);
}

void CFunkView::paintEvent(QPaintEvent* event) {
    if (m_bVeraltet) OnPaint();
    QTextBrowser::paintEvent(event);
}

bool CFunkView::viewportEvent(QEvent* event) {
    // The focused result pane gives the turn back to the sketch, as the
    // next-pane key would.
    if (event->type() == QEvent::MouseMove && hasFocus() && m_pNachbar)
        QApplication::postEvent(this,  // Qt takes the event
                                std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier).release());
    return QTextBrowser::viewportEvent(event);
}

void CFunkView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6 && m_pNachbar) {
        m_pNachbar->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

}  // namespace kestrel
