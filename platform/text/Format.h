#pragma once
// printf-style formatting with checked arguments.
//
// The program's texts are built with C formats such as "%-50s%10d", "%5.3f"
// and "%s(%d.%d)". Here the format is always a literal of the program: the
// arguments are typed values, so a wrong or missing argument throws instead of
// reading foreign memory, and text arguments are never interpreted as formats.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrel::text {

class FormatError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Text };

    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T>)
    FormatArg(T v) : m_kind(Kind::Signed), m_signed(v) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(bool v) : m_kind(Kind::Signed), m_signed(v ? 1 : 0) {}
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(float v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}

    Kind kind() const noexcept { return m_kind; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asDouble() const;
    std::string_view asText() const;

private:
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_double = 0.0;
    std::string_view m_text;
};

// Supports flags "-+ #0", width and precision (also "*"), the length
// modifiers h, hh, l, ll, I64 (ignored: the argument's own type counts) and the
// conversions d i u o x X c s f F e E g G and "%%".
std::string FormatV(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatV(format, {FormatArg(args)...});
}

}  // namespace kestrel::text
