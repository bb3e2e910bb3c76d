// The project page's outside libraries without a window, against the
// stand-ins of the shell tests: the address library found through
// "TamoHANDEL.INI", the modes of "GetAdresse", storing the recipient, a
// missing library or entry, buffers without a terminating zero and texts
// too long for them, and the district-sweep search.

#include "tests/app/AdressStubs.h"
#include "tests/app/AnlageFixture.h"

#include "app/projekt/ProjektAdressen.h"
#include "foundation/tables/TextTables.h"
#include "platform/shell/Library.h"


namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Meldungen compares whole texts for equality, so this has to match the program's prompt character
// by character, spelling and the blank before the exclamation mark included.
constexpr const char* kMeldung = "Kann Adressdatenbank nicht initalisieren !";

class ProjektAdressen : public AnlageTest {
protected:
    shell::CLibrary& Stub(const char* source, const fs::path& folder, const char* name) {
        return stubs.Laden(source, folder, name);
    }
    void Ini(const std::string& root, const char* name = "TamoHANDEL.INI") { AdressStubs::Ini(dir(), root, name); }
    static void Antwort(shell::CLibrary& lib, int index, const char* text) { AdressStubs::Antwort(lib, index, text); }
    static std::string Protokoll(shell::CLibrary& lib) { return AdressStubs::Protokoll(lib); }
    // The comparison binds tighter than +=, so each prompt adds 0 or 1. The count runs over all
    // prompts the prompter has recorded, which is why a later check repeats the same number to
    // show that nothing new was reported.
    std::size_t Meldungen(const std::string& text) const {
        std::size_t n = 0;
        for (const PromptRequest& r : prompter.Requests()) n += r.text == text;
        return n;
    }
    // The second name line and all contact fields stay unset and therefore show up as empty fields
    // in the stub's log.
    static void Empfaenger(CProjekt& p) {
        p.m_EName1.SetValue("Familie Beispiel");
        p.m_EStrasse.SetValue("Gartenweg 3");
        p.m_EPlz.SetValue("01067");
        p.m_EOrt.SetValue("Dresden");
        p.m_KundenNr.SetValue("K-1");
        p.m_Matchcode.SetValue("BEISPIEL");
    }
    // The address the stand-in answers: name, street, Oberstdorf, every contact.
    static void Adresse(shell::CLibrary& lib, const char* modus) {
        // The place in the list is the buffer index of "GetAdresse": 0 is the mode, 1 the customer
        // key, 3 the match code, 4 and 5 the names, 6 the street, 7 the postcode, 8 the place, 9
        // to 11 the telephone numbers, 12 to 14 e-mail, web address and contact person. Index 2
        // gets no text. The logs below list the buffers in the same order.
        AdressStubs::Antworten(lib, {modus, "K-77", nullptr, "HUBER", "Huber GmbH", "Heizungsbau", "Bergweg 5", "87561",
                                     "Oberstdorf", "08322 1", "08322 2", "0170 3", "info@huber.example",
                                     "huber.example", "Frau Huber"});
    }
    AdressStubs stubs;
};

TEST_F(ProjektAdressen, DieBibliothekLiegtWoTamoHandelIniSieHinlegt) {
    CProjekt p;
    // One object answers all the questions below while the INI file changes under it, so the
    // folder has to be worked out on each call and not kept from construction.
    CProjektAdressen a(p, dir());
    EXPECT_EQ(a.AdressOrdner(), dir());  // no file: the program folder
    Ini("");
    EXPECT_EQ(a.AdressOrdner(), dir());
    // On a file system that tells letter case apart, the next spelling would be a second file
    // beside this one, so the old one has to go first.
    fs::remove(dir() / "TamoHANDEL.INI");
    Ini("Tamo\\Daten", "tamohandel.ini");  // any letter case, a relative Windows folder
    EXPECT_EQ(a.AdressOrdner(), dir() / "Tamo/Daten");
    fs::remove(dir() / "tamohandel.ini");
    // An absolute folder is taken as it stands and is not appended to the program folder.
    Ini((dir() / "woanders").string());
    EXPECT_EQ(a.AdressOrdner(), dir() / "woanders");
}

