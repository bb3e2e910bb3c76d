/*
 * Turns heat-generator search criteria into a dBase filter, lists the matching records, and runs
 * an export, a duplicate removal and a value check over the same table. In a search, WrzSuchFilter
 * builds the text and puts the output range in order; WrzSuchen then queries with it and applies
 * the name-part test that the filter leaves out. The maintenance runs go by record number and load
 * the records they process into a CWaerme. The functions that take the table share its current
 * record, so a call moves the position the caller had.
 */
#include "masterdata/waermedb/WrzSuche.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "ui/controls/CustComboBox.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace kestrel {

namespace {

// dBase pads text fields with blanks up to the field width; rows and report headings need the bare
// text.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Bytes in the program's code page; a character it lacks becomes "?".
std::string ansi(std::string_view utf8) {
    std::string out;
    // The whole text is tried first. The loop below runs only when that fails, so one foreign
    // character costs a single "?" and the rest of the text survives.
    if (text::TryUtf8ToCp1252(utf8, out)) return out;
    out.clear();
    std::string zeichen;
    for (std::size_t i = 0; i < utf8.size();) {
        // The lead byte gives the length of the UTF-8 sequence: 0xE2 starts three bytes, which are
        // converted together or become one "?", not three. A stray continuation byte counts as
        // one, and substr clips a sequence cut off at the end.
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        if (text::TryUtf8ToCp1252(utf8.substr(i, n), zeichen)) out += zeichen;
        else out += '?';
        i += n;
    }
    return out;
}

// A field of the export: quoted when it holds the separator or a quote, so
// that a name cannot shift the columns.
std::string csvFeld(const std::string& text) {
    // Quotes inside a quoted field are doubled: A;B"C becomes "A;B""C".
    if (text.find_first_of(";\"") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Column titles in the order in which WrzExport fills a row, twenty on both sides. A column added,
// dropped or moved here needs the same change there, or the values stand under the wrong titles.
const char* const kKopf[] = {"Hersteller", "Typ", "Bau/Erfassungsjahr", "Brennstoff", "Nennwärmeleistung [kW]",
                             "Feuerungswärmeleistung [kw]", "Wirkungsgrad [%]", "CO2-Gehalt [%]",
                             "Abgasmassenstromm [kg/s]", "Abgastemperatur [°C]", "Förder/Überdruck [Pa]",
                             "Nennwärmelesitung - TL", "Feuerungswärmelesitung - TL", "Wirkungsgrad - TL",
                             "CO2-Geahlt - TL", "Abgasmassenstrom - TL", "Abgastemperatur - TL",
                             "Förder/Überdruck - TL", "Durchmesser Abgasstutzen [m]", "Durchmesser Luftanschluss [m]"};

// Header and data rows both go through here, so they get the same conversion and quoting. The
// separator stands between fields only, with none after the last.
void zeile(std::ofstream& out, const std::vector<std::string>& felder) {
    std::string text;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i) text += ';';
        text += csvFeld(ansi(felder[i]));
    }
    out << text << "\r\n";
}

}  // namespace

// Starts from the clause that leaves out deleted records, so each criterion can be appended with a
// leading .and. whether or not others are set. The criteria are changed on the way: the caller
// finds the ordered output range in them.
std::string WrzSuchFilter(WrzSuchKriterien& k) {
    std::string filter(kOhneKriterien);
    if (!k.hersteller.empty()) filter += " .and. Hersteller = " + dbase::QuoteText(k.hersteller);
    if (k.brst) filter += text::Format(" .and. Brst = %ld", static_cast<long>(*k.brst));
    if (k.offenerKamin) {
        filter += " .and. Qn = 0";
    } else {
        // From 20 with to 0 becomes 20 to 20, and 30 to 20 becomes 20 to 30. The zero test must
        // come before the swap, or 20 and 0 would turn into 0 to 20.
        if (k.bis == 0.0) k.bis = k.von;
        if (k.bis < k.von) std::swap(k.von, k.bis);
        if (k.von != 0.0) filter += text::Format(" .and. Qn >= %f", k.von);
        if (k.bis != 0.0) filter += text::Format(" .and. Qn <= %f", k.bis);
        if (k.von == 0.0 && k.bis == 0.0) filter += " .and. Qn > 0";
    }
    if (!k.baujahr.empty()) filter += " .and. Baujahr = " + dbase::QuoteText(k.baujahr);
    if (k.brennwert) filter += " .and. PwuFlag = 1";
    // Mode 0 takes the exact type or one whose sound key lies in a range. The upper end replaces
    // the zeros of the code by nines: a code V200 would search V200 to V299, so a shorter code
    // also finds longer ones. Mode 1 adds nothing here; WrzSuchen tests the name part itself.
    if (!k.typ.empty() && k.typModus == 0) {
        const std::string code = CDatenbank::SoundexCode(k.typ);
        std::string oben = code;
        std::replace(oben.begin(), oben.end(), '0', '9');
        filter += " .and. (TYP=" + dbase::QuoteText(k.typ) + " .or. (TYPSOUND>=" + dbase::QuoteText(code) +
                  " .and. TYPSOUND<=" + dbase::QuoteText(oben) + "))";
    }
    return filter;
}

