// A language file: any text parses to the table's entries or to the error
// with its line, never a crash or a hang.

#include "foundation/strings/StringTable.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)kestrel::ParseStringTableText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kestrel::StringTableFileError&) {
    }
    return 0;
}
