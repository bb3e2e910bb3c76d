#pragma once
// The program folder of the document benchmarks: a temporary copy of the
// build tree's, with its master tables open and the fuels of group 0 loaded.

#include "calc/tables/TableSources.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace kestrel::bench {

struct Umgebung {
    Umgebung() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        for (const auto& entry : fs::directory_iterator(KESTREL_PROGRAMDIR))
            fs::copy_file(entry.path(), dir / entry.path().filename());
        profile::SetProgramFolder(dir);
        CKestrelApp::SetMainProfile(dir / "BRX6130K.INI");
        db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        db->OpenDatabases();
        sources = InstallTableSources(*db);
        db->Brst()->LoadBrennstoffe(0);
    }
    // The tables close before their folder goes.
    ~Umgebung() {
        sources.reset();
        db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    ScriptedPrompter prompter;  // the messages of a failing case, if one fails
    ScopedPrompter prompterGuard{prompter};
    std::unique_ptr<CDatenbank> db;
    std::unique_ptr<CTableSources> sources;
};

inline Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

}  // namespace kestrel::bench
