// The project file, the document's open/save/close paths, the companion
// file and the tag description, on the shipped example projects.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"

#include "app/doc/Lebenslauf.h"
#include "app/projekt/ProjektSeite.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result and no error, so a test that depends on the
// content has to check for that itself. The stream buffer iterators take every byte, blanks and
// line ends included.
Bytes lese(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary and closes at the end of the statement, so the file is complete when
// the next line opens it. An existing file is cut to nothing first; the folder has to exist.
void schreibe(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
fs::path beispiel(const char* name) { return fs::path(KESTREL_SOURCE_DIR) / "data" / "examples" / name; }

// The name is more than a label: members decide by its extension whether they are stored, so
// loading has to use the same kind of name. Nothing is written to disk.
Bytes speichere(CKestrelDoc& doc, const std::string& name = "Anlage.qv1") {
    auto ar = archive::CArchive::ForStoring(name);
    doc.Serialize(ar);
    return ar.TakeBytes();
}
// This goes straight to Serialize and so bypasses OnOpenDocument with its messages. Reaching the
// end of the archive shows that reading took exactly the bytes that were written; one member too
// few or too many would leave a rest or run out.
std::unique_ptr<CKestrelDoc> lade(const Bytes& bytes, const std::string& name = "Anlage.qv1") {
    auto doc = std::make_unique<CKestrelDoc>();
    auto ar = archive::CArchive::ForLoading(bytes, name);
    doc->Serialize(ar);
    EXPECT_TRUE(ar.AtEnd()) << name;
    return doc;
}
// The file starts with its version as a four-byte integer, which is overwritten in the machine's
// own byte order. The bytes come in by value, so the caller's copy keeps its version. At least
// four bytes are needed.
Bytes mitVersion(Bytes bytes, std::int32_t version) {
    std::memcpy(bytes.data(), &version, sizeof version);
    return bytes;
}

class ProjektDatei : public AnlageTest {
protected:
    // These settings belong to the process and outlive the test. The file dialog and the data
    // library that tests register are local variables of the test body and already gone at this
    // point, so the pointers to them must not stay behind.
    void TearDown() override {
        SetDateiWahl(nullptr);
        GetStartModi() = {};
        SetLadeMeldung(true);
        AnlageTest::TearDown();
    }
    // Prompts put together as free text carry the id 0, so only LetzteMeldung tells those apart.
    std::vector<unsigned> Meldungen() const {
        std::vector<unsigned> ids;
        for (const PromptRequest& r : prompter.Requests()) ids.push_back(r.textId);
        return ids;
    }
    std::string LetzteMeldung() const { return prompter.Requests().empty() ? "" : prompter.Requests().back().text; }
};

// The stored examples are compared byte for byte with freshly written ones, so any change to the
// file format or to the example projects shows up here until the examples are written anew.
TEST_F(ProjektDatei, BeispieleSindWasDasProgrammSchreibt) {
    fs::create_directories(dir() / "neu");
    SchreibeBeispiele(dir() / "neu");
    for (const char* name : {kBeispielEinfach, kBeispielMehrfach})
        EXPECT_TRUE(lese(dir() / "neu" / name) == lese(beispiel(name)))
            << name << " differs from what the program writes now: build the target beispiele";
}

TEST_F(ProjektDatei, SpeichernLesenSpeichernGibtDieselbenBytes) {
    for (const char* name : {kBeispielEinfach, kBeispielMehrfach}) {
        const Bytes original = lese(beispiel(name));
        ASSERT_FALSE(original.empty()) << name;
        // The file carries the application's calculation and input-limit modes.
        SetRestrictiveCalcFlag(1);
        // Both modes are set to values the examples do not hold, so the zeros found after loading
        // can only come from the file.
        SetInputLimitMode(2);
        auto doc = lade(original, name);
        EXPECT_EQ(RestrictiveCalcFlag(), 0);
        EXPECT_EQ(InputLimitMode(), 0);
        const Bytes wieder = speichere(*doc, name);
        // The four-iterator form of mismatch stops at the end of the shorter sequence. If one file
        // is just the beginning of the other, the offset shown is the shorter one's length.
        EXPECT_TRUE(wieder == original) << name << " first difference at "
                                        << (std::mismatch(wieder.begin(), wieder.end(), original.begin(), original.end()).first - wieder.begin())
                                        << " of " << original.size() << "/" << wieder.size();
        EXPECT_TRUE(doc->m_pVergleich) << "the comparison copy exists after a load";
        // The conversion to std::string makes this a comparison of texts; two plain char pointers
        // would compare addresses.
        if (name == std::string(kBeispielEinfach)) {
            EXPECT_EQ(doc->m_nBerechnet, 1);
            EXPECT_EQ(CalculatedFlag(), 1);
            EXPECT_GT(doc->GetKopf()->GetErgebnisse().GetSize(), 0);
            // A file stored as calculated in the current version keeps its results, so loading
            // must not post a new calculation.
            EXPECT_TRUE(doc->OwnViewQueue().Pending().size() <= 1u);  // no calculation posted
        } else {
            EXPECT_EQ(doc->m_nBelegungsModus, 1);
            EXPECT_EQ(doc->GetWaermeAnzahl(), 4);
            EXPECT_EQ(doc->m_nBerechnet, 1);
            EXPECT_NE(doc->GetKopf()->GetErgebnisse().GetErgebnisMF(), nullptr);
        }
        EXPECT_EQ(doc->m_Projekt.m_EOrt.GetValue(), "Musterstadt");
    }
}

// Version 117 differs from 118 only in the heat generator's last member
// (its combustion-air cross-section): a file of 117 is a file of 118
// without it. Stored calculated, it is loaded as not calculated, its faulty
// components are marked and the calculation starts at once.
TEST_F(ProjektDatei, Version117WirdGeprueftUndNeuBerechnet) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    // Only the value is damaged. The section's status still says valid, so a faulty status after
    // loading proves that the check was run.
    doc.GetSchornAt(1)->m_dDurchmesser.SetValue(-1.0);  // fails its check
    // The heat generator is stored on its own to get its exact byte pattern, which is then
    // searched for in the whole file.
    auto einzeln = archive::CArchive::ForStoring("Anlage.qv1");
    doc.GetWaermeAt(0)->Serialize(einzeln);
    const Bytes waerme = einzeln.TakeBytes();
    auto luft = archive::CArchive::ForStoring("Anlage.qv1");
    doc.GetWaermeAt(0)->m_dLuftFlaeche.Serialize(luft);
    // The size of the last member is measured, not assumed, so the cut below follows the way that
    // member is stored.
    const std::size_t luftGroesse = luft.TakeBytes().size();
    for (int berechnet : {1, 0}) {
        doc.m_nBerechnet = berechnet;
        Bytes bytes = speichere(doc);
        // This finds the start of the heat generator's record. With a record of 900 bytes and a
        // last member of 10, bytes 890 to 899 of the record would be erased.
        const auto at = std::search(bytes.begin(), bytes.end(), waerme.begin(), waerme.end());
        ASSERT_NE(at, bytes.end());
        const auto ende = at + static_cast<long>(waerme.size());
        bytes.erase(ende - static_cast<long>(luftGroesse), ende);
        // The version has to be patched along with the cut. Under the current number the loader
        // would still expect the erased member and take the bytes after it for its value.
        auto alt = lade(mitVersion(bytes, 117));
        EXPECT_EQ(alt->m_nBerechnet, 0);
        const auto& posted = alt->OwnViewQueue().Pending();
        const ViewMessage rechnen{ViewMessage::Kind::PostCommand, ViewMsg::kCmdBerechnen, 0, 0, 0};
        // The loop variable serves as the expected count: one posted calculation if the file was
        // stored as calculated, none otherwise.
        EXPECT_EQ(std::count(posted.begin(), posted.end(), rechnen), berechnet) << berechnet;
        // A file stored without results is not checked on loading, so there the damaged section
        // keeps its valid status.
        EXPECT_EQ(alt->GetSchornAt(1)->GetStatus(), berechnet ? kStatusFaulty : kStatusValid);
        EXPECT_EQ(alt->GetSchornAt(0)->GetStatus(), kStatusValid);
    }
}

// What a failed open leaves: the open document, the application's modes and
// the file version as they were.
class FehlgeschlagenesOeffnen : public ProjektDatei {
protected:
    // The order matters: loading the example sets both modes from the file, so they are changed
    // afterwards, and the reference bytes are taken last because the modes are part of what is
    // stored.
    void SetUp() override {
        ProjektDatei::SetUp();
        offen = lade(lese(beispiel(kBeispielMehrfach)), kBeispielMehrfach);
        SetRestrictiveCalcFlag(1);
        SetInputLimitMode(2);
        vorher = speichere(*offen);
    }
    // Storing the open document again and comparing all bytes covers every stored member at once,
    // including the modes the file carries.
    void PruefeUnveraendert() {
        EXPECT_TRUE(speichere(*offen) == vorher);
        EXPECT_EQ(RestrictiveCalcFlag(), 1);
        EXPECT_EQ(InputLimitMode(), 2);
    }
    // The bytes are opened in a second document, as the program does with a new window, while
    // "offen" stays loaded. Each call overwrites the same file, so the path in the expected report
    // stays the same.
    bool Oeffne(const Bytes& bytes) {
        schreibe(dir() / "kaputt.qv1", bytes);
        CKestrelDoc neu;
        return neu.OnOpenDocument(dir() / "kaputt.qv1");
    }
    std::unique_ptr<CKestrelDoc> offen;
    Bytes vorher;
};

TEST_F(FehlgeschlagenesOeffnen, NeuereVersionWirdAbgelehnt) {
    // One above the current version is the smallest number that has to be refused. The rest of the
    // file is intact, so the version alone causes the failure.
    EXPECT_FALSE(Oeffne(mitVersion(lese(beispiel(kBeispielEinfach)), kCurrentFileVersion + 1)));
    EXPECT_EQ(LetzteMeldung(), FormatString(10990, kCurrentFileVersion + 1));
    PruefeUnveraendert();
    // Loading sets the process-wide file version to the number it reads. If a failure left it
    // there, the next save would follow the wrong version.
    EXPECT_EQ(FileVersion(), kCurrentFileVersion);
}

TEST_F(FehlgeschlagenesOeffnen, AbgeschnittenOderBeschaedigt) {
    const Bytes ganz = lese(beispiel(kBeispielEinfach));
    // The first failure shows the program's message, later ones the general report.
    ASSERT_FALSE(Oeffne(Bytes(ganz.begin(), ganz.begin() + 3)));
    EXPECT_EQ(LetzteMeldung(), "Fehler beim Laden der Berechnung.\nLaden Sie die Berechnung erneut.");
    // Up to 64 bytes every length is tried, beginning right behind the four-byte version; after
    // that the steps are wide, with cuts at 64, 1563, 3062 and so on. This covers the header
    // closely and keeps the test short.
    for (std::size_t cut = 4; cut < ganz.size(); cut += cut < 64 ? 1 : 1499) {
        ASSERT_FALSE(Oeffne(Bytes(ganz.begin(), ganz.begin() + static_cast<long>(cut)))) << cut;
        // rfind with position 0 only tests the beginning of the text, so the report may go on with
        // a cause after the file's name.
        ASSERT_EQ(LetzteMeldung().rfind(FormatString(10993, (dir() / "kaputt.qv1").string()), 0), 0u) << cut;
    }
    const Bytes mehrfach = lese(beispiel(kBeispielMehrfach));
    for (std::size_t cut = 8; cut < mehrfach.size(); cut += 2999)
        ASSERT_FALSE(Oeffne(Bytes(mehrfach.begin(), mehrfach.begin() + static_cast<long>(cut)))) << cut;
    // A damaged text length in the middle.
    Bytes damaged = ganz;
    // From the middle on, every length and count reads as FF bytes. The file keeps its full size,
    // so the loader has to notice impossible values and not just an early end.
    std::fill(damaged.begin() + static_cast<long>(damaged.size() / 2), damaged.end(), 0xFF);
    EXPECT_FALSE(Oeffne(damaged));
    PruefeUnveraendert();
    // A successful load re-arms the program's message.
    EXPECT_TRUE(Oeffne(ganz));
    // The same kind of failure now shows the first text again, which it would not do without the
    // successful load in between.
    EXPECT_FALSE(Oeffne(Bytes(ganz.begin(), ganz.begin() + 100)));
    EXPECT_EQ(LetzteMeldung(), "Fehler beim Laden der Berechnung.\nLaden Sie die Berechnung erneut.");
}

TEST_F(ProjektDatei, LeereDateiOeffnetAlsNeuesDokument) {
    schreibe(dir() / "leer.qv1", {});
    CKestrelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir() / "leer.qv1"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetSchornAnzahl(), 0);
    EXPECT_EQ(doc.GetPathName(), (dir() / "leer.qv1").string());
    // A file that does not exist is an error, unlike an empty one. It gets the report naming the
    // file at once, even as the first failure of the test.
    EXPECT_FALSE(doc.OnOpenDocument(dir() / "fehlt.qv1"));
    EXPECT_EQ(LetzteMeldung(), FormatString(10993, (dir() / "fehlt.qv1").string()));
}

