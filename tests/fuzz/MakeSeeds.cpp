// Writes the seed corpora of the fuzz targets with the project's own
// writers: records stored by each component class, tables made by the table
// library, the expressions the program builds, profiles written by the
// profile writer and the transfer file. Usage: fuzz_seeds <folder>.

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "app/doc/TransferIni.h"
#include "app/modus/Befehlszeile.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"
#include "foundation/strings/StringTable.h"
#include "platform/dbase/DbTable.h"
#include "platform/ipc/DdeSocket.h"
#include "platform/profile/Profile.h"
#include "platform/text/Format.h"
#include "tests/app/TransferDatei.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// Every generator below ends here. The target folder and its missing parents are made on each
// call, so no generator depends on another having run first; an existing folder is left as it is.
void writeSeed(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(folder);
    fuzz::WriteWholeFile((folder / name).string(), bytes.data(), bytes.size());
}

// Stores one object into an in-memory archive and puts two bytes in front of the record: the kind
// number and kCurrentFileVersion - 1, each narrowed to eight bits. A CNebenLuft therefore becomes
// 1, the version byte, then whatever its Serialize wrote. T needs no common base class, just a
// Serialize that accepts the archive.
template <class T>
std::vector<std::uint8_t> stored(std::size_t kind, T& object) {
    auto ar = archive::CArchive::ForStoring();
    object.Serialize(ar);
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(kind),
                                       static_cast<std::uint8_t>(kCurrentFileVersion - 1)};
    const std::vector<std::uint8_t> record = ar.TakeBytes();
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// Two passes over the same seven classes: first as constructed, then with a few values set. The
// objects are created anew inside the loop, so nothing carries over between the passes.
void archiveSeeds(const fs::path& folder) {
    // Declared outside the loop because each CWaerme is built with its address and the steps below
    // use its Grunddaten; it has to outlive them.
    CAufBauE structure;
    for (int filled = 0; filled < 2; ++filled) {
        const std::string suffix = filled ? "-filled" : "";
        CWaerme w(&structure);
        CNebenLuft n;
        CAufRaum r;
        CAbluftVentil v;
        CVerbLuft d;
        CVerbLuftTRGI trgi;
        CAufBauE s;
        if (filled) {
            w.m_Hersteller.SetValue("Hersteller");
            w.m_dQnVL.SetValue(24.0);
            // Both step lists get one entry, so the filled record holds steps in set 0 as well as
            // in set 1.
            for (int set = 0; set < 2; ++set)
                w.GetSchritte(set).push_back(std::make_unique<CRechnen>(structure.GetGrunddaten()));
            w.SetLetzterSchritt(0);
            n.m_Typ.SetValue("NL");
            r.m_Art.SetValue(1);
            v.m_Typ1.SetValue("Ventil");
            d.m_Laenge.SetValue(3.0);
            trgi.m_DeltaP.SetValue(4.0);
            s.SetCounts(7, 6);
        }
        // The number becomes the first byte of the seed and must stay paired with its class. The
        // suffix keeps the passes apart: "waerme" and "waerme-filled".
        writeSeed(folder, "waerme" + suffix, stored(0, w));
        writeSeed(folder, "nebenluft" + suffix, stored(1, n));
        writeSeed(folder, "aufraum" + suffix, stored(2, r));
        writeSeed(folder, "abluftventil" + suffix, stored(3, v));
        writeSeed(folder, "verbluft" + suffix, stored(4, d));
        writeSeed(folder, "verblufttrgi" + suffix, stored(5, trgi));
        writeSeed(folder, "aufbaue" + suffix, stored(6, s));
    }
}

