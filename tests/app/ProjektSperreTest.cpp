// Two copies of the program and one project: the second is told, and may
// open it for reading only; the lock of a copy that crashed or closed is
// simply taken.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"

#include "app/doc/ProjektSperre.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

class ProjektSperreTest : public AnlageTest {
public:
    fs::path Projekt() const { return dir() / "Haus.qv1"; }
    // A copy of the program in another process that holds the project's
    // lock; killed (crashed) at once when it should not stay.
    void AndererProzess(bool bleibt) {
        int bereit[2];
        ASSERT_EQ(::pipe(bereit), 0);
        m_kind = ::fork();
        ASSERT_GE(m_kind, 0);
        if (m_kind == 0) {
            auto sperre = CProjektSperre::Nimm(Projekt());
            const char c = sperre.sperre ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(bereit[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(bereit[0], &c, 1), 1);
        ASSERT_EQ(c, '1');
        ::close(bereit[0]);
        ::close(bereit[1]);
        if (!bleibt) Beende();
    }
    void Beende() {
        if (m_kind <= 0) return;
        ::kill(m_kind, SIGKILL);
        int status = 0;
        ::waitpid(m_kind, &status, 0);
        m_kind = -1;
    }
    std::unique_ptr<CKestrelDoc> erster;

protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        CKestrelDoc doc;
        BaueStandardAnlage(doc);
        SchreibeProjekt(doc, Projekt());
    }
    void TearDown() override {
        Beende();
        erster.reset();
        AnlageTest::TearDown();
    }

private:
    pid_t m_kind = -1;
};

struct Fall {
    const char* name;
    void (*ersteKopie)(ProjektSperreTest& t);
    bool gefragt;        // the second copy is told
    MsgAnswer antwort;   // and answers
    bool geoeffnet;
    bool nurLesen;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

void OffenHier(ProjektSperreTest& t) {
    t.erster = std::make_unique<CKestrelDoc>();
    ASSERT_TRUE(t.erster->OnOpenDocument(t.Projekt()));
    EXPECT_FALSE(t.erster->IsNurLesen());
}

const Fall kFaelle[] = {
    {"AnderesProgrammNein", [](ProjektSperreTest& t) { t.AndererProzess(true); }, true, MsgAnswer::No, false, false},
    {"AnderesProgrammJa", [](ProjektSperreTest& t) { t.AndererProzess(true); }, true, MsgAnswer::Yes, true, true},
    // the same project twice in this program is no second copy
    {"DiesesProgramm", OffenHier, false, MsgAnswer::Yes, true, false},
    {"AbgestuerzteKopie", [](ProjektSperreTest& t) { t.AndererProzess(false); }, false, MsgAnswer::Yes, true, false},
    {"GeschlosseneKopie",
     [](ProjektSperreTest& t) {
         OffenHier(t);
         t.erster.reset();
     },
     false, MsgAnswer::Yes, true, false},
};

class ProjektSperreFall : public ProjektSperreTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(ProjektSperreFall, DieZweiteKopieWirdGefragtUndSpeichertNieDarueber) {
    const Fall& f = GetParam();
    f.ersteKopie(*this);
    const std::string vorher = ReadFile(Projekt());
    prompter.Clear();
    prompter.Answer(f.antwort);
    CKestrelDoc zweite;
    EXPECT_EQ(zweite.OnOpenDocument(Projekt()), f.geoeffnet);
    ASSERT_EQ(prompter.Requests().size(), f.gefragt ? 1u : 0u);
    if (f.gefragt) {
        EXPECT_NE(prompter.Requests()[0].text.find("in einem anderen Programm geöffnet ("), std::string::npos);
    }
    if (!f.geoeffnet) return;
    EXPECT_EQ(zweite.IsNurLesen(), f.nurLesen);
    zweite.m_Projekt.m_Nummer.SetValue("von der zweiten Kopie");
    prompter.Clear();
    EXPECT_EQ(zweite.DoSave(Projekt()), !f.nurLesen);
    if (f.nurLesen) {
        EXPECT_EQ(ReadFile(Projekt()), vorher) << "the other copy's project stays as it is";
        ASSERT_EQ(prompter.Requests().size(), 1u);
        // Under a name of its own it is saved, and from then on it is that project's.
        EXPECT_TRUE(zweite.DoSave(dir() / "Kopie.qv1"));
        EXPECT_FALSE(zweite.IsNurLesen());
        EXPECT_TRUE(fs::exists(CProjektSperre::Datei(dir() / "Kopie.qv1")));
    }
}

INSTANTIATE_TEST_SUITE_P(Kopien, ProjektSperreFall, ::testing::ValuesIn(kFaelle),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProjektSperreTest, DieSperreNenntIhrenInhaberUndGehtMitDemDokument) {
    {
        CKestrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Projekt()));
        const std::string inhalt = ReadFile(CProjektSperre::Datei(Projekt()));
        EXPECT_NE(inhalt.find("@"), std::string::npos) << inhalt;
        EXPECT_NE(inhalt.find("Prozess " + std::to_string(::getpid())), std::string::npos) << inhalt;
        // Saving under another name moves the lock with the project.
        ASSERT_TRUE(doc.DoSave(dir() / "Neu.qv1"));
        EXPECT_FALSE(fs::exists(CProjektSperre::Datei(Projekt())));
        EXPECT_TRUE(fs::exists(CProjektSperre::Datei(dir() / "Neu.qv1")));
    }
    EXPECT_FALSE(fs::exists(CProjektSperre::Datei(dir() / "Neu.qv1")));

    // Open twice in this program: the lock stays while either is open.
    auto erstes = std::make_unique<CKestrelDoc>();
    CKestrelDoc zweites;
    ASSERT_TRUE(erstes->OnOpenDocument(Projekt()));
    ASSERT_TRUE(zweites.OnOpenDocument(Projekt()));
    erstes.reset();
    ASSERT_TRUE(fs::exists(CProjektSperre::Datei(Projekt())));
    EXPECT_TRUE(CProjektSperre::Nimm(Projekt()).vonAnderem) << "still held for this program";
}

}  // namespace
}  // namespace kestrel::test
