// The command line: the tags a calling program passes (PRINT, BERECHNUNG,
// VOSTRANE, PELVANET, HARKEMO, AUTO) and the framework's words. Any text
// gives a request, never a crash or a hang.

#include "app/modus/Befehlszeile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CStartAuftrag auftrag;
    ParseCommandLineText(text, auftrag);

    // The same bytes as words, split at blanks, through the framework's record.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    CCmdLineInfo info;
    info.ParseWords(words);
    (void)JoinCommandLine(words);
    return 0;
}
