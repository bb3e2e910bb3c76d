#pragma once
// The layout of a report: a text file of our own (README.md beside this
// header describes it), read into objects with positions in millimetres,
// conditions over the job's variables and texts with {Name} placeholders.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kestrel::report {

// The longest line a layout may hold, as the margin dialogs read them.
inline constexpr int kLayoutZeileMax = 253;

struct LayoutSchrift {
    QString familie = QStringLiteral("Sans");
    double punkte = 9.0;
    bool fett = false, kursiv = false, unterstrichen = false;
};

enum class Ausrichtung { Links, Mitte, Rechts };

struct LayoutZelle {
    QString text;       // with {Name} placeholders
    double breite = 0;  // mm
    Ausrichtung ausrichtung = Ausrichtung::Links;
};

// One row kind of a table: printed for a record when its condition holds.
struct LayoutZeile {
    QString bedingung;
    LayoutSchrift schrift;
    std::vector<LayoutZelle> zellen;
    bool rahmen = false;  // a thin line below the row
};

enum class ObjektArt { Text, Linie, Rechteck, Bild, Benutzer, Tabelle };

struct LayoutObjekt {
    ObjektArt art = ObjektArt::Text;
    QString name;
    QRectF pos;  // mm from the top-left corner inside the margins
    QString bedingung;
    LayoutSchrift schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    QString text;             // text objects
    double linie = 0.3;       // mm, lines and rectangles
    QString bild;             // picture: a variable name or a file beside the layout
    // Tables.
    QString gruppe;           // field whose change prints the group header
    std::optional<LayoutZeile> kopf, gruppenKopf, fuss;
    std::vector<LayoutZeile> zeilen;
};

struct Layout {
    long xOffset = 0, yOffset = 0;  // 1/10000 cm, "[Layout]"
    QSizeF papier{210, 297};        // mm
    QMarginsF raender{15, 15, 15, 15};
    std::vector<LayoutObjekt> objekte;
};

// Reads a layout; nothing (and the reason in fehler) when the file cannot be
// read, a line is longer than kLayoutZeileMax or an entry is malformed.
std::optional<Layout> LeseLayout(const QString& path, QString* fehler = nullptr);
std::optional<Layout> ParseLayout(const QString& text, QString* fehler = nullptr);

// The value of a variable or field by name; nothing when it is not declared.
using WertQuelle = std::function<std::optional<QString>(const QString& name)>;

// A condition: operands are names, numbers or "quoted texts"; operators =,
// <>, <, >, <=, >=, and, or, not and parentheses. A lone operand holds when
// it is neither empty nor "0". An empty condition holds.
bool Bedingung(const QString& ausdruck, const WertQuelle& werte);
// The text with every {Name} replaced by the value (empty when unknown).
QString Einsetzen(const QString& text, const WertQuelle& werte);

}  // namespace kestrel::report
