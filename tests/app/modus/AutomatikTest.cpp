// The web-interface job against the stand-in library, the plant import, the
// viewer's start code, the DDE handler and the dispatch of a new document.

#include "tests/app/modus/ModusTestEnv.h"

#include "app/modus/Angebot.h"
#include "app/modus/KestrelDDE.h"
#include "app/modus/Zugberechnung.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/tables/BrstTable.h"
#include "platform/shell/Library.h"
#include "platform/shell/PelvanetBibliothek.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

class Pelvanet : public ModusTest {
protected:
    void SetUp() override {
        ModusTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // copy and the load would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        fs::copy_file(KESTREL_PELVANET_STUB, dir() / "_Pelvanet.so");
        m_probe = shell::CLibrary::Load(dir(), "_Pelvanet.so");
        ASSERT_TRUE(m_probe);
    }
    void TearDown() override {
        // The base goes first because it destroys the job, which may hold its own handle to the
        // library; the probe lets go last.
        ModusTest::TearDown();
        m_probe.reset();
    }
    // The default -1 sets no stop; a positive stoppNach makes the stub answer 0 from that call on.
    // The tests expect the log afterwards to hold just the calls made since.
    void Antwort(const std::string& text, int stoppNach = -1) {
        m_probe->Function<void(const char*, int, int)>("StubSetAntwort")(text.c_str(), 0, stoppNach);
    }
    std::string Protokoll() const { return m_probe->Function<const char*()>("StubProtokoll")(); }
    // A web job whose heat-generator table holds these outputs (kW) and PWUFLAGs by WRZNR.
    CAutomatik& WebJob(std::map<int, std::pair<double, bool>> tabelle) {
        // Auftrag destroys the previous job and document, so a reference from an earlier WebJob or
        // Auftrag call must not be used after this one.
        CAutomatik& j = Auftrag("\"<PELVANET PROJEKTID=P-1>\"");
        // The table is captured by value because the job keeps this function after WebJob has
        // returned. False means that the WRZNR is not in the table.
        j.m_Dienste.waermeAusDb = [tabelle](CWaerme& w, int wrznr, bool& pwu) {
            const auto it = tabelle.find(wrznr);
            if (it == tabelle.end()) return false;
            // The field takes an index into the fuel table, so 0 is looked up first instead of
            // being stored directly.
            w.m_Brennstoff.SetValue(static_cast<short>(CBrstTable::FindBrennstoffIndex(0)));
            w.m_dQnVL.SetValue(it->second.first);
            w.m_dEtaVL.SetValue(92.0);
            w.m_dCO2VL.SetValue(9.0);
            w.m_dTwVL.SetValue(140.0);
            w.CalcBrennstoffWerte();
            w.SetGeometrie(0.13, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
            pwu = it->second.second;
            return true;
        };
        return j;
    }
    // Optional because it can be loaded only once SetUp has copied the library file.
    std::optional<shell::CLibrary> m_probe;
};

// The answer's text is Windows-1252 (\xF6, \xFC) and must arrive in the document as UTF-8.
TEST_F(Pelvanet, EmpfaengerZuluftUndStruktur) {
    Antwort("<PELVANET ANREDE=\"Herr\" VORNAME=\"J\xF6rg\" NAME=\"M\xFCller\" FIRMA=\"Bau GmbH\" PLZ=\"12345\" "
            "ORT=\"Berlin\" WRZNR=7 ART=0 LAGE=1>"
            "<PELVANET ANREDE=\"-\" NAME=\"jun.\" WRZNR=7 ART=0>");
    WebJob({{7, {29.9, true}}}).RunPelvanet();
    // Compares only the first 20 characters, which is exactly this entry with its line end;
    // whatever the run logs after it is left open.
    EXPECT_EQ(Protokoll().substr(0, 20), "GetProjektDaten|P-1\n");
    // The second tag appends to the first's name line.
    EXPECT_EQ(doc->m_Projekt.m_EName1.GetValue(), "Herr Jörg Müller jun. ");
    // The greeting "-" in the second tag adds nothing, and each name part brings its own trailing
    // blank: "Herr Jörg Müller " plus "jun. ".
    EXPECT_EQ(doc->m_Projekt.m_EName2.GetValue(), "Bau GmbH");
    EXPECT_EQ(doc->m_Projekt.m_EPlz.GetValue(), "12345");

    struct Fall {
        double kw;
        bool pwu;
        int art;
        int zuluftArt;
        double pl;
        int code;
    };
    // The rows sit on both sides of 30 kW: 29.9 expects air supply 1 and 4.0, while 30.0 expects 0
    // and 3.0 in both of its rows, although ART and the flag differ there. ART=1 goes with the
    // code 0x10000000.
    const Fall faelle[] = {{29.9, true, 0, 1, 4.0, 0x10000120}, {30.0, false, 0, 0, 3.0, 0x10000110},
                           {30.0, true, 1, 0, 3.0, 0x10000000}};
    for (const Fall& f : faelle) {
        Antwort("<PELVANET ANREDE=\"Frau\" WRZNR=3 ART=" + std::to_string(f.art) + ">");
        WebJob({{3, {f.kw, f.pwu}}}).RunPelvanet();
        SCOPED_TRACE(f.kw);
        // Every case starts on a fresh document, so nothing of the previous case's name line is
        // left to append to.
        EXPECT_EQ(doc->m_Projekt.m_EName1.GetValue(), "Frau ");
        EXPECT_EQ(doc->m_AufRaum.m_Art.GetValue(), f.zuluftArt);
        EXPECT_DOUBLE_EQ(doc->m_AufRaum.m_Pl.GetValue(), f.pl);
        EXPECT_EQ(static_cast<int>(doc->m_AufBau.m_SchachtCode.GetValue()), f.code);
        EXPECT_EQ(doc->m_AufBau.m_Ueberdruck.GetValue() == 1, f.pwu);
    }

    // A heat generator the table does not hold ends the job with the filter in a message.
    Antwort("<PELVANET WRZNR=99>");
    // Drops messages of the earlier runs, so that the count below covers this run alone.
    prompter.Clear();
    EXPECT_FALSE(WebJob({}).RunPelvanet());
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "WRZNR = 99 Finde DB nicht");
}

