// Writers of whole text files go through a new file of their own beside the
// target: a file planted at a fixed temporary name is never written through.

#include "app/doc/TransferIni.h"
#include "foundation/strings/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TextFileWriter, APlantedTemporaryNameIsNotWrittenThrough) {
    std::string pattern = (fs::temp_directory_path() / "kestrel-writer-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    struct Case {
        const char* name;
        const char* fixedTemp;  // the name such writers used to take
        std::function<bool(const fs::path&)> write;
        const char* expected;   // a text the written file holds
    };
    const Case cases[] = {
        {"strings.txt", "strings.txt.tmp",
         [](const fs::path& f) {
             WriteStringTableFile(f);
             return true;
         },
         "# id"},
        {"transfer.ini", "transfer.ini.new",
         [](const fs::path& f) {
             TransferIni ini;
             ini.Add("Anlage", "Name", "Haus");
             return ini.Write(f);
         },
         "[Anlage]\r\nName=Haus\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path victim = dir / (std::string(c.name) + ".victim");
        std::ofstream(victim) << "unberührt";
        fs::create_symlink(victim, dir / c.fixedTemp);
        EXPECT_TRUE(c.write(dir / c.name)) << c.name;
        EXPECT_EQ(readFile(victim), "unberührt") << c.name;
        EXPECT_FALSE(fs::is_symlink(dir / c.name)) << c.name;
        EXPECT_NE(readFile(dir / c.name).find(c.expected), std::string::npos) << c.name;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::test