// The members a ".SPD" name leaves out stay out in both directions, by each
// member's own rule of the name.
TEST_F(ProjektDatei, SpdDateienInJederSchreibweise) {
    auto doc = lade(lese(beispiel(kBeispielEinfach)));
    const Bytes normal = speichere(*doc, "Anlage.qv1");
    for (const char* name : {"ANLAGE.SPD", "anlage.spd", "Anlage.Spd"}) {
        const Bytes spd = speichere(*doc, name);
        // A smaller size proves that the extension was recognised in this spelling. The round trip
        // alone would also succeed if nothing had been left out.
        EXPECT_LT(spd.size(), normal.size()) << name;
        // Loading needs the same name: under a ".qv1" name the reader would expect the members
        // that were left out.
        EXPECT_TRUE(speichere(*lade(spd, name), name) == spd) << name;
    }
}

TEST_F(ProjektDatei, SpeichernSchreibtDieBegleitdatei) {
    auto doc = lade(lese(beispiel(kBeispielMehrfach)));
    ASSERT_TRUE(doc->DoSave(dir() / "Anlage.qv3"));
    EXPECT_FALSE(doc->IsModified());
    std::string tags;
    doc->WriteSystemTags(tags);
    const Bytes brx = lese(dir() / "Anlage.BRX");
    // The companion file is stored in Windows-1252 while the tags are built in UTF-8, so the bytes
    // are converted before comparing.
    EXPECT_EQ(text::Cp1252ToUtf8(std::string(brx.begin(), brx.end())), tags);
    // A project named like its companion file keeps its content.
    ASSERT_TRUE(doc->DoSave(dir() / "x.BRX"));
    CKestrelDoc wieder;
    EXPECT_TRUE(wieder.OnOpenDocument(dir() / "x.BRX"));
    EXPECT_EQ(wieder.GetWaermeAnzahl(), 4);
    // A failed save reports, keeps the document modified and writes no companion.
    doc->SetModifiedFlag(true);
    // "Anlage.qv3" is a file by now, not a folder, so nothing can be created beneath it and the
    // save is bound to fail.
    EXPECT_FALSE(doc->DoSave(dir() / "Anlage.qv3" / "nicht.qv3"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Meldungen().back(), 0u);
    EXPECT_EQ(LetzteMeldung().rfind(FormatString(10992, (dir() / "Anlage.qv3" / "nicht.qv3").string()), 0), 0u);
}

TEST_F(ProjektDatei, SpeichernFragtImmerNachDemNamenDerBelegungsart) {
    SkriptDateiWahl wahl;
    SetDateiWahl(&wahl);
    auto doc = lade(lese(beispiel(kBeispielMehrfach)));
    // The document already has a name, yet saving still asks for one.
    doc->SetPathName((dir() / "alt.qv3").string());
    // The answer has no extension; the one of the occupancy type, ".qv3", is added when the file
    // is written.
    wahl.Antwort(dir() / "neu");
    doc->OnDateiSpeichern();
    ASSERT_EQ(wahl.Anfragen().size(), 1u);
    EXPECT_EQ(wahl.Anfragen()[0].extension, ".qv3");
    EXPECT_EQ(wahl.Anfragen()[0].filterName, "VELAR 13384 mehrfach (*.qv3)");
    EXPECT_TRUE(fs::exists(dir() / "neu.qv3"));
    EXPECT_EQ(doc->m_nFileType, -1);
}

TEST_F(ProjektDatei, FrageVorDemSchliessen) {
    SkriptDateiWahl wahl;
    SetDateiWahl(&wahl);
    auto doc = lade(lese(beispiel(kBeispielEinfach)));
    EXPECT_TRUE(doc->SaveModified());  // not modified: no question
    EXPECT_TRUE(prompter.Requests().empty());
    doc->SetModifiedFlag(true);
    prompter.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompter.Requests().back().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(doc->m_nFileType, -1);
    // "No" lets the document close without saving. It stays modified, so the next call asks again.
    prompter.Answer(MsgAnswer::No);
    EXPECT_TRUE(doc->SaveModified());
    // Yes on a document without a name asks for one; cancelling it keeps the document.
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(wahl.Anfragen().back().extension, ".qv1");
    prompter.Answer(MsgAnswer::Yes);
    wahl.Antwort(dir() / "a.qv1");
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(fs::exists(dir() / "a.qv1"));
}

// Records what the document hands over in place of a real data library. The flags start at -1, a
// value the document does not send in these tests, so a 0 seen later was really written.
class Bibliothek : public IDatenzugriff {
public:
    bool WriteBerechnung(int anlageId, int*, int*, std::span<const std::uint8_t> daten, const std::string& t1,
                         const std::string& t2, int f1, int f2) override {
        id = anlageId;
        // The span only refers to the caller's memory, so the bytes are copied to be still there
        // after the call.
        bytes.assign(daten.begin(), daten.end());
        text1 = t1;
        text2 = t2;
        flag1 = f1;
        flag2 = f2;
        return true;
    }
    int id = 0;
    Bytes bytes;
    std::string text1, text2;
    int flag1 = -1, flag2 = -1;
};

// "<label> = <value> <unit>": the value as a number.
double urteilsWert(const std::string& text, const std::string& label, const std::string& unit) {
    // EXPECT_TRUE notes the failure but lets the function go on, so the next line repeats the test
    // and returns before substr or stod could throw on a text of another form.
    EXPECT_TRUE(text.starts_with(label + " = ") && text.ends_with(" " + unit)) << text;
    if (!text.starts_with(label + " = ") || !text.ends_with(" " + unit)) return 0.0;
    // The 3 is the length of " = ", the 4 adds the blank before the unit. For "Pz - Pze = 3,25 Pa"
    // with 18 characters the number starts at 11 and is 18 - 8 - 4 - 2 = 4 long, giving "3,25".
    std::string zahl = text.substr(label.size() + 3, text.size() - label.size() - 4 - unit.size());
    // The text has a decimal comma, but stod expects a point in the default C locale and would
    // stop after the 3.
    std::replace(zahl.begin(), zahl.end(), ',', '.');
    return std::stod(zahl);
}

TEST_F(ProjektDatei, DatenzugriffUebergibtOderBehaeltDieAenderungen) {
    auto doc = lade(lese(beispiel(kBeispielEinfach)));
    GetStartModi().datenzugriff = true;
    GetStartModi().anlageId = 77;
    doc->SetModifiedFlag(true);
    // No library: nothing handed over, the changes stay.
    doc->OnDateiSpeichern();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Meldungen().back(), 10991u);
    Bibliothek bibliothek;
    GetStartModi().bibliothek = &bibliothek;
    // With data access switched on, "save as" hands the project to the library just like "save"
    // and asks for no file name.
    doc->OnDateiSpeichernUnter();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(bibliothek.id, 77);
    // What is handed over is a complete project file: it loads like one read from disk.
    EXPECT_EQ(lade(bibliothek.bytes)->GetWaermeAnzahl(), 1);
    // Changed, hence not calculated: no verdicts.
    EXPECT_EQ(bibliothek.text1 + bibliothek.text2, "");
    EXPECT_EQ(bibliothek.flag1 + bibliothek.flag2, 0);
    // Calculated single occupancy: the head's pressure and temperature
    // conditions of the full-load result (case code 1), rounded as the head
    // lists them.
    auto berechnet = lade(lese(beispiel(kBeispielEinfach)));
    // The document is saved without any change since loading, so it still counts as calculated and
    // its verdicts go along.
    berechnet->OnDateiSpeichern();
    const CErgebnisListe& ergebnisse = berechnet->GetKopf()->GetErgebnisse();
    const CErgebnis* vl = ergebnisse.GetAt(ergebnisse.FindErgebnis(1));
    ASSERT_NE(vl, nullptr);
    // Both values are rounded before they are subtracted. Rounding the difference instead can
    // change the last digit, and the handed-over text would then disagree with the values listed.
    const double druck = RoundTo(vl->m_dPz, 100.0) - RoundTo(vl->m_dPze, 100.0);
    const double temperatur = RoundTo(vl->m_dTiob, 10.0) - RoundTo(vl->m_dTg, 10.0);
    EXPECT_NEAR(urteilsWert(bibliothek.text1, "Pz - Pze", "Pa"), druck, 0.005);
    EXPECT_NEAR(urteilsWert(bibliothek.text2, "Tiob - Tg", "°C"), temperatur, 0.005);
    // A difference of exactly zero still meets the condition.
    EXPECT_EQ(bibliothek.flag1, druck >= 0.0 ? 1 : 0);
    EXPECT_EQ(bibliothek.flag2, temperatur >= 0.0 ? 1 : 0);
    // Multiple occupancy: the verdicts of the pressure and temperature checks.
    auto mf = lade(lese(beispiel(kBeispielMehrfach)));
    mf->OnDateiSpeichern();
    // Either verdict is accepted, because this test is about the form of the text and not about
    // the example's result.
    EXPECT_TRUE(bibliothek.text1 == "OK (Mehrfachbelegung)" || bibliothek.text1 == "nicht OK (Mehrfachbelegung)")
        << bibliothek.text1;
    EXPECT_TRUE(bibliothek.text2.ends_with(" (Mehrfachbelegung)")) << bibliothek.text2;
    // The close question names the project.
    doc->SetModifiedFlag(true);
    prompter.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(LetzteMeldung(), FormatString(10886, "2026-001"));
}

