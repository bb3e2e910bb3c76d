#pragma once
// Brings an installed table to the field list the program expects.
//
// When a field of the target list is missing from the table or differs in
// type, width or decimals, the table is rebuilt with the target structure in
// a private temporary folder, every record is copied field by field (deleted
// records stay deleted), the old files are kept as backups with the added
// extension ".OLD" (the first backup of each file stays), and the new files
// are written beside the table and renamed into place only once all of them
// are complete; an old index or memo file that the new layout lacks stays.
// Leftovers of a conversion stopped half way are put right before the next
// one: the old files come back unless every new file was in place. Fields
// that the table has beyond the target list do not cause a conversion. A
// table that another program holds is not converted: the user is told to
// close the other programs and the program ends.

#include "platform/dbase/DbSchema.h"
#include "platform/dbase/DbTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CDatenbank;

class CModifyDBStruk {
public:
    explicit CModifyDBStruk(CDatenbank& db);
    virtual ~CModifyDBStruk();
    CModifyDBStruk(const CModifyDBStruk&) = delete;
    CModifyDBStruk& operator=(const CModifyDBStruk&) = delete;

    // 1 when the table was converted; 0 when not: missing source, same
    // structure, refused (InUse) or failed (Error).
    int RestructureTable(std::string_view sourcePath, const std::vector<dbase::DbFieldDef>& fields,
                         const std::vector<dbase::DbTagDef>* tags);

    // The conversion was refused because another program holds the table.
    bool InUse() const noexcept { return m_bInUse != 0; }
    // The library's error code of a conversion that failed; the table's
    // files are then as they were.
    int Error() const noexcept { return m_nError; }
    // The temporary table's path (without extension); empty before a conversion.
    const std::string& TempPath() const noexcept { return m_strTempPath; }

protected:
    // Copies every source record into the temporary table; 0 or an error code.
    virtual int CopyRecords();

    dbase::DbTable* Source() const noexcept { return m_pSource.get(); }
    dbase::DbTable* Temp() const noexcept { return m_pTemp.get(); }
    const std::vector<dbase::DbFieldDef>& TargetFields() const noexcept { return *m_pFields; }

private:
    void RecoverInterrupted();
    bool OpenSource(bool exclusive);
    bool MakeTempPath();
    bool CreateTemp();
    bool CompareStructure() const;
    bool PrepareExclusive();
    void CloseTables();
    int BackupOld();
    int ReplaceFiles();
    void Refuse(const std::string& path);
    int Fail(int code, std::string_view detail);

    CDatenbank& m_db;
    int m_bInUse = 0;
    int m_nError = 0;
    std::string m_strSourcePath;  // as given, without extension
    std::string m_strSourceFile;  // the data file as found
    std::string m_strTempFolder;  // private, made by mkdtemp; removed with the object
    std::string m_strTempPath;
    std::unique_ptr<dbase::DbTable> m_pSource;
    std::unique_ptr<dbase::DbTable> m_pTemp;
    const std::vector<dbase::DbFieldDef>* m_pFields = nullptr;
    const std::vector<dbase::DbTagDef>* m_pTags = nullptr;
    std::vector<dbase::DbFieldInfo> m_sourceFields;
};

// The message shown when a table to be converted is held by another program.
std::string TableInUseMessage(std::string_view path);

}  // namespace kestrel
