#pragma once
// What the fuzz targets and the seed writer share: the layout of their
// inputs and a private scratch folder per process.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel::fuzz {

// A folder of this process, made on first use and removed at exit.
const std::string& ScratchFolder();

// The table input: the data, memo and index files, each but the last with a
// 32-bit length in front.
struct TableFiles {
    std::vector<std::uint8_t> dbf, dbt, mdx;
};
std::vector<std::uint8_t> JoinTableFiles(const TableFiles& files);
TableFiles SplitTableFiles(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// The archive input: the class (index into kArchiveClasses), the file version
// and then the record.
inline constexpr const char* kArchiveClasses[] = {"CWaerme",   "CNebenLuft",    "CAufRaum", "CAbluftVentil",
                                                  "CVerbLuft", "CVerbLuftTRGI", "CAufBauE"};
inline constexpr std::size_t kArchiveClassCount = std::size(kArchiveClasses);

}  // namespace kestrel::fuzz