TEST_F(Pelvanet, ErgebniszeilenInGruppen) {
    CAutomatik& j = Auftrag("\"<PELVANET PROJEKTID=P-1>\"");
    // ExportErgebnis is called directly here, without RunPelvanet before it, so the test has to
    // supply the library itself.
    j.m_pPelvanetLib = shell::CPelvanetBibliothek::Load(dir());
    ASSERT_TRUE(j.m_pPelvanetLib);
    // Replaces the document's results by six rows of number, name, value and unit, chosen to reach
    // the special cases: an "@" in the name, negative values, an empty name and a degree sign.
    j.m_fnErgebnisZeilen = [](int selector) {
        EXPECT_EQ(selector, 1);
        return std::vector<CAutomatik::ErgebnisZeile>{
            {0, "Zug@x", "12.5", "Pa"}, {1, "Zug erf.", "-3.0", "Pa"}, {2, "Temp", "80", "°C"},
            {3, "", "1", ""},           {4, "Zug@", "5", "Pa"},        {5, "Zug@", "-1", "Pa"}};
    };
    Antwort("");
    j.ExportErgebnis(1);
    // Row 0 goes out with code 01: the name is cut at "@", value and unit are joined, and the last
    // field is 1, or 0 for a negative value such as -3.0. The group name stands only at the
    // group's first line. Row 3 has no name and is not sent, yet row 4 keeps code 05. Rows 4 and
    // 5, with "@" like row 0, each follow a heading of their own. "\xB0" and "C" are separate
    // literals because C would otherwise count as a hex digit.
    EXPECT_EQ(Protokoll(),
              "WriteErgebnis|P-1|00|Volllast|||0\n"
              "WriteErgebnis|P-1|01|Druckbedingung|Zug|12.5 Pa|1\n"
              "WriteErgebnis|P-1|02||Zug erf.|-3.0 Pa|0\n"
              "WriteErgebnis|P-1|03|Temperaturbedingung|Temp|80 \xB0" "C|1\n"
              "WriteErgebnis|P-1|10|Teillast|||0\n"
              "WriteErgebnis|P-1|05|Druckbedingung|Zug|5 Pa|1\n"
              "WriteErgebnis|P-1|20|Teillast|||0\n"
              "WriteErgebnis|P-1|06|Druckbedingung|Zug|-1 Pa|0\n");
    // An answer 0 stops the sending.
    Antwort("", 2);
    // The call that gets the 0 is still logged, so two entries remain: the heading and the first
    // row.
    j.ExportErgebnis(1);
    EXPECT_EQ(Protokoll(), "WriteErgebnis|P-1|00|Volllast|||0\nWriteErgebnis|P-1|01|Druckbedingung|Zug|12.5 Pa|1\n");
}

