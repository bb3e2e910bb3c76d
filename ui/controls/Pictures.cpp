/*
 * Finds SVG pictures in the program's resources by name and renders them to a pixmap or straight
 * into a painter; both ways build the path in one helper, which registers the resources on first
 * use.
 */
#include "ui/controls/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Stands outside the namespace because Qt's macro does not work inside one.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace kestrel::ui {

namespace {
QString Path(const QString& name) {
    static const bool loaded = (InitPictures(), true);
    (void)loaded;
    return QStringLiteral(":/pictures/") + name;
}
}  // namespace

bool HasPicture(const QString& name) { return !name.isEmpty() && QFile::exists(Path(name)); }

QPixmap LoadPicture(const QString& name, QSize size) {
    if (!HasPicture(name)) return {};
    QSvgRenderer renderer(Path(name));
    if (!renderer.isValid()) return {};
    // A size with one side at zero, such as 16 by 0, also counts as empty.
    if (size.isEmpty()) size = renderer.defaultSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

bool DrawPicture(QPainter& painter, const QString& name, const QRectF& target) {
    if (!HasPicture(name)) return false;
    QSvgRenderer renderer(Path(name));
    if (!renderer.isValid()) return false;
    renderer.render(&painter, target);
    return true;
}

}  // namespace kestrel::ui
