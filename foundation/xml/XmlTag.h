#pragma once
// A forward scanner for texts of tags in angle brackets with attributes, as
// the command line and the web-interface library's answer are written:
//   <BERECHNUNG FORMAT=1 DATEI="C:\Projekte\a b.qv1"></BERECHNUNG>
// No tree is built: the caller walks the text tag by tag with FindNext, asks
// each tag's name and reads the attributes it expects. Text between tags has
// no meaning here. The scanner works on bytes: every byte from 0x80 up is a
// name character, so UTF-8 names and values pass through whole.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

class CXmlTag {
public:
    CXmlTag() = default;

    // Finds the next "<" at or after position and reads the tag there; the
    // position then stands after what was read. False when no "<" is left
    // (the position stays) or the tag is not closed by ">": an empty-element
    // tag ("<A X=1/>") is such a tag.
    bool FindNext(std::string_view text, std::size_t& position);

    // The tag name in upper case.
    std::string GetName() const;
    bool IsEndTag() const noexcept { return m_bEndTag; }
    // Offset of the character just before the name (the "<" when no blank follows it).
    std::size_t GetTagPosition() const noexcept { return m_nTagPosition; }

    // The first attribute of that name, compared without regard to case. An
    // attribute written without "=" has the empty value.
    std::optional<std::string> GetAttribute(std::string_view name) const;
    // The value read as a number ("%lf"); the default when it is missing or
    // does not begin with a number.
    double GetAttributeDouble(std::string_view name, double defaultValue) const;
    // The value read as "0x%x" (hexadecimal after a lower-case "0x"), else as
    // "%d"; the default when it is missing or neither reads a number.
    int GetAttributeInt(std::string_view name, int defaultValue) const;

    const std::vector<std::pair<std::string, std::string>>& Attributes() const noexcept { return m_Attributes; }

private:
    bool ParseTag(std::string_view text, std::size_t& position);

    std::size_t m_nTagPosition = 0;
    std::string m_strName;
    bool m_bEndTag = false;
    std::vector<std::pair<std::string, std::string>> m_Attributes;
};

}  // namespace kestrel
