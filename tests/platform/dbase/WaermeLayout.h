/*
 * Describes one wide dBase table by its fields and index tags and fills its records with
 * pseudo-random but plausible values. The two list functions supply the schema; a test draws a
 * WaermeRecord from the generator and hands it to a field set, which writes it into the fields of
 * a table. The tag expressions and the field set refer to columns by name, so a column renamed in
 * the field list has to be renamed there too.
 */
#pragma once
// The heat-generator table's field and tag lists, for tests and benchmarks of
// the table library, and a generator of plausible records.

#include "platform/dbase/DbSchema.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"

#include <random>
#include <string>
#include <vector>

namespace kestrel::dbase::testing {

// Each entry gives name, type, width and decimals. The width includes the decimal point: 12 with 5
// decimals leaves six places before it, so 1999.99 fits as 1999.99000.
inline std::vector<DbFieldDef> WaermeFields() {
    return {{"BRENNSTOFF", 'N', 2, 0}, {"QN", 'N', 12, 5},      {"QF", 'N', 12, 5},
            {"ETA", 'N', 10, 5},       {"CO2", 'N', 10, 5},     {"O2", 'N', 10, 5},
            {"M", 'N', 10, 5},         {"TW", 'N', 10, 5},      {"PW", 'N', 10, 5},
            {"PWU", 'N', 10, 5},       {"QFORM", 'N', 2, 0},    {"DHW", 'N', 10, 5},
            {"L1", 'N', 10, 5},        {"L2", 'N', 10, 5},      {"QN_TL", 'N', 12, 5},
            {"QF_TL", 'N', 12, 5},     {"ETA_TL", 'N', 10, 5},  {"CO2_TL", 'N', 10, 5},
            {"O2_TL", 'N', 10, 5},     {"M_TL", 'N', 10, 5},    {"TW_TL", 'N', 10, 5},
            {"PW_TL", 'N', 10, 5},     {"PWU_TL", 'N', 10, 5},  {"VOL", 'N', 10, 5},
            {"VOL_TL", 'N', 10, 5},    {"FEU_BR", 'N', 10, 5},  {"FEU_H", 'N', 10, 5},
            {"TLFLAG", 'N', 1, 0},     {"VOLFLAG", 'N', 1, 0},  {"VOLO2", 'N', 10, 5},
            {"QF_F", 'N', 1, 0},       {"ETA_F", 'N', 1, 0},    {"CO2_F", 'N', 1, 0},
            {"M_F", 'N', 1, 0},        {"PW_F", 'N', 1, 0},     {"QF_F_TL", 'N', 1, 0},
            {"ETA_F_TL", 'N', 1, 0},   {"CO2_F_TL", 'N', 1, 0}, {"M_F_TL", 'N', 1, 0},
            {"PW_F_TL", 'N', 1, 0},    {"PWUFLAG", 'N', 1, 0},  {"HERSTELLER", 'C', 50, 0},
            {"TYP", 'C', 50, 0},       {"TYPSOUND", 'C', 10, 0}, {"BAUJAHR", 'C', 50, 0},
            {"HAND", 'L', 1, 0},       {"DHA", 'N', 10, 5},     {"KENNZEICH", 'C', 20, 0},
            {"ERFASSDAT", 'C', 10, 0}, {"QST", 'C', 16, 0},     {"PST", 'C', 16, 0},
            {"BRST", 'N', 2, 0},       {"BETA", 'N', 5, 2},     {"KONZ", 'N', 1, 0},
            {"CENR", 'C', 20, 0},      {"WRZNR", 'N', 6, 0},    {"PFMAX", 'N', 10, 5}};
}

// Cutting HERSTELLER to 15 characters still tells the generated makers apart: "Hersteller 007
// GmbH" becomes "Hersteller 007 ". STR(QN,10,1) keeps one decimal, so 12.31 and 12.34 give the
// same key part.
inline std::vector<DbTagDef> WaermeTags() {
    return {
        {"PRIMARY", "LEFT(HERSTELLER,15)+TYP+STR(BRENNSTOFF)+STR(QN,10,1)+LEFT(BAUJAHR,10)", "",
         false, false},
        {"KEY_H", "HERSTELLER", "", false, false},
        {"KEY_H_BRST", "HERSTELLER+STR(BRENNSTOFF)", "", false, false},
        {"KEY_T", "TYP", "", false, false},
        {"KEY_B", "BAUJAHR", "", false, false},
        {"KEY_QN", "QN", "", false, false},
        {"KEY_TSND", "TYPSOUND", "", false, false},
        {"PRIM_E", "LEFT(HERSTELLER,15)+TYP+STR(BRST)+STR(QN,10,1)+LEFT(BAUJAHR,10)", "", false,
         true},
        {"KEY_H_B_E", "HERSTELLER+STR(BRST)", "", false, false},
        {"KEY_WRZNR", "WRZNR", "", false, false},
    };
}

struct WaermeRecord {
    std::string hersteller, typ, baujahr, typsound;
    int brennstoff = 0, brst = 0, wrznr = 0;
    double qn = 0;
    bool hand = false;
};

// Deterministic records: `makers` manufacturers, types, powers and fuels.
class WaermeGenerator {
public:
    // makers is the divisor in next() and must be above zero.
    explicit WaermeGenerator(unsigned seed = 7, int makers = 200) : m_rng(seed), m_makers(makers) {}
    // Each call advances the one engine, so adding, removing or moving a draw changes the values
    // that follow for a given seed.
    WaermeRecord next(int wrznr) {
        WaermeRecord r;
        const int maker = static_cast<int>(m_rng() % static_cast<unsigned>(m_makers));
        r.hersteller = text::Format("Hersteller %03d GmbH", maker);
        r.typ = text::Format("Typ %c%05u", static_cast<char>('A' + m_rng() % 26), m_rng() % 100000);
        // The remainder runs from 0 to 44, which gives the years 1980 to 2024.
        r.baujahr = text::Format("%d", 1980 + static_cast<int>(m_rng() % 45));
        r.typsound = text::Format("T%03u", m_rng() % 1000);
        r.brennstoff = static_cast<int>(m_rng() % 14);
        r.brst = static_cast<int>(m_rng() % 20);
        // Draws whole hundredths: 123456 becomes 1234.56, and the largest value is 1999.99.
        r.qn = static_cast<double>(m_rng() % 200000) / 100.0;
        r.hand = m_rng() % 3 == 0;
        // The number comes from the caller, who can thus keep it unique or in sequence.
        r.wrznr = wrznr;
        return r;
    }

private:
    std::mt19937 m_rng;
    int m_makers;
};

// Looks the fields up by name once, so that store() can be called for many records without further
// lookups. store() follows the pointers unchecked, so the table must have all ten columns.
struct WaermeFieldSet {
    DbField *hersteller, *typ, *baujahr, *typsound, *brennstoff, *brst, *qn, *hand, *wrznr, *eta;
    explicit WaermeFieldSet(DbTable& t)
        : hersteller(t.field("HERSTELLER")), typ(t.field("TYP")), baujahr(t.field("BAUJAHR")),
          typsound(t.field("TYPSOUND")), brennstoff(t.field("BRENNSTOFF")), brst(t.field("BRST")),
          qn(t.field("QN")), hand(t.field("HAND")), wrznr(t.field("WRZNR")), eta(t.field("ETA")) {}
    // Only sets field values; choosing or adding the record they belong to is the caller's part.
    // ETA gets the same constant each time.
    void store(const WaermeRecord& r) const {
        hersteller->assign(r.hersteller);
        typ->assign(r.typ);
        baujahr->assign(r.baujahr);
        typsound->assign(r.typsound);
        brennstoff->assignLong(r.brennstoff);
        brst->assignLong(r.brst);
        qn->assignDouble(r.qn);
        hand->assignBool(r.hand);
        wrznr->assignLong(r.wrznr);
        eta->assignDouble(92.5);
    }
};

}  // namespace kestrel::dbase::testing
