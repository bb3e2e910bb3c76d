/*
 * These tests fix the byte format in which value items are archived. Store runs an item's
 * Serialize against a storing archive and takes the bytes; the tests compare them with a literal
 * layout and load them into a new item. The layout is the value, then a 16-bit state, a 16-bit
 * unit and a 32-bit stored flag, all little-endian. Changing a field's width or order would make
 * existing archives unreadable.
 */
#include "FoundationTestEnv.h"

#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <cstring>

namespace kestrel::test {
namespace {

using archive::ArchiveError;
using archive::CArchive;
using Bytes = std::vector<std::uint8_t>;

// Serialize serves both directions; the kind of archive passed in decides whether it writes or
// reads.
Bytes Store(CWerte& item) {
    CArchive ar = CArchive::ForStoring();
    item.Serialize(ar);
    return ar.TakeBytes();
}

class ValueArchiveTest : public FoundationTest {};

TEST_F(ValueArchiveTest, DoubleLayout) {
    CWDouble d;
    // Of these attributes only the state and the shown unit 1283 reach the 16 bytes. The id 1088
    // and the base unit 1280 do not, so loading cannot restore them.
    d.SetAttributes(1088, 0, 0, 0, 0, 1283, 1280, 0, kStatePreset, 0, 0, 0, 0);
    d.SetValue(1.5);
    d.SetStoredFlag(7);
    const Bytes bytes = Store(d);
    // double 1.5 little-endian, state 2, unit 0x0503, stored flag 7
    const Bytes expected = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x02, 0x00, 0x03, 0x05, 0x07, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);

    CWDouble back;
    CArchive in = CArchive::ForLoading(bytes);
    back.Serialize(in);
    // Reaching the end shows that loading consumes exactly as many bytes as storing wrote, which
    // matters when items follow one another in an archive.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.GetValue(), 1.5);
    EXPECT_EQ(back.GetState(), kStatePreset);
    EXPECT_EQ(back.GetUnit(), 1283);
    EXPECT_EQ(back.GetStoredFlag(), 7);
}

TEST_F(ValueArchiveTest, ShortLayoutWithNegativeState) {
    CWShort s;
    s.SetValue(-2);
    s.SetState(-1);
    // Four bytes for -2, two for state -1, two for unit 0, four for the stored flag, which is 1
    // although the test never sets it.
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Store(s), expected);
    CWShort back;
    CArchive in = CArchive::ForLoading(expected);
    back.Serialize(in);
    EXPECT_EQ(back.GetValue(), -2);
    EXPECT_EQ(back.GetState(), -1);
    EXPECT_EQ(back.GetStoredFlag(), 1);
}

TEST_F(ValueArchiveTest, StringIsStoredCountedInWindows1252) {
    CWString t;
    t.SetValue("Höhe");
    t.SetState(kStateResult);
    t.SetUnit(0x0100);
    // The leading byte counts the characters as encoded for the archive: "ö" is the single byte
    // 0xF6, so the count is 4.
    const Bytes expected = {0x04, 'H', 0xF6, 'h', 'e', 0x03, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Store(t), expected);
    CWString back;
    CArchive in = CArchive::ForLoading(expected);
    back.Serialize(in);
    EXPECT_EQ(back.GetValue(), "Höhe");
    EXPECT_EQ(back.GetState(), kStateResult);
    EXPECT_EQ(back.GetUnit(), 0x0100);
}

TEST_F(ValueArchiveTest, TruncatedArchiveThrowsAndLeavesTheItemAsItWas) {
    CWDouble d;
    d.SetValue(9.0);
    d.SetState(kStatePreset);
    d.SetUnit(1283);
    CWDouble source;
    source.SetValue(1.5);
    Bytes bytes = Store(source);
    // Cutting at each length from 0 to 15 ends the data inside or before each field in turn. Even
    // when only the stored flag is incomplete, the value already read must not show up in the
    // item, so nothing may be assigned until the whole record is in.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CArchive in = CArchive::ForLoading(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_THROW(d.Serialize(in), ArchiveError) << cut;
        EXPECT_EQ(d.GetValue(), 9.0);
        EXPECT_EQ(d.GetState(), kStatePreset);
        EXPECT_EQ(d.GetUnit(), 1283);
    }
    CWString t;
    t.SetValue("bleibt");
    // The count announces five characters, but only two follow.
    CArchive in = CArchive::ForLoading(Bytes{0x05, 'a', 'b'});
    EXPECT_THROW(t.Serialize(in), ArchiveError);
    EXPECT_EQ(t.GetValue(), "bleibt");
}

}  // namespace
}  // namespace kestrel::test
