// The bitmap holder: header arithmetic, the true-colour palette answers,
// reading and writing .bmp files, and outside files with bad sizes.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/sketch/AufzeichnungsGeraet.h"
#include "ui/sketch/Dib.h"

#include "foundation/app/Prompter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrel::test {
namespace {

// Puts a recording prompter in place for the length of a test, so that a failed read leaves its
// message in a list the test can compare.
class DibTest : public FoundationTest {
protected:
    // Records the messages instead of showing them.
    struct Meldungen : IPrompter {
        std::vector<std::string> texts;
        MsgAnswer Ask(const PromptRequest& r) override {
            texts.push_back(r.text);
            // Answers at once with the request's own default, so the code under test runs on
            // without a user.
            return r.DefaultAnswer();
        }
        void Beep() override {}
    };
    // Declared before the scope that refers to it, so it outlives the scope on destruction as
    // well.
    Meldungen m_Meldungen;
    std::unique_ptr<ScopedPrompter> m_pScope;
    void SetUp() override {
        FoundationTest::SetUp();
        m_pScope = std::make_unique<ScopedPrompter>(m_Meldungen);
    }
    void TearDown() override {
        // Reverse order of SetUp: the scope ends while the base environment still stands.
        m_pScope.reset();
        FoundationTest::TearDown();
    }
};

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    // Lowest byte first, as .bmp files store numbers: 300 becomes 2C 01 00 00. It overwrites in
    // place, so the string must already reach at + 4.
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}

// A packed bitmap (info header, colour table, bits).
std::string Packed(int width, int height, int bits, std::uint32_t clrUsed = 0, std::uint32_t sizeImage = 0) {
    // Fields not set below stay 0. The offsets used are 4 width, 8 height, 14 bits per pixel, 20
    // image size and 32 colours used.
    std::string s(40, '\0');
    Put32(s, 0, 40);
    Put32(s, 4, static_cast<std::uint32_t>(width));
    Put32(s, 8, static_cast<std::uint32_t>(height));
    Put16(s, 12, 1);
    Put16(s, 14, static_cast<std::uint16_t>(bits));
    Put32(s, 20, sizeImage);
    Put32(s, 32, clrUsed);
    // The lengths of the two blocks come from CDib's own arithmetic. For 4 x 4 at 8 bits that is
    // 40 + 4 * 256 + 16 = 1080 bytes.
    BitmapInfoHeader h = CDib::ParseHeader(reinterpret_cast<const std::uint8_t*>(s.data()));
    s.append(static_cast<std::size_t>(4 * CDib::ComputeColorCount(h)), '\x40');
    s.append(static_cast<std::size_t>(CDib::ComputeImageSize(h)), '\x01');
    return s;
}

// A .bmp file around a packed bitmap.
std::string Datei(const std::string& packed, int colours) {
    std::string s(14, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<std::uint32_t>(14 + packed.size()));
    // Where the bits start: 14 + 40 bytes of headers, then 4 bytes per colour, so 1078 for 256
    // colours. The count passed in must match the packed table.
    Put32(s, 10, static_cast<std::uint32_t>(54 + 4 * colours));
    return s + packed;
}

// The pointer holds only while the string lives unchanged, so the tests keep their bitmaps in
// named variables.
const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST_F(DibTest, HeaderArithmetic) {
    struct Row { int w, h, bits; std::uint32_t clrUsed, sizeImage; int colours, imageSize; };
    // Rows are padded to 4 bytes: 20 pixels at 4 bits take 10 bytes, stored as 12, and 40 rows
    // make 480. A clrUsed of 0 means the full table of the bit depth, none at 24 bits. A given
    // sizeImage of 30 wins over the computed 24.
    const Row rows[] = {
        {4, 4, 8, 0, 0, 256, 16},
        {4, 4, 8, 12, 0, 12, 16},
        {3, 2, 24, 0, 0, 0, 24},  // rows of 3 words
        {3, 2, 24, 0, 30, 0, 30},
        {20, 40, 4, 0, 0, 16, 480},
    };
    for (const Row& row : rows) {
        const std::string packed = Packed(row.w, row.h, row.bits, row.clrUsed, row.sizeImage);
        CDib dib;
        ASSERT_TRUE(dib.AttachMemory(Bytes(packed)));
        EXPECT_EQ(dib.ColorCount(), row.colours) << row.bits;
        EXPECT_EQ(dib.PaletteSize(), row.colours) << row.bits;
        EXPECT_EQ(dib.ImageSize(), row.imageSize) << row.bits;
    }
}

