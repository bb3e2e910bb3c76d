/*
 * Describes the dBase tables in one list: id, file name, folder, fields and index tags of each.
 * The list is built on first use and checked for order, because GetTableSchema() uses the TableId
 * as an index into it. The other lookups read the same static list, so the references, pointers
 * and spans they hand out stay valid while the program runs. TablePath() turns the folder of an
 * entry into a path; CTableObject::Open() opens the table there, or creates and indexes it from
 * the fields and tags.
 */
#include "foundation/tables/TableSchemas.h"

#include "foundation/util/Paths.h"
#include "platform/text/Cp1252.h"

#include <array>
#include <stdexcept>

namespace kestrel {
namespace {

using dbase::DbFieldDef;
using dbase::DbTagDef;

// The third and fourth members stay empty and false for every tag here; only the direction varies,
// and PRIM_E of WAERMEDB is the one descending tag.
DbTagDef Tag(std::string name, std::string expression, bool descending = false) {
    return {std::move(name), std::move(expression), {}, false, descending};
}

// Each field is name, type, length and decimals. The entries must follow the numeric order of
// TableId, starting at 0. Editing one does not convert tables that exist already:
// CTableObject::Open() uses the fields only to create a table, and the tags only when it builds an
// index.
std::vector<TableSchema> BuildSchemas() {
    std::vector<TableSchema> s;
    // The length of a numeric field includes the decimal point, so WA with 6 and 4 leaves one
    // digit before it: 9.9999 is the largest value. Field names in a dBase file have at most ten
    // characters, which BEZEICHNUN fills exactly.
    s.push_back({TableId::Bauart, "BAUART", TableFolder::CombinedB,
                 {{"BEZEICHNUN", 'C', 60, 0}, {"WA", 'N', 6, 4},       {"WDW", 'N', 6, 3},
                  {"WDWGRUPPE", 'N', 2, 0},   {"RAUHIGKEIT", 'N', 6, 4}, {"WDWINDEX", 'N', 2, 0},
                  {"S1", 'N', 3, 0},          {"S2", 'N', 3, 0},       {"S3", 'N', 3, 0},
                  {"S4", 'N', 3, 0},          {"S5", 'N', 3, 0},       {"W1", 'N', 6, 4},
                  {"W2", 'N', 6, 4},          {"W3", 'N', 6, 4},       {"W4", 'N', 6, 4},
                  {"W5", 'N', 6, 4},          {"MAXWINKEL", 'N', 6, 3}, {"SYSNR", 'N', 5, 0},
                  {"VERWENDUNG", 'N', 5, 0},  {"HERSTELLER", 'N', 4, 0}, {"TYP", 'N', 3, 0},
                  {"ZNR", 'C', 50, 0},        {"KATINDEX", 'N', 3, 0}, {"VERB", 'L', 1, 0},
                  {"FU", 'L', 1, 0},          {"SCHACHT", 'L', 1, 0},  {"EROHR", 'L', 1, 0},
                  {"PUE", 'L', 1, 0},         {"LAS_HL", 'L', 1, 0},   {"LAS_NHL", 'L', 1, 0},
                  {"AUFSATZ", 'L', 1, 0},     {"RAUSEN", 'N', 6, 4},   {"TMAX", 'N', 5, 1},
                  {"SCHORN", 'L', 1, 0},      {"WDWCALC", 'L', 1, 0},  {"SHFT_NH", 'L', 1, 0},
                  {"SHFT_GLH", 'L', 1, 0},    {"SHFT_GEH", 'L', 1, 0}, {"RSCHACHT", 'N', 6, 4},
                  {"KLASSI", 'C', 100, 0},    {"CENR", 'C', 20, 0},    {"KLNORM", 'C', 20, 0},
                  {"GUELTIG", 'C', 4, 0}},
                 {Tag("PRIMARY", "HERSTELLER"), Tag("KEY_SYS", "SYSNR")}});
    s.push_back({TableId::Material, "MATERIAL", TableFolder::LetterM,
                 {{"BEZ", 'C', 50, 0}, {"MATNR", 'N', 20, 5}, {"LUFT", 'L', 1, 0}, {"EROHR", 'L', 1, 0},
                  {"SCHACHT", 'L', 1, 0}, {"DAEMM", 'L', 1, 0}, {"WAND", 'L', 1, 0}},
                 {Tag("PRIMARY", "MATNR"), Tag("TAG_BEZ", "BEZ")}});
    // MATNR has 3 digits and no decimals here, so it ends at 999, while the same name in MATERIAL
    // is 20 wide with 5 decimals. PRIM2 turns its three numbers into text because + on the bare
    // numbers would add them instead of joining them.
    s.push_back({TableId::MatKennw, "MATKENNW", TableFolder::LetterM,
                 {{"MATNR", 'N', 3, 0}, {"WDW", 'N', 9, 4}, {"WLZ", 'N', 9, 4}, {"TEMP", 'N', 5, 1},
                  {"SDICKE", 'N', 6, 3}},
                 {Tag("PRIMARY", "MATNR"), Tag("PRIM2", "STR(MATNR)+STR(TEMP)+STR(SDICKE)")}});
    // HERSTELLER is text here and the PRIMARY key is the numeric HNR. In BAUART and SAUGER a field
    // named HERSTELLER is itself numeric, so the name alone does not tell the type.
    s.push_back({TableId::Herstell, "HERSTELL", TableFolder::LetterH,
                 {{"HERSTELLER", 'C', 50, 0}, {"STRASSE", 'C', 50, 0}, {"PLZPOSTFAC", 'N', 20, 5},
                  {"PLZ", 'N', 20, 5},        {"ORT", 'C', 50, 0},     {"TEL", 'C', 50, 0},
                  {"FAX", 'C', 50, 0},        {"INFO", 'M', 10, 0},    {"VONWAS", 'N', 20, 5},
                  {"HNR", 'N', 20, 5},        {"BRST", 'C', 60, 0},    {"EMAIL", 'C', 50, 0},
                  {"WWW", 'C', 50, 0},        {"NAME", 'C', 50, 0}},
                 {Tag("PRIMARY", "HNR"), Tag("KEY_V", "VONWAS")}});
    // PRIMARY and PRIM_E have the same layout, but the first takes BRENNSTOFF and the second BRST,
    // in descending order. KEY_H_BRST also uses BRENNSTOFF despite its name; the one with BRST is
    // KEY_H_B_E. A search text must repeat the widths exactly: HERSTELLER cut to 15 characters,
    // TYP at its full 50, and QN as STR(QN,10,1), where 18.5 becomes six blanks and "18.5".
    s.push_back({TableId::WaermeDB, "WAERMEDB", TableFolder::LetterW,
                 {{"BRENNSTOFF", 'N', 2, 0}, {"QN", 'N', 12, 5},      {"QF", 'N', 12, 5},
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
                  {"CENR", 'C', 20, 0},      {"WRZNR", 'N', 6, 0},    {"PFMAX", 'N', 10, 5}},
                 {Tag("PRIMARY", "LEFT(HERSTELLER,15)+TYP+STR(BRENNSTOFF)+STR(QN,10,1)+LEFT(BAUJAHR,10)"),
                  Tag("KEY_H", "HERSTELLER"),
                  Tag("KEY_H_BRST", "HERSTELLER+STR(BRENNSTOFF)"),
                  Tag("KEY_T", "TYP"),
                  Tag("KEY_B", "BAUJAHR"),
                  Tag("KEY_QN", "QN"),
                  Tag("KEY_TSND", "TYPSOUND"),
                  Tag("PRIM_E", "LEFT(HERSTELLER,15)+TYP+STR(BRST)+STR(QN,10,1)+LEFT(BAUJAHR,10)", true),
                  Tag("KEY_H_B_E", "HERSTELLER+STR(BRST)"),
                  Tag("KEY_WRZNR", "WRZNR")}});
    // Keys are fixed-width text, right-aligned by STR. SYSNR 123 and QFORM 1 give "  123 1" in
    // PRIMARY; FINDWA appends both widths with three decimals, so 0.2 and 0.14 make it "  123
    // 10.2000.140". PRIMARY is thus the first seven characters of FINDWA, and changing a width in
    // one breaks that match.
    s.push_back({TableId::Querschn, "QUERSCHN", TableFolder::LetterB,
                 {{"QFORM", 'N', 2, 0}, {"SYSNR", 'N', 5, 0}, {"WEITE1", 'N', 6, 3}, {"WEITE2", 'N', 6, 3},
                  {"WA", 'N', 6, 4}, {"QFORM_S", 'N', 2, 0}, {"W1_S", 'N', 6, 3}, {"W2_S", 'N', 6, 3},
                  {"WA_S", 'N', 6, 4}},
                 {Tag("K_SYS", "STR(SYSNR,5)"), Tag("K_QFORM", "STR(QFORM,1)"),
                  Tag("K_WEITE", "STR(WEITE1, 5, 3)+STR(WEITE2, 5, 3)"),
                  Tag("PRIMARY", "STR(SYSNR,5)+STR(QFORM,2)"),
                  Tag("FINDWA", "STR(SYSNR,5)+STR(QFORM,2)+STR(WEITE1, 5, 3)+STR(WEITE2, 5, 3)")}});
    // A memo field (type M) takes 10 characters in the record, which refer to the text in a
    // separate memo file.
    s.push_back({TableId::Adresse, "ADRESSE", TableFolder::GlobalLetterA,
                 {{"MATCH", 'C', 10, 0},    {"NAME1", 'C', 50, 0},   {"NAME2", 'C', 50, 0},
                  {"NAME1_SOUN", 'C', 4, 0}, {"STRASSE", 'C', 50, 0}, {"PLZ", 'C', 10, 0},
                  {"ORT", 'C', 50, 0},      {"LAND", 'C', 50, 0},    {"TELEFON", 'C', 50, 0},
                  {"TELEFAX", 'C', 50, 0},  {"ANSPRECH", 'C', 50, 0}, {"BEMERKUNG", 'M', 10, 0},
                  {"EMAIL", 'C', 50, 0},    {"URL", 'C', 50, 0},     {"DUMMY", 'M', 10, 0},
                  {"HANDY", 'C', 15, 0}},
                 {Tag("PRIMARY", "MATCH"), Tag("SOUND", "NAME1_SOUN")}});
    // Without tags, CTableObject::Open() skips the whole index step for this table; the same holds
    // for VARIANTE and KTRANWENDER.
    s.push_back({TableId::Bemerkun, "BEMERKUN", TableFolder::GlobalPlain,
                 {{"MATCH", 'C', 20, 0}, {"BEMERKUNG", 'M', 10, 0}, {"RTFBEMERK", 'M', 10, 0}},
                 {}});
    // The key is text of three characters although INFOID is numeric: 7 is stored as "  7", so a
    // search needs the leading blanks, and whole numbers fit up to 999.
    s.push_back({TableId::InfoDb, "INFODB", TableFolder::Plain,
                 {{"INFOID", 'N', 20, 5}, {"INFO", 'M', 10, 0}},
                 {Tag("PRIMARY", "STR(INFOID,3)")}});
    s.push_back({TableId::Sonst, "SONST", TableFolder::LetterB,
                 {{"KEY", 'C', 5, 0}, {"BEZ", 'C', 50, 0}, {"WERTE", 'M', 10, 0}},
                 {Tag("PRIMARY", "KEY")}});
    // KEYORT holds just the first letter in upper case, so all places with the same initial share
    // one key: "Köln" and "Kiel" are both "K".
    s.push_back({TableId::PlzOrt, "PLZORT", TableFolder::LetterP,
                 {{"PLZ", 'C', 10, 0}, {"ORT", 'C', 50, 0}, {"LAND", 'C', 50, 0}, {"GEOH", 'N', 5, 0},
                  {"HAND", 'L', 1, 0}, {"JPG", 'C', 12, 0}, {"ID", 'N', 5, 0}, {"LIEFER", 'C', 30, 0}},
                 {Tag("PLZ", "PLZ"), Tag("KEYORT", "UPPER(LEFT(ORT,1))"), Tag("ID", "ID")}});
    // The tag LAND is more than the field of that name: its key is the 4 characters of LAND,
    // blanks included, followed by EINSATZ as text. The tag HERSTELLER is the bare number, while
    // PRIMARY starts with the same number as text.
    s.push_back({TableId::Sauger, "SAUGER", TableFolder::Plain,
                 {{"BEZEICHNUN", 'C', 30, 0}, {"TYP", 'C', 30, 0}, {"VOLMIN", 'N', 20, 5},
                  {"VOLMAX", 'N', 20, 5},     {"A", 'C', 15, 0},   {"B", 'C', 15, 0},
                  {"C", 'C', 15, 0},          {"D", 'C', 15, 0},   {"LAND", 'C', 4, 0},
                  {"BMP", 'C', 8, 0},         {"HERSTELLER", 'N', 11, 0}, {"EINSATZ", 'N', 2, 0},
                  {"OMEGA", 'N', 7, 1}},
                 {Tag("HERSTELLER", "HERSTELLER"),
                  Tag("PRIMARY", "STR(HERSTELLER)+LAND+STR(EINSATZ)+STR(VOLMAX)"),
                  Tag("LAND", "LAND+STR(EINSATZ)")}});
    // TRIM removes the blanks after HERSTELLER, so TYP follows the name directly: "ABC" with TYP 7
    // gives "ABC 7". A name padded to the 50 characters of its field would not match this key.
    s.push_back({TableId::ZetaZub, "ZETAZUB", TableFolder::Plain,
                 {{"HERSTELLER", 'C', 50, 0}, {"BEZ", 'C', 50, 0}, {"ZOFFEN", 'N', 7, 3},
                  {"ZZU", 'N', 7, 3}, {"POFFEN", 'N', 7, 3}, {"PZU", 'N', 7, 3}, {"TYP", 'N', 2, 0},
                  {"DIN", 'N', 2, 0}},
                 {Tag("PRIMARY", "TRIM(HERSTELLER)+STR(TYP,2,0)"), Tag("TYP", "TYP")}});
    s.push_back({TableId::KtrPict, "KTRPICT", TableFolder::Plain,
                 {{"PICID", 'N', 4, 0}, {"PICTURE", 'M', 10, 0}, {"KBZ", 'C', 30, 0}, {"FNAME", 'C', 30, 0}},
                 {Tag("PICID", "PICID")}});
    s.push_back({TableId::Variante, "VARIANTE", TableFolder::Plain,
                 {{"BART", 'N', 6, 0}, {"VARIANTE", 'C', 50, 0}, {"CONFIG", 'M', 10, 0}},
                 {}});
    // BRST is a text of 20 characters here but a two-digit number in WAERMEDB; the only key of
    // this table is the number BRSTNR.
    s.push_back({TableId::Brst, "BRST", TableFolder::Plain,
                 {{"BRST", 'C', 20, 0},  {"BRSTNR", 'N', 2, 0}, {"RESID", 'N', 5, 0},  {"GRUPPE", 'N', 2, 0},
                  {"CO2MAX", 'N', 6, 2}, {"FM1", 'N', 5, 2},    {"FM2", 'N', 6, 3},    {"FR_OK", 'N', 7, 4},
                  {"FR_MK", 'N', 7, 4},  {"FC0", 'N', 5, 1},    {"FC1", 'N', 6, 3},    {"FC2", 'N', 9, 6},
                  {"FC3", 'N', 7, 4},    {"FW", 'N', 5, 0},     {"FS1", 'N', 6, 1},    {"FS2", 'N', 6, 1},
                  {"FX1", 'N', 6, 1},    {"FX2", 'N', 6, 3},    {"FX3", 'N', 6, 1},    {"ATMO", 'N', 1, 0},
                  {"FLAG_A", 'N', 1, 0}, {"FLAG_O", 'N', 1, 0}, {"FLAG_L", 'N', 1, 0}, {"FLAG_B", 'N', 1, 0},
                  {"RESID1", 'N', 5, 0}, {"RESID2", 'N', 5, 0}, {"AKTIV", 'L', 1, 0},  {"HU", 'N', 5, 2}},
                 // stored in lower case, as the shipped tables always had it
                 {Tag("BRSTNR", "brstnr")}});
    s.push_back({TableId::KtrAnwender, "KTRANWENDER", TableFolder::Plain,
                 {{"SNR", 'C', 16, 0},     {"NAME1", 'C', 50, 0}, {"NAME2", 'C', 50, 0},
                  {"STRASSE", 'C', 50, 0}, {"PLZORT", 'C', 50, 0}, {"TEL", 'C', 20, 0},
                  {"FAX", 'C', 20, 0},     {"HANDY", 'C', 20, 0}, {"EMAIL", 'C', 50, 0},
                  {"WWW", 'C', 30, 0},     {"NAME3", 'C', 50, 0}},
                 {}});
    // Stops a misplaced, left-out or doubled entry at first use; otherwise GetTableSchema() would
    // return the fields of another table. An id added to TableId at the end without an entry here
    // is not noticed by this loop, but by at() on lookup.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (static_cast<std::size_t>(s[i].id) != i) throw std::logic_error("table schemas out of slot order");
    return s;
}

// A function-local static is initialised once, even with several threads, and needs no order among
// globals. If BuildSchemas() throws, it stays uninitialised and the next call tries again.
const std::vector<TableSchema>& Schemas() {
    static const std::vector<TableSchema> schemas = BuildSchemas();
    return schemas;
}

}  // namespace

int TableSchema::RecordLength() const {
    // Starts at 1 for the deletion mark that precedes the fields in each dBase record. BEMERKUN
    // gives 1 + 20 + 10 + 10 = 41.
    int length = 1;
    for (const auto& f : fields) length += f.length;
    return length;
}

const dbase::DbFieldDef* TableSchema::Field(std::string_view name) const {
    for (const auto& f : fields)
        if (text::EqualsNoCase(f.name, name)) return &f;
    return nullptr;
}

// Constant-time access by slot; an id outside the list makes at() throw std::out_of_range.
const TableSchema& GetTableSchema(TableId id) { return Schemas().at(static_cast<std::size_t>(id)); }

std::span<const TableSchema> AllTableSchemas() { return Schemas(); }

// Compares the whole file name without regard to case, so "bauart" finds BAUART. The argument must
// come without folder or extension; an unknown name gives null.
const TableSchema* FindTableSchema(std::string_view fileName) {
    for (const auto& s : Schemas())
        if (text::EqualsNoCase(s.fileName, fileName)) return &s;
    return nullptr;
}

// The result has no extension. The folder letter need not be the table's initial: SONST and
// QUERSCHN both lie under "B". The two Global kinds start from GetGlobalDatabasePath(), the Plain
// ones pass no letter, and CombinedB leaves the joining to GetTablePath().
std::string TablePath(TableId id) {
    const TableSchema& s = GetTableSchema(id);
    const std::string name(s.fileName);
    switch (s.folder) {
        case TableFolder::CombinedB: return GetTablePath(name, "B");
        case TableFolder::LetterB: return GetDatabasePath("B") + "/" + name;
        case TableFolder::LetterM: return GetDatabasePath("M") + "/" + name;
        case TableFolder::LetterH: return GetDatabasePath("H") + "/" + name;
        case TableFolder::LetterW: return GetDatabasePath("W") + "/" + name;
        case TableFolder::LetterP: return GetDatabasePath("P") + "/" + name;
        case TableFolder::Plain: return GetDatabasePath() + "/" + name;
        case TableFolder::GlobalPlain: return GetGlobalDatabasePath() + "/" + name;
        case TableFolder::GlobalLetterA: return GetGlobalDatabasePath("A") + "/" + name;
    }
    // Reached only by a folder value without a case above; the bare name is then a path relative
    // to the working directory. A new TableFolder value needs its own case.
    return name;
}

}  // namespace kestrel