TEST_F(ProjektAdressen, GetAdresseNachModus) {
    Ini("adressen");
    shell::CLibrary& lib = Stub(KESTREL_TAMO_STUB, dir() / "adressen", "_Tamo.so");
    struct Fall {
        const char* modus;
        CProjektAdressen::Geholt erwartet;
    };
    // The mode the library answers in buffer 0 decides where the address goes: "0" to the
    // recipient, "2" to the site. Both "-1" and the unknown "x" mean that nothing is taken over.
    for (const Fall& f : {Fall{"-1", CProjektAdressen::Geholt::kNichts}, Fall{"0", CProjektAdressen::Geholt::kEmpfaenger},
                          Fall{"2", CProjektAdressen::Geholt::kStandort}, Fall{"x", CProjektAdressen::Geholt::kNichts}}) {
        SCOPED_TRACE(f.modus);
        // Each case expects a log of exactly one call, so it starts from a reset stub. The answers
        // have to be set after the reset.
        AdressStubs::Reset(lib);
        Adresse(lib, f.modus);
        CProjekt p;
        Empfaenger(p);
        CProjekt vorher;
        vorher.CopyFrom(p);
        EXPECT_EQ(CProjektAdressen(p, dir()).Holen(Db().PlzOrt()), f.erwartet);
        // Mode "1" and the project's key go in, every other buffer empty.
        EXPECT_EQ(Protokoll(lib), "GetAdresse|1|K-1|||||||||||||\n");
        // The stub has filled every address buffer here too; only the mode keeps the texts out of
        // the project.
        if (f.erwartet == CProjektAdressen::Geholt::kNichts) {
            EXPECT_FALSE(p.IsDifferent(vorher));
            EXPECT_EQ(p.m_dEmpfaengerHoehe, CProjekt::kKeineHoehe);
        } else if (f.erwartet == CProjektAdressen::Geholt::kEmpfaenger) {
            EXPECT_EQ(p.m_EName1.GetValue() + "|" + p.m_EName2.GetValue() + "|" + p.m_EStrasse.GetValue() + "|" +
                          p.m_EPlz.GetValue() + "|" + p.m_EOrt.GetValue() + "|" + p.m_ETelefon.GetValue() + "|" +
                          p.m_EFax.GetValue(),
                      "Huber GmbH|Heizungsbau|Bergweg 5|87561|Oberstdorf|08322 1|08322 2");
            EXPECT_EQ(p.m_EHandy.GetValue() + "|" + p.m_EEmail.GetValue() + "|" + p.m_EInternet.GetValue() + "|" +
                          p.m_KundenNr.GetValue() + "|" + p.m_EAnsprech.GetValue() + "|" + p.m_Matchcode.GetValue(),
                      "0170 3|info@huber.example|huber.example|K-77|Frau Huber|HUBER");
            // The height does not come from the library: it is looked up for the answered place in
            // the table passed to Holen.
            EXPECT_EQ(p.m_dEmpfaengerHoehe, 815.0);  // Oberstdorf in PLZORT
            EXPECT_EQ(p.m_SName1.GetValue(), "");
        } else {
            EXPECT_EQ(p.m_SName1.GetValue() + "|" + p.m_SName2.GetValue() + "|" + p.m_SStrasse.GetValue() + "|" +
                          p.m_SPlz.GetValue() + "|" + p.m_SOrt.GetValue(),
                      "Huber GmbH|Heizungsbau|Bergweg 5|87561|Oberstdorf");
            EXPECT_EQ(p.m_dStandortHoehe, 815.0);
            // The recipient, its key and its contacts stay.
            EXPECT_EQ(p.m_EName1.GetValue(), "Familie Beispiel");
            EXPECT_EQ(p.m_KundenNr.GetValue(), "K-1");
            EXPECT_EQ(p.m_EHandy.GetValue(), "");
        }
    }
    // Modes that take nothing over are valid answers, so none of the four cases may raise the
    // message.
    EXPECT_EQ(Meldungen(kMeldung), 0u);
}

