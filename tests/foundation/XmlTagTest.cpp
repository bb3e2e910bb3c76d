/*
 * These tests pin down a small, tolerant tag reader that steps through a text one tag at a time.
 * FindNext starts at a position, fills the CXmlTag with the name and attributes it finds, and
 * moves the position behind the closing bracket, so repeated calls walk the text. Its return value
 * tells whether a complete tag was accepted; after a failure the object may still hold the parts
 * read so far.
 */
#include "foundation/xml/XmlTag.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// Walks a text as the command-line reader does: until an end tag or no tag is left.
std::vector<std::string> Names(std::string_view text) {
    std::vector<std::string> names;
    CXmlTag tag;
    std::size_t pos = 0;
    while (tag.FindNext(text, pos)) {
        names.push_back((tag.IsEndTag() ? "/" : "") + tag.GetName());
        // The end tag is recorded before the walk stops, so it is the last name in the list.
        if (tag.IsEndTag()) break;
    }
    return names;
}

TEST(XmlTag, StartAndEndTagWithAttributes) {
    const std::string text = R"(  <abgasanlage FORMAT=1 Erzeuger="Kestrel 6"></ABGASANLAGE>)";
    CXmlTag tag;
    std::size_t pos = 0;
    ASSERT_TRUE(tag.FindNext(text, pos));
    EXPECT_EQ(tag.GetName(), "ABGASANLAGE");
    EXPECT_FALSE(tag.IsEndTag());
    // The position is that of the opening bracket, after two blanks; pos, in contrast, already
    // points at the next tag.
    EXPECT_EQ(tag.GetTagPosition(), 2u);
    EXPECT_EQ(tag.GetAttributeInt("format", -1), 1);
    EXPECT_EQ(tag.GetAttribute("ERZEUGER"), "Kestrel 6");
    EXPECT_EQ(text.substr(pos), "</ABGASANLAGE>");

    ASSERT_TRUE(tag.FindNext(text, pos));
    EXPECT_TRUE(tag.IsEndTag());
    EXPECT_EQ(tag.GetName(), "ABGASANLAGE");
    EXPECT_TRUE(tag.Attributes().empty());
    EXPECT_EQ(pos, text.size());
    EXPECT_FALSE(tag.FindNext(text, pos));
    EXPECT_EQ(pos, text.size());
}

TEST(XmlTag, QuotedValuesMayHoldBracketsSlashesAndEquals) {
    CXmlTag tag;
    std::size_t pos = 0;
    // Inside quotes a '>' does not close the tag and a '/' or '=' is ordinary text. Blanks around
    // the equals sign are skipped.
    ASSERT_TRUE(tag.FindNext(R"(<DRUCK DATEI="C:\a b\<x>/y=z.qv1" MODUS = 2 >)", pos));
    EXPECT_EQ(tag.GetAttribute("datei"), R"(C:\a b\<x>/y=z.qv1)");
    EXPECT_EQ(tag.GetAttributeInt("MODUS", 0), 2);
}

TEST(XmlTag, UnquotedValueEndsAtBlankQuoteSlashOrBracket) {
    CXmlTag tag;
    std::size_t pos = 0;
    ASSERT_TRUE(tag.FindNext("<T A=eins B=zwei>", pos));
    EXPECT_EQ(tag.GetAttribute("A"), "eins");
    EXPECT_EQ(tag.GetAttribute("B"), "zwei");
    // A quote right after a bare value is no name character: the attribute
    // list ends there, and the tag is not closed.
    EXPECT_FALSE(tag.FindNext(R"(<T A=eins B=zwei"drei" C=vier>)", pos = 0));
    EXPECT_EQ(tag.GetAttribute("B"), "zwei");
    EXPECT_FALSE(tag.GetAttribute("C").has_value());
}

TEST(XmlTag, EmptyElementTagIsNotAccepted) {
    CXmlTag tag;
    std::size_t pos = 0;
    // The slash before the bracket makes the call fail although name and attribute were read, so
    // callers must go by the return value and not by a filled name.
    EXPECT_FALSE(tag.FindNext("<HOSE X=1/>", pos));
    EXPECT_EQ(tag.GetName(), "HOSE");
    EXPECT_EQ(tag.GetAttributeInt("X", 0), 1);
}

