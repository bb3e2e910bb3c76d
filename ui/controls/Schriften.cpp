#include "ui/controls/Schriften.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace kestrel::ui {

QFont FesteSchrift(int pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A family name like "monospace" may resolve to a face that is not
    // fixed-pitch at all (some "Sans Mono" faces): look at the face found.
    if (!QFontInfo(font).fixedPitch()) {
        for (const QString& family : QFontDatabase::families()) {
            if (!QFontDatabase::isFixedPitch(family)) continue;
            const QFont candidate(family);
            if (!QFontInfo(candidate).fixedPitch()) continue;
            font = candidate;
            break;
        }
    }
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

}  // namespace kestrel::ui
