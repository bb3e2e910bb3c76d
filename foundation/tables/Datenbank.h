#pragma once
// The database manager: the table library's environment and one table object
// per master table, for the whole run.
//
// The application creates it, registers it (SetDatenbank) and calls
// OpenDatabases once its main window exists; every other part reaches a
// table through the manager's slot for it and tests the slot for null (a
// table that is not open has a null slot or an object without a table).
// Table errors reach the user through the prompter under "CODEBASE FEHLER".

#include "platform/dbase/DbEnvironment.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

class CBauartTable;
class CMaterialTable;
class CMatKennwTable;
class CHerstellTable;
class CWaermeDBTable;
class CQuerschnTable;
class CAdresseTable;
class CBemerkunTable;
class CInfoDbTable;
class CSonstTable;
class CPlzOrtTable;
class CSaugerTable;
class CZetaZubTable;
class CKtrPictTable;
class CVarianteTable;
class CBrstTable;
class CKtrAnwenderTable;

// What the manager asks of the application.
struct DatenbankHooks {
    // Shows the opening dialog while a long job runs (the heat-generator renewal).
    std::function<void()> showSplash;
    // Ends the program after a refused conversion (the quit message, exit code).
    std::function<void(int exitCode)> postQuit;
};

class CDatenbank {
public:
    struct Options {
        // Addresses come from the outside address library (always so in this
        // program); the ADRESSE table is then neither converted nor opened.
        bool externalAddressDb = true;
    };

    CDatenbank();
    explicit CDatenbank(Options options);
    ~CDatenbank();
    CDatenbank(const CDatenbank&) = delete;
    CDatenbank& operator=(const CDatenbank&) = delete;

    dbase::DbEnvironment& Env() noexcept { return m_env; }
    void SetHooks(DatenbankHooks hooks) { m_hooks = std::move(hooks); }
    void ShowSplash() const;
    void PostQuit(int exitCode) const;

    // The start-up: structure checks, then every table object in order.
    void OpenDatabases();
    // Opens or closes the heat-generator table on demand; acts only while
    // "Global"/"WDBPreOpen" is 0. Both directions are idempotent.
    void SetWaermeDbOpen(bool open);
    // Deletes the heat-generator table object for the rest of the run (its
    // terms of use were declined): later requests to open it do nothing.
    void DropWaermeDb();
    bool WaermeDbDropped() const noexcept { return m_bWaermeDbDropped; }
    // Opens or closes the remarks table on demand; idempotent both ways.
    void SetBemerkungDbOpen(bool open);
    // Fills HERSTELL.BRST of the heat-generator manufacturers from the fuels
    // of their heat generators and numbers them from 5000 (the second step of
    // the heat-generator database renewal). 0 or the library's error code.
    int UpdateHerstellerBrst(CWaermeDBTable& waerme);
    // The version in the reserved header bytes of WAERMEDB.DBF; 0 when the
    // file cannot be read. Read once and kept (a stored -1 is read again).
    int ReadHeatGenDbVersion();
    // Closes and destroys every table object (program exit; also the destructor).
    void CloseAll();

    // The phonetic key stored beside names (ADRESSE.NAME1_SOUN, WAERMEDB.TYPSOUND).
    static std::string SoundexCode(std::string_view text);

    // Set when the start-up ended early (a table in use by another program,
    // an object that could not be made); never cleared during a run.
    bool OpenFailed() const noexcept { return m_bOpenFailed != 0; }
    bool ExternalAddressDb() const noexcept { return m_bExternalAddressDb != 0; }

    // --- table slots (null until the object exists) -------------------------
    CBauartTable* Bauart() const noexcept { return m_pBauart.get(); }
    CMaterialTable* Material() const noexcept { return m_pMaterial.get(); }
    CMatKennwTable* MatKennw() const noexcept { return m_pMatKennw.get(); }
    CHerstellTable* Herstell() const noexcept { return m_pHerstell.get(); }
    CWaermeDBTable* WaermeDB() const noexcept { return m_pWaermeDB.get(); }
    CQuerschnTable* Querschn() const noexcept { return m_pQuerschn.get(); }
    // Always null while the outside address library serves the addresses:
    // address code tests this slot and, when null, uses that library.
    CAdresseTable* Adresse() const noexcept { return m_bExternalAddressDb ? nullptr : m_pAdresse.get(); }
    CBemerkunTable* Bemerkun() const noexcept { return m_pBemerkun.get(); }
    CInfoDbTable* InfoDb() const noexcept { return m_pInfoDb.get(); }
    CSonstTable* Sonst() const noexcept { return m_pSonst.get(); }
    CPlzOrtTable* PlzOrt() const noexcept { return m_pPlzOrt.get(); }
    CSaugerTable* Sauger() const noexcept { return m_pSauger.get(); }
    CZetaZubTable* ZetaZub() const noexcept { return m_pZetaZub.get(); }
    CKtrPictTable* KtrPict() const noexcept { return m_pKtrPict.get(); }
    CVarianteTable* Variante() const noexcept { return m_pVariante.get(); }
    CBrstTable* Brst() const noexcept { return m_pBrst.get(); }
    CKtrAnwenderTable* KtrAnwender() const noexcept { return m_pKtrAnwender.get(); }

    // Run-wide state of CWaermeDBTable::NextWrzNr: the highest number handed out.
    int& LastWrzNr() noexcept { return m_nLastWrzNr; }

    // Reports library error code with a location number (and the table).
    int ReportLocation(int code, int location, std::string_view path);

private:
    // A structure check: false when the start-up must end (table in use).
    bool CheckStructure(int tableId);
    template <class T>
    bool Make(std::unique_ptr<T>& slot);

    dbase::DbEnvironment m_env;
    DatenbankHooks m_hooks;
    Options m_options;
    int m_bOpenFailed = 0;
    int m_bExternalAddressDb = 0;
    int m_nWaermeDbVersion = -1;
    int m_nLastWrzNr = 0;
    bool m_bWaermeDbDropped = false;

    std::unique_ptr<CBauartTable> m_pBauart;
    std::unique_ptr<CMaterialTable> m_pMaterial;
    std::unique_ptr<CMatKennwTable> m_pMatKennw;
    std::unique_ptr<CHerstellTable> m_pHerstell;
    std::unique_ptr<CWaermeDBTable> m_pWaermeDB;
    std::unique_ptr<CQuerschnTable> m_pQuerschn;
    std::unique_ptr<CAdresseTable> m_pAdresse;
    std::unique_ptr<CBemerkunTable> m_pBemerkun;
    std::unique_ptr<CInfoDbTable> m_pInfoDb;
    std::unique_ptr<CSonstTable> m_pSonst;
    std::unique_ptr<CPlzOrtTable> m_pPlzOrt;
    std::unique_ptr<CSaugerTable> m_pSauger;
    std::unique_ptr<CZetaZubTable> m_pZetaZub;
    std::unique_ptr<CKtrPictTable> m_pKtrPict;
    std::unique_ptr<CVarianteTable> m_pVariante;
    std::unique_ptr<CBrstTable> m_pBrst;
    std::unique_ptr<CKtrAnwenderTable> m_pKtrAnwender;
};

// The program's manager (not owned), registered by the application; null
// while none is registered.
CDatenbank* GetDatenbank();
void SetDatenbank(CDatenbank* db);

}  // namespace kestrel
