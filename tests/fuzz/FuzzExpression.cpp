// Filter and tag expressions (a damaged index brings its own): any text
// parses with an error code or evaluates on a record without a crash.

#include "platform/dbase/DbExpression.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel::dbase;
    // The last number is the field's offset in the record. It starts at 1 because byte 0 is the
    // deletion mark, and each offset is the previous one plus its length: NR at 21 with 6 bytes
    // puts WERT at 27.
    static const std::vector<DbFieldInfo> fields = {{"NAME", 'C', 20, 0, 1},  {"NR", 'N', 6, 0, 21},
                                                    {"WERT", 'N', 8, 3, 27},  {"AKTIV", 'L', 1, 0, 35},
                                                    {"DATUM", 'D', 8, 0, 36}, {"TYP", 'C', 10, 0, 44}};
    // Must match the widths above byte for byte, 54 in all. pad expects text no longer than n, as
    // the subtraction is unsigned.
    static const std::string record = [] {
        auto pad = [](std::string s, std::size_t n) { return s.append(n - s.size(), ' '); };
        return " " + pad("Mueller & Soehne", 20) + "    42" + "  12.500" + "T" + "20240131" + pad("Gas", 10);
    }();
    const std::string source(reinterpret_cast<const char*>(data), size);
    int code = 0;
    std::string message;
    auto e = DbExpression::Parse(source, fields, &code, &message);
    if (!e) return 0;
    const auto* rec = reinterpret_cast<const std::uint8_t*>(record.data());
    // The evaluator has to fit the parsed type; whatever is neither text nor logical is read as a
    // number.
    switch (e->type()) {
        case DbType::Text: (void)e->evalText(rec, 1); break;
        case DbType::Logical: (void)e->evalLogical(rec, 1); break;
        default: (void)e->evalNumber(rec, 1); break;
    }
    return 0;
}