// Three table shapes: variant 0 has the memo field, the tags and 60 rows; variant 1 has tags but
// no memo field; variant 2 has the memo field but no tags. The last two have 5 rows each.
void tableSeeds(const fs::path& folder) {
    const std::string base = fuzz::ScratchFolder() + "/SEED";
    for (int variant = 0; variant < 3; ++variant) {
        // All variants use the same base name. Without this step, a memo or index file left by the
        // previous variant or an earlier run could be read into the seed of a variant that has
        // none. Removing a file that does not exist is no error.
        for (const char* ext : {".DBF", ".DBT", ".MDX"}) fs::remove(base + ext);
        dbase::DbEnvironment env;
        std::vector<dbase::DbFieldDef> fields = {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}, {"WERT", 'N', 8, 3},
                                                 {"AKTIV", 'L', 1, 0}, {"DATUM", 'D', 8, 0}};
        if (variant != 1) fields.push_back({"NOTIZ", 'M', 10, 0});
        std::vector<dbase::DbTagDef> tags;
        if (variant != 2)
            tags = {{"NAME", "UPPER(NAME)", "", false, false}, {"NR", "STR(NR,6)", "", false, true},
                    {"WERT", "WERT", "", true, false}};
        auto t = dbase::DbTable::Create(env, base, fields, tags);
        // A table that cannot be created costs just its own seed; the loop goes on with the next
        // variant.
        if (!t) continue;
        const int rows = variant == 0 ? 60 : 5;
        for (int i = 0; i < rows; ++i) {
            t->startAppend();
            t->field("NAME")->assign(text::Format("N%03d Müller", i));
            // Evaluated as (i * 7) % 23, giving 0, 7, 14, 21, 5, 12 and so on: the keys arrive
            // unsorted, and from row 23 on they repeat, so the 60-row table has duplicate NR
            // values.
            t->field("NR")->assignLong(i * 7 % 23);
            // Eighths fit the field's three decimals exactly: row 1 stores 0.125, row 59 stores
            // 7.375.
            t->field("WERT")->assignDouble(i / 8.0);
            t->field("AKTIV")->assignBool(i % 2 == 0);
            t->field("DATUM")->assign("20240131");
            // The memo grows by 40 characters a row, from empty in row 0 to 2360 in row 59. The
            // check is needed because variant 1 lacks the field.
            if (t->hasField("NOTIZ")) t->field("NOTIZ")->assign(std::string(static_cast<std::size_t>(i * 40), 'x'));
            t->append();
            // Rows 3, 8, 13 and so on are deleted right after being appended: 12 of the 60 rows,
            // or row 3 alone in the short tables.
            if (i % 5 == 3) t->deleteRecord();
        }
        // Closed before the files are read back, so that the seed does not miss anything the open
        // table still holds.
        t->close();
        fuzz::TableFiles files{fuzz::ReadWholeFile(base + ".DBF"), fuzz::ReadWholeFile(base + ".DBT"),
                               fuzz::ReadWholeFile(base + ".MDX")};
        writeSeed(folder, "table" + std::to_string(variant), fuzz::JoinTableFiles(files));
    }
}

// The seeds are numbered by position, expr0 to expr10, so an expression inserted in the middle
// renames those after it.
void expressionSeeds(const fs::path& folder) {
    const char* expressions[] = {
        "NAME = 'Gas'",
        "STR(NR,6)+UPPER(NAME)",
        "SUBSTR(TYP,2,3) $ NAME .AND. WERT > 1",
        "IIF(AKTIV, NR, -NR) >= 3",
        "DTOS(DATUM) < '20250101'",
        "VAL(TYP) + RECNO() * 2 ** 3",
        "DELETED() .OR. .NOT. AKTIV",
        "LEFT(NAME,5) == \"Muell\"",
        "TRIM(NAME)+LTRIM(TYP)+ALLTRIM(RIGHT(NAME,4))",
        "ABS(WERT - 12.5) < 0.001 .AND. INT(WERT) = 12",
        "UPPER(NAME) = [MUELLER] .OR. LOWER(TYP) <> 'gas'",
    };
    int i = 0;
    for (const char* e : expressions) {
        // The copy gives both iterators one string to point into and leaves out the terminating
        // zero.
        const std::string s = e;
        writeSeed(folder, "expr" + std::to_string(i++), {s.begin(), s.end()});
    }
}

