#pragma once
// The rules of the heat-generator search without its window: the filter
// made of the search criteria, the rows of a listing, and the three
// maintenance runs over WAERMEDB (export of the listed records, removal of
// duplicates, plausibility check).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class CWaermeDBTable;

struct WrzSuchKriterien {
    std::string hersteller;         // empty: every manufacturer
    std::optional<int> brst;        // the fuel number, none for every fuel
    bool offenerKamin = false;      // the document's installation is an open fireplace
    double von = 0.0, bis = 0.0;    // nominal output in kW; put in order by the filter
    std::string baujahr;
    bool brennwert = false;         // condensing appliances only
    std::string typ;
    int typModus = 0;               // 0 similar name (sound key), 1 part of the name (while listing)
};

inline constexpr std::string_view kOhneKriterien = "DELETED()=.F.";

// True when the user gave no criterion: the output clause alone (Qn > 0, or
// Qn = 0 for an open fireplace) is what the filter adds by itself.
bool OhneKriterien(const WrzSuchKriterien& kriterien);

// The dBase filter of the criteria; every text goes in as a quoted literal.
// From and to are put in order (to 0 takes from; a smaller to swaps them).
std::string WrzSuchFilter(WrzSuchKriterien& kriterien);

struct WrzZeile {
    std::string hersteller, typ, brennstoff, leistung;
    std::uint32_t record = 0;
};
// The rows of the filter's matches in the order of PRIM_E; in type mode 1
// only records whose type holds the type text (letter case ignored). False
// when nothing matched (or the table cannot be searched).
bool WrzSuchen(CWaermeDBTable& table, const std::string& filter, const WrzSuchKriterien& kriterien,
               std::vector<WrzZeile>& zeilen);

// The name of the cached fuel with that number; empty when the cache has none.
std::string BrennstoffName(int brstnr);

// wdbexport.csv: the header, one line per record that can be reached (0
// and deleted numbers are left out), the footer. False when the file cannot
// be written.
bool WrzExport(CWaermeDBTable& table, const std::vector<std::uint32_t>& records, const std::filesystem::path& file);
// Marks the duplicates of every live record deleted (the one with the higher
// record number stays) and reports each kept record with its duplicates;
// answers the total, or nothing when the file cannot be written.
std::optional<long> WrzDuplikate(CWaermeDBTable& table, const std::filesystem::path& file);
// Writes the findings of the value and plausibility checks of every record;
// answers their number, or nothing when the file cannot be written.
std::optional<int> WrzCheck(CWaermeDBTable& table, const std::filesystem::path& file);

}  // namespace kestrel
