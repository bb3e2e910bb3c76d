/*
 * Sends output lines to a print job as table rows. PrintTabelle walks the lines, turns the first
 * of each group into heading fields and passes the others through setzeFelder before asking the
 * job for a row. The fields live in the job and keep their content between rows, so a heading set
 * once serves the whole group. The room-air and fan tables set their variables first, then start a
 * page, refill the caller's lines and run the same loop.
 */
#include "output/texte/AusgabeTabelle.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"
#include "foundation/values/WDouble.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kestrel {

namespace {

// Shared by declaration and row filling so that the names agree; kWertAnzahl must not exceed the
// five entries.
const std::array<const char*, 5> kWerte = {"Wert1", "Wert2", "Wert3", "Wert4", "Wert5"};

// A number of a value row rounded as the result pane rounds its unit
// (pressures to 1/100 Pa, temperatures to 1/10 K, velocities to 1/1000 m/s,
// mass flows to 1/100 g/s), in the compact form of the listing; every other
// text as it is.
std::string WieImFenster(const std::string& text, const std::string& einheit) {
    double faktor = 0.0;
    std::string unit = einheit;
    while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    if (unit == "Pa" || unit == "g/s") faktor = 100.0;
    else if (unit == "°C") faktor = 10.0;
    else if (unit == "m/s") faktor = 1000.0;
    // A factor of 0 means the unit has no rounding rule.
    if (faktor == 0.0) return text;
    std::string zahl;
    for (const char c : text) {
        // Blanks inside the number go too: with a comma as separator, "1 234,5" becomes "1234.5"
        // for strtod.
        if (c == ' ') continue;
        zahl += c == DecimalSeparatorChar() ? '.' : c;
    }
    // An empty string would pass the check below as the number 0, and blank columns would print a
    // zero.
    if (zahl.empty()) return text;
    char* ende = nullptr;
    const double v = std::strtod(zahl.c_str(), &ende);
    // The whole text has to be a finite number; "12.3 *" or "nan" is handed back unchanged.
    if (!ende || *ende != '\0' || !std::isfinite(v)) return text;
    CWDouble item;
    // With "Pa", 12.347 is rounded by the factor 100 to 12.35. Adding 0.0 turns a negative zero,
    // as -0.001 can leave after rounding, into plain zero, so no minus sign is printed.
    item.SetValue(RoundTo(v, faktor) + 0.0);
    return item.GetCompactText(false);
}

void setzeFelder(IDruckJob& job, const CAusgabeZeile& line, DruckTabelle table) {
    const auto text = [&](const char* name, int column) {
        job.DefineField(name, line.m_Spalte[static_cast<std::size_t>(column)], DruckTyp::kText);
    };
    const auto flag = [&](const char* value) { job.DefineField("InfoFlag", value, DruckTyp::kNumerisch); };
    const bool haupt = table == DruckTabelle::kHaupt;
    // InfoFlag tells the layout the row kind: 0 values, 2 subheading, 3 info line, 4 empty line
    // outside the main table, 1 everything else.
    switch (line.m_nArt) {
        case CAusgabeZeile::kWertZeile:
            flag("0");
            text("Bezeichnung", CAusgabeZeile::kBezeichnung);
            text("Einheit", CAusgabeZeile::kEinheit);
            for (int i = 0; i < CAusgabeZeile::kWertAnzahl; ++i)
                job.DefineField(kWerte[static_cast<std::size_t>(i)],
                                WieImFenster(line.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + i)],
                                             line.m_Spalte[CAusgabeZeile::kEinheit]),
                                DruckTyp::kText);
            return;
        case CAusgabeZeile::kUnterUeberschrift:
            text("Info1", CAusgabeZeile::kBezeichnung);
            flag("2");
            if (table != DruckTabelle::kRaumLuft) job.DefineField("Info2", "", DruckTyp::kText);
            return;
        case CAusgabeZeile::kInfoZeile2:
            text("Info1", CAusgabeZeile::kBezeichnung);
            // Outside the main table Info2 is left alone and still holds what an earlier row put
            // there.
            if (haupt) job.DefineField("Info2", "", DruckTyp::kText);
            flag("3");
            return;
        // In the main table an empty line falls through to the general case and goes out with flag
        // 1.
        case CAusgabeZeile::kLeerZeile:
            if (!haupt) {
                text("Info1", CAusgabeZeile::kBezeichnung);
                flag("4");
                return;
            }
            break;
        default: break;
    }
    text("Info1", CAusgabeZeile::kBezeichnung);
    text("Info2", CAusgabeZeile::kWert1);
    flag("1");
}

}  // namespace

