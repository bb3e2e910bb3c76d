#include "dialogs/split/SplitBild.h"

#include "ui/controls/Pictures.h"

#include <QPainter>

static void InitSplitBilder() { Q_INIT_RESOURCE(split); }

namespace kestrel::ui {

CSplitBild::CSplitBild(QWidget* parent, std::function<QString()> name) : QWidget(parent), m_name(std::move(name)) {
    static const bool geladen = (InitSplitBilder(), true);
    (void)geladen;
}

void CSplitBild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawPicture(p, Name(), QRectF(rect()));
}

}  // namespace kestrel::ui