// The open fireplace does not count as a criterion. A type text counts in both type modes,
// although in mode 1 it leaves no trace in the filter.
bool OhneKriterien(const WrzSuchKriterien& k) {
    return k.hersteller.empty() && !k.brst && k.von == 0.0 && k.bis == 0.0 && k.baujahr.empty() && !k.brennwert &&
           k.typ.empty();
}

std::string BrennstoffName(int brstnr) {
    const BrennstoffCache& cache = BrennstoffDaten();
    for (int i = 0; i < cache.Count(); ++i)
        if (cache.Row(i).BRSTNR == brstnr) return LoadString(static_cast<unsigned>(cache.Row(i).nResId));
    return {};
}

// The answer depends on the filter's matches alone: in type mode 1 it can be true with no rows,
// when the name part drops every match.
bool WrzSuchen(CWaermeDBTable& t, const std::string& filter, const WrzSuchKriterien& k, std::vector<WrzZeile>& zeilen) {
    zeilen.clear();
    if (!t.IsOpen()) return false;
    // PRIM_E gives the rows their order. Both ways out from here on select the KeyH tag again, and
    // a new exit has to do the same.
    t.SelectTag(t.m_pTagPrimE);
    if (t.SetQuery(filter) != 0 || t.QueryTop() != dbase::DbStatus::Ok || t.Eof()) {
        t.SelectTag(t.m_pTagKeyH);
        return false;
    }
    const std::string teil = text::ToUpper(k.typ);
    do {
        const std::string typ = trimRight(t.TYP.Text());
        // In a do loop, continue jumps to the condition, so the skip to the next record still
        // happens. An empty type text is found in every name and drops nothing.
        if (k.typModus == 1 && text::ToUpper(typ).find(teil) == std::string::npos) continue;
        zeilen.push_back({trimRight(t.HERSTELLER.Text()), typ, BrennstoffName(t.BRST.AsInt()),
                          ui::WrzLeistungText({t.TLFLAG.AsInt(), t.QN_TL.AsDouble(), t.QN.AsDouble()}),
                          t.RecordNumber()});
    } while (t.QuerySkip(1) == dbase::DbStatus::Ok && !t.Eof());
    t.SelectTag(t.m_pTagKeyH);
    return true;
}

bool WrzExport(CWaermeDBTable& t, const std::vector<std::uint32_t>& records, const std::filesystem::path& file) {
    // With nothing to export the file is not even opened, so an existing one keeps its content.
    if (records.empty()) return true;
    // Binary mode keeps the written "\r\n" as it is; text mode on Windows would add a second
    // carriage return.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    zeile(out, std::vector<std::string>(std::begin(kKopf), std::end(kKopf)));
    CWaerme w(AktiveAufBauE());
    for (const std::uint32_t r : records) {
        if (r == 0 || t.Go(r) != dbase::DbStatus::Ok || t.Table()->deleted()) continue;
        // Reads the record that Go has just reached. The fuel name below comes from the table
        // directly, so the position must still be the same there.
        w.ReadWaermeDb(t);
        const auto wert = [](const CWDouble& d) { return d.GetText(false); };
        zeile(out, {w.m_Hersteller.GetValue(), w.m_Typ.GetValue(), w.m_Baujahr.GetValue(),
                    BrennstoffName(t.BRST.AsInt()), wert(w.m_dQnVL), wert(w.m_dQfVL), wert(w.m_dEtaVL),
                    wert(w.m_dCO2VL), wert(w.m_dMVL), wert(w.m_dTwVL), wert(w.m_dPwVL), wert(w.m_dQnTL),
                    wert(w.m_dQfTL), wert(w.m_dEtaTL), wert(w.m_dCO2TL), wert(w.m_dMTL), wert(w.m_dTwTL),
                    wert(w.m_dPwTL), wert(w.m_dDHW), wert(w.m_dDHA)});
    }
    out << ansi("\r\nUnterdruck < 0 Pa bedeuted Überdruck\r\nWerte mit * keine Herstellerangaben\r\n");
    return static_cast<bool>(out);
}