TEST_F(ProjektAdressen, SetAdresseBekommtDenEmpfaengerUndGibtDenSchluessel) {
    Ini("");
    shell::CLibrary& lib = Stub(KESTREL_TAMO_STUB, dir(), "_Tamo.so");
    // Buffer 0 holds the mode and buffer 1 the key the library hands back, which replaces the
    // project's "K-1" below.
    Antwort(lib, 0, "0");
    Antwort(lib, 1, "K-900");
    CProjekt p;
    Empfaenger(p);
    p.m_ETelefon.SetValue("0351 1");
    p.m_EHandy.SetValue("0170 9");
    p.m_EAnsprech.SetValue("Herr Beispiel");
    // The site is filled only to show that it is not handed over: "Baustelle" must not appear in
    // the log.
    p.m_SName1.SetValue("Baustelle");
    ASSERT_TRUE(CProjektAdressen(p, dir()).Speichern());
    EXPECT_EQ(Protokoll(lib),
              "SetAdresse|1|K-1||BEISPIEL|Familie Beispiel||Gartenweg 3|01067|Dresden|0351 1||0170 9|||Herr Beispiel\n");
    EXPECT_EQ(p.m_KundenNr.GetValue(), "K-900");
    EXPECT_EQ(p.m_EName1.GetValue(), "Familie Beispiel");  // nothing else comes back
}

TEST_F(ProjektAdressen, OhneBibliothekOderEintragDieMeldungUndNichtsAendertSich) {
    CProjekt p;
    Empfaenger(p);
    CProjekt vorher;
    vorher.CopyFrom(p);
    // No library; a folder of the library's name; a library without "GetAdresse".
    Ini("fehlt");
    EXPECT_EQ(CProjektAdressen(p, dir()).Holen(Db().PlzOrt()), CProjektAdressen::Geholt::kNichts);
    EXPECT_FALSE(CProjektAdressen(p, dir()).Speichern());
    // A folder with the library's name exists as a path but cannot be loaded, so finding the name
    // alone must not count as success.
    fs::create_directories(dir() / "ordner" / "_Tamo.so");
    Ini("ordner");
    EXPECT_EQ(CProjektAdressen(p, dir()).Holen(Db().PlzOrt()), CProjektAdressen::Geholt::kNichts);
    Ini("ohne");
    shell::CLibrary& ohne = Stub(KESTREL_TAMO_STUB_OHNE, dir() / "ohne", "_Tamo.so");
    EXPECT_EQ(CProjektAdressen(p, dir()).Holen(Db().PlzOrt()), CProjektAdressen::Geholt::kNichts);
    // The entry is looked up before anything is called, so this library's log stays empty.
    EXPECT_EQ(Protokoll(ohne), "");
    // The four are Holen and Speichern without a library, Holen with the folder in its place and
    // Holen without the entry.
    EXPECT_EQ(Meldungen(kMeldung), 4u);
    // Compared before the successful Speichern below, since storing may bring back a new key.
    EXPECT_FALSE(p.IsDifferent(vorher));
    // Its "SetAdresse" is there.
    EXPECT_TRUE(CProjektAdressen(p, dir()).Speichern());
    EXPECT_EQ(Meldungen(kMeldung), 4u);
}