// The head's own lines of the calculated standard system go out with the
// codes of their line numbers (the head's cursor also holds the chosen
// result, so it is no line number), part load's temperature line failing.
TEST_F(Pelvanet, ErgebniszeilenDesKopfesMitIhrenNummern) {
    CAutomatik& j = Auftrag("\"<PELVANET PROJEKTID=P-1>\"");
    j.m_pPelvanetLib = shell::CPelvanetBibliothek::Load(dir());
    ASSERT_TRUE(j.m_pPelvanetLib);
    BaueStandardAnlage(*doc);
    doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
    doc->OnBerechnungDurchfuehren();
    // Stops here if the calculation failed; otherwise the missing lines below would look like an
    // export error.
    ASSERT_EQ(doc->m_nBerechnet, 1);
    Antwort("");
    j.ExportErgebnis(1);
    const std::string p = Protokoll();
    // Searches for single entries instead of comparing the whole log. Part load uses the full-load
    // code plus 10, so 01 becomes 11 and 04 becomes 14; the negative -29.70 gives the final 0.
    EXPECT_NE(p.find("WriteErgebnis|P-1|01|Druckbedingung|Pz - Pze|2.25 Pa|1\n"), std::string::npos) << p;
    EXPECT_NE(p.find("WriteErgebnis|P-1|04||Tiob - Tg|8.50 \xB0" "C|1\n"), std::string::npos) << p;
    EXPECT_NE(p.find("WriteErgebnis|P-1|11|Druckbedingung|Pz - Pze|1.19 Pa|1\n"), std::string::npos) << p;
    EXPECT_NE(p.find("WriteErgebnis|P-1|14||Tiob - Tg|-29.70 \xB0" "C|0\n"), std::string::npos) << p;
}

TEST_F(Pelvanet, AngebotsjobUndSeinFehlstart) {
    CAutomatik& j = Auftrag("\"<PELVANET PROJEKTID=P-1>\"");
    j.m_pPelvanetLib = shell::CPelvanetBibliothek::Load(dir());
    j.m_Dienste.tagBeschreibung = [](CKestrelDoc&) { return std::string("<ABGASANLAGE FORMAT=1></ABGASANLAGE>"); };
    // Five bytes, which come back as the length 5 in the WriteBerechnug entry.
    j.m_Dienste.serialisieren = [](CKestrelDoc&) { return std::vector<std::uint8_t>(5, 1); };
    j.m_fnErgebnisZeilen = [](int) { return std::vector<CAutomatik::ErgebnisZeile>{}; };

    // Without the offer program the export says so instead of reporting success.
    Antwort("");
    j.OnAutoExport();
    EXPECT_EQ(Protokoll(), "WriteBerechnug|P-1|5\nWriteErgebnis|P-1|00|Starten Angebotsmodul fehlgeschlagen.|||0\n");
    EXPECT_EQ(auftrag.m_nExitStatus, 1);
    // The job file must not stay behind when the start fails.
    EXPECT_FALSE(fs::exists(dir() / "P-1.QZT"));

    // The offer program gets the tag as one argument and finds its job file.
    Schreibe(dir() / "QUORVEL",
             "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncat \"$(dirname \"$0\")/P-1.QZT\" > \"$0.job\"\n");
    fs::permissions(dir() / "QUORVEL", fs::perms::owner_all);
    // Must wait for the program to end, since the files it writes are read straight afterwards.
    EXPECT_TRUE(j.RunQuorvelJob());
    EXPECT_EQ(Lies(dir() / "QUORVEL.args"), "<PELVANET FORMAT=1 PROJEKTID=\"P-1\"></PELVANET>\n");
    EXPECT_EQ(Lies(dir() / "QUORVEL.job"), "<ABGASANLAGE FORMAT=1></ABGASANLAGE>");
    EXPECT_FALSE(fs::exists(dir() / "P-1.QZT"));

    // A project id that is no plain name becomes neither a file nor an argument.
    for (const char* id : {"../x", "a b", "", "x;y", "P\"1"}) {
        // The job works on this same request object, so the changed id takes effect without a new
        // job.
        auftrag.m_strProjekt = id;
        // Removes the arguments of the successful run above, which would otherwise look like a
        // start with the bad id.
        fs::remove(dir() / "QUORVEL.args");
        EXPECT_FALSE(j.RunQuorvelJob()) << id;
        EXPECT_FALSE(fs::exists(dir() / "QUORVEL.args")) << id;
    }
    // This is where "../x" would have put its job file.
    EXPECT_FALSE(fs::exists(dir().parent_path() / "x.QZT"));
}

