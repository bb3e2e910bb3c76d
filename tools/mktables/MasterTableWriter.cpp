/*
 * Builds a program folder from CSV sources so that a fault leaves the old files in place.
 * BuildProgramFolder first matches the sources against the table schemas, then has
 * WriteMasterTable create each table in a staging folder, adds the copies and lets MoveIntoPlace
 * swap everything in. WriteMasterTable passes each value through FieldText before it touches the
 * record. Faults travel upwards as MkTablesError, gaining the source name and line on the way; the
 * outermost function removes the staging folder and rethrows.
 */
#include "tools/mktables/MasterTableWriter.h"

#include "platform/dbase/DbEnvironment.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>
#include <unistd.h>

namespace kestrel::mktables {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const dbase::DbFieldDef& field, std::string_view value, std::string_view why) {
    throw MkTablesError(text::Format("%s '%s': %s", field.name, value, why));
}

// Throws on the first character without a Windows-1252 counterpart. Callers use the result to
// measure or test a value; the text they pass on stays UTF-8.
std::string ToCp1252(const dbase::DbFieldDef& field, std::string_view value) {
    std::string bytes;
    char32_t bad = 0;
    if (!text::TryUtf8ToCp1252(value, bytes, &bad))
        Refuse(field, value, text::Format("U+%04X has no Windows-1252 character", static_cast<unsigned>(bad)));
    return bytes;
}

// Empty text is not digits, and CheckNumber relies on that to refuse a missing whole or fraction
// part.
bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Plain decimal text: optional minus, digits, optionally a point and digits.
void CheckNumber(const dbase::DbFieldDef& field, std::string_view value) {
    std::string_view body = value;
    if (body.starts_with('-')) body.remove_prefix(1);
    // "-12.5" gives whole "12" and fraction "5". Both ".5" and "5." are refused, because a part
    // next to the point is empty.
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    if (!IsDigits(whole) || (point != std::string_view::npos && !IsDigits(fraction)))
        Refuse(field, value, "not a plain decimal number");
    // Counts the digits as written, so "1.50" is refused for a field with one decimal although its
    // value would fit.
    if (static_cast<int>(fraction.size()) > field.decimals)
        Refuse(field, value, text::Format("more decimals than the field's %d", field.decimals));
    const std::optional<double> number = text::ParseNumber(value);
    if (!number) Refuse(field, value, "not a number");
    // The width is that of the number with all the field's decimals, not of the source text: 1234
    // with two decimals becomes 1234.00 and needs 7 characters. A minus sign counts as well.
    if (static_cast<int>(text::FormatFixed(*number, field.decimals).size()) > field.length)
        Refuse(field, value, text::Format("wider than the field's %d characters", field.length));
}

