// The recovery file across a killed instance, and the calculation transfer
// file of the BERECHNUNG start mode.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/TransferDatei.h"
#include "tests/app/start/StartFakes.h"

#include "app/doc/Lebenslauf.h"
#include "app/doc/Wiederherstellung.h"
#include "app/modus/StartModi.h"
#include "app/start/StartValues.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "platform/dbase/DbTable.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Binary mode and stream-buffer iterators keep every byte, whitespace included, so the result can
// go straight into a loading archive. A path that cannot be opened gives an empty vector, not an
// error.
std::vector<std::uint8_t> lese(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned modus(const fs::path& path) {
    // Zeroed first, so a path that does not exist reads as mode 0 and fails a comparison with 0700
    // or 0600.
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file-type bits, so that folders and files can both be compared with a
    // plain octal mode.
    return st.st_mode & 0777;
}

// Steers CWiederherstellung::Ordner() below dir() through environment variables and puts the
// environment back afterwards, so that snapshots in the user's own state folder play no part in
// the tests.
class Wiederherstellung : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        // Only variables that were set are remembered. Absence from the map is what tells TearDown
        // to unset a name instead of restoring it as an empty string.
        for (const char* name : kOrte)
            if (const char* old = std::getenv(name)) m_alt[name] = old;
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
        ::setenv("XDG_STATE_HOME", (dir() / "run").c_str(), 1);
        fs::create_directories(dir() / "run");
        // Replaces whatever the umask left, so the base folder has mode 0700 in every environment
        // the tests run in.
        fs::permissions(dir() / "run", fs::perms::owner_all);
    }
    void TearDown() override {
        // A test may have registered an instance that lives on its own stack. The registration is
        // dropped here, also after an ASSERT has left the test early, so that it does not carry
        // over into the next test.
        CWiederherstellung::SetAktiv(nullptr);
        // The start modes are global. A transfer file that no document has used up would otherwise
        // be loaded by the next test's first new document.
        GetStartModi() = {};
        for (const char* name : kOrte) {
            if (const auto it = m_alt.find(name); it != m_alt.end()) ::setenv(name, it->second.c_str(), 1);
            else ::unsetenv(name);
        }
        AnlageTest::TearDown();
    }
    // A document to snapshot: the shipped example, not calculated.
    static std::unique_ptr<CKestrelDoc> Beispiel() {
        auto doc = std::make_unique<CKestrelDoc>();
        auto ar = archive::CArchive::ForLoading(
            lese(fs::path(KESTREL_SOURCE_DIR) / "data" / "examples" / kBeispielMehrfach), kBeispielMehrfach);
        doc->Serialize(ar);
        // Schreibe refuses a document marked as calculated, so the mark is cleared whatever the
        // example file carries.
        doc->m_nBerechnet = 0;
        return doc;
    }

    // The text ids in the order the prompts came: back() is the latest message, and an empty
    // result means that none was shown.
    std::vector<unsigned> Meldungen() const {
        std::vector<unsigned> ids;
        for (const PromptRequest& r : prompter.Requests()) ids.push_back(r.textId);
        return ids;
    }

    // SetUp and TearDown both walk this list, so a variable that a new test changes has to be
    // entered here or its value leaks into later tests.
    static constexpr const char* kOrte[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CACHE_HOME", "HOME"};

private:
    std::map<std::string, std::string> m_alt;
};

