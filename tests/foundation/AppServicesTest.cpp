/*
 * Exercises the application-wide services through free functions and static members: prompting,
 * the query to the active document, the main and private profiles, and the process values. The
 * tests run on the fixture's temporary program folder, with its scripted prompter installed unless
 * a test puts another on top. Guards and run objects are scoped with blocks, so both the state
 * inside a scope and the state that returns after it are checked. The run tests change the
 * document or the profile underneath a run and tell from the answers, or from counted calls,
 * whether a value was fetched again.
 */
#include "FoundationTestEnv.h"

#include "foundation/app/HeadlessPrompter.h"
#include "foundation/values/WDouble.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace kestrel::test {
namespace {

const std::string kTransfer = (std::filesystem::path(KESTREL_FIXTURES) / "foundation" / "transfer.ini").string();

class AppServicesTest : public FoundationTest {};

// --- Prompter -----------------------------------------------------------------

TEST_F(AppServicesTest, HeadlessPrompterLogsAndTakesTheDefaultButton) {
    std::ostringstream log;
    HeadlessPrompter headless(log);
    // The guard is declared after the stream and the prompter it relies on, so it is destroyed
    // first and the installed prompter never outlives its object.
    ScopedPrompter guard(headless);
    EXPECT_EQ(MessageBox("Eingabe fehlerhaft.\nBitte prüfen.", MsgButtons::Ok, MsgIcon::Error, "Kestrel"),
              MsgAnswer::Ok);
    PromptRequest question;
    question.text = "Speichern?";
    question.buttons = MsgButtons::YesNoCancel;
    // The default button counts from zero: of Yes, No and Cancel, index 1 is No.
    question.defaultButton = 1;
    EXPECT_EQ(Prompt(question), MsgAnswer::No);
    question.defaultButton = 7;  // out of range: the first button
    EXPECT_EQ(Prompt(question), MsgAnswer::Yes);
    MessageBeep();
    // A request leaves one line with title, text and chosen answer. The newline inside the first
    // text becomes " | ", a request whose title was not set appears under "Meldung", and the beep
    // adds no line.
    EXPECT_EQ(log.str(),
              "[Kestrel] Eingabe fehlerhaft. | Bitte prüfen. -> OK\n"
              "[Meldung] Speichern? -> Nein\n"
              "[Meldung] Speichern? -> Ja\n");
}

TEST_F(AppServicesTest, ScriptedPrompterAnswersInOrderThenTakesDefaults) {
    prompter.Answer(MsgAnswer::No);
    prompter.Answer(MsgAnswer::Retry);
    EXPECT_EQ(MessageBox(186, MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(MessageBox("nochmal?", MsgButtons::RetryCancel), MsgAnswer::Retry);
    // Both queued answers are used up by now, so the prompter falls back to the default button,
    // here OK.
    EXPECT_EQ(MessageBox("und jetzt?", MsgButtons::OkCancel), MsgAnswer::Ok);
    ASSERT_EQ(prompter.Requests().size(), 3u);
    // A message asked for by id is recorded with the text found in the string table as well as the
    // id; a text passed directly is recorded with id 0.
    EXPECT_EQ(prompter.Requests()[0].text, "Eingabe fehlerhaft oder unvollständig.");
    EXPECT_EQ(prompter.Requests()[0].textId, 186u);
    EXPECT_EQ(prompter.Requests()[1].textId, 0u);
    EXPECT_EQ(prompter.PendingAnswers(), 0u);
}

TEST_F(AppServicesTest, ScopedPrompterRestoresThePreviousOne) {
    ScriptedPrompter inner;
    {
        ScopedPrompter guard(inner);
        MessageBox("innen");
    }
    // The inner guard has ended, so this goes to the fixture's prompter again and neither recorder
    // sees the other's message.
    MessageBox("aussen");
    EXPECT_EQ(inner.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests().size(), 1u);
}

// --- Keyed document query -------------------------------------------------------

class FakeDocument : public IDocumentQuery {
public:
    // Records the call first, so unknown keys are logged too although they answer 0. The mode is
    // returned as a plain number, the distance as the address of a member, which the caller may
    // write through while this object lives. For the gap temperature the direction is reversed: b
    // carries the address of a double to read, and a picks the slot.
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) override {
        calls.push_back({key, a, b});
        switch (key) {
        case DocKey::kOccupancyMode: return multiple;
        case DocKey::kMaxDistance: return reinterpret_cast<std::intptr_t>(&maxDistance);
        case DocKey::kStoreGapAirTemperature:
            // Every value of a other than 1 lands in slot 0, so the index stays within the two
            // elements.
            gapAir[a == 1 ? 1 : 0] = *reinterpret_cast<const double*>(b);
            return 0;
        default: return 0;
        }
    }
    struct Call {
        int key;
        std::intptr_t a, b;
    };
    std::vector<Call> calls;
    int multiple = 1;
    double maxDistance = 0.3;
    double gapAir[2] = {0, 0};
};

TEST_F(AppServicesTest, QueryAnswersZeroWithoutADocument) {
    EXPECT_EQ(CKestrelApp::GetDocumentQuery(), nullptr);
    // With no document registered the numeric answer is 0, and the pointer form of the query gives
    // null, so callers must test the pointer before they read through it.
    EXPECT_EQ(CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode), 0);
    EXPECT_EQ(CKestrelApp::QueryActiveDocumentPtr<double>(DocKey::kMaxDistance), nullptr);
}

TEST_F(AppServicesTest, RegisteredDocumentAnswersWithFullPointers) {
    FakeDocument doc;
    {
        ScopedDocumentQuery guard(doc);
        EXPECT_EQ(CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode), 1);
        double* maxDistance = CKestrelApp::QueryActiveDocumentPtr<double>(DocKey::kMaxDistance);
        ASSERT_EQ(maxDistance, &doc.maxDistance);  // a 64-bit pointer comes back whole
        *maxDistance = 0.4;
        const double t = 85.5;
        CKestrelApp::QueryActiveDocument(DocKey::kStoreGapAirTemperature, 1, reinterpret_cast<std::intptr_t>(&t));
        EXPECT_EQ(doc.gapAir[1], 85.5);
        // 1 << 40 does not fit in 32 bits, so an argument narrowed to int anywhere on the way
        // would arrive changed; the negative value checks the sign as well. The shift itself needs
        // a 64-bit intptr_t. Key 99 is not handled by the fake, but the call is still recorded.
        const std::intptr_t big = std::intptr_t{1} << 40;
        CKestrelApp::QueryActiveDocument(99, big, -big);
        EXPECT_EQ(doc.calls.back().a, big);
        EXPECT_EQ(doc.calls.back().b, -big);
    }
    // The write through the returned pointer changed the document's own member, not a copy, so it
    // is still there after the guard has ended.
    EXPECT_EQ(doc.maxDistance, 0.4);
    EXPECT_EQ(CKestrelApp::GetDocumentQuery(), nullptr);
}