std::string Cp1252Memo(const dbase::DbFieldDef& field, std::string_view value) {
    // Called only for its exception; the converted bytes are dropped.
    ToCp1252(field, value);  // representable
    std::string out;
    out.reserve(value.size() + 16);
    for (const char c : value) {
        // ParseCsv refuses carriage returns, so a line break arrives as a bare LF and cannot end
        // up with two.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Reports of the library during one table, for the message of a fault.
struct ReportLog {
    std::string last;
    void Attach(dbase::DbEnvironment& env) {
        // The handler keeps a pointer to this object, so the log must stay alive and in place
        // while the environment can still report.
        env.setReportHandler([this](const dbase::DbErrorReport& r) {
            last = r.description;
            if (!r.detail.empty()) last += " (" + r.detail + ")";
        });
    }
    std::string Text(int code) const {
        return last.empty() ? text::Format("table library error %d", code) : text::Format("%s [%d]", last, code);
    }
};

// Swallows file errors, so that cleaning up in a catch block does not replace the fault being
// reported.
void RemoveAllNoThrow(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

// Moves the files into the folder as one change: the old files go aside
// first, and a failure at any file puts every old file back, so that the
// folder never holds new tables beside old ones.
void MoveIntoPlace(const std::vector<fs::path>& files, const fs::path& out) {
    struct Step {
        fs::path target;
        fs::path aside;  // empty when there was no old file
        bool placed = false;
    };
    std::vector<Step> steps;
    // Undoes the steps in reverse and always throws, so no caller continues after it. A new file
    // without a predecessor is removed; an old file is renamed back over whatever stands in its
    // place. If A was replaced, B was new and C fails, C's old file returns, B is deleted and A's
    // old file overwrites the new A.
    auto rollBack = [&](const std::string& why) {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            std::error_code ignored;
            if (it->placed && it->aside.empty()) fs::remove(it->target, ignored);
            if (!it->aside.empty()) fs::rename(it->aside, it->target, ignored);
        }
        throw MkTablesError(why);
    };
    for (const fs::path& file : files) {
        Step step{out / file.filename(), {}, false};
        std::error_code ec;
        // Looks at the entry itself without following links, so a symbolic link is refused like a
        // folder instead of being replaced.
        const fs::file_status status = fs::symlink_status(step.target, ec);
        if (fs::exists(status)) {
            if (!fs::is_regular_file(status))
                rollBack(text::Format("%s: not a file, cannot be replaced", step.target.string()));
            step.aside = step.target;
            step.aside += ".~old";
            fs::rename(step.target, step.aside, ec);
            if (ec) {
                step.aside.clear();
                rollBack(text::Format("%s: cannot move aside: %s", step.target.string(), ec.message()));
            }
        }
        // Recorded before the new file is moved: if that move fails, rollBack already knows of the
        // old file set aside and restores it.
        steps.push_back(step);
        fs::rename(file, steps.back().target, ec);
        if (ec) rollBack(text::Format("%s: cannot move into %s: %s", file.string(), out.string(), ec.message()));
        steps.back().placed = true;
    }
    // The old files are given up only when every new one is in place, since until then rollBack
    // may need them.
    for (const Step& step : steps)
        if (!step.aside.empty()) RemoveAllNoThrow(step.aside);
}

}  // namespace

std::string FieldText(const dbase::DbFieldDef& field, std::string_view value) {
    switch (field.type) {
        case 'C': {
            const std::string bytes = ToCp1252(field, value);
            // The comparison is unsigned, so that umlauts and other bytes from 0x80 up do not
            // count as negative and thus as control characters.
            if (std::any_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c < 0x20; }))
                Refuse(field, value, "control character or line break in a text field");
            // The length is measured in Windows-1252 bytes: "Öl" takes 2, although its UTF-8 form
            // has 3.
            if (static_cast<int>(bytes.size()) > field.length)
                Refuse(field, value,
                       text::Format("%u bytes, the field holds %d", static_cast<unsigned>(bytes.size()), field.length));
            return std::string(value);
        }
        case 'N':
        case 'F':
            // An empty number is allowed; WriteMasterTable skips it and the field stays blank.
            if (!value.empty()) CheckNumber(field, value);
            return std::string(value);
        case 'L':
            if (value != "T" && value != "F" && !value.empty()) Refuse(field, value, "a logical is T, F or empty");
            return std::string(value);
        case 'D':
            if (!value.empty() && (value.size() != 8 || !IsDigits(value))) Refuse(field, value, "a date is YYYYMMDD");
            return std::string(value);
        case 'M': return Cp1252Memo(field, value);
        default: Refuse(field, value, text::Format("field type %c is not supported", field.type));
    }
}

std::size_t WriteMasterTable(const TableSchema& schema, const CsvTable& source, const fs::path& path,
                             std::string_view sourceName) {
    std::vector<std::string> fieldNames;
    for (const auto& f : schema.fields) fieldNames.push_back(f.name);
    // Names and order must both match, because values are assigned to fields by position further
    // down.
    if (source.header != fieldNames) {
        std::string expected;
        for (const auto& f : fieldNames) expected += (expected.empty() ? "" : ",") + f;
        throw MkTablesError(text::Format("%s line 1: the header must be the field list %s", sourceName, expected));
    }

    dbase::DbEnvironment env;
    env.settings().safety = true;  // never overwrite: the caller writes into a fresh folder
    ReportLog log;
    log.Attach(env);
    std::unique_ptr<dbase::DbTable> table = dbase::DbTable::Create(env, path.string(), schema.fields, schema.tags);
    if (!table)
        throw MkTablesError(text::Format("%s: cannot create %s: %s", sourceName, path.string(),
                                         log.Text(env.errorCode())));

    std::size_t written = 0;
    for (const CsvRecord& record : source.records) {
        // Builds the exception without throwing it, so that each use reads as a throw and carries
        // the line where the record begins.
        const auto where = [&](std::string_view what) {
            return MkTablesError(text::Format("%s line %u: %s", sourceName, static_cast<unsigned>(record.line), what));
        };
        if (record.values.size() != schema.fields.size())
            throw where(text::Format("%u values, the table has %u fields", static_cast<unsigned>(record.values.size()),
                                     static_cast<unsigned>(schema.fields.size())));
        // All values of a record are checked before appendBlank, so a refused value leaves no
        // half-filled record behind.
        std::vector<std::string> texts;
        texts.reserve(record.values.size());
        for (std::size_t i = 0; i < record.values.size(); ++i) {
            try {
                texts.push_back(FieldText(schema.fields[i], record.values[i]));
            } catch (const MkTablesError& e) {
                throw where(e.what());
            }
        }
        if (table->appendBlank() != dbase::DbStatus::Ok) throw where(log.Text(env.errorCode()));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].empty()) continue;  // the blank record holds blanks already
            dbase::DbField* field = table->field(static_cast<int>(i));
            const int rc = field ? field->assign(texts[i]) : static_cast<int>(dbase::DbError::FieldName);
            if (rc != 0) throw where(text::Format("%s: %s", schema.fields[i].name, log.Text(rc)));
        }
        ++written;
    }
    // Flush and close are both checked, because a write error may show up only there; the count is
    // returned only after both succeed.
    if (const int rc = table->flush(); rc != 0)
        throw MkTablesError(text::Format("%s: writing %s: %s", sourceName, path.string(), log.Text(rc)));
    if (const int rc = table->close(); rc != 0)
        throw MkTablesError(text::Format("%s: closing %s: %s", sourceName, path.string(), log.Text(rc)));
    return written;
}

