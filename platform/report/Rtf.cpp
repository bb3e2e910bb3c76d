/*
 * Turns RTF into a QTextDocument and back, and builds RTF from single paragraphs and table rows.
 * For reading, LeseRtf prepares the document and CRtfLeser walks the bytes once, holding a stack
 * of group states and inserting text at a cursor. For writing, SchreibeRtf walks blocks and
 * fragments, emits format changes only, and composes the header last because font numbers arise
 * along the way. CRtfSchreiber instead appends to a body in call order, which Text wraps in a
 * fixed header.
 */
#include "platform/report/Rtf.h"

#include "platform/text/Cp1252.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace kestrel::report {

namespace {

// The state of one RTF group. It is copied whole at "{" and restored at "}", so a format or a
// skipped destination set inside a group ends with it. Anything that must outlive a group, such as
// the font table, belongs in CRtfLeser.
struct Zustand {
    int schrift = 0;
    double punkte = 0;
    bool fett = false, kursiv = false, unterstrichen = false;
    bool ueberspringen = false;  // a destination we do not show
    bool schriftTabelle = false;
    int ucSkip = 1;
};

class CRtfLeser {
public:
    CRtfLeser(QTextDocument& doc, double faktor, const QString& grund, double grundPunkte)
        : m_cursor(&doc), m_faktor(faktor), m_grund(grund), m_grundPunkte(grundPunkte) {}

    // A single pass in which a backslash starts a control and other bytes are text. Each branch
    // must leave i on the last byte it used, as the loop adds one.
    void Lesen(const QByteArray& rtf) {
        std::vector<Zustand> stapel;
        Zustand z;
        z.punkte = m_grundPunkte;
        int skip = 0;  // characters still to skip after \uN
        for (int i = 0; i < rtf.size(); ++i) {
            const char c = rtf[i];
            if (c == '{') {
                // Only the copy is stored; z stays as it is, so the new group inherits its
                // parent's format and skipping.
                stapel.push_back(z);
                continue;
            }
            if (c == '}') {
                // Closes a font entry before the state is restored: in "{\f0 Arial;}" the name is
                // complete only here. An unmatched "}" then ends the reading, and the text so far
                // stays in the document.
                if (z.schriftTabelle && !m_name.isEmpty()) schriftEintragen();
                if (stapel.empty()) break;
                z = stapel.back();
                stapel.pop_back();
                continue;
            }
            // Bare line breaks in the source carry no text; a new line comes from \par, \line or
            // \row.
            if (c == '\r' || c == '\n') continue;
            if (c != '\\') {
                // Decoded before the skip test, so a fallback character of several UTF-8 bytes
                // counts as one skipped character.
                const char32_t code = rohesZeichen(rtf, i);
                if (skip > 0) {
                    --skip;
                    continue;
                }
                zeichen(z, code);
                continue;
            }
            if (++i >= rtf.size()) break;
            const char n = rtf[i];
            if (n == '\\' || n == '{' || n == '}') {
                zeichen(z, static_cast<unsigned char>(n));
                continue;
            }
            if (n == '\'') {
                const int code = rtf.mid(i + 1, 2).toInt(nullptr, 16);
                i += 2;
                if (skip > 0) --skip;
                else zeichen(z, text::Cp1252ToCodePoint(static_cast<unsigned char>(code)));
                continue;
            }
            if (n == '*') {
                // "\*" marks a destination that a reader may ignore; the rest of the group and its
                // subgroups are dropped.
                z.ueberspringen = true;
                continue;
            }
            if (n == '~') zeichen(z, 0xA0);
            // Control symbols other than those above end here without output; only letters form a
            // control word.
            if (!std::isalpha(static_cast<unsigned char>(n))) continue;
            int j = i;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const QByteArray wort = rtf.mid(i, j - i);
            int k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
            const bool hatZahl = k > j;
            // A word without a number passes 1, while hatZahl keeps "\b" apart from "\b1" for
            // those that care.
            const int zahl = hatZahl ? rtf.mid(j, k - j).toInt() : 1;
            // One space after a control word is its delimiter and not text; a second one would be
            // printed.
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            i = k - 1;
            if (wort == "u") {
                zeichen(z, static_cast<char32_t>(zahl < 0 ? zahl + 65536 : zahl));
                skip = z.ucSkip;
            } else if (wort == "bin") {
                // Raw bytes, whatever they hold: never read as text or groups.
                if (hatZahl && zahl > 0) i += std::min<qsizetype>(zahl, rtf.size() - k);
            } else {
                steuerwort(z, wort, hatZahl, zahl);
            }
        }
    }

private:
    // The character of a byte outside a control word at i, which moves past
    // a UTF-8 sequence of several bytes.
    static char32_t rohesZeichen(const QByteArray& rtf, int& i) {
        const auto b = static_cast<unsigned char>(rtf[i]);
        if (b < 0x80) return b;
        // The lead byte only suggests a length; IsValidUtf8 decides. C3 A4 is read as one "ä" and
        // i moves on by one, while a lone E4 suggests three bytes, fails the check and becomes "ä"
        // through Windows-1252.
        const int laenge = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (laenge == 0 || i + laenge > rtf.size()) return text::Cp1252ToCodePoint(b);
        const std::string_view folge(rtf.constData() + i, static_cast<std::size_t>(laenge));
        if (!text::IsValidUtf8(folge)) return text::Cp1252ToCodePoint(b);
        const QString zeichen = QString::fromUtf8(folge.data(), laenge);
        i += laenge - 1;
        return zeichen.toUcs4().value(0);
    }