// The crashed instance is a real child process, because the outcome depends on whether the
// snapshot's writer is alive: the same file is withheld while the child runs and handed over once
// it has been killed.
TEST_F(Wiederherstellung, NachEinemAbsturzLaedtDerNaechsteStart) {
    const std::optional<fs::path> folder = CWiederherstellung::Ordner();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, dir() / "run" / "kestrel");
    EXPECT_EQ(modus(*folder), 0700u);

    // The child reports through this pipe. The blocking read in the parent makes sure that the
    // snapshot has been written before anyone looks for it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The instance that crashes: snapshot written, then killed.
        CWiederherstellung instance(*folder);
        auto doc = Beispiel();
        // The result travels as a character because a failed expectation inside the child would
        // not reach the parent's test result.
        const char ok = instance.Schreibe(*doc) ? '1' : '0';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    // Created while the child is still paused, so the first request meets a snapshot whose owner
    // is running.
    CWiederherstellung naechste(*folder);
    // The running instance's file is not offered.
    EXPECT_FALSE(naechste.UebernimmVerwaiste());
    ::kill(child, SIGKILL);
    // The child has to be reaped before the next request: until waitpid returns, a killed process
    // can remain as a zombie whose process id still exists.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The same instance asks again. Nothing but the death of the child has changed since the
    // refusal above.
    const std::optional<fs::path> verwaist = naechste.UebernimmVerwaiste();
    ASSERT_TRUE(verwaist);
    EXPECT_EQ(modus(*verwaist), 0600u);
    // Claimed: a third start does not offer it again.
    CWiederherstellung dritte(*folder);
    EXPECT_FALSE(dritte.UebernimmVerwaiste());

    CKestrelDoc doc;
    doc.LoadRecoveryFile(*verwaist);
    // Occupancy mode, four heat generators and the project number come from different parts of the
    // example, so together they show that the document was read back and not merely opened.
    EXPECT_EQ(doc.m_nBelegungsModus, 1);
    EXPECT_EQ(doc.GetWaermeAnzahl(), 4);
    EXPECT_EQ(doc.m_Projekt.m_Nummer.GetValue(), "2026-002");

    // The normal end removes this instance's files and the claimed ones.
    naechste.Beenden();
    // Both instances still using the folder end before it is examined. The folder itself stays;
    // only its contents go.
    dritte.Beenden();
    EXPECT_TRUE(fs::is_empty(*folder));
    CKestrelDoc leer;
    leer.LoadRecoveryFile(*verwaist);  // gone: nothing happens
    EXPECT_EQ(leer.GetWaermeAnzahl(), 0);
}