// --- Tag description ---------------------------------------------------------------------

const std::string kProjektTeil =
    "<ABGASANLAGE FORMAT=1 ERZEUGER=\"VELAR 13384 Windows\">"
    "<PROJEKT NUMMER=\"7\" BEARBEITER=\"\" DATUM=\"\" KDNR=\"\" MATCHCODE=\"\" VERTNR=\"\" RABATT=\"\""
    " ENAME1=\"Bau 'Nord' <A&B>\" ENAME2=\"\" ESTR=\"\" EPLZ=\"\" EORT=\"\" ETEL=\"\" EFAX=\"\" EHANDY=\"\""
    " EEMIAL=\"\" EANSPRECH=\"\" ANREDE=\"\" SNAME1=\"\" SNAME2=\"\" SSTR=\"\" SPLZ=\"\" SORT=\"\">";

TEST_F(ProjektDatei, TagsEinfachbelegung) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    doc.m_Projekt.m_Nummer.SetValue("7");
    // Attribute values stand in double quotes, so those inside the name come out as single ones.
    // The characters <, & and > pass unchanged, as kProjektTeil shows.
    doc.m_Projekt.m_EName1.SetValue("Bau \"Nord\" <A&B>");
    // The old content has to be replaced, not appended to: the comparison below starts at the
    // first character.
    std::string tags = "alt";
    doc.WriteSystemTags(tags);
    const std::string aufbau =
        "<AUFBAU BELEGUNGEN=1 ABSCHNITTE=2 TYP=\"KONV\" LAS=\"NEIN\" AUSSEN=0 SCHACHT=\"NEIN\" SANIERUNG=\"NEIN\" "
        "HINTERLUFT=\"NEIN\" AUFSATZ=0 NLV=0 NLVORT=0 DHZ=0 GEGV=0 GEGS=0 LUFT=-1>"
        "<HOSE EINBAU=0><BELEGUNG POS=1 ANZAHL=1></AUFBAU>";
    // An ASSERT is needed here, since the substr below throws if the text is shorter than the
    // expected beginning.
    ASSERT_EQ(tags.substr(0, kProjektTeil.size() + aufbau.size()), kProjektTeil + aufbau);
    // Section 2 closed at once, section 1 holding the connecting piece and the
    // heat generator, closed at the end.
    const std::string rest = tags.substr(kProjektTeil.size() + aufbau.size());
    // regex_match has to cover the whole rest, so nothing may follow the closing tag. The sections
    // run from the top down, and the heat generator's tag is optional. A dot does not match a line
    // break, so the tags have to be free of them.
    EXPECT_TRUE(std::regex_match(rest, std::regex("<ABSCHNITT POS=2 [^>]*>.*?</ABSCHNITT>"
                                                  "<ABSCHNITT POS=1 [^>]*>.*?<VERBSTUECK [^>]*>.*?</VERBSTUECK>"
                                                  "(<WRZ [^>]*>)?</ABSCHNITT></ABGASANLAGE>")))
        << rest;
}