    // Stores the collected name under the current font number and empties m_name, which marks the
    // entry as done. The ";" that ends an entry is cut off: "Arial;" becomes "Arial".
    void schriftEintragen() {
        QString name = m_name.trimmed();
        if (name.endsWith(';')) name.chop(1);
        m_schriften[m_aktSchrift] = name.trimmed();
        m_name.clear();
    }

    void steuerwort(Zustand& z, const QByteArray& w, bool hatZahl, int n) {
        // Destinations whose content is not body text. The mark is set on the group's state, so
        // the closing "}" lifts it again.
        static const char* const kZiele[] = {"pict", "object", "field", "fldinst", "colortbl", "stylesheet",
                                             "info", "header", "footer", "headerl", "headerr", "footerl",
                                             "footerr", "listtable", "listoverridetable", "xmlnstbl",
                                             "themedata", "datastore", "generator", "bkmkstart", "bkmkend"};
        for (const char* ziel : kZiele)
            if (w == ziel) z.ueberspringen = true;
        if (w == "fonttbl") {
            // The font table is marked as skipped too, but zeichen tests schriftTabelle first and
            // so collects the names instead of dropping them.
            z.schriftTabelle = true;
            z.ueberspringen = true;
            return;
        }
        // Inside the table \f names the entry being defined; outside it selects a font. Entries
        // without braces of their own, as in "\f0 Arial;\f1 Times;", are closed by the next \f.
        if (z.schriftTabelle && w == "f") {
            if (!m_name.isEmpty()) schriftEintragen();
            m_aktSchrift = n;
            return;
        }
        // Row words work in order: \trowd empties the edges, each \cellx adds one, and \intbl
        // turns them into tab stops. A toggle such as \b is on without a number and off with 0;
        // \fs counts half points, so \fs18 is 9 points.
        if (w == "trowd") m_Zellen.clear();
        else if (w == "cellx") m_Zellen.push_back(n);
        else if (w == "intbl") zellenStopps();
        else if (w == "par" || w == "line") neueZeile(z);
        else if (w == "tab" || w == "cell") zeichen(z, '\t');
        else if (w == "row") neueZeile(z);
        else if (w == "b") z.fett = !hatZahl || n != 0;
        else if (w == "i") z.kursiv = !hatZahl || n != 0;
        else if (w == "ul") z.unterstrichen = !hatZahl || n != 0;
        else if (w == "ulnone") z.unterstrichen = false;
        else if (w == "fs") z.punkte = n / 2.0;
        else if (w == "f") z.schrift = n;
        else if (w == "uc") z.ucSkip = n;
        else if (w == "plain") {
            z.fett = z.kursiv = z.unterstrichen = false;
            z.punkte = m_grundPunkte;
        }
    }

    QTextCharFormat format(const Zustand& z) const {
        QTextCharFormat f;
        const auto it = m_schriften.find(z.schrift);
        // A number missing from the font table, or one with an empty name, falls back to the base
        // face.
        f.setFontFamilies({it != m_schriften.end() && !it->second.isEmpty() ? it->second : m_grund});
        f.setFontWeight(z.fett ? QFont::Bold : QFont::Normal);
        f.setFontItalic(z.kursiv);
        f.setFontUnderline(z.unterstrichen);
        QFont font = f.font();
        // With a factor, sizes are rounded to whole page units and kept at 1 or more, because Qt
        // refuses a pixel size of zero. Without one they stay in points.
        if (m_faktor > 0)
            font.setPixelSize(std::max(1, static_cast<int>(z.punkte * m_faktor + 0.5)));
        else
            font.setPointSizeF(std::max(1.0, z.punkte));
        // Copies only the properties set on the font, so the rest can still come from the
        // document's default.
        f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        return f;
    }

