#pragma once
// The program's own pictures (SVG in the resources), by the resource names
// and numbers the templates and item texts use: "424", "KNOPFU" …
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace kestrel::ui {

bool HasPicture(const QString& name);
// Rendered at the given size (the picture's own size when empty); a null
// pixmap when there is no such picture.
QPixmap LoadPicture(const QString& name, QSize size = {});
// Draws the picture into target as vectors (sharp on a printer or in a PDF);
// false when there is no such picture.
bool DrawPicture(QPainter& painter, const QString& name, const QRectF& target);

}  // namespace kestrel::ui