TEST_F(ProjektDatei, TagsMehrfachbelegungEndenBeiDerErstenLeerenEtage) {
    CKestrelDoc doc;
    doc.m_nBelegungsModus = 1;
    CAufBauE& s = doc.m_AufBau;
    s.m_AnzBelegung.SetValue(4);
    // The third floor is empty, so the list ends after the second, although the fourth has a heat
    // generator. BELEGUNGEN still gives all four floors.
    const int counts[] = {2, 3, 0, 1};
    for (int r = 0; r < 4; ++r) s.m_BelegAnzWrz[static_cast<std::size_t>(r)].SetValue(counts[r]);
    s.m_AbsVerb.SetValue(-1);
    std::string tags;
    doc.WriteSystemTags(tags);
    EXPECT_NE(tags.find("<AUFBAU BELEGUNGEN=4 ABSCHNITTE=0 "), std::string::npos);
    EXPECT_NE(tags.find(" DHZ=1 GEGV=0 "), std::string::npos);
    EXPECT_NE(tags.find("><BELEGUNG POS=1 ANZAHL=2><BELEGUNG POS=2 ANZAHL=3></AUFBAU>"), std::string::npos) << tags;
    EXPECT_EQ(CKestrelDoc::kTagsOhneProjekt, "<ABGASANLAGE FORMAT=0></ABGASANLAGE>");
}