    void zeichen(const Zustand& z, char32_t code) {
        // The order matters: font names are collected even though their group is marked as
        // skipped.
        if (z.schriftTabelle) {
            m_name += QString::fromUcs4(&code, 1);
            return;
        }
        if (z.ueberspringen) return;
        m_cursor.insertText(QString::fromUcs4(&code, 1), format(z));
    }

    // A table row becomes a line with a tab stop at the start of every cell.
    void zellenStopps() {
        QTextBlockFormat f = m_cursor.blockFormat();
        QList<QTextOption::Tab> stopps;
        // Cell n+1 starts at the right edge of cell n, so the last edge needs no stop. Twips / 20
        // are points: an edge at 1440 is 72 points, times the factor. Comparing i + 1 keeps an
        // empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < m_Zellen.size(); ++i)
            stopps.append(QTextOption::Tab(m_Zellen[i] / 20.0 * m_faktor, QTextOption::LeftTab));
        f.setTabPositions(stopps);
        m_cursor.setBlockFormat(f);
    }

    void neueZeile(const Zustand& z) {
        if (z.ueberspringen) return;
        // A fresh block format, so the tab stops of a table row do not carry over into the next
        // paragraph; the next \intbl sets them again.
        QTextBlockFormat block;
        m_cursor.insertBlock(block, format(z));
    }

    QTextCursor m_cursor;
    double m_faktor;
    QString m_grund;
    double m_grundPunkte;
    std::map<int, QString> m_schriften;
    std::vector<int> m_Zellen;  // right edges of the row's cells, twips
    // Number and name of the font entry being read; the name stays empty between entries.
    int m_aktSchrift = 0;
    QString m_name;
};

}  // namespace

void LeseRtf(const QByteArray& rtf, QTextDocument& doc, double einheitenProPunkt, const QString& grundSchrift,
             double grundPunkte) {
    doc.clear();
    QFont grund(grundSchrift);
    if (einheitenProPunkt > 0)
        grund.setPixelSize(std::max(1, static_cast<int>(grundPunkte * einheitenProPunkt + 0.5)));
    else
        grund.setPointSizeF(grundPunkte);
    doc.setDefaultFont(grund);
    // Without the margin Qt adds by default, the text starts at the very edge of its area.
    doc.setDocumentMargin(0);
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        doc.setPlainText(QString::fromUtf8(rtf));
        return;
    }
    CRtfLeser(doc, einheitenProPunkt, grundSchrift, grundPunkte).Lesen(rtf);
}

std::string RtfEscape(std::string_view utf8) {
    std::string out;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\line ";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(c)) + '?';
        }
    }
    return out;
}

namespace {

// One run's character format as the subset keeps it.
struct Lauf {
    // No real font has number -1, so the first run always differs and writes its face.
    int schrift = -1;
    int halbPunkte = 0;
    bool fett = false, kursiv = false, unterstrichen = false;
    bool operator==(const Lauf&) const = default;
};

QString familieVon(const QTextCharFormat& f, const QTextDocument& doc) {
    QString name = f.fontFamilies().toStringList().value(0);
    if (name.isEmpty()) name = doc.defaultFont().family();
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

double punkteVon(const QTextCharFormat& f, const QTextDocument& doc) {
    // A font sized in pixels reports -1 here; the document's default size steps in, and 10 points
    // if that has none either.
    const double punkte = f.font().pointSizeF();
    if (punkte > 0) return punkte;
    const double grund = doc.defaultFont().pointSizeF();
    return grund > 0 ? grund : 10.0;
}

void zeichenSchreiben(std::string& out, char32_t c) {
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == '\t') {
        out += "\\tab ";
    } else if (c == '\n' || c == 0x2028) {
        out += "\\line ";
    } else if (c == 0xA0) {
        out += "\\~";
    } else if (c >= 0x20 && c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0xFFFC) {
        // Controls and the place of an embedded object carry no text.
    } else if (const std::optional<unsigned char> b = text::CodePointToCp1252(c)) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[*b >> 4];
        out += kHex[*b & 15];
    } else {
        const QString utf16 = QString::fromUcs4(&c, 1);
        for (const QChar unit : utf16) out += "\\u" + std::to_string(static_cast<int16_t>(unit.unicode())) + '?';
    }
}

}  // namespace

