#pragma once
// The framework's binary archive as the project file uses it.
//
// Byte layout:
// - integers little-endian: 8-bit, 16-bit, 32-bit (also 64-bit), signed or not;
//   a framework BOOL is a 32-bit integer;
// - double and float as IEEE 754 little-endian;
// - texts in counted form: length < 0xFF in one byte; else 0xFF and a 16-bit
//   length < 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length; then the
//   characters in Windows-1252 (no terminator). The 16-bit value 0xFFFE is the
//   framework's mark of a UTF-16 text (its counted length follows, then
//   UTF-16LE characters): it is read, never written. A 32-bit length of
//   0xFFFFFFFF is followed by a 64-bit one.
// Members are stored inline, without class tags.
//
// Reading past the end, or a length that the rest of the data cannot hold,
// throws ArchiveError; the value read so far is not assigned. Storing a text
// with a character that Windows-1252 cannot hold throws ArchiveError as well.

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrel::archive {

class ArchiveError : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadLength, BadText, WriteFailed, OpenFailed };
    ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause cause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store, load };

    // Reading from bytes in memory; the file name is what Serialize code sees.
    static CArchive ForLoading(std::vector<std::uint8_t> bytes, std::string fileName = {});
    // Reading a whole regular file of at most maxBytes (throws ArchiveError
    // OpenFailed, its text the cause in German; a folder, a device or a
    // FIFO is refused without waiting).
    static CArchive LoadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);
    // The bound of a project or transfer file: a hundred times the largest
    // system's project.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    // Writing into memory; take the bytes with TakeBytes or write them with SaveFile.
    static CArchive ForStoring(std::string fileName = {});

    CArchive(CArchive&&) noexcept;
    CArchive& operator=(CArchive&&) noexcept;
    ~CArchive();

    bool IsStoring() const noexcept { return m_mode == store; }
    bool IsLoading() const noexcept { return m_mode == load; }
    // The name of the file being read or written (some classes test its extension).
    const std::string& GetFileName() const noexcept { return m_fileName; }
    void SetFileName(std::string name) { m_fileName = std::move(name); }
    // True when the file name ends in ext, compared without regard to case (".SPD").
    bool FileNameEndsWith(std::string_view ext) const;

    // Storing, inline as the loading.
    CArchive& operator<<(std::int8_t v) { return put(static_cast<std::uint8_t>(v)); }
    CArchive& operator<<(std::uint8_t v) { return put(v); }
    CArchive& operator<<(std::int16_t v) { return put(static_cast<std::uint16_t>(v)); }
    CArchive& operator<<(std::uint16_t v) { return put(v); }
    CArchive& operator<<(std::int32_t v) { return put(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(std::uint32_t v) { return put(v); }
    CArchive& operator<<(std::int64_t v) { return put(static_cast<std::uint64_t>(v)); }
    CArchive& operator<<(std::uint64_t v) { return put(v); }
    CArchive& operator<<(float v) { return put(std::bit_cast<std::uint32_t>(v)); }
    CArchive& operator<<(double v) { return put(std::bit_cast<std::uint64_t>(v)); }
    // UTF-8 in, counted Windows-1252 out.
    CArchive& operator<<(std::string_view text);
    CArchive& operator<<(const std::string& text) { return *this << std::string_view(text); }
    CArchive& operator<<(const char* text) { return *this << std::string_view(text); }
    CArchive& operator<<(bool) = delete;  // say BOOL (32 bits) or BYTE explicitly
    void Write(const void* data, std::size_t size);

    // Loading. The numbers are read inline: a project file holds tens of
    // thousands of them.
    CArchive& operator>>(std::int8_t& v) { return take<std::uint8_t>(v); }
    CArchive& operator>>(std::uint8_t& v) { return take<std::uint8_t>(v); }
    CArchive& operator>>(std::int16_t& v) { return take<std::uint16_t>(v); }
    CArchive& operator>>(std::uint16_t& v) { return take<std::uint16_t>(v); }
    CArchive& operator>>(std::int32_t& v) { return take<std::uint32_t>(v); }
    CArchive& operator>>(std::uint32_t& v) { return take<std::uint32_t>(v); }
    CArchive& operator>>(std::int64_t& v) { return take<std::uint64_t>(v); }
    CArchive& operator>>(std::uint64_t& v) { return take<std::uint64_t>(v); }
    CArchive& operator>>(float& v) { return take<std::uint32_t>(v); }
    CArchive& operator>>(double& v) { return take<std::uint64_t>(v); }
    // Counted Windows-1252 in, UTF-8 out.
    CArchive& operator>>(std::string& text);
    CArchive& operator>>(bool&) = delete;
    void Read(void* data, std::size_t size);

    // Framework BOOL: a 32-bit integer, nonzero is true.
    void WriteBOOL(bool v) { *this << static_cast<std::int32_t>(v ? 1 : 0); }
    bool ReadBOOL() { std::int32_t v = 0; *this >> v; return v != 0; }

    // Position in the data and bytes left (loading).
    std::size_t Position() const noexcept { return m_pos; }
    std::size_t Remaining() const noexcept;
    bool AtEnd() const noexcept { return Remaining() == 0; }

    // Storing: the bytes written so far; loading: all the bytes being read.
    const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes();
    // Writes the stored bytes as a new file beside the target, then replaces
    // the target (throws ArchiveError WriteFailed; the old file stays then).
    // A new target gets createMode (less the umask), an old one keeps its mode.
    // A target that is no regular file (a folder, a FIFO, a device) is
    // refused. A symbolic link stays: the file it names is saved, beside itself. A file
    // of several names is written in place once its new state is beside it.
    // The new file is "<target>.<pid>.<n>.tmp" until it replaces the target,
    // locked while it is written; such files that killed saves left beside the
    // target go first.
    void SaveFile(const std::filesystem::path& path, unsigned createMode = 0666) const;

private:
    CArchive(Mode mode, std::vector<std::uint8_t> bytes, std::string fileName);
    void need(std::size_t size) const {
        if (m_mode != load || size > m_bytes.size() - m_pos) needFailed(size);
    }
    [[noreturn]] void needFailed(std::size_t size) const;
    [[noreturn]] static void storeFailed();
    void WriteInPlace(const std::filesystem::path& target, const std::filesystem::path& temp) const;
    // u as little-endian bytes at the end.
    template <class U>
    CArchive& put(U u) {
        if (m_mode != store) storeFailed();
        std::uint8_t bytes[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(U));
        return *this;
    }
    // The next sizeof(U) bytes as a little-endian U, stored into v as T.
    template <class U, class T>
    CArchive& take(T& v) {
        need(sizeof(U));
        U u = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&u, m_bytes.data() + m_pos, sizeof u);
        } else {
            for (std::size_t i = 0; i < sizeof(U); ++i) u |= static_cast<U>(static_cast<U>(m_bytes[m_pos + i]) << (8 * i));
        }
        m_pos += sizeof(U);
        if constexpr (std::is_floating_point_v<T>) v = std::bit_cast<T>(u);
        else v = static_cast<T>(u);
        return *this;
    }

    Mode m_mode;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::string m_fileName;
};

// Removes the temporaries of SaveFile that a killed save left in folder
// (those of the file name, or of every file when name is empty): their
// process no longer runs and nobody holds them locked.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view name = {});

// The same member in both directions: an int as the archive's 32-bit int,
// a text as a counted string.
void SerializeInt(CArchive& ar, int& value);
void SerializeText(CArchive& ar, std::string& text);

}  // namespace kestrel::archive
