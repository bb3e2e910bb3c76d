#pragma once
// What the printout's texts need of a job of the report engine: variables,
// table fields and the row and page calls. The report engine implements it;
// tests record the calls.

#include <string_view>

namespace kestrel {

// Engine types of a declaration.
namespace DruckTyp {
inline constexpr unsigned kText = 0;  // a plain declaration
inline constexpr unsigned kRtf = 0x01000000;
inline constexpr unsigned kBoolean = 0x02000000;
inline constexpr unsigned kNumerisch = 0x08000000;
inline constexpr unsigned kBitmap = 0x20000004;
inline constexpr unsigned kMetafile = 0x20000006;
}  // namespace DruckTyp

class IDruckJob {
public:
    // Answer of a row or end call when the row did not fit on the page.
    static constexpr int kSeiteVoll = -998;

    virtual ~IDruckJob() = default;
    virtual void DefineVariable(std::string_view name, std::string_view content, unsigned type) = 0;
    virtual void DefineField(std::string_view name, std::string_view content, unsigned type) = 0;
    // One table row of the fields as set; kSeiteVoll when it did not fit.
    virtual int PrintFields() = 0;
    // The page part of the layout; with a full page, the next page.
    virtual int Print() = 0;
    // Closes the table; kSeiteVoll when its footer did not fit.
    virtual int PrintFieldsEnd() = 0;
};

}  // namespace kestrel