// A snapshot of a killed instance: written in a child, which is then killed.
fs::path AbgestuerzterSchnappschuss(const fs::path& folder, const std::string& name) {
    // Returns the folder on success and an empty path on failure, because ASSERT macros cannot be
    // used in a function that returns a value. The caller asserts on the result instead.
    int ready[2];
    if (::pipe(ready) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        CWiederherstellung instance(folder);
        CKestrelDoc doc;
        BaueStandardAnlage(doc);
        // Gives the document a file name without saving it there. The named project file is never
        // created, so the name can come back only through the snapshot.
        doc.SetPathNameOnly(name);
        const char ok = instance.Schreibe(doc) ? '1' : '0';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Both conditions count: a byte must have arrived, and it must report a successful Schreibe.
    const bool written = ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    return written ? folder : fs::path();
}

// A recovered document must carry the project's own path and not that of the snapshot it was
// loaded from, or the next save would go to the wrong file.
TEST_F(Wiederherstellung, DasWiederhergestellteDokumentBehaeltSeinenDateinamen) {
    const fs::path folder = *CWiederherstellung::Ordner();
    // One name with a space and an umlaut, and an empty one for a project that was never saved,
    // which must stay without a name.
    for (const std::string& name : {(dir() / "Projekte" / "Haus Müller.qv1").string(), std::string()}) {
        ASSERT_FALSE(AbgestuerzterSchnappschuss(folder, name).empty());
        CWiederherstellung naechste(folder);
        const std::optional<fs::path> verwaist = naechste.UebernimmVerwaiste();
        ASSERT_TRUE(verwaist);
        CKestrelDoc doc;
        doc.LoadRecoveryFile(*verwaist);
        EXPECT_EQ(doc.GetPathName(), name) << "Speichern writes where the project was";
        EXPECT_EQ(doc.GetWaermeAnzahl(), 1);
        // Clears the claimed snapshot away, so the second round can find only the one it writes
        // itself.
        naechste.Beenden();
    }
}

TEST_F(Wiederherstellung, DerOrdnerUeberstehtAbmeldungUndNeustart) {
    struct Ort {
        const char* name;
        // Applied on top of what the earlier rows left behind; a variable that a row does not name
        // keeps its value. The fourth row therefore still runs with the runtime folder and HOME of
        // the third.
        std::vector<std::pair<const char*, std::string>> umgebung;  // empty value: unset
        fs::path erwartet;
    };
    // The runtime folder really exists, so the third row shows that it is passed over by choice
    // and not because it is missing.
    fs::create_directories(dir() / "run2");
    // A plain file where a folder is expected: no subfolder can be created below it, which forces
    // the step on to the cache folder.
    std::ofstream(dir() / "keinordner") << "";
    const Ort orte[] = {
        {"XDG_STATE_HOME", {{"XDG_STATE_HOME", (dir() / "state").string()}}, dir() / "state" / "kestrel"},
        {"ohne XDG_STATE_HOME das Zuhause",
         {{"XDG_STATE_HOME", ""}, {"HOME", (dir() / "home").string()}},
         dir() / "home" / ".local" / "state" / "kestrel"},
        {"nie der Laufzeitordner",
         {{"XDG_STATE_HOME", ""}, {"XDG_RUNTIME_DIR", (dir() / "run2").string()}, {"HOME", (dir() / "home").string()}},
         dir() / "home" / ".local" / "state" / "kestrel"},
        {"ein Zustandsordner, der keiner sein kann: der Cache",
         {{"XDG_STATE_HOME", (dir() / "keinordner").string()}, {"XDG_CACHE_HOME", (dir() / "cache").string()}},
         dir() / "cache" / "kestrel"},
    };
    for (const Ort& o : orte) {
        for (const auto& [name, wert] : o.umgebung) {
            if (wert.empty()) ::unsetenv(name);
            else ::setenv(name, wert.c_str(), 1);
        }
        // None of the expected folders exists beforehand. Ordner has to create the whole path, and
        // the mode checked below is the one it gave.
        const std::optional<fs::path> folder = CWiederherstellung::Ordner();
        ASSERT_TRUE(folder) << o.name;
        EXPECT_EQ(*folder, o.erwartet) << o.name;
        EXPECT_EQ(modus(*folder), 0700u) << o.name;
    }
}

TEST_F(Wiederherstellung, HalbeSchnappschuesseBeendeterLaeufeGehenBeimStart) {
    const fs::path folder = *CWiederherstellung::Ordner();
    // A child that exits at once and is reaped supplies the process id of a run that has certainly
    // ended.
    const pid_t tot = ::fork();
    if (tot == 0) ::_exit(0);
    int status = 0;
    ::waitpid(tot, &status, 0);
    // The writer's process id stands in the file name: for id 4711 the name ends in ".4711.0.tmp".
    // The two names built here differ in this part in the way that matters, one id finished and
    // the other this test's own.
    const fs::path halb = folder / ("KtrTempCalc-1-2.$$$." + std::to_string(tot) + ".0.tmp");
    const fs::path laeuft = folder / ("KtrTempCalc-3-4.$$$." + std::to_string(::getpid()) + ".1.tmp");
    std::ofstream(halb) << "halb";
    std::ofstream(laeuft) << "halb";
    // Constructing the instance is enough to clear up; no further call is made before the checks.
    CWiederherstellung start(folder);
    EXPECT_FALSE(fs::exists(halb));
    EXPECT_TRUE(fs::exists(laeuft)) << "a running instance's is never removed";
    start.Beenden();
}

// Command 40005 writes the snapshot before it checks the input, and only for
// a document not calculated.
TEST_F(Wiederherstellung, DerBerechnungsbefehlSchreibtVorDerPruefung) {
    CWiederherstellung instance(*CWiederherstellung::Ordner());
    // The command takes no recovery instance as an argument and works with the registered one, so
    // without this line no snapshot would be written.
    CWiederherstellung::SetAktiv(&instance);
    auto doc = Beispiel();
    doc->GetWaermeAt(0)->SetStatus(kStatusFaulty);  // the check stops here
    doc->OnBerechnungDurchfuehren();
    // Still not calculated: the check did stop the command, so the snapshot found next must have
    // been written before it.
    EXPECT_EQ(doc->m_nBerechnet, 0);
    ASSERT_TRUE(fs::exists(instance.Datei()));
    EXPECT_EQ(modus(instance.Datei()), 0600u);
    // Removed first, so that the last check cannot be satisfied or spoiled by the snapshot of the
    // first part.
    fs::remove(instance.Datei());
    doc->m_nBerechnet = 1;
    EXPECT_FALSE(instance.Schreibe(*doc));
    EXPECT_FALSE(fs::exists(instance.Datei()));
    instance.Beenden();
}

// The BERECHNUNG transfer file, as the handing program writes it.
// systemTyp: the handing program's chimney system (0: none given).
void SchreibeTransferdatei(const fs::path& path, int systemTyp = 0) {
    CKestrelDoc quelle;
    BaueStandardAnlage(quelle);
    quelle.GetSchornAt(0)->m_nSystemTyp = systemTyp;
    // Type and manufacturer are the pair by which the database test below finds its record; they
    // have to be changed in both places together.
    quelle.GetWaermeAt(0)->m_Typ.SetValue("Therme 20");
    quelle.GetWaermeAt(0)->m_Hersteller.SetValue("Hersteller A");
    quelle.m_Bemerkung.SetValue("aus der Übergabe");
    quelle.m_Projekt.m_Nummer.SetValue("T-1");
    const std::vector<std::uint8_t> bytes = TransferDatei(quelle);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(Wiederherstellung, TransferdateiNurFuerDasErsteNeueDokument) {
    SchreibeTransferdatei(dir() / "berechnung.dat");
    GetStartModi().berechnungDatei = dir() / "berechnung.dat";
    CKestrelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_Bemerkung.GetValue(), "aus der Übergabe");
    EXPECT_EQ(doc.m_Projekt.m_Nummer.GetValue(), "T-1");
    ASSERT_EQ(doc.GetWaermeAnzahl(), 1);
    EXPECT_EQ(doc.GetWaermeAt(0)->m_Typ.GetValue(), "Therme 20");
    EXPECT_EQ(doc.GetWaermeAt(0)->m_Hersteller.GetValue(), "Hersteller A");
    // Asserted before back() is called, which is undefined on an empty queue.
    ASSERT_FALSE(doc.OwnViewQueue().Pending().empty());
    EXPECT_EQ(doc.OwnViewQueue().Pending().back(),
              (ViewMessage{ViewMessage::Kind::PostCommand, ViewMsg::kCmdBerechnen, 0, 0, 0}));
    // Loading only queues the calculation. No view is attached here, so the test plays its part
    // and runs the command when it is delivered.
    doc.OwnViewQueue().Drain([&](const ViewMessage& m) {
        if (m.kind == ViewMessage::Kind::PostCommand && m.id == ViewMsg::kCmdBerechnen) doc.OnBerechnungDurchfuehren();
    });
    // No heat-generator database here: the match cannot read the table and
    // says so, and the input check stops at the heat generator.
    ASSERT_EQ(Meldungen().size(), 2u);
    EXPECT_EQ(prompter.Requests().front().caption, "CODEBASE FEHLER");
    EXPECT_EQ(Meldungen().back(), 186u);
    EXPECT_EQ(doc.GetWaermeAt(0)->GetStatus(), kStatusFaulty);
    // The other components stay valid, so the stop is due to the heat generator alone.
    EXPECT_EQ(doc.GetVerbAt(0)->GetStatus(), kStatusValid);
    EXPECT_EQ(doc.GetKopf()->GetStatus(), kStatusValid);
    // The mode is used up: the next new document stays empty.
    CKestrelDoc zweites;
    ASSERT_TRUE(zweites.OnNewDocument());
    EXPECT_EQ(zweites.GetWaermeAnzahl(), 0);
}

// With its heat generator in the database the handed-over system is
// calculated to the end: the match fills the heat generator's values.
TEST_F(Wiederherstellung, TransferdateiMitBekannterFeuerstaetteWirdBerechnet) {
    // The program registers its database; so does this test, for the match.
    SetDatenbank(&Db());
    // The destructor unregisters the database on every way out, including the early return of a
    // failed ASSERT, so the global pointer does not outlast this test's database.
    struct Abmelden {
        ~Abmelden() { SetDatenbank(nullptr); }
    } abmelden;
    dbase::DbTable* tabelle = Db().WaermeDB() ? Db().WaermeDB()->Table() : nullptr;
    ASSERT_NE(tabelle, nullptr);
    ASSERT_EQ(tabelle->appendBlank(), dbase::DbStatus::Ok);
    // TW is 150 where the transfer file carries 140. This difference is what lets the check below
    // tell the record's value from the handed-over one.
    const std::pair<const char*, const char*> felder[] = {
        {"HERSTELLER", "Hersteller A"}, {"TYP", "Therme 20"}, {"BRST", "0"},   {"QN", "20"},     {"TW", "150"},
        {"CO2", "9"},   {"ETA", "92"},   {"TLFLAG", "1"},   {"QN_TL", "6"}, {"TW_TL", "100"}, {"CO2_TL", "7.5"},
        {"ETA_TL", "92"}, {"M", "0.0106"}, {"M_TL", "0.0038"}, {"BETA", "1.5"}, {"DHW", "0.13"}};
    for (const auto& [name, wert] : felder) {
        dbase::DbField* feld = tabelle->field(name);
        ASSERT_NE(feld, nullptr) << name;
        ASSERT_EQ(feld->assign(wert), 0) << name;
    }
    // The record is flushed before the document is loaded and searches the table for it.
    ASSERT_EQ(tabelle->flush(), 0);

    SchreibeTransferdatei(dir() / "berechnung.dat", 1);
    GetStartModi().berechnungDatei = dir() / "berechnung.dat";
    CKestrelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.GetWaermeAnzahl(), 1);
    EXPECT_EQ(doc.GetWaermeAt(0)->m_nInDatenbank, 1);
    EXPECT_DOUBLE_EQ(doc.GetWaermeAt(0)->m_dTwVL.GetValue(), 150.0) << "the record's value, not the handed-over 140";
    doc.OwnViewQueue().Drain([&](const ViewMessage& m) {
        if (m.kind == ViewMessage::Kind::PostCommand && m.id == ViewMsg::kCmdBerechnen) doc.OnBerechnungDurchfuehren();
    });
    // No message at all, in contrast to the run without a record, which ends with text 186.
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(doc.m_nBerechnet, 1);
    ASSERT_NE(doc.GetKopf(), nullptr);
    // Index 0 is a valid find, hence the comparison with zero instead of a truth test.
    EXPECT_GE(doc.GetKopf()->GetErgebnisse().FindErgebnis(1), 0) << "the full-load case has its record";
}

