#pragma once
// The catalogue of single resistances that the resistance sets offer.
//
// Its lines come from the other-data table SONST, the records with the key
// "ZETA", in table order. A line is the record's BEZ (trimmed) followed
// directly by its WERTE text, which begins with the separator:
//
//     name;group mask;type;angle adjustable (0/1);value 1;value 2[conditions]
//
// Conditions may follow the sixth field: "$61,62" limits the line to those
// condition codes (only asked for codes 60 to 80), "#min" or "#min-max" to
// values in that range.
//
// The catalogue is read once per run through a loader that the master-table
// layer registers; until one is registered (and in tests) the lines are set
// directly. It is read and replaced on the user-interface thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// One "ZETA" record of table SONST as the table holds it.
struct ZetaKatalogSatz {
    std::string bez;
    std::string werte;
};

using ZetaKatalogLoader = std::function<std::vector<ZetaKatalogSatz>()>;

class CZetaKatalog {
public:
    // The program's catalogue.
    static CZetaKatalog& Instance();

    // Registers the loader that reads the records (null removes it); the
    // lines are read again on next use.
    static void SetLoader(ZetaKatalogLoader loader);

    // The lines in table order; loads them on first use. Empty when there
    // is no loader or the table holds no "ZETA" record.
    const std::vector<std::string>& Lines();

    // Sets the lines from records or as finished lines (tests, the loader).
    void SetRecords(const std::vector<ZetaKatalogSatz>& records);
    void SetLines(std::vector<std::string> lines);
    // Forgets the lines; the next use loads them again.
    void Forget();

    // BEZ trimmed, then WERTE as it stands.
    static std::string MakeLine(std::string_view bez, std::string_view werte);

private:
    CZetaKatalog() = default;
    std::vector<std::string> m_Lines;
    bool m_bLoaded = false;
};

// The fields of a catalogue line, split at ";" (missing fields are empty or 0).
struct ZetaKatalogZeile {
    std::string name;     // field 1
    int group = 0;        // field 2: group mask
    int type = 0;         // field 3: resistance type
    int adjustable = 0;   // field 4: 1 = the angle is an input between value 1 and value 2
    double value1 = 0.0;  // field 5
    double value2 = 0.0;  // field 6

    static ZetaKatalogZeile Parse(std::string_view line);
};

}  // namespace kestrel
