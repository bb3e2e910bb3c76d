// INI files from other programs: any bytes read as a profile give values and
// lists, and a write keeps the file readable, without a crash or a hang.

#include "platform/profile/Profile.h"
#include "tests/fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    const std::string file = fuzz::ScratchFolder() + "/fuzz.ini";
    fuzz::WriteWholeFile(file, data, size);
    profile::ForgetCachedFiles();
    const std::vector<std::string> sections = profile::SectionNames(file);
    for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
        const std::vector<std::string> keys = profile::KeyNames(file, sections[s]);
        for (std::size_t k = 0; k < keys.size() && k < 8; ++k) {
            (void)profile::ReadString(file, sections[s], keys[k], "x", 40);
            (void)profile::ReadInt(file, sections[s], keys[k], 7);
            (void)profile::ReadDouble(file, sections[s], keys[k], 1.5);
        }
    }
    (void)profile::WriteString(file, sections.empty() ? "Global" : sections.front(), "Fuzz", "Wert ä");
    (void)profile::ReadString(file, "Global", "Fuzz");
    return 0;
}
