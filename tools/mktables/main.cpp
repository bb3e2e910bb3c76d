// mktables: builds the program folder's master tables from the CSV sources.
//
//   mktables --tables <folder of TABLE.csv> --out <program folder> [--copy <file>]...
//
// Run by the build (data/CMakeLists.txt); exit code 0 when every table was
// written, 1 on a fault in the sources or while writing (the program folder
// is then left as it was), 2 on a wrong command line.

#include "tools/mktables/MasterTableWriter.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

int Usage() {
    std::fputs("usage: mktables --tables <folder> --out <folder> [--copy <file>]...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    kestrel::mktables::BuildOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--tables") options.tables = argv[++i];
        else if (arg == "--out") options.out = argv[++i];
        else if (arg == "--copy") options.copies.emplace_back(argv[++i]);
        else return Usage();
    }
    if (options.tables.empty() || options.out.empty()) return Usage();
    try {
        const auto result = kestrel::mktables::BuildProgramFolder(options);
        std::printf("mktables: %d tables, %zu records, %zu files copied -> %s\n", result.tables, result.records,
                    options.copies.size(), options.out.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mktables: error: %s\n", e.what());
        return 1;
    }
}
