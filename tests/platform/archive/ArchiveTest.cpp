/*
 * Pins down the archive's byte form and its handling of files. The in-memory tests compare with
 * literal bytes in both directions, so a mistake shared by writer and reader cannot cancel itself
 * out. Bad input has to raise ArchiveError with the right cause and leave the target variable
 * untouched. The file tests save into temporary folders and check that links survive, that a
 * failed save leaves nothing behind and that leftovers of ended processes are cleared. They rely
 * on POSIX calls such as fork, flock and mkfifo.
 */
#include "platform/archive/Archive.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;
using namespace kestrel;
using namespace kestrel::archive;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The operator is chosen by T alone, so the width written is that of the template argument.
template <class T>
Bytes stored(T v) {
    CArchive ar = CArchive::ForStoring();
    ar << v;
    return ar.TakeBytes();
}

template <class T>
T loaded(Bytes bytes) {
    CArchive ar = CArchive::ForLoading(std::move(bytes));
    T v{};
    ar >> v;
    // Catches a reader that takes fewer bytes than the form has.
    EXPECT_TRUE(ar.AtEnd());
    return v;
}

// Callers name T explicitly, because a plain -1 would be an int and take four bytes. The unary
// plus in the message promotes 8-bit values, which would otherwise print as characters.
template <class T>
void expectForm(T v, const Bytes& form) {
    EXPECT_EQ(stored(v), form) << +v;
    const T back = loaded<T>(form);
    if constexpr (std::is_floating_point_v<T>) {
        // NaN is unequal to itself, so the final comparison would fail for a correct result.
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(back));
            return;
        }
    }
    EXPECT_EQ(back, v);
}

