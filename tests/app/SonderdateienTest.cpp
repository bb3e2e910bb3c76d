// Files named by a caller that are no regular files: the job's input and
// output, the transfer file and the project are refused within a second,
// without reading them, with the cause said, and nothing is created.

#include "tests/app/modus/ModusTestEnv.h"

#include "platform/archive/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <set>
#include <thread>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// One thing that is no ordinary file. mache gets the test's directory, creates the entry there if
// one is needed and returns the path handed to the reader; ursache is looked for as a substring of
// the message.
struct Sonderdatei {
    const char* name;
    fs::path (*mache)(const fs::path& dir);
    const char* ursache;  // part of the message
};

const Sonderdatei kOrdner{"Ordner",
                          [](const fs::path& dir) {
                              fs::create_directory(dir / "ordner.qv1");
                              return dir / "ordner.qv1";
                          },
                          "Ordner"};
// Nothing holds the other end of this pipe, so a plain blocking open of it would wait without end.
const Sonderdatei kFifo{"Fifo",
                        [](const fs::path& dir) {
                            ::mkfifo((dir / "pipe.qv1").c_str(), 0600);
                            return dir / "pipe.qv1";
                        },
                        "keine gewöhnliche Datei"};
// The device exists already, so nothing is made and the directory goes unused.
const Sonderdatei kNull{"DevNull", [](const fs::path&) { return fs::path("/dev/null"); }, "keine gewöhnliche Datei"};
// Reading here never reaches an end of file, so a reader that first loads everything would not
// come back.
const Sonderdatei kZero{"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); }, "keine gewöhnliche Datei"};
// Sparse: longer than any project or input can be, without taking the disk.
const Sonderdatei kUeberlang{"Ueberlang",
                             [](const fs::path& dir) {
                                 const fs::path p = dir / "lang.qv1";
                                 // resize_file needs an existing file, hence the empty one first;
                                 // the new size is one byte past the limit.
                                 Schreibe(p, "");
                                 fs::resize_file(p, archive::CArchive::kMaxFileBytes + 1);
                                 return p;
                             },
                             "zu groß"};

class SonderdateiTest : public ModusTest {
public:
    std::string Meldungen() const {
        std::string all;
        for (const auto& r : prompter.Requests()) all += r.text + "\n";
        return all;
    }
    int Starte(std::string_view befehlszeile) { return ModusTest::Starte(befehlszeile); }
    std::unique_ptr<CKestrelDoc>& Doc() { return doc; }
    fs::path dir() const { return ModusTest::dir(); }
};

// One way for a path to enter the program. lies returns the text in which the test looks for the
// cause, whether it came through the prompter or an exception.
struct Leser {
    const char* name;
    // Runs the reader on the file; the text of its message.
    std::string (*lies)(SonderdateiTest& test, const fs::path& datei);
    // Null means that the file's own ursache is expected instead.
    const char* keineDatei = nullptr;  // its own words for what is no regular file
};

const Leser kEingabe{"HarkemoEingabe", [](SonderdateiTest& s, const fs::path& datei) {
                         EXPECT_NE(s.Starte("\"<HARKEMO IN=\"" + datei.string() + "\" OUT=\"" +
                                            (s.dir() / "job.OUT").string() + "\">\""),
                                   0);
                         return s.Meldungen();
                     }};
// Faulty input, so that the run writes its warnings into OUT.
const Leser kAusgabe{"HarkemoAusgabe", [](SonderdateiTest& s, const fs::path& datei) {
                         // Written during the run, after the directory was listed, which is why
                         // the test leaves job.IN out of its comparison.
                         Schreibe(s.dir() / "job.IN", "1\tORT_HOEHE\t300\r\n");
                         EXPECT_NE(s.Starte("\"<HARKEMO IN=\"" + (s.dir() / "job.IN").string() + "\" OUT=\"" +
                                            datei.string() + "\">\""),
                                   0);
                         return s.Meldungen();
                     }};
const Leser kUebergabe{"Uebergabedatei", [](SonderdateiTest& s, const fs::path& datei) {
                           s.Doc() = std::make_unique<CKestrelDoc>();
                           try {
                               s.Doc()->LoadTransferFile(datei);
                           } catch (const archive::ArchiveError& e) {
                               return std::string(e.what());
                           }
                           // Reached only if nothing was thrown; the word contains none of the
                           // causes, so the case then fails.
                           return std::string("gelesen");
                       }};
const Leser kProjekt{"Projekt", [](SonderdateiTest& s, const fs::path& datei) {
                         s.Doc() = std::make_unique<CKestrelDoc>();
                         EXPECT_FALSE(s.Doc()->OnOpenDocument(datei));
                         return s.Meldungen();
                     },
                     "keine Projektdatei"};

struct Fall {
    Leser leser;
    Sonderdatei datei;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.leser.name << "/" << f.datei.name; }

class SonderdateiFall : public SonderdateiTest, public ::testing::WithParamInterface<Fall> {};

// Names only, not recursive: a changed content or size does not show here.
std::set<fs::path> Inhalt(const fs::path& dir) {
    std::set<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
}

TEST_P(SonderdateiFall, AbgewiesenInnerhalbEinerSekundeOhneEtwasAnzulegen) {
    const Fall& f = GetParam();
    const fs::path datei = f.datei.mache(dir());
    // Listed after mache, so that the special file itself counts as present before the run.
    const auto vorher = Inhalt(dir());
    prompter.Clear();
    const auto beginn = std::chrono::steady_clock::now();
    // On a thread of its own, so that a blocked reader is reported instead of hanging the test
    // here. The lambda refers to locals, so lauf has to finish before they go.
    auto lauf = std::async(std::launch::async, [&] { return f.leser.lies(*this, datei); });
    if (lauf.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader waits on " << datei;
        // One blocked on the FIFO gets the other end for a while, then its end.
        ::signal(SIGPIPE, SIG_IGN);
        do {
            // Opening a FIFO for both reading and writing does not wait for a partner on Linux,
            // and it releases a reader or writer stuck in open. Closing it again gives a reader
            // its end of file. Repeated, since the reader may open the path more than once.
            const int fd = ::open(datei.c_str(), O_RDWR | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fd >= 0) ::close(fd);
        } while (lauf.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    }
    const std::string meldung = lauf.get();
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(1));
    // The project reader has its own words for all but the overlong file: Projekt with Fifo
    // expects "keine Projektdatei", Projekt with Ueberlang expects "zu groß".
    const bool eigeneWorte = f.leser.keineDatei && std::string_view(f.datei.name) != kUeberlang.name;
    EXPECT_NE(meldung.find(eigeneWorte ? f.leser.keineDatei : f.datei.ursache), std::string::npos) << meldung;
    auto nachher = Inhalt(dir());
    nachher.erase("job.IN");
    auto erwartet = vorher;
    erwartet.erase("job.IN");
    EXPECT_EQ(nachher, erwartet) << "nothing created, nothing removed";
    // Also covers the devices, which lie outside the listed directory; symlink_status looks at the
    // entry itself without opening it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(datei)));
}

// Four readers times five files less the one excluded pair gives 19 cases. Names are compared as
// string_view, by their text and not by pointer.
std::vector<Fall> Faelle() {
    std::vector<Fall> out;
    for (const Leser& l : {kEingabe, kAusgabe, kUebergabe, kProjekt})
        for (const Sonderdatei& d : {kOrdner, kFifo, kNull, kZero, kUeberlang})
            if (std::string_view(l.name) != kAusgabe.name || std::string_view(d.name) != kUeberlang.name)
                out.push_back({l, d});  // a long OUT is simply replaced
    return out;
}

// Test names allow only letters, digits and underscores, so the parts are joined as in
// "Projekt_Fifo", not with the slash PrintTo uses.
INSTANTIATE_TEST_SUITE_P(LeserUndDateien, SonderdateiFall, ::testing::ValuesIn(Faelle()), [](const auto& p) {
    return std::string(p.param.leser.name) + "_" + p.param.datei.name;
});

}  // namespace
}  // namespace kestrel::test
