/*
 * Packs the three files of a table into one byte string and splits it again, so a single fuzz
 * input can carry them all. Splitting accepts any bytes: lengths are cut to what is left, and
 * missing parts come out empty.
 */
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kestrel::fuzz {

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        // The exit handler captures nothing, so it needs a static copy. That copy is complete
        // before atexit registers the handler and is therefore destroyed only after it has run.
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return pattern;
    }();
    return folder;
}

namespace {
void appendPart(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& part) {
    const auto n = static_cast<std::uint32_t>(part.size());
    // Lowest byte first, whatever the machine: 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    out.insert(out.end(), part.begin(), part.end());
}
std::vector<std::uint8_t> takePart(const std::uint8_t*& data, std::size_t& size) {
    // Too short for a length: the rest is used up, so the parts that follow are empty too.
    if (size < 4) {
        data += size;
        size = 0;
        return {};
    }
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    data += 4;
    size -= 4;
    // A length beyond the input takes only what remains, which also bounds the allocation.
    const std::size_t take = std::min<std::size_t>(n, size);
    std::vector<std::uint8_t> part(data, data + take);
    data += take;
    size -= take;
    return part;
}
}  // namespace

std::vector<std::uint8_t> JoinTableFiles(const TableFiles& files) {
    std::vector<std::uint8_t> out;
    appendPart(out, files.dbf);
    appendPart(out, files.dbt);
    out.insert(out.end(), files.mdx.begin(), files.mdx.end());
    return out;
}

TableFiles SplitTableFiles(const std::uint8_t* data, std::size_t size) {
    TableFiles files;
    files.dbf = takePart(data, size);
    files.dbt = takePart(data, size);
    // The index file has no length in front and takes everything left over.
    files.mdx.assign(data, data + size);
    return files;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace kestrel::fuzz