std::optional<long> WrzDuplikate(CWaermeDBTable& t, const std::filesystem::path& file) {
    // Opened before the table is touched: without a report file no record gets deleted.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !t.IsOpen()) return std::nullopt;
    t.SelectTag(t.m_pTagPrimE);
    std::set<int> geloescht;
    long gesamt = 0;
    CWaerme w(AktiveAufBauE());
    // Runs from the highest record number down, so the first twin met is the one kept. If record 7
    // (WRZNR 40) equals record 3 (WRZNR 12), record 7 stays, record 3 is deleted and the report
    // says "WRZNR=40 / 12" with Duplikate=1. The unsigned counter ends the loop at 0, also for an
    // empty table.
    for (std::uint32_t n = t.RecordCount(); n >= 1; --n) {
        if (t.Go(n) != dbase::DbStatus::Ok) continue;
        // A deleted record is never the one kept: its live twins would go with it.
        if (t.Table()->deleted()) continue;
        w.ReadWaermeDb(t);
        const int wrznr = t.WRZNR.AsInt();
        if (geloescht.contains(wrznr)) continue;
        // Twins agree in fuel, manufacturer, type, QN, M, TW and PW. The record's own WRZNR is
        // excluded, or it would find and delete itself.
        const std::string query =
            text::Format("DELETED()=.F. .AND. BRST=%d .AND. HERSTELLER=", w.GetBrennstoffNummer()) +
            dbase::QuoteText(PadToWidth(w.m_Hersteller.GetValue(), 50)) +
            " .AND. TYP=" + dbase::QuoteText(PadToWidth(w.m_Typ.GetValue(), 50)) +
            text::Format(" .AND. QN=%f .AND. M=%f .AND. TW=%f .AND. PW=%f .AND. WRZNR<>%d", w.m_dQnVL.GetValue(),
                         w.m_dMVL.GetValue(), w.m_dTwVL.GetValue(), w.m_dPwVL.GetValue(), wrznr);
        std::string nummern = text::Format("%d", wrznr);
        int anzahl = 0;
        // The hits are collected before the first deletion, because the query asks for undeleted
        // records and deleting while skipping through it would change the set being walked.
        std::vector<std::uint32_t> treffer;
        if (t.SetQuery(query, "WRZNR") == 0 && t.QueryTop() == dbase::DbStatus::Ok)
            for (; !t.Eof(); t.QuerySkip(1)) treffer.push_back(t.RecordNumber());
        for (const std::uint32_t r : treffer) {
            if (t.Go(r) != dbase::DbStatus::Ok) continue;
            const int nr = t.WRZNR.AsInt();
            geloescht.insert(nr);
            nummern += text::Format(" / %d", nr);
            t.Table()->deleteRecord();
            ++gesamt;
            ++anzahl;
        }
        if (anzahl > 0)
            out << ansi(text::Format("BRST=%d HERSTELLER='%s' TYP='%s' QN=%f M=%f TW=%f PW=%f WRZNR=%s Duplikate=%d\r\n",
                                     w.GetBrennstoffNummer(), w.m_Hersteller.GetValue(), w.m_Typ.GetValue(),
                                     w.m_dQnVL.GetValue(), w.m_dMVL.GetValue(), w.m_dTwVL.GetValue(),
                                     w.m_dPwVL.GetValue(), nummern, anzahl));
    }
    t.Flush();
    t.SelectTag(t.m_pTagKeyH);
    return gesamt;
}

std::optional<int> WrzCheck(CWaermeDBTable& t, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !t.IsOpen()) return std::nullopt;
    const IAufBauEWerte* struktur = AktiveAufBauE();
    CWaerme geprueft(struktur), gerechnet(struktur);
    int befunde = 0;
    // Each call counts as one finding and prints its running number. It takes names from the table
    // and the fuel from geprueft, so both must still hold the record in question.
    const auto kopf = [&](const std::string& zusatz) {
        out << std::string(70, '=') << "\r\n";
        out << ansi(text::Format("%s, %s, %s (Datensatz:%d, Fehler:%d)", trimRight(t.HERSTELLER.Text()),
                                 trimRight(t.TYP.Text()), LoadString(static_cast<unsigned>(geprueft.Brennstoff().nResId)), t.WRZNR.AsInt(), ++befunde) +
                    zusatz + "\r\n");
    };
    for (std::uint32_t r = 1; r <= t.RecordCount(); ++r) {
        if (t.Go(r) != dbase::DbStatus::Ok) continue;
        geprueft.ReadWaermeDb(t);
        std::string fehler;
        // A record that fails here gets no further test, so it adds exactly one finding.
        if (geprueft.CheckWerte(&fehler) != 0) {
            kopf({});
            out << ansi(fehler) << "\r\n";
            continue;
        }
        const int index = geprueft.m_Brennstoff.GetValue();
        // For these three fuel indexes only the CO2 content is tested, with 9.0 itself still
        // accepted; the mass flow comparison is not reached.
        if (index == 1 || index == 3 || index == 5) {
            if (geprueft.m_dCO2VL.GetValue() > 9.0) {
                kopf({});
                out << text::Format("CO2-Gehalt : %.2f\r\n", geprueft.m_dCO2VL.GetValue());
            }
            continue;
        }
        // Works on a copy so that the stored values stay available for comparison. CO2 is set to
        // the fuel's maximum and the state of the mass flow changed before WertGeaendert is told
        // of the output.
        gerechnet.CopyFrom(geprueft);
        gerechnet.m_dCO2VL.SetValue(gerechnet.Brennstoff().CO2MAX);
        gerechnet.m_dMVL.SetState(2);
        gerechnet.WertGeaendert(gerechnet.m_dQnVL);
        // Only a gross deviation counts: with 0.02 recalculated, a stored 0.25 is reported and
        // 0.15 is not.
        if (geprueft.m_dMVL.GetValue() > 10.0 * gerechnet.m_dMVL.GetValue())
            kopf(text::Format(" %f %f", geprueft.m_dMVL.GetValue(), gerechnet.m_dMVL.GetValue()));
    }
    return befunde;
}

}  // namespace kestrel