// --- Project data and page ------------------------------------------------------------------

TEST_F(ProjektDatei, ProjektDerVersion19TrenntPostleitzahlUndOrt) {
    auto ar = archive::CArchive::ForStoring();
    // The order is that of the old record, 17 texts in all. Postcode and place share one text per
    // address: "12345 Musterstadt" for the recipient and "Ohneblank", without a postcode, for the
    // site.
    const char* texte[] = {"1", "Ed", "01.01.1999", "Name", "", "Weg 1", "12345 Musterstadt", "", "",
                           "Site", "", "Str 2", "Ohneblank", "Herr", "K1", "M1", "V1"};
    for (const char* t : texte) {
        CWString w;
        w.SetValue(t);
        w.Serialize(ar);
    }
    // Serialize takes the version from this process-wide value, since the bare project record
    // carries none. It is set after the texts are written, so they are stored the current way.
    SetFileVersion(19);
    CProjekt p;
    // The old record holds no heights. The value set beforehand shows that loading resets them and
    // does not leave what was there.
    p.m_dStandortHoehe = 500.0;
    auto in = archive::CArchive::ForLoading(ar.TakeBytes());
    p.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(p.m_EPlz.GetValue(), "12345");
    EXPECT_EQ(p.m_EOrt.GetValue(), "Musterstadt");
    EXPECT_EQ(p.m_SPlz.GetValue(), "");
    EXPECT_EQ(p.m_SOrt.GetValue(), "Ohneblank");
    EXPECT_EQ(p.m_dEmpfaengerHoehe, -99.0);
    EXPECT_EQ(p.m_dStandortHoehe, -99.0);
    EXPECT_EQ(p.GetStatus(), 1);
    // The last text of the record arriving in its own field shows that no earlier member was read
    // twice or skipped.
    EXPECT_EQ(p.m_VertreterNr.GetValue(), "V1");
}