void profileSeeds(const fs::path& folder) {
    const std::string file = fuzz::ScratchFolder() + "/seed.ini";
    // Starts from an absent file, since entries from an earlier run would otherwise stay beside
    // the ones written here.
    fs::remove(file);
    profile::WriteString(file, "Global", "UndoSize", "20");
    profile::WriteString(file, "Verbindungsstück-1", "Höhe", "2,5");
    profile::WriteString(file, "Verbindungsstück-1", "Bezeichnung", "\"Rauchrohr Ø 150\"");
    profile::WriteInt(file, "Maße", "Breite", 30);
    writeSeed(folder, "utf8", fuzz::ReadWholeFile(file));
    // The second seed is built in memory and never passes through seed.ini.
    TransferIni ini;
    ini.Add("Anlage", "Name", "Haus Müller");
    ini.Add("Anlage", "Höhe", "12,5");
    ini.Add("Wärmeerzeuger-1", "Qn", "24");
    const std::string bytes = ini.Bytes();
    writeSeed(folder, "transfer", {bytes.begin(), bytes.end()});
}

// Puts the selector in front as one extra byte: selector 2 with the bytes of "ab" gives 2, 'a',
// 'b'.
std::vector<std::uint8_t> withSelector(std::uint8_t selector, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out = {selector};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
// Copies byte for byte without a terminating zero; a multi-byte character such as "ü" keeps its
// bytes.
std::vector<std::uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }
const fs::path kExamples = fs::path(KESTREL_SOURCE_DIR) / "data" / "examples";

// The shipped examples, a new document and a ".SPD" form; selector 0 .qv1, 1 .qv3, 2 .SPD.
void projectSeeds(const fs::path& folder) {
    writeSeed(folder, "einfach", withSelector(0, fuzz::ReadWholeFile((kExamples / "Beispiel-Einfach.qv1").string())));
    writeSeed(folder, "mehrfach", withSelector(1, fuzz::ReadWholeFile((kExamples / "Beispiel-Mehrfach.qv3").string())));
    {
        CKestrelDoc doc;
        // The name belongs to the archive alone; the bytes are taken from memory.
        auto ar = archive::CArchive::ForStoring("ANLAGE.qv1");
        doc.Serialize(ar);
        writeSeed(folder, "neu", withSelector(0, ar.TakeBytes()));
        // The links are cut after the bytes are taken, just before the document goes out of scope;
        // m_pKopf may be null.
        if (doc.m_pKopf) doc.m_pKopf->CutLinks();
    }
    CKestrelDoc doc;
    auto in = archive::CArchive::ForLoading(fuzz::ReadWholeFile((kExamples / "Beispiel-Einfach.qv1").string()),
                                            "Beispiel-Einfach.qv1");
    doc.Serialize(in);
    // The document loaded from the .qv1 example is stored again under another archive name; its
    // extension is the one difference from the .qv1 case in how the archive is opened.
    auto spd = archive::CArchive::ForStoring("ANLAGE.SPD");
    doc.Serialize(spd);
    writeSeed(folder, "spd", withSelector(2, spd.TakeBytes()));
    if (doc.m_pKopf) doc.m_pKopf->CutLinks();
}

void commandLineSeeds(const fs::path& folder) {
    const char* texts[] = {
        "AUTO",
        "\"<PRINT PROJEKT=\"/home/a/Anlage.qv1\" DATEI=\"/tmp/a.pdf\" FORMAT=\"Nachweis\">",
        "\"<BERECHNUNG DATEI=\"/tmp/berechnung.dat\">",
        "\"<VOSTRANE DATENPFAD=\"/tmp/daten/\" ABGASANLAGENID=12 BERECHNUNGSID=3>",
        "\"<PELVANET PROJEKTID=P-1>\"",
        "<HARKEMO IN=\"Brennwert.IN\" OUT=\"Brennwert.OUT\" DEBUG=0 ANZEIGE=VERBORGEN></HARKEMO>",
        "/p /home/a/Anlage.qv1",
        "-pt /home/a/Anlage.qv1 Drucker Treiber Port",
        "/cdstart /dde -embedding",
    };
    int i = 0;
    // Each text is one unsplit line, quotes included, not a list of arguments.
    for (const char* t : texts) writeSeed(folder, "cmd" + std::to_string(i++), textBytes(t));
}

void ipcSeeds(const fs::path& folder) {
    const ipc::DdeTransaction transactions[] = {
        {ipc::DdeKind::Request, "KESTREL", "System", ipc::kCfText, "Status"},
        {ipc::DdeKind::Poke, "KESTREL", "Anlage", ipc::kCfText, "<ABGASANLAGE FORMAT=0></ABGASANLAGE>"},
        {ipc::DdeKind::Execute, "KESTREL", "System", ipc::kCfText, "[Berechnen()]"},
    };
    int i = 0;
    for (const auto& t : transactions) writeSeed(folder, "transaction" + std::to_string(i++), textBytes(ipc::EncodeTransaction(t)));
    // An answer is encoded by a different function from the transactions, yet lies in the same
    // folder without a selector byte.
    writeSeed(folder, "answer", textBytes(ipc::EncodeAnswer({ipc::kDdeFack, "OK"})));
}