TEST(ArchiveTest, PrimitivesAreLittleEndian) {
    expectForm<std::int8_t>(-1, {0xFF});
    expectForm<std::int8_t>(-128, {0x80});
    expectForm<std::uint8_t>(0xAB, {0xAB});
    expectForm<std::int16_t>(-2, {0xFE, 0xFF});
    expectForm<std::int16_t>(std::numeric_limits<std::int16_t>::min(), {0x00, 0x80});
    expectForm<std::uint16_t>(0x1234, {0x34, 0x12});
    // The value is 0xF8A432EB in two's complement, written from the lowest byte up.
    expectForm<std::int32_t>(-123456789, {0xEB, 0x32, 0xA4, 0xF8});
    expectForm<std::int32_t>(std::numeric_limits<std::int32_t>::min(), {0x00, 0x00, 0x00, 0x80});
    expectForm<std::uint32_t>(0xDEADBEEF, {0xEF, 0xBE, 0xAD, 0xDE});
    expectForm<std::int64_t>(-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    expectForm<std::uint64_t>(0x0102030405060708ULL, {8, 7, 6, 5, 4, 3, 2, 1});
    expectForm<float>(1.5f, {0x00, 0x00, 0xC0, 0x3F});
    // Only the byte comparison sees the sign here, since -0.0f equals 0.0f when compared as a
    // number.
    expectForm<float>(-0.0f, {0x00, 0x00, 0x00, 0x80});
    expectForm<double>(1.5, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    expectForm<double>(-273.15, {0x66, 0x66, 0x66, 0x66, 0x66, 0x12, 0x71, 0xC0});
    expectForm<double>(std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0xF0, 0x7F});
    expectForm<double>(std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
    expectForm<double>(std::numeric_limits<double>::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0});

    // A BOOL takes four bytes, so two of them make eight.
    CArchive ar = CArchive::ForStoring();
    ar.WriteBOOL(true);
    ar.WriteBOOL(false);
    EXPECT_EQ(ar.Bytes(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    CArchive in = CArchive::ForLoading({1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0});
    EXPECT_TRUE(in.ReadBOOL());
    EXPECT_FALSE(in.ReadBOOL());
    EXPECT_TRUE(in.ReadBOOL());  // any nonzero value is TRUE
    EXPECT_TRUE(in.AtEnd());
}

// The length counts Windows-1252 characters, not UTF-8 bytes. Up to 254 it is one byte; from 255
// to 65533 a 0xFF and 16 bits follow; from 65534 on it is 0xFF, 0xFFFF and 32 bits. So 70000,
// which is 0x00011170, ends in 70 11 01 00.
TEST(ArchiveTest, TextsInTheCountedForm) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},  // 0xFFFE would mark a UTF-16 text
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    const std::string pattern = "Höhe € Ø ß";  // 10 characters of Windows-1252
    for (const Case& c : cases) {
        std::string text;
        // The text is built in Windows-1252, where one byte is one character, and converted
        // afterwards. Cutting the UTF-8 pattern at a byte count could split a character.
        const std::string cp1252 = text::Utf8ToCp1252(pattern);
        std::string expectedChars;
        for (std::size_t i = 0; i < c.length; ++i) expectedChars += cp1252[i % cp1252.size()];
        text = text::Cp1252ToUtf8(expectedChars);

        CArchive out = CArchive::ForStoring();
        // The number behind the text shows that the reader stops right after the last character.
        out << text << std::int16_t{0x55};
        Bytes expected = c.prefix;
        expected.insert(expected.end(), expectedChars.begin(), expectedChars.end());
        expected.insert(expected.end(), {0x55, 0x00});
        EXPECT_EQ(out.Bytes(), expected) << "length " << c.length;

        CArchive in = CArchive::ForLoading(out.TakeBytes());
        std::string back;
        std::int16_t after = 0;
        in >> back >> after;
        EXPECT_EQ(back, text) << "length " << c.length;
        EXPECT_EQ(after, 0x55);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveTest, ReadsLongerLengthFormsAndUtf16Texts) {
    // The 32-bit form may also carry short lengths; a 64-bit form follows 0xFFFFFFFF.
    EXPECT_EQ(loaded<std::string>({0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 'a', 'b'}), "ab");
    EXPECT_EQ(loaded<std::string>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 'z'}), "z");
    // The framework's mark 0xFF 0xFFFE introduces a UTF-16LE text.
    EXPECT_EQ(loaded<std::string>({0xFF, 0xFE, 0xFF, 0x04, 'H', 0, 0xF6, 0, 0xAC, 0x20, 0x50, 0x01}), "Hö€Ő");
    // After the UTF-16 mark the length has the same stepped form again: 0xFF, then 0x012C, which
    // is 300.
    Bytes longWide = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    for (int i = 0; i < 300; ++i) longWide.insert(longWide.end(), {'x', 0});
    EXPECT_EQ(loaded<std::string>(longWide), std::string(300, 'x'));
    // The length counts 16-bit units, so this single character has length 2: the pair D83D DD25
    // joins to U+1F525.
    EXPECT_EQ(loaded<std::string>({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x25, 0xDD}), "\U0001F525");
}