// A run asks the document for its occupancy mode once and keeps it; an inner
// run asks anew, and after the run every ask goes to the document again.
TEST_F(AppServicesTest, ARunAsksForTheOccupancyModeOnce) {
    FakeDocument doc;
    ScopedDocumentQuery guard(doc);
    // Counts only the queries for the occupancy mode, out of all calls recorded so far.
    const auto fragen = [&] {
        return std::count_if(doc.calls.begin(), doc.calls.end(),
                             [](const FakeDocument::Call& c) { return c.key == DocKey::kOccupancyMode; });
    };
    doc.multiple = 0;
    EXPECT_FALSE(CBelegungsLauf::Mehrfachbelegung());
    {
        const CBelegungsLauf lauf;
        // The mode changes after the run object exists, yet the run still answers with the old 0.
        // The value is therefore taken when the run is constructed, not at the first ask inside
        // it.
        doc.multiple = 1;
        EXPECT_FALSE(CBelegungsLauf::Mehrfachbelegung());
        EXPECT_FALSE(CBelegungsLauf::Mehrfachbelegung());
        // One query came from the ask before the run and one from the run itself; the two asks
        // inside added none.
        EXPECT_EQ(fragen(), 2);
        {
            const CBelegungsLauf innen;
            EXPECT_TRUE(CBelegungsLauf::Mehrfachbelegung());
        }
        // When the inner run ends, the outer run's kept value 0 is in force again without a new
        // query, so the count stays at 3.
        EXPECT_FALSE(CBelegungsLauf::Mehrfachbelegung());
        EXPECT_EQ(fragen(), 3);
    }
    EXPECT_TRUE(CBelegungsLauf::Mehrfachbelegung()) << "the document's mode again after the run";
    doc.multiple = 0;
    EXPECT_FALSE(CBelegungsLauf::Mehrfachbelegung());
    // The two asks after the run each reached the document: 3 + 2 = 5.
    EXPECT_EQ(fragen(), 5);
}