class Vostrane : public ModusTest {};

TEST_F(Vostrane, AnlagenImportAusDerUebergabedatei) {
    fs::create_directory(dir() / "daten");
    struct Fall {
        const char* hinterlueftung;
        int code;
        int zuluft;
    };
    // The last row stands for an unknown word, which falls back to the plain code 0x10000000
    // without air supply.
    const Fall faelle[] = {{"Gegenstrom", 0x20010130, 1}, {"Gleichstrom", 0x10000120, 0}, {"Anders", 0x10000000, 0}};
    for (const Fall& f : faelle) {
        // Written anew for each case because the import deletes the file. Both sections have an
        // "Ort" key, so the section decides whether it fills the S or the E fields.
        Schreibe(dir() / "daten" / "Kestrel.txt",
                 std::string("[Liegenschaft]\nKd-Nr=../K-17/a\nOrt=80331 München Mitte\n[Eigentümer]\nAnrede=Herr\n"
                             "Name=Huber\nOrt=Passau\nZusatz=c/o Bau\n[Abgasanlage]\nBetriebsart=Überdruck\n"
                             "Hinterlüftung=") + f.hinterlueftung + "\n");
        CAutomatik& j = Auftrag("\"<VOSTRANE DATENPFAD=\"" + (dir() / "daten").string() + "/\">");
        j.ImportVostrane();
        SCOPED_TRACE(f.hinterlueftung);
        EXPECT_EQ(static_cast<int>(doc->m_AufBau.m_SchachtCode.GetValue()), f.code);
        EXPECT_EQ(doc->m_AufBau.m_Zuluft.GetValue(), f.zuluft);
        EXPECT_EQ(doc->m_AufBau.m_Ueberdruck.GetValue(), 1);
        const CProjekt& p = doc->m_Projekt;
        // The town is split at its first blank only, so "80331 München Mitte" keeps the second
        // blank in the town's name.
        EXPECT_EQ(p.m_SPlz.GetValue(), "80331");
        EXPECT_EQ(p.m_SOrt.GetValue(), "München Mitte");
        EXPECT_EQ(p.m_EOrt.GetValue(), "Passau");  // no blank: town whole, postcode unchanged
        EXPECT_EQ(p.m_EPlz.GetValue(), "");
        EXPECT_EQ(p.m_EName1.GetValue(), "Herr Huber");
        EXPECT_EQ(p.m_EName2.GetValue(), "c/o Bau");
        EXPECT_FALSE(fs::exists(dir() / "daten" / "Kestrel.txt"));
        // The project number names the file without leaving the data folder.
        EXPECT_EQ(fs::path(doc->GetPathName()).filename(), "K-17a.QV1");
        EXPECT_EQ(fs::path(doc->GetPathName()).parent_path(), fs::current_path());
        // The calculation command has to be the last message queued, behind whatever else the
        // import posts.
        EXPECT_EQ(doc->OwnViewQueue().Pending().back().id, ViewMsg::kCmdBerechnen);
    }
}

