#pragma once
// The calculation's view of the master tables: the resistance catalogue
// (SONST, key "ZETA") and the wall materials and construction types
// (MATERIAL, MATKENNW, BAUART, QUERSCHN), read through the table classes of
// the database manager.
//
// The calculation declares both hooks (CZetaKatalog::SetLoader,
// SetWdwMaterialSource) and never reaches the tables itself; the program
// installs them once after CDatenbank::OpenDatabases, tests on a manager of
// their own. The sources ask the manager for its table slots at every lookup,
// so a table that is closed or reopened later is seen as it is then.

#include "calc/wdw/WdwMaterialSource.h"

#include <memory>
#include <string_view>

namespace kestrel {

class CDatenbank;

// IWdwMaterialSource on the manager's tables. A table that is not open
// answers every lookup with kWdwKeineQuelle.
class CTableWdwMaterialSource : public IWdwMaterialSource {
public:
    explicit CTableWdwMaterialSource(CDatenbank& db) : m_db(db) {}

    int FindMaterial(int matnr, WdwMaterial& out) override;
    std::vector<WdwKennwert> GetKennwerte(int matnr) override;
    int GoBauart(long recordNumber, WdwBauart& out) override;
    int FindBauartBySysNr(int sysnr, WdwBauart& out) override;
    int FindBauartByName(std::string_view bezeichnung, WdwBauart& out) override;
    int FindAussenweite(int sysnr, int qform, double weite1, double weite2, double& w1s) override;

private:
    CDatenbank& m_db;
};

// Keeps both hooks installed while it lives; its destruction removes them
// (the catalogue then forgets its lines).
class CTableSources {
public:
    explicit CTableSources(CDatenbank& db);
    ~CTableSources();
    CTableSources(const CTableSources&) = delete;
    CTableSources& operator=(const CTableSources&) = delete;

    CTableWdwMaterialSource& WdwSource() noexcept { return m_wdw; }

private:
    CTableWdwMaterialSource m_wdw;
    IWdwMaterialSource* m_previousWdw;
};

// Installs the catalogue loader and the wall material source on db (which
// must outlive the result); keep the result for as long as the tables serve
// the calculation.
[[nodiscard]] std::unique_ptr<CTableSources> InstallTableSources(CDatenbank& db);

}  // namespace kestrel
