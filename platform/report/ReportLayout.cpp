/*
 * Turns the text of a layout into objects and evaluates the two small notations inside it,
 * conditions and {Name} placeholders. LeseLayout decodes the file and hands it to ParseLayout,
 * which walks the lines, remembers the section it is in and passes each key and value to eintrag.
 * The helpers below eintrag's level report a bad value by their result, and the first one ends the
 * whole read with the line number in fehler. Conditions and texts stay plain strings in the
 * Layout; Bedingung and Einsetzen resolve them later through the caller's WertQuelle, so each call
 * sees the values of that moment.
 */
#include "platform/report/ReportLayout.h"

#include <QFile>
#include <QRegularExpression>

namespace kestrel::report {

namespace {

// A null fehler means that the caller does not want the reason.
bool fehlerSetzen(QString* fehler, const QString& text) {
    if (fehler) *fehler = text;
    return false;
}

// Demands exactly anzahl numbers. The comma separates them, so decimals need a point: "10.5,20"
// with anzahl 2 gives 10.5 and 20, while "10,5,20" is three parts and fails.
std::optional<std::vector<double>> zahlen(const QString& text, int anzahl) {
    const QStringList teile = text.split(',');
    if (teile.size() != anzahl) return std::nullopt;
    std::vector<double> out;
    for (const QString& t : teile) {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

// The first letter decides: "rechts" and "r" are right, "mitte" and "center" the middle.
// Everything else, an empty text included, falls back to left and is no error.
Ausrichtung ausrichtung(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.startsWith('r')) return Ausrichtung::Rechts;
    if (t.startsWith('m') || t.startsWith('c')) return Ausrichtung::Mitte;
    return Ausrichtung::Links;
}

// "Sans,9,fett,kursiv,unterstrichen,linie": face, points, then flags.
bool schrift(const QString& text, LayoutSchrift& out, bool* rahmen = nullptr) {
    const QStringList teile = text.split(',');
    if (teile.isEmpty() || teile[0].trimmed().isEmpty()) return false;
    out.familie = teile[0].trimmed();
    // Without a size the default of LayoutSchrift stays; a size that is given must be a number
    // above zero.
    if (teile.size() > 1) {
        bool ok = false;
        out.punkte = teile[1].trimmed().toDouble(&ok);
        if (!ok || out.punkte <= 0) return false;
    }
    // The flags may come in any order. "linie" belongs to table rows, which pass rahmen; in the
    // font of an object it counts as an unknown flag and fails the entry.
    for (int i = 2; i < teile.size(); ++i) {
        const QString f = teile[i].trimmed().toLower();
        if (f == "fett") out.fett = true;
        else if (f == "kursiv") out.kursiv = true;
        else if (f == "unterstrichen") out.unterstrichen = true;
        else if (f == "linie" && rahmen) *rahmen = true;
        else if (!f.isEmpty()) return false;
    }
    return true;
}

// "width:alignment:text" cells after the leading parts of a row.
bool zeile(const QString& text, bool mitBedingung, LayoutZeile& out) {
    // With a condition, "Menge>0|Sans,9,fett|20:r:{Menge}|60:l:{Name}" gives the condition, a bold
    // font and two cells of 20 and 60 mm. The split at '|' comes first, so neither a condition nor
    // a cell's text can hold that character.
    QStringList teile = text.split('|');
    if (mitBedingung) {
        if (teile.isEmpty()) return false;
        out.bedingung = teile.takeFirst().trimmed();
    }
    if (teile.isEmpty() || !schrift(teile.takeFirst(), out.schrift, &out.rahmen)) return false;
    for (const QString& t : teile) {
        // The first two colons delimit width and alignment, later ones belong to the text:
        // "30:r:Zeit: {Zeit}" prints "Zeit: " before the value.
        const int a = t.indexOf(':');
        const int b = a < 0 ? -1 : t.indexOf(':', a + 1);
        if (b < 0) return false;
        bool ok = false;
        LayoutZelle zelle;
        zelle.breite = t.left(a).trimmed().toDouble(&ok);
        if (!ok || zelle.breite <= 0) return false;
        zelle.ausrichtung = ausrichtung(t.mid(a + 1, b - a - 1));
        zelle.text = t.mid(b + 1).trimmed();
        out.zellen.push_back(zelle);
    }
    return !out.zellen.empty();
}

std::optional<ObjektArt> objektArt(const QString& section) {
    const QString s = section.toLower();
    if (s == "text") return ObjektArt::Text;
    if (s == "linie") return ObjektArt::Linie;
    if (s == "rechteck") return ObjektArt::Rechteck;
    if (s == "bild") return ObjektArt::Bild;
    if (s == "benutzer") return ObjektArt::Benutzer;
    if (s == "tabelle") return ObjektArt::Tabelle;
    return std::nullopt;
}

// A null objekt stands for the [Layout] section, whose entries go to the layout itself. False
// means a malformed value; a key that matches nothing returns true.
bool eintrag(Layout& layout, LayoutObjekt* objekt, const QString& key, const QString& value) {
    const QString k = key.toLower();
    if (!objekt) {
        bool ok = true;
        if (k == "xoffset") layout.xOffset = value.toLong(&ok);
        else if (k == "yoffset") layout.yOffset = value.toLong(&ok);
        else if (k == "papier") {
            const auto z = zahlen(value, 2);
            if (!z) return false;
            layout.papier = QSizeF((*z)[0], (*z)[1]);
        } else if (k == "raender") {
            const auto z = zahlen(value, 4);
            if (!z) return false;
            layout.raender = QMarginsF((*z)[0], (*z)[1], (*z)[2], (*z)[3]);
        }
        return ok;
    }
    // Repeated keys differ: each "zeile" adds a row kind and each "text" a further line, while
    // "kopf", "gruppenkopf" and "fuss" start again from an empty row.
    LayoutObjekt& o = *objekt;
    if (k == "name") o.name = value;
    else if (k == "pos") {
        const auto z = zahlen(value, 4);
        if (!z) return false;
        o.pos = QRectF((*z)[0], (*z)[1], (*z)[2], (*z)[3]);
    } else if (k == "bedingung") o.bedingung = value;
    else if (k == "schrift") return schrift(value, o.schrift);
    else if (k == "ausrichtung") o.ausrichtung = ausrichtung(value);
    else if (k == "text") o.text = o.text.isEmpty() ? value : o.text + '\n' + value;
    else if (k == "breite") {
        bool ok = false;
        o.linie = value.toDouble(&ok);
        return ok;
    } else if (k == "bild") o.bild = value;
    else if (k == "gruppe") o.gruppe = value;
    else if (k == "kopf") return zeile(value, false, o.kopf.emplace());
    else if (k == "gruppenkopf") return zeile(value, false, o.gruppenKopf.emplace());
    else if (k == "fuss") return zeile(value, false, o.fuss.emplace());
    else if (k == "zeile") return zeile(value, true, o.zeilen.emplace_back());
    return true;  // unknown keys are kept for later versions of the format
}

}  // namespace

std::optional<Layout> ParseLayout(const QString& text, QString* fehler) {
    Layout layout;
    // Points into layout.objekte, whose elements may move when it grows. It is therefore cleared
    // at every section header and taken anew from each emplace_back.
    LayoutObjekt* objekt = nullptr;
    bool imLayout = false;
    const QStringList zeilen = text.split('\n');
    for (int i = 0; i < zeilen.size(); ++i) {
        QString z = zeilen[i];
        // The carriage return of a Windows line end goes first, so it does not count towards the
        // length limit. Leading and trailing blanks do count, as trimming follows the check.
        if (z.endsWith('\r')) z.chop(1);
        const QString nr = QString::number(i + 1);
        if (z.size() > kLayoutZeileMax) {
            fehlerSetzen(fehler, "Zeile " + nr + " ist länger als 253 Zeichen");
            return std::nullopt;
        }
        z = z.trimmed();
        if (z.isEmpty() || z.startsWith(';') || z.startsWith('#')) continue;
        if (z.startsWith('[') && z.endsWith(']')) {
            const QString s = z.mid(1, z.size() - 2).trimmed();
            imLayout = s.compare("Layout", Qt::CaseInsensitive) == 0;
            objekt = nullptr;
            if (imLayout) continue;
            const auto art = objektArt(s);
            if (!art) {
                fehlerSetzen(fehler, "Zeile " + nr + ": unbekannter Abschnitt " + s);
                return std::nullopt;
            }
            objekt = &layout.objekte.emplace_back();
            objekt->art = *art;
            continue;
        }
        // Zero is an empty key and -1 a line without '='; an entry ahead of the first section
        // fails too. The first '=' divides, so "Bedingung=Art=1" keeps "Art=1" as its value.
        const int gleich = z.indexOf('=');
        if (gleich <= 0 || (!imLayout && !objekt)) {
            fehlerSetzen(fehler, "Zeile " + nr + " ist kein Eintrag");
            return std::nullopt;
        }
        if (!eintrag(layout, objekt, z.left(gleich).trimmed(), z.mid(gleich + 1).trimmed())) {
            fehlerSetzen(fehler, "Zeile " + nr + " hat einen falschen Wert");
            return std::nullopt;
        }
    }
    return layout;
}

std::optional<Layout> LeseLayout(const QString& path, QString* fehler) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fehlerSetzen(fehler, "Kann " + path + " nicht lesen");
        return std::nullopt;
    }
    return ParseLayout(QString::fromUtf8(file.readAll()), fehler);
}

