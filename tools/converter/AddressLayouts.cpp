/*
 * Supplies the field lists and index tags from which the converter creates, checks and indexes its
 * tables. The old address layout is derived from the new one, so a change to BuildNewLayout
 * reaches both. Each list is a function-local static, built at the first call and handed out by
 * reference; CAddressTableBase keeps such references, so the lists must not become temporaries.
 */
#include "tools/converter/AddressLayouts.h"

#include <initializer_list>
#include <utility>

namespace kestrel::pramtolin {

using dbase::DbFieldDef;
using dbase::DbTagDef;

namespace {

// Returns a fresh vector each time, so OldAddressLayout can insert into its own copy without
// touching the new layout.
std::vector<DbFieldDef> BuildNewLayout() {
    return {
        {"KUNDENNR", 'C', 10, 0},  {"MATCH", 'C', 10, 0},     {"NAME1", 'C', 50, 0},
        {"NAME2", 'C', 50, 0},     {"STRASSE", 'C', 50, 0},   {"PLZ", 'C', 10, 0},
        {"ORT", 'C', 50, 0},       {"PLZPF", 'C', 10, 0},     {"POSTFACH", 'C', 10, 0},
        {"TELEFON", 'C', 20, 0},   {"TELEFAX", 'C', 20, 0},   {"EMAIL", 'C', 40, 0},
        {"URL", 'C', 40, 0},       {"NAME1_SOUN", 'C', 4, 0}, {"LAND", 'C', 50, 0},
        {"ANLEGDAT", 'C', 8, 0},   {"AENDERDAT", 'C', 8, 0},  {"DUMMY", 'M', 10, 0},
        {"FREEKEY", 'C', 5, 0},    {"ANREDE", 'C', 5, 0},     {"KUNDENKEY", 'C', 2, 0},
        {"BEMERKUNG", 'M', 10, 0}, {"POOL", 'N', 1, 0},       {"HANDY", 'C', 20, 0},
    };
}

}  // namespace

// Memo fields are stored with the table library's fixed width of 10 whatever
// the layout lists (0 in the new layout).
const std::vector<DbFieldDef>& NewAddressLayout() {
    static const std::vector<DbFieldDef> layout = BuildNewLayout();
    return layout;
}

const std::vector<DbFieldDef>& OldAddressLayout() {
    static const std::vector<DbFieldDef> layout = [] {
        auto fields = BuildNewLayout();
        // Index 13 is counted from 0: ANSPRECH lands after URL (index 12) and pushes NAME1_SOUN
        // from 13 to 14. A field added to or removed from the first 13 entries of BuildNewLayout
        // shifts this place.
        fields.insert(fields.begin() + 13, DbFieldDef{"ANSPRECH", 'M', 10, 0});
        return fields;
    }();
    return layout;
}

// Plain ascending tags without filter: name and key expression.
std::vector<DbTagDef> PlainTags(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<DbTagDef> tags;
    for (const auto& [name, expression] : list) {
        DbTagDef tag;
        tag.name = name;
        tag.expression = expression;
        tags.push_back(tag);
    }
    return tags;
}

// The key expressions are bare field names that occur in both address layouts, which is why one
// list can serve both. PRIMARY is keyed on MATCH, not on the customer number.
const std::vector<DbTagDef>& AddressTags() {
    static const std::vector<DbTagDef> tags = PlainTags({
        {"SOUND", "NAME1_SOUN"}, {"PLZ", "PLZ"},       {"PLZPF", "PLZPF"},     {"LAND", "LAND"},
        {"PRIMARY", "MATCH"},    {"KUNDENNR", "KUNDENNR"}, {"NAME1", "NAME1"}, {"NAME2", "NAME2"},
        {"FREEKEY", "FREEKEY"},  {"POOL", "POOL"},
    });
    return tags;
}

// KUNDENNR has the same type and width as in the address layouts, so a customer number fits
// unshortened. ID has room for a single character.
const std::vector<DbFieldDef>& ContactLayout() {
    static const std::vector<DbFieldDef> layout = {
        {"KUNDENNR", 'C', 10, 0}, {"ID", 'C', 1, 0},     {"NAME", 'C', 100, 0},
        {"ANREDE", 'C', 10, 0},   {"TEL", 'C', 20, 0},   {"FAX", 'C', 20, 0},
        {"HANDY", 'C', 20, 0},    {"MAIL", 'C', 50, 0},  {"AKTIV", 'N', 1, 0},
    };
    return layout;
}

const std::vector<DbTagDef>& ContactTags() {
    static const std::vector<DbTagDef> tags =
        PlainTags({{"KUNDENNR", "KUNDENNR"}, {"ID", "ID"}, {"NAME", "NAME"}});
    return tags;
}

// Names 21 of the 24 new fields; DUMMY, BEMERKUNG and POOL are left out. Each name must exist in
// both address layouts.
const std::vector<const char*>& CopiedAddressFields() {
    static const std::vector<const char*> fields = {
        "KUNDENNR", "MATCH",   "NAME1",   "NAME2",     "STRASSE",    "PLZ",  "ORT",
        "PLZPF",    "POSTFACH", "TELEFON", "TELEFAX",  "EMAIL",      "URL",  "NAME1_SOUN",
        "LAND",     "ANLEGDAT", "AENDERDAT", "FREEKEY", "ANREDE",    "KUNDENKEY", "HANDY"};
    return fields;
}

}  // namespace kestrel::pramtolin
