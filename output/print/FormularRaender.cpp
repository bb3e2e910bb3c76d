/*
 * Reads and rewrites the two margin keys of a layout file in one shared line walk. jedeZeile
 * follows the section headers and hands each raw line with its key to a callback: reading picks
 * the numbers out, writing assembles the new text. Both thus agree on which lines count.
 */
#include "output/print/FormularRaender.h"

#include "foundation/util/Paths.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <filesystem>

namespace kestrel {

namespace {

// The key of a line of "[Layout]" ("xOffset", "yOffset"), else empty.
QString schluessel(const QString& zeile) {
    const QString t = zeile.trimmed();
    const int gleich = t.indexOf('=');
    if (gleich <= 0 || t.startsWith(';') || t.startsWith('#')) return {};
    return t.left(gleich).trimmed().toLower();
}

// A header line changes the section before f sees it, and it has no '=' and so no key. Text ending
// in '\n' yields a last empty piece, from which the writer restores the final line break.
template <class F>
void jedeZeile(const QByteArray& text, F&& f) {
    bool layout = false;
    for (const QByteArray& roh : text.split('\n')) {
        const QString zeile = QString::fromUtf8(roh);
        const QString t = zeile.trimmed();
        if (t.startsWith('[')) layout = t.compare("[Layout]", Qt::CaseInsensitive) == 0;
        f(roh, layout ? schluessel(zeile) : QString());
    }
}

}  // namespace

std::string LayoutPfad(const std::string& name) {
    if (name.empty() || std::filesystem::path(name).has_parent_path()) return name;
    return GetProgramDir() + "/" + name;
}

std::optional<Raender> LeseRaender(const std::string& project) {
    QFile file(QString::fromStdString(project));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    Raender r;
    jedeZeile(file.readAll(), [&](const QByteArray& roh, const QString& key) {
        const QString wert = QString::fromUtf8(roh.mid(roh.indexOf('=') + 1)).trimmed();
        // toLong gives 0 for text that is no number, and a later duplicate wins. "xOffset=12700"
        // becomes 1.27 cm.
        if (key == "xoffset") r.links = wert.toLong() / 10000.0;
        if (key == "yoffset") r.oben = wert.toLong() / 10000.0;
    });
    return r;
}

long RandWert(double cm) {
    // Truncated as always; the tiny lift keeps 0.29 cm from becoming 2899.
    return static_cast<long>(std::floor(cm * 10000.0 + 1e-7));
}

bool SchreibeRaender(const std::string& project, const Raender& raender) {
    const QString pfad = QString::fromStdString(project);
    const QString sicherung = pfad.left(pfad.size() - 1);
    QFile quelle(pfad);
    if (!quelle.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = quelle.readAll();
    quelle.close();
    // QFile::copy refuses to overwrite, so the previous backup must go first.
    QFile::remove(sicherung);
    if (!QFile::copy(pfad, sicherung)) return false;
    QByteArray neu;
    bool erste = true;
    jedeZeile(text, [&](const QByteArray& roh, const QString& key) {
        if (!erste) neu += '\n';
        erste = false;
        if (key == "xoffset") neu += " xOffset=" + QByteArray::number(static_cast<qlonglong>(RandWert(raender.links)));
        else if (key == "yoffset") neu += " yOffset=" + QByteArray::number(static_cast<qlonglong>(RandWert(raender.oben)));
        else neu += roh;
    });
    // QSaveFile replaces the layout only on commit; a failed open or short write leaves the old
    // file standing.
    QSaveFile ziel(pfad);
    return ziel.open(QIODevice::WriteOnly) && ziel.write(neu) == neu.size() && ziel.commit();
}

}  // namespace kestrel