std::string SchreibeRtf(const QTextDocument& doc) {
    std::vector<QString> schriften;
    // Hands out font numbers in order of first use; the position in the list is the number in the
    // font table.
    const auto schriftNummer = [&schriften](const QString& name) {
        const auto it = std::find(schriften.begin(), schriften.end(), name);
        if (it != schriften.end()) return static_cast<int>(it - schriften.begin());
        schriften.push_back(name);
        return static_cast<int>(schriften.size()) - 1;
    };
    std::string body;
    Lauf aktuell;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Written between blocks and not after the last, so reading the result back adds no empty
        // paragraph.
        if (block != doc.begin()) body += "\\par\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            Lauf lauf;
            lauf.schrift = schriftNummer(familieVon(f, doc));
            // RTF counts half points: 10.5 points become \fs21.
            lauf.halbPunkte = static_cast<int>(std::lround(punkteVon(f, doc) * 2));
            lauf.fett = f.fontWeight() >= QFont::Bold;
            lauf.kursiv = f.fontItalic();
            lauf.unterstrichen = f.fontUnderline();
            if (lauf != aktuell) {
                if (lauf.schrift != aktuell.schrift) body += "\\f" + std::to_string(lauf.schrift);
                if (lauf.halbPunkte != aktuell.halbPunkte) body += "\\fs" + std::to_string(lauf.halbPunkte);
                if (lauf.fett != aktuell.fett) body += lauf.fett ? "\\b" : "\\b0";
                if (lauf.kursiv != aktuell.kursiv) body += lauf.kursiv ? "\\i" : "\\i0";
                if (lauf.unterstrichen != aktuell.unterstrichen) body += lauf.unterstrichen ? "\\ul" : "\\ulnone";
                // The blank ends the last control word. Without it a run starting with "5" after
                // "\fs20" would read as "\fs205".
                body += ' ';
                // Kept across blocks, since \par does not reset the character format.
                aktuell = lauf;
            }
            for (const char32_t c : fragment.text().toUcs4()) zeichenSchreiben(body, c);
        }
    }
    // A document without text still needs entry 0, which \deff0 refers to.
    if (schriften.empty()) schriften.push_back(familieVon(QTextCharFormat(), doc));
    std::string kopf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t n = 0; n < schriften.size(); ++n) {
        QString name = schriften[n];
        // A ";" within the name would end the font entry early.
        name.remove(';');
        kopf += "{\\f" + std::to_string(n) + "\\fnil " + RtfEscape(name.toStdString()) + ";}";
    }
    return kopf + "}\n\\uc1\\pard " + body + "}\n";
}

void CRtfSchreiber::Absatz(const QString& text, bool fett, double punkte) {
    // \pard\plain clears what the previous paragraph or row set, so pieces can follow each other
    // in any order.
    m_body += "\\pard\\plain\\fs" + std::to_string(static_cast<int>(punkte * 2)) + (fett ? "\\b " : " ") +
              RtfEscape(text.toStdString()) + "\\par\n";
}

void CRtfSchreiber::Zeile(const QStringList& zellen, const std::vector<double>& breiten, bool fett) {
    m_body += "\\trowd\\trgaph70";
    double rechts = 0;
    for (std::size_t i = 0; i < breiten.size(); ++i) {
        // \cellx wants the right edge from the row's start, not the width. Widths of 20 and 30 mm
        // give 1133 and 2834 twips; summing in mm first keeps the cut-off fractions from adding
        // up.
        rechts += breiten[i];
        m_body += "\\cellx" + std::to_string(static_cast<long>(rechts * 1440 / 25.4));  // twips
    }
    m_body += "\n\\pard\\intbl\\plain\\fs18";
    if (fett) m_body += "\\b";
    m_body += ' ';
    // Each cell is closed by its own \cell, so the caller passes as many cells as widths.
    for (const QString& z : zellen) m_body += RtfEscape(z.toStdString()) + "\\cell ";
    m_body += "\\row\n";
}

void CRtfSchreiber::Seitenumbruch() { m_body += "\\page\n"; }

// Leaves m_body untouched, so more can be appended and Text called again.
std::string CRtfSchreiber::Text() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n" + m_body + "}\n";
}

}  // namespace kestrel::report