// Sources and copies are checked before any folder is created, and the target's files are touched
// only by MoveIntoPlace at the end.
BuildResult BuildProgramFolder(const BuildOptions& options) {
    // Every master table has its source, and every source is a master table.
    std::set<std::string> sources;
    std::error_code ec;
    // An error ends the loop early instead of throwing. It is checked right after, so that a
    // partly read folder is not taken for the complete list.
    for (fs::directory_iterator it(options.tables, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".csv") sources.insert(p.stem().string());
    }
    if (ec) throw MkTablesError(text::Format("%s: %s", options.tables.string(), ec.message()));
    for (const std::string& name : sources)
        if (!FindTableSchema(name) || FindTableSchema(name)->fileName != name)
            throw MkTablesError(text::Format("%s.csv: no master table of that name", name));
    // Together with the loop above this makes the two sets equal: no unknown source, no missing
    // table.
    for (const TableSchema& s : AllTableSchemas())
        if (!sources.contains(std::string(s.fileName)))
            throw MkTablesError(text::Format("%s.csv: missing in %s", s.fileName, options.tables.string()));
    for (const fs::path& copy : options.copies)
        if (!fs::is_regular_file(copy, ec)) throw MkTablesError(text::Format("%s: no such file", copy.string()));

    fs::create_directories(options.out, ec);
    if (ec) throw MkTablesError(text::Format("%s: %s", options.out.string(), ec.message()));
    const fs::path out = fs::absolute(options.out).lexically_normal();
    fs::path staging = out;
    // Appends to the folder's own name: /srv/data gives /srv/data.mktables-4711 for process 4711.
    // Staying close to the target matters because the final renames do not work across file
    // systems.
    staging += text::Format(".mktables-%d", static_cast<int>(::getpid()));
    RemoveAllNoThrow(staging);
    // create_directory returns false without an error when the folder exists, so both results are
    // tested and old contents are never mixed in.
    if (!fs::create_directory(staging, ec) || ec)
        throw MkTablesError(text::Format("%s: cannot create: %s", staging.string(), ec.message()));

    BuildResult result;
    try {
        for (const TableSchema& s : AllTableSchemas()) {
            const std::string name(s.fileName);
            const CsvTable csv = ReadCsv(options.tables / (name + ".csv"));
            result.records += WriteMasterTable(s, csv, staging / name, name + ".csv");
            ++result.tables;
        }
        for (const fs::path& copy : options.copies) {
            // With no overwrite option, a copy named like a table file or like an earlier copy is
            // an error.
            fs::copy_file(copy, staging / copy.filename(), fs::copy_options::none, ec);
            if (ec) throw MkTablesError(text::Format("%s: cannot copy: %s", copy.string(), ec.message()));
        }
        // All written: move the files into place, each replacing its old self.
        std::vector<fs::path> finished;
        for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
            finished.push_back(it->path());
        if (ec) throw MkTablesError(text::Format("%s: %s", staging.string(), ec.message()));
        // Directory order is unspecified; sorting makes the order of the moves repeatable.
        std::sort(finished.begin(), finished.end());
        MoveIntoPlace(finished, out);
    } catch (...) {
        RemoveAllNoThrow(staging);
        throw;
    }
    RemoveAllNoThrow(staging);
    return result;
}

}  // namespace kestrel::mktables
