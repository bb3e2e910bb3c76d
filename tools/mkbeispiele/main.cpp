// mkbeispiele <program folder> <output folder>
// Writes the example projects with the program's own writer, on the master
// tables of the given program folder (read from a temporary copy).

#include "tests/app/BeispielProjekte.h"

#include "calc/tables/TableSources.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

// Returns 2 on a wrong argument count and 1 on a failure. The temporary folder is removed after an
// exception too, because the catch block only sets rc.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace kestrel;
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkbeispiele <program folder> <output folder>\n");
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "kestrel-beispiele-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside pattern itself, so temp may be taken from it only after
    // this call.
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path temp = pattern;
    int rc = 0;
    try {
        // Only regular files directly in the folder are copied; subfolders are left out.
        for (const auto& entry : fs::directory_iterator(argv[1]))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), temp / entry.path().filename());
        // Program folder and profile must point at the copy before the tables are opened.
        profile::SetProgramFolder(temp);
        CKestrelApp::SetMainProfile(temp / "BRX6130K.INI");
        auto db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        db->OpenDatabases();
        auto sources = InstallTableSources(*db);
        db->Brst()->LoadBrennstoffe(0);
        fs::create_directories(argv[2]);
        test::SchreibeBeispiele(argv[2]);
        // The sources were installed on *db, so they go first. Both are released before the folder
        // under them is deleted.
        sources.reset();
        db.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkbeispiele: %s\n", e.what());
        rc = 1;
    }
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    return rc;
}