void stringTableSeeds(const fs::path& folder) {
    const std::string file = fuzz::ScratchFolder() + "/strings.txt";
    WriteStringTableFile(file);
    const std::vector<std::uint8_t> whole = fuzz::ReadWholeFile(file);
    // Pieces of the table: the whole of it would slow every mutation down.
    std::size_t cut = 0;
    // The position and the line count live outside the loop, so the second round continues
    // counting where the first stopped.
    int lines = 0;
    // The limits must rise. With 400 first, the round for 40 would not move the cut and would
    // write the same 400 lines again.
    for (const int until : {40, 400}) {
        for (; cut < whole.size() && lines < until; ++cut)
            if (whole[cut] == '\n') ++lines;
        // Each piece starts at the beginning of the table and ends just after the last counted
        // newline, so zeilen400 begins with all of zeilen40. A table with fewer lines is taken
        // whole.
        writeSeed(folder, "zeilen" + std::to_string(until), {whole.begin(), whole.begin() + static_cast<long>(cut)});
    }
}

// Selector 0 HARKEMO, 1 sweep record, 2 plant import, 3 BERECHNUNG transfer file.
void transferSeeds(const fs::path& folder) {
    writeSeed(folder, "harkemo", withSelector(0, fuzz::ReadWholeFile((kExamples / "Brennwert.IN").string())));
    // This text ends its lines with CR LF, the plant import below with LF alone.
    writeSeed(folder, "kehrdaten",
              withSelector(1, textBytes("[Abgasanlage]\r\nGestreckteLänge=9,5\r\nWirksameHöhe=8,0\r\n"
                                        "Querschnittsform=Rechteckig\r\nLänge=20\r\nBreite=16\r\nMaterial=Edelstahl\r\n"
                                        "[Verbindungsstück-1]\r\nEintrittsWinkel=45\r\n")));
    writeSeed(folder, "anlagenimport",
              withSelector(2, textBytes("[Liegenschaft]\nKd-Nr=K-17\nStraße=Hauptstr. 1\nOrt=80331 München\n"
                                        "[Eigentümer]\nAnrede=Herr\nName=Huber\nOrt=94032 Passau\nZusatz=c/o Bau\n"
                                        "[Abgasanlage]\nBetriebsart=Überdruck\nHinterlüftung=Gegenstrom\n")));
    CKestrelDoc quelle;
    auto in = archive::CArchive::ForLoading(fuzz::ReadWholeFile((kExamples / "Beispiel-Einfach.qv1").string()),
                                            "Beispiel-Einfach.qv1");
    quelle.Serialize(in);
    writeSeed(folder, "berechnung", withSelector(3, test::TransferDatei(quelle)));
    if (quelle.m_pKopf) quelle.m_pKopf->CutLinks();
    // Selector 4 is followed by a single byte from 0 to 3 in place of file content: sonderdatei2
    // consists of the bytes 4 and 2.
    for (std::uint8_t pick = 0; pick < 4; ++pick)
        writeSeed(folder, "sonderdatei" + std::to_string(pick), withSelector(4, {pick}));
}

}  // namespace

// Requires exactly one argument and returns 2 before writing anything otherwise. Each generator
// gets its own subfolder, and their scratch files have different names, so they do not overwrite
// one another's work.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const fs::path out = argv[1];
    archiveSeeds(out / "fuzz_archive");
    tableSeeds(out / "fuzz_dbf");
    expressionSeeds(out / "fuzz_expression");
    profileSeeds(out / "fuzz_profile");
    projectSeeds(out / "fuzz_projekt");
    commandLineSeeds(out / "fuzz_befehlszeile");
    ipcSeeds(out / "fuzz_ipc");
    stringTableSeeds(out / "fuzz_strings");
    transferSeeds(out / "fuzz_uebergabe");
    return 0;
}