TEST_F(ProjektDatei, ProjektseiteZiehtDieNummerEinmal) {
    // This entry switches automatic numbering on; "LfdNr" holds the last number given out. So 41
    // leads to 42, both in the project and in the profile, and "alt" is replaced.
    CKestrelApp::WriteProfileInt("Projekt", "Nr", 1);
    CKestrelApp::WriteProfileInt("Projekt", "LfdNr", 41);
    CProjekt p;
    p.m_Nummer.SetValue("alt");
    CProjektSeitenLogik seite(p);
    seite.Init({5, 3, 2026});
    EXPECT_EQ(p.m_Nummer.GetValue(), "42");
    EXPECT_EQ(p.m_Datum.GetValue(), "05.03.2026");
    EXPECT_EQ(CKestrelApp::GetProfileInt("Projekt", "LfdNr", 0), 42);
    // The date set by the first call marks the project as numbered. Without that, each visit to
    // the page would use up another number.
    seite.Init({6, 3, 2026});  // confirmed once: the date is set
    EXPECT_EQ(p.m_Nummer.GetValue(), "42");
    EXPECT_EQ(CKestrelApp::GetProfileInt("Projekt", "LfdNr", 0), 42);
    // With numbering off, the number field stays empty.
    CKestrelApp::WriteProfileInt("Projekt", "Nr", 0);
    CProjekt ohne;
    CProjektSeitenLogik(ohne).Init({5, 3, 2026});
    EXPECT_EQ(ohne.m_Nummer.GetValue(), "");
}