// A length that is itself cut off is EndOfFile; a complete length that promises more than the
// remaining bytes is BadLength. The length has to be checked before memory is reserved, since
// trying to build a string of 2^64-1 characters would throw something other than ArchiveError.
TEST(ArchiveTest, DamagedDataThrowsAndAssignsNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
        ArchiveError::Cause cause;
    };
    const Case cases[] = {
        {"empty", {}, ArchiveError::Cause::EndOfFile},
        {"16-bit length cut", {0xFF, 0x10}, ArchiveError::Cause::EndOfFile},
        {"32-bit length cut", {0xFF, 0xFF, 0xFF, 0x01, 0x00}, ArchiveError::Cause::EndOfFile},
        {"characters cut", {0x05, 'a', 'b'}, ArchiveError::Cause::BadLength},
        {"16-bit length too long", {0xFF, 0x00, 0x01, 'a'}, ArchiveError::Cause::BadLength},
        {"huge 32-bit length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, ArchiveError::Cause::BadLength},
        {"huge 64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         ArchiveError::Cause::BadLength},
        {"UTF-16 cut", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}, ArchiveError::Cause::BadLength},
        {"lone surrogate", {0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8}, ArchiveError::Cause::BadText},
    };
    for (const Case& c : cases) {
        CArchive ar = CArchive::ForLoading(c.bytes);
        std::string text = "unchanged";
        try {
            ar >> text;
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what << ": " << e.what();
        }
        EXPECT_EQ(text, "unchanged") << c.what;
        EXPECT_EQ(ar.Position(), 0u) << c.what;  // the reader stays at the start of the text
    }

    // Cutting a whole record at every byte throws and never crashes.
    CArchive out = CArchive::ForStoring();
    // The record has 334 bytes: 4 for the number, 8 for the double, 1 + 16 for the first text, 3 +
    // 300 for the second and 2 for the last number.
    out << std::int32_t{118} << 3.25 << "Verbindungsstück" << std::string(300, 'y') << std::uint16_t{7};
    const Bytes whole = out.TakeBytes();
    // Stops one short of the full size, because the whole record loads without an error.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        CArchive in = CArchive::ForLoading(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        std::int32_t version = -1;
        double d = -1;
        std::string a = "-", b = "-";
        std::uint16_t last = 0xEEEE;
        EXPECT_THROW(in >> version >> d >> a >> b >> last, ArchiveError) << "cut at " << cut;
        // The guarantee holds for each value, not for the record: the version is complete from 4
        // bytes on and the double from 12, and then they keep what was read although a later value
        // throws.
        if (cut < 4) {
            EXPECT_EQ(version, -1);
        }
        if (cut < 12) {
            EXPECT_EQ(d, -1);
        }
        EXPECT_EQ(last, 0xEEEE);
    }
}

// Windows-1252 has no ő. The conversion must come before the length is written, or the archive
// would be left with a length and no text.
TEST(ArchiveTest, RefusesTextsWindows1252CannotHold) {
    CArchive ar = CArchive::ForStoring();
    try {
        ar << "Kő";
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::BadText);
    }
    EXPECT_TRUE(ar.Bytes().empty());  // no length without its characters
}

// The suffix comparison ignores case, and a name shorter than the suffix simply does not match.
// Using an archive in the wrong direction is a std::logic_error, apart from the ArchiveError that
// bad data raises.
TEST(ArchiveTest, ModesAndFileName) {
    CArchive store = CArchive::ForStoring("C:\\Projekte\\Haus.spd");
    EXPECT_TRUE(store.IsStoring());
    EXPECT_FALSE(store.IsLoading());
    EXPECT_TRUE(store.FileNameEndsWith(".SPD"));
    EXPECT_FALSE(store.FileNameEndsWith(".qv1"));
    EXPECT_FALSE(CArchive::ForLoading({}, "x").FileNameEndsWith(".SPD"));
    std::int32_t value = 0;
    EXPECT_THROW(store >> value, std::logic_error);

    CArchive load = CArchive::ForLoading({1, 2}, "haus.qv1");
    EXPECT_TRUE(load.IsLoading());
    EXPECT_TRUE(load.FileNameEndsWith(".QV1"));
    EXPECT_EQ(load.Remaining(), 2u);
    EXPECT_THROW(load << std::int32_t{1}, std::logic_error);
    std::uint8_t raw[2] = {};
    // Both bytes are still there, so the refused write above has consumed nothing.
    load.Read(raw, 2);
    EXPECT_EQ(raw[1], 2);
    EXPECT_THROW(load.Read(raw, 1), ArchiveError);
}

TEST(ArchiveTest, FilesAreReplacedWhole) {
    // The process id keeps parallel runs apart; an earlier run with the same id may have left the
    // folder, hence the removal first.
    const fs::path dir = fs::temp_directory_path() / ("kestrel-archive-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "Haus.qv1";

    CArchive out = CArchive::ForStoring(file.string());
    out << std::int32_t{118} << "Schornstein";
    out.SaveFile(file);
    CArchive in = CArchive::LoadFile(file);
    EXPECT_EQ(in.GetFileName(), file.string());
    std::int32_t version = 0;
    std::string name;
    in >> version >> name;
    EXPECT_EQ(version, 118);
    EXPECT_EQ(name, "Schornstein");

    // A target that cannot be replaced keeps what it was and leaves no temporary file.
    fs::create_directories(dir / "busy.qv1" / "inside");
    try {
        out.SaveFile(dir / "busy.qv1");
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::WriteFailed);
    }
    EXPECT_TRUE(fs::is_directory(dir / "busy.qv1" / "inside"));
    // A missing target folder is an error; it is not created.
    EXPECT_THROW(out.SaveFile(dir / "missing" / "x.qv1"), ArchiveError);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    // Haus.qv1 and the folder busy.qv1; a forgotten temporary file would be the third. The
    // iterator does not descend, so "inside" is not counted.
    EXPECT_EQ(entries, 2u);

    try {
        (void)CArchive::LoadFile(dir / "none.qv1");
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::OpenFailed);
    }
    fs::remove_all(dir);
}

