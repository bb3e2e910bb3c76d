#pragma once
// The stand-ins of the address library and the district-sweep search
// (tests/platform/shell/AdressStub.cpp) as the project page's tests use them:
// copied into a folder under a library's name and kept loaded, so that the
// test scripts their answers and reads back the calls they got.
#include "platform/profile/Profile.h"
#include "platform/shell/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <deque>
#include <vector>

namespace kestrel::test {

class AdressStubs {
public:
    // The stand-in built at source, as folder/name, reset.
    shell::CLibrary& Laden(const char* source, const std::filesystem::path& folder, const char* name) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(source, folder / name, std::filesystem::copy_options::overwrite_existing);
        m_stubs.push_back(shell::CLibrary::Load(folder, name));
        EXPECT_TRUE(m_stubs.back()) << folder / name;
        shell::CLibrary& lib = *m_stubs.back();
        Reset(lib);
        return lib;
    }
    static void Reset(shell::CLibrary& lib) { lib.Function<void()>("StubReset")(); }
    // The text buffer index (0 to 14) holds on return; null leaves it as it came.
    static void Antwort(shell::CLibrary& lib, int index, const char* text) {
        lib.Function<void(int, const char*)>("StubAntwort")(index, text);
    }
    // The fifteen answers at once, in the order of the buffers.
    static void Antworten(shell::CLibrary& lib, const std::vector<const char*>& texte) {
        for (std::size_t i = 0; i < texte.size(); ++i) Antwort(lib, static_cast<int>(i), texte[i]);
    }
    static void BsmAntwort(shell::CLibrary& lib, const char* text) {
        lib.Function<void(const char*)>("StubBsmAntwort")(text);
    }
    // Every call so far: its entry and the texts it was given, one line each.
    static std::string Protokoll(shell::CLibrary& lib) { return lib.Function<const char*()>("StubProtokoll")(); }
    // "TamoHANDEL.INI" (in the letter case of name) in folder, naming root.
    static void Ini(const std::filesystem::path& folder, const std::string& root, const char* name = "TamoHANDEL.INI") {
        std::ofstream(folder / name) << "[Datenbank]\nRoot=" << root << "\n";
        profile::ForgetCachedFiles();
    }

private:
    std::deque<std::optional<shell::CLibrary>> m_stubs;  // references stay valid as stubs join
};

}  // namespace kestrel::test