// --- Profiles -------------------------------------------------------------------

TEST_F(AppServicesTest, MainProfileReadAndWrite) {
    EXPECT_EQ(CKestrelApp::GetMainProfile(), dir() / "BRX6130K.INI");
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "Sprache", "keine"), "keine");
    EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "UndoSize", 4), 4);
    EXPECT_TRUE(CKestrelApp::WriteProfileString("Global", "Sprache", "GB"));
    EXPECT_TRUE(CKestrelApp::WriteProfileInt("Global", "UndoSize", 12));
    // Section and key are matched without regard to case, so "global" and "SPRACHE" find the entry
    // written above.
    EXPECT_EQ(CKestrelApp::GetProfileString("global", "SPRACHE"), "GB");
    EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "UndoSize", 0), 12);
    // Writing nullopt removes the entry, which is why the next read gives its own default again.
    EXPECT_TRUE(CKestrelApp::WriteProfileString("Global", "Sprache", std::nullopt));
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "Sprache", "weg"), "weg");
    // A value with a newline is refused, since in the file it would end the entry and begin a line
    // of its own.
    EXPECT_FALSE(CKestrelApp::WriteProfileString("Global", "Zeile", "mit\nUmbruch"));
}

// Inside a run each entry is read once; a write through the application is
// read back; after the run the file counts again.
TEST_F(AppServicesTest, ARunReadsEachEntryOnce) {
    const auto profil = (dir() / "BRX6130K.INI").string();
    WriteFile(profil, "[Global]\nMaxDistance=.3\n");
    {
        const CProfilLauf lauf;
        EXPECT_EQ(CKestrelApp::GetProfileString("Global", "MaxDistance", "1"), ".3");
        EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "UndoSize", 4), 4);
        // WriteFile also drops the cached files, so the old answers that follow are held by the
        // run. That goes for the entry that was found, .3, and for the one that was missing and
        // gave its default 4.
        WriteFile(profil, "[Global]\nMaxDistance=.75\nUndoSize=9\n");
        EXPECT_EQ(CKestrelApp::GetProfileString("Global", "MaxDistance", "1"), ".3");
        EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "UndoSize", 4), 4);
        EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "Statistik", 0), 0) << "a new entry: the file as first read";
        // A write through the application ends the validity of what the run has kept: UndoSize,
        // answered with 4 until now, comes back as the 9 that was put into the file in between.
        ASSERT_TRUE(CKestrelApp::WriteProfileInt("Global", "Statistik", 1));
        EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "Statistik", 0), 1);
        EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "UndoSize", 4), 9) << "the write read the file anew";
    }
    WriteFile(profil, "[Global]\nMaxDistance=2\n");
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "MaxDistance", "1"), "2");
}