// A folder of the test, removed afterwards.
class ArchiveSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in this buffer, so the path may be taken
        // from it only after the call has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "kestrel-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    static void Save(const fs::path& path, std::string_view text) {
        CArchive out = CArchive::ForStoring(path.string());
        out << text;
        out.SaveFile(path);
    }
    static std::string Text(const fs::path& path) {
        CArchive in = CArchive::LoadFile(path);
        std::string text;
        in >> text;
        return text;
    }
    // The stream closes at the end of the statement, so the planted file is neither open nor
    // locked afterwards.
    static void Plant(const fs::path& path) { std::ofstream(path) << "halb"; }
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    // Directory iteration has no fixed order, so both this list and the expected one are sorted
    // before they are compared.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

// The first path that mache returns is the one the test saves through. A plain function pointer is
// enough because the lambdas below capture nothing.
struct Verweis {
    const char* name;
    // Makes the name the user opens, pointing at "echt/Haus.qv1"; the other names that must agree.
    std::vector<fs::path> (*mache)(const fs::path& dir);
};
// GoogleTest finds this by its name and argument type and uses it to show the parameter; without
// it the raw bytes would appear.
void PrintTo(const Verweis& v, std::ostream* os) { *os << v.name; }

class ArchiveVerweisTest : public ArchiveSaveTest, public ::testing::WithParamInterface<Verweis> {};

TEST_P(ArchiveVerweisTest, SavingThroughItChangesTheFileAndKeepsTheNames) {
    fs::create_directories(dir / "echt");
    const fs::path echt = dir / "echt" / "Haus.qv1";
    Save(echt, "alt");
    // Must follow the first save, since a hard link can only be made to an existing file.
    const std::vector<fs::path> namen = GetParam().mache(dir);
    const fs::path geoeffnet = namen.front();
    // False for the hard links, so the comparison after the save also makes sure that a plain name
    // does not become a link.
    const bool link = fs::is_symlink(geoeffnet);
    Save(geoeffnet, "neu");
    EXPECT_EQ(fs::is_symlink(geoeffnet), link) << "the link stays a link";
    EXPECT_EQ(Text(echt), "neu");
    // Renaming a new file over one of two hard links would leave the other name with "alt".
    // equivalent therefore checks that each name still leads to the same file, not merely to the
    // same text.
    for (const fs::path& n : namen) {
        EXPECT_EQ(Text(n), "neu") << n;
        EXPECT_TRUE(fs::equivalent(n, echt)) << n;
    }
    // Searches subfolders too, because a temporary could lie beside the real file in "echt"
    // instead of beside the link.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Verweise, ArchiveVerweisTest,
    ::testing::Values(Verweis{"SymbolischerVerweis",
                              [](const fs::path& d) {
                                  fs::create_symlink(d / "echt" / "Haus.qv1", d / "Link.qv1");
                                  return std::vector<fs::path>{d / "Link.qv1"};
                              }},
                      Verweis{"RelativeKette",
                              [](const fs::path& d) {
                                  // A relative target is resolved from the folder of the link, not
                                  // from the working directory, so Link.qv1 leads over Mitte.qv1
                                  // to echt/Haus.qv1 in two steps.
                                  fs::create_symlink("echt/Haus.qv1", d / "Mitte.qv1");
                                  fs::create_symlink("Mitte.qv1", d / "Link.qv1");
                                  return std::vector<fs::path>{d / "Link.qv1", d / "Mitte.qv1"};
                              }},
                      Verweis{"HarterVerweis",
                              [](const fs::path& d) {
                                  fs::create_hard_link(d / "echt" / "Haus.qv1", d / "Zweitname.qv1");
                                  return std::vector<fs::path>{d / "Zweitname.qv1", d / "echt" / "Haus.qv1"};
                              }},
                      Verweis{"HarterVerweisGeoeffnetUnterDemErsten", [](const fs::path& d) {
                                  // Same files as in the case before, but saved through the name
                                  // that existed first.
                                  fs::create_hard_link(d / "echt" / "Haus.qv1", d / "Zweitname.qv1");
                                  return std::vector<fs::path>{d / "echt" / "Haus.qv1", d / "Zweitname.qv1"};
                              }}),
    [](const auto& p) { return std::string(p.param.name); });