// The code is built from the two digits, the mode, the last digit of the year, the day of the year
// in three digits, the hour and the minute: 3 7 1 6 044 09 05.
TEST(Zugberechnung, CodeBehaeltZeitstempelUndTauschtDieBetriebsart) {
    CDlgZunek dlg;
    dlg.m_nDigit1 = 3;
    dlg.m_nDigit2 = 7;
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // Counted from 0 and taken over as it is, so the code holds 044 and not 045.
    t.tm_yday = 44;
    t.tm_hour = 9;
    t.tm_min = 5;
    // Captures t by reference, so a second reading of the clock would show the changed minute in
    // the code.
    dlg.m_fnJetzt = [&t] { return t; };
    dlg.BuildCode(1);
    EXPECT_EQ(dlg.m_strCode, "37160440905");
    t.tm_min = 59;            // later calls keep the first time stamp
    dlg.m_nDigit1 = 0;        // and the first digits
    dlg.BuildCode(4);
    EXPECT_EQ(dlg.m_strCode, "37460440905");
    EXPECT_EQ(dlg.m_nMode, 4);
}

TEST(KestrelDDE, AnfrageBefehleUndAngebotsbefehle) {
    ScriptedPrompter prompter;
    // This test has no fixture, so it installs the scripted prompter itself, for as long as the
    // guard lives.
    ScopedPrompter guard(prompter);
    CKestrelDDE dde;
    std::string text;
    // Kind 0 is a request and fills the text, with an empty FORMAT=0 tag as long as no source is
    // set; kind 1 leaves the text as it is.
    dde.OnData(text, 0);
    EXPECT_EQ(text, "<ABGASANLAGE FORMAT=0></ABGASANLAGE>");
    dde.m_fnTagBeschreibung = [] { return std::optional<std::string>("<ABGASANLAGE FORMAT=1></ABGASANLAGE>"); };
    dde.OnData(text, 0);
    EXPECT_EQ(text, "<ABGASANLAGE FORMAT=1></ABGASANLAGE>");
    std::string poked = "x";
    dde.OnData(poked, 1);
    EXPECT_EQ(poked, "x");

    EXPECT_TRUE(dde.OnExecute("Beep!"));
    EXPECT_EQ(prompter.Beeps(), 1);
    // The other spelling is accepted as well but does nothing: the beep count stays at 1.
    EXPECT_TRUE(dde.OnExecute("beep!"));
    EXPECT_EQ(prompter.Beeps(), 1);
    // The offer program's commands are refused, so that the menu starts the offer program.
    EXPECT_FALSE(dde.OnExecute("AKTIVATE"));
    EXPECT_FALSE(dde.OnExecute("HOLEDATEN"));
}

class Dispatch : public ModusTest {};

TEST_F(Dispatch, AutoAlleinOhneWebJob) {
    EXPECT_EQ(Starte("AUTO <PELVANET PROJEKTID=P1>"), 0);
    EXPECT_EQ(job->m_pPelvanetLib, nullptr);  // no web job with an empty project id
    // The parser sets this flag for "AUTO"; the dispatch has to clear it again, so that the
    // program stays open like a normal start.
    EXPECT_FALSE(auftrag.m_bAutoMode);
    EXPECT_FALSE(auftrag.m_bBeenden);
    EXPECT_NE(doc->GetKopf(), nullptr);
}

