#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace kestrel::text;

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, KnownCharacters) {
    struct Case { unsigned char byte; const char* utf8; };
    const Case cases[] = {
        {0xE4, "ä"}, {0xF6, "ö"}, {0xFC, "ü"}, {0xDF, "ß"}, {0xC4, "Ä"}, {0xD6, "Ö"}, {0xDC, "Ü"},
        {0x80, "€"}, {0xB0, "°"}, {0xB2, "²"}, {0xB3, "³"}, {0x84, "„"}, {0x93, "“"}, {0x96, "–"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    }
    EXPECT_EQ(Utf8ToCp1252("Höhe"), "H\xF6he");
    EXPECT_EQ(Utf8ToCp1252("Verbindungsstück-1"), "Verbindungsst\xFC" "ck-1");
}

// A text into a reused string is copied word by word while it is plain
// ASCII and converted byte by byte otherwise: the same result for every
// length, every place of a byte from 0x80 and every state of the string.
TEST(Cp1252, ReusedStringGetsTheSameText) {
    const auto expected = [](const std::string& bytes) {
        std::string out;
        Cp1252ToUtf8General(bytes, out);
        return out;
    };
    std::string out;
    for (const std::size_t previous : {0, 3, 8, 20, 64}) {
        for (std::size_t n = 0; n <= 40; ++n) {
            // plain blanks and letters, then one byte from 0x80 at each place
            std::string text(n, ' ');
            for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(i % 3 == 0 ? 'a' + i % 26 : ' ');
            for (std::size_t high = 0; high <= n; ++high) {
                std::string t = text;
                if (high < n) t[high] = high % 2 ? '\xFC' : '\x80';
                out.assign(previous, 'x');  // what the string held before
                Cp1252ToUtf8(t, out);
                EXPECT_EQ(out, expected(t)) << n << " bytes, 0x80 at " << high << ", " << previous << " before";
            }
        }
    }
    // a text taken from the string itself
    out = "Abgasanlage aus Edelstahl, doppelwandig";
    Cp1252ToUtf8(std::string_view(out).substr(4, 20), out);
    EXPECT_EQ(out, "sanlage aus Edelstah");
    EXPECT_TRUE(IsAscii(""));
    EXPECT_FALSE(IsAscii("Stra\xDF" "e"));
}

TEST(Cp1252, UnstorableCharacterIsReported) {
    try {
        Utf8ToCp1252("ab\xE2\x88\x9A");  // U+221A square root
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.codePoint(), U'\u221A');
        EXPECT_EQ(e.offset(), 2u);
    }
    std::string out;
    char32_t bad = 0;
    EXPECT_FALSE(TryUtf8ToCp1252("x\xF0\x9F\x98\x80", out, &bad));
    EXPECT_EQ(bad, U'\U0001F600');
    // Malformed UTF-8 is refused, not guessed.
    EXPECT_THROW(Utf8ToCp1252("\xC3"), EncodingError);
    EXPECT_THROW(Utf8ToCp1252("\xC0\xAF"), EncodingError);  // overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xE4"));
}

TEST(Cp1252, CaseMappingCoversUmlauts) {
    EXPECT_EQ(ToUpper("höhe straße"), "HÖHE STRAßE");
    EXPECT_EQ(ToLower("VERBINDUNGSSTÜCK"), "verbindungsstück");
    EXPECT_TRUE(EqualsNoCase("Länge", "LÄNGE"));
    EXPECT_FALSE(EqualsNoCase("Länge", "Lange"));
    EXPECT_FALSE(EqualsNoCase("abc", "ab"));
}