// A run of the real start modes for "<BERECHNUNG DATEI=file>".
struct BerechnungsLauf {
    BerechnungsLauf(CDatenbank& db, const fs::path& datei) : app(fenster, modi, db) {
        // EXPECT and not ASSERT: a constructor cannot use the returning form.
        EXPECT_TRUE(modi.ScanTags("<BERECHNUNG DATEI=\"" + datei.string() + "\">", app));
        SetAutoModeFlag(1);
    }
    // The flag is global, so it is cleared when the run ends and later tests start without
    // automatic mode.
    ~BerechnungsLauf() { SetAutoModeFlag(0); }
    // A copy would clear the global flag when destroyed, while the first run was still going on.
    BerechnungsLauf(const BerechnungsLauf&) = delete;
    BerechnungsLauf& operator=(const BerechnungsLauf&) = delete;
    void Neu(CKestrelDoc& doc) { modi.OnNewDocument(app, doc); }

    // Members are constructed in this order, and app is built from fenster and modi, so it has to
    // stay last.
    FakeFenster fenster;
    CStartModi modi;
    CKestrelAppInstance app;
};

// The start modes of the program: "<BERECHNUNG DATEI=...>" fills the first
// new document from the file and calculates it; the next one stays new.
TEST_F(Wiederherstellung, BerechnungImStartmodus) {
    SchreibeTransferdatei(dir() / "berechnung.dat");
    BerechnungsLauf lauf(Db(), dir() / "berechnung.dat");
    CKestrelDoc doc;
    // Goes through the start modes instead of the document's own OnNewDocument. The calculation
    // runs within this call, so no queue is drained afterwards.
    lauf.Neu(doc);
    EXPECT_EQ(doc.m_Projekt.m_Nummer.GetValue(), "T-1");
    ASSERT_EQ(doc.GetWaermeAnzahl(), 1);
    // Calculated at once: without a heat-generator database it stops there.
    EXPECT_EQ(Meldungen().back(), 186u);
    CKestrelDoc zweites;
    lauf.Neu(zweites);
    EXPECT_EQ(zweites.m_Projekt.m_Nummer.GetValue(), "");
}

// Damaged files of either kind give a message; nothing escapes, the new
// document stays as it was.
TEST_F(Wiederherstellung, BeschaedigteDateienMeldenSich) {
    SchreibeTransferdatei(dir() / "ganz.dat");
    std::vector<std::uint8_t> halb = lese(dir() / "ganz.dat");
    // Half of a valid file: the beginning can be read and the data then breaks off, so loading
    // fails after it has started.
    halb.resize(halb.size() / 2);
    std::ofstream(dir() / "halb.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(halb.data()), static_cast<std::streamsize>(halb.size()));
    CKestrelDoc doc;
    EXPECT_NO_THROW(doc.LoadRecoveryFile(dir() / "halb.dat"));
    EXPECT_EQ(doc.GetWaermeAnzahl(), 0);
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().text, "Fehler beim Laden der Berechnung.\nLaden Sie die Berechnung erneut.");

    // The same truncated file now goes through the start mode, whose message names the file,
    // unlike the recovery message above.
    BerechnungsLauf lauf(Db(), dir() / "halb.dat");
    CKestrelDoc neu;
    EXPECT_NO_THROW(lauf.Neu(neu));
    EXPECT_NE(prompter.Requests().back().text.find("halb.dat kann nicht geöffnet werden"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::test