namespace {

// A small recursive-descent reader over the condition's tokens.
class Ausdruck {
public:
    // Splits the text into tokens once: Menge >= 10 and Art <> "X" becomes Menge, >=, 10, and,
    // Art, <>, "X", with the quotes still on. The two-character operators stand before the single
    // ones in the pattern, or "<=" would be read as "<" and "=".
    Ausdruck(const QString& text, const WertQuelle& werte) : m_werte(werte) {
        static const QRegularExpression token(
            R"(\s*("[^"]*"|<>|<=|>=|[=<>()!]|[A-Za-z_][A-Za-z0-9_.]*|-?[0-9]+(?:[.,][0-9]+)?))");
        int pos = 0;
        while (pos < text.size()) {
            const auto m = token.match(text, pos, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
            // The match is anchored at pos, so nothing is skipped: the list ends at the first text
            // that starts no token, trailing blanks among them.
            if (!m.hasMatch() || m.capturedLength() == 0) break;
            m_tokens << m.captured(1);
            pos = m.capturedEnd();
        }
    }
    bool Wert() { return Oder(); }

private:
    // Empty stands for the end of the tokens. No real token is empty, since even "" keeps its two
    // quotes.
    QString naechstes() const { return m_i < m_tokens.size() ? m_tokens[m_i] : QString(); }
    bool ist(const char* wort) const { return naechstes().compare(QLatin1String(wort), Qt::CaseInsensitive) == 0; }
    // One method per level gives the precedence: "a or b and c" is read as a or (b and c), and
    // "not" takes the whole comparison after it.
    bool Oder() {
        bool v = Und();
        while (ist("or")) {
            ++m_i;
            // The right side is called first on purpose. With v in front, a true v would skip the
            // call and leave its tokens unread.
            v = Und() || v;
        }
        return v;
    }
    bool Und() {
        bool v = Nicht();
        while (ist("and")) {
            ++m_i;
            // As in Oder, the operand is read even when the result is already false.
            v = Nicht() && v;
        }
        return v;
    }
    bool Nicht() {
        if (ist("not") || ist("!")) {
            ++m_i;
            return !Nicht();
        }
        if (ist("(")) {
            ++m_i;
            const bool v = Oder();
            if (ist(")")) ++m_i;
            return v;
        }
        const QString links = Operand();
        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
        // Without a comparison the text itself is tested, not its number: "0" does not hold,
        // "0,00" does.
        if (!ops.contains(naechstes())) return !links.isEmpty() && links != "0";
        const QString op = m_tokens[m_i++];
        const QString rechts = Operand();
        bool ok1 = false, ok2 = false;
        // Copies, because replace changes the string in place and the original is needed for the
        // text comparison. A decimal comma counts as a point, so "1,5" is greater than "1.25".
        const double a = QString(links).replace(',', '.').toDouble(&ok1);
        const double b = QString(rechts).replace(',', '.').toDouble(&ok2);
        // Numbers are compared as such when both sides are numeric: "10" is above "9". Otherwise
        // the texts are compared, case-sensitively, and an undeclared name equals "".
        const int cmp = ok1 && ok2 ? (a < b ? -1 : a > b ? 1 : 0) : links.compare(rechts);
        if (op == "=") return cmp == 0;
        if (op == "<>") return cmp != 0;
        if (op == "<") return cmp < 0;
        if (op == ">") return cmp > 0;
        if (op == "<=") return cmp <= 0;
        return cmp >= 0;
    }
    QString Operand() {
        const QString t = naechstes();
        if (t.isEmpty()) return {};
        ++m_i;
        if (t.startsWith('"')) return t.mid(1, t.size() - 2);
        if (t[0].isDigit() || t[0] == '-') return t;
        return m_werte(t).value_or(QString());
    }

    // A reference, so the source must outlive this object; Bedingung builds and evaluates it
    // within one expression.
    const WertQuelle& m_werte;
    QStringList m_tokens;
    int m_i = 0;
};

}  // namespace

bool Bedingung(const QString& ausdruck, const WertQuelle& werte) {
    // Needed ahead of the reader, which would take an empty token list for an empty operand and
    // answer false.
    if (ausdruck.trimmed().isEmpty()) return true;
    return Ausdruck(ausdruck, werte).Wert();
}

// One pass from left to right: "Nr. {Nr} von {Anz}" with 7 and 12 becomes "Nr. 7 von 12". Inserted
// values are not searched again, so braces inside a value are printed as they are.
QString Einsetzen(const QString& text, const WertQuelle& werte) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // An opening brace without a closing one is copied like any other character.
            const int ende = text.indexOf('}', i + 1);
            if (ende > i) {
                out += werte(text.mid(i + 1, ende - i - 1).trimmed()).value_or(QString());
                i = ende;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace kestrel::report