// A symbolic link is judged by what it points at, so the link to the FIFO is refused like the FIFO
// itself, and neither attempt leaves a temporary behind.
TEST_F(ArchiveSaveTest, WhatIsNoRegularFileIsNotReplaced) {
    const fs::path fifo = dir / "Ausgabe.OUT";
    // Opening a FIFO for writing normally blocks until a reader comes, so a save that did this
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "Verweis.OUT");
    for (const fs::path& p : {fifo, dir / "Verweis.OUT"}) {
        try {
            Save(p, "neu");
            ADD_FAILURE() << "no error for " << p;
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::WriteFailed);
        }
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), Sorted({"Ausgabe.OUT", "Verweis.OUT"}));
}

// The pid of a process that has ended.
long EndedPid() {
    const pid_t pid = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers copied from the test process.
    if (pid == 0) ::_exit(0);
    // Waiting also reaps the child; until then it would remain as a zombie and its pid would still
    // count as existing.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// A temporary is named after its target, then a pid, a number and ".tmp". It goes only if that pid
// has ended and nobody holds a lock on the file.
TEST_F(ArchiveSaveTest, TemporariesOfKilledSavesGoThoseOfRunningOnesStay) {
    const long tot = EndedPid();
    const std::string t = std::to_string(tot), lebt = std::to_string(::getpid());
    Plant(dir / ("Haus.qv1." + t + ".0.tmp"));                // a killed save of this file
    Plant(dir / ("Haus.qv1." + t + ".17.tmp"));
    Plant(dir / ("Haus.qv1." + lebt + ".3.tmp"));             // a save that still runs
    Plant(dir / ("Haus.qv1." + t + ".4.tmp"));                 // of another host: held locked
    Plant(dir / ("Anderes.qv1." + t + ".0.tmp"));             // another file's: left to its next save
    Plant(dir / ("Haus.qv1.tmp"));                             // no temporary of a save
    // The pid in this name has ended, so the lock alone keeps the file. flock belongs to the open
    // file description, so it also conflicts with another open in this same process.
    const int gehalten = ::open((dir / ("Haus.qv1." + t + ".4.tmp")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(gehalten, LOCK_EX), 0);
    Save(dir / "Haus.qv1", "neu");
    // Gone are numbers 0 and 17 of the ended process. Haus.qv1.tmp has no pid in its name and is
    // left alone.
    EXPECT_EQ(Names(), Sorted({"Anderes.qv1." + t + ".0.tmp", "Haus.qv1", "Haus.qv1." + t + ".4.tmp",
                               "Haus.qv1." + lebt + ".3.tmp", "Haus.qv1.tmp"}));
    ::close(gehalten);
    // The start of a run clears a whole folder the same way.
    RemoveStaleTemporaries(dir);
    // Closing the descriptor released the lock, so number 4 goes now, and with no single target
    // given the leftover of Anderes.qv1 goes too. The file with the test's own pid stays, as that
    // process is running.
    EXPECT_EQ(Names(), Sorted({"Haus.qv1", "Haus.qv1." + lebt + ".3.tmp", "Haus.qv1.tmp"}));
}

}  // namespace