TEST_F(ProjektDatei, ProjektseiteSchreibtDieBearbeiterSortiert) {
    CKestrelApp::WriteProfileString("Bearbeiter", "0", "Berta");
    CKestrelApp::WriteProfileString("Bearbeiter", "1", "Anton");
    CKestrelApp::WriteProfileString("Bearbeiter", "Letzter", "Berta");
    CProjekt p;
    CProjektSeitenLogik seite(p);
    seite.Init({1, 1, 2026});
    EXPECT_EQ(p.m_Bearbeiter.GetValue(), "Berta");
    p.m_Bearbeiter.SetValue("Carl");
    seite.EndWithResult();
    // The default "-" makes an entry that does not exist visible in the joined texts below.
    const auto key = [](const char* k) { return CKestrelApp::GetProfileString("Bearbeiter", k, "-"); };
    // "Carl" is added as a third entry, the list is written back sorted, and he becomes the last
    // one used.
    EXPECT_EQ(key("0") + key("1") + key("2") + key("Letzter"), "AntonBertaCarlCarl");
    p.m_Bearbeiter.SetValue("Anton");
    seite.EndWithResult();
    // "Anton" is already listed, so there is no entry "3"; only the last used name changes.
    EXPECT_EQ(key("0") + key("1") + key("2") + key("3") + key("Letzter"), "AntonBertaCarl-Anton");
    p.m_Bearbeiter.SetValue("");
    seite.EndWithResult();
    // An empty name does not overwrite the last one used.
    EXPECT_EQ(key("Letzter"), "Anton");
}

