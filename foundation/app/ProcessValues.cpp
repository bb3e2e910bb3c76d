/*
 * Keeps the program's process-wide settings in one object that the getters and setters reach
 * through values(). A setter overwrites its setting unchecked, except that the decimal character
 * is validated and the case code and step are cut to 16 bits. No setting is derived from another,
 * so the setters may be called in any order. SystemDecimalSeparator stores nothing; its caller has
 * to pass the result to SetDecimalSeparator.
 */
#include "foundation/app/ProcessValues.h"

#include <cstdint>
#include <locale>
#include <stdexcept>

namespace kestrel {
namespace {

// The initialisers are the start values and also what ResetProcessValues restores.
struct Values {
    int calculated = 0;
    int inputLimitMode = kInputLimitStandard;
    int restrictive = 0;
    int fileVersion = kCurrentFileVersion;
    std::string decimal = ".";
    char decimalChar = '.';
    bool en13384A3 = false;
    bool programFolderMode = false;
    bool segmentWaermebilanzA = true;
    std::uint16_t caseCode = 0;
    std::uint16_t step = 0;
    std::string anwenderName1;
    int occupancyCount = 5;
    int heatGeneratorsPerOccupancy = 5;
};

// Built on the first call, so a caller that runs during static initialisation also finds the start
// values.
Values& values() {
    static Values v;
    return v;
}

}  // namespace

int CalculatedFlag() { return values().calculated; }
void SetCalculatedFlag(int calculated) { values().calculated = calculated; }

int InputLimitMode() { return values().inputLimitMode; }
void SetInputLimitMode(int mode) { values().inputLimitMode = mode; }

int RestrictiveCalcFlag() { return values().restrictive; }
void SetRestrictiveCalcFlag(int restrictive) { values().restrictive = restrictive; }

int FileVersion() { return values().fileVersion; }
void SetFileVersion(int version) { values().fileVersion = version; }

const std::string& DecimalSeparator() { return values().decimal; }
char DecimalSeparatorChar() { return values().decimalChar; }

void SetDecimalSeparator(std::string separator) {
    Values& v = values();
    const unsigned char first = separator.empty() ? '.' : static_cast<unsigned char>(separator[0]);
    // "," gives ','; a text whose first byte is a space, a control character or part of a
    // multi-byte UTF-8 character gives '.'.
    v.decimalChar = (first > 0x20 && first < 0x80) ? static_cast<char>(first) : '.';
    v.decimal = separator.empty() ? std::string(".") : std::move(separator);
}

std::string SystemDecimalSeparator() {
    try {
        const std::locale user("");
        const char c = std::use_facet<std::numpunct<char>>(user).decimal_point();
        if (c > 0x20 && static_cast<unsigned char>(c) < 0x80) return std::string(1, c);
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: fall back to the C locale's point.
    }
    return ".";
}

bool EN13384A3() { return values().en13384A3; }
void SetEN13384A3(bool on) { values().en13384A3 = on; }

bool SegmentWaermebilanzA() { return values().segmentWaermebilanzA; }
void SetSegmentWaermebilanzA(bool on) { values().segmentWaermebilanzA = on; }

bool ProgramFolderMode() { return values().programFolderMode; }
void SetProgramFolderMode(bool on) { values().programFolderMode = on; }

int CurrentCaseCode() { return values().caseCode; }
// Keeps the low 16 bits: 138 stays 138, 65537 would become 1.
void SetCurrentCaseCode(int caseCode) { values().caseCode = static_cast<std::uint16_t>(caseCode); }
// Step -1 is stored as 65535; without the signed cast it would come back as 65535.
int CurrentStep() { return static_cast<std::int16_t>(values().step); }
void SetCurrentStep(int step) { values().step = static_cast<std::uint16_t>(step); }

int OccupancyCount() { return values().occupancyCount; }
void SetOccupancyCount(int count) { values().occupancyCount = count; }
int HeatGeneratorsPerOccupancy() { return values().heatGeneratorsPerOccupancy; }
void SetHeatGeneratorsPerOccupancy(int count) { values().heatGeneratorsPerOccupancy = count; }

const std::string& AnwenderName1() { return values().anwenderName1; }
void SetAnwenderName1(std::string name) { values().anwenderName1 = std::move(name); }

// References handed out by DecimalSeparator and AnwenderName1 stay valid, but show the start
// values afterwards.
void ResetProcessValues() { values() = Values{}; }

}  // namespace kestrel
