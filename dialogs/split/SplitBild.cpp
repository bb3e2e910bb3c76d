/*
 * Paints a picture whose name is fetched through a callback, fitted into the widget.
 */
#include "dialogs/split/SplitBild.h"

#include "ui/controls/Pictures.h"

#include <QPainter>

// Q_INIT_RESOURCE must not be used inside a namespace, hence this global function.
static void InitSplitBilder() { Q_INIT_RESOURCE(split); }

namespace kestrel::ui {

CSplitBild::CSplitBild(QWidget* parent, std::function<QString()> name) : QWidget(parent), m_name(std::move(name)) {
    // The static initialiser registers the resources once, with the first widget.
    static const bool geladen = (InitSplitBilder(), true);
    (void)geladen;
}

void CSplitBild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture keeps its proportions, centred in the widget.
    const QPixmap bild = LoadPicture(Name());
    if (bild.isNull()) return;
    // A 100x50 picture in a 240x160 widget becomes 240x120, with 20 pixels free above and below.
    const QSizeF passend = QSizeF(bild.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - passend.width()) / 2.0, (height() - passend.height()) / 2.0), passend);
    DrawPicture(p, Name(), target);
}

}  // namespace kestrel::ui
