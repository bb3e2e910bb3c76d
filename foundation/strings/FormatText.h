#pragma once
// printf-style formatting for formats that come from the string table.
//
// Such formats are data (a language file may replace them), so a mismatch
// with the arguments must not throw the way the program's own literal formats
// do: surplus arguments are ignored as printf ignores them, and a conversion
// without a fitting argument is kept as it stands in the format.

#include "platform/text/Format.h"

#include <span>
#include <string>
#include <string_view>

namespace kestrel {

std::string FormatTextV(std::string_view format, std::span<const text::FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatTextV(format, {});
    } else {
        const text::FormatArg list[] = {text::FormatArg(args)...};
        return FormatTextV(format, list);
    }
}

// The string-table text of an id, formatted with the arguments.
std::string FormatString(unsigned id, std::span<const text::FormatArg> args);

template <class... Args>
std::string FormatString(unsigned id, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatString(id, std::span<const text::FormatArg>{});
    } else {
        const text::FormatArg list[] = {text::FormatArg(args)...};
        return FormatString(id, std::span<const text::FormatArg>(list));
    }
}

}  // namespace kestrel