void DefineTabellenFelder(IDruckJob& job, bool mitBemerkung) {
    job.DefineField("Info1", "Info1", DruckTyp::kText);
    job.DefineField("Info2", "Info2", DruckTyp::kText);
    job.DefineField("InfoFlag", "1", DruckTyp::kNumerisch);
    job.DefineField("LineNummer", "LineNummer", DruckTyp::kText);
    job.DefineField("Bezeichnung", "Bezeichnung", DruckTyp::kText);
    job.DefineField("Einheit", "Einheit", DruckTyp::kText);
    for (const char* name : kWerte) job.DefineField(name, name, DruckTyp::kText);
    if (mitBemerkung) job.DefineField("Bemerkung", "Bemerkung", DruckTyp::kText);
    job.DefineField("Header", "Header", DruckTyp::kText);
}

void PrintTabelle(IDruckJob& job, const AusgabeZeilen& lines, DruckTabelle table) {
    std::string key;
    for (const auto& line : lines) {
        if (!line) continue;
        const std::string& nummer = line->m_Spalte[CAusgabeZeile::kNummer];
        const std::string k = nummer.substr(0, 2);
        // Only the previous key is compared, so a key that comes back after another group starts a
        // new heading. A group with no further line prints no row.
        if (k != key) {
            job.DefineField("Header", line->m_Spalte[CAusgabeZeile::kBezeichnung], DruckTyp::kText);
            job.DefineField("LineNummer", nummer, DruckTyp::kText);
            key = k;
            continue;
        }
        setzeFelder(job, *line, table);
        if (job.PrintFields() == IDruckJob::kSeiteVoll) {
            // Set ahead of the page call so that the value is in place when the next page begins.
            if (table != DruckTabelle::kHaupt) job.DefineVariable("RaumLuftSeite1", "1", DruckTyp::kBoolean);
            job.Print();
            job.PrintFields();
        }
    }
    if (job.PrintFieldsEnd() == IDruckJob::kSeiteVoll) job.PrintFieldsEnd();
}

namespace {

// A table after the main one: a new page, the listing replacing the array's lines, the loop.
void nebenTabelle(IDruckJob& job, AusgabeZeilen& lines, const AusgabeErzeuger& erzeuger, DruckTabelle table) {
    job.Print();
    // The caller's array is overwritten and holds this listing afterwards. An empty producer
    // leaves it without lines, and only the table end is printed.
    lines.clear();
    int counter = 0;
    if (erzeuger) erzeuger(lines, counter);
    PrintTabelle(job, lines, table);
}

}  // namespace

void PrintRaumLuft(IDruckJob& job, AusgabeZeilen& lines, const AusgabeErzeuger& raumListe) {
    job.DefineVariable("RaumLuft", "1", DruckTyp::kBoolean);
    job.DefineVariable("RaumLuftSeite1", "0", DruckTyp::kBoolean);
    nebenTabelle(job, lines, raumListe, DruckTabelle::kRaumLuft);
}

void PrintSauger(IDruckJob& job, AusgabeZeilen& lines, const AusgabeErzeuger& datenblatt) {
    job.DefineVariable("Sauger", "1", DruckTyp::kBoolean);
    nebenTabelle(job, lines, datenblatt, DruckTabelle::kSauger);
}

}  // namespace kestrel