TEST_F(ProjektAdressen, EinPufferOhneNullGibt255ZeichenUndZuLangeTexteWerdenGekuerzt) {
    Ini("");
    shell::CLibrary& lib = Stub(KESTREL_TAMO_STUB, dir(), "_Tamo.so");
    Antwort(lib, 0, "0");
    // The stub leaves no terminating zero in buffer 4, so the reader has to stop by length. A
    // reader looking for the zero would run on into other memory.
    lib.Function<void(int)>("StubVoll")(4);  // name 1 to its last byte
    CProjekt p;
    ASSERT_EQ(CProjektAdressen(p, dir()).Holen(Db().PlzOrt()), CProjektAdressen::Geholt::kEmpfaenger);
    EXPECT_EQ(p.m_EName1.GetValue(), std::string(255, 'x'));
    EXPECT_EQ(p.m_EName2.GetValue(), "");  // the next buffer is its own

    // Going in: cut to 255 bytes of Windows-1252, a character it lacks as "?".
    AdressStubs::Reset(lib);
    p.m_EName1.SetValue(std::string(300, 'a'));
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows, and "d" is one.
    p.m_EName2.SetValue("Müller \xC5\x81\xC3\xB3" "d\xC5\xBA");  // "Müller Łódź"
    ASSERT_TRUE(CProjektAdressen(p, dir()).Speichern());
    const std::string protokoll = Protokoll(lib);
    // Together the two checks fix the cut exactly: 255 letters between two bars are there, a run
    // of 256 is not.
    EXPECT_NE(protokoll.find("|" + std::string(255, 'a') + "|"), std::string::npos);
    EXPECT_EQ(protokoll.find(std::string(256, 'a')), std::string::npos);
    // In Windows-1252 "ü" is the single byte FC and "ó" is F3. "Ł" and "ź" do not exist there and
    // each becomes one "?", not one for each of their UTF-8 bytes.
    EXPECT_NE(protokoll.find("|M\xFC" "ller ?\xF3" "d?|"), std::string::npos);
}

TEST_F(ProjektAdressen, BezirksschornsteinfegerVomStandortOderVomEmpfaenger) {
    CProjekt p;
    Empfaenger(p);
    // A street alone does not make a site address: the first search below sends the recipient's
    // postcode, place and street, not a mixture of the two.
    p.m_SStrasse.SetValue("Bergweg 5");  // the site's street, no postcode
    p.m_strBezirksSchornsteinfeger = "bisher";
    EXPECT_FALSE(CProjektAdressen(p, dir()).BsmVorhanden());
    EXPECT_FALSE(CProjektAdressen(p, dir()).BsmSuchen());
    EXPECT_EQ(p.m_strBezirksSchornsteinfeger, "bisher");
    EXPECT_TRUE(prompter.Requests().empty());  // silently

    shell::CLibrary& lib = Stub(KESTREL_BSM_STUB, dir(), "BSMSearch.so");
    AdressStubs::BsmAntwort(lib, "BSM Meier\r\nKehrbezirk 12");
    EXPECT_TRUE(CProjektAdressen(p, dir()).BsmVorhanden());
    ASSERT_TRUE(CProjektAdressen(p, dir()).BsmSuchen());
    // The last field is the text the project holds so far. It goes in with the search, and the
    // answer then replaces it.
    EXPECT_EQ(Protokoll(lib), "GetAdresseBSM|01067|Dresden|Gartenweg 3|bisher\n");
    EXPECT_EQ(p.m_strBezirksSchornsteinfeger, "BSM Meier\r\nKehrbezirk 12");
    p.m_SPlz.SetValue("87561");
    p.m_SOrt.SetValue("Oberstdorf");
    ASSERT_TRUE(CProjektAdressen(p, dir()).BsmSuchen());
    // With postcode and place set, the site is used with its own street. Only the second call's
    // line is looked for, whatever the first call left in the log.
    EXPECT_NE(Protokoll(lib).find("GetAdresseBSM|87561|Oberstdorf|Bergweg 5|BSM Meier\r\nKehrbezirk 12\n"),
              std::string::npos);
}

}  // namespace
}  // namespace kestrel::test
