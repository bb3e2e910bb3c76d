/*
 * Rebuilds a dBase table under a new field list and puts the result in the place of the installed
 * files. RestructureTable drives the run: it clears up an earlier interrupted run, opens the table
 * to compare the fields, reopens it for exclusive use, copies the records into a temporary table,
 * closes both and only then backs up and swaps the files. The steps hand their results on through
 * members such as m_strSourceFile and m_strTempPath, so their order matters. The swap goes through
 * files named ".~new" and ".~old", and RecoverInterrupted reads its state from exactly these
 * names.
 */
#include "foundation/tables/ModifyDBStruk.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/text/Cp1252.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace fs = std::filesystem;
using dbase::DbError;
using dbase::DbStatus;
using dbase::DbTable;

namespace {

// Recovery, clean-up, backup and replacement all loop over this list, so an extension added here
// takes part in each of them.
constexpr std::array<std::string_view, 3> kExtensions = {".DBF", ".MDX", ".DBT"};

// Cuts the last extension only: "data/X.DBF" becomes "data/X", and a path without an extension
// comes back unchanged.
std::string WithoutExtension(const std::string& path) {
    const fs::path p(path);
    if (!p.has_extension()) return path;
    return (p.parent_path() / p.stem()).string();
}

// The existing file base + ext, found without regard to case.
std::optional<std::string> FindFile(const std::string& base, std::string_view ext) {
    // The extension is appended, not exchanged, so a full file name may serve as base: "X.DBF"
    // with ".OLD" looks for "X.DBF.OLD", and an empty extension tests the path itself.
    const fs::path wanted(base + std::string(ext));
    const fs::path found = profile::FindNoCase(wanted.parent_path(), wanted.filename().string());
    std::error_code ec;
    // With the error code no exception is thrown; a path that cannot be examined counts as not
    // found, and so does a folder of that name.
    if (fs::is_regular_file(found, ec)) return found.string();
    return std::nullopt;
}

// A copy that is on the disk when it returns; false leaves no target.
bool CopyFileSynced(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    // The copy is created with the permission bits of the original, less the process's umask; 0644
    // is the fallback when they cannot be read.
    const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0644;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // A read broken off by a signal before any data arrived is not an error and is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero bytes mean the end of the file, a negative count a read error.
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than offered: if 40000 of 65536 go out, the next round
        // continues at offset 40000 with the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // The call stands before "&& ok" so that fsync and close run even after a failure; an error
    // that shows up only here still turns the result to false.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Replaces an existing target, which the undo steps use to put an old file back over a new one.
// Works only within one file system.
bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// Errors are dropped on purpose of the signature: a file that does not exist is simply nothing to
// remove.
void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

std::string TableInUseMessage(std::string_view path) {
    const std::string p(path);
    return "Die Datenbank " + p + " muss konvertiert werden.\nDazu müssen alle Programme, die auf " + p +
           " zugreifen beendet werden.\nStarten Sie danach die Software nochmals.";
}

CModifyDBStruk::CModifyDBStruk(CDatenbank& db) : m_db(db) {}

// The tables are closed first because the temporary one has its files in the folder that is
// deleted next.
CModifyDBStruk::~CModifyDBStruk() {
    CloseTables();
    if (!m_strTempFolder.empty()) {
        std::error_code ec;
        fs::remove_all(m_strTempFolder, ec);
    }
}

// Returns the code it was given, so that a caller can record, report and leave in one statement.
int CModifyDBStruk::Fail(int code, std::string_view detail) {
    m_nError = code;
    m_db.Env().report(code, detail);
    return code;
}

// Only pointers to the two lists are stored, so both must live until the call returns. A null tags
// pointer gives a table without tags.
int CModifyDBStruk::RestructureTable(std::string_view sourcePath, const std::vector<dbase::DbFieldDef>& fields,
                                     const std::vector<dbase::DbTagDef>* tags) {
    m_strSourcePath = std::string(sourcePath);
    m_pFields = &fields;
    m_pTags = tags;
    m_bInUse = 0;
    m_nError = 0;

    // Has to come before the table is opened, since the data file itself may still be lying aside
    // under its ".~old" name.
    RecoverInterrupted();
    int result = 0;
    // Each step needs what the one before it left, and the chain stops at the first false. A
    // missing table or an equal structure ends here with result 0 and m_nError still 0.
    if (OpenSource(false) && CompareStructure() && PrepareExclusive() && CreateTemp()) {
        const int rc = CopyRecords();
        // A code already recorded by Fail is kept; otherwise the copy's return code counts or,
        // after a failed flush, the environment's error code.
        if (rc == 0 && m_pTemp->flush() == 0) result = 1;
        else if (m_nError == 0) m_nError = rc != 0 ? rc : m_db.Env().errorCode();
    }
    // The files are copied and renamed next, so neither table may still have them open.
    CloseTables();
    // The backup comes first and a failure there skips ReplaceFiles, leaving the installed files
    // untouched.
    if (result == 1 && (BackupOld() != 0 || ReplaceFiles() != 0)) result = 0;
    return result;
}

// A conversion stopped half way (the program killed, the machine off) leaves
// the new files beside the table as "X.~new" and the old ones moved aside as
// "X.~old". While a new file is still waiting, not all of them were placed:
// the old files come back and the conversion runs again. Without one, every
// new file was in place and only the old ones were still to be removed.
void CModifyDBStruk::RecoverInterrupted() {
    const std::string base = WithoutExtension(m_strSourcePath);
    struct Leftover {
        std::string target;
        std::optional<std::string> staged, aside;
    };
    // Collected first and treated afterwards, because a single waiting new file decides what
    // happens to all the others.
    std::vector<Leftover> found;
    bool waiting = false;
    for (const std::string_view ext : kExtensions) {
        Leftover l{{}, FindFile(base, std::string(ext) + ".~new"), FindFile(base, std::string(ext) + ".~old")};
        if (!l.staged && !l.aside) continue;
        const std::string& any = l.staged ? *l.staged : *l.aside;
        // ".~new" and ".~old" are equally long, so the same cut serves both: "X.DBF.~old" gives
        // "X.DBF".
        l.target = any.substr(0, any.size() - std::string_view(".~new").size());
        waiting = waiting || l.staged.has_value();
        found.push_back(std::move(l));
    }
    for (const Leftover& l : found) {
        if (waiting) {
            // Example: X.DBF was already replaced but X.MDX.~new still waits. X.DBF.~old then goes
            // back over the new X.DBF, and X.MDX.~new is deleted.
            if (l.aside && !Rename(*l.aside, l.target)) Fail(static_cast<int>(DbError::Rename), *l.aside);
            if (l.staged) Remove(*l.staged);
        } else if (l.aside) {
            Remove(*l.aside);
        }
    }
}

bool CModifyDBStruk::MakeTempPath() {
    // The folder is made once and reused by later conversions of the same object.
    if (m_strTempFolder.empty()) {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "kestrel-convert-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the string and creates the folder with
        // access for its owner only.
        if (!::mkdtemp(pattern.data())) {
            Fail(static_cast<int>(DbError::Create), pattern);
            return false;
        }
        m_strTempFolder = pattern;
    }
    const std::string name = fs::path(WithoutExtension(m_strSourceFile)).filename().string();
    m_strTempPath = m_strTempFolder + "/" + name;
    return true;
}

// Changes two settings of the shared environment for this one open and puts them back at once,
// whether it succeeded or not. The reports are off because a missing table is an ordinary outcome
// here.
bool CModifyDBStruk::OpenSource(bool exclusive) {
    dbase::DbSettings& s = m_db.Env().settings();
    const bool report = s.reportOpenErrors;
    const bool exclusiveBefore = s.exclusive;
    s.reportOpenErrors = false;
    s.exclusive = exclusive;
    // Cleared so that the code examined after the open belongs to this open and not to an earlier
    // call.
    m_db.Env().clearError();
    m_pSource = DbTable::Open(m_db.Env(), m_strSourcePath);
    s.reportOpenErrors = report;
    s.exclusive = exclusiveBefore;
    if (!m_pSource) {
        // held exclusively by another program: that is a refusal, not a missing table
        if (m_db.Env().errorCode() == static_cast<int>(DbError::Lock)) Refuse(m_strSourcePath);
        m_db.Env().clearError();
        return false;
    }
    // From here on the file steps use the path as opened, not the path as given.
    m_strSourceFile = m_pSource->path();
    m_sourceFields = m_pSource->fieldInfo();
    return true;
}

// True means that a conversion is needed. Fields are looked up by name, so a different order alone
// does not count; a width of 20 against 30 does.
bool CModifyDBStruk::CompareStructure() const {
    for (const dbase::DbFieldDef& target : *m_pFields) {
        const dbase::DbFieldInfo* source = nullptr;
        for (const auto& f : m_sourceFields)
            if (f.name == target.name) source = &f;
        if (!source) return true;
        if (source->type != target.type || source->length != target.length || source->decimals != target.decimals)
            return true;
    }
    return false;
}

// Gives up this object's own handle before the check and the exclusive open. If another program
// takes the table between the two, OpenSource meets the lock and refuses as well.
bool CModifyDBStruk::PrepareExclusive() {
    CloseTables();
    if (DbTable::IsInUse(m_strSourceFile)) {
        Refuse(m_strSourcePath);
        return false;
    }
    // Held for exclusive use while it is copied, so that no other program
    // writes records that the copy would miss.
    return OpenSource(true);
}

bool CModifyDBStruk::CreateTemp() {
    if (!MakeTempPath()) return false;
    // The reused folder may still hold a table of the same name from an earlier conversion.
    for (const std::string_view ext : kExtensions) Remove(m_strTempPath + std::string(ext));
    static const std::vector<dbase::DbTagDef> kNoTags;
    dbase::DbSettings& s = m_db.Env().settings();
    const bool safety = s.safety;
    s.safety = true;
    m_db.Env().clearError();
    m_pTemp = DbTable::Create(m_db.Env(), m_strTempPath, *m_pFields, m_pTags ? *m_pTags : kNoTags);
    s.safety = safety;
    if (!m_pTemp) {
        // Falls back to a code of its own, so that Error() does not read 0 after a failed
        // creation.
        m_nError = m_db.Env().errorCode() != 0 ? m_db.Env().errorCode() : static_cast<int>(DbError::Create);
        return false;
    }
    return true;
}

int CModifyDBStruk::CopyRecords() {
    struct Pair {
        dbase::DbField* target;
        dbase::DbField* source;
    };
    // The fields are matched by name once, before the record loop. A target field without a source
    // gets no pair and stays as appendBlank left it.
    std::vector<Pair> pairs;
    for (const dbase::DbFieldDef& def : *m_pFields) {
        dbase::DbField* target = m_pTemp->field(def.name);
        if (!target) return m_db.Env().errorCode();
        for (int i = 0; i < m_pSource->fieldCount(); ++i) {
            dbase::DbField* f = m_pSource->field(i);
            if (f->name() == def.name) {
                pairs.push_back({target, f});
                break;
            }
        }
    }
    // Every record in record order, deleted ones included (they stay deleted).
    const std::uint32_t count = m_pSource->recordCount();
    // Record numbers start at 1; an empty table skips the loop and counts as copied.
    for (std::uint32_t r = 1; r <= count; ++r) {
        if (m_pSource->go(r) != DbStatus::Ok) return Fail(m_db.Env().errorCode(), m_strSourceFile);
        if (m_pTemp->appendBlank() != DbStatus::Ok) return m_db.Env().errorCode();
        for (const Pair& p : pairs) {
            int rc = 0;
            // Between two memo fields the raw bytes are carried over, and an empty memo is
            // skipped. Every other pair goes through assignField.
            if (p.target->isMemo() && p.source->isMemo()) {
                if (p.source->contentLength() > 0) rc = p.target->assignBytes(p.source->raw());
            } else {
                rc = p.target->assignField(*p.source);
            }
            if (rc != 0) return rc;
        }
        if (m_pSource->deleted() && m_pTemp->deleteRecord() != 0) return m_db.Env().errorCode();
    }
    return 0;
}

void CModifyDBStruk::CloseTables() {
    m_pTemp.reset();
    m_pSource.reset();
}

// Sets m_bInUse but not m_nError, which lets the caller tell a refusal from a failure.
void CModifyDBStruk::Refuse(const std::string& path) {
    m_bInUse = 1;
    MessageBox(TableInUseMessage(path), MsgButtons::Ok, MsgIcon::Error);
    m_db.PostQuit(0);
}

int CModifyDBStruk::BackupOld() {
    const std::string base = WithoutExtension(m_strSourceFile);
    for (const std::string_view ext : kExtensions) {
        const auto file = FindFile(base, ext);
        if (!file) continue;
        const std::string backup = *file + ".OLD";
        if (FindFile(*file, ".OLD")) continue;  // the first backup stays
        // CopyFileSynced deletes a failed copy, so no partial file is later mistaken for the first
        // backup.
        if (!CopyFileSynced(*file, backup)) return Fail(static_cast<int>(DbError::Write), backup);
    }
    return 0;
}

int CModifyDBStruk::ReplaceFiles() {
    const std::string base = WithoutExtension(m_strSourceFile);
    const std::string dataExt = fs::path(m_strSourceFile).extension().string();
    // New files follow the letter case of the data file's extension: beside "x.dbf" a new index
    // becomes ".mdx", beside "X.DBF" it becomes ".MDX".
    const bool lower = dataExt.size() > 1 && dataExt[1] >= 'a' && dataExt[1] <= 'z';

    struct Step {
        std::string target;  // the table's file of this extension
        std::string staged;  // the new file beside it ("" once it is in place)
        std::string aside;   // the old file while the new one moves in ("" when there was none)
        bool placed = false;
    };
    std::vector<Step> steps;
    // Undoes each step by its state: a placed file gives way to the old one, or is deleted when
    // there was none; an old file only moved aside goes back; a new file still waiting is deleted.
    auto abandon = [&](int code, const std::string& detail) {
        for (Step& s : steps) {
            if (s.placed) {
                if (s.aside.empty()) Remove(s.target);
                else Rename(s.aside, s.target);
            } else if (!s.aside.empty()) {
                Rename(s.aside, s.target);
            }
            if (!s.staged.empty()) Remove(s.staged);
        }
        return Fail(code, detail);
    };

    // 1. Write every new file beside the table, complete and on the disk.
    for (const std::string_view ext : kExtensions) {
        const auto existing = FindFile(base, ext);
        const std::string target =
            existing ? *existing : base + (lower ? text::ToLower(ext) : std::string(ext));
        const auto temp = FindFile(m_strTempPath, ext);
        // An old index or memo file without a counterpart in the new layout stays.
        if (!temp) continue;
        // Staged in the table's own folder because a rename cannot cross file systems, and the
        // temporary folder may be on another one.
        Step step{target, target + ".~new", {}, false};
        if (!CopyFileSynced(*temp, step.staged)) return abandon(static_cast<int>(DbError::Write), step.staged);
        steps.push_back(std::move(step));
    }
    // 2. Move the old files aside and the new ones in; undo all on a failure.
    for (Step& s : steps) {
        if (FindFile(s.target, "")) {
            s.aside = s.target + ".~old";
            if (!Rename(s.target, s.aside)) {
                // Nothing was moved, so the undo must not try to bring an old file back.
                s.aside.clear();
                return abandon(static_cast<int>(DbError::Rename), s.target);
            }
        }
        if (!Rename(s.staged, s.target)) return abandon(static_cast<int>(DbError::Rename), s.target);
        s.staged.clear();
        // Once the last step gets here no ".~new" is left, which RecoverInterrupted takes as the
        // sign that only old files remain to be removed.
        s.placed = true;
    }
    // 3. The old files are kept in the backups.
    for (const Step& s : steps)
        if (!s.aside.empty()) Remove(s.aside);
    return 0;
}

}  // namespace kestrel