TEST_F(Dispatch, DruckauftragOhneErgebnisseEndetMitFehlerUndLoeschtNichts) {
    Schreibe(dir() / "Haus.QV1", "x");
    struct Fall {
        int berechnet;
        std::string_view meldung;
        const char* ausgabe;  // what DATEI names: this run wrote none of it
    };
    // Both failures run once against an old file and once against a folder, because cleaning up
    // after a failed print must touch neither.
    for (const Fall& f : {Fall{0, kTextErstBerechnen, "alt.pdf"}, Fall{1, kTextDruckFehlt, "alt.pdf"},
                          Fall{0, kTextErstBerechnen, "Ordner"}, Fall{1, kTextDruckFehlt, "Ordner"}}) {
        const fs::path ausgabe = dir() / f.ausgabe;
        // The extension tells the file from the folder. The folder already exists in the last row,
        // which create_directory accepts without an error.
        if (ausgabe.has_extension()) Schreibe(ausgabe, "von gestern");
        else fs::create_directory(ausgabe);
        CAutomatik& j = Auftrag("\"<PRINT PROJEKT=Haus DATEI=\"" + ausgabe.string() + "\">");
        std::string geoeffnet;
        j.m_Dienste.oeffnen = [&](CKestrelDoc& d, const std::string& path) {
            geoeffnet = path;
            d.m_nBerechnet = f.berechnet;
            return true;
        };
        // Without a print function the job gives up before it opens the project, so the rows with
        // berechnet 1 expect an empty path below. With one, the project is opened and then refused
        // for lack of results.
        if (f.berechnet == 0) j.m_Dienste.drucken = [](CKestrelDoc&, const std::string&) { return true; };
        prompter.Clear();
        EXPECT_FALSE(j.OnNewDocument());
        EXPECT_EQ(fs::path(geoeffnet).filename(), f.berechnet == 0 ? "Haus.QV1" : "");
        EXPECT_NE(j.RunHeadless(), 0);  // the status says that no printout was made
        EXPECT_TRUE(fs::exists(ausgabe)) << f.ausgabe;
        if (ausgabe.has_extension()) {
            EXPECT_EQ(Lies(ausgabe), "von gestern");
        }
        // The dispatch and the headless run together may show one message, not one each.
        ASSERT_EQ(prompter.Requests().size(), 1u);
        EXPECT_EQ(prompter.Requests()[0].text, f.meldung);
    }
    // A project that is not there ends the run as well.
    EXPECT_NE(Starte("\"<PRINT PROJEKT=Fehlt>"), 0);
    // Every new document of a transfer-file run loads the file again.
    CAutomatik& j = Auftrag("\"<BERECHNUNG DATEI=x.ini>");
    int geladen = 0;
    // Counts the calls and reports success each time.
    j.m_Dienste.transferDatei = [&](CKestrelDoc&) { return ++geladen > 0; };
    EXPECT_TRUE(j.OnNewDocument());
    EXPECT_TRUE(j.OnNewDocument());
    EXPECT_EQ(geladen, 2);
    EXPECT_TRUE(auftrag.m_bAutoMode);
    // The job fails while the program cannot read the file.
    prompter.Clear();
    // Starte builds a new job, which lacks the transfer function set above.
    EXPECT_NE(Starte("\"<BERECHNUNG DATEI=x.ini>"), 0);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, kTextUebergabeFehlt);
}

class Aussenprogramme : public ModusTest {
protected:
    // A program started without waiting leaves its arguments soon.
    std::string Argumente(const std::string& name) {
        // Waits at most 200 x 10 ms, about two seconds; if the file never comes, the result is an
        // empty string and the comparison fails.
        for (int i = 0; i < 200 && !fs::exists(dir() / (name + ".args")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file before printf writes into it, so its existence alone does not
        // mean that the arguments are there.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Lies(dir() / (name + ".args"));
    }
};

TEST_F(Aussenprogramme, AngebotUndDiagnoseprogramm) {
    // No offer program answers: it is started with "AUTO", without waiting.
    CKestrelDDE client;
    EXPECT_FALSE(OnAngebot(client));
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_TRUE(prompter.Requests()[0].text.starts_with("Quorvel kann nicht gestartet werden."));
    StubProgramm(dir(), "quorvel");
    EXPECT_TRUE(OnAngebot(client));
    EXPECT_EQ(Argumente("quorvel"), "AUTO\n");

    prompter.Clear();
    EXPECT_FALSE(StartDrovisk());
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text,
              "Drovisk kann nicht gestartet werden (Fehler 2).\n Installieren Sie die komplette Software neu.");
    StubProgramm(dir(), "Drovisk");
    EXPECT_TRUE(StartDrovisk());
    // With no arguments the script's printf still writes one empty line.
    EXPECT_EQ(Argumente("Drovisk"), "\n");
}

}  // namespace
}  // namespace kestrel::test