TEST_F(DibTest, TrueColourAnswersAndDraw) {
    const std::string packed = Packed(3, 2, 24);
    CDib dib;
    CAufzeichnungsGeraet device;
    QPainter painter(&device);
    EXPECT_FALSE(dib.Draw(painter, 0, 0, 10, 10));  // empty: nothing drawn
    EXPECT_FALSE(dib.AttachMemory(nullptr));
    EXPECT_TRUE(dib.IsEmpty());
    ASSERT_TRUE(dib.AttachMemory(Bytes(packed)));
    // 24-bit pixels carry their colours themselves, so there is no colour table to make a palette
    // from.
    EXPECT_EQ(dib.UsePalette(painter, false), 0);
    EXPECT_FALSE(dib.CreateSystemPalette(painter));
    EXPECT_TRUE(dib.Draw(painter, 5, 6, 50, 100));
    // A header it cannot draw (2 bits per pixel) answers so.
    const std::string odd = Packed(3, 2, 2);
    CDib undrawable;
    // Attaching succeeds although the depth cannot be drawn; only Draw refuses.
    ASSERT_TRUE(undrawable.AttachMemory(Bytes(odd)));
    EXPECT_FALSE(undrawable.Draw(painter, 0, 0, 10, 10));
    painter.end();
    // Of the three Draw calls only the one that returned true may leave a record.
    ASSERT_EQ(device.Log().size(), 1u);
    EXPECT_EQ(device.Log()[0].punkte.boundingRect(), QRectF(5, 6, 50, 100));
}

TEST_F(DibTest, WriteAndReadBack) {
    CDib fan;
    ASSERT_TRUE(fan.AttachMemory(FindBitmapResource("IDB_SAUGER")));
    EXPECT_EQ(fan.Header().biBitCount, 4);
    std::ostringstream out;
    ASSERT_TRUE(fan.Write(out));
    const std::string file = out.str();
    // The offset of the bits stands at byte 10. Its two low bytes are enough for 118, which is 54
    // + 16 * 4. The casts keep a byte above 127 from turning negative where char is signed.
    const auto offBits = static_cast<std::uint32_t>(static_cast<unsigned char>(file[10]) |
                                                    (static_cast<unsigned char>(file[11]) << 8));
    EXPECT_EQ(offBits, 118u);
    // The bits follow the colour table directly and nothing comes after them.
    EXPECT_EQ(file.size(), 118u + static_cast<std::size_t>(fan.ImageSize()));

    std::istringstream in(file);
    CDib back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.ColorCount(), 16);
    // Compares the decoded pictures, so a shifted colour table or wrong row padding would show.
    EXPECT_EQ(back.ToImage(), fan.ToImage());
    EXPECT_TRUE(m_Meldungen.texts.empty());
}

// Outside files: every size is checked first; a bad one leaves the object empty.
TEST_F(DibTest, BadFiles) {
    // 1094 bytes in all, with the bits from 1078 on; the rows below damage one thing at a time.
    const std::string good = Datei(Packed(4, 4, 8), 256);
    // Changes one 32-bit field in a copy. The info header starts at 14, so 14 + 4 is the width, 14
    // + 20 the image size and 14 + 32 the colours used.
    const auto with = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        Put32(s, at, v);
        return s;
    };
    struct Row { const char* name; std::string file; const char* message; };
    // The limits follow from the good file: at most 256 colours at 8 bits, 16 bytes of rows, 1094
    // bytes in all. The short file needs an explicit length, since its text contains null bytes.
    const Row rows[] = {
        {"short", std::string("BM\0\0", 4), "read error 1"},
        {"not BM", "XY" + good.substr(2), "Invalid bitmap file"},
        {"offBits below 54", with(10, 20), "Read error 1"},
        {"offBits behind the end", with(10, 100000), "Read error 1"},
        {"header length", with(14, 12), "Read error 1"},
        {"too many colours", with(14 + 32, 300), "Read error 1"},
        {"huge width", with(14 + 4, 0x7fffffff), "Read error 1"},
        {"image size beyond the file", with(14 + 20, 5000), "Read error 1"},
        {"image size below the rows", with(14 + 20, 4), "Read error 1"},
        {"truncated bits", good.substr(0, good.size() - 3), "Read error 1"},
    };
    for (const Row& row : rows) {
        // The list is shared by all rows, and exactly one message is expected from each.
        m_Meldungen.texts.clear();
        CDib dib;
        // Filled beforehand, so that being empty afterwards shows the failed read dropped the old
        // picture.
        ASSERT_TRUE(dib.AttachMemory(FindBitmapResource("IDB_SAUGER")));
        std::istringstream in(row.file);
        EXPECT_FALSE(dib.Read(in)) << row.name;
        EXPECT_TRUE(dib.IsEmpty()) << row.name;
        EXPECT_EQ(m_Meldungen.texts, std::vector<std::string>{row.message}) << row.name;
    }
    // The unchanged file must load; otherwise the failures above would prove nothing about the
    // damaged fields.
    std::istringstream in(good);
    CDib dib;
    EXPECT_TRUE(dib.Read(in));
    EXPECT_EQ(dib.ColorCount(), 256);
}

}  // namespace
}  // namespace kestrel::test