// A run takes over what the run before read only while the profile is the
// same file with the same contents.
TEST_F(AppServicesTest, ARunAfterAChangedProfileReadsItAnew) {
    const auto profil = (dir() / "BRX6130K.INI").string();
    // Opens a run for a single read, so each call shows what a new run takes over from the run
    // before.
    const auto lies = [] {
        const CProfilLauf lauf;
        return CKestrelApp::GetProfileString("Global", "MaxDistance", "1");
    };
    WriteFile(profil, "[Global]\nMaxDistance=.3\n");
    EXPECT_EQ(lies(), ".3");
    EXPECT_EQ(lies(), ".3");
    // Since .3 and .4 have the same length, a comparison of file sizes alone would let the next
    // run keep the old value.
    WriteFile(profil, "[Global]\nMaxDistance=.4\n");  // the same size
    EXPECT_EQ(lies(), ".4");
    ASSERT_TRUE(CKestrelApp::WriteProfileString("Global", "MaxDistance", ".5"));
    EXPECT_EQ(lies(), ".5");
    const auto anderes = (dir() / "ANDERES.INI").string();
    WriteFile(anderes, "[Global]\nMaxDistance=.6\n");
    CKestrelApp::SetMainProfile(anderes);
    EXPECT_EQ(lies(), ".6");
    // The file is removed directly, not through WriteFile, so no cache is dropped here and the new
    // run has to notice by itself that the profile is gone.
    std::filesystem::remove(anderes);
    EXPECT_EQ(lies(), "1") << "a profile that is gone gives the defaults";
}

TEST_F(AppServicesTest, DefaultMainProfileLivesInTheProgramFolder) {
    // Drops the path set by the fixture. The default is then built from the program folder, which
    // the fixture has pointed at the temporary directory.
    CKestrelApp::ResetMainProfile();
    EXPECT_EQ(CKestrelApp::GetMainProfile(), dir() / "BRX6130K.INI");
}

TEST_F(AppServicesTest, PrivateProfileReaders) {
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("Abgasanlage", "Hoehe", kTransfer, 0.0), 12.75);
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("Abgasanlage", "Temperatur", kTransfer, 0.0), 160.5);
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("Abgasanlage", "Fehlt", kTransfer, 0.3), 0.3);
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileInt("Abgasanlage", "Anzahl", kTransfer, 0), 3);
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileInt("Abgasanlage", "Fehlt", kTransfer, -1), -1);
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("Abgasanlage", "Name", "", kTransfer), "Kessel Nord");
    // An entry that exists but has no value gives an empty text; the default is used when the
    // entry or the whole file is missing.
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("Abgasanlage", "Leer", "vorgabe", kTransfer), "");
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("Abgasanlage", "Name", "x", "fehlt.ini"), "x");

    const auto longFile = (dir() / "lang.ini").string();
    WriteFile(longFile, "[S]\nK=" + std::string(1500, 'a') + "\n");
    // Long values are cut: of the 1500 characters written, 1022 come back.
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("S", "K", "", longFile).size(), 1022u);
}

// --- Process-wide values -----------------------------------------------------------

TEST_F(AppServicesTest, ProcessValuesStartValues) {
    EXPECT_EQ(FileVersion(), kCurrentFileVersion);
    EXPECT_EQ(kCurrentFileVersion, 118);
    EXPECT_EQ(CalculatedFlag(), 0);
    EXPECT_EQ(InputLimitMode(), kInputLimitStandard);
    EXPECT_EQ(RestrictiveCalcFlag(), 0);
    EXPECT_FALSE(EN13384A3());
    EXPECT_FALSE(ProgramFolderMode());
    EXPECT_EQ(DecimalSeparator(), ".");
    SetDecimalSeparator(",");
    EXPECT_EQ(DecimalSeparatorChar(), ',');
    // In UTF-8 this sign takes two bytes and cannot be returned as one char.
    SetDecimalSeparator("٫");  // not one ASCII character: numbers keep the point
    EXPECT_EQ(DecimalSeparatorChar(), '.');
    SetDecimalSeparator("");
    EXPECT_EQ(DecimalSeparator(), ".");
    // The sign itself depends on the machine's locale, so only its length is checked.
    const std::string system = SystemDecimalSeparator();
    EXPECT_EQ(system.size(), 1u);
}

}  // namespace
}  // namespace kestrel::test