// Confirming the project page looks both places up; the site's location
// becomes the document's (row 27 of the file).
TEST_F(ProjektDatei, ProjektseiteFindetOrtUndStandort) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    // The page logic only gets the project copy, so the location id can reach the document only by
    // way of the active document.
    const ScopedActiveDocument aktiv(doc);
    CProjekt seite;
    seite.CopyFrom(doc.m_Projekt);
    seite.m_EPlz.SetValue("01067");
    seite.m_EOrt.SetValue("Dresden");
    seite.m_SPlz.SetValue("02826");
    seite.m_SOrt.SetValue("Görlitz");
    CProjektSeitenLogik logik(seite);
    ASSERT_NE(Db().PlzOrt(), nullptr);
    logik.HoehenNachschlagen(Db().PlzOrt());
    EXPECT_EQ(seite.m_dEmpfaengerHoehe, 113.0);
    EXPECT_EQ(seite.m_dStandortHoehe, 199.0);
    EXPECT_EQ(doc.m_nOrtId, 2);
    // The location id belongs to the file, so it has to survive storing and loading.
    EXPECT_EQ(lade(speichere(doc))->m_nOrtId, 2);
    // For an unknown place the height found earlier has to go; otherwise 199 m would stay on with
    // the wrong place.
    seite.m_SOrt.SetValue("Nirgendwo");
    logik.HoehenNachschlagen(Db().PlzOrt());
    EXPECT_EQ(seite.m_dStandortHoehe, CProjekt::kKeineHoehe);
    // Without the table no height can be confirmed, so the recipient's is cleared too, although
    // the place has not changed.
    logik.HoehenNachschlagen(nullptr);
    EXPECT_EQ(seite.m_dEmpfaengerHoehe, CProjekt::kKeineHoehe);
}

TEST_F(ProjektDatei, ProjektUebernahme) {
    CKestrelDoc doc;
    doc.m_nBelegungsModus = 1;
    CProjekt seite;
    seite.CopyFrom(doc.m_Projekt);
    int bestaetigt = 0;
    // Confirming an unchanged page runs no callback and leaves the document unmodified. It still
    // marks the project as valid and gives the unnamed document a default path with the extension
    // of its occupancy type.
    doc.UebernehmeProjekt(seite, [&] { ++bestaetigt; });
    EXPECT_EQ(bestaetigt, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_Projekt.GetStatus(), kStatusValid);
    EXPECT_EQ(doc.GetPathName(), (fs::current_path() / "Unbenann.QV3").string());
    // Only the district chimney sweep changed: still an edit to keep.
    seite.m_strBezirksSchornsteinfeger = "Bezirk 4";
    doc.UebernehmeProjekt(seite, [&] { ++bestaetigt; });
    EXPECT_EQ(bestaetigt, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_Projekt.m_strBezirksSchornsteinfeger, "Bezirk 4");
}

// The start index decides how many connecting pieces a floor has: a file
// opens with its own, whatever the profile proposes for new documents.
TEST_F(ProjektDatei, MehrfachbelegungMitAnderemStartIndexImProfil) {
    // The profile deliberately differs from the file's start index 0. If it won, the number of
    // connecting pieces per floor would no longer fit the records, and the bytes stored again
    // would differ.
    CKestrelApp::WriteProfileInt("VERB", "StartIndex", 1);
    const Bytes original = lese(beispiel(kBeispielMehrfach));
    auto doc = lade(original, kBeispielMehrfach);
    EXPECT_EQ(doc->m_nStartIndex, 0);
    EXPECT_TRUE(speichere(*doc, kBeispielMehrfach) == original);
}

struct PlzFall {
    const char* ort;
    const char* plz;
    const char* rest;
};
TEST(ProjektPlz, SplitPlzOrt) {
    for (const PlzFall& f : {PlzFall{"12345 Musterstadt", "12345", "Musterstadt"}, PlzFall{"Musterstadt", "", "Musterstadt"},
                             PlzFall{"1 Bad Musterstadt", "1", "Bad Musterstadt"}, PlzFall{"", "", ""}}) {
        // The postcode starts as "x", so the cases without one show that it is emptied and not
        // just left alone.
        std::string plz = "x", ort = f.ort;
        // Both arguments are changed in place and the split is at the first blank: "1 Bad
        // Musterstadt" gives "1" and "Bad Musterstadt". Without a blank the whole text stays the
        // place.
        CProjekt::SplitPlzOrt(plz, ort);
        EXPECT_EQ(plz, f.plz) << f.ort;
        EXPECT_EQ(ort, f.rest) << f.ort;
    }
}

}  // namespace
}  // namespace kestrel::test