TEST(XmlTag, AttributeWithoutEqualsHasAnEmptyValue) {
    CXmlTag tag;
    std::size_t pos = 0;
    ASSERT_TRUE(tag.FindNext("<AUTO A=5 STILL B=6>", pos));
    // An empty value is not the same as a missing attribute, for which GetAttribute returns no
    // value.
    EXPECT_EQ(tag.GetAttribute("STILL"), "");
    EXPECT_EQ(tag.GetAttribute("A"), "5");
    EXPECT_EQ(tag.GetAttribute("B"), "6");
    ASSERT_TRUE(tag.FindNext("<X ERST ZWEIT=2>", pos = 0));
    EXPECT_EQ(tag.GetAttribute("ERST"), "");
}

TEST(XmlTag, NumbersHexadecimalNegativeAndMissing) {
    CXmlTag tag;
    std::size_t pos = 0;
    // A value without a leading number, empty or missing falls back to the caller's default; the
    // different defaults 99, 98 and 97 show which case applied. "0X10" does not: its leading 0 is
    // a valid number.
    ASSERT_TRUE(tag.FindNext(R"(<Z H=0x1F D=12 N=-5 F=2.5 W=abc O=017 U=0X10 E="">)", pos));
    EXPECT_EQ(tag.GetAttributeInt("H", 0), 31);
    EXPECT_EQ(tag.GetAttributeInt("D", 0), 12);
    EXPECT_EQ(tag.GetAttributeInt("N", 0), -5);
    EXPECT_EQ(tag.GetAttributeInt("O", 0), 17);   // decimal, not octal
    EXPECT_EQ(tag.GetAttributeInt("U", 0), 0);    // only a lower-case "0x" introduces hex
    EXPECT_EQ(tag.GetAttributeInt("W", 99), 99);
    EXPECT_EQ(tag.GetAttributeInt("E", 98), 98);
    EXPECT_EQ(tag.GetAttributeInt("FEHLT", 97), 97);
    EXPECT_EQ(tag.GetAttributeDouble("F", 0.0), 2.5);
    EXPECT_EQ(tag.GetAttributeDouble("N", 0.0), -5.0);
    EXPECT_EQ(tag.GetAttributeDouble("W", 1.25), 1.25);
    EXPECT_EQ(tag.GetAttributeDouble("FEHLT", -1.0), -1.0);
    EXPECT_FALSE(tag.GetAttribute("FEHLT").has_value());
}

TEST(XmlTag, DuplicatesKeepTheFirstAndNamesIgnoreCase) {
    CXmlTag tag;
    std::size_t pos = 0;
    ASSERT_TRUE(tag.FindNext("<Höhe wert=1 WERT=2>", pos));
    EXPECT_EQ(tag.GetName(), "HÖHE");
    EXPECT_EQ(tag.GetAttribute("Wert"), "1");
    // Both entries stay in the list; only the lookup prefers the first.
    EXPECT_EQ(tag.Attributes().size(), 2u);
}

TEST(XmlTag, WalkStopsAtEndTagUnclosedTagOrNoTag) {
    // The walk ends at <B/>, so the well-formed <C> behind it is not seen.
    EXPECT_EQ(Names("text <A X=1><B/><C>"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Names("<A><B Y=2></B><C>"), (std::vector<std::string>{"A", "B", "/B"}));
    EXPECT_EQ(Names("kein Tag"), std::vector<std::string>{});
    EXPECT_EQ(Names("<A X=\"offen"), std::vector<std::string>{});
    // The explicit length 7 keeps the NUL and the <B> after it in the view; a plain literal would
    // end at the NUL and test nothing.
    EXPECT_EQ(Names(std::string_view("<A>\0<B>", 7)), (std::vector<std::string>{"A"}));  // the text ends at NUL
    EXPECT_EQ(Names(std::string_view("<A X=1\0>", 8)), std::vector<std::string>{});  // NUL ends the tag
    EXPECT_EQ(Names("< / A >"), (std::vector<std::string>{"/A"}));
}

}  // namespace
}  // namespace kestrel
