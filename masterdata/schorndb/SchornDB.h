#pragma once
// The rules of the chimney-system maintenance (dialog 1024): one BAUART
// record per manufacturer system, its cross-sections in QUERSCHN and the
// chimney-system manufacturers (VONWAS 2) in HERSTELL. The controller works
// on the current records of the database manager's table objects and on the
// values the dialog shows; the dialog only moves those values between its
// controls and SchornDBWerte around each call.

#include "components/flue/ModulSeiten.h"
#include "foundation/tables/ListModel.h"
#include "masterdata/schorndb/Klassifizierung.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class CDatenbank;

// What the dialog shows, by control.
struct SchornDBWerte {
    std::string hersteller;   // 2028, the manufacturer's name
    std::string bezeichnung;  // 1331
    // The check boxes 2033, 2046, 2043, 2044, 2040, 2041, 2034, 2042, 2045 (0 or 1).
    int verb = 0, schorn = 0, las = 0, lasNhl = 0, schacht = 0, erohr = 0, fu = 0, pue = 0, aufsatz = 0;
    // Materials of the inner shell, 2nd and 3rd layer (1218, 1219, 1224); -1 none.
    int s1 = -1, s2 = -1, s3 = -1;
    double wangendicke = 0.0;  // 2030, the inner shell's thickness
    double rauhigkeit = 0.0;   // 1222
    double w2 = 0.0, w3 = 0.0; // 2047, 2048
    double rauSen = 0.0;       // 1223, the 3rd layer's roughness
    int wdwGruppe = 0;         // 1220, index into kWdwGruppen
    double wdw = 0.0;          // 1221
    double tmax = 0.0;         // 2049
    std::string znr;           // 1225
    double maxWinkel = 0.0;    // 2052
    std::string gueltig;       // 2059
    std::string klassi, cenr, klnorm;  // 2053, 2054, 2057
    KlassTokens klass;         // 2060 to 2067
    int form = -1, formSchacht = -1;   // 2025, 2029
    int sysnrGo = 0;           // 2050, the system number to go to
};

// Asks the entry dialog of one size (InnTHinAnfrage) through the page factory; nothing when it was not confirmed.
std::optional<std::string> GroesseEingeben(const std::string& formCode);

class CSchornDB {
public:
    using Eingabe = std::function<std::optional<std::string>(const std::string& formCode)>;

    // Selects the tag PRIMARY of BAUART and K_SYS of QUERSCHN. Without a
    // database (or its tables) every command does nothing.
    explicit CSchornDB(CDatenbank* db);
    // PRIMARY again on both, then BAUART, QUERSCHN and HERSTELL are packed.
    ~CSchornDB();
    CSchornDB(const CSchornDB&) = delete;
    CSchornDB& operator=(const CSchornDB&) = delete;

    // BAUART, QUERSCHN and HERSTELL are open.
    bool Verfuegbar() const;
    // BAUART has the columns KLASSI, CENR and KLNORM.
    bool HatKlassifizierung() const;

    // The manufacturer list and counter, the highest system number, the
    // materials, and the first system of the current manufacturer.
    void Init();

    // --- commands ----------------------------------------------------------
    // "&Neu": new mode; the question "Werte zurücksetzen ?" decides whether
    // the values are cleared. The record comes with "&Speichern".
    void Neu();
    // "&Speichern": in new mode a new record with the next system number;
    // the manufacturer resolved (a new one is stored), the columns written,
    // the cross-sections rewritten. False when nothing could be written.
    bool Speichern();
    // "C&opy": the current record appended again under the next system number.
    void Kopieren();
    // "&Löschen": the system and its cross-sections, without a question.
    void Loeschen();
    // "|<", "&>", "&<", ">|" over BAUART in manufacturer order; true when a
    // record was loaded.
    bool Erster();
    bool Naechster();
    bool Vorheriger();
    bool Letzter();
    // Selection change of 2028: the manufacturer's first system.
    bool HerstellerGewaehlt(const std::string& name);
    // "G&o": the system with the number of 2050, else the message
    // "Systemnummer nicht vorhanden".
    bool Gehe();

    // --- couplings of Part classification ---------------------------------
    void WdwGruppeGewaehlt();       // 1220
    void WdwVerlassen();            // 1221
    void RCodeGetippt();            // 2066
    void TmaxVerlassen();           // 2049
    void TemperaturklasseGeaendert();  // 2060
    void KondensatGewaehlt();       // 2062
    void FuGeklickt();              // 2034
    void DruckklasseGewaehlt();     // 2061
    void UeberdruckGeklickt();      // 2042
    // The LAS boxes 2043 and 2044 (also after loading).
    void LasRegel();
    // Enable states: 2044; the 2nd and 3rd layer, 1223 and 2029; 2053.
    bool LasGeschlossenAktiv() const { return m_Werte.las != 0; }
    bool SchichtenAktiv() const { return m_Werte.las != 0 || m_Werte.lasNhl != 0; }
    bool KlassifizierungFrei() const { return m_Werte.klass.temperatur.starts_with('-'); }

    // --- cross-sections (list 2026, sorted) -------------------------------
    // "Hin&zu": the inner part, and the shaft part when a shaft shape is chosen.
    void QuerschnittHinzu(const Eingabe& eingabe = GroesseEingeben);
    void QuerschnittLoeschen(int index);  // "L&öschen"
    void QuerschnitteLeeren();            // "Leeren"
    void ReadQuerschnitte();
    void WriteQuerschnitte();

    void LoadRecord();

    SchornDBWerte m_Werte;
    // The list of 2028 (sorted) and the materials of the three combos (item data -MATNR).
    std::vector<std::string> m_Hersteller;
    CListModel m_Materialien;
    std::vector<std::string> m_Querschnitte;
    int m_nHerstellerZaehler = 0;  // highest chimney-system manufacturer number, at least 500
    int m_nHersteller = 0;         // current manufacturer number
    int m_nSysNr = 0;              // current system number
    int m_nMaxSysNr = 0;           // highest system number
    bool m_bNeu = false;

private:
    // The current manufacturer number from the text of 2028; a new name is
    // stored as a chimney-system manufacturer with the next number.
    void ResolveHersteller();
    void Sortiert(std::vector<std::string>& liste, std::string eintrag);
    CDatenbank* m_pDb;
};

}  // namespace kestrel
